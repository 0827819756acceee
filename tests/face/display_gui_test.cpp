// The display window: its message table, the inner area a change repaints, the sunken panel, the
// font fitted to the text and the annunciators along the bottom.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "face_window.h"

using face_test::FaceWindowTest;
using face_test::IsNear;

namespace {

using DisplayTest = FaceWindowTest;

std::string WindowText(HWND hwnd) {
  char text[200] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}

void SetText(const std::string& text) {
  SendMessage(face.displayWindow, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

TEST_F(DisplayTest, TakesTextsUpTo127Characters) {
  MakeFace(400, 300);
  const std::string longest(127, '8');
  SetText(longest);
  EXPECT_EQ(displayState.shownText, longest);
  EXPECT_EQ(WindowText(face.displayWindow), longest);

  Pump();
  SetText(std::string(128, '8'));
  EXPECT_STREQ(displayState.shownText, "");
  EXPECT_EQ(WindowText(face.displayWindow), "");
  // The screen changes only at the next repaint: nothing was invalidated.
  RECT update;
  EXPECT_FALSE(GetUpdateRect(face.displayWindow, &update, FALSE));
}

TEST_F(DisplayTest, AChangeRepaintsOnlyInsideTheFrame) {
  MakeFace(400, 300);
  RECT client;
  GetClientRect(face.displayWindow, &client);
  const UINT messages[] = {WM_SETTEXT, CDM_SETEXPONENT, CDM_CLEAREXPONENT, CDM_SETANNUNCIATORS};
  for (UINT message : messages) {
    Pump();
    SendMessage(face.displayWindow, message, 1, reinterpret_cast<LPARAM>("1.00"));
    RECT update;
    ASSERT_TRUE(GetUpdateRect(face.displayWindow, &update, FALSE)) << message;
    EXPECT_EQ(update.left, 2);
    EXPECT_EQ(update.top, 2);
    EXPECT_EQ(update.right, client.right - 2);
    EXPECT_EQ(update.bottom, client.bottom - 2);
  }
}

TEST_F(DisplayTest, ExponentFieldForms) {
  MakeFace(400, 300);
  struct Case {
    int16_t value;
    LPARAM negative;
    const char* field;
  };
  const Case cases[] = {
      {5, 0, "  005 "},    // the formatter's positive exponent
      {-5, 0, "  -005 "},  // a negative exponent brings its own minus
      {5, 1, " -005 "},    // an exponent being keyed with its sign minus
      {123, 0, "  123 "}, {0, 0, "  000 "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(
        SendMessage(face.displayWindow, CDM_SETEXPONENT, static_cast<WPARAM>(c.value), c.negative),
        0);
    EXPECT_TRUE(displayState.exponentVisible);
    char field[16];
    FormatExponentField(field, sizeof field);
    EXPECT_STREQ(field, c.field) << c.value << " " << c.negative;
  }
  SendMessage(face.displayWindow, CDM_CLEAREXPONENT, 0, 0);
  EXPECT_FALSE(displayState.exponentVisible);
  EXPECT_EQ(displayState.shownExponentSign, ' ');
}

// The annunciator slot of the display in sevenths (0 = f ... 6 = PRGM) holds dark pixels.
bool SlotInked(HWND display, int slot) {
  RECT client;
  GetClientRect(display, &client);
  int q = client.right - 2;
  int left = slot == 0 ? 6 : (slot * q) / 7, right = ((slot + 1) * q) / 7;
  HDC hdc = GetDC(display);
  bool inked = false;
  for (int y = client.bottom / 2; y < client.bottom - 2 && !inked; ++y)
    for (int x = left; x < right && !inked; ++x)
      inked = IsNear(GetPixel(hdc, x, y), RGB(0, 0, 0), 110);  // the panel is 192 grey
  ReleaseDC(display, hdc);
  return inked;
}

TEST_F(DisplayTest, DrawsTheSixAnnunciatorsButReportsOnlyTheModes) {
  MakeFace(400, 300);
  SetText("");
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x3F, 0);
  EXPECT_EQ(SendMessage(face.displayWindow, CDM_GETANNUNCIATORS, 0, 0), 0x3C);
  Pump();
  for (int slot = 0; slot < 7; ++slot)
    EXPECT_EQ(SlotInked(face.displayWindow, slot), slot != 5) << slot;

  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x03, 0);
  EXPECT_EQ(SendMessage(face.displayWindow, CDM_GETANNUNCIATORS, 0, 0), 0);

  // Bits above PRGM show nothing.
  SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0xFFC0, 0);
  Pump();
  for (int slot = 0; slot < 7; ++slot)
    EXPECT_FALSE(SlotInked(face.displayWindow, slot)) << slot;
}

TEST_F(DisplayTest, AWordSetBeforeTheDisplayExistsIsShownAtCreation) {
  pendingAnnunciators = 0x24;
  MakeFace(400, 300);
  EXPECT_EQ(displayState.shownAnnunciators, 0x24);
  EXPECT_EQ(pendingAnnunciators, 0);
  EXPECT_EQ(SendMessage(face.displayWindow, CDM_GETANNUNCIATORS, 0, 0), 0x24);
}

TEST_F(DisplayTest, APendingWordOfZeroLeavesTheDisplayWithoutAnnunciators) {
  displayState.shownAnnunciators = 0;
  pendingAnnunciators = 0;
  MakeFace(400, 300);
  EXPECT_EQ(displayState.shownAnnunciators, 0);
}

TEST_F(DisplayTest, IsALightPanelSunkIntoTheFace) {
  MakeFace(400, 300);
  SetText("");
  Pump();
  RECT r;
  GetClientRect(face.displayWindow, &r);
  EXPECT_EQ(Pixel(face.displayWindow, r.right / 2, r.bottom / 2), RGB(192, 192, 192));
  EXPECT_EQ(Pixel(face.displayWindow, 1, r.bottom / 2), RGB(64, 64, 64));               // left
  EXPECT_EQ(Pixel(face.displayWindow, r.right / 2, 1), RGB(64, 64, 64));                // top
  EXPECT_EQ(Pixel(face.displayWindow, r.right - 1, r.bottom / 2), RGB(255, 255, 255));  // right
  EXPECT_EQ(Pixel(face.displayWindow, r.right / 2, r.bottom - 1), RGB(255, 255, 255));  // bottom
  EXPECT_EQ(Pixel(face.displayWindow, 2, r.bottom / 2), RGB(192, 192, 192));
}

// The height of the font the display fits to the current text within `room` pixels. The text's
// width it tells is the width in the font it selected and answered.
int FittedHeight(const char* exponent, int room) {
  HDC hdc = GetDC(face.displayWindow);
  int width = -2;
  HFONT font = SelectDisplayFont(hdc, exponent, room, &width);
  EXPECT_EQ(width, LOWORD(GetTextExtent(hdc, displayState.shownText, -1)))
      << displayState.shownText << " in " << room;
  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
  LOGFONT lf;
  GetObject(font, sizeof lf, &lf);
  ReleaseDC(face.displayWindow, hdc);
  return lf.lfHeight;
}

int WidthAt(int height, const char* text) {
  HDC hdc = GetDC(face.displayWindow);
  TEXTMETRIC tm;
  SelectObject(hdc, face.fontDigit);
  GetTextMetrics(hdc, &tm);
  LOGFONT lf;
  lf.lfHeight = static_cast<int16_t>(height);
  lf.lfWeight = tm.tmWeight;
  lf.lfQuality = PROOF_QUALITY;
  GetTextFace(hdc, LF_FACESIZE, lf.lfFaceName);
  HFONT font = CreateFontIndirect(&lf);
  SelectObject(hdc, font);
  int width = LOWORD(GetTextExtent(hdc, text, -1)) + LOWORD(GetTextExtent(hdc, " ", 1));
  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
  DeleteObject(font);
  ReleaseDC(face.displayWindow, hdc);
  return width;
}

TEST_F(DisplayTest, FitsTheFontToTheText) {
  MakeFace(400, 300);
  HDC hdc = GetDC(face.displayWindow);
  SelectObject(hdc, face.fontDigit);
  TEXTMETRIC digit;
  GetTextMetrics(hdc, &digit);
  ReleaseDC(face.displayWindow, hdc);
  RECT r;
  GetClientRect(face.displayWindow, &r);
  const int room = r.right - 8;

  SetText("1.00");
  EXPECT_EQ(FittedHeight(nullptr, room), digit.tmHeight);

  const char* wide = "-1,234,567,890.123456789";
  SetText(wide);
  int fitted = FittedHeight(nullptr, room);
  EXPECT_LT(fitted, digit.tmHeight);
  EXPECT_LE(WidthAt(fitted, wide), room);
  EXPECT_GT(WidthAt(fitted + 1, wide), room);  // the largest height that fits

  // An exponent takes its share of the room.
  SetText("1.23456789");
  EXPECT_LT(FittedHeight("  -123 ", 70), FittedHeight(nullptr, 70));

  // A very narrow display ends at height 3.
  EXPECT_EQ(FittedHeight(nullptr, 4), 3);
}

// The fitted fonts are kept from one paint to the next; what fitted a text before is checked
// against the text shown now, so a text as wide in the first try but wider smaller still gets
// the largest height that fits.
TEST_F(DisplayTest, FittedFontsAreKeptAndStillFitTheTextShownNow) {
  MakeFace(400, 300);
  RECT r;
  GetClientRect(face.displayWindow, &r);
  const int room = r.right - 8;
  const char* wide = "-1,234,567,890.123456789";
  SetText(wide);
  HDC hdc = GetDC(face.displayWindow);
  HFONT first = SelectDisplayFont(hdc, nullptr, room);
  HFONT again = SelectDisplayFont(hdc, nullptr, room);
  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
  ReleaseDC(face.displayWindow, hdc);
  EXPECT_EQ(first, again) << "the same text in the same room takes the font it took";

  // The same texts fit the same heights in either order, fitted fresh or from the kept ones.
  const char* texts[] = {wide, "1.00", "-9,876,543,210.987654321", "1,111,111,111.111111111"};
  SetText("1.00");
  const int full = FittedHeight(nullptr, room);
  std::vector<int> heights;
  for (const char* t : texts) {
    SetText(t);
    heights.push_back(FittedHeight(nullptr, room));
    EXPECT_LE(WidthAt(heights.back(), t), room) << t;
    if (heights.back() < full) {
      EXPECT_GT(WidthAt(heights.back() + 1, t), room) << t;
    }
  }
  for (size_t k = std::size(texts); k-- > 0;) {
    SetText(texts[k]);
    EXPECT_EQ(FittedHeight(nullptr, room), heights[k]) << texts[k];
  }
}

TEST_F(DisplayTest, AClickOpensItsTopicOnlyInHelpMode) {
  MakeFace(400, 300);
  EXPECT_EQ(SendMessage(face.displayWindow, WM_LBUTTONDOWN, 0, 0), 0);
  EXPECT_FALSE(helpState.HelpMode);
  helpState.HelpMode = true;
  EXPECT_EQ(SendMessage(face.displayWindow, WM_LBUTTONDOWN, 0, 0), 1);
  EXPECT_FALSE(helpState.HelpMode);
  EXPECT_EQ(face_test::HelpTopics(), std::vector<DWORD>{5003});
}

}  // namespace

namespace {

// Every pixel of the display's client area, row by row.
std::vector<COLORREF> DisplayPixels() {
  RECT r;
  GetClientRect(face.displayWindow, &r);
  HDC hdc = GetDC(face.displayWindow);
  std::vector<COLORREF> pixels;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x)
      pixels.push_back(GetPixel(hdc, x, y));
  ReleaseDC(face.displayWindow, hdc);
  return pixels;
}

// The pixels after a paint of what changed, then after a paint of the whole display.
std::pair<std::vector<COLORREF>, std::vector<COLORREF>> ChangedThenWhole() {
  platform_test::PumpMessages();
  std::vector<COLORREF> changed = DisplayPixels();
  InvalidateRect(face.displayWindow, nullptr, FALSE);
  platform_test::PumpMessages();
  return {changed, DisplayPixels()};
}

}  // namespace

// A paint after a change of the text alone redraws only the columns the change touches, and
// leaves the display as a paint of the whole display would draw it.
TEST_F(DisplayTest, APaintOfWhatChangedDrawsWhatAWholePaintDraws) {
  MakeFace(400, 300);
  SetText(" 69,987.00");
  Pump();
  // A mark where the first digits stay: a paint of the last digit does not reach it.
  HDC hdc = GetDC(face.displayWindow);
  SetPixel(hdc, 8, 10, RGB(255, 0, 0));
  ReleaseDC(face.displayWindow, hdc);
  SetText(" 69,988.00");
  Pump();
  EXPECT_EQ(Pixel(face.displayWindow, 8, 10), RGB(255, 0, 0)) << "only the last digit was drawn";
  InvalidateRect(face.displayWindow, nullptr, FALSE);
  Pump();
  EXPECT_NE(Pixel(face.displayWindow, 8, 10), RGB(255, 0, 0));

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  auto text = [](const char* t) { return [t] { SetText(t); }; };
  const Step steps[] = {
      {"a digit in the middle", text(" 69,998.00")},
      {"a narrower digit", text(" 69,118.00")},
      {"a shorter text", text(" 1.00")},
      {"a longer text", text("-1,234,567.89")},
      {"a text too wide for the font", text("-1,234,567,890,123,456,789.12")},
      {"back to a short one", text(" 7.00")},
      {"a text of letters", text("ERROR: Improper Argument")},
      {"letters changed at the end", text("ERROR: Improper Argumenx")},
      {"the exponent shown",
       [] { SendMessage(face.displayWindow, CDM_SETEXPONENT, static_cast<WPARAM>(-12), 0); }},
      {"a text beside the exponent", text(" 1.234567")},
      {"the annunciators", [] { SendMessage(face.displayWindow, CDM_SETANNUNCIATORS, 0x25, 0); }},
      {"a digit beside them", text(" 1.234568")},
      {"the window narrower",
       [] {
         LayoutFace(300, 300);
         SetText(" 1.234569");
       }},
      {"a digit in the narrower window", text(" 1.234579")},
      // The last two digits trade places: the old last digit matches the new one only one place
      // to the left, so the last column has changed.
      {"two last digits", text(" 1.52")},
      {"the two swapped", text(" 1.25")},
  };
  for (const Step& s : steps) {
    s.change();
    const auto [changed, whole] = ChangedThenWhole();
    EXPECT_TRUE(changed == whole) << s.what;
  }
}
