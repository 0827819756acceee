// Message boxes and beeps. A box runs a nested loop with its owner disabled and answers the
// button chosen; with no caption it is captioned "Error"; while a window of the program is kept on
// top (the splash), so is the box. Boxes and beeps go through the dialog
// host (platform/dialog_host.h), where tests install scripted answers so that no box blocks them.
//
//   [x] MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO, MB_RETRYCANCEL; the
//       four icons and the beep of each; MB_DEFBUTTON1..3; MB_SYSTEMMODAL (kept on top,
//       without owner); MessageBeep
//   [ ] MB_TASKMODAL (taken as application modal), MB_HELP, MB_USERICON
#pragma once

#include "platform/types.h"

constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
constexpr UINT MB_YESNOCANCEL = 0x0003;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_RETRYCANCEL = 0x0005;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x0020;
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_DEFBUTTON1 = 0x0000;
constexpr UINT MB_DEFBUTTON2 = 0x0100;
constexpr UINT MB_DEFBUTTON3 = 0x0200;
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Answers IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES or IDNO (platform/dialogs.h); 0 when
// the box cannot be shown. Closing the box from its frame answers Cancel where there is one.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// Plays the system sound of an icon type (0, or MB_ICON...; 0xFFFF a plain beep).
BOOL MessageBeep(UINT type);
