// The five time-value-of-money solvers: the worked values, spreadsheet examples, the odd period,
// the zero-rate forms, the rounding of n and the failures.
#include "finance/tvm.h"

#include <gtest/gtest.h>

#include <cmath>

#include "finance/root_finder.h"
#include "numeric/checked_math.h"

namespace {

constexpr int16_t kEnd = 0, kBegin = 1;
constexpr int16_t kSimple = 0, kCompound = 1;

void ExpectRelative(Real actual, Real expected, Real tolerance = 1e-13L) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

int16_t MathErrorCode(void (*f)()) {
  try {
    f();
  } catch (const MathError& e) {
    return e.code;
  }
  return 0;
}

TEST(SolvePMT, LoanInEndAndBeginMode) {
  ExpectRelative(SolvePMT(360, 0.005L, 100000, 0, kEnd, kSimple), -599.5505251527569L);
  ExpectRelative(SolvePMT(360, 0.005L, 100000, 0, kBegin, kSimple), -596.5676867191612L);
}

TEST(SolvePMT, OddPeriodIsSimpleOrCompoundAndIgnoredBelowAThousandth) {
  ExpectRelative(SolvePMT(10.5L, 0.01L, 1000, 0, kEnd, kSimple), -106.10998693392717L);
  ExpectRelative(SolvePMT(10.5L, 0.01L, 1000, 0, kEnd, kCompound), -106.10867371589363L);
  EXPECT_EQ(SolvePMT(10.0009L, 0.01L, 1000, 0, kEnd, kCompound),
            SolvePMT(10, 0.01L, 1000, 0, kEnd, kCompound));
}

TEST(SolvePVAndFV, InvertThePaymentWithAnOddPeriod) {
  for (int16_t compound : {kSimple, kCompound}) {
    const Real pmt = SolvePMT(10.5L, 0.01L, 1000, 250, kBegin, compound);
    ExpectRelative(SolvePV(10.5L, 0.01L, pmt, 250, kBegin, compound), 1000);
    ExpectRelative(SolveFV(10.5L, 0.01L, 1000, pmt, kBegin, compound), 250);
  }
}

// Expected values: the examples of a spreadsheet's documentation (PMT(8%/12,10,10000) = -1,037.03,
// FV(0.5%,10,-200,-500,1) = 2,581.40, PV(8%/12,240,500) = -59,777.15), carried to 17 digits by
// evaluating the closed forms in exact rational arithmetic; the 30-year mortgage the same way.
TEST(Solvers, AgreeWithSpreadsheetFunctions) {
  ExpectRelative(SolvePMT(10, 0.08L / 12, 10000, 0, kEnd, kSimple), -1037.0320893591522L);
  ExpectRelative(SolveFV(10, 0.005L, -500, -200, kBegin, kSimple), 2581.4033740601792L);
  ExpectRelative(SolvePV(240, 0.08L / 12, 500, 0, kEnd, kSimple), -59777.145851188022L);
  ExpectRelative(SolvePMT(360, 0.005L, 200000, 0, kEnd, kSimple), -1199.1010503055048L);
}

TEST(SolveN, RoundsUpUnlessWithinFiveThousandthsOfAWholeNumber) {
  EXPECT_EQ(SolveN(0.01L, 1000, -100, 0, kEnd), 11);  // exactly 10.5886...
  EXPECT_EQ(SolveN(0.01L, -1000, 100, 0, kEnd), 11);
  // A present value whose exact number of payments of 100 at 1 % is n.
  auto pvFor = [](Real n) { return 100 * (1 - std::pow(1.01L, -n)) / 0.01L; };
  EXPECT_EQ(SolveN(0.01L, pvFor(12.004L), -100, 0, kEnd), 12);
  EXPECT_EQ(SolveN(0.01L, pvFor(12.006L), -100, 0, kEnd), 13);
  // Close on both sides of the five thousandths.
  for (Real fraction : {0.0049L, 0.0051L, 0.0055L}) {
    EXPECT_EQ(SolveN(0.01L, pvFor(12 + fraction), -100, 0, kEnd), fraction < 0.005L ? 12 : 13)
        << "n = 12 + " << fraction;
  }
  EXPECT_EQ(SolveN(0.005L, 100000, -599.5505251527569L, 0, kEnd), 360);
  EXPECT_EQ(SolveN(0.005L, 100000, -596.5676867191612L, 0, kBegin), 360);
}

TEST(ZeroRate, UsesTheLinearForms) {
  EXPECT_EQ(SolveN(0, 1000, -100, 0, kEnd), 10);
  EXPECT_EQ(SolveN(0, 1000, -300, 0, kEnd), 1000.0L / 300);  // not rounded
  EXPECT_EQ(SolveN(0, 1000, 0, 0, kEnd), 0);
  // Only a result below five thousandths counts as none at all.
  EXPECT_EQ(SolveN(0, 0.0049L, -1, 0, kEnd), 0);
  EXPECT_EQ(SolveN(0, 0.0055L, -1, 0, kEnd), 0.0055L);
  EXPECT_EQ(SolvePMT(10, 0, 1000, 0, kEnd, kCompound), -100);
  EXPECT_EQ(SolvePMT(0.5L, 0, 1000, 0, kEnd, kCompound), 0);
  EXPECT_EQ(SolveFV(12.7L, 0, 1000, -100, kEnd, kCompound), 200);
  EXPECT_EQ(SolvePV(12.7L, 0, -100, 200, kEnd, kCompound), 1000);
}

TEST(Solvers, NeverReturnNegativeZero) {
  const Real results[] = {
      SolvePMT(10, 0.01L, 0, 0, kEnd, kSimple), SolvePV(10, 0.01L, 0, 0, kEnd, kSimple),
      SolveFV(10, 0.01L, 0, 0, kEnd, kSimple),  SolvePMT(10, 0, 0, 0, kEnd, kSimple),
      SolveFV(10, 0, 0, 0, kEnd, kSimple),
  };
  for (Real r : results) {
    EXPECT_EQ(r, 0);
    EXPECT_FALSE(std::signbit(r));
  }
}

TEST(SolveI, RecoversTheRateOfALoan) {
  const Real pmt = SolvePMT(30, 0.07L, 1000, 0, kEnd, kSimple);
  ExpectRelative(SolveI(30, pmt, 1000, 0, 0), 0.07L, 1e-12L);
  const Real pmtBegin = SolvePMT(360, 0.005L, 100000, 5000, kBegin, kSimple);
  ExpectRelative(SolveI(360, pmtBegin, 100000, 5000, 1), 0.005L, 1e-12L);
}

TEST(SolveI, FailsOrReturnsZeroAsDocumented) {
  EXPECT_EQ(SolveI(-1, -100, 1000, 0, 0), kRootFailure);
  EXPECT_EQ(SolveI(10, 100, 1000, 5, 0), kRootFailure);  // no amount below zero
  // Zero amounts pass the sign test but the residual is 1000 everywhere.
  EXPECT_EQ(SolveI(10, 0, 1000, 0, 0), kRootFailure);
  // A rate of 0.000000005 per period is returned as exactly 0; one of 0.00000002, beyond the
  // 0.00000001 that counts as none, is returned as it is.
  const Real pmt = SolvePMT(10, 5e-9L, 1000, 0, kEnd, kSimple);
  EXPECT_EQ(SolveI(10, pmt, 1000, 0, 0), 0);
  const Real pmtAbove = SolvePMT(10, 2e-8L, 1000, 0, kEnd, kSimple);
  ExpectRelative(SolveI(10, pmtAbove, 1000, 0, 0), 2e-8L, 1e-4L);
}

TEST(Solvers, RaiseMathErrorsAtTheFaultingOperation) {
  // A payment that does not cover the interest: the logarithm of a negative number.
  EXPECT_EQ(MathErrorCode([] { SolveN(0.01L, 1000, -5, 0, kEnd); }), kMathDomain);
  // No whole period at a nonzero rate: 1 - v is 0.
  EXPECT_EQ(MathErrorCode([] { SolvePMT(0.5L, 0.01L, 1000, 0, kEnd, kSimple); }), kFpDivideByZero);
  // A rate of -100 % and a negative odd period under compounding.
  EXPECT_EQ(MathErrorCode([] { SolvePV(10, -1, -100, 0, kEnd, kSimple); }), kMathSingularity);
  EXPECT_EQ(MathErrorCode([] { SolvePV(10.5L, -2, -100, 0, kEnd, kCompound); }), kMathDomain);
}

TEST(SplitPeriodsAndBeginFactor, FollowTheSignOfN) {
  const Periods p = SplitPeriods(-10.25L);
  EXPECT_EQ(p.whole, -10);
  EXPECT_EQ(p.fraction, -0.25L);
  EXPECT_EQ(BeginFactor(0), 0);
  EXPECT_EQ(BeginFactor(-3), 0);
  EXPECT_EQ(BeginFactor(1), 1);
  EXPECT_EQ(BeginFactor(7), 1);
}

}  // namespace
