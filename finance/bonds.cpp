// Bonds and depreciation.
#include "finance/bonds.h"

#include <cmath>

#include "finance/root_finder.h"
#include "numeric/checked_math.h"

namespace {

constexpr int32_t kMonthsPerCoupon = 6;
constexpr Real kRedemption = 100;
constexpr Real kParTolerance = 1e-30;
constexpr Real kPremiumFloor = -99.999;
constexpr Real kFirstGuess = 9e-5;
constexpr Real kGuessWidth = 0.008;

}  // namespace

// --- Bonds ---------------------------------------------------------------------------------------

Date CouponDate(const Date& maturity, int32_t k) {
  // Steps back from maturity by half-years: k = 0 is maturity itself, k = 1 the coupon six months
  // before it.
  Date date = maturity;
  AddMonths(-kMonthsPerCoupon * k, date);
  return date;
}

// Counts the coupon dates on or after settlement, maturity included. With maturity 1 Jan 2021 and
// settlement 1 Mar 2020, k = 0 and k = 1 (1 Jul 2020) count and k = 2 (1 Jan 2020) stops the loop,
// giving 2. A settlement after maturity gives 0.
int16_t CountCoupons(const Date& settlement, const Date& maturity) {
  const int32_t from = DayNumber(settlement);
  int16_t count = 0;
  while (DayNumber(CouponDate(maturity, count)) >= from)
    ++count;
  return count;
}

Date NextCouponDate(const Date& settlement, const Date& maturity) {
  // The coupon date before the last one counted is the last strictly before settlement.
  return CouponDate(maturity, CountCoupons(settlement, maturity) - 1);
}

BondValue BondPrice(Real coupon, Real yield, const Date& settlement, const Date& maturity) {
  // Past this check at least maturity is counted, so coupons - 1 below is not negative.
  if (DaysBetween(settlement, maturity) < 0) return {0, 0};
  const int16_t coupons = CountCoupons(settlement, maturity);
  const Date next = CouponDate(maturity, coupons - 1);
  const Date previous = CouponDate(maturity, coupons);
  // A settlement on a coupon date counts that date as the next one: untilNext is 0 and a full
  // period has accrued.
  const Real untilNext = DaysBetween(settlement, next);
  const Real period = DaysBetween(previous, next);
  const Real accruedDays = DaysBetween(previous, settlement);

  const Real w = Divide(untilNext, period);
  // Rates are fractions: a coupon of 0.06 pays 3 per 100 of redemption each half-year.
  const Real cpn = Divide(Multiply(kRedemption, coupon), 2);
  const Real b = Add(1, Divide(yield, 2));
  // The redemption falls due with the last coupon, so both are discounted by coupons - 1 whole
  // periods plus the fraction w.
  Real price = Divide(kRedemption, Power(b, Add(coupons - 1, w)));
  for (int16_t k = 1; k <= coupons; ++k)
    price = Add(price, Divide(cpn, Power(b, Add(k - 1, w))));
  const Real accrued = Divide(Multiply(cpn, accruedDays), period);
  // The discounted sum includes the whole next coupon; taking off the accrued part leaves the
  // price quoted without it.
  return {Subtract(price, accrued), accrued};
}

// Zero at the yield sought. Too low a y prices the bond too high and makes this negative.
Real YieldResidual(Real y, Real coupon, Real price, const Date& settlement, const Date& maturity) {
  return Subtract(price, BondPrice(coupon, y, settlement, maturity).price);
}

Real BondYield(Real coupon, Real price, const Date& settlement, const Date& maturity) {
  // The accrued interest does not depend on the yield, so the coupon rate merely fills that
  // argument.
  const Real accrued = BondPrice(coupon, coupon, settlement, maturity).accrued;
  // A bond whose price plus accrued interest is exactly par yields its coupon rate.
  if (std::fabs(Subtract(Add(price, accrued), kRedemption)) < kParTolerance) return coupon;
  // Below par the lower limit is the coupon over the price: 0.06 at 90 gives about 0.0667.
  const Real lower = price < kRedemption ? Divide(coupon, price) : kPremiumFloor;
  const ResidualFn residual = [&](Real y) {
    return YieldResidual(y, coupon, price, settlement, maturity);
  };
  Real y1 = kFirstGuess, y2 = kFirstGuess + kGuessWidth, f1, f2;
  ExpandBracket(residual, lower, y1, y2, f1, f2);
  return FindRoot(residual, y1, y2, f1, f2, kRootTolerance);
}

// --- Depreciation --------------------------------------------------------------------------------

Real StraightLine(Real cost, Real salvage, uint16_t life, uint16_t year) {
  return year <= life ? Divide(Subtract(cost, salvage), life) : 0;
}

Real StraightLineAccumulated(Real cost, Real salvage, uint16_t life, uint16_t year) {
  const Real depreciable = Subtract(cost, salvage);
  return year <= life ? Divide(Multiply(year, depreciable), life) : depreciable;
}

namespace {

// L * (L + 1) / 2, in Real.
Real DigitsTotal(uint16_t life) {
  return Divide(Multiply(life, Add(life, 1)), 2);
}

}  // namespace

Real SoydAmount(Real cost, Real salvage, uint16_t life, uint16_t year) {
  if (year > life) return 0;
  // For cost 1000, salvage 100 and life 5, year 1 takes 5/15 of 900 = 300 and year 5 takes 1/15 =
  // 60.
  return Divide(Multiply(Add(Subtract(life, year), 1), Subtract(cost, salvage)), DigitsTotal(life));
}

Real SoydAccumulated(Real cost, Real salvage, uint16_t life, uint16_t year) {
  const Real depreciable = Subtract(cost, salvage);
  if (year > life) return depreciable;
  Real sum = 0;
  for (int k = 1; k <= year; ++k)
    sum = Add(sum, Divide(Multiply(Add(Subtract(life, k), 1), depreciable), DigitsTotal(life)));
  return sum;
}

Depreciation DecliningBalanceCore(Real cost, Real salvage, uint16_t life, uint16_t year,
                                  Real factor) {
  if (year == 0) return {0, 0};
  // The last year is a remainder, so the loop stops one year short of it. For cost 1000, salvage
  // 100, life 5 and factor 2 the loop takes 400, 240, 144 and 86.4, in all 870.4, leaving 29.6 for
  // year 5.
  const int years = year == life ? life - 1 : year;
  Real book = cost, sum = 0, amount = 0;
  for (int k = 1; k <= years; ++k) {
    amount = Divide(Multiply(factor, book), life);
    sum = Add(sum, amount);
    book = Subtract(book, amount);
  }
  // The last year of the life brings the book value exactly to the salvage value.
  if (year == life) return {Subtract(Subtract(cost, sum), salvage), Subtract(cost, salvage)};
  return {amount, sum};
}

Real DbAmount(Real cost, Real salvage, uint16_t life, uint16_t year, Real factor) {
  // The core does not check for years beyond the life, so they are answered here.
  if (year > life) return 0;
  return DecliningBalanceCore(cost, salvage, life, year, factor).amount;
}

Real DbAccumulated(Real cost, Real salvage, uint16_t life, uint16_t year, Real factor) {
  // From the last year on the total is known without running the core.
  if (year >= life) return Subtract(cost, salvage);
  if (salvage > cost || Multiply(cost, salvage) < 0) return 0;
  return DecliningBalanceCore(cost, salvage, life, year, factor).accumulated;
}
