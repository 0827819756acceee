// Undo and Redo over the engine's operations: every kind of operation undone gives back the data
// file written before it, byte for byte; the 100-level limit; a new operation drops the redo
// steps; operations that change nothing record nothing.
#include "history/history.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/data_file.h"
#include "engine_fixture.h"
#include "file_fixtures.h"
#include "reports/core/field_values.h"

namespace {

// Compares the bytes of whole data files, so that a stored value which Undo does not bring back
// shows without being named in a test. The fixture empties and starts the history, and DataFile
// writes the global machine to a scratch file and reads it back. The table takes each operation,
// as keys or as a command, through undo, redo and undo again. The tests after it cover the limit,
// the loss of redo steps and the refusals, and one works on an UndoRing of its own without the
// engine.
class UndoTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ResetHistory();
    StartHistory();
  }
  void TearDown() override { StopHistory(); }

  // The data file of the calculator as it stands.
  std::string DataFile() {
    // Each call writes over the same scratch file, so states are compared through the returned
    // strings and not through the files.
    const std::string path = scratch.File("state.fin");
    int code = -1;
    EXPECT_TRUE(WriteDataFile(path.c_str(), &code)) << code;
    return ReadWholeFile(path);
  }

  ScratchDirectory scratch;
};

// A command of the shell, run as the main window runs it.
std::function<void()> Command(const char* name, std::function<void()> work) {
  // The captures are copies because the returned function outlives this call: it is stored in the
  // table and run later. Of the name just the pointer is copied, so it must be a literal or live
  // as long.
  return [=] {
    BeginCommand();
    work();
    EndCommand(name);
  };
}

// A row sets either keys or command and leaves the other null; the test looks at command first.
struct UndoCase {
  const char* name;
  const char* prepare;            // keys that leave the calculator settled
  const char* keys;               // the operation, as keys
  std::function<void()> command;  // or as a command
};

void RunProgram() {
  // Does nothing when no program is running, so the table can call it after any operation.
  while (machine.runState == kRunning)
    RunProgramSlice();
}

const char* kLoan = "360 n 0.5 i 100000 PV PMT";

class UndoTable : public UndoTest, public ::testing::WithParamInterface<UndoCase> {};

TEST_P(UndoTable, UndoGivesBackTheDataFileOfBeforeAndRedoTheOneOfAfter) {
  const UndoCase& c = GetParam();
  Keys(c.prepare);
  // A number still being keyed is an undo step of its own. If the preparation left one open, the
  // operation's first key would carry it on or end it, and the state taken here would lie in the
  // middle of a step.
  ASSERT_NE(machine.entryState, EntryState::Entering) << "the preparation must end settled";
  const std::string before = DataFile();
  if (c.command)
    c.command();
  else
    Keys(c.keys);
  RunProgram();
  const std::string after = DataFile();
  // An operation without effect records no level, and the Undo below would then take back part of
  // the preparation.
  ASSERT_NE(before, after) << "the operation must change the calculator";
  ASSERT_TRUE(UndoOperation());
  EXPECT_EQ(DataFile(), before);
  ASSERT_TRUE(RedoOperation());
  EXPECT_EQ(DataFile(), after);
  // Redo must put the level back as well as the state, or this second Undo would have nothing to
  // take.
  EXPECT_TRUE(UndoOperation());
  EXPECT_EQ(DataFile(), before);
}

const UndoCase kUndoCases[] = {
    {"NumberEntered", "", "1234.5 ENTER", nullptr},
    {"NumberCutShort", "7 ENTER", "12", nullptr},
    {"Arithmetic", "7 ENTER 2 ENTER", "+", nullptr},
    {"NumberAndOperator", "7 ENTER", "2 /", nullptr},
    {"ChangeSign", "5 ENTER", "CHS", nullptr},
    {"Store", "42 ENTER", "STO 1", nullptr},
    {"StoreArithmetic", "42 STO .3 2 ENTER", "STO + .3", nullptr},
    {"RecallFinancial", "250 PV", "RCL PV", nullptr},
    {"Amortization", kLoan, "12 AMORT", nullptr},
    {"SolveForPayment", "360 n 0.5 i 100000 PV", "PMT", nullptr},
    {"BeginMode", "", "BEG", nullptr},
    {"FixAndSci", "", "FIX4", nullptr},
    {"ClearRegisters", "3 STO 4 5 STO 9", "CLEAR-REG", nullptr},
    {"ClearFinancial", kLoan, "CLEAR-FIN", nullptr},
    {"ClearStatistics", "1 S+ 2 S+", "CLEAR-S", nullptr},
    {"SigmaPlus", "2 ENTER 3 ENTER", "S+", nullptr},
    {"CashFlow", "1000 CHS CF0 300 CFj", "3 Nj", nullptr},
    {"Irr", "1000 CHS CF0 300 CFj 400 CFj 500 CFj", "IRR", nullptr},
    {"Erase", "5 ENTER", "BKSP", nullptr},
    {"Error", "1 ENTER", "0 /", nullptr},
    {"ProgramModeKey", "P/R CLEAR-PRGM 2", "*", nullptr},
    {"ProgramRun", "P/R CLEAR-PRGM 2 * P/R", "3 R/S", nullptr},
    {"ClearProgram", "P/R CLEAR-PRGM 2 *", "CLEAR-PRGM", nullptr},
    {"Paste", "5 ENTER", nullptr,
     Command("Paste",
             [] {
               // The stack is lifted first so that the old x moves up; otherwise the assignment
               // would overwrite it.
               LiftStack();
               machine.x = 99;
               ShowX();
             })},
    {"EditorOk", "", nullptr,
     Command("Registers OK",
             [] {
               // Both fields are changed in the work and handed over by one call, so a single Undo
               // takes both back.
               RegisterWork work = OpenRegisterWork();
               work.field[3].value = 12.5L;
               work.field[17].value = -4;
               ApplyRegisterWork(work);
             })},
};

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Operations, UndoTable, ::testing::ValuesIn(kUndoCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(UndoTest, AFileOpenedIsUndoneToTheStateBeforeIt) {
  Keys("4 STO 2 360 n");
  const std::string before = DataFile();
  const std::string file = scratch.File("other.fin");
  // The other file is made by changing the machine itself. The copy puts it back before
  // BeginCommand, so that the command starts from the state saved in before.
  const MachineState kept = machine;
  machine.reg[5] = 9;
  machine.pv = 77;
  ASSERT_TRUE(WriteDataFile(file.c_str(), nullptr));
  machine = kept;
  BeginCommand();
  ASSERT_TRUE(ReadDataFile(file.c_str(), nullptr));
  EndCommand("Open");
  ASSERT_EQ(machine.pv, 77);
  ASSERT_TRUE(UndoOperation());
  EXPECT_EQ(DataFile(), before);
  ASSERT_TRUE(RedoOperation());
  EXPECT_EQ(machine.reg[5], 9);
}

TEST_F(UndoTest, AHundredLevelsAreKeptAndTheOldestDropped) {
  // Number and STO together make one level. If they were two, 100 undos would end after pass 55
  // and not after pass 5.
  for (int k = 1; k <= 105; ++k)
    Keys(std::to_string(k) + " STO 1");
  // Keys that change nothing take their state where the next level would go; with the ring
  // full that must not cost the oldest level.
  Keys("FIX2 FIX2 FIX2");
  EXPECT_EQ(History().undo.undoCount(), kUndoLevels);
  for (std::size_t k = 0; k < kUndoLevels; ++k)
    ASSERT_TRUE(UndoOperation()) << k;
  EXPECT_FALSE(UndoOperation());
  // Back at the state after the fifth operation: the first five are gone.
  EXPECT_EQ(machine.reg[1], 5);
  EXPECT_EQ(machine.x, 5);
  // Going back through the full ring loses nothing: the same hundred steps lead forward again to
  // 105.
  for (std::size_t k = 0; k < kUndoLevels; ++k)
    ASSERT_TRUE(RedoOperation()) << k;
  EXPECT_FALSE(RedoOperation());
  EXPECT_EQ(machine.reg[1], 105);
}

// A ring takes memory for the states it has kept, not for all it could keep.
TEST(UndoRingStore, SlotsAreTakenAsTheRingFillsAndStayPut) {
  UndoRing ring;
  EXPECT_EQ(ring.slotsHeld(), 0u);
  MachineState current;
  // Snapshot gives the slot for the next level without using it up. The first pass of the loop
  // gets this same slot again, and it counts as a level once Record keeps it.
  MachineState* first = &ring.Snapshot();
  for (int k = 1; k <= 3; ++k) {
    MachineState& before = ring.Snapshot();
    before = current;
    current.x = k;
    // Record is given the states before and after and answers true as they differ. After three
    // passes the ring holds x = 0, 1 and 2, while current has 3.
    ASSERT_TRUE(ring.Record(before, current));
  }
  EXPECT_EQ(ring.undoCount(), 3u);
  EXPECT_EQ(ring.slotsHeld(), 3u);
  const MachineState* back = ring.Undo(current);
  ASSERT_TRUE(back);
  // The state before the last change. The state handed to Undo is kept for Redo, which takes the
  // fourth slot.
  EXPECT_EQ(back->x, 2);
  EXPECT_EQ(ring.slotsHeld(), 4u) << "and the redo step";
  ring.Undo(*back);
  const MachineState* oldest = ring.Undo(current);
  ASSERT_TRUE(oldest);
  // The ring has grown since the address was taken, so growing must not move slots: references
  // from Snapshot and pointers from Undo point into them.
  EXPECT_EQ(oldest, first) << "a slot keeps its place";
  EXPECT_EQ(oldest->x, 0);
}

TEST_F(UndoTest, ANewOperationAfterUndoDropsTheRedoSteps) {
  Keys("1 STO 1 2 STO 2");
  ASSERT_TRUE(UndoOperation());
  EXPECT_TRUE(CanRedo());
  // The undone step was the storing of 2 in register 2. A new operation starts from the state
  // before it, so register 2 stays 0 and there is no way back to the old step.
  Keys("3 STO 3");
  EXPECT_FALSE(CanRedo());
  EXPECT_FALSE(RedoOperation());
  EXPECT_EQ(machine.reg[2], 0);
  EXPECT_EQ(machine.reg[3], 3);
}

TEST_F(UndoTest, OperationsThatChangeNothingRecordNothing) {
  Keys("f f g g CLx");
  Keys("5 ENTER");  // x and y both 5
  // ENTER recorded a level of its own; clearing makes the count below speak of the next four keys
  // alone.
  History().undo.Clear();
  // Swapping two equal numbers and choosing settings already in force leave the state as it was.
  Keys("x<>y FIX2 END M.DY");
  EXPECT_EQ(History().undo.undoCount(), 0u);
  EXPECT_FALSE(UndoOperation());
}

TEST_F(UndoTest, UndoWhileANumberIsKeyedTakesTheNumberBackFirst) {
  Keys("7 ENTER 12");
  // The open number is one level and 7 ENTER another, so the first Undo drops the 12 and the
  // second the 7.
  ASSERT_TRUE(UndoOperation());
  EXPECT_EQ(machine.x, 7);
  EXPECT_EQ(Display(), " 7.00");
  ASSERT_TRUE(UndoOperation());
  EXPECT_EQ(machine.x, 0);
  EXPECT_FALSE(UndoOperation());
}

TEST_F(UndoTest, UndoAndRedoAreRefusedWhileAProgramRuns) {
  Keys("P/R CLEAR-PRGM 1 + P/R 5 R/S");
  // The run stays unfinished because nothing has driven it yet. Undo is refused although there are
  // levels to take back, and is possible again once the program has ended.
  ASSERT_EQ(machine.runState, kRunning);
  EXPECT_FALSE(CanUndo());
  EXPECT_FALSE(UndoOperation());
  RunProgram();
  EXPECT_TRUE(CanUndo());
}

TEST_F(UndoTest, UndoLeavesProgramModeAsItWasAndShowsTheStep) {
  Keys("P/R CLEAR-PRGM 2 *");
  ASSERT_TRUE(UndoOperation());
  EXPECT_EQ(machine.entryState, EntryState::ProgramMode);
  // Each key stored in program mode is a level, so just the second step is gone and the calculator
  // stands at step 1.
  EXPECT_EQ(machine.program[2], 0u);
  EXPECT_EQ(machine.pc, 1);
  EXPECT_NE(Shown().shownAnnunciators & kAnnPrgm, 0);
}

}  // namespace
