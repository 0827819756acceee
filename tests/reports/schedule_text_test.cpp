// The schedule's text builds (clipboard text, CSV, print) and the page layout of the printout.
#include "reports/core/schedule_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/recording_host.h"

namespace {

// A text that ends with the terminator gives an empty last piece: "a\r\nb\r\n" splits into "a",
// "b" and "". The line counts below therefore carry a final + 1. The terminator must not be empty,
// or the search would stay at the same place.
std::vector<std::string> Split(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
    lines.push_back(text.substr(start, at - start));
  lines.push_back(text.substr(start));
  return lines;
}

// The header and the rows are separate inputs of the builder: the header is made once from the
// mortgage, while the store starts empty and is filled by the builds themselves.
class ScheduleTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRecordingHost();
    // The number formats read the separators from this global, so settings left by another test
    // must be cleared before the header texts are made.
    machine = MachineState{};
    mortgage = {360, 0.005L, 100000, 0, false};
    // A local store serves the totals, so that the member store is still empty when a test begins;
    // the test of the null snapshot depends on that.
    ScheduleRowStore rows;
    ComputeSchedule(mortgage, rows);
    header = MakeExportHeaderRows(SummarizeSchedule(360, mortgage, SumSchedule(rows.rows)));
  }
  // A missing text is reported here and replaced by an empty one, since a fatal assertion cannot
  // be used in a function that returns a value. Builds within one test share the store, so a later
  // one may find the rows of an earlier one.
  std::string Build(ScheduleTextKind kind, const ScheduleInputs* snapshot) {
    const std::optional<std::string> text = BuildScheduleText(kind, snapshot, header, store);
    EXPECT_TRUE(text.has_value());
    return text.value_or("");
  }
  ScheduleInputs mortgage;
  ExportHeaderRows header;
  ScheduleRowStore store;
};

TEST_F(ScheduleTextTest, ClipboardTextOfTheMortgageLineByLine) {
  const std::vector<std::string> lines =
      Split(Build(ScheduleTextKind::ClipboardText, &mortgage), "\r\n");
  // Seven header lines, two blank lines, two heading lines, the rows, and the empty piece after
  // the last line end. Row k is thus at index 10 + k, row 360 at 370.
  ASSERT_EQ(lines.size(), 7u + 2 + 2 + 360 + 1);
  // Header cells are padded to 26, 15 and 15 characters, row cells to 6, 15, 12, 12 and 15, with a
  // tab between neighbours.
  const std::string expected[] = {
      std::string(26, ' ') + "\t        Monthly\t       Annually",
      "Term (n)                  \t            360\t             30",
      "Nominal Interest Rate (i) \t       0.5000 %\t       6.0000 %",
      "Effective Interest Rate   \t       0.5000 %\t       6.1678 %",
      "Payment                   \t        -599.55\t      -7,194.61",
      "Total Principal Payments  \t    -100,000.00\t" + std::string(15, ' '),
      "Total Interest Payments   \t    -115,838.19\t" + std::string(15, ' '),
      "",
      "",
      "      \t      Beginning\t   Principal\t    Interest\t         Ending",
      "Period\t        Balance\t     Payment\t     Payment\t        Balance",
      "     1\t     100,000.00\t      -99.55\t     -500.00\t      99,900.45",
      "     2\t      99,900.45\t     -100.05\t     -499.50\t      99,800.40",
  };
  for (std::size_t k = 0; k < std::size(expected); ++k)
    EXPECT_EQ(lines[k], expected[k]) << "line " << k;
  EXPECT_EQ(lines[370], "   360\t         596.57\t     -596.57\t       -2.98\t           0.00");
  EXPECT_EQ(lines[371], "");
  for (std::size_t k = 11; k < 371; ++k) {
    EXPECT_EQ(std::count(lines[k].begin(), lines[k].end(), '\t'), 4) << "line " << k;
    EXPECT_EQ(lines[k].find('\n'), std::string::npos) << "line " << k;
  }
}

TEST_F(ScheduleTextTest, PrintTextIsTheClipboardTextWithBlanks) {
  // Both kinds share widths and line ends, so exchanging the tabs one for one must give the same
  // text.
  std::string text = Build(ScheduleTextKind::ClipboardText, &mortgage);
  std::replace(text.begin(), text.end(), '\t', ' ');
  EXPECT_EQ(Build(ScheduleTextKind::Print, &mortgage), text);
}

TEST_F(ScheduleTextTest, CsvOfTheMortgageLineByLine) {
  const std::vector<std::string> lines = Split(Build(ScheduleTextKind::Csv, &mortgage), "\n");
  // CSV lines end in "\n" alone, and one more empty line follows the headings, so row k is at
  // index 11 + k here.
  ASSERT_EQ(lines.size(), 7u + 2 + 2 + 1 + 360 + 1);
  // Header cells keep the summary's formatted texts without padding, and the quotes protect the
  // comma in "-7,194.61". Row amounts have six significant digits and no thousands separators:
  // 99900.4494748472 becomes 99900.4.
  const char* expected[] = {
      R"c("","Monthly","Annually")c",
      R"c("Term (n)","360","30")c",
      R"c("Nominal Interest Rate (i)"," 0.5000 %"," 6.0000 %")c",
      R"c("Effective Interest Rate"," 0.5000 %"," 6.1678 %")c",
      R"c("Payment","-599.55","-7,194.61")c",
      R"c("Total Principal Payments","-100,000.00","")c",
      R"c("Total Interest Payments","-115,838.19","")c",
      "",
      "",
      R"c(" ","Beginning","Principal","Interest","Ending")c",
      R"c("Period","Balance","Payment","Payment","Balance")c",
      "",
      R"c("1","100000","-99.5505","-500","99900.4",)c",
      R"c("2","99900.4","-100.048","-499.502","99800.4",)c",
  };
  for (std::size_t k = 0; k < std::size(expected); ++k)
    EXPECT_EQ(lines[k], expected[k]) << "line " << k;
  EXPECT_EQ(lines[371], R"c("360","596.568","-596.568","-2.98284","0",)c");
  EXPECT_EQ(lines[372], "");
  for (std::size_t k = 12; k < 372; ++k)
    EXPECT_EQ(lines[k].back(), ',') << "line " << k;
}

TEST_F(ScheduleTextTest, LongestScheduleIsBuiltWhole) {
  // 2044 rows make far more text than the 64 KB an older builder stopped at.
  const ScheduleInputs longest{2044, 0.001L, 250000, 0, false};
  const std::string text = Build(ScheduleTextKind::ClipboardText, &longest);
  // A row takes 64 characters and its line end, 66 in all, so the rows alone come to 2044 * 66 =
  // 134904.
  EXPECT_GT(text.size(), 65520u);
  const std::vector<std::string> lines = Split(text, "\r\n");
  ASSERT_EQ(lines.size(), 11u + 2044 + 1);
  EXPECT_EQ(lines[2054].substr(0, 7), "  2044\t");
  const std::string csv = Build(ScheduleTextKind::Csv, &longest);
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 12 + 2044);
}

TEST_F(ScheduleTextTest, RowsComeFromTheStoreOrAreComputedAgain) {
  // No snapshot: the header block and the headings only.
  EXPECT_EQ(Split(Build(ScheduleTextKind::ClipboardText, nullptr), "\r\n").size(), 12u);
  EXPECT_TRUE(store.rows.empty());

  // A released store is filled from the snapshot; a store of other inputs is replaced.
  const std::string fresh = Build(ScheduleTextKind::Csv, &mortgage);
  EXPECT_TRUE(store.Holds(mortgage));
  // Only the begin flag differs from the mortgage, so this also shows that the flag counts when
  // the builder decides whether the stored rows fit.
  ComputeSchedule({360, 0.005L, 100000, 0, true}, store);
  EXPECT_EQ(Build(ScheduleTextKind::Csv, &mortgage), fresh);
  EXPECT_TRUE(store.Holds(mortgage));

  // Rows already in the store are used as they are.
  store.rows[1].interest = -1;
  // The altered interest leaves the stored inputs as they were, so the store still passes for the
  // mortgage and the -1 reaches the text. A fresh computation would have given -500.
  EXPECT_NE(Build(ScheduleTextKind::Csv, &mortgage).find(R"c("1","100000","-99.5505","-1",)c"),
            std::string::npos);
}

TEST_F(ScheduleTextTest, NoTextWhenTheRowsCannotBeComputed) {
  // ComputeSchedule returns false for the first case and throws MathError for the other two; the
  // builder must turn both into an empty optional.
  const ScheduleInputs cases[] = {
      {2045, 0.005L, 100000, 0, false},  // too many periods
      {0, 0.005L, 100000, 0, false},     // the payment formula divides by zero
      {12, -1, 100000, 0, false},        // zero to a negative power
  };
  for (const ScheduleInputs& in : cases) {
    for (ScheduleTextKind kind :
         {ScheduleTextKind::ClipboardText, ScheduleTextKind::Csv, ScheduleTextKind::Print})
      EXPECT_FALSE(BuildScheduleText(kind, &in, header, store).has_value()) << in.periods;
  }
}

TEST_F(ScheduleTextTest, HeaderTextsAreCutAt200Characters) {
  ScheduleSummary summary;
  summary.monthly[0] = std::string(300, '7');
  // The cut happens here, when the summary is copied into the header rows. The first index is the
  // row and the second the column, with titles in row 0 and labels in column 0.
  const ExportHeaderRows cut = MakeExportHeaderRows(summary);
  EXPECT_EQ(cut.text[1][1], std::string(200, '7'));
  EXPECT_EQ(cut.text[0][1], "Monthly");
  EXPECT_EQ(cut.text[6][0], "Total Interest Payments");
  // Texts wider than their columns are not cut by the builder either.
  header.text[2][0] = std::string(200, 'a');
  header.text[2][1] = std::string(200, 'b');
  header.text[2][2] = std::string(200, 'c');
  const std::vector<std::string> lines = Split(Build(ScheduleTextKind::Print, nullptr), "\r\n");
  // The line grows to 3 * 200 + 2 = 602 characters, and the next header row must still start on
  // its own line.
  EXPECT_EQ(lines[2], header.text[2][0] + ' ' + header.text[2][1] + ' ' + header.text[2][2]);
  EXPECT_EQ(lines[3].substr(0, 23), "Effective Interest Rate");
}

// A page of 60 lines of 50 pixels, 80 characters of 30 pixels across, 300 pixels an inch.
PrinterPage SixtyLinePage() {
  // The 46 and the 4 add up to the line height of 50.
  return {2400, 3000, 300, 46, 4, 30};
}

TEST_F(ScheduleTextTest, PrintPagesOf58Lines) {
  const std::string text = Build(ScheduleTextKind::Print, &mortgage);
  SchedulePrintLayout layout;
  ASSERT_TRUE(LayOutSchedulePrint(text, SixtyLinePage(), layout));
  EXPECT_EQ(layout.lineHeight, 50);
  // Two of the 60 lines are kept back from the text, and the footer stands on the last one, at
  // 3000 - 50 = 2950.
  EXPECT_EQ(layout.linesPerPage, 58);
  EXPECT_EQ(layout.charsPerLine, 80);
  // One less than Split gives for the same text, because the empty piece after the last line end
  // is not printed.
  ASSERT_EQ(layout.lines.size(), 371u);
  EXPECT_EQ(layout.pageCount, 7);  // 6 full pages and 23 lines
  // Centred by the longest line, a row of 64 characters and its "\r".
  EXPECT_EQ(layout.leftMargin, (80 - 65) * 30 / 2);
  EXPECT_EQ(layout.footerY, 2950);
  // The "\r" is printed as a blank, hence the blank at the end.
  EXPECT_EQ(layout.lines[11], "     1      100,000.00       -99.55      -500.00       99,900.45 ");
  EXPECT_EQ(SchedulePrintFooter(2, 7), "Page 2 of 7");
  EXPECT_EQ(SchedulePrintFooterX(SixtyLinePage(), "Page 2 of 7"), 1200 - 11 * 30 / 2);

  PrinterPage narrowInch = SixtyLinePage();
  // Centring still asks for 225 pixels, which fitted within the inch of 300 but exceeds this one
  // of 100.
  narrowInch.logPixelsX = 100;
  ASSERT_TRUE(LayOutSchedulePrint(text, narrowInch, layout));
  EXPECT_EQ(layout.leftMargin, 100);  // never more than an inch
}

TEST_F(ScheduleTextTest, LinesWiderThanThePageGoOnAndAreAllPrinted) {
  const std::string text = Build(ScheduleTextKind::Print, &mortgage);
  PrinterPage page = SixtyLinePage();
  page.horzRes = 1500;  // 50 characters
  SchedulePrintLayout layout;
  ASSERT_TRUE(LayOutSchedulePrint(text, page, layout));
  EXPECT_EQ(layout.leftMargin, 0);  // not off the left edge
  // Every text line of more than 50 characters takes two printed lines.
  std::string printed;
  // Joining the pieces in order shows that nothing is lost, repeated or moved at a break. A row of
  // 65 characters, "\r" included, becomes pieces of 50 and 15.
  for (const std::string& line : layout.lines) {
    EXPECT_LE(line.size(), 50u);
    printed += line;
  }
  std::string expected = text;
  std::replace(expected.begin(), expected.end(), '\r', ' ');
  expected.erase(std::remove(expected.begin(), expected.end(), '\n'), expected.end());
  EXPECT_EQ(printed, expected);
  // Together the two checks pin the page count to the line count divided by the lines per page,
  // rounded up: enough pages, and no empty one at the end.
  EXPECT_GE(layout.pageCount * layout.linesPerPage, static_cast<int>(layout.lines.size()));
  EXPECT_LT((layout.pageCount - 1) * layout.linesPerPage, static_cast<int>(layout.lines.size()));
}

TEST_F(ScheduleTextTest, PrintLayoutOfUnusableMetrics) {
  SchedulePrintLayout layout;
  PrinterPage page = SixtyLinePage();
  // The characters per line come from a division by this width, so zero must be refused first.
  page.tmAveCharWidth = 0;
  EXPECT_FALSE(LayOutSchedulePrint("x\r\n", page, layout));
  // The page is made anew before each change, so that a case has just one unusual metric.
  page = SixtyLinePage();
  page.horzRes = 10;  // not one character across
  EXPECT_FALSE(LayOutSchedulePrint("x\r\n", page, layout));
  page = SixtyLinePage();
  // 100 / 50 gives two lines, and keeping two back would leave none for text; the minimum of one
  // puts "a" and "b" on separate pages.
  page.vertRes = 100;  // two lines high: still one line a page
  ASSERT_TRUE(LayOutSchedulePrint("a\r\nb\r\n", page, layout));
  EXPECT_EQ(layout.linesPerPage, 1);
  EXPECT_EQ(layout.pageCount, 2);
}

}  // namespace
