// Time value of money: the five solvers of the level-payment annuity equation
//   PV*k + PMT*(1 + i*S)*(1 - v)/i + FV*v = 0,   v = (1 + i)^-N,
// with the BEGIN factor S, the odd-period factor k and the zero-rate forms. Rates are fractions
// per period. Faults (a logarithm of a non-positive number, N = 0 with a nonzero rate, an
// overflowing power) raise MathError at the operation that faults.
#pragma once

#include <cstdint>

#include "numeric/real.h"

// n split into N, its whole periods truncated toward zero, and the fraction f = n - N, which
// keeps the sign of n. An odd period exists when |f| > kOddPeriodThreshold.
struct Periods {
  Real whole;
  Real fraction;
};
Periods SplitPeriods(Real n);
constexpr Real kOddPeriodThreshold = 0.001;

// 1 for a BEGIN flag >= 1, 0 for a flag <= 0.
int16_t BeginFactor(int16_t flag);

// n from the other four registers; rounded up to the next whole period unless it exceeds a whole
// number by 0.005 or less (not rounded at a zero rate).
Real SolveN(Real i, Real pv, Real pmt, Real fv, int16_t begin);
// The rate as a fraction, or kRootFailure (-2) when none is found; `begin` is 0 or 1.
Real SolveI(Real n, Real pmt, Real pv, Real fv, Real begin);
Real SolvePV(Real n, Real i, Real pmt, Real fv, int16_t begin, int16_t compound);
Real SolvePMT(Real n, Real i, Real pv, Real fv, int16_t begin, int16_t compound);
Real SolveFV(Real n, Real i, Real pv, Real pmt, int16_t begin, int16_t compound);

// The residual SolveI seeks the zero of: the equation at rate x with the whole n (fraction
// included) as exponent and no odd-period factor.
Real TvmResidual(Real x, Real n, Real pmt, Real pv, Real fv, Real begin);
