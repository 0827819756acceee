// The single instance across processes: a first copy runs with a minimised window; a second copy
// of the same program file, started as another process, gets a previous instance, finds the first
// copy's window by class, sees it minimised, hands it a block of bytes and restores it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QGuiApplication>
#include <cstdlib>
#include <string>

#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "qt_test_support.h"

extern char** environ;

namespace {

pid_t StartSecondCopy() {
  char exe[4096];
  GetModuleFileName(HINSTANCE(), exe, sizeof exe);
  std::string filter = "--gtest_filter=Instance.SecondCopy";
  const char* argv[] = {exe, filter.c_str(), nullptr};
  std::string child = "NUMIRA_INSTANCE_CHILD=1";
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    env.push_back(*e);
  env.push_back(child.data());
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, exe, nullptr, nullptr, const_cast<char**>(argv), env.data()) != 0) return 0;
  return pid;
}

// What the second copy hands over in WM_COPYDATA.
constexpr uintptr_t kHandedKind = 0x1234;
const std::string kHandedBytes = std::string("/tmp/a file.FIN") + '\0';

int FirstCopy(HINSTANCE instance, HINSTANCE previous, const char*, int) {
  EXPECT_FALSE(previous);
  // The desktop entry a compositor matches the windows to is the installed one.
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(NUMIRA_APP_ID));
  std::string handed;
  RecordingHook() = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_COPYDATA) return false;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == kHandedKind)
      handed.assign(static_cast<const char*>(data->lpData), data->cbData);
    *result = 7;
    return true;
  };
  HWND window = CreateWindow(RecordingClass(), "First", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                             HWND(), HMENU(), instance);
  ShowWindow(window, SW_SHOWMINIMIZED);
  EXPECT_TRUE(IsIconic(window));
  pid_t pid = StartSecondCopy();
  EXPECT_NE(pid, 0);
  int status = -1;
  DWORD start = GetTickCount();
  while (pid && GetTickCount() - start < 30000) {
    platform_test::PumpMessages();
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    usleep(10000);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy's checks";
  EXPECT_FALSE(IsIconic(window)) << "restored by the second copy";
  EXPECT_EQ(handed, kHandedBytes);
  RecordingHook() = nullptr;
  DestroyWindow(window);
  return 0;
}

int SecondCopy(HINSTANCE, HINSTANCE previous, const char*, int) {
  EXPECT_TRUE(previous);
  HWND first = FindWindow(RecordingClass(), nullptr);
  EXPECT_TRUE(first);
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(GetWindowWord(first, GWW_HINSTANCE), previous.id);
  EXPECT_TRUE(IsIconic(first));
  COPYDATASTRUCT data{kHandedKind, static_cast<DWORD>(kHandedBytes.size()), kHandedBytes.data()};
  EXPECT_EQ(SendMessage(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 7);
  SendMessage(first, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(first));
  EXPECT_TRUE(SetWindowPos(first, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW));
  return 0;
}

TEST(Instance, FirstCopy) {
  if (getenv("NUMIRA_INSTANCE_CHILD")) GTEST_SKIP() << "the second copy runs the other test";
  char name[] = "instance";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunWinMain(1, argv, FirstCopy), 0);
}

TEST(Instance, SecondCopy) {
  if (!getenv("NUMIRA_INSTANCE_CHILD")) GTEST_SKIP() << "started by the first copy only";
  char name[] = "instance";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunWinMain(1, argv, SecondCopy), 0);
}

}  // namespace
