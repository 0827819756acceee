// Private side of the dialog host: the host in use, and Qt's implementations of its entries
// (message_box.cpp and common_dialogs.cpp) that make up the default.
#pragma once

#include <string>

#include "platform/dialog_host.h"

class QPaintDevice;

struct PrinterChoice {
  QPaintDevice* printer;  // the printing plugin's printer
};

namespace platform_internal {

// The host in use: every field set (Qt's where the installed host left one null).
const DialogHost& CurrentDialogHost();

int QtMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
void QtBeep(UINT type);
bool QtChooseFile(OPENFILENAME* ofn, bool save, std::string* path);
bool QtChoosePrinter(PRINTDLG* pd, PrinterChoice* printer);

}  // namespace platform_internal
