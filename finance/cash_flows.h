// Discounted cash flows: the plain series expanded from a store of flow groups with repeat
// counts, its net present value at a periodic rate, and its internal rate of return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "numeric/real.h"

// The number of flow groups a store holds (groups 0..20) and the largest repeat count.
constexpr int kFlowGroups = 21;
constexpr int kMaxRepeatCount = 99;

// Expands the groups 0..lastGroup (which must lie in 0..20) into one flow per period: group j's
// amount appended counts[j] times, a count of 0 (or below) meaning once. Throws std::bad_alloc
// when the series cannot be allocated.
std::vector<Real> ExpandCashFlows(const Real amounts[kFlowGroups],
                                  const int16_t counts[kFlowGroups], int lastGroup);

// F0 + sum of Fk / (1 + rate)^k; a term whose discount factor underflows to 0 is skipped.
Real NetPresentValue(Real rate, const Real* flows, std::size_t count);

// The net present value the IRR search seeks the zero of: a huge negative value below the rate
// floor, and no term skipped.
Real IrrResidual(Real x, const Real* flows, std::size_t count);

// The rate at which the net present value is zero, found from the starting guess. Special
// results: -1 a total loss (no positive flows), 0 exactly when the flows sum to zero, and
// kRootFailure (-2) when no rate is found.
Real InternalRateOfReturn(Real guess, const Real* flows, std::size_t count);
