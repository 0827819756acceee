// The checked operations the engine and the financial routines compute with.
//
// Each raises a MathError at the operation where a fault happens, carrying the code of the error
// table: 1..7 for faults the mathematical library reports (domain, singularity, overflow ...) and
// 127..140 for the floating-point conditions (division by zero, invalid operation, overflow ...).
// ProcessKey catches it at the key's return point; a report window that runs a computation of its
// own catches it around that computation. Underflow is never raised: it yields 0 or a tiny value.
#pragma once

#include <cstdint>

#include "numeric/real.h"

// Codes of the mathematical library's error kinds.
constexpr int16_t kMathDomain = 1;
constexpr int16_t kMathSingularity = 2;
constexpr int16_t kMathOverflow = 3;
// Codes of the floating-point conditions.
constexpr int16_t kFpInvalid = 129;
constexpr int16_t kFpDivideByZero = 131;
constexpr int16_t kFpOverflow = 132;

struct MathError {
  int16_t code;
  // True for the library's kinds 1..7, false for the floating-point conditions.
  bool fromLibrary() const { return code >= 1 && code <= 7; }
};

[[noreturn]] void RaiseMathError(int16_t code);

// Arithmetic: a non-finite result is an overflow (infinite) or an invalid operation (NaN);
// a zero divisor is a division by zero. Inline, so that loops over many values (the rows of a
// schedule) keep their operands in registers rather than passing each through memory.
inline Real CheckedResult(Real r) {
  if (!__builtin_isfinite(r)) RaiseMathError(__builtin_isnan(r) ? kFpInvalid : kFpOverflow);
  return r;
}
inline Real Add(Real a, Real b) {
  return CheckedResult(a + b);
}
inline Real Subtract(Real a, Real b) {
  return CheckedResult(a - b);
}
inline Real Multiply(Real a, Real b) {
  return CheckedResult(a * b);
}
inline Real Divide(Real a, Real b) {
  if (b == 0) RaiseMathError(kFpDivideByZero);
  return CheckedResult(a / b);
}

// The library functions. Power raises "Domain" for a negative base with a non-integer exponent,
// "Singularity" for zero to a negative power and "Overflow" when the result is too large.
Real Power(Real base, Real exponent);
Real SquareRoot(Real x);   // Domain below zero
Real NaturalLog(Real x);   // Domain below zero, Singularity at zero
Real Exponential(Real x);  // Overflow when too large
// An integer power by repeated multiplication is not offered: callers use Power, which is exact
// for the small integer exponents they need.
