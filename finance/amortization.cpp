// Amortization and simple interest.
#include "finance/amortization.h"

#include <cmath>

#include "finance/tvm.h"
#include "numeric/checked_math.h"

Real WholePeriods(Real i, Real pv, Real pmt, Real fv, int16_t begin) {
  // Kept as a whole Real rather than a 16-bit count, so a very long loan is not wrapped.
  return std::trunc(SolveN(i, pv, pmt, fv, begin));
}

Real LevelPayment(Real i, Real wholePeriods, Real pv, Real fv, int16_t begin) {
  return SolvePMT(wholePeriods, i, pv, fv, begin, 0);
}

Real AmortPrincipal(Real i, int count, Real wholePeriods, Real pv, Real fv, int16_t begin) {
  const Real payment = LevelPayment(i, wholePeriods, pv, fv, begin);
  Real balance = pv;
  Real sum = 0;
  int handled = 0;
  // In BEGIN mode the first payment falls at the start of its period and carries no interest.
  // A run of no payments moves nothing, in either mode.
  if (BeginFactor(begin) == 1 && count > 0) {
    balance = Add(balance, payment);
    sum = payment;
    handled = 1;
  }
  for (; handled < count; ++handled) {
    const Real principal = Add(payment, Multiply(i, balance));
    sum = Add(sum, principal);
    balance = Add(balance, principal);
  }
  return sum;
}

Real AmortInterest(Real i, int count, Real wholePeriods, Real pv, Real fv, int16_t begin) {
  const Real payment = LevelPayment(i, wholePeriods, pv, fv, begin);
  return Subtract(Multiply(count, payment), AmortPrincipal(i, count, wholePeriods, pv, fv, begin));
}

AmortizedPayments AmortizePayments(int count, Real i, Real pv, Real pmt, Real fv, int16_t begin) {
  const Real whole = WholePeriods(i, pv, pmt, fv, begin);
  return {AmortPrincipal(i, count, whole, pv, fv, begin),
          AmortInterest(i, count, whole, pv, fv, begin)};
}

SimpleInterestAmounts SimpleInterest(Real days, Real principal, Real rate) {
  return {Multiply(Multiply(Divide(days, 365), -principal), rate), -principal,
          Multiply(Multiply(Divide(days, 360), -principal), rate)};
}
