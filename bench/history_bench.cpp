// The tape and the undo ring measured against the keys they follow: a key with the history
// listening and 10,000 lines kept, beside the same key without it (the first should cost at
// most 1.1 times the second), and one undo step beside one key.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/key_names.h"
#include "engine/recording_host.h"
#include "history/history.h"

namespace {

// Operations of every kind that end where they began, so that the stream can repeat.
const char* kStream =
    "1 2 3 . 4 5 ENTER 6 7 * 8 9 + 2 / STO 1 RCL 1 sqrt 1/x LN e^x 3 y^x CHS "
    "x<>y Rv 5 % 2 ENTER 1 S+ mean FIX4 SCI FIX2 CLEAR-REG CLEAR-S";

std::vector<int> StreamKeys() {
  std::vector<int> keys;
  for (const std::string& token : SplitTokens(kStream))
    TokenToKeys(token, keys);
  return keys;
}

void RunKeys(benchmark::State& state, bool history) {
  InstallRecordingHost();
  machine = MachineState{};
  ResetHistory();
  if (history) {
    StartHistory();
    for (std::size_t k = 0; k < kTapeLineLimit; ++k)
      History().tape.Add({"1,234.56", "ENTER"});
  }
  const std::vector<int> keys = StreamKeys();
  for (auto _ : state) {
    for (int key : keys) {
      machine.keySource = kSourceKeyboard;
      ProcessKey(key);
    }
    benchmark::DoNotOptimize(machine.x);
  }
  StopHistory();
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(keys.size()));
}

void BM_KeyWithoutHistory(benchmark::State& state) {
  RunKeys(state, false);
}
BENCHMARK(BM_KeyWithoutHistory);

void BM_KeyWithTapeOfTenThousandLines(benchmark::State& state) {
  RunKeys(state, true);
}
BENCHMARK(BM_KeyWithTapeOfTenThousandLines);

// One key (CHS of x = 1, as the undo step below restores it) beside one undo or redo of it,
// both with the history listening, as the window program always runs.
void BM_OneKey(benchmark::State& state) {
  InstallRecordingHost();
  machine = MachineState{};
  ResetHistory();
  StartHistory();
  machine.x = 1;
  for (auto _ : state) {
    machine.keySource = kSourceKeyboard;
    ProcessKey(kKeyCHS);
    benchmark::DoNotOptimize(machine.x);
  }
  StopHistory();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OneKey);

void BM_UndoStep(benchmark::State& state) {
  InstallRecordingHost();
  machine = MachineState{};
  ResetHistory();
  StartHistory();
  machine.x = 1;
  ProcessKey(kKeyCHS);  // one step to take back and forth
  for (auto _ : state) {
    if (!UndoOperation() || !RedoOperation()) state.SkipWithError("no step");
    benchmark::DoNotOptimize(machine.x);
  }
  StopHistory();
  // Each iteration is two steps.
  state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_UndoStep);

}  // namespace
