// The cash-flow editor without its window: the working copy of the flows and the rate, the
// reading of the count fields, the rows' enabling rule, Calculate's NPV and IRR texts, Copy's
// text, and what OK writes back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "finance/cash_flows.h"
#include "reports/core/field_values.h"

// Value fields 200..221: the flows 0..20 (flow 20 is FV) and the discount rate in percent.
constexpr int kCashFlowValueFields = 22;
constexpr int kDiscountRateField = 21;
// Count fields 400..420 take up to 2 characters, as does field 421, the last flow's index.
constexpr int kCountTextLimit = 2;
constexpr int kCountTextSize = 16;
constexpr int kLastFlowIndex = 20;

struct CashFlowWork {
  EditorField field[kCashFlowValueFields];  // cfWork with each field's rejected text
};

// The counts as the fields 400..420 hold them and k, the index in field 421.
struct CashFlowCounts {
  int16_t count[kFlowGroups] = {};  // 0 for an empty field
  int lastFlow = 1;
};

// The working copy at opening: the flows from reg and fv, the rate as i x 100.
CashFlowWork OpenCashFlowWork();
// The counts at opening, and k = n rounded to the nearest integer, limited to 1..20.
CashFlowCounts OpeningCashFlowCounts();
// The text a count field shows for `value`: "%i" above 0, else empty.
void CountFieldText(int value, char out[kCountTextSize]);
// A value field's text when it has no focus: the rate with 3 integer digits and 5 decimals,
// a flow as the display formats it ("%s %s").
void CashFlowShownText(int field, Real value, char out[kFieldTextSize]);

// A count field's text as an integer: the leading digits after an optional sign, 0 when there
// are none.
int ReadCountText(const char* text);
// A count field losing the focus: its value (k limited to 1..20 for the last flow's field, 0
// when not above 0 for a count) and the text it shows again.
struct CountFieldLeave {
  int value;
  char text[kCountTextSize];
};
CountFieldLeave LeaveCountField(const char* text, bool lastFlowField);
// The counts and k read from the fields' texts as Calculate, Copy and OK read them: k as typed.
CashFlowCounts ReadCashFlowCounts(const char* const countTexts[kFlowGroups],
                                  const char* lastFlowText);

// Whether row `row` (value field 200 + row, count field 400 + row) is enabled with k: rows 0 and
// 1 and the discount rate always, the others up to k.
bool CashFlowRowEnabled(int row, int lastFlow);
// Clear All: every flow and the rate 0, no field in error, no counts, k = 1. The window then
// shows FieldShownText(0) in every value field, the rate's included.
void ClearCashFlowWork(CashFlowWork& work, CashFlowCounts& counts);

// The flows 0..k, each repeated by its count; nothing when k lies outside 0..20 or the memory
// cannot be had.
std::optional<std::vector<Real>> ExpandEditedCashFlows(const CashFlowWork& work,
                                                       const CashFlowCounts& counts);

// Calculate's texts: NPV "%s %s", IRR "%s %s%%" or "Error" when the search finds no rate; both
// "Error" when the series cannot be built. The financial routines may raise MathError: run this
// under RunBoxedCommand.
struct CashFlowResults {
  char npv[kFieldTextSize];
  char irr[kFieldTextSize];
};
CashFlowResults CalculateCashFlows(const CashFlowWork& work, const CashFlowCounts& counts);

// Copy's text: "Period\tCash Flow\r\n", then "%i\t%.*LG\r\n" for every period of the series at
// 15 digits. Nothing when the series cannot be built.
std::optional<std::string> CashFlowCopyText(const CashFlowWork& work, const CashFlowCounts& counts);

// OK: reg, fv, i (rate / 100), n (k as read) and the counts (0 when not positive).
void ApplyCashFlowWork(const CashFlowWork& work, const CashFlowCounts& counts);
