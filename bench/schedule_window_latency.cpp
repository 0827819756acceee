// The schedule window from WM_INITDIALOG to the end of its first paint, for 12 and for 2044
// rows in the same run: the rows with their pumping, the list, the summary and the paint of the
// window and its controls. The ratio shows whether a row costs more as the list grows. Runs
// offscreen or on an X server.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "engine/engine.h"
#include "platform/windows.h"
#include "reports/reports.h"
#include "resources/app_resources.h"
#include "shell/app.h"
#include "window_program.h"

namespace {

// The window is made modeless so that the loop can stop at the end of its first paint; its owner
// is disabled as for the modal window the menu opens.
void BM_ScheduleWindowToFirstPaint(benchmark::State& state) {
  machine.n = static_cast<Real>(state.range(0));
  machine.i = 0.005L;
  machine.pv = 100000;
  machine.fv = 0;
  for (auto _ : state) {
    EnableWindow(startup.MainWindow, FALSE);
    HWND dialog = CreateDialog(startup.AppInstance, "AnnSchedule", startup.MainWindow, ANNUITYDLG);
    ShowWindow(dialog, SW_SHOW);
    PumpUntilIdle();
    GdiFlush();
    state.PauseTiming();
    DestroyWindow(dialog);
    EnableWindow(startup.MainWindow, TRUE);
    PumpUntilIdle();
    state.ResumeTiming();
  }
  state.counters["rows"] = static_cast<double>(state.range(0));
}
BENCHMARK(BM_ScheduleWindowToFirstPaint)->Arg(12)->Arg(2044)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!StartWindowProgram("schedule_window_latency")) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
