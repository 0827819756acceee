// STO, RCL, register arithmetic and the CLEAR functions.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

using Registers = EngineTest;

TEST_F(Registers, StoreRecallAndRegisterArithmetic) {
  Keys("5 STO 1 3 STO + 1 RCL 1");
  EXPECT_EQ(machine.x, 8);
  EXPECT_EQ(machine.reg[1], 8);
  EXPECT_EQ(machine.lastX, 0);
  // R1 goes 8 * 2 = 16, 16 - 10 = 6, 6 / 4 = 1.5: the register is the left operand, x the right.
  Keys("2 STO * 1 10 STO - 1 4 STO / 1");
  EXPECT_EQ(machine.reg[1], 1.5L);
  // The point adds 10 to the digit that follows, so this store reaches register 14.
  Keys("7 STO . 4");
  EXPECT_EQ(machine.reg[14], 7);
  Keys("CLx RCL . 4");
  EXPECT_EQ(machine.x, 7);
  EXPECT_EQ(machine.entryState, EntryState::Idle);
}

// ENTER leaves the lift off, so the first recall overwrites the 4 in x and z stays 0. That recall
// turns the lift on, so the second pushes 9 to y and 4 to z.
TEST_F(Registers, RecallLiftsOnlyWhenLiftIsOn) {
  machine.reg[2] = 9;
  Keys("4 ENTER RCL 2");
  EXPECT_EQ(machine.x, 9);
  EXPECT_EQ(machine.y, 4);
  EXPECT_EQ(machine.z, 0);
  Keys("RCL 2");
  EXPECT_EQ(machine.y, 9);
  EXPECT_EQ(machine.z, 4);
}

TEST_F(Registers, AnOperatorBelongsToItsStoreOnly) {
  Keys("5 STO +");
  EXPECT_EQ(machine.stoOperator, kKeyAdd);
  // CLx drops the waiting store, so the 5 starts a number instead of naming register 5.
  Keys("CLx 5");
  EXPECT_EQ(machine.x, 5);
  EXPECT_EQ(machine.entryState, EntryState::Entering);
  EXPECT_EQ(machine.reg[5], 0);
  Keys("STO 3");
  EXPECT_EQ(machine.reg[3], 5);
}

// Repeating the pending key beeps; switching between STO and RCL does not, and x keeps its 5
// throughout.
TEST_F(Registers, RepeatedStoOrRclBeepsAndKeepsWaiting) {
  Keys("5 STO STO");
  EXPECT_EQ(Shown().beeps, 1);
  EXPECT_EQ(machine.entryState, EntryState::StoPending);
  Keys("RCL");
  EXPECT_EQ(machine.entryState, EntryState::RclPending);
  Keys("RCL");
  EXPECT_EQ(Shown().beeps, 2);
  Keys("STO 6");
  EXPECT_EQ(machine.reg[6], 5);
}

TEST_F(Registers, StoreDoesNotRefreshTheDisplay) {
  Keys("1 2");
  // A repaint would replace this marker, so it proves that neither STO nor the point refreshes the
  // display.
  Recording().shownText = "untouched";
  Keys("STO");
  EXPECT_EQ(Shown().shownText, "untouched");
  Keys(".");
  EXPECT_EQ(Shown().shownText, "untouched");
  Keys("3");
  EXPECT_EQ(machine.reg[13], 12);
  EXPECT_EQ(Display(), " 12.00");
}

// The failed division must leave the old 3 in place, not a partial result.
TEST_F(Registers, StoreDivisionByZeroKeepsTheRegister) {
  machine.reg[4] = 3;
  Keys("0 STO / 4");
  EXPECT_EQ(Shown().shownText, "ERROR: Division by Zero");
  EXPECT_EQ(machine.reg[4], 3);
}

TEST_F(Registers, EexAfterStoTogglesCompounding) {
  Keys("STO EEX");
  EXPECT_TRUE(machine.compoundOddPeriod);
  EXPECT_EQ(Shown().shownAnnunciators, kAnnC);
  Keys("STO EEX");
  EXPECT_FALSE(machine.compoundOddPeriod);
}

TEST_F(Registers, ClearFunctions) {
  // Register r gets r + 1, so none starts at zero and an untouched one is recognisable: R7 must
  // still hold 8 after CLEAR-S.
  auto fill = [] {
    for (int r = 0; r < kRegisterCount; ++r)
      machine.reg[r] = r + 1;
    machine.x = machine.y = machine.z = machine.t = machine.lastX = 5;
    machine.n = machine.i = machine.pv = machine.pmt = machine.fv = 6;
    machine.cashFlowCounts[3] = 4;
    machine.program[1] = 20;
    machine.pc = 1;
  };
  Keys("1");
  fill();
  Keys("CLEAR-S");
  EXPECT_EQ(machine.reg[0], 1);
  for (int r = 1; r <= 6; ++r)
    EXPECT_EQ(machine.reg[r], 0);
  EXPECT_EQ(machine.reg[7], 8);
  EXPECT_EQ(machine.x, 0);
  EXPECT_EQ(machine.t, 0);
  EXPECT_EQ(machine.n, 6);
  EXPECT_FALSE(machine.liftEnabled);

  fill();
  Keys("CLEAR-FIN");
  EXPECT_EQ(machine.pv, 0);
  EXPECT_EQ(machine.x, 5);
  // CLEAR-S turned the lift off and fill does not touch it, so CLEAR-FIN must have turned it on.
  EXPECT_TRUE(machine.liftEnabled);

  fill();
  Keys("CLEAR-REG");
  for (int r = 0; r < kRegisterCount; ++r)
    EXPECT_EQ(machine.reg[r], 0);
  EXPECT_EQ(machine.lastX, 0);
  EXPECT_EQ(machine.fv, 0);
  EXPECT_EQ(machine.cashFlowCounts[3], 0);
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(machine.program[1], 20u);
}

}  // namespace
