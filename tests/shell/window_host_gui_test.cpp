// The window program's pauses: with messages processed they serve the queue, also what arrives
// while they sleep, and end at a quit message that they put back for the main loop; the key
// flash's pause serves nothing.
#include <QTimer>

#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

constexpr UINT kCounted = WM_USER + 7;  // lParam not 0: quit with that code once served
int served = 0;

LRESULT CountingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kCounted) return DefWindowProc(hwnd, message, wParam, lParam);
  ++served;
  if (lParam) PostQuitMessage(static_cast<int>(lParam));
  return 0;
}

class PauseTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    window_ = shell_test::HelperWindow("PauseCounter", CountingProc);
    ASSERT_TRUE(window_);
    served = 0;
  }
  void TearDown() override { DestroyWindow(window_); }

  // The quit code the pause put back, or -1 when it left none.
  static int QuitPutBack() {
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) return static_cast<int>(msg.wParam);
      DispatchMessage(&msg);
    }
    return -1;
  }
  HWND window_;
};

TEST_F(PauseTest, WithMessagesServesTheQueueAndEndsAtAQuitItPutsBack) {
  PostMessage(window_, kCounted, 0, 0);
  PostMessage(window_, kCounted, 0, 42);
  Pause(60000, true);
  EXPECT_EQ(served, 2);
  EXPECT_EQ(QuitPutBack(), 42);
}

TEST_F(PauseTest, WithMessagesWakesForAMessageThatArrivesWhileItSleeps) {
  HWND target = window_;
  QTimer::singleShot(20, [target] { PostMessage(target, kCounted, 0, 7); });
  Pause(60000, true);
  EXPECT_EQ(served, 1);
  EXPECT_EQ(QuitPutBack(), 7);
}

TEST_F(PauseTest, TheKeyFlashServesNoMessage) {
  PostMessage(window_, kCounted, 0, 0);
  Pause(30, false);
  EXPECT_EQ(served, 0);
  Pump();
  EXPECT_EQ(served, 1);
}

}  // namespace
}  // namespace shell_test
