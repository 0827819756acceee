// The root finder: bracket expansion and Brent's method. The order of the tests below is what
// the rate solvers' results depend on, so it is kept exactly as the method is documented.
#include "finance/root_finder.h"

#include <cmath>

namespace {

constexpr Real kGrowth = 1.6;  // the double nearest 1.6, widened like every decimal constant
constexpr int16_t kExpansionAttempts = 50;
constexpr int16_t kIterationLimit = 100;
// Relative precision term of Brent's convergence test: exactly 20 * 2^-52.
constexpr Real kRelativePrecision = 20.0L / 4503599627370496.0L;

}  // namespace

int16_t ExpandBracket(const ResidualFn& f, Real lower, Real& x1, Real& x2, Real& f1, Real& f2) {
  f1 = f(x1);
  f2 = f(x2);
  for (int16_t attempt = 0; attempt < kExpansionAttempts; ++attempt) {
    if (f1 * f2 < 0) return 1;
    // Ties move the second end.
    if (std::fabs(f1) < std::fabs(f2)) {
      x1 = x1 + kGrowth * (x1 - x2);
      if (x1 < lower) x1 = lower;
      f1 = f(x1);
    } else {
      x2 = x2 + kGrowth * (x2 - x1);
      if (x2 < lower) x2 = lower;
      f2 = f(x2);
    }
  }
  // A sign change found by the last move is not reported; FindRoot still works on the pair.
  return 0;
}

Real FindRoot(const ResidualFn& f, Real a, Real b, Real fa, Real fb, Real tol) {
  if (fa * fb > 0) return kRootFailure;
  // b is the best estimate, a the previous one, c the point bracketing the root with b.
  Real c = b, fc = fb;
  Real d = 0, e = 0;
  for (int16_t iteration = 1; iteration <= kIterationLimit; ++iteration) {
    if (fb * fc > 0) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const Real tol1 = kRelativePrecision * std::fabs(b) + 0.5L * tol;
    const Real xm = 0.5L * (c - b);
    if (std::fabs(xm) <= tol1 || fb == 0) return b;

    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      const Real s = fb / fa;
      Real p, q;
      if (a == c) {
        p = 2 * xm * s;  // secant
        q = 1 - s;
      } else {
        q = fa / fc;  // inverse quadratic interpolation
        const Real r = fb / fc;
        p = s * (2 * xm * q * (q - r) - (b - a) * (r - 1));
        q = (q - 1) * (r - 1) * (s - 1);
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      const Real min1 = 3 * xm * q - std::fabs(tol1 * q);
      const Real min2 = std::fabs(e * q);
      if (2 * p < (min1 < min2 ? min1 : min2)) {
        e = d;
        d = p / q;
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    if (std::fabs(d) > tol1)
      b = b + d;
    else
      b = xm > 0 ? b + std::fabs(tol1) : b - std::fabs(tol1);
    fb = f(b);
  }
  return kRootFailure;
}
