// The single instance across processes: a first copy runs with a minimised window; a second copy
// of the same program file, started as another process, gets a previous instance, finds the first
// copy's window by class, sees it minimised and restores it.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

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

int FirstCopy(HINSTANCE instance, HINSTANCE previous, const char*, int) {
  EXPECT_FALSE(previous);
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
