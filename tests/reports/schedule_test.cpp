// The schedule's rows, list lines, headings, totals and summary texts.
#include "reports/core/schedule.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/engine.h"
#include "engine/recording_host.h"

namespace {

void ExpectRelative(Real actual, Real expected, Real tolerance = 1e-13L) {
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

// The 6 % mortgage: 100000 over 360 months at 0.5 % a month.
ScheduleInputs Mortgage(bool begin = false, int32_t periods = 360) {
  return {periods, 0.005L, 100000, 0, begin};
}

class ScheduleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallRecordingHost();
    machine = MachineState{};
  }
  ScheduleRowStore store;
};

TEST_F(ScheduleTest, MortgageRowsOneAndLast) {
  ASSERT_TRUE(ComputeSchedule(Mortgage(), store));
  ASSERT_EQ(store.rows.size(), 361u);
  EXPECT_EQ(store.rows[0].balance, 100000);
  EXPECT_EQ(store.rows[0].principal, 0);
  EXPECT_EQ(store.rows[1].interest, -500);
  ExpectRelative(store.rows[1].principal, -99.5505251527569L);
  ExpectRelative(store.rows[1].balance, 99900.4494748472L);
  // The last balance is a rounding residue, stored as exactly 0.
  EXPECT_EQ(store.rows[360].balance, 0);
  EXPECT_FALSE(std::signbit(store.rows[360].balance));
  ExpectRelative(store.rows[360].principal + store.rows[360].interest, -599.5505251527569L);
  EXPECT_TRUE(store.Holds(Mortgage()));
}

TEST_F(ScheduleTest, BeginModeFirstPaymentIsAllPrincipal) {
  ASSERT_TRUE(ComputeSchedule(Mortgage(true), store));
  EXPECT_EQ(store.rows[1].interest, 0);
  ExpectRelative(store.rows[1].principal, -596.5676867191612L);
  ExpectRelative(store.rows[2].interest, -(100000 - 596.5676867191612L) * 0.005L);
  EXPECT_EQ(store.rows[360].balance, 0);
}

TEST_F(ScheduleTest, RowCountsAndRefusals) {
  struct {
    int32_t periods;
    Real rate;
    bool computed;
    std::size_t rows;
  } cases[] = {
      {2044, 0.005L, true, 2045},  // the row store's limit
      {2045, 0.005L, false, 0},    // "Not enough memory!"
      {1, 0.005L, true, 2},        // too few rows for the graph
      {0, 0, true, 1},             // no periods at a zero rate: row 0 only
      {-5, 0.005L, true, 1},       // a negative n: row 0 only
  };
  for (const auto& c : cases) {
    ScheduleInputs in = Mortgage(false, c.periods);
    in.rate = c.rate;
    EXPECT_EQ(ComputeSchedule(in, store), c.computed) << c.periods;
    EXPECT_EQ(store.rows.size(), c.rows) << c.periods;
  }
}

TEST_F(ScheduleTest, InputsComeFromTheRegistersWithNTruncated) {
  machine.n = 10.5L;
  machine.i = 0.01L;
  machine.pv = 1000;
  machine.fv = -5;
  machine.beginMode = true;
  EXPECT_EQ(ScheduleInputsOf(machine), (ScheduleInputs{10, 0.01L, 1000, -5, true}));
  // An n too large for the store is refused whatever its size, never wrapped into range.
  for (Real n : {2045.0L, 70000.0L, 1e300L}) {
    machine.n = n;
    EXPECT_EQ(ScheduleInputsOf(machine).periods, kMaxSchedulePeriods + 1) << n;
  }
  machine.n = -2.7L;
  EXPECT_EQ(ScheduleInputsOf(machine).periods, -2);
}

TEST_F(ScheduleTest, FaultsRaiseWithTheWindowsBoxText) {
  struct {
    ScheduleInputs in;
    int16_t code;
    const char* text;
  } cases[] = {
      // No periods at a nonzero rate: the payment formula divides by zero.
      {{0, 0.005L, 100000, 0, false}, kFpDivideByZero, "ERROR: Bad Annuity Data"},
      // A rate of -100 %: zero to a negative power, an error of the mathematical library.
      {{12, -1, 100000, 0, false}, kMathSingularity, "Singularity"},
  };
  for (const auto& c : cases) {
    try {
      ComputeSchedule(c.in, store);
      ADD_FAILURE() << "no fault for rate " << c.in.rate;
    } catch (const MathError& e) {
      EXPECT_EQ(e.code, c.code);
      EXPECT_EQ(ScheduleFaultText(e), c.text);
    }
    EXPECT_TRUE(store.rows.empty());
  }
  EXPECT_EQ(ScheduleFaultText(MathError{kMathOverflow}), "Overflow");
}

int oddRows = 0, evenRows = 0, finishes = 0;

TEST_F(ScheduleTest, HooksRunAroundEveryRow) {
  oddRows = evenRows = finishes = 0;
  ScheduleHooks hooks;
  hooks.oddRow = [] { ++oddRows; };
  hooks.evenRow = [] { ++evenRows; };
  hooks.finished = [] { ++finishes; };
  ASSERT_TRUE(ComputeSchedule(Mortgage(false, 7), store, &hooks));
  EXPECT_EQ(oddRows, 4);
  EXPECT_EQ(evenRows, 3);
  EXPECT_EQ(finishes, 1);
  // A fault still ends the busy state.
  EXPECT_THROW(ComputeSchedule({3, -1, 1, 0, false}, store, &hooks), MathError);
  EXPECT_EQ(finishes, 2);
}

TEST_F(ScheduleTest, ProgressTextWithoutFloatingPointHardware) {
  ScheduleHooks hooks;
  hooks.progressText = true;
  std::vector<std::string> shown;
  static std::vector<std::string>* seen;
  seen = &shown;
  hooks.evenRow = [] { seen->push_back(Recording().shownText); };
  machine.x = 42;
  ASSERT_TRUE(ComputeSchedule(Mortgage(false, 2044), store, &hooks));
  ASSERT_EQ(shown.size(), 1022u);
  EXPECT_EQ(shown[0], "Working");    // row 2
  EXPECT_EQ(shown[11], "Working");   // before row 24
  EXPECT_EQ(shown[12], "Working.");  // before row 26: the dot of row 25
  EXPECT_EQ(shown.back(), std::string("Working") + std::string(32, '.'));  // 39 at most
  EXPECT_EQ(Recording().shownText, " 42.00");                              // x again at the end
}

TEST_F(ScheduleTest, ScheduleNumbers) {
  struct {
    Real value;
    int width;
    const char* text;
  } cases[] = {
      {100000, 15, "     100,000.00"},
      {-99.5505251527569L, 12, "      -99.55"},
      {0, 12, "        0.00"},
      {-123456789.125L, 12, "   -1.2346e8"},  // too wide: exponent form
      {123456789, 15, " 123,456,789.00"},     // exactly as wide as the column, sign blank and all
      {123456789, 14, "      1.2346e8"},      // one wider than the column
      {1.5e13L, 15, "      1.5000e13"},       // needs an exponent
      {-3e-7L, 12, "  -0.0000003"},           // one significant digit at least
      {1e-12L, 12, "  1.0000e-12"},           // too wide with all its zeros
      {-123456789012.5L, 10, "-1.2346e11"},   // never cut
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatScheduleNumber(c.value, c.width), c.text) << c.text;
  machine.thousandsSeparator = '.';
  machine.decimalChar = ',';
  EXPECT_EQ(FormatScheduleNumber(1234.5L, 12), "    1.234,50");
}

TEST_F(ScheduleTest, ListLayoutsAt60And51Characters) {
  ASSERT_TRUE(ComputeSchedule(Mortgage(), store));
  struct {
    int width;
    bool wide;
    int balance, amount;
    const char* headings;
    const char* row1;
  } cases[] = {
      {60, true, 14, 12,
       "           Beginning   Principal    Interest        Ending\n"
       "Period       Balance     Payment     Payment       Balance",
       "     1    100,000.00      -99.55     -500.00     99,900.45"},
      {52, true, 12, 10,
       "         Beginning Principal  Interest      Ending\n"
       "Period     Balance   Payment   Payment     Balance",
       "     1  100,000.00    -99.55   -500.00   99,900.45"},
      {51, false, 16, 13,
       "          Principal     Interest          Ending\n"
       "Period      Payment      Payment         Balance",
       "     1       -99.55      -500.00       99,900.45"},
  };
  for (const auto& c : cases) {
    const ScheduleLayout layout = ScheduleLayoutFor(c.width);
    EXPECT_EQ(layout.wide, c.wide) << c.width;
    EXPECT_EQ(layout.balanceWidth, c.balance) << c.width;
    EXPECT_EQ(layout.amountWidth, c.amount) << c.width;
    EXPECT_EQ(ScheduleHeadings(layout), c.headings) << c.width;
    EXPECT_EQ(ScheduleListLine(layout, store.rows, 1), c.row1) << c.width;
  }
  EXPECT_EQ(ScheduleListLine(ScheduleLayoutFor(60), store.rows, 360),
            "   360        596.57     -596.57       -2.98          0.00");
}

TEST_F(ScheduleTest, MortgageSummaryAndTotals) {
  ASSERT_TRUE(ComputeSchedule(Mortgage(), store));
  const ScheduleTotals totals = SumSchedule(store.rows);
  ExpectRelative(totals.principal, -100000, 1e-12L);
  const ScheduleSummary s = SummarizeSchedule(360, Mortgage(), totals);
  const std::string expected[] = {"360",       "30",        " 0.5000 %", " 6.0000 %",
                                  " 0.5000 %", " 6.1678 %", "-599.55",   "-7,194.61"};
  const std::string got[] = {s.monthly[0], s.annual[0], s.monthly[1], s.annual[1],
                             s.monthly[2], s.annual[2], s.monthly[3], s.annual[3]};
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(got[k], expected[k]) << k;
  EXPECT_EQ(s.totalPrincipal, "-100,000.00");
  EXPECT_EQ(s.totalInterest, "-115,838.19");
}

TEST_F(ScheduleTest, TermTexts) {
  struct {
    int32_t periods;
    const char* monthly;
    const char* annual;
  } cases[] = {
      {30, "30", "2 yrs 6 mon"},        {12, "12", "1"}, {7, "7", "0 yrs 7 mon"},
      {2044, "2,044", "170 yrs 4 mon"}, {0, "0", "0"},
  };
  for (const auto& c : cases) {
    ScheduleInputs in = Mortgage(false, c.periods);
    in.rate = 0;
    const ScheduleSummary s = SummarizeSchedule(c.periods, in, {});
    EXPECT_EQ(s.monthly[0], c.monthly);
    EXPECT_EQ(s.annual[0], c.annual);
  }
}

TEST_F(ScheduleTest, OddPeriodPaymentDiffersFromTheRows) {
  // n = 10.5: ten rows; the summary's payment includes half a period of simple interest.
  machine.n = 10.5L;
  machine.i = 0.01L;
  machine.pv = 1000;
  const ScheduleInputs in = ScheduleInputsOf(machine);
  ASSERT_TRUE(ComputeSchedule(in, store));
  EXPECT_EQ(store.rows.size(), 11u);
  const Real rowPayment = store.rows[1].principal + store.rows[1].interest;
  ExpectRelative(rowPayment, -105.5820765511714L);
  const ScheduleSummary s = SummarizeSchedule(machine.n, in, SumSchedule(store.rows));
  EXPECT_EQ(s.monthly[3], "-106.11");  // 1000 * 1.005 over the ten periods
  EXPECT_EQ(s.annual[3], "-1,273.32");
  EXPECT_EQ(s.monthly[0], "10");
}

}  // namespace
