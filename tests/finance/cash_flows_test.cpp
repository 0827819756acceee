// The cash-flow series: expansion of the store, NPV, and IRR with its special results.
#include "finance/cash_flows.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

#include "finance/root_finder.h"
#include "numeric/checked_math.h"

namespace {

void ExpectRelative(Real actual, Real expected, Real tolerance = 1e-13L) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

Real Npv(Real rate, const std::vector<Real>& flows) {
  return NetPresentValue(rate, flows.data(), flows.size());
}
Real Irr(Real guess, const std::vector<Real>& flows) {
  return InternalRateOfReturn(guess, flows.data(), flows.size());
}

TEST(ExpandCashFlows, RepeatsEachGroupByItsCountAndReadsGroupTwentyToo) {
  Real amounts[kFlowGroups] = {-100, 10, 7};
  int16_t counts[kFlowGroups] = {0, 3, 0};
  EXPECT_EQ(ExpandCashFlows(amounts, counts, 1), (std::vector<Real>{-100, 10, 10, 10}));
  counts[1] = 0;
  EXPECT_EQ(ExpandCashFlows(amounts, counts, 2), (std::vector<Real>{-100, 10, 7}));
  EXPECT_EQ(ExpandCashFlows(amounts, counts, 0), (std::vector<Real>{-100}));

  // The largest store: 21 groups of 99.
  for (int j = 0; j < kFlowGroups; ++j) {
    amounts[j] = j;
    counts[j] = kMaxRepeatCount;
  }
  const std::vector<Real> all = ExpandCashFlows(amounts, counts, 20);
  ASSERT_EQ(all.size(), 2079u);
  EXPECT_EQ(all.back(), 20);
  EXPECT_EQ(all[99], 1);
}

TEST(NetPresentValue, DiscountsEachFlowByItsPeriod) {
  ExpectRelative(Npv(0.1L, {-1000, 500, 500}), -132.2314049586777L);
  EXPECT_EQ(Npv(0.1L, {-1000}), -1000);
  // A spreadsheet's NPV discounts its first value by one period: its documented example
  // NPV(10%, -10000, 3000, 4200, 6800) = 1,188.44 is this series with F0 = 0 (digits from
  // exact rational arithmetic).
  ExpectRelative(Npv(0.1L, {0, -10000, 3000, 4200, 6800}), 1188.4434123352230L);
}

TEST(NetPresentValue, SkipsTermsWhoseDiscountUnderflows) {
  // (1 + 1e300)^k overflows before k = 20: the power raises...
  EXPECT_THROW(Npv(1e300L, std::vector<Real>(20, 1)), MathError);
  // ... while a rate just above -1 makes every late discount factor underflow to 0: skipped.
  std::vector<Real> flows(3000, 0);
  flows[0] = 5;
  flows[2999] = 1;
  EXPECT_EQ(Npv(-1 + 1e-7L, flows), 5);
}

TEST(InternalRateOfReturn, FindsTheRateAtWhichTheValueIsZero) {
  const Real irr = Irr(0, {-1000, 600, 600});
  ExpectRelative(irr, 0.1306623862918075L);
  EXPECT_NEAR(Npv(irr, {-1000, 600, 600}), 0, 1e-12L);
  // A spreadsheet's documented IRR example (8.66 % over five years); digits by bisection in
  // 50-digit decimal arithmetic.
  ExpectRelative(Irr(0.1L, {-70000, 12000, 15000, 18000, 21000, 26000}), 0.086630948036531614L);
}

TEST(InternalRateOfReturn, SpecialResults) {
  EXPECT_EQ(Irr(0.1L, {-1000, 500, 500}), 0);       // the flows sum to zero
  EXPECT_EQ(Irr(0.1L, {-1000, 0, 0}), -1);          // nothing comes back
  EXPECT_EQ(Irr(0.1L, {1000, 100}), kRootFailure);  // no sign change
  EXPECT_EQ(Irr(0.1L, {-5}), -1);
  EXPECT_EQ(Irr(0.1L, {0}), -1);  // a zero flow counts with the inflows, which are not above tau
  EXPECT_EQ(Irr(0.1L, {5}), kRootFailure);
  // Inflows a millionth of the outflows, still outweighed at the rate floor: a total loss.
  EXPECT_EQ(Irr(0.1L, {-1e6L, 1e-12L}), -1);
}

TEST(InternalRateOfReturn, GuessBelowTheFloorStartsAtTheFloor) {
  ExpectRelative(Irr(-5, {-1000, 600, 600}), 0.1306623862918075L);
}

TEST(IrrResidual, IsHugeAndNegativeBelowTheFloor) {
  const std::vector<Real> flows = {-1000, 600, 600};
  EXPECT_EQ(IrrResidual(kRateFloor - 1e-3L, flows.data(), flows.size()),
            -static_cast<Real>(FLT_MAX));
  EXPECT_EQ(IrrResidual(0, flows.data(), flows.size()), 200);
}

}  // namespace
