// Bonds with semiannual coupons (clean price and accrued interest per 100 of face value, yield to
// maturity) and depreciation by straight line, sum of the years' digits and declining balance.
#pragma once

#include <cstdint>

#include "finance/calendar.h"
#include "numeric/real.h"

// --- Bonds ---------------------------------------------------------------------------------------

// The k-th coupon date before maturity (k = 0 is the maturity itself): always stepped from the
// maturity, so a day lowered for a short month comes back in the longer months.
Date CouponDate(const Date& maturity, int32_t k);
// The coupon dates from the maturity back to the settlement date, one on the settlement included.
int16_t CountCoupons(const Date& settlement, const Date& maturity);
// The first coupon date on or after the settlement date.
Date NextCouponDate(const Date& settlement, const Date& maturity);

struct BondValue {
  Real price;
  Real accrued;
};
// Clean price and accrued interest at the annual yield, with the annual coupon rate, both
// fractions; 0 and 0 when settlement is after maturity.
BondValue BondPrice(Real coupon, Real yield, const Date& settlement, const Date& maturity);
// price - the price at yield y: the residual BondYield seeks the zero of.
Real YieldResidual(Real y, Real coupon, Real price, const Date& settlement, const Date& maturity);
// The annual yield that gives the clean price, or kRootFailure (-2) when none is found.
Real BondYield(Real coupon, Real price, const Date& settlement, const Date& maturity);

// --- Depreciation --------------------------------------------------------------------------------

// Every method takes the cost, the salvage value, the life L and the year Y in whole years; the
// amount is the depreciation of year Y, the accumulated value the depreciation through year Y.
Real StraightLine(Real cost, Real salvage, uint16_t life, uint16_t year);
Real StraightLineAccumulated(Real cost, Real salvage, uint16_t life, uint16_t year);
Real SoydAmount(Real cost, Real salvage, uint16_t life, uint16_t year);
Real SoydAccumulated(Real cost, Real salvage, uint16_t life, uint16_t year);

struct Depreciation {
  Real amount;
  Real accumulated;
};
// The declining-balance loop at the factor (2 for 200 %), shared by the two functions below.
Depreciation DecliningBalanceCore(Real cost, Real salvage, uint16_t life, uint16_t year,
                                  Real factor);
Real DbAmount(Real cost, Real salvage, uint16_t life, uint16_t year, Real factor);
Real DbAccumulated(Real cost, Real salvage, uint16_t life, uint16_t year, Real factor);
