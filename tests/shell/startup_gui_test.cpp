// The boxes of start-up: a start that cannot go on, and an allocation that failed.
#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

TEST_F(ShellTest, AStartThatCannotGoOnSaysSoBeforeAnyWindowExists) {
  HWND kept = startup.MainWindow;
  // The one main window serves the whole test program, so its handle is put back before the first
  // ASSERT, which could leave the test early and fail every later SetUp.
  startup.MainWindow = HWND();
  EXPECT_EQ(ReportStartupFailure(), 0);
  startup.MainWindow = kept;
  auto& boxes = platform_test::MessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to run NUMIRA!");
  EXPECT_FALSE(boxes[0].owner);
  EXPECT_EQ(boxes[0].type, MB_SYSTEMMODAL | MB_ICONHAND);
  EXPECT_EQ(platform_test::BeepLog(), std::vector<UINT>({MB_ICONHAND}));
}

TEST_F(ShellTest, AFailedAllocationAsksAndRetryReturnsForAnotherTry) {
  for (int answer : {IDRETRY, IDIGNORE}) {
    // The answer is queued first because the box takes it during the call; two rounds, one box
    // each, give the two log entries below.
    platform_test::PushMessageBoxAnswer(answer);
    OutOfMemoryHandler();  // returns: the allocation is tried again
  }
  auto& boxes = platform_test::MessageBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Memory Exhasted!");
  EXPECT_EQ(boxes[0].caption, "NUMIRA");
  EXPECT_EQ(boxes[0].type, MB_SYSTEMMODAL | MB_ICONHAND | MB_ABORTRETRYIGNORE);
}

TEST_F(ShellTest, TheSplashIsShownUnlessTheProgramStartsMinimised) {
  ShowSplash(SW_SHOWMINIMIZED);
  EXPECT_FALSE(startup.SplashWindow);
  ShowSplash(SW_SHOWNORMAL);
  ASSERT_TRUE(startup.SplashWindow);
  // Closing clears the shared handle, so a copy is needed to check that the window itself is gone.
  HWND shown = startup.SplashWindow;
  EXPECT_TRUE(IsWindowVisible(shown));
  EXPECT_NE(splash.paintTime, 0u) << "painted at once";
  // Backdating the paint makes the least showing time already over when OK arrives.
  splash.paintTime = GetTickCount() - kSplashLeastMs;
  SendMessage(shown, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(shown));
  EXPECT_FALSE(startup.SplashWindow);
}

TEST(StartupDeathTest, AbortInTheMemoryBoxEndsTheProgram) {
  // This style runs the test program afresh for the child, which therefore starts its own
  // application and window inside the statement instead of inheriting a forked one.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        StartProgramOnce();
        platform_test::PushMessageBoxAnswer(IDABORT);
        OutOfMemoryHandler();
      },
      "");
}

}  // namespace
}  // namespace shell_test
