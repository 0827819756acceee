// Test hooks: what the tests need of the layer and nothing for users. Device capabilities to
// report (so the two-colour paths can be tested), scripted answers for message boxes and the
// common dialogs (so nothing blocks a test), a PDF file as the printer, a record of beeps and
// boxes, simulated input that takes the same road as real input, and a way to let the system
// reclaim discardable memory.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform_test {

// Screen capabilities reported by GetDeviceCaps for the display (0 keeps the real value).
void SetScreenCaps(int width, int height, int colors);
void ResetScreenCaps();

// From now on no box or common dialog is shown: each takes the next scripted answer, or, when
// none is left, the answer of its default button (Cancel for the file and print dialogs).
void EnableScriptedAnswers();
void PushMessageBoxAnswer(int answer);
struct ShownMessageBox {
  HWND owner;
  std::string text;
  std::string caption;
  UINT type;
};
std::vector<ShownMessageBox>& MessageBoxLog();
std::vector<UINT>& BeepLog();

// The next Open or Save As dialog answers this path (an empty path: Cancel).
void PushFileDialogAnswer(const std::string& path);
struct ShownFileDialog {
  bool save;
  std::string initialDir;
  std::string filter;  // the filter pairs joined by "|"
  int filterIndex;
  std::string defaultExtension;
  DWORD flags;
};
std::vector<ShownFileDialog>& FileDialogLog();
// The next Print dialog answers OK with a PDF file at `path` as the printer (empty: Cancel).
void PushPrintDialogAnswer(const std::string& path);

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
