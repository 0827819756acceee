// The checked operations: every fault becomes a MathError at the operation that faults.
#include "numeric/checked_math.h"

#include <cmath>

void RaiseMathError(int16_t code) {
  throw MathError{code};
}

Real Power(Real base, Real exponent) {
  // NaN is tested first because std::pow returns 1 for a base of 1 or an exponent of 0 even when
  // the other operand is NaN.
  if (std::isnan(base) || std::isnan(exponent)) RaiseMathError(kMathDomain);
  // A whole exponent equals its truncation: -8 to the power 3 passes, to the power 0.5 it raises.
  if (base < 0 && std::trunc(exponent) != exponent) RaiseMathError(kMathDomain);
  // Caught here, or the infinity from std::pow would be reported as an overflow.
  if (base == 0 && exponent < 0) RaiseMathError(kMathSingularity);
  Real r = std::pow(base, exponent);
  if (std::isnan(r)) RaiseMathError(kMathDomain);
  if (std::isinf(r)) RaiseMathError(kMathOverflow);
  return r;
}

Real SquareRoot(Real x) {
  if (std::isnan(x) || x < 0) RaiseMathError(kMathDomain);
  if (std::isinf(x)) RaiseMathError(kMathOverflow);
  return std::sqrt(x);
}

Real NaturalLog(Real x) {
  if (std::isnan(x) || x < 0) RaiseMathError(kMathDomain);
  // Tested before std::log, which would return minus infinity.
  if (x == 0) RaiseMathError(kMathSingularity);
  if (std::isinf(x)) RaiseMathError(kMathOverflow);
  return std::log(x);
}

Real Exponential(Real x) {
  if (std::isnan(x)) RaiseMathError(kMathDomain);
  Real r = std::exp(x);
  if (std::isinf(r)) RaiseMathError(kMathOverflow);
  return r;
}
