// The shell's window tests: one application offscreen, a configuration directory of their own,
// the program's classes, resources and engine host, and one main window for the whole test
// program, with a pump that runs queued messages through the main loop's own dispatch.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "engine/engine.h"
#include "face/face.h"
#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "resources/app_resources.h"
#include "shell/app.h"
#include "support/scripted_dialogs.h"
#include "support/test_application.h"

namespace shell_test {

inline std::string& ConfigDir() {
  static std::string dir;
  return dir;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void WriteFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// What a pump saw: the windows painted and the close requests it held back (the Off key would
// otherwise close the test's main window).
struct PumpRecord {
  std::set<uint16_t> painted;
  int closeRequests = 0;
};

// Runs queued messages (and paints) through the main loop's dispatch until the queue is empty.
inline PumpRecord Pump() {
  PumpRecord record;
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    if (msg.message == WM_CLOSE && msg.hwnd == startup.MainWindow) {
      ++record.closeRequests;
      continue;
    }
    if (msg.message == WM_PAINT) record.painted.insert(msg.hwnd.id);
    DispatchLoopMessage(&msg);
  }
  return record;
}

// A hidden window of the test's own: its procedure acts on what the test posts to it, while the
// window under test runs its own loop or pumps messages between its steps.
inline HWND HelperWindow(const char* className, WNDPROC proc, HWND owner = HWND()) {
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = startup.AppInstance;
  wc.lpszClassName = className;
  RegisterClass(&wc);
  return CreateWindow(className, "", WS_POPUP, 0, 0, 1, 1, owner, HMENU(), startup.AppInstance);
}

// The program as WinMain sets it up, once: classes, resources, host, and the main window at
// (16, 16), 400 x 300. No sound server answers unless the test keeps the one it named.
inline void StartProgramOnce(bool keepSoundServer = false) {
  static bool done = false;
  if (done) return;
  done = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  char dir[] = "/tmp/numira-shell-gui-XXXXXX";
  if (mkdtemp(dir)) {
    setenv("XDG_CONFIG_HOME", dir, 1);
    static std::string made = dir;
    std::atexit([] { std::filesystem::remove_all(made); });
  }
  // Clicks never reach the desktop's sound server.
  if (!keepSoundServer) setenv("PULSE_SERVER", (std::string(dir) + "/no-sound-server").c_str(), 1);
  ConfigDir() = ConfigDirectory();
  test_support::TestApplication("shell_gui_tests");
  platform_test::EnableScriptedAnswers();

  startup.AppInstance = HINSTANCE(1);
  RegisterAppResources();
  InstallWindowHost();
  ASSERT_TRUE(RegisterWindowClasses());
  machine = MachineState{};
  HWND created = CreateWindow(startup.AppBaseName, "Numira", WS_OVERLAPPEDWINDOW, 16, 16, 400, 300,
                              HWND(), HMENU(), startup.AppInstance);
  ASSERT_TRUE(created);
  startup.MainWindow = created;
  startup.AcceleratorTable =
      LoadAccelerators(startup.AppInstance, MAKEINTRESOURCE(kAcceleratorTableId));
  ShowWindow(startup.MainWindow, SW_SHOWNORMAL);
  UpdateWindow(startup.MainWindow);
  Pump();
}

// A calculator in its first state, the window restored and the logs empty.
class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    StartProgramOnce();
    ASSERT_TRUE(IsWindow(startup.MainWindow));
    if (IsIconic(startup.MainWindow)) ShowWindow(startup.MainWindow, SW_RESTORE);
    machine = MachineState{};
    ShowX();
    viewers.StackViewer = viewers.FinRegViewer = viewers.StatViewer = HWND();
    helpState.HelpMode = false;
    mainWindowState.StateDirty = false;
    Pump();
    platform_test::MessageBoxLog().clear();
    platform_test::BeepLog().clear();
    platform_test::FileDialogLog().clear();
  }

  static std::string DisplayText() { return displayState.shownText; }
};

}  // namespace shell_test
