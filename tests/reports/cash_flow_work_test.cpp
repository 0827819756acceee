// The cash-flow editor's working copy: the count fields, the rows' enabling, Calculate, Copy,
// Clear All and what OK writes.
#include "reports/core/cash_flow_work.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/error_scope.h"
#include "engine_fixture.h"
#include "finance/root_finder.h"

namespace {

using CashFlowEditor = EngineTest;

// A working copy with `flows` as flows 0.. and the discount rate in percent.
CashFlowWork WorkOf(const std::vector<Real>& flows, Real ratePercent) {
  // The flows are written without a bounds check, so a test passes at most 21, for fields 0 to 20.
  CashFlowWork work;
  for (std::size_t j = 0; j < flows.size(); ++j)
    work.field[j].value = flows[j];
  // The working copy holds the rate as a percentage, where machine.i holds a fraction: 10 here is
  // 0.1 there.
  work.field[kDiscountRateField].value = ratePercent;
  return work;
}

// Does not limit lastFlow, so a test can pass -1 or 25 to reach the checks in Calculate and Copy.
// Flows without a given count keep the count of a new CashFlowCounts.
CashFlowCounts CountsOf(int lastFlow, std::vector<int16_t> counts = {}) {
  CashFlowCounts c;
  for (std::size_t j = 0; j < counts.size(); ++j)
    c.count[j] = counts[j];
  c.lastFlow = lastFlow;
  return c;
}

TEST_F(CashFlowEditor, OpeningCopiesTheStore) {
  machine.reg[0] = -1000;
  machine.reg[19] = 19;
  // Flows 0 to 19 come from the registers of the same number, but flow 20 comes from fv.
  machine.fv = 20;
  machine.i = 0.1L;
  machine.cashFlowCounts[2] = 3;
  const CashFlowWork work = OpenCashFlowWork();
  EXPECT_EQ(work.field[0].value, -1000);
  EXPECT_EQ(work.field[19].value, 19);
  EXPECT_EQ(work.field[20].value, 20);
  EXPECT_EQ(work.field[kDiscountRateField].value, 10);
  char text[kFieldTextSize];
  CashFlowShownText(kDiscountRateField, work.field[kDiscountRateField].value, text);
  // The rate is shown with five decimals, the flows with two and a thousands separator. A positive
  // number has a blank where the minus sign would stand.
  EXPECT_STREQ(text, " 10.00000 ");
  CashFlowShownText(0, work.field[0].value, text);
  EXPECT_STREQ(text, "-1,000.00 ");

  const CashFlowCounts counts = OpeningCashFlowCounts();
  char count[kCountTextSize];
  CountFieldText(counts.count[2], count);
  EXPECT_STREQ(count, "3");
  CountFieldText(counts.count[1], count);
  EXPECT_STREQ(count, "");  // a count of 0 leaves its field empty
}

// Rounding comes with a limit at both ends: 2.4 gives 2 and 2.5 gives 3, while 0 and -3 are raised
// to 1 and 57 is lowered to 20.
TEST_F(CashFlowEditor, LastFlowAtOpeningIsNRoundedInto1To20) {
  const struct {
    Real n;
    int k;
  } cases[] = {{0, 1}, {-3, 1}, {2.4L, 2}, {2.5L, 3}, {20, 20}, {57, 20}};
  for (const auto& c : cases) {
    machine.n = c.n;
    EXPECT_EQ(OpeningCashFlowCounts().lastFlow, c.k) << static_cast<double>(c.n);
  }
}

// Opening the editor and pressing OK is not neutral when n is 0: the k field opens with the raised
// value 1, and OK writes back what the field shows.
TEST_F(CashFlowEditor, OkAfterOpeningWithNZeroStoresOne) {
  machine.n = 0;
  const CashFlowWork work = OpenCashFlowWork();
  char k[kCountTextSize];
  CountFieldText(OpeningCashFlowCounts().lastFlow, k);
  EXPECT_STREQ(k, "1");
  const char* counts[kFlowGroups] = {};
  // Gives every group a string to read before the array is passed on.
  for (const char*& c : counts)
    c = "";
  ApplyCashFlowWork(work, ReadCashFlowCounts(counts, k));
  EXPECT_EQ(machine.n, 1);
}

// The leading integer of the text counts, so "9z" is 9 and "a" is 0. The last-flow field then
// forces the number into 1 to 20, while a repeat count only turns negatives into 0 and shows 0 as
// an empty field.
TEST_F(CashFlowEditor, CountFieldsOnLeavingTheField) {
  const struct {
    const char* text;
    bool lastFlowField;
    int value;
    const char* shown;
  } cases[] = {
      {"25", true, 20, "20"}, {"21", true, 20, "20"}, {"20", true, 20, "20"}, {"0", true, 1, "1"},
      {"a", true, 1, "1"},    {"", true, 1, "1"},     {"-4", true, 1, "1"},   {"7", true, 7, "7"},
      {"3", false, 3, "3"},   {"0", false, 0, ""},    {"-2", false, 0, ""},   {"x", false, 0, ""},
      {"", false, 0, ""},     {"+5", false, 5, "5"},  {"9z", false, 9, "9"},
  };
  for (const auto& c : cases) {
    const CountFieldLeave leave = LeaveCountField(c.text, c.lastFlowField);
    EXPECT_EQ(leave.value, c.value) << c.text << ' ' << c.lastFlowField;
    EXPECT_STREQ(leave.text, c.shown) << c.text << ' ' << c.lastFlowField;
  }
}

// A row is enabled when its number is at most the last flow, that row included: with 1, rows 0 and
// 1 are open and row 2 is not. The rate row does not depend on the last flow.
TEST_F(CashFlowEditor, RowsEnabledUpToTheLastFlow) {
  for (int row = 0; row <= kDiscountRateField; ++row)
    EXPECT_TRUE(CashFlowRowEnabled(row, 20)) << row;
  EXPECT_TRUE(CashFlowRowEnabled(0, 1));
  EXPECT_TRUE(CashFlowRowEnabled(1, 1));
  EXPECT_FALSE(CashFlowRowEnabled(2, 1));
  EXPECT_FALSE(CashFlowRowEnabled(20, 1));
  EXPECT_TRUE(CashFlowRowEnabled(kDiscountRateField, 1));
  EXPECT_TRUE(CashFlowRowEnabled(5, 5));
  EXPECT_FALSE(CashFlowRowEnabled(6, 5));
}

TEST_F(CashFlowEditor, CopyTextByteForByte) {
  // Periods are numbered across the repeats: flow 0 with a count of 2 takes periods 0 and 1, so
  // flow 1 lands on period 2.
  EXPECT_EQ(*CashFlowCopyText(WorkOf({100, -50}, 0), CountsOf(1, {2})),
            "Period\tCash Flow\r\n0\t100\r\n1\t100\r\n2\t-50\r\n");
  // Counts 0 and 1 are one occurrence each; a count of 3 repeats its flow three times.
  EXPECT_EQ(*CashFlowCopyText(WorkOf({1, 2, 3.25L}, 0), CountsOf(2, {0, 1, 3})),
            "Period\tCash Flow\r\n0\t1\r\n1\t2\r\n2\t3.25\r\n3\t3.25\r\n4\t3.25\r\n");
  // Fifteen digits with the C point, whatever the display's separators.
  machine.decimalChar = ',';
  machine.thousandsSeparator = '.';
  EXPECT_EQ(*CashFlowCopyText(WorkOf({1.0L / 3, 1e20L}, 0), CountsOf(1)),
            "Period\tCash Flow\r\n0\t0.333333333333333\r\n1\t1E+20\r\n");
}

TEST_F(CashFlowEditor, LastFlowOutside0To20FailsCalculateAndCopy) {
  // The last flow is an index, so 20 already means twenty-one flows and 21 is the first value too
  // large.
  for (int k : {-1, 21, 25}) {
    const CashFlowResults r = CalculateCashFlows(WorkOf({-1000, 500, 600}, 10), CountsOf(k));
    EXPECT_STREQ(r.npv, "Error") << k;
    EXPECT_STREQ(r.irr, "Error") << k;
    EXPECT_FALSE(CashFlowCopyText(WorkOf({1}, 0), CountsOf(k))) << k;
  }
  // k = 0 is one flow.
  EXPECT_EQ(*CashFlowCopyText(WorkOf({7, 8}, 0), CountsOf(0)), "Period\tCash Flow\r\n0\t7\r\n");
}

TEST_F(CashFlowEditor, CalculateShowsNpvAndIrr) {
  // At 10 % this is -1000 + 500 / 1.1 + 600 / 1.21 = -1000 + 454.55 + 495.87 = -49.59. The sum
  // becomes 0 at about 6.39 %.
  const CashFlowResults r = CalculateCashFlows(WorkOf({-1000, 500, 600}, 10), CountsOf(2));
  EXPECT_STREQ(r.npv, "-49.59 ");
  EXPECT_STREQ(r.irr, " 6.39 %");
  // Repeat counts reach the series: -1000 then 500 twice at 0 %.
  EXPECT_STREQ(CalculateCashFlows(WorkOf({-1000, 500}, 0), CountsOf(1, {0, 2})).npv, " 0.00 ");
}

// The store's last flow is number 20: twenty-one flows are computed and copied whole. -1000 and
// then 100 twenty times at 5 % is worth -1000 + 100 (1 - 1.05^-20) / 0.05 = 246.221; its rate of
// return, where that sum is 0, is 7.7547 %.
TEST_F(CashFlowEditor, TwentyOneFlowsAreTheMost) {
  std::vector<Real> flows(21, 100);
  flows[0] = -1000;
  const CashFlowResults r = CalculateCashFlows(WorkOf(flows, 5), CountsOf(20));
  EXPECT_STREQ(r.npv, " 246.22 ");
  EXPECT_STREQ(r.irr, " 7.75 %");
  const std::optional<std::string> text = CashFlowCopyText(WorkOf(flows, 5), CountsOf(20));
  ASSERT_TRUE(text);
  EXPECT_NE(text->find("\r\n19\t100\r\n20\t100\r\n"), std::string::npos);
}

TEST_F(CashFlowEditor, IrrWithoutARateShowsErrorBesideTheNpv) {
  const std::vector<Real> flows = {100, 100};  // no rate makes this series worth 0
  // Makes sure that the root finder itself fails on this series, which it signals by a result at
  // or below kRootFailure, so that "Error" below has the intended cause. The worth needs no root:
  // 100 + 100 / 1.1 = 190.91.
  ASSERT_LE(InternalRateOfReturn(0.1L, flows.data(), flows.size()), kRootFailure);
  const CashFlowResults r = CalculateCashFlows(WorkOf(flows, 10), CountsOf(1));
  EXPECT_STREQ(r.irr, "Error");
  EXPECT_STREQ(r.npv, " 190.91 ");
}

TEST_F(CashFlowEditor, FaultDuringCalculateReachesTheFaultBox) {
  // Static, so that the lambdas in `boxes` can reach them without a capture. They outlive one run
  // of the test and are therefore reset below.
  static int faults;
  static std::vector<std::string> calculatorErrors;
  faults = 0;
  calculatorErrors.clear();
  const CommandErrorBoxes boxes = {[](const char* text) { calculatorErrors.emplace_back(text); },
                                   [] { ++faults; }};
  const std::string shownBefore = Shown().shownText;
  // Blanks to start with: if Calculate is abandoned, the assignment in the command never happens
  // and the blanks are still there.
  CashFlowResults r = {" ", " "};
  // A rate of -100 % divides by 1 + rate = 0.
  EXPECT_FALSE(RunBoxedCommand(boxes, [&] {
    r = CalculateCashFlows(WorkOf({-1000, 500, 600}, -100), CountsOf(2));
  }));
  EXPECT_EQ(faults, 1);
  EXPECT_TRUE(calculatorErrors.empty());
  EXPECT_STREQ(r.npv, " ");  // abandoned: the texts stay as they were
  EXPECT_EQ(Shown().shownText, shownBefore);
}

TEST_F(CashFlowEditor, ClearAllZeroesEverything) {
  CashFlowWork work = WorkOf({5, 6, 7}, 10);
  // Set beforehand to show that Clear All drops the error mark along with the value.
  work.field[3].fieldError = true;
  CashFlowCounts counts = CountsOf(7, {2, 3});
  ClearCashFlowWork(work, counts);
  for (const EditorField& f : work.field) {
    EXPECT_EQ(f.value, 0);
    EXPECT_FALSE(f.fieldError);
  }
  for (int16_t c : counts.count)
    EXPECT_EQ(c, 0);
  // 1 and not 0, the lowest number that the last-flow field accepts.
  EXPECT_EQ(counts.lastFlow, 1);
  EXPECT_TRUE(CashFlowRowEnabled(kDiscountRateField, counts.lastFlow));
  char text[kFieldTextSize];
  FieldShownText(work.field[kDiscountRateField].value, text);  // Clear All's text for every field
  EXPECT_STREQ(text, " 0.00 ");
}

TEST_F(CashFlowEditor, OkWritesTheStoreAndCancelNothing) {
  machine.reg[0] = 1;
  machine.n = 3;
  CashFlowWork work = OpenCashFlowWork();
  char shown[kFieldTextSize];
  LeaveField(work.field[0], "-1,000", FieldShownText, shown);
  LeaveField(work.field[20], "250", FieldShownText, shown);
  LeaveField(work.field[kDiscountRateField], "7.5", FieldShownText, shown);
  // "12a" is no number, so the field keeps the value it was opened with, and OK stores that.
  LeaveField(work.field[1], "12a", FieldShownText, shown);
  const char* counts[kFlowGroups];
  for (const char*& c : counts)
    c = "";
  counts[0] = "2";
  counts[1] = "-1";
  // Repeat counts have no upper limit of 20: 99 is stored as it is, while the -1 above becomes 0.
  counts[20] = "99";
  // Reading the fields for OK does not apply the 1 to 20 limit that LeaveCountField does, which is
  // how 25 gets through to n.
  const CashFlowCounts read = ReadCashFlowCounts(counts, "25");  // Enter pressed in the k field
  EXPECT_EQ(machine.reg[0], 1);                                  // nothing written before OK
  ApplyCashFlowWork(work, read);
  EXPECT_EQ(machine.reg[0], -1000);
  EXPECT_EQ(machine.reg[1], 0);  // the rejected text never reaches the register
  EXPECT_EQ(machine.fv, 250);
  EXPECT_EQ(machine.i, 0.075L);
  EXPECT_EQ(machine.n, 25);  // as typed: the limit is applied when the field loses the focus
  EXPECT_EQ(machine.cashFlowCounts[0], 2);
  EXPECT_EQ(machine.cashFlowCounts[1], 0);
  EXPECT_EQ(machine.cashFlowCounts[20], 99);
}

}  // namespace
