// Pushing drawn pixels to the screen under Xvfb, where Qt's store of a window's pixels is memory
// shared with the X server.
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>

#include "platform/test_hooks.h"
#include "platform/window_internal.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

// Qt makes a window's store at its first paint, which waits for the server's first expose of the
// window: a push made before it has no store to go into, and the screen keeps showing what lay
// under the window. So each test draws only once the server has mapped and exposed the window
// and Qt has painted it.
void WaitUntilExposed(HWND hwnd) {
  QWidget* top = platform_internal::Win(hwnd)->widget->window();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
  platform_test::PumpMessages();
}

class Presenting : public testing::Test {
 protected:
  void SetUp() override {
    hwnd = CreateWindow(RecordingClass(), "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 200,
                        150, HWND(), HMENU(), HINSTANCE());
    ASSERT_TRUE(hwnd);
    WaitUntilExposed(hwnd);
  }
  void TearDown() override {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    platform_test::PumpMessages();
  }
  void Draw(int stock) {
    HDC dc = GetDC(hwnd);
    RECT r{20, 20, 60, 50};
    FillRect(dc, &r, HBRUSH(GetStockObject(stock)));
    ReleaseDC(hwnd, dc);
  }
  HWND hwnd;
};

// A second client that holds the X server: it serves no other client until let go.
xcb_connection_t* HoldTheServer() {
  xcb_connection_t* other = xcb_connect(qgetenv("DISPLAY").constData(), nullptr);
  if (xcb_connection_has_error(other)) return other;
  xcb_grab_server(other);
  std::free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
  return other;
}

// A request answered: the server has handled every request the connection sent before it.
void RoundTrip(xcb_connection_t* x) {
  std::free(xcb_get_input_focus_reply(x, xcb_get_input_focus(x), nullptr));
}

// The sequence number the connection gives its next request.
unsigned NextRequest(xcb_connection_t* x) {
  const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(x);
  xcb_discard_reply(x, cookie.sequence);
  return cookie.sequence + 1;
}

// The colour the X server shows at a point of a window's client area.
uint32_t ScreenPixel(xcb_connection_t* x, HWND hwnd, QPoint at) {
  platform_internal::WindowRecord* w = platform_internal::Win(hwnd);
  const QPoint inTop = w->widget->mapTo(w->widget->window(), at);
  xcb_get_image_reply_t* image =
      xcb_get_image_reply(x,
                          xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                        static_cast<xcb_drawable_t>(w->widget->window()->winId()),
                                        inTop.x(), inTop.y(), 1, 1, 0xFFFFFFFF),
                          nullptr);
  uint32_t pixel = 0;
  if (image) std::memcpy(&pixel, xcb_get_image_data(image), sizeof pixel);
  std::free(image);
  return pixel & 0xFFFFFF;
}

// A push the screen may still be reading is not drawn over while a program runs: in a window
// that keeps an image of its own (one with a control Qt paints, or where Qt's store is not
// shared memory), the next copy waits for the server's answer instead of a round trip, and then
// reaches the screen. The server is held by another client meanwhile, so a round trip here would
// never end.
TEST_F(Presenting, ACopyOverAnUnreadPushWaitsForTheServerWithoutARoundTrip) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) GTEST_SKIP() << "not on X";
  platform_internal::WindowRecord* w = platform_internal::Win(hwnd);
  ASSERT_TRUE(w && w->widget);
  platform_test::ShareStores(false);
  // Nothing pushed is left unread, Qt's own pushes included.
  Draw(GRAY_BRUSH);
  platform_internal::PresentDrawn(false);
  platform_internal::SettlePresented();
  xcb_connection_t* other = HoldTheServer();
  ASSERT_FALSE(xcb_connection_has_error(other));

  platform_test::RecordShown();
  Draw(BLACK_BRUSH);
  platform_internal::PresentDrawn(false, true);
  EXPECT_EQ(platform_test::TakeShown(hwnd).size(), 1u);
  Draw(WHITE_BRUSH);
  platform_internal::PresentDrawn(false, true);
  EXPECT_TRUE(platform_test::TakeShown(hwnd).empty());
  EXPECT_FALSE(w->unpresented.isEmpty());

  xcb_ungrab_server(other);
  xcb_flush(other);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!w->unpresented.isEmpty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    platform_internal::PresentDrawn(false, true);
  }
  EXPECT_EQ(platform_test::TakeShown(hwnd).size(), 1u);
  EXPECT_FALSE(platform_test::ScreenSettled());  // copied without Qt's wait
  EXPECT_FALSE(platform_test::PixelsInStore(hwnd));
  platform_test::ShareStores(true);

  // The screen shows the second drawing, read through the other client once the server has
  // handled what this one sent: the server keeps no order between two clients' requests.
  RoundTrip(x11->connection());
  const QPoint at = w->widget->mapTo(w->widget->window(), QPoint(40, 35));
  xcb_get_image_reply_t* image =
      xcb_get_image_reply(other,
                          xcb_get_image(other, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                        static_cast<xcb_drawable_t>(w->widget->window()->winId()),
                                        at.x(), at.y(), 1, 1, 0xFFFFFFFF),
                          nullptr);
  ASSERT_TRUE(image);
  uint32_t pixel = 0;
  std::memcpy(&pixel, xcb_get_image_data(image), sizeof pixel);
  EXPECT_EQ(pixel & 0xFFFFFF, 0xFFFFFFu);
  std::free(image);
  xcb_disconnect(other);
}

// A push copies the drawn area, and only it, to where the client area lies in the window below
// its menu bar: into Qt's store for a window with an image of its own, through the view for one
// that shares the store.
TEST_F(Presenting, APushLandsWhereTheClientAreaLies) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) GTEST_SKIP() << "not on X";
  for (bool share : {false, true}) {
    platform_test::ShareStores(share);
    HWND window = CreateWindow(RecordingClass(), "Test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                               200, 150, HWND(), HMENU(), HINSTANCE());
    HMENU menu = CreateMenu();
    AppendMenu(menu, MF_STRING, 1, "&File");
    SetMenu(window, menu);
    WaitUntilExposed(window);
    QWidget* client = platform_internal::Win(window)->widget;
    ASSERT_GT(client->mapTo(client->window(), QPoint()).y(), 0);
    HDC dc = GetDC(window);
    RECT all{0, 0, 100, 80};
    FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    RECT black{20, 20, 60, 50};
    FillRect(dc, &black, HBRUSH(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(window, dc);
    platform_internal::PresentDrawn(false);
    platform_internal::SettlePresented();
    EXPECT_EQ(platform_test::PixelsInStore(window), share);
    const std::pair<QPoint, uint32_t> pixels[] = {
        {{20, 20}, 0x000000}, {{59, 49}, 0x000000}, {{19, 20}, 0xFFFFFF},
        {{60, 49}, 0xFFFFFF}, {{20, 19}, 0xFFFFFF}, {{59, 50}, 0xFFFFFF},
    };
    for (const auto& [at, colour] : pixels)
      EXPECT_EQ(ScreenPixel(x11->connection(), window, at), colour)
          << (share ? "shared " : "own ") << at.x() << "," << at.y();
    DestroyWindow(window);
    platform_test::PumpMessages();
  }
  platform_test::ShareStores(true);
}

// A window whose pixels are all its own keeps one copy of them: its image is a view into Qt's
// store once that is there. Qt's repaint of the window leaves them, a change of size keeps them,
// and what is drawn after it reaches the screen.
TEST_F(Presenting, AWindowKeepsOneCopyOfItsPixels) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) GTEST_SKIP() << "not on X";
  xcb_connection_t* x = x11->connection();
  Draw(BLACK_BRUSH);
  platform_internal::PresentDrawn(false);
  platform_internal::SettlePresented();
  ASSERT_TRUE(platform_test::PixelsInStore(hwnd));
  platform_internal::Win(hwnd)->frame->repaint();
  EXPECT_EQ(ScreenPixel(x, hwnd, QPoint(40, 35)), 0x000000u) << "Qt's repaint";

  MoveWindow(hwnd, 10, 10, 320, 260, TRUE);
  platform_test::PumpMessages();
  HDC dc = GetDC(hwnd);
  RECT grown{250, 180, 270, 200};
  FillRect(dc, &grown, HBRUSH(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
  platform_internal::PresentDrawn(false);
  platform_internal::SettlePresented();
  EXPECT_TRUE(platform_test::PixelsInStore(hwnd));
  EXPECT_EQ(ScreenPixel(x, hwnd, QPoint(260, 190)), 0x000000u) << "drawn after growing";
  EXPECT_EQ(ScreenPixel(x, hwnd, QPoint(40, 35)), 0x000000u) << "kept as it grew";
}

// Drawing over a push the server may still be reading waits for the server's answer to the
// request sent after it, as Qt waits before it paints its store: the screen never reads a
// drawing half made. The server is held by another client until a second thread lets it go.
TEST_F(Presenting, DrawingOverAnUnreadPushWaitsForTheServer) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) GTEST_SKIP() << "not on X";
  Draw(GRAY_BRUSH);
  platform_internal::PresentDrawn(false);
  platform_internal::SettlePresented();
  ASSERT_TRUE(platform_test::PixelsInStore(hwnd));
  xcb_connection_t* other = HoldTheServer();
  ASSERT_FALSE(xcb_connection_has_error(other));
  Draw(BLACK_BRUSH);  // the gray push has been read: no wait
  platform_internal::PresentDrawn(false, true);

  std::atomic<bool> letGo{false};
  std::thread releaser([other, &letGo] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    letGo = true;
    xcb_ungrab_server(other);
    xcb_flush(other);
  });
  Draw(WHITE_BRUSH);
  EXPECT_TRUE(letGo) << "drawn while the server could still read the black push";
  releaser.join();
  platform_internal::PresentDrawn(false);
  platform_internal::SettlePresented();
  EXPECT_EQ(ScreenPixel(other, hwnd, QPoint(40, 35)), 0xFFFFFFu);
  xcb_disconnect(other);
}

// Letting the screen read a push waits for the answer to the request sent after it: settling
// sends no request of its own (Qt's wait would send one and wait for its answer).
TEST_F(Presenting, SettlingAPushSendsNoRequestOfItsOwn) {
  auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11) GTEST_SKIP() << "not on X";
  xcb_connection_t* x = x11->connection();
  Draw(GRAY_BRUSH);
  platform_internal::PresentDrawn(false);
  EXPECT_FALSE(platform_test::ScreenSettled());
  const unsigned before = NextRequest(x);
  platform_internal::SettlePresented();
  EXPECT_EQ(NextRequest(x), before + 1);  // the one NextRequest sent
  EXPECT_TRUE(platform_test::ScreenSettled());

  // The next copy is not held up: it reaches the screen while the server is held.
  xcb_connection_t* other = HoldTheServer();
  ASSERT_FALSE(xcb_connection_has_error(other));
  platform_test::RecordShown();
  Draw(BLACK_BRUSH);
  platform_internal::PresentDrawn(false, true);
  EXPECT_EQ(platform_test::TakeShown(hwnd).size(), 1u);
  xcb_ungrab_server(other);
  xcb_flush(other);
  xcb_disconnect(other);
}

}  // namespace
