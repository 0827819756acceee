// Keystroke programs: recording steps in program mode, moving through them, and running them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/key_names.h"
#include "engine/recording_host.h"

namespace {

constexpr uint32_t Step(int a, int b, int c) {
  return static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c);
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    machine = MachineState{};
    InstallRecordingHost();
    PressKey(kKeyCLx, kSourceClick);  // leaves Startup
  }

  // Presses the keys of a line of key names, as a user at the keypad would.
  void Keys(const std::string& line) {
    for (const std::string& token : SplitTokens(line)) {
      std::vector<int> codes;
      ASSERT_TRUE(TokenToKeys(token, codes)) << token;
      for (int code : codes) {
        if (code == kEraseCommand)
          PressErase();
        else
          PressKey(code, kSourceClick);
      }
    }
  }

  // Keys `line` in program mode, starting from a cleared memory, and returns to run mode.
  void Record(const std::string& line) { Keys("P/R CLEAR-PRGM " + line + " P/R"); }

  // What the idle loop does: slices until the run stops. The bound catches a runaway program.
  void RunToStop() {
    for (int slices = 0; machine.runState == kRunning; ++slices) {
      ASSERT_LT(slices, 100000) << "the program did not stop";
      RunProgramSlice();
    }
  }

  const std::string& Shown() { return Recording().shownText; }
};

// --- Recording ----------------------------------------------------------------------------------

struct RecordCase {
  const char* keys;
  std::vector<uint32_t> steps;
  const char* shown;  // the display after the last key
};

class RecordingTest : public ProgramTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordingTest, EncodesEachFormOfStepAndShowsIt) {
  const RecordCase& c = GetParam();
  Keys("P/R CLEAR-PRGM");
  Keys(c.keys);
  EXPECT_EQ(machine.entryState, EntryState::ProgramMode);
  ASSERT_EQ(machine.pc, static_cast<int16_t>(c.steps.size()));
  for (std::size_t k = 0; k < c.steps.size(); ++k)
    EXPECT_EQ(machine.program[k + 1], c.steps[k]) << "step " << k + 1;
  EXPECT_EQ(machine.program[c.steps.size() + 1], 0u);
  EXPECT_EQ(Shown(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, RecordingTest,
    ::testing::Values(
        RecordCase{"2", {Step(0, 0, 38)}, " 01 -            2"},
        RecordCase{"2 *", {Step(0, 0, 38), Step(0, 0, 20)}, " 02 -            20"},
        RecordCase{"f 2", {Step(0, 42, 38)}, " 01 -     42   2"},
        RecordCase{"sqrt", {Step(0, 43, 21)}, " 01 -     43   21"},
        RecordCase{"PSE", {Step(0, 43, 31)}, " 01 -     43   31"},
        RecordCase{"LSTx", {Step(0, 43, 36)}, " 01 -     43   36"},
        RecordCase{"x<=y x=0", {Step(0, 43, 34), Step(0, 43, 35)}, " 02 -     43   35"},
        RecordCase{"STO 5", {Step(0, 44, 28)}, " 01 -     44   5"},
        RecordCase{"RCL 0", {Step(0, 45, 47)}, " 01 -     45   0"},
        RecordCase{"STO . 5", {Step(44, 48, 28)}, " 01 - 44, 48    5"},
        RecordCase{"STO + 3", {Step(44, 40, 39)}, " 01 - 44, 40    3"},
        RecordCase{"RCL * 3", {Step(45, 20, 39)}, " 01 - 45, 20    3"},
        // After an operator the decimal point is a step of its own; the digit ends the STO.
        RecordCase{"STO - . 2", {Step(0, 0, 48), Step(44, 30, 38)}, " 02 - 44, 30    2"},
        RecordCase{"STO PV", {Step(0, 44, 13)}, " 01 -     44   13"},
        RecordCase{"RCL g n", {Step(45, 43, 11)}, " 01 - 45, 43   11"},
        RecordCase{"RCL g i", {Step(45, 43, 12)}, " 01 - 45, 43   12"},
        RecordCase{"STO g n", {Step(0, 44, 11)}, " 01 -     44   11"},
        RecordCase{"RCL g PV", {Step(0, 45, 13)}, " 01 -     45   13"},
        RecordCase{"12x", {Step(0, 43, 11)}, " 01 -     43   11"},
        RecordCase{"STO RCL 4", {Step(0, 45, 27)}, " 01 -     45   4"},
        // STO waits across other keys for its register.
        RecordCase{"STO ENTER 1", {Step(0, 0, 36), Step(0, 44, 37)}, " 02 -     44   1"},
        RecordCase{"GTO 07", {Step(43, 33, 7)}, " 01 - 43, 33   07"},
        RecordCase{"GTO 42", {Step(43, 33, 42)}, " 01 - 43, 33   42"},
        RecordCase{"f CHS f EEX f S+",
                   {Step(0, 0, 16), Step(0, 0, 26), Step(0, 0, 49)},
                   " 03 -            49"},
        RecordCase{"DATE dDYS S-",
                   {Step(0, 43, 16), Step(0, 43, 26), Step(0, 43, 49)},
                   " 03 -     43   49"},
        RecordCase{"f + g -", {Step(0, 0, 40), Step(0, 0, 30)}, " 02 -            30"},
        RecordCase{"CLEAR-S", {Step(0, 42, 32)}, " 01 -     42   32"},
        RecordCase{"R/S Rv", {Step(0, 0, 31), Step(0, 0, 33)}, " 02 -            33"},
        RecordCase{"CLEAR-FIN", {Step(0, 42, 34)}, " 01 -     42   34"},
        RecordCase{"FIX4 SCI AMORT",
                   {Step(0, 42, 27), Step(0, 42, 48), Step(0, 42, 11)},
                   " 03 -     42   11"},
        // f CLx (CLEAR REG) and f ENTER leave no step; f g leaves only g.
        RecordCase{"f CLx", {}, " 00 -"},
        RecordCase{"1 CLEAR-REG", {Step(0, 0, 37)}, " 01 -            1"},
        RecordCase{"1 PREFIX", {Step(0, 0, 37)}, " 01 -            1"},
        RecordCase{"f g 5", {Step(0, 43, 28)}, " 01 -     43   5"},
        RecordCase{"f f 5", {Step(0, 0, 28)}, " 01 -            5"},
        RecordCase{"#46 #99 #300 7", {Step(0, 0, 17)}, " 01 -            7"}));

TEST_F(ProgramTest, ProgramModeShowsPrgmAndTheStepAndLeavesAtStepZero) {
  Keys("12.5 ENTER");
  machine.pc = 0;
  Keys("P/R");
  EXPECT_EQ(machine.entryState, EntryState::ProgramMode);
  EXPECT_EQ(Recording().shownAnnunciators & kAnnPrgm, kAnnPrgm);
  EXPECT_EQ(Shown(), " 00 -");
  Keys("3 +");
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 12.5);  // recorded, not executed
  Keys("P/R");
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(Recording().shownAnnunciators & kAnnPrgm, 0);
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(Shown(), DisplayTextOf(machine.x));
  EXPECT_EQ(machine.program[1], Step(0, 0, 39));
  EXPECT_EQ(machine.program[2], Step(0, 0, 40));
}

TEST_F(ProgramTest, TheHundredthStepIsRefusedAndEndsProgramMode) {
  Keys("P/R CLEAR-PRGM");
  for (int k = 0; k < 99; ++k)
    Keys("ENTER");
  EXPECT_EQ(Shown(), " 99 -            36");
  const int beeps = Recording().beeps;
  Keys("1");
  EXPECT_EQ(Recording().beeps, beeps + 1);
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(Recording().shownAnnunciators & kAnnPrgm, 0);
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(machine.program[99], Step(0, 0, 36));
  EXPECT_EQ(Shown(), DisplayTextOf(machine.x));
}

TEST_F(ProgramTest, StepAndJumpInProgramMode) {
  Keys("P/R CLEAR-PRGM 1 2 3");
  Keys("GTO . 0 2");
  EXPECT_EQ(machine.pc, 2);
  EXPECT_EQ(Shown(), " 02 -            2");
  Keys("GTO . 5 0");  // beyond the program: the last used step
  EXPECT_EQ(machine.pc, 3);
  Keys("SST");  // onto the empty step 4: back to the top
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(Shown(), " 00 -");
  Keys("BST");  // above the top: the last used step
  EXPECT_EQ(machine.pc, 3);
  Keys("BST SST");
  EXPECT_EQ(machine.pc, 3);
  EXPECT_EQ(Shown(), " 03 -            3");
  Keys("GTO . 0 1 9");  // a key recorded after a jump overwrites the step after it
  EXPECT_EQ(machine.program[2], Step(0, 0, 19));
  EXPECT_EQ(machine.program[3], Step(0, 0, 39));
  machine.program[2] = 0;  // a hole: BST onto it goes to the top
  machine.pc = 3;
  Keys("BST");
  EXPECT_EQ(machine.pc, 0);
}

TEST_F(ProgramTest, SingleStepPastTheLastStepReturnsToTheTop) {
  for (int k = 1; k < kProgramSize; ++k)
    machine.program[k] = Step(0, 0, 36);
  Keys("P/R GTO . 9 9");
  EXPECT_EQ(machine.pc, 99);
  Keys("SST");
  EXPECT_EQ(machine.pc, 0);
}

TEST_F(ProgramTest, ClearingProgramMemoryEmptiesEveryStep) {
  Keys("P/R 1 2 3 CLEAR-PRGM");
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(LastUsedStep(), 0);
  EXPECT_EQ(Shown(), " 00 -");
  EXPECT_EQ(machine.entryState, EntryState::ProgramMode);
}

TEST_F(ProgramTest, ClearPrgmInRunModeOnlyClearsThePrefix) {
  machine.program[1] = Step(0, 0, 37);
  Keys("CLEAR-PRGM");
  EXPECT_EQ(machine.program[1], Step(0, 0, 37));
  EXPECT_EQ(machine.prefix, 0);
}

TEST_F(ProgramTest, OnInProgramModeLeavesItAndClosesTheCalculator) {
  Keys("P/R 1 ON");
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(Recording().shownAnnunciators & kAnnPrgm, 0);
  EXPECT_EQ(Recording().closeRequests, 1);
}

TEST_F(ProgramTest, EnteringProgramModeForgetsAHalfKeyedStep) {
  Keys("P/R CLEAR-PRGM STO P/R P/R 5");
  EXPECT_EQ(machine.program[1], Step(0, 0, 28));
  Keys("GTO P/R P/R 7");
  EXPECT_EQ(machine.program[1], Step(0, 0, 17));
}

TEST_F(ProgramTest, LastUsedStepIsTheHighestNonEmptyStep) {
  EXPECT_EQ(LastUsedStep(), 0);
  machine.program[5] = Step(0, 0, 37);
  machine.program[2] = Step(0, 0, 37);
  EXPECT_EQ(LastUsedStep(), 5);
  machine.program[99] = Step(0, 0, 37);
  EXPECT_EQ(LastUsedStep(), 99);
}

TEST_F(ProgramTest, ShowStepIgnoresLinesOutsideMemory) {
  SetDisplayText("unchanged");
  ShowStep(100);
  ShowStep(-1);
  EXPECT_EQ(Shown(), "unchanged");
}

// --- Running ------------------------------------------------------------------------------------

// Sums 1..n (n in x) with R0 the counter, R1 the sum and R2 the limit.
constexpr const char* kSumProgram =
    "STO 2 0 STO 1 1 STO 0 "         // 01-05
    "RCL 0 STO + 1 1 + STO 0 "       // 06-10: the loop
    "RCL 2 x<>y x<=y GTO 06 RCL 1";  // 11-15

TEST_F(ProgramTest, ALoopSumsOneToN) {
  Record(kSumProgram);
  EXPECT_EQ(LastUsedStep(), 15);
  Keys("10 R/S");
  EXPECT_EQ(machine.runState, kRunning);
  RunToStop();
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 55.0);
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.pc, 0);  // ran into the empty step 16
  EXPECT_EQ(Shown(), DisplayTextOf(55));
}

TEST_F(ProgramTest, RunStopAndContinue) {
  Record("1 + R/S 2 *");
  Keys("5 R/S");
  RunToStop();
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 6.0);
  EXPECT_EQ(machine.pc, 4);
  EXPECT_EQ(machine.runState, kStopped);
  Keys("R/S");  // lifts the 6, so the 2 keyed next multiplies it
  RunToStop();
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 12.0);
  EXPECT_EQ(machine.pc, 0);
}

TEST_F(ProgramTest, AnEmptyMemoryStopsAtOnce) {
  Keys("R/S");
  RunToStop();
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(machine.entryState, EntryState::Idle);
}

TEST_F(ProgramTest, GtoZeroStopsTheRun) {
  Record("1 + GTO 00 9");
  Keys("4 R/S");
  RunToStop();
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 5.0);
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(machine.runState, kStopped);
}

TEST_F(ProgramTest, DivisionByZeroStopsTheRunAtStepZero) {
  Record("0 / 7 STO 9");
  Keys("5 R/S");
  RunToStop();
  EXPECT_EQ(machine.entryState, EntryState::ErrorShown);
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(Shown(), "ERROR: Division by Zero");
  EXPECT_EQ(machine.reg[9], 0);
  Keys("1");  // only clears the error
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(machine.x, 0);
}

TEST_F(ProgramTest, RunningOffTheLastStepEndsTheRun) {
  for (int k = 1; k < kProgramSize; ++k)
    machine.program[k] = Step(0, 0, 36);
  Keys("R/S");
  RunToStop();
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.pc, 0);
}

TEST_F(ProgramTest, StoppingOrSteppingAtTheLastStepReturnsToTheTop) {
  for (int k = 1; k < kProgramSize - 1; ++k)
    machine.program[k] = Step(0, 0, 36);
  machine.program[99] = Step(0, 0, 31);
  Keys("R/S");
  RunToStop();
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.pc, 0);
  machine.program[99] = Step(0, 0, 37);
  Keys("GTO 99 SST");
  EXPECT_EQ(machine.pc, 0);
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 1.0);
}

TEST_F(ProgramTest, ASkipOrAJumpBeyondMemoryEndsTheRun) {
  machine.program[98] = Step(0, 43, 35);  // x=0 with x non-zero skips past step 99
  machine.program[99] = Step(0, 0, 37);
  machine.x = 1;
  machine.pc = 98;
  Keys("R/S");
  RunToStop();
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(machine.runState, kStopped);

  machine.program[1] = Step(43, 33, 150);  // a jump that no keypad can record
  Keys("R/S");
  RunToStop();
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(machine.runState, kStopped);
  Keys("P/R");
  EXPECT_EQ(Shown(), " 00 -");
}

struct TestCase {
  const char* test;
  long double x, y;
  bool passes;
};

class ProgramTestStep : public ProgramTest, public ::testing::WithParamInterface<TestCase> {};

// A passing test runs the next step (R/S at 02, stopping with pc 3); a failing one skips it and
// stops on the R/S at 03 (pc 4).
TEST_P(ProgramTestStep, SkipsTheNextStepUnlessItHolds) {
  const TestCase& c = GetParam();
  Record(std::string(c.test) + " R/S R/S");
  machine.x = c.x;
  machine.y = c.y;
  machine.liftEnabled = false;
  Keys("R/S");
  RunToStop();
  EXPECT_EQ(machine.pc, c.passes ? 3 : 4);
}

INSTANTIATE_TEST_SUITE_P(
    Tests, ProgramTestStep,
    ::testing::Values(TestCase{"x=0", 0, 0, true}, TestCase{"x=0", 1e-100L, 0, true},
                      TestCase{"x=0", -1e-100L, 0, true}, TestCase{"x=0", 1e-99L, 0, true},
                      TestCase{"x=0", 1e-98L, 0, false}, TestCase{"x=0", -1, 0, false},
                      TestCase{"x<=y", 1, 2, true}, TestCase{"x<=y", 2, 2, true},
                      TestCase{"x<=y", 3, 2, false}, TestCase{"x<=y", -3, -4, false}));

TEST_F(ProgramTest, PauseShowsXAndTheRunGoesOn) {
  Record("1 + PSE 1 +");
  Keys("4 R/S");
  const int repaints = Recording().repaints;
  RunToStop();
  ASSERT_EQ(Recording().pauses.size(), 1u);
  EXPECT_EQ(Recording().pauses[0], DisplayTextOf(5));
  EXPECT_GT(Recording().repaints, repaints);
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 6.0);
}

// A program that pauses in a loop keeps only its last pauses on record.
TEST_F(ProgramTest, TheRecordOfPausesKeepsTheLastOnes) {
  Record("1 - PSE x=0 GTO 07 GTO 01");  // counts down to 0, pausing at every pass
  Keys("250 R/S");
  RunToStop();
  EXPECT_EQ(Recording().pauseCount, 250);
  ASSERT_EQ(Recording().pauses.size(), kPauseRecord);
  EXPECT_EQ(Recording().pauses.back(), DisplayTextOf(0));
  EXPECT_EQ(Recording().pauses.front(), DisplayTextOf(kPauseRecord - 1));
}

TEST_F(ProgramTest, PauseKeyInRunModePausesOnce) {
  Keys("3 PSE");
  ASSERT_EQ(Recording().pauses.size(), 1u);
  EXPECT_EQ(machine.prefix, 0);
  EXPECT_EQ(machine.runState, kNeverRun);
}

TEST_F(ProgramTest, SingleAndBackStepInRunMode) {
  Record("1 + STO 1");
  Keys("5");  // still being keyed: SST ends it, so the step's 1 is a number of its own
  machine.pc = 0;
  Keys("SST");
  EXPECT_EQ(machine.pc, 2);
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 1.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.y), 5.0);
  Keys("SST");
  EXPECT_EQ(machine.pc, 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 6.0);
  EXPECT_NE(machine.runState, kRunning);
  Keys("BST");
  EXPECT_EQ(machine.pc, 2);
  Keys("SST SST");
  EXPECT_EQ(machine.pc, 4);
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.reg[1]), 6.0);
  EXPECT_EQ(Shown(), DisplayTextOf(6));
  machine.pc = 0;
  Keys("BST");  // from the top: the last used step
  EXPECT_EQ(machine.pc, 3);
}

TEST_F(ProgramTest, GtoInRunModeSetsTheStep) {
  Record("1 2 3 4");
  Keys("GTO 03");
  EXPECT_EQ(machine.pc, 3);
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  Keys("GTO 5 +");  // a non-digit ends GTO and is processed
  EXPECT_EQ(machine.pc, 3);
}

TEST_F(ProgramTest, AUserKeyStopsTheRunWithoutBeingExecuted) {
  Record("1 + GTO 01");  // never ends by itself
  Keys("0 R/S");
  RunProgramSlice();
  RunProgramSlice();
  EXPECT_EQ(machine.runState, kRunning);
  const Real x = machine.x;
  const int focus = Recording().focusRestores;
  Keys("7");
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.x, x);
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(Recording().focusRestores, focus + 1);
  EXPECT_EQ(Shown(), DisplayTextOf(x));
}

TEST_F(ProgramTest, InterruptRunStopsOnlyARunningProgram) {
  Record("1 + GTO 01");
  InterruptRun();
  EXPECT_EQ(machine.runState, kNeverRun);
  EXPECT_EQ(Recording().focusRestores, 0);
  Keys("R/S");
  RunProgramSlice();
  machine.liftEnabled = false;
  InterruptRun();
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_TRUE(machine.liftEnabled);
  EXPECT_EQ(Recording().focusRestores, 1);
  RunProgramSlice();  // nothing to run
  EXPECT_EQ(machine.runState, kStopped);
}

TEST_F(ProgramTest, BackspaceStopsARun) {
  Record("1 + GTO 01");
  Keys("R/S BKSP");
  EXPECT_EQ(machine.runState, kStopped);
}

TEST_F(ProgramTest, ACheckedErrorDiscardsTheFedKeysUntilTheRunStops) {
  // n! of 1.5 is a checked error; the digits after it are discarded, the R/S still stops.
  Record("n! 7 R/S 8");
  Keys("1.5 R/S");
  RunToStop();
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.pc, 4);  // just after the R/S that stopped it
  EXPECT_EQ(machine.entryState, EntryState::ErrorShown);
  EXPECT_DOUBLE_EQ(static_cast<double>(machine.x), 1.5);
}

}  // namespace
