// The cost of the longest schedule: ComputeSchedule and the CSV build of its 2044 rows, next to
// a bare loop doing the same row arithmetic (one SolvePMT, then per row the interest, principal
// and balance updates in plain long double) and the same loop writing the same CSV row lines
// with snprintf into a fixed buffer. The ratios of the first two to the bare loops are the cost
// of the row store, the checked arithmetic and the builder.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/engine.h"
#include "engine/recording_host.h"
#include "finance/tvm.h"
#include "reports/core/schedule_text.h"

namespace {

const ScheduleInputs kLongest{kMaxSchedulePeriods, 0.004L, 250000, 0, false};

ExportHeaderRows Header() {
  InstallRecordingHost();
  ScheduleRowStore store;
  ComputeSchedule(kLongest, store);
  return MakeExportHeaderRows(
      SummarizeSchedule(kLongest.periods, kLongest, SumSchedule(store.rows)));
}

Real Negligible(Real v) {
  return std::fabs(v) < 0.0001L ? 0.0L : v;
}

// The rows as the schedule computes them, without the store's checks and hooks.
void BareRows(std::vector<ScheduleRow>& rows) {
  const Real p = SolvePMT(kLongest.periods, kLongest.rate, kLongest.pv, kLongest.fv, 0, 0);
  Real balance = kLongest.pv;
  rows[0] = {0, 0, balance};
  for (int k = 1; k <= kLongest.periods; ++k) {
    const Real interest = -balance * kLongest.rate;
    const Real principal = p - interest;
    balance = Negligible(balance + principal);
    rows[k] = {Negligible(principal), Negligible(interest), balance};
  }
}

void BM_ComputeSchedule(benchmark::State& state) {
  ScheduleRowStore store;
  for (auto _ : state) {
    ComputeSchedule(kLongest, store);
    benchmark::DoNotOptimize(store.rows.data());
  }
}
BENCHMARK(BM_ComputeSchedule);

void BM_BareRowLoop(benchmark::State& state) {
  std::vector<ScheduleRow> rows(kLongest.periods + 1);
  for (auto _ : state) {
    BareRows(rows);
    benchmark::DoNotOptimize(rows.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BareRowLoop);

void BM_ComputeScheduleAndCsv(benchmark::State& state) {
  const ExportHeaderRows header = Header();
  ScheduleRowStore store;
  std::size_t bytes = 0;
  for (auto _ : state) {
    ComputeSchedule(kLongest, store);
    const std::optional<std::string> csv =
        BuildScheduleText(ScheduleTextKind::Csv, &kLongest, header, store);
    bytes = csv->size();
    benchmark::DoNotOptimize(csv->data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ComputeScheduleAndCsv)->Unit(benchmark::kMicrosecond);

void BM_BareRowLoopAndCsvLines(benchmark::State& state) {
  std::vector<ScheduleRow> rows(kLongest.periods + 1);
  std::vector<char> buffer(256 * 1024);
  for (auto _ : state) {
    BareRows(rows);
    std::size_t used = 0;
    for (int k = 1; k <= kLongest.periods; ++k)
      used += std::snprintf(buffer.data() + used, buffer.size() - used,
                            "\"%i\",\"%LG\",\"%LG\",\"%LG\",\"%LG\",\n", k, rows[k - 1].balance,
                            rows[k].principal, rows[k].interest, rows[k].balance);
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_BareRowLoopAndCsvLines)->Unit(benchmark::kMicrosecond);

// The clipboard text of the same rows: four schedule numbers a row through FormatReal.
void BM_ComputeScheduleAndText(benchmark::State& state) {
  const ExportHeaderRows header = Header();
  ScheduleRowStore store;
  for (auto _ : state) {
    ComputeSchedule(kLongest, store);
    const std::optional<std::string> text =
        BuildScheduleText(ScheduleTextKind::ClipboardText, &kLongest, header, store);
    benchmark::DoNotOptimize(text->data());
  }
}
BENCHMARK(BM_ComputeScheduleAndText)->Unit(benchmark::kMicrosecond);

}  // namespace
