// Amortization of payment runs and simple interest.
#include "finance/amortization.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numeric/checked_math.h"

namespace {

// Checks loan amortization and simple interest against worked figures. Money received is positive
// and money paid negative, so a loan of 100000 comes with negative payments, principal and
// interest. The amortization cases pass a rounded payment, from which a whole number of periods
// and then the exact level payment follow.
constexpr int16_t kEnd = 0, kBegin = 1;

// The tolerance scales with the expected value, so an expected zero would allow no error; zeros
// are compared with EXPECT_EQ instead.
void ExpectRelative(Real actual, Real expected, Real tolerance = 1e-13L) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

TEST(Amortization, FirstYearOfAMortgageInEndMode) {
  EXPECT_EQ(WholePeriods(0.005L, 100000, -599.55L, 0, kEnd), 360);
  ExpectRelative(LevelPayment(0.005L, 360, 100000, 0, kEnd), -599.5505251527569L);
  const AmortizedPayments a = AmortizePayments(12, 0.005L, 100000, -599.55L, 0, kEnd);
  ExpectRelative(a.principal, -1228.011712276774L);
  ExpectRelative(a.interest, -5966.594589556308L);
  // Principal is negative, so adding it to the loan gives the remaining balance.
  ExpectRelative(100000 + a.principal, 98771.98828772323L);
}

TEST(Amortization, FirstYearInBeginModeStartsWithAnInterestFreePayment) {
  ExpectRelative(LevelPayment(0.005L, 360, 100000, 0, kBegin), -596.5676867191612L);
  const AmortizedPayments a = AmortizePayments(12, 0.005L, 100000, -596.57L, 0, kBegin);
  ExpectRelative(a.principal, -1719.414639081369L);
  ExpectRelative(a.interest, -5439.397601548566L);
  // The first payment falls due before any interest accrues, so all of it is principal.
  const AmortizedPayments first = AmortizePayments(1, 0.005L, 100000, -596.57L, 0, kBegin);
  EXPECT_EQ(first.interest, 0);
}

TEST(Amortization, UsesThePaymentThatRetiresTheLoanInWholePeriods) {
  // PMT -100 on 1000 at 1 %: 11 periods, and the slightly smaller payment that fits them.
  EXPECT_EQ(WholePeriods(0.01L, 1000, -100, 0, kEnd), 11);
  // The term works out at about 10.59 periods and becomes 11, which lowers the payment to 96.454:
  // 10 of interest and 86.454 of principal.
  const AmortizedPayments a = AmortizePayments(1, 0.01L, 1000, -100, 0, kEnd);
  ExpectRelative(a.principal, -86.45407571126385L);
  ExpectRelative(a.interest, -10);
}

TEST(Amortization, AllPaymentsRetireThePrincipal) {
  // Derived: the principal parts of every payment sum to the loan; the first month's interest is
  // the balance times the rate (200000 * 0.5 %).
  const AmortizedPayments all = AmortizePayments(360, 0.005L, 200000, -1199.10L, 0, kEnd);
  ExpectRelative(all.principal, -200000, 1e-12L);
  // Interest is everything paid less the 200000 of principal.
  ExpectRelative(all.interest, 360 * -1199.1010503055048L + 200000, 1e-12L);
  const AmortizedPayments first = AmortizePayments(1, 0.005L, 200000, -1199.10L, 0, kEnd);
  ExpectRelative(first.interest, -1000);
  ExpectRelative(first.principal, -199.1010503055048L);
}

TEST(Amortization, NoPaymentsMoveNothingInEitherMode) {
  for (int16_t begin : {kEnd, kBegin}) {
    const AmortizedPayments a = AmortizePayments(0, 0.005L, 100000, -599.55L, 0, begin);
    EXPECT_EQ(a.principal, 0);
    EXPECT_EQ(a.interest, 0);
  }
}

TEST(Amortization, PaymentBelowTheInterestRaisesTheMathError) {
  // The first period's interest is 10, so a payment of 5 never retires the loan and no term
  // exists.
  EXPECT_THROW(AmortizePayments(1, 0.01L, 1000, -5, 0, kEnd), MathError);
}

TEST(SimpleInterest, OnBothYearLengths) {
  // A year's interest is 490; 60 days of it is 490 * 60 / 365 = 80.55 or 490 * 60 / 360 = 81.67.
  const SimpleInterestAmounts s = SimpleInterest(60, 7000, 0.07L);
  ExpectRelative(s.interest365, -80.54794520547945L);
  EXPECT_EQ(s.negatedPrincipal, -7000);
  ExpectRelative(s.interest360, -81.66666666666667L);
}

}  // namespace
