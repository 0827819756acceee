// Amortization of a run of loan payments into principal and interest, and simple interest on a
// principal over a number of days.
#pragma once

#include <cstdint>

#include "numeric/real.h"

// Principal and interest parts of a run of payments (negative when paid, for a positive loan).
struct AmortizedPayments {
  Real principal;
  Real interest;
};

// The principal and interest of the next `count` payments of the loan in the registers. The
// payment used is the level payment that retires the loan in a whole number of periods, which
// SolveN gives. The caller advances the loan: n by count, pv by the principal.
AmortizedPayments AmortizePayments(int count, Real i, Real pv, Real pmt, Real fv, int16_t begin);

// The whole number of periods that retires the loan, and the level payment that does so.
Real WholePeriods(Real i, Real pv, Real pmt, Real fv, int16_t begin);
Real LevelPayment(Real i, Real wholePeriods, Real pv, Real fv, int16_t begin);

// Principal part of the next `count` payments, balance carried at full precision.
Real AmortPrincipal(Real i, int count, Real wholePeriods, Real pv, Real fv, int16_t begin);
// Interest part: count payments less their principal part.
Real AmortInterest(Real i, int count, Real wholePeriods, Real pv, Real fv, int16_t begin);

// Simple interest on `principal` over `days` at the annual `rate`, on both year lengths; the
// amounts carry the sign opposite to the principal.
struct SimpleInterestAmounts {
  Real interest365;
  Real negatedPrincipal;
  Real interest360;
};
SimpleInterestAmounts SimpleInterest(Real days, Real principal, Real rate);
