// The host of the layer's modal boxes: what a message box, a beep, an Open or Save As dialog and
// a Print dialog do once the layer has checked their arguments. The layer installs Qt's boxes
// and dialogs; tests install scripted answers (tests/support/scripted_dialogs.h), so that no box
// blocks them and the program's own code takes the same road either way.
//
//   [x] message boxes, beeps, Open and Save As, Print, each as one call of the host
//   [ ] any other modal box: a dialog of a template runs in the dialog service itself
#pragma once

#include <string>

#include "platform/common_dialogs.h"
#include "platform/message_box.h"

// The printer a Print dialog sets up (held by the layer for the printer device context).
struct PrinterChoice;

struct DialogHost {
  // Shows a box of `type` (MB_ flags) with its caption already defaulted; answers the id of the
  // button chosen.
  int (*messageBox)(HWND owner, const std::string& text, const std::string& caption, UINT type);
  // Plays the sound of `type` (as MessageBeep).
  void (*beep)(UINT type);
  // Asks for a file to open (`save` false) or to save as; stores the path chosen in `path` and
  // may set ofn->nFilterIndex. False (or an empty path) is Cancel.
  bool (*chooseFile)(OPENFILENAME* ofn, bool save, std::string* path);
  // Sets up `printer` for the Print dialog's request; false is Cancel.
  bool (*choosePrinter)(PRINTDLG* pd, PrinterChoice* printer);
};

// Installs `host`; a field left null keeps Qt's implementation of it.
void SetDialogHost(const DialogHost& host);
// Qt's boxes and dialogs, installed by default.
const DialogHost& QtDialogHost();

// The answer of a box's default button (MB_DEFBUTTON of `type`), as if Enter were pressed.
int MessageBoxDefaultAnswer(UINT type);
// Prints to a PDF file at `path` in place of a printer.
void PrintToPdfFile(PrinterChoice* printer, const char* path);
