// Qt's message box kept on top while one of the program's windows is (the splash at start-up, the
// calculator kept on top): a window manager would otherwise open the box under that window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include "platform/dialog_host.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

// Shows a box of `type` through Qt's host and answers whether it was kept on top.
bool BoxKeptOnTop(UINT type) {
  SetDialogHost(QtDialogHost());
  bool onTop = false, seen = false;
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    seen = true;
    onTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    box->accept();
  });
  MessageBox(HWND(), "text", "caption", type);
  EXPECT_TRUE(seen) << "no box was shown";
  return onTop;
}

TEST(MessageBoxOnTop, KeptOnTopWhileAWindowOfTheProgramIsShownOnTop) {
  HWND window = CreateWindow(RecordingClass(), "Top", WS_OVERLAPPEDWINDOW, 10, 10, 200, 150, HWND(),
                             HMENU(), HINSTANCE());
  ASSERT_TRUE(window);
  struct Case {
    const char* what;
    bool shown, topmost;
    UINT type;
    bool onTop;
  };
  const Case cases[] = {
      {"shown, not on top", true, false, MB_OK, false},
      {"shown on top", true, true, MB_OK | MB_ICONHAND, true},
      {"hidden, on top", false, true, MB_OK, false},
      {"system modal", false, false, MB_OK | MB_SYSTEMMODAL, true},
  };
  for (const Case& c : cases) {
    SetWindowPos(window, c.topmost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | (c.shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    EXPECT_EQ(BoxKeptOnTop(c.type), c.onTop) << c.what;
  }
  DestroyWindow(window);
}

}  // namespace
