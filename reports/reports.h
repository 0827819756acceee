// The report windows' entry points for the shell: the procedures of the three register viewers
// (modeless, owner the main window) and of the two register editors (modal).
#pragma once

#include "platform/windows.h"

// The viewers "STACK", "FINREG" and "STAT". Each records itself in `viewers` of app/context.h
// only through the shell; on its destruction it sets that record back to 0.
BOOL STACKDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FINREGDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL STATDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The editors "EDITREG" and "EDITCF": they write the calculator only when OK ends them (the
// dialog's answer is then IDOK).
BOOL EDITREG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EDITCF(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
