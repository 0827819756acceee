// The amortization schedule window ANNUITYDLG: the rows computed at start-up (one queued message
// dispatched before every odd row, the main window disabled meanwhile), the list, headings,
// totals and summary written by FillScheduleWindow, the pattern background, and the Copy, Graph
// and Print commands. A fault of its own computation closes it with a message box.
#include <cstdio>
#include <utility>

#include "app/context.h"
#include "engine/engine.h"
#include "reports/reports.h"
#include "reports/schedule_windows.h"
#include "strings/string_table.h"

ScheduleWindowState scheduleWindow;

namespace {

constexpr int kIdColumnCaptions[] = {50, 51};
constexpr int kTextColumnCaptions[] = {25007, 25008};
constexpr int kIdRowCaptions[] = {5001, 5002, 5003, 5004, 601, 602};
constexpr int kTextRowCaptions[] = {25009, 25010, 25011, 25012, 25013, 25014};
constexpr int kIdFixedFont[] = {101, 102, 103, 104, 201, 202, 203, 204, 301, 302, 401, 501};
constexpr int kIdHeadings = 401;
constexpr int kIdList = 501;
constexpr int kIdCopy = 1001;
constexpr int kIdGraph = 1002;
constexpr int kIdPrint = 1003;
constexpr int kTextCopied = 7016;
constexpr int kTextTooManyPeriods = 30004;
constexpr char kNotEnoughMemory[] = "Not enough memory!";
constexpr char kLibraryErrorCaption[] = "Error...";

// Before every odd row: the main window disabled and showing the wait cursor while at most one
// queued message is dispatched. The main window is disabled already while the window is modal,
// so its state is put back as it was, not simply enabled.
void PumpBeforeOddRow() {
  BOOL wasEnabled = IsWindowEnabled(startup.MainWindow);
  EnableWindow(startup.MainWindow, FALSE);
  mainWindowState.BusyCursor = true;
  MSG msg;
  if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(msg.wParam));
    } else {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  if (wasEnabled) EnableWindow(startup.MainWindow, TRUE);
}

void ClearBusyCursor() {
  mainWindowState.BusyCursor = false;
}

// The two boxes of a fault: a mathematical library error in "Error..." with its text, a
// floating-point fault as "ERROR: Bad Annuity Data" over the program's topmost window. Either
// closes the window.
void ReportFault(HWND dialog, const MathError& fault) {
  mainWindowState.BusyCursor = false;
  std::string text = ScheduleFaultText(fault);
  if (fault.fromLibrary()) {
    MessageBox(dialog, text.c_str(), kLibraryErrorCaption, MB_OK);
  } else {
    MessageBox(GetLastActivePopup(startup.MainWindow), text.c_str(), startup.AppBaseName, MB_OK);
  }
  if (IsWindow(dialog)) EndDialog(dialog, 0);
}

// W: the list's width over the width of a blank in the fixed font (16-bit, truncated). The width
// is the outer width less the scroll bar and the border: measured across them, the last digits of
// the ending balance would lie under the scroll bar.
int ListWidthInChars(HWND list) {
  RECT r;
  GetWindowRect(list, &r);
  const int inside =
      (r.right - r.left) - GetSystemMetrics(SM_CXVSCROLL) - 2 * GetSystemMetrics(SM_CXBORDER);
  HDC dc = GetDC(list);
  HFONT old = SelectObject(dc, HFONT(GetStockObject(ANSI_FIXED_FONT)));
  SIZE blank{};
  GetTextExtentPoint(dc, " ", 1, &blank);
  SelectObject(dc, old);
  ReleaseDC(list, dc);
  if (blank.cx <= 0) return 0;
  if (inside <= 0) return 0;
  return static_cast<uint16_t>(inside) / static_cast<uint16_t>(blank.cx);
}

// False when the window went away (a fault, the list refusing a line, or a message dispatched
// during the rows that closed it).
bool StartUp(HWND dialog) {
  DropPendingCopy();
  ScheduleInputs inputs = ScheduleInputsOf(machine);
  ScheduleHooks hooks{PumpBeforeOddRow, ClearBusyCursor, ClearBusyCursor,
                      !(GetWinFlags() & WF_80x87)};
  // The rows are computed apart and handed over only while the window still exists: a message
  // dispatched between rows may destroy it, and with it release the subsystem's store.
  ScheduleRowStore rows;
  if (!ComputeSchedule(inputs, rows, &hooks)) {
    MessageBeep(0);
    MessageBox(dialog, kNotEnoughMemory, nullptr, MB_OK);
    EndDialog(dialog, 0);
    return false;
  }
  if (!IsWindow(dialog)) return false;
  scheduleWindow.rows = std::move(rows);
  if (inputs.periods < 2) EnableWindow(GetDlgItem(dialog, kIdGraph), FALSE);
  HFONT fixed(GetStockObject(ANSI_FIXED_FONT));
  for (int id : kIdFixedFont) {
    SendDlgItemMessage(dialog, id, WM_SETFONT, static_cast<WPARAM>(fixed), FALSE);
  }
  for (int k = 0; k < 2; ++k) {
    SetDlgItemText(dialog, kIdColumnCaptions[k], StringText(kTextColumnCaptions[k]));
  }
  for (int k = 0; k < 6; ++k) {
    SetDlgItemText(dialog, kIdRowCaptions[k], StringText(kTextRowCaptions[k]));
  }
  return FillScheduleWindow(dialog, ListWidthInChars(GetDlgItem(dialog, kIdList)));
}

// After a command the Close button is the default again and has the focus.
void GiveCloseTheDefault(HWND dialog, int pressed) {
  if (!IsWindow(dialog)) return;
  if (HWND button = GetDlgItem(dialog, pressed))
    SendMessage(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  SendMessage(dialog, DM_SETDEFID, IDOK, 0);
  if (HWND close = GetDlgItem(dialog, IDOK)) SetFocus(close);
}

void Command(HWND dialog, int id) {
  switch (id) {
    case kIdCopy:
      if (CopyScheduleToClipboard(dialog)) SetDlgItemText(dialog, kIdCopy, StringText(kTextCopied));
      break;
    case kIdGraph:
      if (scheduleWindow.rows.inputs.periods > 1)
        DialogBox(startup.AppInstance, "GRAPH", dialog, GRAPHDLG);
      else
        MessageBeep(0);
      break;
    case kIdPrint:
      PrintSchedule(dialog);
      break;
  }
  GiveCloseTheDefault(dialog, id);
}

}  // namespace

bool FillScheduleWindow(HWND dialog, int widthInChars) {
  const std::vector<ScheduleRow>& rows = scheduleWindow.rows.rows;
  const ScheduleInputs& inputs = scheduleWindow.rows.inputs;
  ScheduleLayout layout = ScheduleLayoutFor(widthInChars);
  HWND list = GetDlgItem(dialog, kIdList);
  for (int k = 1; k < static_cast<int>(rows.size()); ++k) {
    std::string line = ScheduleListLine(layout, rows, k);
    LRESULT answer = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    if (answer == LB_ERR || answer == LB_ERRSPACE) {
      MessageBox(startup.MainWindow, StringText(kTextTooManyPeriods), nullptr, MB_OK | MB_ICONHAND);
      EndDialog(dialog, 0);
      return false;
    }
  }
  SetDlgItemText(dialog, kIdHeadings, ScheduleHeadings(layout).c_str());
  ScheduleSummary summary = SummarizeSchedule(machine.n, inputs, SumSchedule(rows));
  for (int k = 0; k < 4; ++k) {
    SetDlgItemText(dialog, 101 + k, summary.monthly[k].c_str());
    SetDlgItemText(dialog, 201 + k, summary.annual[k].c_str());
  }
  SetDlgItemText(dialog, 301, summary.totalPrincipal.c_str());
  SetDlgItemText(dialog, 302, summary.totalInterest.c_str());
  return true;
}

BOOL ANNUITYDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      scheduleWindow.window = dialog;
      scheduleWindow.open = true;
      scheduleWindow.staticBrush = MakeDialogPatternBrush();
      try {
        if (!StartUp(dialog)) return FALSE;
      } catch (const MathError& fault) {
        ReportFault(dialog, fault);
        return FALSE;
      }
      return TRUE;
    case WM_CTLCOLOR:
      switch (HIWORD(lParam)) {
        case CTLCOLOR_STATIC:
          return PatternStaticColor(HDC(wParam), scheduleWindow.staticBrush).id;
        case CTLCOLOR_DLG:
          return scheduleWindow.staticBrush.id;
      }
      return FALSE;
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
        case IDCANCEL:
          EndDialog(dialog, static_cast<int>(wParam));
          return TRUE;
        case kIdCopy:
        case kIdGraph:
        case kIdPrint:
          try {
            Command(dialog, static_cast<int>(wParam));
          } catch (const MathError& fault) {
            ReportFault(dialog, fault);
          }
          return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      if (!ScheduleCopyPending()) scheduleWindow.rows.Release();
      DeleteObject(scheduleWindow.staticBrush);
      scheduleWindow.staticBrush = HBRUSH();
      scheduleWindow.window = HWND();
      scheduleWindow.open = false;
      mainWindowState.BusyCursor = false;
      return FALSE;
  }
  return FALSE;
}
