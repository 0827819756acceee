// What the three register viewers and the Tape window add to a key, in the window program as
// WinMain sets it up: a click on the 5 key with the viewers closed and open, through the main
// loop's dispatch, the engine, the viewers' refresh and the repaints. Run it offscreen or on an X
// server; the latency seen from outside the program is bench/measure_window.py's.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "engine/engine.h"
#include "face/face.h"
#include "history/history.h"
#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "resources/app_resources.h"
#include "shell/app.h"
#include "window_program.h"

namespace {

// Clicks the 5 key with the three register viewers closed (argument 0) or open (1): the
// difference is what the viewers' refresh and repaint add to a key.
void BM_ClickWithViewers(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  if (open) {
    for (WORD command : {kCmdStackViewer, kCmdFinRegViewer, kCmdStatViewer})
      SendMessage(startup.MainWindow, WM_COMMAND, command, 0);
    PumpUntilIdle();
  }
  HWND five = KeyButtonFor(kKey5);
  RECT r;
  GetClientRect(five, &r);
  for (auto _ : state) {
    platform_test::ClickAt(five, r.right / 2, r.bottom / 2);
    PumpUntilIdle();
    if (machine.entryState == EntryState::Entering && machine.integerDigits[10]) {
      state.PauseTiming();
      SendMessage(startup.MainWindow, WM_COMMAND, kKeyCLx, 0);
      PumpUntilIdle();
      state.ResumeTiming();
    }
  }
  if (open) {
    for (WORD command : {kCmdStackViewer, kCmdFinRegViewer, kCmdStatViewer})
      SendMessage(startup.MainWindow, WM_COMMAND, command, 0);
    PumpUntilIdle();
  }
  state.SetLabel(open ? "three viewers open" : "no viewer open");
}
BENCHMARK(BM_ClickWithViewers)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Clicks 5 and ENTER (one operation, one tape line) with 10,000 lines on the tape and the Tape
// window closed (argument 0) or open (1): with it open every operation adds a line to a list of
// 10,000 and drops the oldest.
void BM_OperationWithTape(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  Tape& tape = History().tape;
  tape.Clear();
  for (std::size_t k = 0; k < kTapeLineLimit; ++k)
    tape.Add({"1,234.56", "ENTER"});
  if (open) {
    SendMessage(startup.MainWindow, WM_COMMAND, kCmdTape, 0);
    PumpUntilIdle();
  }
  for (auto _ : state) {
    for (int key : {kKey5, kKeyEnter}) {
      HWND button = KeyButtonFor(key);
      RECT r;
      GetClientRect(button, &r);
      platform_test::ClickAt(button, r.right / 2, r.bottom / 2);
      PumpUntilIdle();
    }
  }
  if (open) {
    SendMessage(startup.MainWindow, WM_COMMAND, kCmdTape, 0);
    PumpUntilIdle();
  }
  state.SetLabel(open ? "tape of 10,000 lines open" : "tape of 10,000 lines closed");
}
BENCHMARK(BM_OperationWithTape)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  if (!StartWindowProgram("viewer_refresh")) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
