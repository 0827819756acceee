// Discounted cash flows: series expansion, NPV and IRR.
#include "finance/cash_flows.h"

#include <cfloat>
#include <cmath>

#include "finance/root_finder.h"
#include "numeric/checked_math.h"

namespace {

// Expands grouped flows into one flow per period, discounts that series at a rate, and searches
// for the rate that brings its value to zero. The search first settles special cases from the
// totals of inflows and outflows, then widens a pair of rates around the guess and hands it to the
// root finder, with IrrResidual as the function.
constexpr Real kLostInvestmentRatio = 1e-5;  // inflows this small beside the outflows: total loss
constexpr Real kGuessHalfWidth = 0.05;
constexpr Real kGuessWidth = 0.1;
// What the residual returns below the rate floor: the largest single-precision value, negated.
constexpr Real kBelowFloor = -static_cast<Real>(FLT_MAX);

}  // namespace

std::vector<Real> ExpandCashFlows(const Real amounts[kFlowGroups],
                                  const int16_t counts[kFlowGroups], int lastGroup) {
  std::vector<Real> series;
  for (int j = 0; j <= lastGroup && j < kFlowGroups; ++j) {
    const int times = counts[j] < 1 ? 1 : counts[j];
    series.insert(series.end(), static_cast<std::size_t>(times), amounts[j]);
  }
  return series;
}

Real NetPresentValue(Real rate, const Real* flows, std::size_t count) {
  if (count == 0) return 0;
  const Real growth = Add(1, rate);
  Real value = flows[0];
  if (count >= 2) value = Add(value, Divide(flows[1], growth));
  for (std::size_t k = 2; k < count; ++k) {
    const Real d = Power(growth, static_cast<Real>(k));
    if (d != 0) value = Add(value, Divide(flows[k], d));
  }
  return value;
}

Real IrrResidual(Real x, const Real* flows, std::size_t count) {
  // Above the floor 1 + x stays positive, so the divisions below never meet a zero or negative
  // base.
  if (x < kRateFloor) return kBelowFloor;
  if (count == 0) return 0;
  Real value = flows[0];
  const Real growth = Add(1, x);
  if (count >= 2) value = Add(value, Divide(flows[1], growth));
  for (std::size_t k = 2; k < count; ++k)
    value = Add(value, Divide(flows[k], Power(growth, static_cast<Real>(k))));
  return value;
}

Real InternalRateOfReturn(Real guess, const Real* flows, std::size_t count) {
  Real inflows = 0, outflows = 0;  // zero flows count with the inflows
  for (std::size_t k = 0; k < count; ++k) {
    if (flows[k] >= 0)
      inflows = Add(inflows, flows[k]);
    else
      outflows = Add(outflows, flows[k]);
  }
  // Tested before the zero sum, so an empty or all-zero series gives -1 and not 0.
  if (std::fabs(inflows) <= kRootTolerance) return -1;
  if (std::fabs(Add(inflows, outflows)) <= kRootTolerance) return 0;
  const ResidualFn residual = [=](Real x) { return IrrResidual(x, flows, count); };
  // Tiny inflows alone do not decide it: the value must still be negative, like the outflows, at
  // the lowest rate admitted.
  if (outflows != 0 && std::fabs(Divide(inflows, outflows)) < kLostInvestmentRatio &&
      residual(kRateFloor) * outflows > 0)
    return -1;

  Real x1 = guess - kGuessHalfWidth;
  // A guess of -0.97 would start at -1.02, below the floor, so the pair becomes -0.97 and -0.87.
  if (x1 < kRateFloor) x1 = guess < kRateFloor ? kRateFloor : guess;
  Real x2 = x1 + kGuessWidth;
  Real f1, f2;
  // The result can be ignored because FindRoot tests the signs of f1 and f2 itself.
  ExpandBracket(residual, kRateFloor, x1, x2, f1, f2);
  return FindRoot(residual, x1, x2, f1, f2, kRootTolerance);
}
