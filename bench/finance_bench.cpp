// The cost of the rate searches: IRR of the largest cash-flow store (21 groups of 99 flows) next
// to the bare powl calls its residuals are made of, and the yield of a 30-year bond.
//
// An IRR makes at most 153 residual evaluations (one at the rate floor, 52 while widening the
// bracket, 100 in Brent's method) of count - 2 powers each. BM_BarePowers times that many powl
// calls; the ratio of BM_InternalRateLargestStore to it is the overhead of everything else.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "finance/bonds.h"
#include "finance/cash_flows.h"
#include "finance/root_finder.h"

namespace {

constexpr int kMostEvaluations = 153;

// 99 outflows of 5000, then 20 groups of 99 inflows of 600: 2079 flows, one sign change.
std::vector<Real> LargestStore() {
  Real amounts[kFlowGroups];
  int16_t counts[kFlowGroups];
  for (int j = 0; j < kFlowGroups; ++j) {
    amounts[j] = j == 0 ? -5000 : 600;
    counts[j] = kMaxRepeatCount;
  }
  return ExpandCashFlows(amounts, counts, kFlowGroups - 1);
}

void BM_InternalRateLargestStore(benchmark::State& state) {
  const std::vector<Real> flows = LargestStore();
  Real rate = 0;
  for (auto _ : state) {
    rate = InternalRateOfReturn(0, flows.data(), flows.size());
    benchmark::DoNotOptimize(rate);
  }
  // The evaluations this search actually made, counted with the same calls IRR makes.
  int evaluations = 0;
  const ResidualFn counted = [&](Real x) {
    ++evaluations;
    return IrrResidual(x, flows.data(), flows.size());
  };
  Real x1 = -static_cast<Real>(0.05), x2 = x1 + static_cast<Real>(0.1), f1, f2;
  ExpandBracket(counted, kRateFloor, x1, x2, f1, f2);
  FindRoot(counted, x1, x2, f1, f2, kRootTolerance);
  state.counters["flows"] = static_cast<double>(flows.size());
  state.counters["evaluations"] = evaluations;
  state.counters["rate"] = static_cast<double>(rate);
}
BENCHMARK(BM_InternalRateLargestStore)->Unit(benchmark::kMillisecond);

// 153 evaluations' worth of bare powl calls: (1 + x)^k for k = 2 .. 2078.
void BM_BarePowers(benchmark::State& state) {
  const int count = static_cast<int>(LargestStore().size());
  for (auto _ : state) {
    long double sum = 0;
    for (int e = 0; e < kMostEvaluations; ++e) {
      const long double base = 1.001L + e * 1e-6L;
      for (int k = 2; k < count; ++k)
        sum += powl(base, static_cast<long double>(k));
    }
    benchmark::DoNotOptimize(sum);
  }
  state.counters["powers"] = static_cast<double>(kMostEvaluations) * (count - 2);
}
BENCHMARK(BM_BarePowers)->Unit(benchmark::kMillisecond);

// 5 % coupon, priced at 92, settled 1/15/2024, maturing 1/15/2054: 60 coupons.
void BM_BondYieldThirtyYears(benchmark::State& state) {
  const Date settlement{2024, 1, 15}, maturity{2054, 1, 15};
  Real yield = 0;
  for (auto _ : state) {
    yield = BondYield(0.05L, 92, settlement, maturity);
    benchmark::DoNotOptimize(yield);
  }
  state.counters["yield"] = static_cast<double>(yield);
}
BENCHMARK(BM_BondYieldThirtyYears)->Unit(benchmark::kMicrosecond);

}  // namespace
