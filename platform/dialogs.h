// Dialogs: templates as C++ data in dialog units, modal dialogs (DialogBox: a nested loop with
// the owner disabled), modeless dialogs (CreateDialog with IsDialogMessage), WM_INITDIALOG and
// its focus rule, the dialog keyboard (Tab and Shift+Tab between tab stops, Enter for the default
// button, Escape for Cancel, Alt and the underlined letter of a button or static) and the
// control access helpers.
//
//   [x] DialogBox, DialogBoxParam, DialogBoxIndirect, CreateDialog, CreateDialogParam,
//       CreateDialogIndirect, EndDialog, IsDialogMessage, DefDlgProc
//   [x] GetDlgItem, Set/GetDlgItemText, Set/GetDlgItemInt, SendDlgItemMessage,
//       GetNextDlgTabItem, MapDialogRect, GetDialogBaseUnits; DM_GETDEFID, DM_SETDEFID
//   [x] DS_ABSALIGN; the template's font (point size and face, "System" the system font)
//   [ ] DS_SYSMODAL, DS_LOCALEDIT, DS_NOIDLEMSG, DS_MODALFRAME (declared, ignored; DS_SETFONT is
//       implied by a point size)
//   [ ] WM_NEXTDLGCTL, WM_GETDLGCODE; CheckDlgButton, CheckRadioButton, IsDlgButtonChecked;
//       templates read from resource files
#pragma once

#include "platform/types.h"
#include "platform/window.h"

constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_LOCALEDIT = 0x20;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Sent to a dialog: the default push button's id (high word DC_HASDEFID) / make `wParam` it.
constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// A dialog procedure answers TRUE for a message it handled. For WM_INITDIALOG, TRUE asks the
// dialog manager to give the focus to the control in wParam (the first tab stop); FALSE means
// the procedure set the focus itself (or wants none). For WM_CTLCOLOR the answer is the brush.
using DLGPROC = BOOL (*)(HWND, UINT, WPARAM, LPARAM);

// One control of a template. Coordinates are dialog units: x / 4 and y / 8 of the base units of
// the template's font (its average character width and its cell height).
struct DialogItemTemplate {
  const char* className;  // "BUTTON", "STATIC", "EDIT", "LISTBOX" or a registered class
  const char* text;
  int16_t id;
  DWORD style;  // WS_CHILD | WS_VISIBLE are implied
  int16_t x, y, cx, cy;
};

struct DialogTemplate {
  const char* name;  // resource name, matched without regard to case
  DWORD style;
  int16_t x, y, cx, cy;
  const char* caption;
  int16_t pointSize;     // 0: the system font
  const char* faceName;  // "System" is the system font
  const DialogItemTemplate* items;
  int itemCount;
};

// Runs a modal dialog owned by `owner` (disabled meanwhile) and answers the EndDialog value, or -1
// when the template is unknown or the dialog cannot be created.
int DialogBox(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc);
int DialogBoxParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                   LPARAM initParam);
int DialogBoxIndirect(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                      LPARAM initParam = 0);
// Creates a modeless dialog (visible when the template says WS_VISIBLE).
HWND CreateDialog(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc);
HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                       LPARAM initParam);
HWND CreateDialogIndirect(HINSTANCE instance, const DialogTemplate* tmpl, HWND owner, DLGPROC proc,
                          LPARAM initParam = 0);
// Ends a modal dialog with `result` once the current message is done.
BOOL EndDialog(HWND dialog, int result);
// Handles the dialog keyboard for a message meant for `dialog` or one of its controls, and
// dispatches the message; false when the message is for another window. Alt and the letter after
// "&" in a button's text press the button; in a static's text they focus the next control that
// is not a static. The letter alone does the same while the focus is not in an edit field.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

HWND GetDlgItem(HWND dialog, int id);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
int GetDlgItemText(HWND dialog, int id, char* out, int size);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels of this dialog.
BOOL MapDialogRect(HWND dialog, RECT* rect);
// The base units of the system font (width in the low word, height in the high word).
DWORD GetDialogBaseUnits();
