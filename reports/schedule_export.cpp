// The schedule to the clipboard: the copy announces CF_TEXT and the registered "Csv" format
// without data and keeps a snapshot of the loan and the summary block; each render request
// builds the text from that snapshot, also after the window closed and the registers changed.
#include <cstring>

#include "app/context.h"
#include "reports/reports.h"
#include "reports/schedule_windows.h"
#include "strings/string_table.h"

namespace {

constexpr int kTextCsvFormat = 7005;

// The pending copy: what its render requests are built from.
struct PendingCopy {
  bool pending = false;
  ScheduleInputs snapshot;
  ExportHeaderRows header;
};
PendingCopy pendingCopy;

UINT CsvFormat() {
  return RegisterClipboardFormat(StringText(kTextCsvFormat));
}

std::string ControlText(HWND window, int id) {
  char text[kExportTextLongest + 1] = "";
  GetDlgItemText(window, id, text, sizeof text);
  return text;
}

// A moveable block holding the text and its terminator; 0 when there is no memory for it.
HGLOBAL TextBlock(const std::string& text) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
  char* p = static_cast<char*>(GlobalLock(block));
  if (!p) {
    if (block) GlobalFree(block);
    return HGLOBAL();
  }
  std::memcpy(p, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  return block;
}

}  // namespace

ExportHeaderRows ReadExportHeaderRows(HWND window) {
  ExportHeaderRows rows;
  rows.text[0][1] = StringText(25007);
  rows.text[0][2] = StringText(25008);
  for (int k = 0; k < 4; ++k) {
    rows.text[1 + k][0] = ControlText(window, 5001 + k);
    rows.text[1 + k][1] = ControlText(window, 101 + k);
    rows.text[1 + k][2] = ControlText(window, 201 + k);
  }
  for (int k = 0; k < 2; ++k) {
    rows.text[5 + k][0] = ControlText(window, 601 + k);
    rows.text[5 + k][1] = ControlText(window, 301 + k);
  }
  return rows;
}

bool CopyScheduleToClipboard(HWND window) {
  if (!OpenClipboard(startup.MainWindow)) return false;
  EmptyClipboard();
  pendingCopy.header = ReadExportHeaderRows(window);
  pendingCopy.snapshot = ScheduleInputsOf(machine);
  SetClipboardData(CF_TEXT, HGLOBAL());
  SetClipboardData(CsvFormat(), HGLOBAL());
  pendingCopy.pending = true;
  CloseClipboard();
  return true;
}

bool RenderScheduleFormat(UINT format) {
  if (!pendingCopy.pending) return false;
  ScheduleTextKind kind;
  if (format == CF_TEXT || format == CF_OEMTEXT)
    kind = ScheduleTextKind::ClipboardText;
  else if (format == CsvFormat())
    kind = ScheduleTextKind::Csv;
  else
    return false;
  HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  // Nothing when the rows cannot be computed again.
  std::optional<std::string> text =
      BuildScheduleText(kind, &pendingCopy.snapshot, pendingCopy.header, scheduleWindow.rows);
  // Outside the schedule window the rows are only a cache of the snapshot.
  if (!scheduleWindow.open) scheduleWindow.rows.Release();
  SetCursor(old);
  if (!text) return false;
  HGLOBAL block = TextBlock(*text);
  return block && SetClipboardData(format, block);
}

void DropPendingCopy() {
  pendingCopy = PendingCopy{};
  if (!scheduleWindow.open) scheduleWindow.rows.Release();
}

bool ScheduleCopyPending() {
  return pendingCopy.pending;
}
