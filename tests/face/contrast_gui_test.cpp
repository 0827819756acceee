// How well the texts stand out: the contrast ratio of every text colour of the face against what
// is behind it (relative luminance of sRGB, as the common guideline for text defines it), in the
// high-contrast face and in the original one, and of the report windows' black texts against
// their dialog pattern and the viewers' grey.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "app/context.h"
#include "face/face.h"
#include "face_window.h"
#include "resources/app_resources.h"

namespace {

using face_test::IsNear;

constexpr double kTextMinimum = 4.5;

// The g label of key 11 ("12 x").
HWND FirstGLabel() {
  return face.gLabels[0][0];
}

double Channel(int value) {
  const double c = value / 255.0;
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(COLORREF c) {
  return 0.2126 * Channel(GetRValue(c)) + 0.7152 * Channel(GetGValue(c)) +
         0.0722 * Channel(GetBValue(c));
}
double ContrastRatio(COLORREF a, COLORREF b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

double RatioOf(const std::vector<FaceTextPair>& pairs, const std::string& what) {
  for (const FaceTextPair& p : pairs)
    if (what == p.what) return ContrastRatio(p.text, p.background);
  ADD_FAILURE() << "no pair " << what;
  return 0;
}

TEST(Contrast, TheRatioFollowsTheGuidelinesFormula) {
  EXPECT_NEAR(ContrastRatio(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(RGB(255, 255, 255), RGB(0, 0, 0)), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(RGB(90, 90, 90), RGB(90, 90, 90)), 1.0, 1e-9);
  // Grey 118 on white is the usual example of a text just at the minimum.
  EXPECT_NEAR(ContrastRatio(RGB(118, 118, 118), RGB(255, 255, 255)), 4.54, 0.01);
}

TEST(Contrast, EveryTextOfTheHighContrastFaceReachesTheMinimum) {
  const std::vector<FaceTextPair> pairs = FaceTextPairs(true);
  ASSERT_EQ(pairs.size(), 6u);
  for (const FaceTextPair& p : pairs)
    EXPECT_GE(ContrastRatio(p.text, p.background), kTextMinimum)
        << p.what << ": text " << std::hex << p.text << " on " << p.background;
}

TEST(Contrast, TheOriginalFaceHasTheLowPairsTheHighContrastOneMends) {
  const std::vector<FaceTextPair> pairs = FaceTextPairs(false);
  // As measured on the face: the blue g labels and the yellow f labels on the grey body, and the
  // white f key text on olive.
  EXPECT_NEAR(RatioOf(pairs, "g labels"), 2.1, 0.05);
  EXPECT_NEAR(RatioOf(pairs, "f labels, group captions"), 3.7, 0.05);
  EXPECT_LT(RatioOf(pairs, "f key"), kTextMinimum);
  EXPECT_GE(RatioOf(pairs, "key texts"), kTextMinimum);
}

// The face really paints with the set of the option: the palette's colours are the pairs'.
using ContrastFace = face_test::FaceWindowTest;

TEST_F(ContrastFace, ThePaletteTakesTheColoursOfTheOption) {
  for (bool highContrast : {false, true}) {
    options.HighContrast = highContrast;
    MakeFace(400, 300);
    const std::vector<FaceTextPair> pairs = FaceTextPairs(highContrast);
    EXPECT_EQ(face.gLabelColor, pairs[1].text);
    EXPECT_EQ(face.fLabelColor, pairs[0].text);
    // The body behind a g label, and the text drawn on it.
    const COLORREF body = Pixel(FirstGLabel(), 0, 0);
    EXPECT_EQ(body, pairs[1].background) << highContrast;
    EXPECT_FALSE(IsEmpty(BoxOf(FirstGLabel(), [&](COLORREF c) {
      return IsNear(c, pairs[1].text);
    }))) << highContrast;
    TearDown();
  }
}

TEST_F(ContrastFace, ATwoColourScreenKeepsItsWhiteOnBlack) {
  platform_test::SetScreenCaps(640, 480, 2);
  startup.ScreenColors = 2;
  options.HighContrast = true;
  MakeFace(400, 300);
  EXPECT_EQ(face.fLabelColor, RGB(255, 255, 255));
  EXPECT_EQ(face.gLabelColor, RGB(255, 255, 255));
  EXPECT_EQ(Pixel(FirstGLabel(), 0, 0), RGB(0, 0, 0));
}

// The report windows draw their statics black on the "DLGBK" pattern (editors, schedule, graph)
// or on the light grey stock brush (viewers), in either face.
TEST_F(ContrastFace, TheReportWindowsTextsStandOutFromTheirPattern) {
  RegisterAppResources();
  HBITMAP pattern = LoadBitmap(startup.AppInstance, "DLGBK");
  ASSERT_TRUE(pattern);
  HDC dc = CreateCompatibleDC(HDC());
  SelectObject(dc, pattern);
  double lowest = 21;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      lowest = std::min(lowest, ContrastRatio(RGB(0, 0, 0), GetPixel(dc, x, y)));
  DeleteDC(dc);
  DeleteObject(pattern);
  EXPECT_GE(lowest, kTextMinimum);
  EXPECT_LT(lowest, 21.0);  // the pattern was read, not left black or empty
  EXPECT_GE(ContrastRatio(RGB(0, 0, 0), RGB(192, 192, 192)), kTextMinimum);
}

}  // namespace
