// The window program's start for the benchmarks that run inside it.
#include "window_program.h"

#include <stdlib.h>

#include <QApplication>

#include "platform/windows.h"
#include "resources/app_resources.h"
#include "shell/app.h"

// Brings up the window program inside a benchmark process and serves its message queue through the
// main loop's own dispatch, so that startup returns with its first messages already handled.
void PumpUntilIdle() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT || msg.message == WM_CLOSE) continue;
    DispatchLoopMessage(&msg);
  }
}

bool StartWindowProgram(const char* name) {
  // mkdtemp writes the unique name over the X's, so this must be a writable array.
  char dir[] = "/tmp/numira-bench-XXXXXX";
  if (!mkdtemp(dir)) return false;
  // The 1 replaces a value the user already has.
  setenv("XDG_CONFIG_HOME", dir, 1);
  // QApplication keeps references to argc and argv, so they must outlive this call.
  static int argc = 1;
  static char program[64];
  snprintf(program, sizeof program, "%s", name);
  static char* argv[] = {program, nullptr};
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
