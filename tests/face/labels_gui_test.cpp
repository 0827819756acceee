// The key labels and the face's fonts and colours: label colours and the signs composed over
// letters, the group captions with their brackets, the fitted font heights, the symbol font and
// its fallbacks, and the two-colour screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "face_window.h"
#include "strings/string_table.h"

using face_test::FaceWindowTest;
using face_test::IsNear;

namespace {

using LabelTest = FaceWindowTest;

constexpr COLORREF kGrey = RGB(127, 127, 127);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlue = RGB(30, 0, 255);

HWND FLabel(int id) {
  return face.fLabels[(id - 4211) / 10][(id - 4211) % 10];
}
HWND GLabel(int id) {
  return face.gLabels[(id - 4311) / 10][(id - 4311) % 10];
}
std::string TextOf(HWND hwnd) {
  char text[128] = "";
  GetWindowText(hwnd, text, sizeof text);
  return text;
}
LOGFONT RequestOf(HFONT font) {
  LOGFONT lf;
  GetObject(font, sizeof lf, &lf);
  return lf;
}
TEXTMETRIC MetricsOf(HWND hwnd, HFONT font) {
  HDC hdc = GetDC(hwnd);
  SelectObject(hdc, font);
  TEXTMETRIC tm;
  GetTextMetrics(hdc, &tm);
  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
  ReleaseDC(hwnd, hdc);
  return tm;
}
SIZE ExtentOf(HWND hwnd, HFONT font, const char* text, int count = -1) {
  HDC hdc = GetDC(hwnd);
  SelectObject(hdc, font);
  DWORD extent = GetTextExtent(hdc, text, count);
  SelectObject(hdc, HFONT(GetStockObject(SYSTEM_FONT)));
  ReleaseDC(hwnd, hdc);
  return SIZE{static_cast<int16_t>(LOWORD(extent)), static_cast<int16_t>(HIWORD(extent))};
}

TEST_F(LabelTest, FLabelsAreYellowAndGLabelsBlueOnTheGreyFace) {
  MakeFace(400, 300);
  auto near = [](COLORREF wanted) { return [wanted](COLORREF c) { return IsNear(c, wanted); }; };
  for (int id : {4211, 4225, 4236}) {
    EXPECT_EQ(Pixel(FLabel(id), 0, 0), kGrey) << id;
    EXPECT_FALSE(IsEmpty(BoxOf(FLabel(id), near(kYellow)))) << id;
    EXPECT_TRUE(IsEmpty(BoxOf(FLabel(id), near(kBlue)))) << id;
  }
  for (int id : {4311, 4324, 4339}) {
    EXPECT_FALSE(IsEmpty(BoxOf(GLabel(id), near(kBlue)))) << id;
    EXPECT_TRUE(IsEmpty(BoxOf(GLabel(id), near(kYellow)))) << id;
  }
}

TEST_F(LabelTest, SigmaLabelsAreDrawnInTheSymbolFont) {
  MakeFace(400, 300);
  ASSERT_TRUE(face.symbolFontAvailable);
  // Their whole text is "S" or "S-": without the sigma glyph the f label would be empty.
  EXPECT_FALSE(IsEmpty(BoxOf(FLabel(4232), [](COLORREF c) { return IsNear(c, kYellow); })));
  // In "S-" the sigma is the left part of the centred text.
  HWND minus = GLabel(4349);
  RECT r;
  GetClientRect(minus, &r);
  SIZE text = ExtentOf(minus, face.fontLabelSymbol, "S-");
  SIZE sigma = ExtentOf(minus, face.fontLabelSymbol, "S");
  int left = r.right / 2 - text.cx / 2;
  int ink = 0;
  for (int x = left; x < left + sigma.cx; ++x)
    for (int y = 0; y < r.bottom; ++y)
      ink += IsNear(Pixel(minus, x, y), kBlue, 60) ? 1 : 0;
  EXPECT_GT(ink, 2);
}

// The pixels of column `x` of a label, on the row of a bar at `y` and the one above it (where a
// pen two pixels wide also draws), in the g label colour.
int BlueRows(HWND label, int x, int y) {
  int rows = 0;
  for (int row = std::max(0, y - 1); row <= y; ++row)
    rows += IsNear(FaceWindowTest::Pixel(label, x, row), kBlue) ? 1 : 0;
  return rows;
}

// Where the bar or hat of a label goes: the first letter's left edge and width and the bar's row.
struct Mark {
  int x0, w1, h1, y0;
};
Mark MarkOf(HWND label) {
  RECT r;
  GetClientRect(label, &r);
  std::string text = TextOf(label);
  SIZE whole = ExtentOf(label, face.fontLabel, text.c_str());
  SIZE first = ExtentOf(label, face.fontLabel, text.c_str(), 1);
  return Mark{r.right / 2 - whole.cx / 2, first.cx, first.cy, first.cy / 4};
}

TEST_F(LabelTest, MeansCarryABarAndEstimatesAHat) {
  MakeFace(400, 300);
  // The label is 12 pixels high: the pen is one pixel wide.
  Mark mean = MarkOf(GLabel(4347));
  EXPECT_EQ(BlueRows(GLabel(4347), mean.x0 + mean.w1 / 2, mean.y0), 1);
  Mark weighted = MarkOf(GLabel(4329));
  EXPECT_EQ(BlueRows(GLabel(4329), weighted.x0 + 1, weighted.y0), 1);
  // The standard deviation is drawn plain: nothing above its letter.
  Mark plain = MarkOf(GLabel(4348));
  EXPECT_EQ(BlueRows(GLabel(4348), plain.x0 + plain.w1 / 2, plain.y0), 0);
  // The hat rises from the bar's row to an eighth of the letter's height in its middle.
  HWND estimate = GLabel(4337);
  Mark hat = MarkOf(estimate);
  bool apex = false;
  for (int y = hat.h1 / 8 - 1; y <= hat.h1 / 8 + 1; ++y)
    apex |= y >= 0 && IsNear(Pixel(estimate, hat.x0 + hat.w1 / 2, y), kBlue);
  EXPECT_TRUE(apex);
  EXPECT_TRUE(IsNear(Pixel(estimate, hat.x0, hat.y0), kBlue));
  TearDown();

  // From 20 pixels high the pen is two pixels wide.
  MakeFace(800, 600);
  RECT r;
  GetClientRect(GLabel(4347), &r);
  ASSERT_GE(r.bottom, 20);
  Mark big = MarkOf(GLabel(4347));
  EXPECT_EQ(BlueRows(GLabel(4347), big.x0 + big.w1 / 2, big.y0), 2);
}

TEST_F(LabelTest, CaptionsBracketTheLabelsTheyGroup) {
  MakeFace(400, 300);
  HWND bond = face.groupLabels[0];
  RECT r;
  GetClientRect(bond, &r);
  auto yellow = [](COLORREF c) { return IsNear(c, kYellow); };
  // The legs run down both edges, the line across the middle.
  EXPECT_TRUE(yellow(Pixel(bond, 0, r.bottom - 1)));
  EXPECT_TRUE(yellow(Pixel(bond, r.right - 1, r.bottom - 1)));
  EXPECT_TRUE(yellow(Pixel(bond, 3, r.bottom / 2)) || yellow(Pixel(bond, 3, r.bottom / 2 - 1)));
  // The text box cuts the line: just inside its leading space the face shows.
  SIZE text = ExtentOf(bond, face.fontAnnunciator, " BOND ");
  int boxLeft = (r.right - text.cx) / 2;
  EXPECT_EQ(Pixel(bond, boxLeft + 1, r.bottom / 2), kGrey);
  EXPECT_EQ(Pixel(bond, boxLeft + 1, r.bottom / 2 - 1), kGrey);
}

TEST_F(LabelTest, AClickOpensItsTopicOnlyInHelpMode) {
  MakeFace(400, 300);
  EXPECT_EQ(SendMessage(FLabel(4211), WM_LBUTTONDOWN, 0, 0), 0);
  helpState.HelpMode = true;
  EXPECT_EQ(SendMessage(face.groupLabels[0], WM_LBUTTONDOWN, 0, 0), 1);
  EXPECT_FALSE(helpState.HelpMode);
  helpState.HelpMode = true;
  EXPECT_EQ(SendMessage(FLabel(4211), WM_LBUTTONDOWN, 0, 0), 1);
  EXPECT_EQ(face_test::HelpTopics(), (std::vector<DWORD>{5000, 4211}));
}

TEST_F(LabelTest, KeyFontStartsFromTheKeyHeight) {
  const std::pair<int, int> starts[] = {{14, -12}, {15, -13}, {16, -8}, {10, -10}, {24, -12}};
  for (auto [height, start] : starts)
    EXPECT_EQ(KeyFontStartHeight(height), start) << height;

  MakeFace(400, 300);
  for (auto [height, start] : starts) {
    // A wide key: the first font tried fits.
    MoveWindow(KeyButtonFor(11), 0, 0, 400, height, FALSE);
    MoveWindow(FLabel(4211), 0, 0, 400, 12, FALSE);
    CreateFaceFonts(HDC());
    EXPECT_EQ(RequestOf(face.fontKey).lfHeight, start) << height;
    EXPECT_EQ(RequestOf(face.fontDigit).lfHeight, (height * 90) / 100) << height;
    EXPECT_EQ(RequestOf(face.fontLabel).lfHeight, -12);
    TEXTMETRIC label = MetricsOf(FLabel(4211), face.fontLabel);
    EXPECT_EQ(RequestOf(face.fontAnnunciator).lfHeight, (label.tmHeight * 9) / 10);
    EXPECT_STREQ(RequestOf(face.fontKey).lfFaceName, face.faceNameInUse);
  }
}

TEST_F(LabelTest, FittedFontsKeepTheirTextsWithinTheWindows) {
  MakeFace(400, 300);
  RECT label, key;
  GetClientRect(FLabel(4211), &label);
  GetClientRect(KeyButtonFor(11), &key);
  int available = key.right - 2 * (key.bottom / 7);
  EXPECT_GT(RequestOf(face.fontLabel).lfHeight, -label.bottom);  // narrowed from the label height
  for (int id : {4211, 4236, 4221})
    EXPECT_LE(ExtentOf(FLabel(id), face.fontLabel, TextOf(FLabel(id)).c_str()).cx, label.right)
        << id;
  for (int code : {49, 14, 32})
    EXPECT_LE(ExtentOf(KeyButtonFor(code), face.fontKey, TextOf(KeyButtonFor(code)).c_str()).cx,
              available)
        << code;
}

TEST_F(LabelTest, SymbolFontGivesSigmaTextsAndItsAbsenceSpelledOutOnes) {
  MakeFace(400, 300);
  ASSERT_TRUE(face.symbolFontAvailable) << "no symbol face installed for \"Symbol\"";
  EXPECT_EQ(TextOf(KeyButtonFor(kKeySigma)), "S+");
  EXPECT_EQ(TextOf(FLabel(4232)), "S");
  EXPECT_EQ(TextOf(GLabel(4349)), "S-");
  EXPECT_EQ(TextOf(GLabel(4321)), "Sq Rt");
  int keyHeightWithSymbols = RequestOf(face.fontKey).lfHeight;

  std::strcpy(face.symbolFaceName, "NoSuchSymbolFace");
  CreateFaceFonts(HDC());
  EXPECT_FALSE(face.symbolFontAvailable);
  EXPECT_EQ(TextOf(KeyButtonFor(kKeySigma)), "S&UM +");
  EXPECT_EQ(TextOf(FLabel(4232)), "STAT");
  EXPECT_EQ(TextOf(GLabel(4349)), "SUM -");
  EXPECT_EQ(TextOf(GLabel(4321)), "SQRT x");
  // The saved setting then names the face that stood in.
  EXPECT_STRNE(face.symbolFaceName, "NoSuchSymbolFace");
  EXPECT_GT(std::strlen(face.symbolFaceName), 0u);
  // The spelled-out sum key is wider, so the key font comes out smaller at the next remaking.
  CreateFaceFonts(HDC());
  EXPECT_GT(RequestOf(face.fontKey).lfHeight, keyHeightWithSymbols);

  std::strcpy(face.symbolFaceName, "Symbol");
  CreateFaceFonts(HDC());
  EXPECT_TRUE(face.symbolFontAvailable);
  EXPECT_EQ(TextOf(KeyButtonFor(kKeySigma)), "S+");
  EXPECT_EQ(TextOf(GLabel(4321)), "Sq Rt");
}

TEST_F(LabelTest, ARadicalStandsOverTheSquareRoot) {
  // The label at three sizes of the face: the tick's length follows the height.
  for (int width : {400, 600, 1200}) {
    SCOPED_TRACE(width);
    MakeFace(width, width * 3 / 4);
    ASSERT_TRUE(face.symbolFontAvailable);
    HWND root = GLabel(4321);
    RECT r;
    GetClientRect(root, &r);
    // The vinculum runs over " x " at a tenth of the height.
    SIZE radical = ExtentOf(root, face.fontLabelSymbol, "\xD6");
    SIZE body = ExtentOf(root, face.fontLabel, " x ");
    int x0 = (r.right - (radical.cx + body.cx)) / 2;
    int y = r.bottom / 10;
    int blue = 0;
    for (int x = x0 + radical.cx; x < x0 + radical.cx + body.cx; ++x)
      blue += IsNear(Pixel(root, x, y), kBlue) || IsNear(Pixel(root, x, y - 1), kBlue) ? 1 : 0;
    EXPECT_GE(blue, body.cx - 1);
    // At its end a tick, as wide as the pen, goes down to a fifth of the height; a line's end
    // point is not drawn. The space after the x keeps the letter out of those columns.
    const int end = x0 + radical.cx + body.cx;
    for (int x : {end - 1, end}) {
      int lowest = -1;
      for (int row = 0; row < r.bottom; ++row)
        if (IsNear(Pixel(root, x, row), kBlue)) lowest = row;
      EXPECT_EQ(lowest, 2 * r.bottom / 10 - 1) << "column " << x << " of " << r.right;
    }
    DestroyWindow(parent);
    parent = HWND();
  }
}

TEST_F(LabelTest, ARequestedFaceThatIsNotInstalledIsReplaced) {
  std::strcpy(face.requestedFaceName, "NoSuchFaceAnywhere");
  MakeFace(400, 300);
  EXPECT_STREQ(face.requestedFaceName, "NoSuchFaceAnywhere");
  EXPECT_STRNE(face.faceNameInUse, "NoSuchFaceAnywhere");
  EXPECT_GT(std::strlen(face.faceNameInUse), 0u);
}

TEST_F(LabelTest, TwoColourScreenHasWhiteLabelsOnBlack) {
  platform_test::SetScreenCaps(640, 480, 2);
  startup.ScreenColors = 2;
  MakeFace(400, 300);
  EXPECT_EQ(face.fLabelColor, RGB(255, 255, 255));
  EXPECT_EQ(face.gLabelColor, RGB(255, 255, 255));
  auto white = [](COLORREF c) { return IsNear(c, RGB(255, 255, 255)); };
  for (HWND label : {FLabel(4211), GLabel(4311), face.groupLabels[1]}) {
    EXPECT_EQ(Pixel(label, 0, 0), RGB(0, 0, 0));
    EXPECT_FALSE(IsEmpty(BoxOf(label, white)));
  }
  RECT panel;
  GetClientRect(face.displayWindow, &panel);
  EXPECT_EQ(Pixel(face.displayWindow, panel.right / 2, panel.bottom / 2), RGB(255, 255, 255));
}

TEST_F(LabelTest, ReleasingTheResourcesLeavesNoDrawingObjects) {
  MakeFace(400, 300);
  ASSERT_TRUE(face.resourcesReady);
  ReleaseFaceResources();
  EXPECT_FALSE(face.resourcesReady);
  EXPECT_FALSE(face.brKeyFace);
  EXPECT_FALSE(face.brGKeyDark);
  EXPECT_FALSE(face.fontLabel);
  EXPECT_FALSE(face.fontKeySymbol);
  // The next paint makes them again.
  InvalidateRect(face.displayWindow, nullptr, FALSE);
  Pump();
  EXPECT_TRUE(face.resourcesReady);
  EXPECT_TRUE(face.fontDigit);
}

}  // namespace
