// GDI: shapes and brushes land on the pixels they should, the anisotropic mapping flips y, the
// raster operations combine as named, and fonts get the heights asked for; a symbol face draws
// "S" differently from the sans face.
#include <gtest/gtest.h>

#include <QFontInfo>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <utility>

#include "platform/gdi_internal.h"
#include "platform/test_hooks.h"
#include "platform/window_internal.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

class Gdi : public testing::Test {
 protected:
  void SetUp() override {
    hwnd = CreateWindow(RecordingClass(), "Pixels", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 240,
                        200, HWND(), HMENU(), HINSTANCE());
    ASSERT_TRUE(hwnd);
    platform_test::PumpMessages();
    dc = GetDC(hwnd);
    RECT r{0, 0, 200, 160};
    FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  }
  void TearDown() override {
    ReleaseDC(hwnd, dc);
    DestroyWindow(hwnd);
  }
  HWND hwnd;
  HDC dc;
};

TEST_F(Gdi, PolygonFillsItsInsideWithTheBrushAndLeavesTheOutside) {
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  HBRUSH old = SelectObject(dc, red);
  SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
  POINT triangle[3] = {{10, 10}, {110, 10}, {10, 110}};
  Polygon(dc, triangle, 3);
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 50, 40), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 100, 100), RGB(255, 255, 255)) << "beyond the hypotenuse";
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
  SelectObject(dc, old);
  EXPECT_TRUE(DeleteObject(red));
}

// A context draws every call with one painter, begun by the first call that lands inside its
// area; a shape wholly outside the area BeginPaint opened begins nothing. Another context on
// the same window takes the image over and gives it back.
TEST_F(Gdi, AContextPaintsWithOnePainterAndSkipsShapesOutsideItsArea) {
  RECT area{10, 10, 40, 40};
  InvalidateRect(hwnd, &area, FALSE);
  PAINTSTRUCT ps;
  HDC paint = BeginPaint(hwnd, &ps);
  const int before = platform_test::PaintersBegun();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  SelectObject(paint, red);
  POINT away[3] = {{100, 100}, {150, 100}, {100, 150}};
  Polygon(paint, away, 3);
  RECT far{120, 20, 160, 60};
  FillRect(paint, &far, red);
  EXPECT_EQ(platform_test::PaintersBegun(), before) << "nothing inside the area: no painter";
  RECT left{10, 10, 25, 40}, right{25, 10, 40, 40};
  FillRect(paint, &left, red);
  FillRect(paint, &right, red);
  POINT inside[3] = {{12, 12}, {30, 12}, {12, 30}};
  Polygon(paint, inside, 3);
  EXPECT_EQ(platform_test::PaintersBegun(), before + 1);
  EndPaint(hwnd, &ps);
  SelectObject(paint, HBRUSH(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 35, 35), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 120, 110), RGB(255, 255, 255)) << "outside the area nothing changed";
  RECT back{60, 60, 70, 70};
  FillRect(dc, &back, red);
  EXPECT_EQ(GetPixel(dc, 65, 65), RGB(255, 0, 0)) << "the first context draws again";
  EXPECT_TRUE(DeleteObject(red));
}

// A call leaves the painter as it found it: an inverting blit does not turn the next fill into
// an inversion.
// A window context's painter is left begun for the next context on the window, which paints
// with its own clip.
TEST_F(Gdi, TheNextContextTakesTheLastPainterWithItsOwnClip) {
  auto paint = [this](RECT area, COLORREF color) {
    InvalidateRect(hwnd, &area, FALSE);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HBRUSH brush = CreateSolidBrush(color);
    RECT all{0, 0, 200, 160};
    FillRect(hdc, &all, brush);
    EndPaint(hwnd, &ps);
    DeleteObject(brush);
  };
  const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
  paint(RECT{10, 10, 50, 50}, red);
  const int made = platform_test::PaintersMade();
  const int begun = platform_test::PaintersBegun();
  paint(RECT{30, 30, 70, 70}, blue);
  EXPECT_EQ(platform_test::PaintersMade(), made) << "the last context's painter";
  EXPECT_EQ(platform_test::PaintersBegun(), begun + 1);
  EXPECT_EQ(GetPixel(dc, 20, 20), red);
  EXPECT_EQ(GetPixel(dc, 40, 40), blue);
  EXPECT_EQ(GetPixel(dc, 60, 60), blue);
  EXPECT_EQ(GetPixel(dc, 80, 80), RGB(255, 255, 255)) << "outside the second context's area";

  // A copy of the window's image taken between two paints keeps its pixels.
  const QImage held = platform_internal::Win(hwnd)->image;
  paint(RECT{100, 100, 120, 120}, green);
  EXPECT_EQ(GetPixel(dc, 110, 110), green);
  EXPECT_EQ(held.pixel(110, 110), QColor(Qt::white).rgb());
  EXPECT_EQ(held.pixel(40, 40), QColor(Qt::blue).rgb());
}

TEST_F(Gdi, ACallLeavesNoStateToTheNext) {
  SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
  PatBlt(dc, 0, 0, 20, 20, PATINVERT);
  EXPECT_EQ(GetPixel(dc, 5, 5), RGB(0, 0, 0));
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{30, 30, 50, 50};
  FillRect(dc, &r, red);
  EXPECT_EQ(GetPixel(dc, 40, 40), RGB(255, 0, 0));

  // Text clipped to its rectangle, in a colour, then a fill and a polygon beside it with the
  // black pen: neither the text's clip nor its colour reach them.
  SetTextColor(dc, RGB(0, 0, 255));
  RECT text{60, 10, 64, 30};
  DrawText(dc, "8", -1, &text, DT_SINGLELINE);
  RECT beside{100, 10, 110, 20};
  FillRect(dc, &beside, red);
  EXPECT_EQ(GetPixel(dc, 105, 15), RGB(255, 0, 0));
  SelectObject(dc, HPEN(GetStockObject(BLACK_PEN)));
  SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
  Rectangle(dc, 120, 10, 140, 30);
  EXPECT_EQ(GetPixel(dc, 120, 20), RGB(0, 0, 0));
  EXPECT_TRUE(DeleteObject(red));
}

// The window's image is replaced when the window grows; a context open across the change draws
// on the new image.
TEST_F(Gdi, AContextOpenWhileTheWindowGrowsDrawsOnTheNewImage) {
  RECT first{0, 0, 10, 10};
  FillRect(dc, &first, HBRUSH(GetStockObject(BLACK_BRUSH)));
  MoveWindow(hwnd, 0, 0, 400, 320, TRUE);
  platform_test::PumpMessages();
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{300, 220, 320, 240};
  FillRect(dc, &r, red);
  EXPECT_EQ(GetPixel(dc, 310, 230), RGB(255, 0, 0));
  EXPECT_TRUE(DeleteObject(red));
}

// A plain copy of pixels lands only inside the area BeginPaint opened, and begins no painter on
// the window's image; a copy with another raster operation still does.
TEST_F(Gdi, APlainCopyKeepsToTheAreaWithoutAPainter) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 40, 40);
  SelectObject(mem, bitmap);
  RECT all{0, 0, 40, 40};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(mem, &all, red);
  SetPixel(mem, 0, 0, RGB(0, 0, 255));
  SetPixel(mem, 39, 39, RGB(0, 255, 0));

  RECT area{20, 20, 50, 50};
  InvalidateRect(hwnd, &area, FALSE);
  PAINTSTRUCT ps;
  HDC paint = BeginPaint(hwnd, &ps);
  const int before = platform_test::PaintersBegun();
  BitBlt(paint, 10, 10, 40, 40, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(platform_test::PaintersBegun(), before);
  BitBlt(paint, 10, 10, 40, 40, mem, 0, 0, SRCAND);
  EXPECT_EQ(platform_test::PaintersBegun(), before + 1);
  EndPaint(hwnd, &ps);
  const std::pair<POINT, COLORREF> pixels[] = {
      {{10, 10}, RGB(255, 255, 255)},  // the source's corner, outside the area
      {{19, 30}, RGB(255, 255, 255)},  // just left of the area
      {{20, 20}, RGB(255, 0, 0)},      // the area's corner
      {{49, 49}, RGB(0, 255, 0)},      // the source's last pixel, the area's last
      {{50, 30}, RGB(255, 255, 255)},  // just right of the area
  };
  for (const auto& [at, colour] : pixels)
    EXPECT_EQ(GetPixel(dc, at.x, at.y), colour) << at.x << "," << at.y;
  DeleteDC(mem);
  DeleteObject(bitmap);
  DeleteObject(red);
}

// A blit reads its source as it was before the blit: from another bitmap where the pixels lie
// (an area inside it, at its offset), within one image as if copied first, however the areas
// overlap.
TEST_F(Gdi, ABlitReadsItsSourceAsItWasBeforeIt) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
  SelectObject(mem, bitmap);
  RECT all{0, 0, 8, 8};
  FillRect(mem, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SetPixel(mem, 6, 5, RGB(0, 0, 255));
  BitBlt(dc, 30, 30, 3, 3, mem, 5, 4, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 31, 31), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 30, 30), RGB(255, 255, 255));

  for (int y = 0; y < 10; ++y)
    SetPixel(dc, 5, y, RGB(20 * y, 0, 0));
  BitBlt(dc, 5, 3, 1, 10, dc, 5, 0, SRCCOPY);  // three rows down, over itself
  for (int y = 0; y < 10; ++y)
    EXPECT_EQ(GetPixel(dc, 5, y + 3), RGB(20 * y, 0, 0)) << y;
  DeleteDC(mem);
  DeleteObject(bitmap);
}

TEST_F(Gdi, PatternBrushTilesItsBitmap) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 2);
  SelectObject(mem, bitmap);
  SetPixel(mem, 0, 0, RGB(0, 0, 255));
  SetPixel(mem, 1, 1, RGB(0, 0, 255));
  SetPixel(mem, 1, 0, RGB(255, 255, 0));
  SetPixel(mem, 0, 1, RGB(255, 255, 0));
  DeleteDC(mem);
  HBRUSH pattern = CreatePatternBrush(bitmap);
  ASSERT_TRUE(pattern);
  // The pattern starts at the brush origin.
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  SetBrushOrg(dc, origin.x, origin.y);
  RECT r{20, 20, 60, 60};
  FillRect(dc, &r, pattern);
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 21, 20), RGB(255, 255, 0));
  EXPECT_EQ(GetPixel(dc, 21, 21), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 60, 60), RGB(255, 255, 255)) << "right and bottom edges stay outside";
  DeleteObject(pattern);
  DeleteObject(bitmap);
}

TEST_F(Gdi, APatternAfterOtherDrawingFollowsTheBrushOriginOnTheScreen) {
  // At odd screen coordinates, so that a pattern tiled from the client's corner instead of the
  // screen's shows; the context draws a solid fill and a copy before its first pattern.
  SetWindowPos(hwnd, HWND(), 13, 17, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  platform_test::PumpMessages();
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 2, 1);
  SelectObject(mem, bitmap);
  SetPixel(mem, 0, 0, RGB(0, 0, 255));
  SetPixel(mem, 1, 0, RGB(255, 255, 0));
  HBRUSH pattern = CreatePatternBrush(bitmap);
  ASSERT_TRUE(pattern);
  RECT all{0, 0, 80, 80};
  FillRect(dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
  BitBlt(dc, 0, 0, 2, 1, mem, 0, 0, SRCCOPY);
  POINT origin{0, 0};
  ClientToScreen(hwnd, &origin);
  ASSERT_EQ(origin.x % 2, 1);
  for (int shift : {0, 1}) {
    SetBrushOrg(dc, origin.x + shift, origin.y);
    RECT r{20, 20, 60, 60};
    FillRect(dc, &r, pattern);
    EXPECT_EQ(GetPixel(dc, 20, 20), shift ? RGB(255, 255, 0) : RGB(0, 0, 255)) << shift;
    EXPECT_EQ(GetPixel(dc, 21, 20), shift ? RGB(0, 0, 255) : RGB(255, 255, 0)) << shift;
  }
  DeleteDC(mem);
  DeleteObject(pattern);
  DeleteObject(bitmap);
}

TEST_F(Gdi, AMovedWindowIsDrawnAgainWholeWithItsPatternsAligned) {
  // Patterns follow the screen: a window the window manager moves after it drew itself is
  // drawn again, or a control repainted later would break the pattern around it.
  platform_test::PumpMessages();
  ValidateRect(hwnd, nullptr);
  Recorded().clear();
  SetWindowPos(hwnd, HWND(), 13, 17, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  platform_test::PumpMessages();
  EXPECT_EQ(MessagesOf(hwnd, {WM_PAINT}).size(), 1u);
}

TEST_F(Gdi, HatchBrushDrawsLinesOverTheBackgroundColour) {
  HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0));
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 255, 0));
  RECT r{0, 0, 32, 32};
  FillRect(dc, &r, hatch);
  int red = 0, green = 0;
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      COLORREF c = GetPixel(dc, x, y);
      red += c == RGB(255, 0, 0);
      green += c == RGB(0, 255, 0);
    }
  }
  EXPECT_GT(red, 50);
  EXPECT_GT(green, 500);
  EXPECT_EQ(red + green, 32 * 32);
  DeleteObject(hatch);
}

TEST_F(Gdi, AnisotropicMappingFlipsY) {
  // Logical y 0..1000 from the bottom (y = 100) to the top (y = 0) of a 100-pixel square.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 1, 0);
  SetWindowExt(dc, 9, 1000);
  SetViewportExt(dc, 100, -100);
  SetViewportOrg(dc, 0, 100);
  POINT p[2] = {{1, 0}, {10, 1000}};
  LPtoDP(dc, p, 2);
  EXPECT_EQ(p[0].x, 0);
  EXPECT_EQ(p[0].y, 100);
  EXPECT_EQ(p[1].x, 100);
  EXPECT_EQ(p[1].y, 0);
  HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  SelectObject(dc, blue);
  SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
  POINT low[4] = {{1, 0}, {10, 0}, {10, 200}, {1, 200}};  // the lowest fifth
  Polygon(dc, low, 4);
  SetMapMode(dc, MM_TEXT);
  SetWindowOrg(dc, 0, 0);
  SetViewportOrg(dc, 0, 0);
  EXPECT_EQ(GetPixel(dc, 50, 95), RGB(0, 0, 255)) << "low logical y is near the bottom";
  EXPECT_EQ(GetPixel(dc, 50, 10), RGB(255, 255, 255));
  SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
  DeleteObject(blue);
}

TEST_F(Gdi, RasterOperationsCombineAsNamed) {
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, 4, 1);
  SelectObject(mem, bitmap);
  SetPixel(mem, 0, 0, RGB(255, 255, 255));
  SetPixel(mem, 1, 0, RGB(0, 0, 0));
  SetPixel(mem, 2, 0, RGB(0xF0, 0x0F, 0xFF));
  SetPixel(mem, 3, 0, RGB(0x12, 0x34, 0x56));
  RECT r{0, 0, 40, 10};
  HBRUSH grey = CreateSolidBrush(RGB(0x3C, 0xC3, 0x81));
  FillRect(dc, &r, grey);
  // Source AND destination: white keeps the destination, black clears it.
  BitBlt(dc, 0, 0, 4, 1, mem, 0, 0, SRCAND);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x3C, 0xC3, 0x81));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0x30, 0x03, 0x81));
  // Copy.
  BitBlt(dc, 0, 2, 4, 1, mem, 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 3, 2), RGB(0x12, 0x34, 0x56));
  // Destination AND pattern.
  HBRUSH mask = CreateSolidBrush(RGB(0x0F, 0xF0, 0x55));
  SelectObject(dc, mask);
  PatBlt(dc, 10, 0, 4, 4, DPa);
  EXPECT_EQ(GetPixel(dc, 11, 1), RGB(0x0C, 0xC0, 0x01));
  // Stretching copies each source pixel over a block.
  StretchBlt(dc, 20, 0, 8, 2, mem, 0, 0, 4, 1, SRCCOPY);
  EXPECT_EQ(GetPixel(dc, 21, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 22, 0), RGB(0, 0, 0));
  SelectObject(dc, HBRUSH(GetStockObject(WHITE_BRUSH)));
  DeleteObject(mask);
  DeleteObject(grey);
  DeleteDC(mem);
  DeleteObject(bitmap);
}

TEST_F(Gdi, ChildWindowsDrawInTheirOwnClientCoordinatesClipped) {
  HWND child = CreateWindow(RecordingClass(), "", WS_CHILD | WS_VISIBLE, 50, 40, 20, 20, hwnd,
                            HMENU(3), HINSTANCE());
  HDC c = GetDC(child);
  RECT all{-100, -100, 100, 100};
  FillRect(c, &all, HBRUSH(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, c);
  EXPECT_EQ(GetPixel(dc, 50, 40), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 69, 59), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(dc, 70, 40), RGB(255, 255, 255)) << "clipped to the child";
  EXPECT_EQ(GetPixel(dc, 49, 40), RGB(255, 255, 255));
  DestroyWindow(child);
}

struct HeightCase {
  const char* face;
  int height;
};

class FontHeights : public Gdi, public testing::WithParamInterface<HeightCase> {};

TEST_P(FontHeights, NegativeGivesCharacterHeightPositiveGivesCellHeight) {
  const HeightCase& c = GetParam();
  LOGFONT lf;
  lf.lfHeight = static_cast<int16_t>(c.height);
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", c.face);
  HFONT font = CreateFontIndirect(&lf);
  HFONT old = SelectObject(dc, font);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  if (c.height < 0) {
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, -c.height, 1);
  } else {
    EXPECT_NEAR(tm.tmHeight, c.height, 1);
  }
  EXPECT_GT(tm.tmAveCharWidth, 0);
  SelectObject(dc, old);
  DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(Faces, FontHeights,
                         testing::Values(HeightCase{"Arial", -12}, HeightCase{"Arial", 20},
                                         HeightCase{"Arial", -31}, HeightCase{"Symbol", 17},
                                         HeightCase{"Symbol", -9}, HeightCase{"", 13}));

TEST_F(Gdi, ArialIsServedByLiberationSansAndSymbolBySymbolEncodedFace) {
  LOGFONT lf;
  lf.lfHeight = -20;
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
  HFONT arial = CreateFontIndirect(&lf);
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Symbol");
  HFONT symbol = CreateFontIndirect(&lf);
  char face[LF_FACESIZE];
  TEXTMETRIC tm;
  SelectObject(dc, arial);
  GetTextFace(dc, sizeof face, face);
  EXPECT_STREQ(face, "Liberation Sans");
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmCharSet, ANSI_CHARSET);
  SelectObject(dc, symbol);
  GetTextFace(dc, sizeof face, face);
  std::string upper = face;
  for (char& ch : upper)
    ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
  EXPECT_NE(upper.find("SYMBOL"), std::string::npos) << face;
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(tm.tmCharSet, SYMBOL_CHARSET);
  SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
  DeleteObject(arial);
  DeleteObject(symbol);
}

// The pixels an "S" leaves, as a string of 0 and 1.
std::string Glyph(HDC dc, HFONT font) {
  RECT r{0, 0, 40, 40};
  FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 5, 5, "S", 1);
  std::string bits;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x)
      bits += GetPixel(dc, x, y) == RGB(255, 255, 255) ? '0' : '1';
  }
  SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
  return bits;
}

TEST_F(Gdi, SInTheSymbolFaceIsNotTheSansS) {
  LOGFONT lf;
  lf.lfHeight = -24;
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
  HFONT sans = CreateFontIndirect(&lf);
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Symbol");
  HFONT symbol = CreateFontIndirect(&lf);
  std::string s1 = Glyph(dc, sans), s2 = Glyph(dc, symbol);
  EXPECT_NE(s1.find('1'), std::string::npos) << "something was drawn";
  EXPECT_NE(s1, s2);
  DeleteObject(sans);
  DeleteObject(symbol);
}

// How much ink a word leaves: the sum over its pixels of how far each is from white.
int Ink(HDC dc, HFONT font) {
  RECT r{0, 0, 200, 40};
  FillRect(dc, &r, HBRUSH(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 5, 5, "Sample", 6);
  int ink = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 200; ++x)
      ink += 255 - GetGValue(GetPixel(dc, x, y));
  SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
  return ink;
}

// A request draws the face fontconfig serves for it, whatever face the toolkit's own matcher
// would take for the weight: a light request, between DejaVu's extra-light and book faces, draws
// the extra-light one (the splash's notice). The style names are those of the test fonts' files
// (fc-query); a family without a light face serves its regular one, and a bold request on a
// face without a bold one is emboldened.
TEST_F(Gdi, AWeightDrawsTheFaceFontconfigServesForIt) {
  // The weight drawn is the served face's own (OpenType weights: ExtraLight 200, Book and
  // Regular 400, Bold 700), not the request's, so that Qt's matcher has no choice to make; a
  // face with no bold is served as bold and emboldened; no weight at all is the normal one.
  const struct {
    const char* face;
    int weight;
    const char* style;
    int drawn;
  } cases[] = {
      {"DejaVu Sans", FW_DONTCARE, "Book", 400},
      {"DejaVu Sans", 1, "ExtraLight", 200},
      {"DejaVu Sans", FW_THIN, "ExtraLight", 200},
      {"DejaVu Sans", FW_LIGHT, "ExtraLight", 200},
      {"DejaVu Sans", FW_NORMAL, "Book", 400},
      {"DejaVu Sans", FW_SEMIBOLD, "Bold", 700},
      {"DejaVu Sans", FW_BOLD, "Bold", 700},
      {"Arial", FW_LIGHT, "Regular", 400},
      {"Arial", FW_BOLD, "Bold", 700},
      {"Symbol", FW_LIGHT, "Regular", 400},
      {"Symbol", FW_BOLD, "Regular", 700},
  };
  for (const auto& c : cases) {
    HFONT font = CreateFont(-20, 0, 0, 0, c.weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, c.face);
    const QFont& qt = platform_internal::QtFontFor(font, HDC());
    EXPECT_EQ(QFontInfo(qt).styleName().toStdString(), c.style) << c.face << " weight " << c.weight;
    EXPECT_EQ(qt.weight(), c.drawn) << c.face << " weight " << c.weight;
    DeleteObject(font);
  }
  const auto ink = [&](const char* face, int weight) {
    HFONT font = CreateFont(-20, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, face);
    const int drawn = Ink(dc, font);
    DeleteObject(font);
    return drawn;
  };
  EXPECT_LT(ink("DejaVu Sans", FW_LIGHT), ink("DejaVu Sans", FW_NORMAL) * 3 / 4);
  EXPECT_GT(ink("Symbol", FW_BOLD), ink("Symbol", FW_NORMAL) * 9 / 8) << "emboldened";
  EXPECT_EQ(ink("Symbol", FW_LIGHT), ink("Symbol", FW_NORMAL));
}

// A painter that makes the same font at every paint gets it realised once: the second font of a
// request is a handle of its own (deleting the first leaves it drawing) with the same face and
// metrics, and a request that differs in any field is realised anew.
TEST_F(Gdi, TheSameRequestIsRealisedOnce) {
  LOGFONT lf;
  lf.lfHeight = -17;
  lf.lfWeight = FW_BOLD;
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Arial");
  const int before = platform_test::FontRealisations();
  HFONT first = CreateFontIndirect(&lf);
  SelectObject(dc, first);
  TEXTMETRIC tm1;
  GetTextMetrics(dc, &tm1);
  SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
  HFONT second = CreateFontIndirect(&lf);
  EXPECT_EQ(platform_test::FontRealisations(), before + 1);
  EXPECT_NE(first, second);
  EXPECT_TRUE(DeleteObject(first));
  const std::string drawn = Glyph(dc, second);
  EXPECT_NE(drawn.find('1'), std::string::npos);
  SelectObject(dc, second);
  TEXTMETRIC tm2;
  GetTextMetrics(dc, &tm2);
  char face[LF_FACESIZE];
  GetTextFace(dc, sizeof face, face);
  SelectObject(dc, HFONT(GetStockObject(SYSTEM_FONT)));
  EXPECT_STREQ(face, "Liberation Sans");
  EXPECT_EQ(tm2.tmHeight, tm1.tmHeight);
  EXPECT_EQ(tm2.tmAveCharWidth, tm1.tmAveCharWidth);
  EXPECT_EQ(tm2.tmWeight, FW_BOLD);
  DeleteObject(second);

  // A face is looked for once for each weight and slant, at whatever height.
  const int matches = platform_test::FamilyMatches();
  LOGFONT taller = lf;
  taller.lfHeight = -29;
  DeleteObject(CreateFontIndirect(&taller));
  EXPECT_EQ(platform_test::FamilyMatches(), matches);

  void (*const changes[])(LOGFONT&) = {
      [](LOGFONT& f) { f.lfHeight = -16; },
      [](LOGFONT& f) { f.lfItalic = 1; },
      [](LOGFONT& f) { snprintf(f.lfFaceName, sizeof f.lfFaceName, "Symbol"); },
  };
  for (auto change : changes) {
    LOGFONT other = lf;
    change(other);
    const int count = platform_test::FontRealisations();
    DeleteObject(CreateFontIndirect(&other));
    EXPECT_EQ(platform_test::FontRealisations(), count + 1) << other.lfFaceName << other.lfHeight;
  }
}

// A font asked for by its cell height loads its face only when it is first measured or drawn:
// one that is only selected, asked for its face's name and deleted costs no font file.
TEST_F(Gdi, ACellHeightIsFittedAtTheFontsFirstUse) {
  const int before = platform_test::FontFittings();
  HFONT unused = CreateFont(23, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                            VARIABLE_PITCH | FF_SWISS, "Arial");
  HFONT old = SelectObject(dc, unused);
  char face[LF_FACESIZE];
  GetTextFace(dc, sizeof face, face);
  EXPECT_STREQ(face, "Liberation Sans");
  SelectObject(dc, HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
  SelectObject(dc, old);
  DeleteObject(unused);
  EXPECT_EQ(platform_test::FontFittings(), before);

  HFONT used = CreateFont(23, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0,
                          VARIABLE_PITCH | FF_SWISS, "Arial");
  SelectObject(dc, used);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  EXPECT_EQ(platform_test::FontFittings(), before + 1);
  EXPECT_LE(std::abs(tm.tmHeight - 23), 1) << "fitted to the cell height asked for";
  GetTextExtent(dc, "123", 3);
  EXPECT_EQ(platform_test::FontFittings(), before + 1) << "fitted once";
  SelectObject(dc, old);
  DeleteObject(used);
}

// Every size of the five around the guess, measured: the size the fitting must choose.
int FitByMeasuringAll(int cellHeight, int guess, const std::function<int(int)>& cellAt) {
  int best = guess, bestError = 1 << 30;
  for (int px = std::max(1, guess - 2); px <= guess + 2; ++px) {
    const int cell = cellAt(px);
    const int error = std::abs(cell - cellHeight) * 2 + (cell > cellHeight ? 1 : 0);
    if (error < bestError) bestError = error, best = px;
  }
  return best;
}

// The fitting measures fewer sizes than trying all five and chooses the same one, for cells that
// grow evenly, in steps, with plateaus, and for the faces the program uses.
TEST_F(Gdi, FittingACellHeightChoosesWhatMeasuringEverySizeChooses) {
  const std::function<int(int)> shapes[] = {
      [](int px) { return px; },
      [](int px) { return px * 115 / 100; },
      [](int px) { return static_cast<int>(std::ceil(px * 1.17)) + 1; },
      [](int px) { return (px / 3) * 4; },  // plateaus of three sizes
      [](int px) { return px < 10 ? 12 : px + 2; },
  };
  for (std::size_t k = 0; k < std::size(shapes); ++k) {
    for (int h = 1; h <= 60; ++h) {
      for (int guess = 1; guess <= 60; ++guess) {
        int measured = 0;
        const auto counted = [&](int px) { return ++measured, shapes[k](px); };
        ASSERT_EQ(platform_internal::FitPixelSize(h, guess, counted),
                  FitByMeasuringAll(h, guess, shapes[k]))
            << "shape " << k << " height " << h << " guess " << guess;
        EXPECT_LE(measured, 5);
      }
    }
  }
  int measured = 0;
  platform_internal::FitPixelSize(20, 20, [&](int px) { return ++measured, px; });
  EXPECT_EQ(measured, 3) << "a guess that is right: itself and the sizes on either side";

  for (const char* face : {"Liberation Sans", "DejaVu Sans", "Standard Symbols PS"}) {
    std::map<int, int> cells;
    const auto cellAt = [&](int px) {
      if (!cells.count(px)) {
        QFont f{QString(face)};
        f.setPixelSize(px);
        QFontMetrics m(f);
        cells[px] = m.ascent() + m.descent();
      }
      return cells[px];
    };
    for (int h = 4; h <= 40; ++h)
      for (int guess = std::max(1, h * 8 / 10); guess <= h; ++guess)
        ASSERT_EQ(platform_internal::FitPixelSize(h, guess, cellAt),
                  FitByMeasuringAll(h, guess, cellAt))
            << face << " height " << h << " guess " << guess;
  }
}

// A cell height is fitted by measuring raw copies of the face at the sizes tried, and chooses
// the size that measuring toolkit fonts of those sizes chooses, for the faces and weights the
// program asks for.
TEST_F(Gdi, ACellHeightFittedOnRawCopiesGetsTheSizeToolkitFontsGive) {
  const auto toolkitCell = [](QFont f, int px) {
    f.setPixelSize(px);
    const QFontMetrics m(f);
    return m.ascent() + m.descent();
  };
  for (const char* face : {"Arial", "DejaVu Sans", "Symbol", "Courier New", "Times New Roman"}) {
    for (int weight : {FW_LIGHT, FW_NORMAL, FW_BOLD}) {
      for (int h = 4; h <= 60; ++h) {
        // A clip precision (2) no other test asks for: a request fitted before is not fitted again.
        HFONT font = CreateFont(h, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 2, 0,
                                VARIABLE_PITCH | FF_SWISS, face);
        const int raw = platform_internal::RawFontFittings();
        const QFont fitted = platform_internal::QtFontFor(font, HDC());
        ASSERT_EQ(platform_internal::RawFontFittings(), raw + 1) << face << " " << h;
        const auto cellAt = [&](int px) { return toolkitCell(fitted, px); };
        const int guess = std::max(1, static_cast<int>(std::lround(h * 100.0 / cellAt(100))));
        EXPECT_EQ(fitted.pixelSize(), platform_internal::FitPixelSize(h, guess, cellAt))
            << face << " weight " << weight << " height " << h;
        DeleteObject(font);
      }
    }
  }
}

TEST_F(Gdi, DrawTextMeasuresAndUnderlinesTheMnemonic) {
  HFONT font = HFONT(GetStockObject(ANSI_FIXED_FONT));
  SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  RECT r{0, 0, 0, 0};
  int h = DrawText(dc, "&Copy", -1, &r, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(h, tm.tmHeight);
  EXPECT_EQ(r.right, 4 * tm.tmAveCharWidth) << "the ampersand takes no room";
  RECT two{0, 0, 300, 0};
  DrawText(dc, "Beginning\nBalance", -1, &two, DT_CALCRECT);
  EXPECT_EQ(two.bottom, 2 * tm.tmHeight);
  DWORD extent = GetTextExtent(dc, "abc", 3);
  EXPECT_EQ(LOWORD(extent), 3 * tm.tmAveCharWidth);
  EXPECT_EQ(HIWORD(extent), tm.tmHeight);
}

// A number is measured from its characters' advances, without shaping: it must come out as wide
// as the shaped text the rectangle calculation measures, in every face and size a display takes.
TEST_F(Gdi, NumbersMeasureAsWideAsTheirShapedText) {
  const char* numbers[] = {"0",          "1,234,567.89", "-0.000001 ",    " -12 ",       "12:30:45",
                           "12/31/1999", "+1.5-2",       "9999999999999", "1 2 3 4 5 6", "",
                           "1.2E-3",     "Error 5"};
  const char* faces[] = {"Arial", "Courier New", "Times New Roman", "System"};
  for (const char* faceName : faces) {
    for (int height : {-7, -12, -19, 16, 31, 58}) {
      for (int weight : {FW_NORMAL, FW_BOLD}) {
        HFONT font =
            CreateFont(height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, faceName);
        HFONT old = SelectObject(dc, font);
        for (const char* text : numbers) {
          RECT r{0, 0, 0, 0};
          DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
          // Twice: the first measures the characters, the second reads what was kept.
          for (int pass = 0; pass < 2; ++pass)
            EXPECT_EQ(LOWORD(GetTextExtent(dc, text, -1)), r.right)
                << faceName << " " << height << " " << weight << " \"" << text << "\"";
          // And the first half of it, counted.
          const int half = static_cast<int>(std::strlen(text)) / 2;
          RECT h{0, 0, 0, 0};
          DrawText(dc, text, half, &h, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
          EXPECT_EQ(LOWORD(GetTextExtent(dc, text, half)), h.right) << text << " " << half;
        }
        SelectObject(dc, old);
        DeleteObject(font);
      }
    }
  }
}

// A number drawn from its glyphs without shaping lands on the pixels of the shaped text TextOut
// draws.
TEST_F(Gdi, NumbersDrawTheSamePixelsAsTheirShapedText) {
  const char* numbers[] = {"1,234,567.89", "-0.000001", "12:30 12/31", "+8"};
  for (const char* faceName : {"Arial", "Courier New"}) {
    for (int height : {-11, 23}) {
      HFONT font =
          CreateFont(height, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, faceName);
      HFONT old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      for (const char* text : numbers) {
        RECT clear{0, 0, 200, 160};
        FillRect(dc, &clear, HBRUSH(GetStockObject(WHITE_BRUSH)));
        RECT r{3, 5, 200, 60};
        DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_LEFT | DT_TOP);
        TextOut(dc, 3, 85, text, -1);
        int inked = 0;
        for (int y = 0; y < 60; ++y) {
          for (int x = 0; x < 200; ++x) {
            const COLORREF drawn = GetPixel(dc, x, y + 5);
            ASSERT_EQ(drawn, GetPixel(dc, x, y + 85))
                << faceName << " " << height << " \"" << text << "\" at " << x << "," << y;
            inked += drawn != RGB(255, 255, 255);
          }
        }
        EXPECT_GT(inked, 10) << text;
      }
      SelectObject(dc, old);
      DeleteObject(font);
    }
  }
}

TEST_F(Gdi, DeviceCapsReportTheScreenAndTheTestOverrides) {
  HDC ic = CreateIC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_TRUE(ic);
  EXPECT_GT(GetDeviceCaps(ic, NUMCOLORS), 256);
  EXPECT_GT(GetDeviceCaps(ic, LOGPIXELSX), 0);
  platform_test::SetScreenCaps(640, 480, 2);
  EXPECT_EQ(GetDeviceCaps(ic, HORZRES), 640);
  EXPECT_EQ(GetDeviceCaps(ic, VERTRES), 480);
  EXPECT_EQ(GetDeviceCaps(ic, NUMCOLORS), 2);
  platform_test::ResetScreenCaps();
  DeleteDC(ic);
}

}  // namespace

namespace {

TEST(Resources, BitmapsIconsAndCursorsLoadByNameWithoutRegardToCase) {
  HBITMAP dlgbk = LoadBitmap(HINSTANCE(), "dlgbk");
  ASSERT_TRUE(dlgbk);
  BITMAP b;
  ASSERT_EQ(GetObject(dlgbk, sizeof b, &b), static_cast<int>(sizeof b));
  EXPECT_EQ(b.bmWidth, 8);
  HBITMAP title = LoadBitmap(HINSTANCE(), "TITLE");
  ASSERT_TRUE(title);
  GetObject(title, sizeof b, &b);
  EXPECT_GT(b.bmWidth, b.bmHeight);
  EXPECT_FALSE(LoadBitmap(HINSTANCE(), "NOSUCH"));
  HBRUSH pattern = CreatePatternBrush(dlgbk);
  EXPECT_TRUE(pattern);
  DeleteObject(pattern);
  DeleteObject(dlgbk);
  DeleteObject(title);
  EXPECT_TRUE(LoadCursor(HINSTANCE(1), "HELP"));
  EXPECT_EQ(LoadCursor(HINSTANCE(), IDC_WAIT), LoadCursor(HINSTANCE(), IDC_WAIT));
}

}  // namespace
