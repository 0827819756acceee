// The cash-flow editor's working copy and commands, for the window to drive.
#include "reports/core/cash_flow_work.h"

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/engine.h"
#include "finance/root_finder.h"

namespace {

// The IRR search's answer when it finds no rate, and anything below it.
constexpr Real kNoRate = kRootFailure;

// Formats with a decimal point whatever the user's locale, then restores the thread's previous
// one. The format must take an int and then "%.*LG": the 15 fills the star as the number of
// significant digits, and the L needs Real to be a long double. The locale object is created once
// and kept.
void WithCLocale(char* out, std::size_t size, const char* format, int period, Real value) {
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const locale_t previous = uselocale(cLocale);
  std::snprintf(out, size, format, period, 15, value);
  uselocale(previous);
}

int16_t PositiveOrZero(int value) {
  return static_cast<int16_t>(value > 0 ? value : 0);
}

}  // namespace

// The flows come from two places: the registers fill the first fields and fv the one after them.
// The rate changes from a fraction to percent, so an i of 0.075 is edited as 7.5.
// ApplyCashFlowWork reverses both steps.
CashFlowWork OpenCashFlowWork() {
  CashFlowWork work;
  for (int j = 0; j < kRegisterCount; ++j)
    work.field[j].value = machine.reg[j];
  work.field[kRegisterCount].value = machine.fv;
  work.field[kDiscountRateField].value = machine.i * 100;
  return work;
}

CashFlowCounts OpeningCashFlowCounts() {
  CashFlowCounts counts;
  for (int j = 0; j < kFlowGroups; ++j)
    counts.count[j] = machine.cashFlowCounts[j];
  // Halves round away from zero, so an n of 2.5 gives 3. The limits are tested while k is still a
  // Real, so a huge n never reaches the cast to int.
  const Real k = std::round(machine.n);
  counts.lastFlow = k < 1 ? 1 : k > kLastFlowIndex ? kLastFlowIndex : static_cast<int>(k);
  return counts;
}

// The empty text for 0 reads back as 0 in ReadCountText, so nothing is lost between showing and
// reading.
void CountFieldText(int value, char out[kCountTextSize]) {
  if (value > 0)
    std::snprintf(out, kCountTextSize, "%i", value);
  else
    out[0] = 0;
}

void CashFlowShownText(int field, Real value, char out[kFieldTextSize]) {
  if (field == kDiscountRateField)
    RateFieldShownText(value, out);
  else
    FieldShownText(value, out);
}

// Reading stops at the first character that is no digit: "12a" gives 12, and " 5" gives 0 because
// blanks are not skipped.
int ReadCountText(const char* text) {
  const char* p = text;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  long value = 0;
  // Once the value has reached SHRT_MAX further digits are passed over, so the product stays below
  // 327670 and cannot overflow. "99999" grows to 99999 and is then cut to 32767.
  for (; *p >= '0' && *p <= '9'; ++p)
    if (value < SHRT_MAX) value = value * 10 + (*p - '0');
  if (value > SHRT_MAX) value = SHRT_MAX;  // a count is 16 bits wide
  return static_cast<int>(negative ? -value : value);
}

// An empty text reads as 0, which becomes 1 for the last flow's index but stays 0, shown as empty,
// for a count. A count of "-4" also becomes 0.
CountFieldLeave LeaveCountField(const char* text, bool lastFlowField) {
  int value = ReadCountText(text);
  if (lastFlowField) value = value < 1 ? 1 : value > kLastFlowIndex ? kLastFlowIndex : value;
  if (value < 0) value = 0;
  CountFieldLeave leave = {value, ""};
  CountFieldText(value, leave.text);
  return leave;
}

CashFlowCounts ReadCashFlowCounts(const char* const countTexts[kFlowGroups],
                                  const char* lastFlowText) {
  CashFlowCounts counts;
  // The cast loses nothing, as ReadCountText stays within -32767 to 32767. Negative counts and an
  // index out of range pass through here; the functions that use them deal with those.
  for (int j = 0; j < kFlowGroups; ++j)
    counts.count[j] = static_cast<int16_t>(ReadCountText(countTexts[j]));
  counts.lastFlow = ReadCountText(lastFlowText);
  return counts;
}

bool CashFlowRowEnabled(int row, int lastFlow) {
  return row <= 1 || row == kDiscountRateField || row <= lastFlow;
}

void ClearCashFlowWork(CashFlowWork& work, CashFlowCounts& counts) {
  work = CashFlowWork{};
  counts = CashFlowCounts{};
}

std::optional<std::vector<Real>> ExpandEditedCashFlows(const CashFlowWork& work,
                                                       const CashFlowCounts& counts) {
  // The index selects entries of the amounts and the counts, so it must be checked before the
  // expansion. An index of 0 is accepted and leaves flow 0 alone.
  if (counts.lastFlow < 0 || counts.lastFlow > kLastFlowIndex) return std::nullopt;
  Real amounts[kFlowGroups];
  for (int j = 0; j < kFlowGroups; ++j)
    amounts[j] = work.field[j].value;
  try {
    // The length of the series depends on the counts typed, so running out of memory is treated
    // like an index out of range: the caller gets no series.
    return ExpandCashFlows(amounts, counts.count, counts.lastFlow);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

CashFlowResults CalculateCashFlows(const CashFlowWork& work, const CashFlowCounts& counts) {
  CashFlowResults results;
  const std::optional<std::vector<Real>> series = ExpandEditedCashFlows(work, counts);
  if (!series) {
    std::snprintf(results.npv, sizeof results.npv, "%s", kFieldErrorText);
    std::snprintf(results.irr, sizeof results.irr, "%s", kFieldErrorText);
    return results;
  }
  // The field holds percent while the financial routines take a fraction: 8 becomes 0.08. The IRR
  // goes the other way below, 0.08 being shown as 8 with a percent sign.
  const Real rate = work.field[kDiscountRateField].value / 100;
  const Real npv = NetPresentValue(rate, series->data(), series->size());
  const Real irr = InternalRateOfReturn(rate, series->data(), series->size());
  char exponent[kFormatTextSize];
  if (irr <= kNoRate) {
    std::snprintf(results.irr, sizeof results.irr, "%s", kFieldErrorText);
  } else {
    // The IRR text is put together before DisplayTextOf runs again for the NPV, because both calls
    // write to the same exponent buffer.
    const char* display = DisplayTextOf(irr * 100, nullptr, nullptr, exponent);
    std::snprintf(results.irr, sizeof results.irr, "%s %s%%", display, exponent);
  }
  const char* display = DisplayTextOf(npv, nullptr, nullptr, exponent);
  std::snprintf(results.npv, sizeof results.npv, "%s %s", display, exponent);
  return results;
}

std::optional<std::string> CashFlowCopyText(const CashFlowWork& work,
                                            const CashFlowCounts& counts) {
  const std::optional<std::vector<Real>> series = ExpandEditedCashFlows(work, counts);
  if (!series) return std::nullopt;
  std::string text = "Period\tCash Flow\r\n";
  int period = 0;
  // Periods are numbered over the expanded series, not over the rows of the dialog. A flow of -100
  // once and one of 50 twice give periods 0, 1 and 2, the last two both with 50.
  for (Real value : *series) {
    char line[64];
    WithCLocale(line, sizeof line, "%i\t%.*LG\r\n", period++, value);
    text += line;
  }
  return text;
}

// Values are stored as last accepted, whether or not a field shows an error. Counts of all rows
// are written, including those beyond the last flow.
void ApplyCashFlowWork(const CashFlowWork& work, const CashFlowCounts& counts) {
  for (int j = 0; j < kRegisterCount; ++j)
    machine.reg[j] = work.field[j].value;
  machine.fv = work.field[kRegisterCount].value;
  machine.i = work.field[kDiscountRateField].value / 100;
  machine.n = counts.lastFlow;
  for (int j = 0; j < kFlowGroups; ++j)
    machine.cashFlowCounts[j] = PositiveOrZero(counts.count[j]);
}
