// Scripted answers for the layer's message boxes and common dialogs, with a record of every box,
// beep and file dialog asked for: a dialog host of the tests, so that no box blocks a test.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace platform_test {

// Installs the scripted host: from now on no box or common dialog is shown. Each takes the next
// scripted answer, or, when none is left, the answer of its default button (Cancel for the file
// and print dialogs).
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

}  // namespace platform_test
