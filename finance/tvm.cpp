// Time value of money: the five solvers and the rules they share.
#include "finance/tvm.h"

#include <cmath>

#include "finance/root_finder.h"
#include "numeric/checked_math.h"

namespace {

// Decimal thresholds are the doubles nearest them, widened.
constexpr Real kZero = 1e-30;         // smaller magnitudes count as zero
constexpr Real kRoundingOfN = 0.005;  // a solved n this close above a whole number stays whole
constexpr Real kZeroRate = 1e-8;      // a solved rate this small is returned as 0
constexpr Real kFirstGuess = 9e-5;    // the rate solver's starting pair
constexpr Real kGuessWidth = 0.008;

bool IsZeroRate(Real i) {
  return std::fabs(i) < kZero;
}

// So that the display never shows -0.
Real PositiveZero(Real r) {
  return r == 0 ? 0.0L : r;
}

// The factor the present value accrues over the odd period: compound or simple interest.
Real OddPeriodFactor(Real i, Real f, int16_t compound) {
  return compound != 0 ? Power(Add(1, i), f) : Add(1, Multiply(i, f));
}

// (1 + i)^-N.
Real Discount(Real i, Real whole) {
  return Power(Add(1, i), -whole);
}

// PMT * (1 + i*S) * (1 - v)/i: the present value of the payments.
Real PaymentsValue(Real pmt, Real i, int16_t s, Real v) {
  return Divide(Multiply(Multiply(pmt, Add(1, Multiply(i, s))), Subtract(1, v)), i);
}

}  // namespace

Periods SplitPeriods(Real n) {
  const Real whole = std::trunc(n);
  return {whole, n - whole};
}

int16_t BeginFactor(int16_t flag) {
  return flag >= 1 ? 1 : 0;
}

Real SolvePMT(Real n, Real i, Real pv, Real fv, int16_t begin, int16_t compound) {
  const Periods p = SplitPeriods(n);
  const int16_t s = BeginFactor(begin);
  if (IsZeroRate(i)) {
    if (std::fabs(p.whole) < kZero) return 0;
    return PositiveZero(-Divide(Add(pv, fv), p.whole));
  }
  if (std::fabs(p.fraction) > kOddPeriodThreshold)
    pv = Multiply(pv, OddPeriodFactor(i, p.fraction, compound));
  const Real v = Discount(i, p.whole);
  const Real annuity = Multiply(Divide(Subtract(1, v), i), Add(1, Multiply(i, s)));
  return PositiveZero(-Divide(Add(pv, Multiply(fv, v)), annuity));
}

Real SolveFV(Real n, Real i, Real pv, Real pmt, int16_t begin, int16_t compound) {
  const Periods p = SplitPeriods(n);
  if (IsZeroRate(i)) {
    const Real t = -Add(Multiply(p.whole, pmt), pv);
    return std::fabs(t) <= kZero ? 0 : t;
  }
  const Real v = Discount(i, p.whole);
  const Real payments = PaymentsValue(pmt, i, BeginFactor(begin), v);
  if (std::fabs(p.fraction) > kOddPeriodThreshold)
    pv = Multiply(pv, OddPeriodFactor(i, p.fraction, compound));
  return PositiveZero(-Divide(Add(payments, pv), v));
}

Real SolvePV(Real n, Real i, Real pmt, Real fv, int16_t begin, int16_t compound) {
  const Periods p = SplitPeriods(n);
  if (IsZeroRate(i)) {
    const Real t = -Add(Multiply(pmt, p.whole), fv);
    return std::fabs(t) <= kZero ? 0 : t;
  }
  const Real v = Discount(i, p.whole);
  Real a = Add(PaymentsValue(pmt, i, BeginFactor(begin), v), Multiply(fv, v));
  if (std::fabs(p.fraction) > kOddPeriodThreshold)
    a = Divide(a, OddPeriodFactor(i, p.fraction, compound));
  return PositiveZero(-a);
}

Real SolveN(Real i, Real pv, Real pmt, Real fv, int16_t begin) {
  if (IsZeroRate(i)) {
    if (std::fabs(pmt) < kZero) return 0;
    const Real t = Divide(Add(fv, pv), pmt);
    return std::fabs(t) < kRoundingOfN ? 0 : PositiveZero(-t);
  }
  const Real growth = Add(1, Multiply(i, BeginFactor(begin)));
  // Negating every amount leaves the solution unchanged and makes the second logarithm's
  // argument positive.
  if (Subtract(-Multiply(i, pv), Multiply(pmt, growth)) < 0) {
    pv = -pv;
    pmt = -pmt;
    fv = -fv;
  }
  const Real payment = Multiply(pmt, growth);
  const Real n = Divide(Subtract(NaturalLog(Subtract(Multiply(i, fv), payment)),
                                 NaturalLog(Subtract(-Multiply(i, pv), payment))),
                        NaturalLog(Add(1, i)));
  const Periods p = SplitPeriods(n);
  return PositiveZero(p.fraction > kRoundingOfN ? p.whole + 1 : p.whole);
}

Real TvmResidual(Real x, Real n, Real pmt, Real pv, Real fv, Real begin) {
  const Real v = Power(Add(1, x), -n);
  const Real payments =
      Multiply(Multiply(Divide(Subtract(1, v), x), Add(1, Multiply(x, begin))), pmt);
  return Add(Add(pv, payments), Multiply(v, fv));
}

Real SolveI(Real n, Real pmt, Real pv, Real fv, Real begin) {
  if (n < 0) return kRootFailure;
  // The cash flows must change sign; a zero amount counts as below.
  const bool anyBelow = pv < kZero || pmt < kZero || fv < kZero;
  const bool anyAbove = pv > kZero || pmt > kZero || fv > kZero;
  if (!anyBelow || !anyAbove) return kRootFailure;
  const ResidualFn residual = [=](Real x) { return TvmResidual(x, n, pmt, pv, fv, begin); };
  Real x1 = kFirstGuess, x2 = kFirstGuess + kGuessWidth, f1, f2;
  ExpandBracket(residual, kRateFloor, x1, x2, f1, f2);
  const Real r = FindRoot(residual, x1, x2, f1, f2, kRootTolerance);
  return std::fabs(r) < kZeroRate ? 0 : r;
}
