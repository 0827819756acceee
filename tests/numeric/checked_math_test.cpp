// The checked library functions: the faults each raises and, on both sides of each fault's edge,
// the values it gives.
#include "numeric/checked_math.h"

#include <gtest/gtest.h>

namespace {

// The code `compute` raises, or 0 with its result in `value`.
template <typename Compute>
int FaultOf(Compute compute, Real* value) {
  try {
    *value = compute();
    return 0;
  } catch (const MathError& error) {
    return error.code;
  }
}

TEST(Power, ANegativeBaseTakesOnlyWholeExponents) {
  const struct {
    Real base, exponent;
    int fault;
    Real value;
  } cases[] = {
      {-2, 2, 0, 4},
      {-2, 3, 0, -8},
      {-2, -1, 0, -0.5L},
      {-2, 0.5L, kMathDomain, 0},
      {-0.25L, 0.5L, kMathDomain, 0},
      // Zero and the bases between zero and one take any exponent.
      {0, 0.5L, 0, 0},
      {0.25L, 0.5L, 0, 0.5L},
      {0.25L, -0.5L, 0, 2},
      {4, 1.5L, 0, 8},
      {0, -1, kMathSingularity, 0},
      {0, 0, 0, 1},
      {10, 5000, kMathOverflow, 0},
  };
  for (const auto& c : cases) {
    Real value = 0;
    EXPECT_EQ(FaultOf([&] { return Power(c.base, c.exponent); }, &value), c.fault)
        << static_cast<double>(c.base) << " ^ " << static_cast<double>(c.exponent);
    EXPECT_EQ(value, c.value) << static_cast<double>(c.base) << " ^ "
                              << static_cast<double>(c.exponent);
  }
}

// The square root and the logarithm refuse only what lies below zero; the logarithm of zero is a
// singularity. Just below zero, at zero and between zero and one, each on its own side.
TEST(SquareRootAndNaturalLog, RefuseOnlyBelowZero) {
  const struct {
    Real x;
    int rootFault;
    Real root;
    int logFault;
    Real log;
  } cases[] = {
      {-1e-300L, kMathDomain, 0, kMathDomain, 0},
      {0, 0, 0, kMathSingularity, 0},
      {0.25L, 0, 0.5L, 0, -2 * 0.693147180559945309417232121458176568L},
      {1, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    Real root = 0, log = 0;
    EXPECT_EQ(FaultOf([&] { return SquareRoot(c.x); }, &root), c.rootFault)
        << static_cast<double>(c.x);
    EXPECT_EQ(root, c.root) << static_cast<double>(c.x);
    EXPECT_EQ(FaultOf([&] { return NaturalLog(c.x); }, &log), c.logFault)
        << static_cast<double>(c.x);
    EXPECT_NEAR(static_cast<double>(log), static_cast<double>(c.log), 1e-15)
        << static_cast<double>(c.x);
  }
}

}  // namespace
