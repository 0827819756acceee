// What the schedule window, its export and its graph share: the row store of the schedule shown,
// the window, and the steps each of them takes of the others. Included by the reports/ window
// sources only.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/windows.h"
#include "reports/core/schedule.h"
#include "reports/core/schedule_text.h"

// The schedule subsystem's record. The rows belong to it, not to the window: they outlive the
// window while a clipboard copy is pending.
struct ScheduleWindowState {
  HWND window;  // the schedule window, 0 while closed
  ScheduleRowStore rows;
  HBRUSH staticBrush;  // the "DLGBK" pattern (or light gray) behind the statics
  // Set while the schedule window exists: a fault of a computation of its own is reported in a
  // box and closes it.
  bool open = false;
};
extern ScheduleWindowState scheduleWindow;

// The summary block of the export read from the window's controls (each text at most 200
// characters).
ExportHeaderRows ReadExportHeaderRows(HWND window);

// Copies the schedule to the clipboard with delayed rendering; false when the clipboard is busy.
bool CopyScheduleToClipboard(HWND window);
// Prints the schedule through the Print dialog, with the "Printing..." window.
void PrintSchedule(HWND window);
// The print path of the report windows: the Print dialog owned by `window`, then the text
// `buildText` gives (built under the wait cursor; nothing prints nothing) laid out on the
// printer's pages as the schedule is, as the document `documentName`, with the "Printing..."
// window; a printer error shows `failureText`.
void PrintReportText(HWND window, const std::string& documentName, const char* failureText,
                     const std::function<std::optional<std::string>()>& buildText);
BOOL ABORTBOXPROC(HDC printer, int code);
BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Writes list 501, the headings, the totals and the summary for a list `widthInChars` wide.
// False when the window was closed (the list refused a line); may raise MathError.
bool FillScheduleWindow(HWND dialog, int widthInChars);
// Draws both charts of the graph window from the row store.
void DrawScheduleGraph(HWND window);
void DrawGrid(HDC dc, int left, int top, int right, int bottom, HPEN pen, int columns, int rows);

// The dialogs' background: the "DLGBK" bitmap tiled over the client area (light gray without
// the bitmap).
void PaintDialogPattern(HWND dialog, HDC dc);
// A pattern brush of "DLGBK", or the light-gray stock brush when the bitmap is missing.
HBRUSH MakeDialogPatternBrush();
// The answer to WM_CTLCOLOR for a static over the pattern: transparent text over `brush` (brush
// origins are screen positions, so the pattern runs on from the dialog into the control).
HBRUSH PatternStaticColor(HDC dc, HBRUSH brush);
