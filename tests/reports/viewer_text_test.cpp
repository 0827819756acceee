// What the register viewers show and where they open beside the main window.
#include "reports/core/viewer_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_fixture.h"

namespace {

using ViewerText = EngineTest;

// Gives the formatter a buffer of kViewerTextSize, not fieldChars, because the width only decides
// which form is chosen: a result may be longer than the field, as "-5.50  " is for a width of 3.
std::string Fit(Real value, int fieldChars) {
  char text[kViewerTextSize];
  FitValueText(value, fieldChars, text);
  return text;
}

// Padding counts toward the width: the grouped form of 1234567.891 is 12 characters plus a space
// on each side, exactly 14, so 13 forces the exponent form. Width is not the only trigger, since
// 2.5e-12 would fit as 0.00 but keeps its digits by taking the exponent form at 14.
TEST_F(ViewerText, StackFieldsFitTheirWidth) {
  struct {
    Real value;
    int fieldChars;
    const char* text;
  } cases[] = {
      {1234567.891L, 14, " 1,234,567.89 "},  // seven integer digits, three groups, fits
      {1234567.891L, 13, " 1.23 6 "},        // narrower field: exponent form, one integer digit
      {-5.5L, 14, "-5.50 "},
      {-5.5L, 3, "-5.50  "},  // the exponent form keeps its spaces even without an exponent
      {1.5e20L, 14, " 1.50 20 "},
      {2.5e-12L, 14, " 2.50 -12 "},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Fit(c.value, c.fieldChars), c.text) << static_cast<double>(c.value);
}

TEST_F(ViewerText, StackFieldsIgnoreTheScientificMode) {
  machine.sciMode = true;
  EXPECT_EQ(Fit(1234.5L, 14), " 1,234.50 ");
  // sciMode is still on here, so this shows that the digit setting counts while the mode does not.
  machine.displayDigits = 4;
  EXPECT_EQ(Fit(1234.5L, 14), " 1,234.5000 ");
}

// The registers get distinct values so that a row reading the wrong one fails. Those never
// assigned here, such as the third and fourth stack rows, are expected to read 0.00.
TEST_F(ViewerText, EachViewerReadsItsRegisters) {
  machine.x = 7;
  machine.y = 5;
  machine.lastX = -1;
  machine.n = 360;
  machine.i = 0.0075L;
  machine.pv = 1e5L;
  machine.fv = 1.5e20L;
  for (int r = 1; r <= 6; ++r)
    machine.reg[r] = r;

  ViewerTexts stack = ViewerRefreshTexts(ViewerKind::Stack, 14);
  ASSERT_EQ(stack.count, 5);
  const char* stackRows[] = {" 7.00 ", " 5.00 ", " 0.00 ", " 0.00 ", "-1.00 "};
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(stack.control[k], 101 + k);
    EXPECT_STREQ(stack.text[k], stackRows[k]);
  }

  // A width of 0 does not push these rows into exponent form: 100,000.00 still appears in full.
  // The rate is stored as a fraction and shown times 100, so 0.0075 reads 0.75 %.
  ViewerTexts fin = ViewerRefreshTexts(ViewerKind::FinancialRegisters, 0);
  ASSERT_EQ(fin.count, 6);
  const char* finRows[] = {" 360.00 ", " 0.75 % ", " 100,000.00 ", " 0.00 ", " 1.50 20", "END "};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(fin.control[k], 101 + k);
    EXPECT_STREQ(fin.text[k], finRows[k]);
  }
  machine.beginMode = true;
  EXPECT_STREQ(ViewerRefreshTexts(ViewerKind::FinancialRegisters, 0).text[5], "BEGIN ");

  machine.sciMode = true;  // these two follow the display's own setting
  EXPECT_STREQ(ViewerRefreshTexts(ViewerKind::FinancialRegisters, 0).text[0], " 3.60 2");

  // Fixed form is needed again for the statistics rows expected below.
  machine.sciMode = false;
  ViewerTexts stat = ViewerRefreshTexts(ViewerKind::StatisticsRegisters, 0);
  ASSERT_EQ(stat.count, 6);
  EXPECT_EQ(stat.control[0], 101);
  EXPECT_STREQ(stat.text[0], " 1.00  ");
  EXPECT_EQ(stat.control[5], 106);
  EXPECT_STREQ(stat.text[5], " 6.00  ");
}

// Each main window leaves room only from the tested side onward in that viewer's order. For
// "stack: below", the right has 0, the left 100 of the 200 needed and above 100 of the 150 needed,
// while below has 768 - 600 = 168.
TEST(ViewerPlacement, FirstPlaceWithRoomInEachViewersOrder) {
  const ViewerRect desktop = {0, 0, 1024, 768};
  const ViewerRect viewer = {10, 20, 210, 170};  // 200 x 150
  // In the strict case the left has exactly 200 and above and below exactly 150, so no side
  // qualifies. The financial viewer's 12 pixels shift its left edge only: on the left it opens at
  // 300 - 200 - 12 = 88.
  struct {
    const char* name;
    ViewerKind kind;
    ViewerRect mainWindow;
    ViewerPosition expected;
  } cases[] = {
      {"stack: right", ViewerKind::Stack, {100, 300, 500, 600}, {true, 500, 300}},
      {"stack: left when the main window touches the right edge",
       ViewerKind::Stack,
       {300, 300, 1024, 600},
       {true, 100, 300}},
      {"stack: above without room on either side",
       ViewerKind::Stack,
       {100, 300, 1024, 600},
       {true, 100, 150}},
      {"stack: below without room above either",
       ViewerKind::Stack,
       {100, 100, 1024, 600},
       {true, 100, 600}},
      {"stack: room must be strictly larger",
       ViewerKind::Stack,
       {200, 150, 1024, 618},
       {false, 10, 20}},
      {"statistics: below first",
       ViewerKind::StatisticsRegisters,
       {100, 300, 500, 600},
       {true, 100, 600}},
      {"statistics: then above",
       ViewerKind::StatisticsRegisters,
       {100, 300, 500, 700},
       {true, 100, 150}},
      {"statistics: then left",
       ViewerKind::StatisticsRegisters,
       {300, 100, 500, 700},
       {true, 100, 100}},
      {"statistics: then right",
       ViewerKind::StatisticsRegisters,
       {100, 100, 500, 700},
       {true, 500, 100}},
      {"financial: below, 12 pixels in",
       ViewerKind::FinancialRegisters,
       {100, 300, 500, 600},
       {true, 112, 600}},
      {"financial: above", ViewerKind::FinancialRegisters, {100, 300, 500, 700}, {true, 112, 150}},
      {"financial: left, 12 pixels out",
       ViewerKind::FinancialRegisters,
       {300, 100, 500, 700},
       {true, 88, 100}},
      {"financial: right, 12 pixels out",
       ViewerKind::FinancialRegisters,
       {100, 100, 500, 700},
       {true, 512, 100}},
      {"tape: left first", ViewerKind::Tape, {300, 100, 500, 300}, {true, 100, 100}},
      {"tape: then right", ViewerKind::Tape, {100, 100, 500, 300}, {true, 500, 100}},
      {"tape: then below", ViewerKind::Tape, {100, 100, 900, 300}, {true, 100, 300}},
      {"tape: then above", ViewerKind::Tape, {100, 300, 900, 700}, {true, 100, 150}},
  };
  for (const auto& c : cases) {
    const ViewerPosition p = PlaceViewer(c.kind, c.mainWindow, desktop, viewer);
    // The position is checked even when nothing moved: it must then be the viewer's own corner,
    // 10, 20.
    EXPECT_EQ(p.moved, c.expected.moved) << c.name;
    EXPECT_EQ(p.left, c.expected.left) << c.name;
    EXPECT_EQ(p.top, c.expected.top) << c.name;
  }
}

}  // namespace
