// Bond price, accrued interest, yield and coupon dates; the three depreciation methods.
#include "finance/bonds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "finance/root_finder.h"
#include "numeric/checked_math.h"

namespace {

void ExpectRelative(Real actual, Real expected, Real tolerance = 1e-13L) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

const Date kSettlement{2024, 3, 1};
const Date kMaturity{2030, 12, 15};

TEST(Coupons, CountAndDatesOfABondBetweenCoupons) {
  EXPECT_EQ(CountCoupons(kSettlement, kMaturity), 14);
  EXPECT_EQ(NextCouponDate(kSettlement, kMaturity), (Date{2024, 6, 15}));
  EXPECT_EQ(CouponDate(kMaturity, 14), (Date{2023, 12, 15}));
  // A coupon on the settlement date counts and is the next coupon date.
  EXPECT_EQ(CountCoupons(Date{2024, 6, 15}, kMaturity), 14);
  EXPECT_EQ(NextCouponDate(Date{2024, 6, 15}, kMaturity), (Date{2024, 6, 15}));
  // July steps back to January of the same year.
  EXPECT_EQ(NextCouponDate(Date{2023, 1, 10}, Date{2030, 7, 15}), (Date{2023, 1, 15}));
  EXPECT_EQ(CouponDate(Date{2030, 7, 15}, 15), (Date{2023, 1, 15}));
}

TEST(Coupons, LateInTheMonthKeepTheMaturitysDay) {
  // Each coupon date is stepped from the maturity: after February the day returns to the 31st.
  const Date maturity{2041, 8, 31};
  EXPECT_EQ(CouponDate(maturity, 1), (Date{2041, 2, 28}));
  EXPECT_EQ(CouponDate(maturity, 2), (Date{2040, 8, 31}));
  EXPECT_EQ(CouponDate(maturity, 3), (Date{2040, 2, 29}));
  EXPECT_EQ(CouponDate(Date{2041, 5, 31}, 1), (Date{2040, 11, 30}));
  EXPECT_EQ(CouponDate(Date{2041, 5, 31}, 2), (Date{2040, 5, 31}));

  const Date settlement{2022, 1, 31};
  EXPECT_EQ(CountCoupons(settlement, maturity), 40);
  EXPECT_EQ(NextCouponDate(settlement, maturity), (Date{2022, 2, 28}));
  EXPECT_EQ(CouponDate(maturity, 40), (Date{2021, 8, 31}));
  // A = 153 days of a 181-day period have accrued: 2.5 * 153 / 181.
  // Price: each cash flow discounted by (1 + y/2)^(w + k) in 40-digit decimal arithmetic.
  const BondValue v = BondPrice(0.05L, 0.06L, settlement, maturity);
  ExpectRelative(v.accrued, 2.5L * 153 / 181);
  ExpectRelative(v.price, 88.567035646915119L);
}

TEST(BondPrice, WorkedBondBetweenCoupons) {
  const BondValue v = BondPrice(0.06L, 0.07L, kSettlement, kMaturity);
  ExpectRelative(v.price, 94.65585178712173L);
  ExpectRelative(v.accrued, 1.2622950819672132L);  // 3 * 77 / 183
}

TEST(BondPrice, IndependentBondOnActualDays) {
  // 5.75 % coupon, 6.5 % yield, settled 2/15/2008, maturing 11/15/2017: 20 coupons, 92 of 182
  // days accrued. Expected price from discounting each cash flow in 40-digit decimal arithmetic.
  // (A spreadsheet's PRICE gives 94.63436 for this bond on its default 30/360 basis; on actual days
  // the price is the one below.)
  const BondValue v = BondPrice(0.0575L, 0.065L, Date{2008, 2, 15}, Date{2017, 11, 15});
  ExpectRelative(v.price, 94.635449207877169L);
  ExpectRelative(v.accrued, 2.875L * 92 / 182);
  ExpectRelative(BondYield(0.0575L, v.price, Date{2008, 2, 15}, Date{2017, 11, 15}), 0.065L,
                 1e-12L);
}

TEST(BondPrice, OnACouponDateTheAccruedInterestIsAWholeCoupon) {
  const BondValue v = BondPrice(0.06L, 0.06L, Date{2023, 6, 15}, kMaturity);
  EXPECT_EQ(v.accrued, 3);
  EXPECT_NEAR(v.price, 100, 1e-12L);
}

TEST(BondPrice, SettlementAfterMaturityIsWorthNothing) {
  const BondValue v = BondPrice(0.06L, 0.07L, Date{2031, 1, 1}, kMaturity);
  EXPECT_EQ(v.price, 0);
  EXPECT_EQ(v.accrued, 0);
}

TEST(BondYield, TheFractionOfThePriceMatters) {
  ExpectRelative(BondYield(0.06L, 95.5L, kSettlement, kMaturity), 0.068372528655746L);
  ExpectRelative(BondYield(0.06L, 95, kSettlement, kMaturity), 0.069334390394322L);
  // A premium bond: the search may go below zero.
  ExpectRelative(BondYield(0.06L, BondPrice(0.06L, 0.02L, kSettlement, kMaturity).price,
                           kSettlement, kMaturity),
                 0.02L, 1e-12L);
}

TEST(BondYield, ParPriceWithAccruedInterestYieldsTheCoupon) {
  // On a coupon date the clean price is 97 when the accrued interest is a whole coupon of 3.
  EXPECT_EQ(BondYield(0.06L, 97, Date{2023, 6, 15}, kMaturity), 0.06L);
}

TEST(BondYield, NoYieldFoundIsTheFailureValue) {
  // A negative price: the residual keeps the sign of the price at every yield.
  EXPECT_EQ(BondYield(0.06L, -5, kSettlement, kMaturity), kRootFailure);
}

// --- Depreciation ---------------------------------------------------------------------------

struct DepreciationCase {
  const char* method;
  uint16_t year;
  Real amount;
  Real remaining;
};

// Cost 10000, salvage 1000, life 5, factor 2 (200 %). Year 3 agrees with a spreadsheet's SLN,
// SYD and DDB (1800, 1800, 1440).
const DepreciationCase kDepreciationCases[] = {
    {"SL", 3, 1800, 3600}, {"SOYD", 3, 1800, 1800}, {"DB", 3, 1440, 1160},   {"DB", 5, 296, 0},
    {"SL", 5, 1800, 0},    {"SOYD", 5, 600, 0},     {"SL", 6, 0, 0},         {"SOYD", 6, 0, 0},
    {"DB", 6, 0, 0},       {"SL", 0, 1800, 9000},   {"SOYD", 0, 3600, 9000}, {"DB", 0, 0, 9000},
    {"SL", 65535, 0, 0},  // a negative year, taken as unsigned, lies beyond the life
};

struct Depreciated {
  Real amount;
  Real remaining;
};

Depreciated Depreciate(const char* method, Real cost, Real salvage, uint16_t life, uint16_t year,
                       Real factor) {
  const Real d = cost - salvage;
  const std::string m = method;
  if (m == "SL")
    return {StraightLine(cost, salvage, life, year),
            d - StraightLineAccumulated(cost, salvage, life, year)};
  if (m == "SOYD")
    return {SoydAmount(cost, salvage, life, year), d - SoydAccumulated(cost, salvage, life, year)};
  return {DbAmount(cost, salvage, life, year, factor),
          d - DbAccumulated(cost, salvage, life, year, factor)};
}

TEST(Depreciation, AmountAndRemainingValueByMethodAndYear) {
  for (const DepreciationCase& c : kDepreciationCases) {
    const Depreciated r = Depreciate(c.method, 10000, 1000, 5, c.year, 2);
    EXPECT_NEAR(r.amount, c.amount, 1e-9L) << c.method << " year " << c.year;
    EXPECT_NEAR(r.remaining, c.remaining, 1e-9L) << c.method << " year " << c.year;
  }
}

TEST(Depreciation, DecliningBalanceWithSalvageAboveCost) {
  // The loop's amount, but nothing accumulated: the remaining value is D itself, negative.
  EXPECT_EQ(DbAmount(1000, 2000, 5, 2, 2), 240);
  EXPECT_EQ(DbAccumulated(1000, 2000, 5, 2, 2), 0);
  EXPECT_EQ(DecliningBalanceCore(1000, 2000, 5, 2, 2).accumulated, 640);
  // A high factor takes the book value below salvage; the last year's amount is then negative.
  EXPECT_LT(DbAmount(10000, 1000, 5, 5, 4), 0);
}

TEST(Depreciation, ZeroLife) {
  EXPECT_THROW(StraightLine(10000, 1000, 0, 0), MathError);
  EXPECT_THROW(SoydAmount(10000, 1000, 0, 0), MathError);
  EXPECT_EQ(DbAmount(10000, 1000, 0, 0, 2), 0);
  EXPECT_EQ(DbAccumulated(10000, 1000, 0, 0, 2), 9000);
  for (const char* method : {"SL", "SOYD", "DB"}) {
    const Depreciated r = Depreciate(method, 10000, 1000, 0, 1, 2);
    EXPECT_EQ(r.amount, 0) << method;
    EXPECT_EQ(r.remaining, 0) << method;
  }
}

TEST(Depreciation, LongestLifeEnds) {
  // Life and year at the top of the 16-bit range run their loops to the end.
  EXPECT_NEAR(SoydAccumulated(65535, 0, 65535, 65535), 65535, 1e-6L);
  EXPECT_EQ(DbAccumulated(65535, 0, 65535, 65535, 2), 65535);
  EXPECT_GT(DbAmount(65535, 0, 65535, 65534, 2), 0);
}

}  // namespace
