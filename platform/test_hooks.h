// Test hooks: what the tests need of the layer and nothing for users. Device capabilities to
// report (so the two-colour paths can be tested), simulated input that takes the same road as
// real input, and a way to let the system reclaim discardable memory. Scripted answers for the
// boxes and common dialogs are a dialog host of the tests' own (tests/support/scripted_dialogs.h).
//
//   [x] reported device capabilities, simulated keys and clicks through the real input road,
//       reclaiming discardable memory
//   [ ] anything a user could reach: nothing here runs unless a test calls it
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct DialogTemplate;

namespace platform_test {

// Every dialog template the program registered, in the order registered.
std::vector<const DialogTemplate*> DialogTemplates();

// Screen capabilities reported by GetDeviceCaps for the display (0 keeps the real value).
void SetScreenCaps(int width, int height, int colors);
void ResetScreenCaps();

// System facts reported by GetWinFlags and GetFreeMemory (0 keeps the real value), so that a
// machine without a coprocessor or with a given free memory can be shown.
void SetSystemFacts(DWORD winFlags, uint64_t freeMemory);
void ResetSystemFacts();

// Discards every discardable global block that is not locked.
void DiscardDiscardableMemory();

// Input through the same road as the keyboard and the mouse: Qt events to the window's widget,
// turned into queued messages. `text` is the character the key types (may be empty).
void PressKey(HWND hwnd, int virtualKey, bool shift, bool control, bool alt,
              const std::string& text);
void ClickAt(HWND hwnd, int x, int y);

// What reached the screen: from RecordShown on, the parts of each top-level window's client area
// that Qt painted from the backing image; TakeShown answers them for one window and forgets them.
void RecordShown();
std::vector<RECT> TakeShown(HWND top);
// How many of the pushes to the screen since RecordShown (or the last call) took a repaint of
// the window's Qt widgets rather than a copy of the image; forgets them.
int TakeRepaints(HWND top);
// Whether the screen is known to have read everything pushed to it (SettleScreen): from the
// server's answer to a request sent after the last push, or from Qt's wait.
bool ScreenSettled();
// Whether a top-level window's image is a view into Qt's store of its pixels (one copy of them).
bool PixelsInStore(HWND top);
// Whether windows shown from now on take a view into Qt's store (they do unless told otherwise).
void ShareStores(bool share);

// How many font requests were realised through fontconfig so far.
int FontRealisations();
// How many fonts were fitted to the cell height they asked for (the font's face loaded) so far.
int FontFittings();
// How many faces were looked for among the installed fonts so far.
int FamilyMatches();
// How many painters device contexts have begun so far (one per context that draws), and how
// many of them were begun afresh on an image rather than taken over from the last context that
// painted there.
int PaintersBegun();
int PaintersMade();

// How many full passes through Qt's event loop PeekMessage and WaitMessage have made, and how
// long PeekMessage may go without one when Qt has nothing new (1000 microseconds by default),
// and how long it may go without polling what Qt polls (50 microseconds by default).
int QtPasses();
void SetQtPassInterval(int microseconds);
void SetQtPollSpacing(int microseconds);
// How long a pass for Qt's timers alone may wait while something waits to be painted or shown.
void SetQtTimerPatience(int microseconds);

// Dispatches queued messages (and paints) until the queue is empty; answers how many.
int PumpMessages();

}  // namespace platform_test
