// The cost of running a keystroke program: a tight counting loop executed through
// RunProgramSlice, next to the same keys pressed straight into ProcessKey.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/key_names.h"
#include "engine/recording_host.h"

namespace {

// Adds 1 to the count in x until it passes the limit in R0. One pass of the loop executes six
// steps and feeds five keys: 1, +, RCL, 0, x<>y. It takes two slices, since the test ends one
// (steps 01-05) and the GTO the other.
constexpr const char* kLoop = "1 + RCL 0 x<>y x<=y GTO 01 R/S";
constexpr int kStepsPerPass = 6;
const int kLoopKeys[] = {37, 40, 45, 47, 34};

void PressAll(const std::string& line) {
  for (const std::string& token : SplitTokens(line)) {
    std::vector<int> keys;
    TokenToKeys(token, keys);
    for (int key : keys)
      PressKey(key, kSourceClick);
  }
}

// The limit in R0, a count of 0 in x and y and no lift pending: both benchmarks start from here.
void StartCalculator() {
  machine = MachineState{};
  InstallRecordingHost();
  PressAll("CLx 1e18 STO 0 CLx ENTER");
}

void ProgramLoop(benchmark::State& state) {
  StartCalculator();
  PressAll(std::string("P/R CLEAR-PRGM ") + kLoop + " P/R R/S");
  for (auto _ : state) {
    RunProgramSlice();
    RunProgramSlice();
    if (machine.runState != kRunning) {
      state.SkipWithError("the loop stopped");
      break;
    }
  }
  state.counters["steps"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kStepsPerPass, benchmark::Counter::kIsRate);
  state.counters["passes"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(ProgramLoop);

// The keys one pass of the loop feeds, pressed directly: what the runner adds is the rest.
void SameKeysPressed(benchmark::State& state) {
  StartCalculator();
  for (auto _ : state) {
    for (int key : kLoopKeys) {
      machine.keySource = kSourceProgram;
      ProcessKey(key);
    }
  }
  state.counters["keys"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * std::size(kLoopKeys), benchmark::Counter::kIsRate);
  state.counters["passes"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(SameKeysPressed);

}  // namespace
