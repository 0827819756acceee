// Drawing on a screen of two device pixels per unit: the layer's coordinates stay logical, and
// text and lines reach the screen at its own resolution, not as pixels doubled from an image of
// one pixel per unit.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <cstdlib>
#include <cstring>

#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

// Before the application exists: the scale factor of a HiDPI screen.
const bool scaled = setenv("QT_SCALE_FACTOR", "2", 1) == 0;

QWidget* FrameTitled(const char* title) {
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == title && top->isVisible()) return top;
  return nullptr;
}

TEST(HiDpi, TextAndLinesAreDrawnAtTheScreensResolution) {
  ASSERT_TRUE(scaled);
  HWND window = CreateWindow(RecordingClass(), "Scaled", WS_POPUP, 0, 0, 200, 100, HWND(), HMENU(),
                             HINSTANCE());
  ASSERT_TRUE(window);
  ShowWindow(window, SW_SHOW);
  platform_test::PumpMessages();
  QWidget* frame = FrameTitled("Scaled");
  ASSERT_TRUE(frame);
  ASSERT_EQ(frame->devicePixelRatioF(), 2.0);

  HDC dc = GetDC(window);
  RECT all = {0, 0, 200, 100};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  LOGFONT lf;
  lf.lfHeight = -40;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT old = SelectObject(dc, CreateFontIndirect(&lf));
  TextOut(dc, 10, 10, "8", 1);
  SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
  MoveTo(dc, 150, 10);
  LineTo(dc, 150, 90);
  // The layer's answers are in logical pixels, as at one pixel per unit.
  EXPECT_EQ(GetPixel(dc, 150, 50), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 151, 50), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 149, 50), RGB(255, 255, 255));
  DeleteObject(SelectObject(dc, old));
  ReleaseDC(window, dc);
  platform_test::PumpMessages();

  const QImage shown = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(shown.width(), 400);
  // The line is one unit wide: the two device columns of logical column 150, and no more.
  const int y = 100;
  EXPECT_EQ(qGray(shown.pixel(300, y)), 0);
  EXPECT_EQ(qGray(shown.pixel(301, y)), 0);
  EXPECT_EQ(qGray(shown.pixel(299, y)), 255);
  EXPECT_EQ(qGray(shown.pixel(302, y)), 255);
  // The glyph's edges fall between the device pixels of one unit: doubled pixels would make
  // every aligned square of four pixels one colour.
  int inked = 0, split = 0;
  for (int by = 0; by < 120; by += 2) {
    for (int bx = 0; bx < 100; bx += 2) {
      const QRgb a = shown.pixel(bx, by), b = shown.pixel(bx + 1, by), c = shown.pixel(bx, by + 1),
                 d = shown.pixel(bx + 1, by + 1);
      if (qGray(a) < 128) ++inked;
      if (a != b || a != c || a != d) ++split;
    }
  }
  EXPECT_GT(inked, 50) << "no glyph drawn";
  EXPECT_GT(split, 20) << "the glyph is a doubled pixel pattern";
  DestroyWindow(window);
}

}  // namespace
