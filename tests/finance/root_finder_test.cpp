// The bracket expansion and Brent's method, on residuals simple enough to follow by hand.
#include "finance/root_finder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The growth factor is the double nearest 1.6, widened, not the extended value nearest 1.6.
const Real kGrowth = static_cast<Real>(1.6);

// A residual that counts its evaluations.
struct Counted {
  ResidualFn f;
  int calls = 0;
  ResidualFn fn() {
    return [this](Real x) {
      ++calls;
      return f(x);
    };
  }
};

TEST(ExpandBracket, PairWithSignChangeReturnsAfterTwoEvaluations) {
  Counted r{[](Real x) { return x - 0.5L; }};
  Real x1 = 0, x2 = 1, f1, f2;
  EXPECT_EQ(ExpandBracket(r.fn(), -10, x1, x2, f1, f2), 1);
  EXPECT_EQ(r.calls, 2);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 1);
  EXPECT_EQ(f1, -0.5L);
  EXPECT_EQ(f2, 0.5L);
}

TEST(ExpandBracket, MovesTheEndWithTheSmallerResidual) {
  // f(x1) = 0 is no sign change: x1 has the smaller magnitude and moves away, by 1.6 times the
  // width.
  Real x1 = 1, x2 = 2, f1, f2;
  EXPECT_EQ(ExpandBracket([](Real x) { return x < 0 ? -1.0L : x - 1; }, -10, x1, x2, f1, f2), 1);
  EXPECT_EQ(x1, 1 + kGrowth * (1 - 2));
  EXPECT_EQ(x2, 2);
}

TEST(ExpandBracket, TiesMoveTheSecondEnd) {
  Real x1 = -1, x2 = 1, f1, f2;
  EXPECT_EQ(ExpandBracket([](Real x) { return x > 2 ? -1.0L : 1.0L; }, -10, x1, x2, f1, f2), 1);
  EXPECT_EQ(x1, -1);
  EXPECT_EQ(x2, 1 + kGrowth * 2);
}

TEST(ExpandBracket, EndStopsOnTheLowerLimitAndNoSignChangeGivesFailure) {
  // Always positive and smallest at the low end: x1 moves down, lands on the limit and stays.
  Counted r{[](Real x) { return std::exp(x); }};
  Real x1 = 0, x2 = 0.1L, f1, f2;
  EXPECT_EQ(ExpandBracket(r.fn(), -0.5L, x1, x2, f1, f2), 0);
  EXPECT_EQ(r.calls, 2 + 50);
  EXPECT_EQ(x1, -0.5L);
  EXPECT_EQ(x2, 0.1L);
  EXPECT_EQ(f1, std::exp(-0.5L));
  EXPECT_EQ(FindRoot(r.fn(), x1, x2, f1, f2, kRootTolerance), kRootFailure);
}

TEST(FindRoot, ConvergesToTheBracketedRoot) {
  Counted r{[](Real x) { return x * x * x - 2; }};
  ResidualFn f = r.fn();
  const Real root = FindRoot(f, 0, 2, f(0), f(2), kRootTolerance);
  EXPECT_NEAR(root, std::cbrt(2.0L), 1e-15L);
  EXPECT_LT(r.calls, 30);
}

TEST(FindRoot, ZeroResidualAtTheBestEndIsReturnedAtOnce) {
  Counted r{[](Real x) { return x; }};
  EXPECT_EQ(FindRoot(r.fn(), -1, 0.25L, -1, 0, kRootTolerance), 0.25L);
  EXPECT_EQ(r.calls, 0);
}

TEST(FindRoot, UnbracketedPairFailsWithoutEvaluating) {
  Counted r{[](Real x) { return x; }};
  EXPECT_EQ(FindRoot(r.fn(), 1, 2, 1, 2, kRootTolerance), kRootFailure);
  EXPECT_EQ(r.calls, 0);
}

TEST(FindRoot, NoConvergenceWithinTheIterationLimitFails) {
  // A jump at 0 with a zero absolute tolerance: the relative test shrinks with b and never holds.
  Counted r{[](Real x) { return x < 0 ? -1.0L : 1.0L; }};
  EXPECT_EQ(FindRoot(r.fn(), -1, 1, -1, 1, 0), kRootFailure);
  EXPECT_EQ(r.calls, 100);
}

TEST(RootConstants, AreTheExactBinaryValues) {
  EXPECT_EQ(kRootTolerance, 10 * std::ldexp(1.0L, -52));
  EXPECT_EQ(kRateFloor, kRootTolerance - 1);
  EXPECT_EQ(static_cast<double>(kRateFloor), -0.9999999999999978);
}

}  // namespace
