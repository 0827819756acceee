// Financial, bond, depreciation and calendar keys: which register goes into which financial
// routine, where the results land on the stack and in the registers, and the checked errors.
// Faults inside the routines raise MathError, which ProcessKey catches; every handler computes
// its results before it changes any register, so a fault leaves the registers as they were.
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <vector>

#include "engine/engine.h"
#include "engine/handlers.h"
#include "finance/amortization.h"
#include "finance/bonds.h"
#include "finance/calendar.h"
#include "finance/cash_flows.h"
#include "finance/tvm.h"
#include "numeric/checked_math.h"
#include "numeric/number_text.h"
#include "strings/string_table.h"

namespace {

MachineState& m = machine;

// Error texts.

constexpr Real kWholeTolerance = 1e-30;  // a fraction this small still makes a whole number
constexpr Real kLowestRate = -1;         // rate solvers report failure below it
constexpr int kLastCashFlow = 20;
constexpr Real kMostPayments = 32767;  // AMORT counts fit a 16-bit count

// Where the result of a financial key is stored; the i register holds percent / 100.
constexpr Real MachineState::*kRegisters[] = {&MachineState::n, &MachineState::i, &MachineState::pv,
                                              &MachineState::pmt, &MachineState::fv};
constexpr int kIndexN = 0, kIndexI = 1;

// The common end of a financial key that completed.
void Done() {
  m.entryState = EntryState::Idle;
  m.liftEnabled = true;
}

int16_t BeginFlag() {
  return m.beginMode ? 1 : 0;
}
int16_t CompoundFlag() {
  return m.compoundOddPeriod ? 1 : 0;
}

// A whole number of years taken as a 16-bit unsigned count; anything outside that range (a
// negative year included) counts as beyond any life.
uint16_t WholeYears(Real v) {
  const Real whole = std::trunc(v);
  return whole >= 0 && whole <= 65535 ? static_cast<uint16_t>(whole) : 65535;
}

// --- Storing and recalling ----------------------------------------------------------------------

void Recall(int index) {
  const Real value = index == kIndexI ? Multiply(m.i, 100) : m.*kRegisters[index];
  LiftStack();
  m.x = value;
  Done();
  m.lastKeyClassOverride = 5;  // so that a financial key right after it stores the recalled value
}

// RCL g n gives years, RCL g i the annual percentage; PV, PMT and FV have no g form and recall
// as RCL alone does.
void RecallWithG(int index) {
  if (index != kIndexN && index != kIndexI) {
    Recall(index);
    return;
  }
  const Real value = index == kIndexN ? Divide(m.n, 12) : Multiply(m.i, 1200);
  LiftStack();
  m.x = value;
  Done();
}

void Store(int index) {
  m.*kRegisters[index] = index == kIndexI ? Divide(m.x, 100) : m.x;
  m.entryState = EntryState::Idle;
  m.liftEnabled = false;
}

// --- Solving the annuity ------------------------------------------------------------------------

void SolveNKey() {
  m.x = m.n = SolveN(m.i, m.pv, m.pmt, m.fv, BeginFlag());
  Done();
}

// A solved rate below -100 % is reported; any other goes to i, and x shows it in percent.
void StoreSolvedRate(Real r, int16_t error) {
  if (r < kLowestRate) {
    ShowError(error);
    return;
  }
  const Real percent = Multiply(r, 100);
  m.i = r;
  m.x = percent;
  Done();
}

void SolveIKey() {
  const Real r = SolveI(m.n, m.pmt, m.pv, m.fv, BeginFlag());
  StoreSolvedRate(r, kTextErrorRate);
}

void SolvePVKey() {
  m.x = m.pv = SolvePV(m.n, m.i, m.pmt, m.fv, BeginFlag(), CompoundFlag());
  Done();
}

void SolvePMTKey() {
  m.x = m.pmt = SolvePMT(m.n, m.i, m.pv, m.fv, BeginFlag(), CompoundFlag());
  Done();
}

void SolveFVKey() {
  m.x = m.fv = SolveFV(m.n, m.i, m.pv, m.pmt, BeginFlag(), CompoundFlag());
  Done();
}

// --- The f functions ----------------------------------------------------------------------------

void AmortizeKey() {
  const Real whole = std::trunc(m.x);
  if (std::fabs(m.x - whole) > kWholeTolerance) {
    ShowError(kTextErrorNotInteger);
    return;
  }
  if (m.x < 0) {
    ShowError(kTextErrorNegative);
    return;
  }
  // A count beyond 16 bits is refused rather than wrapped into a different one.
  if (whole > kMostPayments) {
    ShowError(kTextErrorNotInteger);
    return;
  }
  const int count = static_cast<int>(whole);
  const AmortizedPayments a = AmortizePayments(count, m.i, m.pv, m.pmt, m.fv, BeginFlag());
  const Real n = Add(m.n, count);
  const Real pv = Add(m.pv, a.principal);
  LiftStack();
  m.x = a.principal;
  LiftStack();
  m.x = a.interest;
  m.n = n;
  m.pv = pv;
  Done();
}

void SimpleInterestKey() {
  const SimpleInterestAmounts s = SimpleInterest(m.n, m.pv, m.i);
  LiftStack();
  m.x = s.interest365;
  LiftStack();
  m.x = s.negatedPrincipal;
  LiftStack();
  m.x = s.interest360;
  Done();
}

// The cash-flow store as a series, or nothing after reporting why it cannot be made.
std::optional<std::vector<Real>> CashFlowSeries() {
  if (m.n > kLastCashFlow || m.n < 0) {
    ShowError(kTextErrorN);
    return std::nullopt;
  }
  Real amounts[kFlowGroups];
  for (int j = 0; j < kRegisterCount; ++j)
    amounts[j] = m.reg[j];
  amounts[kLastCashFlow] = m.fv;
  try {
    return ExpandCashFlows(amounts, m.cashFlowCounts, static_cast<int>(std::trunc(m.n)));
  } catch (const std::bad_alloc&) {
    ShowError(kTextErrorCashFlows);
    return std::nullopt;
  }
}

void NetPresentValueKey() {
  const std::optional<std::vector<Real>> series = CashFlowSeries();
  if (!series) return;
  m.x = m.pv = NetPresentValue(m.i, series->data(), series->size());
  Done();
}

void InternalRateKey() {
  const std::optional<std::vector<Real>> series = CashFlowSeries();
  if (!series) return;
  const Real r = InternalRateOfReturn(m.i, series->data(), series->size());
  StoreSolvedRate(r, kTextErrorIrr);
}

// x becomes the number the display shows: its digits read back, without separators.
void RoundKey() {
  char integer[kFormatTextSize], fraction[kFormatTextSize], exponent[kFormatTextSize];
  DisplayTextOf(m.x, integer, fraction, exponent);
  char digits[kFormatTextSize];
  int d = 0;
  for (const char* p = integer; *p && d < kFormatTextSize - 1; ++p)
    if (*p >= '0' && *p <= '9') digits[d++] = *p;
  digits[d] = 0;
  char text[3 * kFormatTextSize];
  std::snprintf(text, sizeof text, "%s.%s%s%s", digits, fraction, exponent[0] ? "E" : "", exponent);
  const Real shown = TextToReal(text);
  m.x = m.x < 0 ? -shown : shown;
  Done();
}

// --- The g functions ----------------------------------------------------------------------------

void TwelveTimesKey() {
  m.x = m.n = Multiply(m.x, 12);
  m.entryState = EntryState::Idle;
  m.liftEnabled = false;
}

void TwelveDivideKey() {
  const Real monthly = Divide(m.x, 12);
  const Real rate = Divide(monthly, 100);
  m.x = monthly;
  m.i = rate;
  m.entryState = EntryState::Idle;
  m.liftEnabled = false;
}

void CashFlowZeroKey() {
  m.n = 0;
  m.reg[0] = m.x;
  for (int16_t& count : m.cashFlowCounts)
    count = 0;
  Done();
}

// CFj and Nj work on the flow that n indexes, which must leave room for one more.
bool CashFlowIndexValid() {
  if (m.n >= kLastCashFlow || m.n < 0) {
    ShowError(kTextErrorN);
    return false;
  }
  return true;
}

void CashFlowNextKey() {
  if (!CashFlowIndexValid()) return;
  m.n = Add(m.n, 1);
  const int j = static_cast<int>(std::trunc(m.n));
  if (j < kLastCashFlow)
    m.reg[j] = m.x;
  else
    m.fv = m.x;
  Done();
}

void CashFlowCountKey() {
  if (!CashFlowIndexValid()) return;
  const int j = static_cast<int>(std::trunc(m.n));
  const Real count = std::trunc(m.x);
  if (count > kMaxRepeatCount || count < 0) {
    m.cashFlowCounts[j] = 0;
    ShowError(kTextErrorNj);
    return;
  }
  m.cashFlowCounts[j] = static_cast<int16_t>(count);
  Done();
}

using KeyAction = void (*)();
struct FinancialRow {
  KeyAction plain, withF, withG;
};

// Keys n, i, PV, PMT and FV, solving, after f and after g.
const FinancialRow kFinancialRows[] = {
    {SolveNKey, AmortizeKey, TwelveTimesKey},
    {SolveIKey, SimpleInterestKey, TwelveDivideKey},
    {SolvePVKey, NetPresentValueKey, CashFlowZeroKey},
    {SolvePMTKey, RoundKey, CashFlowNextKey},
    {SolveFVKey, InternalRateKey, CashFlowCountKey},
};

// --- Bonds and depreciation ---------------------------------------------------------------------

struct BondDates {
  Date settlement, maturity;
};

// Settlement from y and maturity from x, or nothing after reporting a bad date.
std::optional<BondDates> DecodeBondDates() {
  const std::optional<Date> settlement = DecodeDate(m.y, m.monthDayYear);
  const std::optional<Date> maturity = DecodeDate(m.x, m.monthDayYear);
  if (!settlement || !maturity) {
    ShowError(kTextErrorBadDate);
    return std::nullopt;
  }
  return BondDates{*settlement, *maturity};
}

void PriceKey() {
  const std::optional<BondDates> dates = DecodeBondDates();
  if (!dates) return;
  const BondValue v = BondPrice(Divide(m.pmt, 100), m.i, dates->settlement, dates->maturity);
  m.x = v.price;
  m.y = v.accrued;
  m.lastX = m.xAtKeyStart;
  Done();
}

void YieldKey() {
  const std::optional<BondDates> dates = DecodeBondDates();
  if (!dates) return;
  const Real r = BondYield(Divide(m.pmt, 100), m.pv, dates->settlement, dates->maturity);
  if (r < kLowestRate) {
    ShowError(kTextErrorYield);
    return;
  }
  m.x = Multiply(100, r);
  m.lastX = m.xAtKeyStart;
  Done();
}

struct DepreciationMethod {
  KeyCode key;
  Real (*amount)(Real cost, Real salvage, uint16_t life, uint16_t year, Real factor);
  Real (*accumulated)(Real cost, Real salvage, uint16_t life, uint16_t year, Real factor);
};

const DepreciationMethod kDepreciationMethods[] = {
    {kKeyPercentTotal,
     [](Real c, Real s, uint16_t l, uint16_t y, Real) { return StraightLine(c, s, l, y); },
     [](Real c, Real s, uint16_t l, uint16_t y, Real) {
       return StraightLineAccumulated(c, s, l, y);
     }},
    {kKeyPercentDiff,
     [](Real c, Real s, uint16_t l, uint16_t y, Real) { return SoydAmount(c, s, l, y); },
     [](Real c, Real s, uint16_t l, uint16_t y, Real) { return SoydAccumulated(c, s, l, y); }},
    {kKeyPercent, DbAmount, DbAccumulated},
};

}  // namespace

void FinancialKey(KeyCode key) {
  const int index = key - kKeyN;
  if (index < 0 || index > kKeyFV - kKeyN) return;
  if (m.entryState == EntryState::RclPending && m.prefix == 0) {
    Recall(index);
    return;
  }
  if (m.entryState == EntryState::RclPending && m.prefix == kKeyG) {
    ClearPrefix();
    RecallWithG(index);
    return;
  }
  // A financial key right after another one solves; after any other key it stores.
  if (m.prefix == 0 && (m.lastKeyClass == 5 || m.entryState == EntryState::StoPending)) {
    Store(index);
    return;
  }
  const FinancialRow& row = kFinancialRows[index];
  if (m.prefix == kKeyF) {
    ClearPrefix();
    row.withF();
  } else if (m.prefix == kKeyG) {
    ClearPrefix();
    row.withG();
  } else {
    row.plain();
  }
}

void BondOrPowerKey(KeyCode key) {
  ClearPrefix();
  if (key == kKeyPower)
    PriceKey();
  else if (key == kKeyReciprocal)
    YieldKey();
}

void DepreciationKey(KeyCode key) {
  ClearPrefix();
  for (const DepreciationMethod& method : kDepreciationMethods) {
    if (method.key != key) continue;
    const uint16_t life = WholeYears(m.n), year = WholeYears(m.x);
    const Real amount = method.amount(m.pv, m.fv, life, year, m.i);
    const Real remaining =
        Subtract(Subtract(m.pv, m.fv), method.accumulated(m.pv, m.fv, life, year, m.i));
    LiftStack();
    LiftStack();
    m.y = remaining;
    m.x = amount;
    Done();
    return;
  }
}

void DaysBetweenKey() {
  ClearPrefix();
  const std::optional<DayCounts> days = DaysBetweenDates(m.y, m.x, m.monthDayYear);
  if (!days) {
    ShowError(kTextErrorBadDate);
    return;
  }
  m.x = days->actual;
  m.y = days->days360;
  Done();
}

void DateKey() {
  ClearPrefix();
  const std::optional<Date> result = DateAfterDays(m.y, m.x, m.monthDayYear);
  if (!result) {
    ShowError(kTextErrorBadDate);
    return;
  }
  // The date text stays on the display until the next key; the dispatcher does not refresh.
  SetDisplayText(DateText(*result, m.monthDayYear).value_or("").c_str());
  DropStack();
  m.x = EncodeDate(*result, m.monthDayYear);
  m.entryState = EntryState::TextShown;
  m.liftEnabled = true;
}
