// The amortization schedule without its window: the row store, the numbers and lines of the
// list, the headings, the totals and the summary texts. Plain C++ over the engine and the
// financial routines, shared by the schedule window, its export and the console.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/machine_state.h"
#include "numeric/checked_math.h"

// The row store holds rows 0..N; a larger N is refused as "Not enough memory!".
constexpr int kMaxSchedulePeriods = 2044;

// Row 0 is {0, 0, PV}; row k holds the principal and interest parts of payment k and the
// balance after it. The beginning balance of row k is the balance of row k - 1.
struct ScheduleRow {
  Real principal = 0;
  Real interest = 0;
  Real balance = 0;
};

// What a schedule is computed from: the whole number of periods N, the rate as a fraction, PV,
// FV and the BEGIN flag.
struct ScheduleInputs {
  int32_t periods = 0;
  Real rate = 0;
  Real pv = 0;
  Real fv = 0;
  bool begin = false;
  bool operator==(const ScheduleInputs&) const = default;
};

// The inputs of the financial registers: n truncated toward zero, i, PV, FV and BEGIN. An n too
// large for the row store stays too large (it is not wrapped into range).
ScheduleInputs ScheduleInputsOf(const MachineState& m);

// The rows of one schedule and the inputs they were computed from. The store may be released
// (rows emptied) and computed again from the same inputs.
struct ScheduleRowStore {
  ScheduleInputs inputs;
  std::vector<ScheduleRow> rows;
  bool Holds(const ScheduleInputs& of) const { return !rows.empty() && inputs == of; }
  void Release() { rows.clear(); }
};

// What the schedule window does while the rows are computed. `oddRow` runs before every odd row
// (the window disables the main window, sets BusyCursor, dispatches at most one queued message
// and enables the main window again), `evenRow` before every even row and `finished` once at
// the end (both clear BusyCursor). With `progressText` the calculator display shows "Working"
// and a dot every 25 rows, and x again at the end: the way of a machine without floating-point
// hardware. Every member may be left empty.
struct ScheduleHooks {
  void (*oddRow)() = nullptr;
  void (*evenRow)() = nullptr;
  void (*finished)() = nullptr;
  bool progressText = false;
};

// Fills `store` with rows 0..N of `inputs` (a zero or negative N gives row 0 only). Returns
// false, leaving the store released, when N exceeds kMaxSchedulePeriods. A fault of the checked
// arithmetic (N = 0 with a nonzero rate, an overflowing power ...) propagates as MathError with
// the store released; the schedule window reports it (ScheduleFaultText).
bool ComputeSchedule(const ScheduleInputs& inputs, ScheduleRowStore& store,
                     const ScheduleHooks* hooks = nullptr);

// The box text for a fault raised while the schedule window computes. A fault of the
// mathematical library (MathError::fromLibrary) goes into a box captioned "Error..." with the
// text of its code, else of code + 15500, else "Unknown Error"; a floating-point fault into a
// box captioned with the program's name reading "ERROR: Bad Annuity Data".
std::string ScheduleFaultText(const MathError& fault);

// A money amount right-aligned in `width` characters: 12 integer digits and 2 decimals with the
// separators of `machine`, or 1 integer digit, 4 decimals, "e" and the exponent when that is too
// wide or needs an exponent. A longer text is not cut.
std::string FormatScheduleNumber(Real value, int width);

// The columns of the list for a list box `widthInChars` wide (16-bit unsigned arithmetic with
// truncating division). The wide layout, from 52 characters on, has the beginning balance.
struct ScheduleLayout {
  bool wide = false;
  uint16_t balanceWidth = 0;
  uint16_t amountWidth = 0;
};
constexpr int kPeriodColumnWidth = 6;
ScheduleLayout ScheduleLayoutFor(int widthInChars);

// The list line of row k (1..N of `rows`): period, beginning balance (wide layout only),
// principal, interest and ending balance, joined without separators.
std::string ScheduleListLine(const ScheduleLayout& layout, const std::vector<ScheduleRow>& rows,
                             int k);
// The two heading lines of the list (control 401), joined by "\n".
std::string ScheduleHeadings(const ScheduleLayout& layout);

struct ScheduleTotals {
  Real principal = 0;
  Real interest = 0;
};
// The sums over rows 1..N (checked additions).
ScheduleTotals SumSchedule(const std::vector<ScheduleRow>& rows);

// The texts of the summary controls: monthly[k] is control 101 + k, annual[k] control 201 + k
// (term, nominal rate, effective rate, payment); totalPrincipal is 301, totalInterest 302.
struct ScheduleSummary {
  std::string monthly[4];
  std::string annual[4];
  std::string totalPrincipal;
  std::string totalInterest;
};
// `n` is the n register as stored: the payment of the summary includes an odd period where the
// rows use the whole periods of `inputs` only. May raise MathError (the payment formula, the
// effective rate's power).
ScheduleSummary SummarizeSchedule(Real n, const ScheduleInputs& inputs,
                                  const ScheduleTotals& totals);
