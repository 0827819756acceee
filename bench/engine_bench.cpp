// Keys per second through ProcessKey for a mixed stream, beside one bare conversion of a long
// double, the unit the formatting on every key is made of.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/key_names.h"
#include "engine/recording_host.h"

namespace {

// Digits, ENTER, arithmetic, one-number functions, STO/RCL and statistics, ending where it began
// (CLEAR-REG) so that the stream can repeat without growing numbers.
const char* kStream =
    "1 2 3 . 4 5 ENTER 6 7 * 8 9 + 2 / STO 1 RCL 1 sqrt 1/x LN e^x 3 y^x CHS "
    "x<>y Rv 5 % 1 0 0 D% 2 ENTER 1 S+ 4 ENTER 3 S+ mean s 1 y,r 7 FRAC INTG "
    "5 STO + 2 RCL 2 1 EEX 3 ENTER LSTx - 9 n! FIX4 SCI FIX2 CLEAR-REG";

std::vector<int> StreamKeys() {
  std::vector<int> keys;
  for (const std::string& token : SplitTokens(kStream))
    TokenToKeys(token, keys);
  return keys;
}

void BM_MixedKeystrokes(benchmark::State& state) {
  InstallRecordingHost();
  machine = MachineState{};
  const std::vector<int> keys = StreamKeys();
  for (auto _ : state) {
    for (int key : keys) {
      machine.keySource = kSourceKeyboard;
      ProcessKey(key);
    }
    benchmark::DoNotOptimize(machine.x);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
  state.counters["keys_per_second"] = benchmark::Counter(
      static_cast<double>(state.iterations() * keys.size()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MixedKeystrokes);

void BM_BareConversion(benchmark::State& state) {
  char buffer[64];
  long double value = 1234.56789012345L;
  for (auto _ : state) {
    std::snprintf(buffer, sizeof buffer, "%.14Le", value);
    benchmark::DoNotOptimize(buffer);
    value += 1.0L;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BareConversion);

}  // namespace
