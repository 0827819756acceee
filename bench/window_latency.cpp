// Key event to the end of its repaint, in the window program as WinMain sets it up: a click on a
// key button and a keystroke go through the toolkit's input, the main loop's dispatch, the engine
// and the repaint of what changed. A click is measured again with the three register viewers
// open, whose refresh and repaint then follow every key. Run it on an X server
// (bench/measure_window.py does) or offscreen.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

#include "engine/engine.h"
#include "face/face.h"
#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "resources/app/app_resources.h"
#include "shell/app.h"

namespace {

void PumpUntilIdle() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT || msg.message == WM_CLOSE) continue;
    DispatchLoopMessage(&msg);
  }
}

// The main window at its first-start size, with an empty configuration directory.
bool StartProgram() {
  char dir[] = "/tmp/numira-bench-XXXXXX";
  if (!mkdtemp(dir)) return false;
  setenv("XDG_CONFIG_HOME", dir, 1);
  static int argc = 1;
  static char name[] = "window_latency";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
  startup.AppInstance = HINSTANCE(1);
  RegisterAppResources();
  InstallWindowHost();
  if (!RegisterWindowClasses()) return false;
  startup.MainWindow = CreateWindow(startup.AppBaseName, "Numira", WS_OVERLAPPEDWINDOW, 16, 16, 640,
                                    480, HWND(), HMENU(), startup.AppInstance);
  if (!startup.MainWindow) return false;
  startup.AcceleratorTable =
      LoadAccelerators(startup.AppInstance, MAKEINTRESOURCE(kAcceleratorTableId));
  ShowWindow(startup.MainWindow, SW_SHOWNORMAL);
  UpdateWindow(startup.MainWindow);
  PumpUntilIdle();
  return true;
}

// Clicks the 5 key: the display and the key repaint.
void BM_ClickToRepaint(benchmark::State& state) {
  HWND five = KeyButtonFor(28);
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
}
BENCHMARK(BM_ClickToRepaint)->Unit(benchmark::kMillisecond);

// Types "5": the key shows pressed for its 50 ms flash, then the display repaints.
void BM_KeystrokeToRepaint(benchmark::State& state) {
  for (auto _ : state) {
    platform_test::PressKey(startup.MainWindow, '5', false, false, false, "5");
    PumpUntilIdle();
    if (machine.entryState == EntryState::Entering && machine.integerDigits[10]) {
      state.PauseTiming();
      SendMessage(startup.MainWindow, WM_COMMAND, kKeyCLx, 0);
      PumpUntilIdle();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_KeystrokeToRepaint)->Unit(benchmark::kMillisecond);

// Clicks the 5 key with the three register viewers closed (argument 0) or open (1): the
// difference is what the viewers' refresh and repaint add to a key.
void BM_ClickWithViewers(benchmark::State& state) {
  const bool open = state.range(0) != 0;
  if (open) {
    for (WORD command : {kCmdStackViewer, kCmdFinRegViewer, kCmdStatViewer})
      SendMessage(startup.MainWindow, WM_COMMAND, command, 0);
    PumpUntilIdle();
  }
  HWND five = KeyButtonFor(28);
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

}  // namespace

int main(int argc, char** argv) {
  if (!StartProgram()) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
