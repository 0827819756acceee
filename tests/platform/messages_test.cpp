// Windows and messages: synchronous sending, first-in first-out posting, WM_PAINT only when the
// queue is empty, WM_QUIT ending the loop, nested modal loops returning to their caller, the
// order of the destruction messages, keyboard input as WM_KEYDOWN/WM_CHAR, and superclassing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QShortcut>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <iterator>
#include <thread>

#include "platform/test_hooks.h"
#include "platform/window_internal.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

class Messages : public testing::Test {
 protected:
  void SetUp() override {
    Recorded().clear();
    RecordingHook() = nullptr;
    hwnd = CreateWindow(RecordingClass(), "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                        150, HWND(), HMENU(), HINSTANCE());
    ASSERT_TRUE(hwnd);
    platform_test::PumpMessages();
    Recorded().clear();
  }
  void TearDown() override {
    RecordingHook() = nullptr;
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    platform_test::PumpMessages();
  }
  HWND hwnd;
};

constexpr UINT kOne = WM_USER + 1, kTwo = WM_USER + 2, kThree = WM_USER + 3;

TEST_F(Messages, SendIsSynchronousAndAnswers) {
  RecordingHook() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT* r) {
    if (m != kOne) return false;
    *r = w * 2;
    return true;
  };
  EXPECT_EQ(SendMessage(hwnd, kOne, 21, 0), 42);
  ASSERT_EQ(MessagesOf(hwnd, {kOne}).size(), 1u);
}

// A window's text is cut to the buffer less its ending zero: a buffer one longer than the text
// takes it whole, one of the text's own length all but its last character.
TEST_F(Messages, AWindowsTextIsCutToTheBufferLessItsEndingZero) {
  struct Case {
    int size;
    const char* text;
  };
  const Case cases[] = {{16, "Test"}, {5, "Test"}, {4, "Tes"}, {2, "T"}, {1, ""}};
  for (const Case& c : cases) {
    char out[16];
    std::fill(std::begin(out), std::end(out), 'x');
    EXPECT_EQ(GetWindowText(hwnd, out, c.size), static_cast<int>(strlen(c.text))) << c.size;
    EXPECT_STREQ(out, c.text) << c.size;
  }
  EXPECT_EQ(GetWindowTextLength(hwnd), 4);
}

TEST_F(Messages, PostsArriveFirstInFirstOutThenPaint) {
  InvalidateRect(hwnd, nullptr, TRUE);
  PostMessage(hwnd, kOne, 0, 0);
  PostMessage(hwnd, kTwo, 0, 0);
  PostMessage(hwnd, kThree, 0, 0);
  EXPECT_TRUE(MessagesOf(hwnd, {kOne, kTwo, kThree}).empty()) << "posting delivers nothing yet";
  std::vector<UINT> order;
  MSG m;
  while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
    if (m.hwnd == hwnd) order.push_back(m.message);
    DispatchMessage(&m);
  }
  ASSERT_EQ(order, (std::vector<UINT>{kOne, kTwo, kThree, WM_PAINT}));
  EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE)) << "painting validated the window";
}

// Whatever makes and takes away invalid areas, WM_PAINT comes exactly for the windows that still
// have one: a child destroyed while invalid, a rectangle validated from a larger area, an area
// validated whole, a window painted.
TEST_F(Messages, PaintComesForEveryWindowLeftInvalidAndOnlyForThem) {
  HWND gone = CreateWindow(RecordingClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwnd,
                           HMENU(1), HINSTANCE());
  HWND kept = CreateWindow(RecordingClass(), "", WS_CHILD | WS_VISIBLE, 40, 0, 20, 20, hwnd,
                           HMENU(2), HINSTANCE());
  platform_test::PumpMessages();
  auto paints = [] {
    std::vector<HWND> painted;
    MSG m;
    while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
      if (m.message == WM_PAINT) painted.push_back(m.hwnd);
      DispatchMessage(&m);
    }
    return painted;
  };
  EXPECT_TRUE(paints().empty());
  InvalidateRect(gone, nullptr, FALSE);
  DestroyWindow(gone);
  RECT part{0, 0, 10, 10};
  InvalidateRect(kept, nullptr, FALSE);
  ValidateRect(kept, &part);  // still invalid outside it
  EXPECT_EQ(paints(), std::vector<HWND>{kept});
  InvalidateRect(kept, &part, FALSE);
  ValidateRect(kept, nullptr);
  EXPECT_TRUE(paints().empty());
  InvalidateRect(kept, &part, FALSE);
  InvalidateRect(hwnd, &part, FALSE);  // reaches the first child's old place only
  EXPECT_EQ(paints(), (std::vector<HWND>{hwnd, kept}));
  EXPECT_TRUE(paints().empty());
  DestroyWindow(kept);
}

TEST_F(Messages, PeekWithoutRemoveLeavesTheMessageAndFiltersByRange) {
  PostMessage(hwnd, kTwo, 5, 0);
  PostMessage(hwnd, kOne, 6, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, HWND(), kOne, kOne, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 6);
  ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kTwo);
  ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kOne);
}

TEST_F(Messages, QuitEndsTheLoopAfterThePostedMessages) {
  RecordingHook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m == kOne) PostQuitMessage(7);
    return false;
  };
  PostMessage(hwnd, kOne, 0, 0);
  PostMessage(hwnd, kTwo, 0, 0);
  MSG m;
  int loops = 0;
  while (GetMessage(&m, HWND(), 0, 0)) {
    TranslateMessage(&m);
    DispatchMessage(&m);
    ASSERT_LT(++loops, 1000);
  }
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 7);
  EXPECT_EQ(MessagesOf(hwnd, {kOne, kTwo}), (std::vector<UINT>{kOne, kTwo}));
}

BOOL EndingDialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    PostMessage(dialog, kOne, 0, 0);
    return TRUE;
  }
  if (message == kOne) {
    // A dialog inside the dialog: the inner loop must end first and return here.
    static const DialogTemplate inner{
        "inner", WS_POPUP | WS_CAPTION, 0, 0, 40, 30, "Inner", 0, nullptr, nullptr, 0};
    static int innerResult = 0;
    static const auto innerProc = [](HWND d, UINT m, WPARAM, LPARAM) -> BOOL {
      if (m == WM_INITDIALOG) PostMessage(d, kTwo, 0, 0);
      if (m == kTwo) EndDialog(d, 5);
      return m == WM_INITDIALOG || m == kTwo;
    };
    innerResult = DialogBoxIndirect(HINSTANCE(), &inner, dialog, innerProc);
    EndDialog(dialog, 40 + innerResult);
    return TRUE;
  }
  (void)wParam;
  return FALSE;
}

TEST_F(Messages, NestedModalLoopsReturnToTheirCallers) {
  static const DialogTemplate outer{
      "outer", WS_POPUP | WS_CAPTION, 0, 0, 80, 60, "Outer", 0, nullptr, nullptr, 0};
  EXPECT_EQ(DialogBoxIndirect(HINSTANCE(), &outer, hwnd, EndingDialog), 45);
  EXPECT_TRUE(IsWindowEnabled(hwnd)) << "the owner is enabled again";
}

TEST_F(Messages, DestructionSendsDestroyParentFirstAndNcDestroyChildFirst) {
  HWND child = CreateWindow(RecordingClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwnd,
                            HMENU(5), HINSTANCE());
  ASSERT_TRUE(child);
  Recorded().clear();
  DestroyWindow(hwnd);
  std::vector<std::pair<HWND, UINT>> order;
  for (const RecordedMessage& m : Recorded()) {
    if (m.message == WM_DESTROY || m.message == WM_NCDESTROY) order.push_back({m.hwnd, m.message});
  }
  std::vector<std::pair<HWND, UINT>> expected{
      {hwnd, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {hwnd, WM_NCDESTROY}};
  EXPECT_EQ(order, expected);
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(IsWindow(child));
}

// Invalidating a part of what is already invalid leaves the window's own area as it was, but
// still reaches a child under that part, and still asks for an erase not yet pending.
TEST_F(Messages, InvalidatingWithinTheInvalidAreaStillReachesChildrenAndErases) {
  HWND child = CreateWindow(RecordingClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, hwnd,
                            HMENU(6), HINSTANCE());
  ASSERT_TRUE(child);
  platform_test::PumpMessages();
  const RECT whole{0, 0, 100, 100}, part{5, 5, 40, 40}, away{60, 60, 80, 80};
  InvalidateRect(hwnd, &whole, FALSE);
  ValidateRect(child, nullptr);
  InvalidateRect(hwnd, &part, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(child, &update, FALSE)) << "the child under the part";
  EXPECT_EQ(update.right - update.left, 20);
  EXPECT_TRUE(GetUpdateRect(hwnd, &update, FALSE));
  EXPECT_EQ(update.right, 100);

  platform_test::PumpMessages();
  InvalidateRect(hwnd, &whole, FALSE);
  InvalidateRect(hwnd, &away, TRUE);
  Recorded().clear();
  platform_test::PumpMessages();
  int erased = 0;
  for (const RecordedMessage& m : Recorded())
    erased += m.hwnd == hwnd && m.message == WM_ERASEBKGND;
  EXPECT_EQ(erased, 1) << "the erase asked for within the invalid area";
}

// Taking rectangles out of an invalid area leaves what region arithmetic leaves, whether the
// area is one rectangle or more, the rectangle a band at a side, inside, across or outside.
TEST(InvalidAreas, TakingARectangleOutLeavesWhatRegionsLeave) {
  const QRect one(10, 20, 100, 40);
  const QRegion two = QRegion(one) + QRect(200, 20, 10, 10);
  const QRect cuts[] = {
      {0, 0, 30, 100},   {0, 20, 30, 40},  {10, 20, 1, 40},  {90, 0, 50, 100},
      {109, 20, 1, 40},  {40, 0, 10, 100}, {0, 0, 200, 100}, {10, 20, 100, 40},
      {0, 21, 30, 39},   {0, 20, 30, 39},  {300, 0, 10, 10}, {0, 0, 10, 100},
      {110, 0, 10, 100}, {50, 30, 10, 10}, {0, 30, 500, 5},  {0, 0, 0, 0},
  };
  for (const QRegion& start : {QRegion(one), two}) {
    for (const QRect& cut : cuts) {
      const int before = platform_internal::InvalidArea::WindowsWithArea();
      {
        platform_internal::InvalidArea area;
        area += start;
        area -= cut;
        EXPECT_EQ(area.region(), start - cut)
            << cut.x() << "," << cut.y() << " " << cut.width() << "x" << cut.height();
        EXPECT_EQ(platform_internal::InvalidArea::WindowsWithArea(),
                  before + ((start - cut).isEmpty() ? 0 : 1));
      }
      EXPECT_EQ(platform_internal::InvalidArea::WindowsWithArea(), before);
    }
  }
}

TEST_F(Messages, KeysBecomeKeyDownAndCharAfterTranslation) {
  SetFocus(hwnd);
  platform_test::PressKey(hwnd, '5', false, false, false, "5");
  platform_test::PressKey(hwnd, 'C', false, true, false, "\x03");
  platform_test::PumpMessages();
  std::vector<RecordedMessage> keys;
  for (const RecordedMessage& m : Recorded()) {
    if (m.message == WM_KEYDOWN || m.message == WM_CHAR) keys.push_back(m);
  }
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].message, WM_KEYDOWN);
  EXPECT_EQ(keys[0].wParam, '5');
  EXPECT_EQ(keys[1].message, WM_CHAR);
  EXPECT_EQ(keys[1].wParam, '5');
  EXPECT_EQ(keys[2].wParam, 'C');
  EXPECT_EQ(keys[3].message, WM_CHAR);
  EXPECT_EQ(keys[3].wParam, 3) << "Ctrl+C types character code 3";
}

// A message carries where the pointer was at the last pointer event, not where the pointer is
// when the message is posted (which the offscreen cursor never learns from sent events).
TEST_F(Messages, PostedMessagesCarryThePointerOfTheLastPointerEvent) {
  POINT client{7, 9};
  ClientToScreen(hwnd, &client);
  platform_test::ClickAt(hwnd, 7, 9);
  PostMessage(hwnd, kOne, 0, 0);
  std::vector<std::pair<UINT, POINT>> seen;
  MSG m;
  while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
    if (m.message == WM_LBUTTONDOWN || m.message == WM_LBUTTONUP || m.message == kOne)
      seen.push_back({m.message, m.pt});
    DispatchMessage(&m);
  }
  ASSERT_EQ(seen.size(), 3u);
  for (const auto& [message, pt] : seen) {
    EXPECT_EQ(pt.x, client.x) << "message " << message;
    EXPECT_EQ(pt.y, client.y) << "message " << message;
  }
}

// A look at an empty queue passes through Qt's loop only when Qt has something new (or a timer
// may be due); what Qt was given since its last pass is a message at the first look once the
// poll spacing is up, and what the program posts is one at the very next look.
TEST_F(Messages, ALookAtTheQueueSeesWhatQtWasGivenSinceItsLastPass) {
  platform_test::SetQtPassInterval(600 * 1000 * 1000);  // no pass for the time alone
  platform_test::SetQtPollSpacing(0);
  MSG m;
  for (int k = 0; k < 5; ++k)
    PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE);
  const int passes = platform_test::QtPasses();
  for (int k = 0; k < 10; ++k)
    EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(platform_test::QtPasses(), passes) << "Qt had nothing new: no pass through it";

  // While Qt's descriptors are not polled, a message the program posts is there at once.
  platform_test::SetQtPollSpacing(600 * 1000 * 1000);
  PostMessage(hwnd, kThree, 0, 0);
  EXPECT_TRUE(PeekMessage(&m, hwnd, kThree, kThree, PM_REMOVE));
  EXPECT_EQ(platform_test::QtPasses(), passes);

  const HWND h = hwnd;
  auto postThroughQt = [h] {
    QMetaObject::invokeMethod(
        qApp, [h] { PostMessage(h, kOne, 0, 0); }, Qt::QueuedConnection);
  };
  const struct {
    const char* what;
    std::function<void()> deliver;
  } cases[] = {
      {"an event posted on this thread", postThroughQt},
      // as the X connection's reader thread hands Qt what the server sent
      {"an event posted from another thread", [&] { std::thread(postThroughQt).join(); }},
  };
  for (const auto& c : cases) {
    platform_test::SetQtPollSpacing(600 * 1000 * 1000);
    c.deliver();
    EXPECT_FALSE(PeekMessage(&m, hwnd, kOne, kOne, PM_REMOVE)) << c.what << ": not yet polled";
    platform_test::SetQtPollSpacing(0);
    EXPECT_TRUE(PeekMessage(&m, hwnd, kOne, kOne, PM_REMOVE)) << c.what;
  }
  platform_test::SetQtPollSpacing(50);

  // A timer is served by the pass made when the interval is up.
  platform_test::SetQtPassInterval(1000);
  QTimer::singleShot(5, [h] { PostMessage(h, kTwo, 0, 0); });
  bool seen = false;
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!seen && std::chrono::steady_clock::now() < giveUp)
    seen = PeekMessage(&m, hwnd, kTwo, kTwo, PM_REMOVE);
  EXPECT_TRUE(seen) << "the timer's message";
}

// A pass through Qt's loop for its timers alone waits while a window waits to be painted, as
// timer messages come after painting; for the patience at most.
TEST_F(Messages, QtsTimersWaitWhileAPaintWaits) {
  platform_test::PumpMessages();  // nothing left to paint or to show
  platform_test::SetQtPollSpacing(0);
  platform_test::SetQtPassInterval(0);  // a timer may be due at every look
  platform_test::SetQtTimerPatience(600 * 1000 * 1000);
  MSG m;
  PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE);
  int passes = platform_test::QtPasses();
  PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE);
  EXPECT_EQ(platform_test::QtPasses(), passes + 1) << "nothing to paint: a pass for the timers";

  InvalidateRect(hwnd, nullptr, FALSE);
  passes = platform_test::QtPasses();
  EXPECT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_PAINT));
  EXPECT_EQ(platform_test::QtPasses(), passes) << "the paint comes first";

  platform_test::SetQtTimerPatience(0);
  EXPECT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(platform_test::QtPasses(), passes + 1) << "no patience left";
  platform_test::SetQtTimerPatience(100 * 1000);
  platform_test::SetQtPassInterval(1000);
  platform_test::SetQtPollSpacing(50);
}

TEST_F(Messages, KeypadKeysHaveTheirOwnVirtualKeys) {
  SetFocus(hwnd);
  platform_test::PressKey(hwnd, VK_NUMPAD0 + 7, false, false, false, "7");
  platform_test::PressKey(hwnd, VK_ADD, false, false, false, "+");
  platform_test::PumpMessages();
  std::vector<WPARAM> downs;
  for (const RecordedMessage& m : Recorded()) {
    if (m.message == WM_KEYDOWN) downs.push_back(m.wParam);
  }
  EXPECT_EQ(downs, (std::vector<WPARAM>{static_cast<WPARAM>(VK_NUMPAD0 + 7), VK_ADD}));
}

WNDPROC gButtonProc = nullptr;
int gErased = 0;
LRESULT SuperButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_ERASEBKGND) {
    ++gErased;
    return 1;
  }
  return CallWindowProc(gButtonProc, hwnd, message, wParam, lParam);
}

TEST_F(Messages, SuperclassOfButtonForwardsToTheButtonProcedure) {
  WNDCLASS wc;
  ASSERT_TRUE(GetClassInfo(HINSTANCE(), "BUTTON", &wc));
  gButtonProc = wc.lpfnWndProc;
  wc.lpfnWndProc = SuperButtonProc;
  wc.lpszClassName = "SuperButton";
  static bool registered = RegisterClass(&wc) != 0;
  ASSERT_TRUE(registered);
  HWND button = CreateWindow("superbutton", "&n", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40,
                             30, hwnd, HMENU(11), HINSTANCE());
  ASSERT_TRUE(button);
  Recorded().clear();
  gErased = 0;
  InvalidateRect(button, nullptr, TRUE);
  UpdateWindow(button);
  ASSERT_EQ(MessagesOf(hwnd, {WM_DRAWITEM}).size(), 1u);
  EXPECT_EQ(gErased, 1);
  // A click reaches the parent as BN_CLICKED from this control.
  platform_test::ClickAt(button, 5, 5);
  platform_test::PumpMessages();
  bool clicked = false;
  for (const RecordedMessage& m : Recorded()) {
    if (m.message == WM_COMMAND && m.wParam == 11 && LOWORD(m.lParam) == button.id &&
        HIWORD(m.lParam) == BN_CLICKED) {
      clicked = true;
    }
  }
  EXPECT_TRUE(clicked);
}

// A button whose drawing is off draws what changed meanwhile once, when drawing comes back: the
// focus and the press together as the pressed face, the focus alone as the focus look; with
// drawing on, a focus change is drawn at once.
TEST_F(Messages, AnOwnerDrawnButtonDrawsWhatChangedWhileDrawingWasOffOnce) {
  HWND button = CreateWindow("BUTTON", "5", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, 10, 10, 40, 30,
                             hwnd, HMENU(28), HINSTANCE());
  ASSERT_TRUE(button);
  platform_test::PumpMessages();
  std::vector<std::pair<UINT, UINT>> draws;  // action, state
  RecordingHook() = [&draws](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_DRAWITEM) return false;
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
    draws.emplace_back(item->itemAction, item->itemState & (ODS_SELECTED | ODS_FOCUS));
    *r = 1;
    return true;
  };
  using Draws = std::vector<std::pair<UINT, UINT>>;

  SendMessage(button, WM_SETREDRAW, FALSE, 0);
  SetFocus(button);
  SendMessage(button, BM_SETSTATE, 1, 0);
  EXPECT_TRUE(draws.empty());
  SendMessage(button, WM_SETREDRAW, TRUE, 0);
  EXPECT_EQ(draws, (Draws{{ODA_SELECT, ODS_SELECTED | ODS_FOCUS}}));
  SendMessage(button, BM_SETSTATE, 0, 0);

  SetFocus(hwnd);
  draws.clear();
  SendMessage(button, WM_SETREDRAW, FALSE, 0);
  SetFocus(button);
  SendMessage(button, WM_SETREDRAW, TRUE, 0);
  EXPECT_EQ(draws, (Draws{{ODA_FOCUS, ODS_FOCUS}}));

  draws.clear();
  SetFocus(hwnd);
  EXPECT_EQ(draws, (Draws{{ODA_FOCUS, 0}}));
  RecordingHook() = nullptr;
}

// A window that takes no keyboard from Qt gets Qt's focus (and assistive technology's) only
// where the focus rests when Qt next delivers events: a focus that goes there and comes back
// while the queue is served moves Qt's focus not at all.
TEST_F(Messages, QtsFocusFollowsOnlyWhereTheFocusRests) {
  HWND child = CreateWindow(RecordingClass(), "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwnd,
                            HMENU(1), HINSTANCE());
  platform_internal::WindowRecord* top = platform_internal::Win(hwnd);
  top->frame->activateWindow();
  SetFocus(hwnd);
  platform_test::PumpMessages();
  QWidget* topWidget = top->widget.data();
  QWidget* childWidget = platform_internal::Win(child)->widget.data();
  ASSERT_EQ(QApplication::focusWidget(), topWidget);

  SetFocus(child);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_EQ(QApplication::focusWidget(), topWidget);
  SetFocus(hwnd);
  platform_test::PumpMessages();
  EXPECT_EQ(QApplication::focusWidget(), topWidget);

  SetFocus(child);
  platform_test::PumpMessages();
  EXPECT_EQ(QApplication::focusWidget(), childWidget);
  EXPECT_EQ(GetFocus(), child);
}

// Drawing reaches the screen as a copy of the window's image, except where a control that Qt
// paints itself lies: there Qt repaints, so that the control stays over the image.
TEST_F(Messages, DrawingUnderAQtControlIsShownByAQtRepaint) {
  auto pushesRepainted = [this] {
    platform_test::RecordShown();
    HDC dc = GetDC(hwnd);
    RECT all{0, 0, 200, 150};
    FillRect(dc, &all, HBRUSH(GetStockObject(GRAY_BRUSH)));
    ReleaseDC(hwnd, dc);
    GdiFlush();
    QCoreApplication::processEvents();
    const bool shown = !platform_test::TakeShown(hwnd).empty();
    return shown ? platform_test::TakeRepaints(hwnd) : -1;
  };
  platform_test::PumpMessages();
  EXPECT_EQ(pushesRepainted(), 0);
  HWND button = CreateWindow("BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 10, 10, 60, 24,
                             hwnd, HMENU(1), HINSTANCE());
  ASSERT_TRUE(button);
  platform_test::PumpMessages();
  pushesRepainted();  // Qt's own first painting of the button
  EXPECT_GT(pushesRepainted(), 0);
  DestroyWindow(button);
  platform_test::PumpMessages();
  EXPECT_EQ(pushesRepainted(), 0);
}

TEST_F(Messages, MinimiseAndRestoreThroughSystemCommands) {
  SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hwnd));
  SendMessage(hwnd, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(hwnd));
  std::vector<WPARAM> kinds;
  for (const RecordedMessage& m : Recorded()) {
    if (m.message == WM_SIZE) kinds.push_back(m.wParam);
  }
  ASSERT_GE(kinds.size(), 2u);
  EXPECT_EQ(kinds.front(), SIZE_MINIMIZED);
  EXPECT_EQ(kinds.back(), SIZE_RESTORED);
}

TEST_F(Messages, MoveWindowResizesTheClientAndSendsSize) {
  MoveWindow(hwnd, 30, 40, 321, 234, TRUE);
  RECT w, c;
  GetWindowRect(hwnd, &w);
  GetClientRect(hwnd, &c);
  EXPECT_EQ(w.right - w.left, 321);
  EXPECT_EQ(w.bottom - w.top, 234);
  // The client area is the window less its frame, and WM_SIZE told its size.
  EXPECT_GT(c.right, 300);
  EXPECT_LE(c.right, 321);
  EXPECT_GT(c.bottom, 200);
  EXPECT_LE(c.bottom, 234);
  bool sized = false;
  for (const RecordedMessage& m : Recorded()) {
    sized |= m.message == WM_SIZE && LOWORD(m.lParam) == c.right && HIWORD(m.lParam) == c.bottom;
  }
  EXPECT_TRUE(sized);
}

}  // namespace

namespace {

// The program losing and regaining the activation reaches the top-level window as
// WM_ACTIVATEAPP, once per change.
TEST_F(Messages, ActivationChangesArriveAsActivateApp) {
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  platform_test::PumpMessages();
  Recorded().clear();
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  emit qApp->applicationStateChanged(Qt::ApplicationInactive);
  platform_test::PumpMessages();
  emit qApp->applicationStateChanged(Qt::ApplicationActive);
  platform_test::PumpMessages();
  std::vector<WPARAM> seen;
  for (const RecordedMessage& m : Recorded())
    if (m.hwnd == hwnd && m.message == WM_ACTIVATEAPP) seen.push_back(m.wParam);
  EXPECT_EQ(seen, (std::vector<WPARAM>{0, 1}));
}

}  // namespace

namespace {

LRESULT CrossProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The cursor over a child is the child's class cursor unless its parent answers WM_SETCURSOR
// itself; the parent's own class cursor shows only over the parent.
TEST_F(Messages, TheCursorOverAChildIsItsOwnUnlessTheParentTakesIt) {
  WNDCLASS wc;
  wc.lpfnWndProc = CrossProc;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_CROSS);
  wc.lpszClassName = "CrossChild";
  RegisterClass(&wc);
  HWND child = CreateWindow("CrossChild", "", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, hwnd, HMENU(1),
                            HINSTANCE());
  ASSERT_TRUE(child);
  auto cursorOver = [](HWND over) {
    SendMessage(over, WM_SETCURSOR, static_cast<WPARAM>(over), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    return GetCursor();
  };
  EXPECT_EQ(cursorOver(child), LoadCursor(HINSTANCE(), IDC_CROSS));
  EXPECT_EQ(cursorOver(hwnd), LoadCursor(HINSTANCE(), IDC_ARROW));
  RecordingHook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_SETCURSOR) return false;
    SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
    *r = TRUE;
    return true;
  };
  EXPECT_EQ(cursorOver(child), LoadCursor(HINSTANCE(), IDC_WAIT));
  DestroyWindow(child);
}

}  // namespace

namespace {

// A click on a child window of the program's own class leaves the keyboard where it was: the
// window that handles F1 and the other keys keeps them until the code moves the focus.
TEST_F(Messages, AClickOnAChildWindowDoesNotTakeTheFocus) {
  HWND child = CreateWindow(RecordingClass(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30, hwnd,
                            HMENU(1), HINSTANCE());
  ASSERT_TRUE(child);
  platform_internal::Win(hwnd)->frame->activateWindow();  // Qt focuses on a click only there
  SetFocus(hwnd);
  platform_test::PumpMessages();
  Recorded().clear();
  // A click as the window system makes it: Qt gives a widget the focus only on such a click.
  QTest::mouseClick(platform_internal::Win(child)->widget, Qt::LeftButton, {}, QPoint(5, 5));
  platform_test::PumpMessages();
  EXPECT_EQ(GetFocus(), hwnd);
  EXPECT_EQ(MessagesOf(child, {WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}))
      << "the child still gets its click";
  platform_test::PressKey(hwnd, VK_F1, true, false, false, "");
  platform_test::PumpMessages();
  EXPECT_EQ(MessagesOf(hwnd, {WM_KEYDOWN}).size(), 1u) << "Shift+F1 reaches the parent";
  EXPECT_TRUE(MessagesOf(child, {WM_KEYDOWN}).empty());
  SetFocus(child);
  EXPECT_EQ(GetFocus(), child) << "SetFocus still gives it the keyboard";
  DestroyWindow(child);
}

}  // namespace

namespace {

// A handle's record is found until the handle is removed, and a handle given out again finds
// its new record, not the one found under it before.
TEST(HandleTable, FindsEachHandlesCurrentRecordOnly) {
  platform_internal::HandleTable<int> table(1, 3);
  const uint16_t one = table.Add(std::make_unique<int>(1));
  const uint16_t two = table.Add(std::make_unique<int>(2));
  const uint16_t three = table.Add(std::make_unique<int>(3));
  ASSERT_EQ(*table.Get(two), 2);
  table.Remove(two);
  EXPECT_EQ(table.Get(two), nullptr);
  // The numbers have run out: the freed one is given out again.
  const uint16_t again = table.Add(std::make_unique<int>(4));
  EXPECT_EQ(again, two);
  EXPECT_EQ(*table.Get(again), 4);
  EXPECT_EQ(*table.Get(one), 1);
  EXPECT_EQ(*table.Get(three), 3);
  EXPECT_EQ(table.Get(0), nullptr);
}

// In a program window Qt's shortcuts are the menu bar's Alt+letter mnemonics: a key without Alt
// goes to the window whatever shortcut Qt holds for it, and an Alt+letter still finds its own.
TEST_F(Messages, OnlyAltKeysAreLookedUpAmongQtsShortcuts) {
  QWidget* frame = platform_internal::Win(hwnd)->frame;
  ASSERT_TRUE(frame);
  int plain = 0, withAlt = 0;
  QShortcut f5(
      QKeySequence(Qt::Key_F5), frame, [&plain] { ++plain; }, Qt::ApplicationShortcut);
  QShortcut altX(
      QKeySequence(Qt::ALT | Qt::Key_X), frame, [&withAlt] { ++withAlt; }, Qt::ApplicationShortcut);
  SetFocus(hwnd);
  platform_test::PumpMessages();
  Recorded().clear();
  QTest::keyClick(platform_internal::Win(hwnd)->widget, Qt::Key_F5);
  QTest::keyClick(platform_internal::Win(hwnd)->widget, Qt::Key_X, Qt::AltModifier);
  platform_test::PumpMessages();
  EXPECT_EQ(plain, 0);
  EXPECT_EQ(MessagesOf(hwnd, {WM_KEYDOWN}), (std::vector<UINT>{WM_KEYDOWN})) << "F5 reaches it";
  EXPECT_EQ(withAlt, 1);
}

}  // namespace
