// The amortization schedule without its window: rows, list lines, headings, totals, summary.
#include "reports/core/schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "finance/tvm.h"
#include "strings/string_table.h"

namespace {

// Amounts this small are stored as exactly 0, so that the last balance reads 0.
constexpr Real kNegligible = 0.0001L;
// Rows between two steps of the progress text; row k adds a dot when k is a multiple of this.
constexpr int kProgressEvery = 25;
// "Working" has 7 characters, so at most 32 dots are added. At one dot per 25 rows the text is
// full at row 800, and later steps show it unchanged.
constexpr std::size_t kProgressLongest = 39;

// The comparison is strict, so an amount of exactly 0.0001 is kept. A tiny negative such as
// -0.00005 becomes plain 0 and therefore prints without a sign.
Real Negligible(Real v) {
  return std::fabs(v) < kNegligible ? 0.0L : v;
}

// "%*s": right-aligned, never cut.
std::string RightAligned(const std::string& text, int width) {
  // This test also guards the subtraction below: it is done in the unsigned type of size(), so a
  // text longer than the width would wrap round to a huge count of blanks.
  if (width <= static_cast<int>(text.size())) return text;
  return std::string(width - text.size(), ' ') + text;
}

// Periods beyond the column's width are not cut, since a printf width only pads.
std::string PeriodText(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "%*i", kPeriodColumnWidth, k);
  return text;
}

// A money amount of the totals and the payment: 12 integer digits, 2 decimals and, where there
// is one, a blank and the exponent.
std::string MoneyText(Real value) {
  char exponent[kFormatTextSize];
  std::string text = FormatReal(value, 12, 2, machine.thousandsSeparator, machine.decimalChar,
                                nullptr, nullptr, exponent);
  if (exponent[0] != 0) text += std::string(" ") + exponent;
  return text;
}

// A rate in percent: 12 integer digits, 4 decimals, no exponent, then " %".
std::string PercentText(Real value) {
  return std::string(FormatReal(value, 12, 4, machine.thousandsSeparator, machine.decimalChar)) +
         " %";
}

// A whole number grouped with the thousands separator, its sign in front of the groups.
std::string GroupedWhole(long value) {
  // The sign is taken off before grouping and put back afterwards, so Group only ever sees digits.
  // A thousands separator of 0 means that the digits are copied ungrouped.
  char digits[kFormatTextSize], grouped[kFormatTextSize];
  std::snprintf(digits, sizeof digits, "%ld", std::labs(value));
  if (machine.thousandsSeparator != 0)
    Group(digits, machine.thousandsSeparator, grouped);
  else
    std::snprintf(grouped, sizeof grouped, "%s", digits);
  return (value < 0 ? "-" : "") + std::string(grouped);
}

// The annual term: whole years, and the months left over when there are any.
std::string YearsText(long periods) {
  char text[64];
  // Division and remainder both truncate toward zero, so 30 gives "2 yrs 6 mon", 24 gives "2", and
  // -30 gives "-2 yrs -6 mon" with the sign on both parts.
  const long years = periods / 12, months = periods % 12;
  if (months == 0)
    std::snprintf(text, sizeof text, "%ld", years);
  else
    std::snprintf(text, sizeof text, "%ld yrs %ld mon", years, months);
  return text;
}

// Rows first..last after `balance`, the balance before row `first`; returns the last balance.
Real ComputeRows(std::vector<ScheduleRow>& rows, int first, int last, Real payment, Real rate,
                 bool begin, Real balance) {
  for (int k = first; k <= last; ++k) {
    ScheduleRow row;
    // In BEGIN mode the first payment falls at the very start, before any interest has built up,
    // so all of it is principal. Later rows follow the ordinary rule.
    if (begin && k == 1) {
      row.interest = 0;
      row.principal = payment;
    } else {
      // Interest carries the sign opposite to the balance, as payments do. With a balance of 1000,
      // a rate of 0.01 and a payment of -100, interest is -10, principal is -90 and the new
      // balance is 910.
      row.interest = -Multiply(balance, rate);
      row.principal = Subtract(payment, row.interest);
    }
    // The balance moves by the full principal before small amounts are cleared, so clearing a
    // small principal loses nothing from it. The balance is then cleared itself and carried into
    // the next row, where a 0 also gives 0 interest.
    balance = Add(balance, row.principal);
    row.interest = Negligible(row.interest);
    row.principal = Negligible(row.principal);
    balance = Negligible(balance);
    row.balance = balance;
    rows[k] = row;
  }
  return balance;
}

// Ends the busy state and the progress text also when a fault cuts the rows short.
class RowProgress {
 public:
  // `hooks` may be null, and is kept as a pointer, so it must outlive this object.
  explicit RowProgress(const ScheduleHooks* hooks) : hooks_(hooks) {
    if (ShowsText()) {
      text_ = "Working";
      SetDisplayText(text_.c_str());
    }
  }
  // The `finished` hook runs first, then x replaces the progress text. Both happen on normal exit
  // and while a MathError unwinds.
  ~RowProgress() {
    if (hooks_ && hooks_->finished) hooks_->finished();
    if (ShowsText()) ShowX();
  }
  RowProgress(const RowProgress&) = delete;
  RowProgress& operator=(const RowProgress&) = delete;

  // `finished` is left out because it runs once at the end and does not require the rows to be
  // computed one at a time.
  bool PerRow() const {
    return hooks_ && (hooks_->oddRow || hooks_->evenRow || hooks_->progressText);
  }
  void BeforeRow(int k) const {
    if (!hooks_) return;
    void (*hook)() = k % 2 == 1 ? hooks_->oddRow : hooks_->evenRow;
    if (hook) hook();
  }
  // This relies on being called for every row, which holds because PerRow is true whenever the
  // progress text is on.
  void AfterRow(int k) {
    if (!ShowsText() || k % kProgressEvery != 0) return;
    if (text_.size() < kProgressLongest) text_ += '.';
    SetDisplayText(text_.c_str());
  }

 private:
  bool ShowsText() const { return hooks_ && hooks_->progressText; }
  const ScheduleHooks* hooks_;
  std::string text_;
};

}  // namespace

ScheduleInputs ScheduleInputsOf(const MachineState& m) {
  ScheduleInputs in;
  // The test below is negated so that a NaN also counts as too large. The cast is therefore
  // reached only by whole numbers from -2044 to 2044, which fit: 12.9 gives 12 and -0.5 gives 0.
  const Real whole = std::trunc(m.n);
  // Beyond the row store's limit every n is simply too large; below zero, row 0 only.
  if (!(whole <= kMaxSchedulePeriods))
    in.periods = kMaxSchedulePeriods + 1;
  else if (whole < -kMaxSchedulePeriods)
    in.periods = -kMaxSchedulePeriods;
  else
    in.periods = static_cast<int32_t>(whole);
  in.rate = m.i;
  in.pv = m.pv;
  in.fv = m.fv;
  in.begin = m.beginMode;
  return in;
}

bool ComputeSchedule(const ScheduleInputs& inputs, ScheduleRowStore& store,
                     const ScheduleHooks* hooks) {
  // The inputs are recorded before the computation can fail. That does not make a failed store
  // look filled, because Holds also requires rows and every failure handled below releases them.
  store.inputs = inputs;
  if (inputs.periods > kMaxSchedulePeriods) {
    store.Release();
    return false;
  }
  const int count = inputs.periods > 0 ? inputs.periods : 0;
  // The store's own block is reused, and every row of it is written below.
  std::vector<ScheduleRow>& rows = store.rows;
  // One extra element lets the index equal the period number, with row 0 as the starting balance.
  rows.resize(count + 1);
  try {
    // Declared inside the try block so that its destructor has ended the busy state before the
    // handler below runs.
    RowProgress progress(hooks);
    const Real rate = inputs.rate;
    const bool begin = inputs.begin;
    rows[0] = {0, 0, inputs.pv};
    // The payment is solved even when only row 0 exists, so unusable inputs can still raise a
    // fault for a period count of 0.
    const Real payment = SolvePMT(inputs.periods, rate, inputs.pv, inputs.fv, begin ? 1 : 0, 0);
    // Without hooks the rows are one run with no call in it, so the balance stays in a register.
    const int run = progress.PerRow() ? 1 : count;
    Real balance = inputs.pv;
    for (int k = 1; k <= count; k += run) {
      progress.BeforeRow(k);
      // The returned balance feeds the next run, so splitting the rows into runs does not change
      // the numbers.
      balance = ComputeRows(rows, k, std::min(count, k + run - 1), payment, rate, begin, balance);
      progress.AfterRow(k);
    }
  } catch (const MathError&) {
    store.Release();
    throw;
  }
  return true;
}

std::string ScheduleFaultText(const MathError& fault) {
  if (!fault.fromLibrary()) return StringText(kTextBadAnnuityData);
  if (HasString(fault.code)) return StringText(fault.code);
  if (HasString(fault.code + kTextTrapOffset)) return StringText(fault.code + kTextTrapOffset);
  return StringText(kTextUnknownError);
}

std::string FormatScheduleNumber(Real value, int width) {
  char exponent[kFormatTextSize];
  std::string text = FormatReal(value, 12, 2, machine.thousandsSeparator, machine.decimalChar,
                                nullptr, nullptr, exponent);
  // The exponent comes back apart from the digits, so text with a non-empty exponent would show
  // the wrong size if used alone. A 12-character amount such as "1,234,567.89" in a column of 11
  // also takes the short form.
  if (static_cast<int>(text.size()) > width || exponent[0] != 0) {
    text = FormatReal(value, 1, 4, machine.thousandsSeparator, machine.decimalChar, nullptr,
                      nullptr, exponent);
    text += 'e';
    text += exponent;
  }
  return RightAligned(text, width);
}

ScheduleLayout ScheduleLayoutFor(int widthInChars) {
  const uint16_t w = static_cast<uint16_t>(widthInChars);
  ScheduleLayout layout;
  layout.wide = w >= 52;  // w/4 - 1 >= 12
  // A width of 80 gives two balance columns of 19; of the 36 characters then left beside the
  // period column, each amount gets 17. The line is 78 characters long.
  if (layout.wide) {
    layout.balanceWidth = static_cast<uint16_t>(w / 4 - 1);
    const uint16_t rest = static_cast<uint16_t>(w - kPeriodColumnWidth - 2 * layout.balanceWidth);
    layout.amountWidth = static_cast<uint16_t>(rest / 2 - 1);
  } else {
    // A width of 40 gives a balance column of 12 and, from the remaining 22, amounts of 10 each,
    // 38 characters in all.
    layout.balanceWidth = static_cast<uint16_t>(w / 3 - 1);
    const uint16_t rest = static_cast<uint16_t>(w - kPeriodColumnWidth - layout.balanceWidth);
    layout.amountWidth = static_cast<uint16_t>(rest / 2 - 1);
  }
  return layout;
}

std::string ScheduleListLine(const ScheduleLayout& layout, const std::vector<ScheduleRow>& rows,
                             int k) {
  const ScheduleRow& row = rows[k];
  std::string line = PeriodText(k);
  // This works for k = 1 as well, because row 0 holds PV as its balance.
  if (layout.wide) line += FormatScheduleNumber(rows[k - 1].balance, layout.balanceWidth);
  line += FormatScheduleNumber(row.principal, layout.amountWidth);
  line += FormatScheduleNumber(row.interest, layout.amountWidth);
  line += FormatScheduleNumber(row.balance, layout.balanceWidth);
  return line;
}

// The widths and the column order must match ScheduleListLine, or the headings no longer stand
// over their numbers.
std::string ScheduleHeadings(const ScheduleLayout& layout) {
  const int b = layout.balanceWidth, a = layout.amountWidth;
  std::string first = RightAligned(StringText(kTextBlank), kPeriodColumnWidth);
  std::string second = RightAligned(StringText(kTextPeriod), kPeriodColumnWidth);
  if (layout.wide) {
    first += RightAligned(StringText(kTextBeginning), b);
    second += RightAligned(StringText(kTextBalance), b);
  }
  first += RightAligned(StringText(kTextPrincipal), a) +
           RightAligned(StringText(kTextInterest), a) + RightAligned(StringText(kTextEnding), b);
  second += RightAligned(StringText(kTextPayment), a) + RightAligned(StringText(kTextPayment), a) +
            RightAligned(StringText(kTextBalance), b);
  return first + "\n" + second;
}

ScheduleTotals SumSchedule(const std::vector<ScheduleRow>& rows) {
  ScheduleTotals totals;
  // Row 0 is skipped as it is no payment. The sums use the stored amounts, in which negligible
  // values are already 0.
  for (std::size_t k = 1; k < rows.size(); ++k) {
    totals.principal = Add(totals.principal, rows[k].principal);
    totals.interest = Add(totals.interest, rows[k].interest);
  }
  return totals;
}

ScheduleSummary SummarizeSchedule(Real n, const ScheduleInputs& inputs,
                                  const ScheduleTotals& totals) {
  ScheduleSummary s;
  const Real i = inputs.rate;
  s.monthly[0] = GroupedWhole(inputs.periods);
  s.annual[0] = YearsText(inputs.periods);
  // Each period is taken as one month, so the nominal and effective monthly rates are the same.
  // The annual ones differ: a rate of 0.01 gives 12 % nominal and, from 1.01 to the 12th power
  // less 1, about 12.6825 % effective.
  s.monthly[1] = PercentText(Multiply(100, i));
  s.annual[1] = PercentText(Multiply(1200, i));
  s.monthly[2] = PercentText(Multiply(100, i));
  s.annual[2] = PercentText(Multiply(100, Subtract(Power(Add(1, i), 12), 1)));
  const Real payment = SolvePMT(n, i, inputs.pv, inputs.fv, inputs.begin ? 1 : 0, 0);
  s.monthly[3] = MoneyText(payment);
  s.annual[3] = MoneyText(Multiply(12, payment));
  s.totalPrincipal = MoneyText(totals.principal);
  s.totalInterest = MoneyText(totals.interest);
  return s;
}
