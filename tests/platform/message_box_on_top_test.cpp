// Qt's message box kept on top while one of the program's windows is (the splash at start-up, the
// calculator kept on top): a window manager would otherwise open the box under that window. A
// window shown is put on top, or taken off it, as it is, without being made anew.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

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

// Counts the times a widget is hidden.
class HideCounter : public QObject {
 public:
  int hidden = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Hide) ++hidden;
    return false;
  }
};

TEST(MessageBoxOnTop, AShownWindowGoesOnTopWithoutBeingHiddenOrMadeAnew) {
  HWND window = CreateWindow(RecordingClass(), "Stays", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                             200, 150, HWND(), HMENU(), HINSTANCE());
  ASSERT_TRUE(window);
  QWidget* frame = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == "Stays") frame = top;
  ASSERT_TRUE(frame && frame->windowHandle());
  const WId native = frame->winId();
  HideCounter hides;
  frame->installEventFilter(&hides);
  for (bool on : {true, false}) {
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
    EXPECT_EQ(frame->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint), on);
    EXPECT_TRUE(frame->isVisible());
  }
  EXPECT_EQ(hides.hidden, 0);
  EXPECT_EQ(frame->winId(), native);
  frame->removeEventFilter(&hides);
  DestroyWindow(window);
}

}  // namespace
