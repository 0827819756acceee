// Test hooks: what the tests need of the layer and nothing for users. Device capabilities to
// report (so the two-colour paths can be tested), simulated input that takes the same road as
// real input, and a way to let the system reclaim discardable memory. Scripted answers for the
// boxes and common dialogs are a dialog host of the tests' own (tests/support/scripted_dialogs.h).
#pragma once

#include <string>

#include "platform/types.h"

namespace platform_test {

// Screen capabilities reported by GetDeviceCaps for the display (0 keeps the real value).
void SetScreenCaps(int width, int height, int colors);
void ResetScreenCaps();

// Discards every discardable global block that is not locked.
void DiscardDiscardableMemory();

// Input through the same road as the keyboard and the mouse: Qt events to the window's widget,
// turned into queued messages. `text` is the character the key types (may be empty).
void PressKey(HWND hwnd, int virtualKey, bool shift, bool control, bool alt,
              const std::string& text);
void ClickAt(HWND hwnd, int x, int y);

// Dispatches queued messages (and paints) until the queue is empty; answers how many.
int PumpMessages();

}  // namespace platform_test
