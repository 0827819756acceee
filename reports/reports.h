// The report windows: what the shell calls to open them and to hand them the clipboard's render
// requests. Only the shell includes this header.
#pragma once

#include "platform/windows.h"

// --- The amortization schedule, its export and its graph -------------------------------------

// The schedule window (template "ANNSCHEDULE", opened modally by command 7001) and its graph
// (template "GRAPH", opened from it).
BOOL ANNUITYDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL GRAPHDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Set while the schedule window exists: a fault of a computation of its own is reported in a box
// and closes it.
extern bool ScheduleWindowOpen;

// A render request of the clipboard (WM_RENDERFORMAT) for CF_TEXT, CF_OEMTEXT or "Csv": true
// when a schedule copy was pending and its text was placed on the clipboard. The text is built
// from the copy's snapshot, whatever the registers hold now.
bool RenderScheduleFormat(UINT format);
// Ends a pending schedule copy (the clipboard no longer holds it): the schedule window opening,
// Copy of x and the cash-flow editor's Copy call it. Later render requests place nothing.
void DropPendingCopy();
// True while a schedule copy waits for render requests.
bool ScheduleCopyPending();
