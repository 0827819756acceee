// The financial, bond, depreciation and calendar keys through ProcessKey: which registers go in,
// where the results land, and the checked errors.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"
#include "finance/bonds.h"
#include "finance/cash_flows.h"
#include "finance/tvm.h"

namespace {

using FinancialKeys = EngineTest;

// Plays key sequences and checks the financial registers, the stack and the display, or the error
// text through ExpectError. A financial key stores x after keyed digits, a recall or STO, and
// solves for its register when it follows another financial key, so the order of keys in each
// string decides what is tested. Rates are keyed and shown in percent, but machine.i holds the
// fraction. Within a test, later sequences build on the registers left by earlier ones unless
// ResetEngine comes between.
void ExpectRelative(Real actual, Real expected, Real tolerance = 1e-13L) {
  // The bound scales with the expected value, so an expected 0 would demand an exact match;
  // results near zero need EXPECT_NEAR with an absolute bound instead.
  EXPECT_NEAR(actual, expected, std::fabs(expected) * tolerance) << "expected " << expected;
}

// Takes the text without its prefix. The error stays on display, so the next key in the test only
// clears it.
void ExpectError(const char* text) {
  EXPECT_EQ(machine.entryState, EntryState::ErrorShown);
  EXPECT_EQ(Recording().shownText, std::string("ERROR: ") + text);
}

// --- Store, recall and solve -------------------------------------------------------------------

TEST_F(FinancialKeys, StoreAfterKeyedDigitsAndSolveAfterAFinancialKey) {
  Keys("4 ENTER 30 n 7 i 1000 PV 0 FV PMT");
  EXPECT_EQ(machine.n, 30);
  EXPECT_EQ(machine.i, 7.0L / 100);
  EXPECT_EQ(machine.pv, 1000);
  EXPECT_EQ(machine.fv, 0);
  // Calls the solver directly with the stored values, so the key's result must match exactly,
  // without a tolerance.
  const Real pmt = SolvePMT(30, 7.0L / 100, 1000, 0, 0, 0);
  EXPECT_EQ(machine.pmt, pmt);
  EXPECT_EQ(machine.x, pmt);
  EXPECT_EQ(Display(), "-80.59");
  // A solved value replaces x without lifting: y still holds the 4 keyed first.
  EXPECT_EQ(machine.y, 4);
  Keys("PMT");
  EXPECT_EQ(machine.x, pmt);
  EXPECT_EQ(machine.y, 4);
  // RCL n, then PV: the recalled value is stored, not solved for.
  Keys("RCL n PV");
  EXPECT_EQ(machine.pv, 30);
  EXPECT_EQ(machine.x, 30);
  // The recall lifted the stack, which moved the solved payment to y.
  EXPECT_EQ(machine.y, pmt);
}

TEST_F(FinancialKeys, StoringTurnsLiftOffAndStoWithAFinancialKeyStoresAfterASolve) {
  Keys("1000 PV 5");
  EXPECT_EQ(machine.x, 5);
  EXPECT_EQ(machine.y, 0);  // the 5 replaced x
  Keys("STO n");
  EXPECT_EQ(machine.n, 5);
  // Without STO, FV would solve here, since it follows PMT.
  Keys("1 i 0 FV PMT STO FV");
  EXPECT_EQ(machine.fv, machine.pmt);
}

TEST_F(FinancialKeys, EverySolverPlacesItsResult) {
  Keys("10 n 1 i 1000 PV 0 FV PMT");
  const Real pmt = machine.pmt;
  // The first PV overwrites the register with 0, so the 1000 found afterwards can only come from
  // the solver. The lines below do the same for n, i and FV, all resting on the payment solved
  // above.
  Keys("0 PV PV");
  ExpectRelative(machine.pv, 1000);
  ExpectRelative(machine.x, 1000);
  Keys("0 n n");
  EXPECT_EQ(machine.n, 10);
  Keys("0 i i");
  ExpectRelative(machine.i, 0.01L, 1e-12L);
  ExpectRelative(machine.x, 1, 1e-12L);
  Keys("100 FV FV");
  EXPECT_NEAR(machine.fv, 0, 1e-9L);
  EXPECT_EQ(machine.pmt, pmt);
}

TEST_F(FinancialKeys, PercentInAndOut) {
  Keys("5 i");
  EXPECT_EQ(machine.i, 0.05L);
  Keys("RCL i");
  EXPECT_EQ(machine.x, 5);
  // The yearly rate: 0.05 a period, times 12, in percent is 60.
  Keys("RCL g i");
  EXPECT_EQ(machine.x, 60);
}

TEST_F(FinancialKeys, TwelveTimesAndTwelveDivide) {
  Keys("12 12x");
  EXPECT_EQ(machine.n, 144);
  EXPECT_EQ(machine.x, 144);
  EXPECT_EQ(Display(), " 144.00");
  EXPECT_EQ(machine.annunciators & (kAnnF | kAnnG), 0);
  Keys("7");  // lift is off: the 7 replaces the 144
  EXPECT_EQ(machine.y, 0);
  // Undoes 12x: the stored 144 divided by 12 gives 12, and the recall lifts the 7 to y.
  Keys("RCL g n");
  EXPECT_EQ(machine.x, 12);
  EXPECT_EQ(machine.y, 7);

  ResetEngine();
  // 6 / 12 leaves 0.5 percent in x and the fraction 0.005 in i.
  Keys("6 12/");
  EXPECT_EQ(machine.x, 0.5L);
  EXPECT_EQ(machine.i, 0.005L);
  EXPECT_FALSE(machine.liftEnabled);
}

TEST_F(FinancialKeys, RecallWithGOfPVPMTAndFVRecallsThePlainRegister) {
  // ENTER turns lift off, so the recall replaces the 3 in x and only the copy in y remains.
  Keys("250 PV 3 ENTER");
  Keys("RCL g PV");
  EXPECT_EQ(machine.x, 250);
  EXPECT_EQ(machine.y, 3);
  EXPECT_EQ(machine.annunciators & kAnnG, 0);
  Keys("PMT");  // stores, as after RCL alone
  EXPECT_EQ(machine.pmt, 250);
}

TEST_F(FinancialKeys, BeginModeAndTheCompoundOddPeriod) {
  Keys("360 n 0.5 i 100000 PV 0 FV BEG PMT");  // BEG makes the next financial key solve
  ExpectRelative(machine.x, -596.5676867191612L);
  ResetEngine();
  Keys("10.5 n 1 i 1000 PV 0 FV PMT");
  ExpectRelative(machine.x, -106.10998693392717L);
  Keys("STO EEX PMT PMT");  // C on; PMT after EEX stores, the second one solves
  EXPECT_TRUE(machine.compoundOddPeriod);
  ExpectRelative(machine.x, -106.10867371589363L);
}

TEST_F(FinancialKeys, UnsolvableRateReportsAndChangesNothing) {
  // All the flows have the same sign, so no rate can balance them. The 3 keyed for i must survive
  // as 0.03 in the register and 3 in x.
  Keys("10 n 1000 PV 100 PMT 0 FV 3 i i");
  ExpectError("Unable to calculate i");
  EXPECT_EQ(machine.i, 0.03L);
  EXPECT_EQ(machine.x, 3);
}

TEST_F(FinancialKeys, MathErrorInASolverRestoresXAndKeepsTheRegisters) {
  // A payment that does not cover the interest: no number of periods.
  Keys("1 i 1000 PV 5 CHS PMT 0 FV 7 n n");
  ExpectError("Domain");
  EXPECT_EQ(machine.n, 7);
  Keys("CLx");  // the next key only clears the error
  EXPECT_EQ(machine.x, 7);
}

// --- Cash flows ---------------------------------------------------------------------------------

TEST_F(FinancialKeys, CashFlowStoreFillsTheRegistersAndFV) {
  Keys("100 CF0");
  for (int j = 1; j <= 20; ++j)
    Keys(std::to_string(100 + j) + " CFj");
  // n holds the index of the last flow. Flows 0 to 19 sit in reg, and flow 20 goes to fv.
  EXPECT_EQ(machine.n, 20);
  for (int j = 0; j < 20; ++j)
    EXPECT_EQ(machine.reg[j], 100 + j) << j;
  EXPECT_EQ(machine.fv, 120);
  // A flow after number 20 is refused before n or fv changes.
  Keys("121 CFj");
  ExpectError("N");
  EXPECT_EQ(machine.n, 20);
  EXPECT_EQ(machine.fv, 120);
  Keys("CLx 5 Nj");  // no count for flow 20
  ExpectError("N");
}

TEST_F(FinancialKeys, RepeatCountsAndRestartingTheStore) {
  Keys("1000 CHS CF0 100 CFj 3 Nj");
  EXPECT_EQ(machine.cashFlowCounts[1], 3);
  EXPECT_EQ(machine.x, 3);
  // A count of 100 is refused, and the flow's earlier count of 3 is reset to 0 rather than kept.
  Keys("100 Nj");
  ExpectError("Nj");
  EXPECT_EQ(machine.cashFlowCounts[1], 0);
  // CLx is used up by the error. The count of 2 is there so that CF0 has something to wipe when it
  // restarts the list.
  Keys("CLx 2 Nj 50 CF0");
  EXPECT_EQ(machine.n, 0);
  EXPECT_EQ(machine.reg[0], 50);
  EXPECT_EQ(machine.cashFlowCounts[1], 0);
}

TEST_F(FinancialKeys, NetPresentValueAndInternalRate) {
  Keys("1000 CHS CF0 600 CFj 600 CFj 10 i NPV");
  // Worked by hand at 10 percent: the flows are divided by 1.1 and by 1.1 squared.
  const Real npv = -1000 + 600 / 1.1L + 600 / (1.1L * 1.1L);
  ExpectRelative(machine.x, npv);
  EXPECT_EQ(machine.pv, machine.x);
  Keys("IRR");
  ExpectRelative(machine.i, 0.1306623862918075L);
  ExpectRelative(machine.x, 13.06623862918075L);
  EXPECT_EQ(Display(), " 13.07");
}

TEST_F(FinancialKeys, RepeatedFlowsExpandBeforeTheyAreValued) {
  Keys("100 CHS CF0 10 CFj 3 Nj 10 i NPV");
  // The repeat count of 3 written out: one outlay and three flows of 10, four in all.
  const Real flows[] = {-100, 10, 10, 10};
  EXPECT_EQ(machine.x, NetPresentValue(0.1L, flows, 4));
}

TEST_F(FinancialKeys, InternalRateSpecialResultsAndFailure) {
  // Nothing comes back from the outlay, so the rate is a total loss: -100 percent in x, -1 in i.
  Keys("1000 CHS CF0 0 CFj 0 CFj IRR");
  EXPECT_EQ(machine.x, -100);
  EXPECT_EQ(machine.i, -1);
  ResetEngine();
  // Both flows are positive, so no rate brings their value to zero; i and x keep the keyed 4
  // percent.
  Keys("1000 CF0 100 CFj 4 i IRR");
  ExpectError("Unable to calculate IRR");
  EXPECT_EQ(machine.i, 0.04L);
  EXPECT_EQ(machine.x, 4);
}

TEST_F(FinancialKeys, CashFlowIndexOutOfRange) {
  // The highest flow index is 20, so 21 is out of range, as is a negative n for IRR and CFj below.
  Keys("21 n NPV");
  ExpectError("N");
  ResetEngine();
  Keys("1 CHS n IRR");
  ExpectError("N");
  ResetEngine();
  Keys("1 CHS n 5 CFj");
  ExpectError("N");
}

// --- AMORT, INT and RND -------------------------------------------------------------------------

TEST_F(FinancialKeys, AmortizationPlacesInterestPrincipalAndCount) {
  // Interest goes to x, principal to y and the count of 12 to z; the 6 that was in y moves to t,
  // and the 5 is lost. PV drops by the principal: 100000 - 1228.01 = 98771.99.
  Keys("0.5 i 100000 PV 599.55 CHS PMT 0 FV 5 ENTER 6 ENTER 12 AMORT");
  ExpectRelative(machine.x, -5966.594589556308L);
  ExpectRelative(machine.y, -1228.011712276774L);
  EXPECT_EQ(machine.z, 12);
  EXPECT_EQ(machine.t, 6);
  EXPECT_EQ(machine.n, 12);
  ExpectRelative(machine.pv, 98771.98828772323L);
  // The next AMORT continues from the advanced loan.
  Keys("12 AMORT");
  EXPECT_EQ(machine.n, 24);
  EXPECT_LT(machine.pv, 98771.98828772323L);
  ResetEngine();
  // A count of zero is accepted and leaves the loan as it was.
  Keys("1000 PV 1 i 100 CHS PMT 0 AMORT");
  EXPECT_EQ(machine.x, 0);
  EXPECT_EQ(machine.y, 0);
  EXPECT_EQ(machine.pv, 1000);
}

TEST_F(FinancialKeys, AmortizationRefusesCountsThatAreNotWholeOrNegative) {
  const struct {
    const char* count;
    const char* error;
  } cases[] = {
      {"12.5", "X must be integer"},
      {"-1", "X must be > 0"},
      {"40000", "X must be integer"},  // beyond a 16-bit count
  };
  for (const auto& c : cases) {
    ResetEngine();
    Keys(std::string("1000 PV 1 i 100 CHS PMT ") + c.count + " AMORT");
    ExpectError(c.error);
    // The loan was stored before the bad count, so an unchanged pv and n show that no part of it
    // was amortized.
    EXPECT_EQ(machine.pv, 1000) << c.count;
    EXPECT_EQ(machine.n, 0) << c.count;
  }
}

TEST_F(FinancialKeys, SimpleInterestOnBothYears) {
  // 7000 * 0.07 * 60 is 29400: divided by 360 it gives the 81.67 in x, by 365 the 80.55 in z. Both
  // are negative, as is the principal in y.
  Keys("60 n 7 i 7000 PV 9 INT");
  ExpectRelative(machine.x, -81.66666666666667L);
  EXPECT_EQ(machine.y, -7000);
  ExpectRelative(machine.z, -80.54794520547945L);
  EXPECT_EQ(machine.t, 9);
}

TEST_F(FinancialKeys, RoundToTheDisplay) {
  Keys("FIX2 1234.5678 CHS RND");
  EXPECT_EQ(machine.x, -1234.57L);
  // The two decimals of FIX2 carry over: 12345 shows as 1.23 with exponent 4, hence 12300.
  Keys("SCI 12345 RND");
  EXPECT_EQ(machine.x, 12300);
  // Rounded to four decimals this would be 0; the display uses an exponent, so the value survives.
  Keys("FIX4 2 EEX 12 CHS RND");  // exponent form in FIX as well
  EXPECT_EQ(machine.x, 2e-12L);
}

// --- Bonds --------------------------------------------------------------------------------------

TEST_F(FinancialKeys, PriceGivesPriceAndAccruedInterest) {
  // The yield comes from i, the coupon from PMT, the settlement date from y and the maturity date
  // from x. The two results take the places of the dates, so the 9 and the 8 stay in z and t.
  Keys("7 i 6 PMT 8 ENTER 9 ENTER 3.012024 ENTER 12.152030 PRICE");
  ExpectRelative(machine.x, 94.65585178712173L);
  ExpectRelative(machine.y, 1.2622950819672132L);
  EXPECT_EQ(machine.z, 9);
  EXPECT_EQ(machine.t, 8);
  EXPECT_EQ(machine.lastX, 12.152030L);
  EXPECT_EQ(machine.annunciators & kAnnF, 0);
}

TEST_F(FinancialKeys, YieldToMaturity) {
  // The price comes from PV. There is one result, so only x is replaced and the settlement date
  // stays in y.
  Keys("95.5 PV 6 PMT 8 ENTER 3.012024 ENTER 12.152030 YTM");
  ExpectRelative(machine.x, 6.8372528655746L, 1e-12L);
  EXPECT_EQ(machine.y, 3.012024L);
  EXPECT_EQ(machine.z, 8);
  EXPECT_EQ(machine.lastX, 12.152030L);
  EXPECT_EQ(Display(), " 6.84");
}

TEST_F(FinancialKeys, YieldNotFoundIsReported) {
  Keys("5 CHS PV 6 PMT 3.012024 ENTER 12.152030 YTM");
  ExpectError("Unable to calculate YTM");
  EXPECT_EQ(machine.x, 12.152030L);
}

TEST_F(FinancialKeys, BondWithABadDate) {
  // February 30 does not exist; the maturity date below fails on month 13.
  Keys("7 i 6 PMT 2.302024 ENTER 12.152030 PRICE");
  ExpectError("Bad Date");
  EXPECT_EQ(machine.x, 12.152030L);
  EXPECT_EQ(machine.y, 2.302024L);
  ResetEngine();
  Keys("95 PV 6 PMT 3.012024 ENTER 13.152030 YTM");
  ExpectError("Bad Date");
}

// --- Depreciation -------------------------------------------------------------------------------

TEST_F(FinancialKeys, DepreciationPlacesAmountRemainingAndYear) {
  // For 10000 with salvage value 1000 over 5 years, year 3: SL gives 9000 / 5 = 1800. SOYD gives
  // 9000 * 3 / 15 = 1800. DB at 200 percent takes 40 percent of the book value each year: 4000,
  // 2400, then 1440, which leaves 2160 - 1000 = 1160 to depreciate.
  const struct {
    const char* method;
    Real amount, remaining;
  } cases[] = {{"SL", 1800, 3600}, {"SOYD", 1800, 1800}, {"DB", 1440, 1160}};
  for (const auto& c : cases) {
    ResetEngine();
    Keys(std::string("10000 PV 1000 FV 5 n 200 i 7 ENTER 8 ENTER 3 ") + c.method);
    EXPECT_NEAR(machine.x, c.amount, 1e-9L) << c.method;
    EXPECT_NEAR(machine.y, c.remaining, 1e-9L) << c.method;
    EXPECT_EQ(machine.z, 3) << c.method;
    EXPECT_EQ(machine.t, 8) << c.method;
    EXPECT_EQ(machine.lastX, 0) << c.method;
  }
  // A negative year lies beyond the life.
  Keys("1 CHS SL");
  EXPECT_EQ(machine.x, 0);
  EXPECT_EQ(machine.y, 0);
}

// --- Calendar -----------------------------------------------------------------------------------

TEST_F(FinancialKeys, DaysBetweenDates) {
  // From January 1 to December 31 are 364 actual days in x; in y, on 30-day months, 11 * 30 + 30 =
  // 360.
  Keys("5 ENTER 1.012023 ENTER 12.312023 dDYS");
  EXPECT_EQ(machine.x, 364);
  EXPECT_EQ(machine.y, 360);
  EXPECT_EQ(machine.z, 5);
  Keys("1.012023 ENTER 13.012023 dDYS");
  ExpectError("Bad Date");
  EXPECT_EQ(machine.x, 13.012023L);
  EXPECT_EQ(machine.y, 1.012023L);
}

TEST_F(FinancialKeys, DateShowsTheDateTextUntilTheNextKey) {
  Keys("9 ENTER 6.152023 ENTER 30 DATE");
  EXPECT_EQ(Recording().shownText, "7/15/2023 Saturday");
  EXPECT_FALSE(Recording().exponentVisible);
  EXPECT_EQ(machine.entryState, EntryState::TextShown);
  EXPECT_EQ(machine.x, 7.152023L);
  // The date and the day count are both used up for one result, so the stack drops and the 9
  // reaches y.
  EXPECT_EQ(machine.y, 9);
  EXPECT_EQ(machine.annunciators & kAnnG, 0);
  Keys("ENTER");
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(Display(), " 7.15");

  ResetEngine();
  // Adding 0 days returns the same date, here with the day first in the text and in x.
  Keys("D.MY 15.062023 ENTER 0 DATE");
  EXPECT_EQ(Recording().shownText, "15/6/2023 Thursday");
  EXPECT_EQ(machine.x, 15.062023L);
}

TEST_F(FinancialKeys, DateRefusesBadDaysAndDates) {
  // In turn: too many days, a fraction of a day, a date without a year, and a result past the year
  // 9999.
  for (const char* keys : {"6.152023 ENTER 1000000 DATE", "6.152023 ENTER 5.5 CHS DATE",
                           "6.15 ENTER 1 DATE", "12.319999 ENTER 1 DATE"}) {
    ResetEngine();
    // The 4 must still be in z afterwards, which shows that a refused DATE does not drop the
    // stack.
    Keys(std::string("4 ENTER ") + keys);
    ExpectError("Bad Date");
    EXPECT_EQ(machine.z, 4) << keys;
  }
  // Backward into the years before 1582 is allowed.
  ResetEngine();
  Keys("1.011582 ENTER 1 CHS DATE");
  // The weekday follows the Gregorian calendar carried backward: January 1, 1582 lies 41 whole
  // weeks before Friday, October 15, so the day before it is a Thursday.
  EXPECT_EQ(Recording().shownText, "12/31/1581 Thursday");
}

}  // namespace
