// The report windows' entry points for the shell: the three register viewers (modeless, owner the
// main window), the two register editors (modal), the amortization schedule with its graph, and
// the schedule copy's render requests. Only the shell includes this header.
#pragma once

#include "platform/windows.h"

// The viewers "STACK", "FINREG" and "STAT". Each records itself in `viewers` of app/context.h
// only through the shell; on its destruction it sets that record back to 0.
BOOL STACKDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL FINREGDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL STATDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The Tape window "TAPE" (modeless, owner the main window), recorded in `viewers.TapeViewer`
// through the shell and set back to 0 when it is destroyed. It follows the tape on
// VIEWER_REFRESH. TranslateTapeMessage applies its keys (Ctrl+C, Ctrl+A, Delete) to a key
// message for it or its controls; true when the message was one of them.
BOOL TAPEDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
bool TranslateTapeMessage(MSG* msg);

// The editors "EDITREG" and "EDITCF": they write the calculator only when OK ends them (the
// dialog's answer is then IDOK).
BOOL EDITREG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL EDITCF(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// --- The amortization schedule, its export and its graph -------------------------------------

// The schedule window (template "ANNSCHEDULE", opened modally by command 7001) and its graph
// (template "GRAPH", opened from it).
BOOL ANNUITYDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GRAPHDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// A render request of the clipboard (WM_RENDERFORMAT) for CF_TEXT, CF_OEMTEXT or "Csv": true
// when a schedule copy was pending and its text was placed on the clipboard. The text is built
// from the copy's snapshot, whatever the registers hold now.
bool RenderScheduleFormat(UINT format);
// Ends a pending schedule copy (the clipboard no longer holds it): the schedule window opening,
// Copy of x and the cash-flow editor's Copy call it. Later render requests place nothing.
void DropPendingCopy();
// True while a schedule copy waits for render requests.
bool ScheduleCopyPending();
