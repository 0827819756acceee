// The root finder shared by the rate solvers (TVM i, IRR, bond yield): a geometric widening of
// a starting pair until the residual changes sign, then Brent's method on whatever pair results.
// Knows nothing of finance: it sees a function of one rate.
#pragma once

#include <cstdint>
#include <functional>

#include "numeric/real.h"

// The residual of one solve: a function of the candidate rate, with every other quantity of its
// equation bound by the caller for the duration of that solve.
using ResidualFn = std::function<Real(Real)>;

// The absolute tolerance every caller passes to FindRoot: exactly 10 * 2^-52.
constexpr Real kRootTolerance = 10.0L / 4503599627370496.0L;
// The lowest rate the rate solvers admit: exactly kRootTolerance - 1.
constexpr Real kRateFloor = kRootTolerance - 1.0L;
// What FindRoot returns when it fails; below -1, the lowest rate any caller admits.
constexpr Real kRootFailure = -2.0L;

// Widens [x1, x2] by a factor 1.6 at the end with the larger residual, at most 50 times, until
// f(x1) and f(x2) have strictly opposite signs; no end moves below `lower`. Leaves the final ends
// in x1, x2 and their residuals in f1, f2. Returns 1 when a sign change was found, else 0.
int16_t ExpandBracket(const ResidualFn& f, Real lower, Real& x1, Real& x2, Real& f1, Real& f2);

// Brent's method on the bracket [a, b] whose residuals fa, fb are already known (they are not
// evaluated again); `tol` is the absolute tolerance. Returns the root, or kRootFailure when the
// ends do not bracket a root or 100 iterations do not converge.
Real FindRoot(const ResidualFn& f, Real a, Real b, Real fa, Real fb, Real tol);
