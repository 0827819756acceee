// The cash-flow editor "EDITCF": the 21 flows with their counts, the last flow's index and the
// discount rate over a working copy; NPV and IRR of the edited flows, the flows copied to the
// clipboard as a table, and OK writing the copy back to the calculator.
#include <cstring>
#include <optional>

#include "reports/core/cash_flow_work.h"
#include "reports/report_dialog.h"
#include "reports/reports.h"

namespace {

// An id minus its column's base gives the row, so 203 and 403 are the value and the count of flow
// 3. The columns must keep the same row order.
constexpr int kFirstValueField = 200;  // 200..220 the flows, 221 the discount rate
constexpr int kFirstCountField = 400;  // 400..420 the counts, 421 the last flow's index
constexpr int kLastFlowField = kFirstCountField + kDiscountRateField;
constexpr int kIrrText = 1000;
constexpr int kNpvText = 1001;
constexpr WORD kCmdClearAll = 120;
constexpr WORD kCmdCalculate = 121;
constexpr WORD kCmdCopyFlows = 125;
constexpr WORD kCmdHelp = 126;

// There is one state for the whole program, so only one such dialog can be open at a time. It is
// filled by WM_INITDIALOG and emptied by WM_DESTROY; Command dereferences it without a test of its
// own.
struct CashFlowEditorState {
  std::optional<CashFlowWork> work;  // cfWork with the fields' errors, while the dialog is open
};
CashFlowEditorState cashFlowEditor;

void ShowValue(HWND dialog, int field, Real value) {
  char text[kFieldTextSize];
  CashFlowShownText(field, value, text);
  SetDlgItemText(dialog, kFirstValueField + field, text);
}

// Starts at row 2 because rows 0 and 1 stay enabled, and ends at row 20 so that the rate and the
// last flow's index are left alone. With lastFlow 5, rows 2 to 5 are enabled and 6 to 20 disabled.
void ApplyEnablingRule(HWND dialog, int lastFlow) {
  for (int row = 2; row <= kLastFlowIndex; ++row) {
    const BOOL on = CashFlowRowEnabled(row, lastFlow) ? TRUE : FALSE;
    EnableWindow(GetDlgItem(dialog, kFirstValueField + row), on);
    EnableWindow(GetDlgItem(dialog, kFirstCountField + row), on);
  }
}

// The counts and k as their fields hold them now.
CashFlowCounts ReadCounts(HWND dialog) {
  // countTexts holds pointers into texts, so both arrays must live until ReadCashFlowCounts has
  // returned.
  char texts[kFlowGroups][kCountTextSize];
  const char* countTexts[kFlowGroups];
  for (int j = 0; j < kFlowGroups; ++j) {
    GetDlgItemText(dialog, kFirstCountField + j, texts[j], kCountTextSize);
    countTexts[j] = texts[j];
  }
  char lastFlow[kCountTextSize];
  GetDlgItemText(dialog, kLastFlowField, lastFlow, sizeof lastFlow);
  return ReadCashFlowCounts(countTexts, lastFlow);
}

// The working copy must be set first, since the last loop shows its values.
void Open(HWND dialog) {
  cashFlowEditor.work = OpenCashFlowWork();
  // Both columns have 22 fields, so this loop also limits field 421. EM_LIMITTEXT restrains typing
  // only; texts set by the program may be longer.
  for (int j = 0; j < kCashFlowValueFields; ++j) {
    SendDlgItemMessage(dialog, kFirstValueField + j, EM_LIMITTEXT, kFieldTextLimit, 0);
    SendDlgItemMessage(dialog, kFirstCountField + j, EM_LIMITTEXT, kCountTextLimit, 0);
  }
  // The counts are not part of the working copy. From here on the fields themselves hold them, and
  // ReadCounts fetches them whenever a command needs them.
  const CashFlowCounts counts = OpeningCashFlowCounts();
  for (int j = 0; j < kFlowGroups; ++j) {
    char text[kCountTextSize];
    CountFieldText(counts.count[j], text);
    SetDlgItemText(dialog, kFirstCountField + j, text);
  }
  char k[kCountTextSize];
  CountFieldText(counts.lastFlow, k);
  SetDlgItemText(dialog, kLastFlowField, k);
  ApplyEnablingRule(dialog, counts.lastFlow);
  for (int j = 0; j < kCashFlowValueFields; ++j)
    ShowValue(dialog, j, cashFlowEditor.work->field[j].value);
}

// Only the copy and the fields change here; the calculator keeps its flows until OK. The "1"
// written to the field must agree with the lastFlow that ClearCashFlowWork sets, which disables
// rows 2 to 20. Emptied count fields read back as 0.
void ClearAll(HWND dialog, CashFlowWork& work) {
  CashFlowCounts counts;
  ClearCashFlowWork(work, counts);
  SetDlgItemText(dialog, kLastFlowField, "1");
  char zero[kFieldTextSize];
  FieldShownText(0, zero);
  for (int j = 0; j < kCashFlowValueFields; ++j)
    SetDlgItemText(dialog, kFirstValueField + j, zero);
  for (int j = 0; j < kFlowGroups; ++j)
    SetDlgItemText(dialog, kFirstCountField + j, "");
  ApplyEnablingRule(dialog, counts.lastFlow);
}

void Calculate(HWND dialog, const CashFlowWork& work) {
  WaitCursor wait;
  // Both texts are complete before either is shown, so an error raised by the calculation leaves
  // the fields as they were.
  const CashFlowResults results = CalculateCashFlows(work, ReadCounts(dialog));
  SetDlgItemText(dialog, kIrrText, results.irr);
  SetDlgItemText(dialog, kNpvText, results.npv);
}

// The table goes to the clipboard as OEM text, opened by the main window.
void CopyFlows(HWND dialog, const CashFlowWork& work) {
  WaitCursor wait;
  const std::optional<std::string> text = CashFlowCopyText(work, ReadCounts(dialog));
  if (!text) return;
  // The clipboard requires a movable block and a terminating zero, hence the extra byte. The block
  // belongs to this function until SetClipboardData takes it, so the failure exits before that
  // free it.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(text->size() + 1));
  if (!block) return;
  char* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return;
  }
  std::memcpy(bytes, text->c_str(), text->size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(startup.MainWindow)) {
    GlobalFree(block);
    return;
  }
  // Emptying comes only after the text is ready and the clipboard open, so the earlier failures
  // leave its former contents in place.
  EmptyClipboard();
  SetClipboardData(CF_OEMTEXT, block);
  CloseClipboard();
  DropPendingCopy();
}

// Writes the corrected number back into the field. Typing 25 as the last flow's index shows 20 and
// enables all rows; a count of 0 turns into an empty field.
void LeaveCount(HWND dialog, int id) {
  char typed[kCountTextSize];
  GetDlgItemText(dialog, id, typed, sizeof typed);
  const bool lastFlowField = id == kLastFlowField;
  const CountFieldLeave leave = LeaveCountField(typed, lastFlowField);
  SetDlgItemText(dialog, id, leave.text);
  if (lastFlowField) ApplyEnablingRule(dialog, leave.value);
}

void Command(HWND dialog, WORD id, WORD code) {
  CashFlowWork& work = *cashFlowEditor.work;
  // The subtraction is done in int, so a button id such as 120 gives a negative number and fails
  // both range tests below instead of wrapping round.
  const int valueField = id - kFirstValueField;
  const int countField = id - kFirstCountField;
  if (valueField >= 0 && valueField < kCashFlowValueFields) {
    EditorField& field = work.field[valueField];
    if (code == EN_SETFOCUS) FocusValueField(dialog, id, field);
    if (code == EN_KILLFOCUS) {
      // NPV and IRR belong to the values they were calculated from, so they are blanked whenever a
      // field loses the focus, even if its text is unchanged.
      SetDlgItemText(dialog, kNpvText, " ");
      SetDlgItemText(dialog, kIrrText, " ");
      LeaveValueField(dialog, id, field,
                      valueField == kDiscountRateField ? RateFieldShownText : FieldShownText);
    }
    return;
  }
  // The upper bound is inclusive to take in field 421, the last flow's index, at offset 21.
  if (countField >= 0 && countField <= kDiscountRateField) {
    if (code == EN_KILLFOCUS) {
      SetDlgItemText(dialog, kNpvText, " ");
      SetDlgItemText(dialog, kIrrText, " ");
      LeaveCount(dialog, id);
    }
    return;
  }
  switch (id) {
    case IDOK:
      // The value fields are committed before the copy is read, here as in Calculate and Copy. The
      // counts need no such step, because ReadCounts takes their texts straight from the fields.
      CommitFocusedField(dialog, kFirstValueField, work.field, kCashFlowValueFields);
      ApplyCashFlowWork(work, ReadCounts(dialog));
      EndDialog(dialog, IDOK);
      break;
    // Nothing has to be undone: edits reach the calculator only through ApplyCashFlowWork.
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    case kCmdClearAll:
      ClearAll(dialog, work);
      break;
    case kCmdCalculate:
      CommitFocusedField(dialog, kFirstValueField, work.field, kCashFlowValueFields);
      Calculate(dialog, work);
      break;
    case kCmdCopyFlows:
      CommitFocusedField(dialog, kFirstValueField, work.field, kCashFlowValueFields);
      CopyFlows(dialog, work);
      break;
    case kCmdHelp:
      ShowHelp(kCmdEditCashFlows, 0);
      break;
  }
}

}  // namespace

// The notification code is taken from the high word of lParam, as 16-bit Windows packs WM_COMMAND.
// Messages not answered here go to EditorPaintMessage.
BOOL EDITCF(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      EditorPaintMessage(dialog, message, wParam, lParam, false);
      Open(dialog);
      return TRUE;
    case WM_COMMAND:
      // A focus notification may still come while the dialog is taken down.
      if (cashFlowEditor.work)
        RunEditorCommand([&] { Command(dialog, static_cast<WORD>(wParam), HIWORD(lParam)); });
      return TRUE;
    case WM_DESTROY:
      cashFlowEditor.work.reset();
      return FALSE;
  }
  return EditorPaintMessage(dialog, message, wParam, lParam, false);
}
