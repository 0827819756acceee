// The schedule to the printer: the Print dialog, the print text laid out on pages by the
// printer's font metrics with the footer "Page i of n", and the "Printing..." window whose
// Cancel ends the document; ABORTBOXPROC keeps the program answering while pages go out.
#include <cstdio>
#include <cstring>

#include "app/context.h"
#include "reports/reports.h"
#include "reports/schedule_windows.h"
#include "strings/string_table.h"

namespace {

// PrintSchedule supplies a document name and a function that builds the text; PrintReportText runs
// the whole job, from the Print dialog through layout and pages to the release of the printer
// handles. While pages go out, GDI calls ABORTBOXPROC, which dispatches waiting messages, and so a
// press of Cancel reaches PRINTDLGPROC. That sets `printState.cancelled`, which both the abort
// procedure and the page loop watch. Failures end in one message box, while a cancel stays silent.
constexpr int kTextOn = 7000;
constexpr int kTextPrinting = 7001;
constexpr int kTextDocumentName = 7002;
constexpr int kTextPrintingPage = 7003;
constexpr int kTextCouldNotPrint = 7004;
constexpr int kIdDevice = 101;
constexpr int kIdProgress = 102;

struct PrintState {
  bool cancelled = false;
  HWND abortBox;        // the "Printing..." window while it exists
  HWND scheduleWindow;  // disabled while the pages go out
};
PrintState printState;

// "device on port", or "Printing" without device names.
std::string DeviceText(HGLOBAL devNames) {
  const auto* names = static_cast<const DEVNAMES*>(GlobalLock(devNames));
  if (!names) return StringText(kTextPrinting);
  const char* base = reinterpret_cast<const char*>(names);
  // The offsets count characters from the start of the block, so both names must be copied before
  // it is unlocked.
  std::string text = std::string(base + names->wDeviceOffset) + StringText(kTextOn) +
                     (base + names->wOutputOffset);
  GlobalUnlock(devNames);
  return text;
}

// Measures the font currently selected in the printer context. PrintPages selects no other, so the
// layout matches what TextOut prints.
PrinterPage PageOf(HDC dc) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  return PrinterPage{GetDeviceCaps(dc, HORZRES),    GetDeviceCaps(dc, VERTRES),
                     GetDeviceCaps(dc, LOGPIXELSX), tm.tmHeight,
                     tm.tmExternalLeading,          tm.tmAveCharWidth};
}

// Prints the pages; false on a printer error (a cancel by the user is none).
bool PrintPages(HDC dc, const PrinterPage& page, const SchedulePrintLayout& layout,
                const std::string& name) {
  if (Escape(dc, STARTDOC, static_cast<int>(name.size()), name.c_str(), nullptr) < 0) return false;
  for (int j = 1; j <= layout.pageCount && !printState.cancelled; ++j) {
    char progress[64];
    std::snprintf(progress, sizeof progress, StringText(kTextPrintingPage), j, layout.pageCount);
    if (printState.abortBox) SetDlgItemText(printState.abortBox, kIdProgress, progress);
    std::string footer = SchedulePrintFooter(j, layout.pageCount);
    TextOut(dc, SchedulePrintFooterX(page, footer), layout.footerY, footer.c_str(),
            static_cast<int>(footer.size()));
    // With 60 lines per page, page 3 starts at line index 120; the last page may stop short.
    int first = (j - 1) * layout.linesPerPage;
    for (int m = 0; m < layout.linesPerPage; ++m) {
      if (first + m >= static_cast<int>(layout.lines.size())) break;
      const std::string& line = layout.lines[first + m];
      TextOut(dc, layout.leftMargin, layout.lineHeight * m, line.c_str(),
              static_cast<int>(line.size()));
    }
    if (printState.cancelled) break;
    // A negative answer after a cancel counts as the user's doing, so it reports success and no
    // failure box appears.
    if (Escape(dc, NEWFRAME, 0, nullptr, nullptr) < 0) return printState.cancelled;
  }
  // ABORTDOC drops the document instead of finishing it with ENDDOC.
  if (printState.cancelled) {
    Escape(dc, ABORTDOC, 0, nullptr, nullptr);
    return true;
  }
  return Escape(dc, ENDDOC, 0, nullptr, nullptr) >= 0;
}

void ReportPrintFailure(HWND window, const char* failureText) {
  MessageBeep(MB_ICONEXCLAMATION);
  MessageBox(window, failureText, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void PrintSchedule(HWND window) {
  char name[64];
  std::snprintf(name, sizeof name, StringText(kTextDocumentName), startup.AppBaseName);
  // The function runs inside this call, and only after the Print dialog was confirmed, so the text
  // is not built for a cancelled dialog.
  PrintReportText(window, name, StringText(kTextCouldNotPrint), [window] {
    // A snapshot of its own: a pending copy keeps its snapshot and summary block.
    ScheduleInputs snapshot = ScheduleInputsOf(machine);
    return BuildScheduleText(ScheduleTextKind::Print, &snapshot, ReadExportHeaderRows(window),
                             scheduleWindow.rows);
  });
}

void PrintReportText(HWND window, const std::string& documentName, const char* failureText,
                     const std::function<std::optional<std::string>()>& buildText) {
  PRINTDLG pd;
  pd.hwndOwner = window;
  // PD_RETURNDC asks for a ready printer context. Page ranges and selections are disabled because
  // the whole text is printed, and copies are left to the printer driver.
  pd.Flags = PD_RETURNDC | PD_NOPAGENUMS | PD_NOSELECTION | PD_USEDEVMODECOPIES;
  if (!PrintDlg(&pd)) {
    // A cancel says nothing; a printer that could not be set up at all is a failed print.
    if (CommDlgExtendedError() != 0) ReportPrintFailure(window, failureText);
    return;
  }
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  std::optional<std::string> text = buildText();
  SetCursor(old);
  bool failed = false;
  SchedulePrintLayout layout;
  PrinterPage page;
  // When no text could be built, nothing is printed and `failed` stays false, so no box appears
  // either. A layout that does not succeed does count as a failure.
  if (text && pd.hDC) {
    page = PageOf(pd.hDC);
    failed = !LayOutSchedulePrint(*text, page, layout);
  }
  if (text && pd.hDC && !failed) {
    // Resets the flag too: a cancel left from an earlier job would stop this one before its first
    // page.
    printState = PrintState{false, HWND(), window};
    // The abort procedure dispatches messages during printing, so an enabled window could take
    // commands in the middle of the job.
    EnableWindow(window, FALSE);
    // The abort procedure has to be in place before PrintPages sends STARTDOC.
    Escape(pd.hDC, SETABORTPROC, 0, reinterpret_cast<const void*>(&ABORTBOXPROC), nullptr);
    printState.abortBox = CreateDialog(startup.AppInstance, "ABORTBOX", window, PRINTDLGPROC);
    // Without this window the job still prints, only with no progress text and no Cancel button.
    if (printState.abortBox) {
      ShowWindow(printState.abortBox, SW_SHOW);
      SetDlgItemText(printState.abortBox, kIdDevice,
                     pd.hDevNames ? DeviceText(pd.hDevNames).c_str() : StringText(kTextPrinting));
    }
    failed = !PrintPages(pd.hDC, page, layout, documentName);
    // The owner is enabled before the progress window goes, so that Windows can give the
    // activation back to it and not to another program.
    EnableWindow(window, TRUE);
    // After a cancel, PRINTDLGPROC has already destroyed the window and cleared the handle.
    if (printState.abortBox && IsWindow(printState.abortBox)) DestroyWindow(printState.abortBox);
    printState.abortBox = HWND();
  }
  if (failed) ReportPrintFailure(window, failureText);
  if (pd.hDC) DeleteDC(pd.hDC);
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
}

// Empties the message queue without waiting, then answers FALSE to make GDI stop the job or TRUE
// to go on.
BOOL ABORTBOXPROC(HDC, int) {
  MSG msg;
  while (!printState.cancelled && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      // The quit message was taken from the queue, so it is posted again for the main loop.
      // Leaving the loop at once keeps it from being fetched here again.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    // Lets the keyboard work in the progress window, so that Escape acts as Cancel.
    if (!printState.abortBox || !IsDialogMessage(printState.abortBox, &msg)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  return !printState.cancelled;
}

BOOL PRINTDLGPROC(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // With Close greyed in the system menu, the job is stopped through the Cancel command.
      EnableMenuItem(GetSystemMenu(dialog, FALSE), SC_CLOSE, MF_GRAYED);
      return TRUE;
    case WM_COMMAND:
      if (wParam != IDCANCEL) return FALSE;
      printState.cancelled = true;
      // As at the end of the job, the owner must be enabled before this window is destroyed.
      if (printState.scheduleWindow) EnableWindow(printState.scheduleWindow, TRUE);
      DestroyWindow(dialog);
      printState.abortBox = HWND();
      return TRUE;
    case WM_ERASEBKGND:
      PaintDialogPattern(dialog, HDC(wParam));
      return TRUE;
    case WM_CTLCOLOR:
      if (HIWORD(lParam) != CTLCOLOR_STATIC) return FALSE;
      if (startup.ScreenColors > 2) {
        // A text background has to be a solid colour, so the nearest one the device offers is used
        // behind the letters.
        SetBkColor(HDC(wParam), GetNearestColor(HDC(wParam), RGB(190, 190, 190)));
      }
      return HBRUSH(GetStockObject(LTGRAY_BRUSH)).id;
  }
  return FALSE;
}
