// Trapped and checked errors: the texts, the state at the return point, and the clearing key.
#include <gtest/gtest.h>

#include "engine_fixture.h"
#include "strings/string_table.h"

namespace {

using Errors = EngineTest;

// Provokes errors by key sequences, by a key processed as a program step and by direct ShowError
// calls, then checks what the engine is left with. An error shows its text, beeps once and sets
// the entry state to ErrorShown; a trapped one also gives back the x that the failed operation
// started from. The next key is spent on clearing that state. The last test checks the string
// table that holds such texts.
TEST_F(Errors, TrappedErrorsShowTheirTextAndRestoreX) {
  struct {
    const char* keys;
    const char* text;
    // The operand as it stood before the operation: after 10 ENTER 5000 y^x it is 5000.
    Real xAfterClear;
  } cases[] = {
      {"1 ENTER 0 /", "ERROR: Division by Zero", 0},
      {"0 1/x", "ERROR: Division by Zero", 0},
      {"1 CHS sqrt", "ERROR: Domain", -1},
      {"1 CHS LN", "ERROR: Domain", -1},
      {"0 LN", "ERROR: Singularity", 0},
      {"10 ENTER 5000 y^x", "ERROR: Overflow", 5000},
      {"20000 e^x", "ERROR: Overflow", 20000},
      {"2 CHS ENTER .5 y^x", "ERROR: Domain", 0.5L},
      {"0 ENTER 0 %T", "ERROR: Division by Zero", 0},
      {"1 EEX 9999 ENTER *", "ERROR: Overflow", 9.999999999e999L},
  };
  for (const auto& c : cases) {
    // Without a reset the beeps would add up and the first key would only clear the previous row's
    // error.
    ResetEngine();
    Keys(c.keys);
    EXPECT_EQ(Shown().shownText, c.text) << c.keys;
    EXPECT_EQ(Shown().beeps, 1) << c.keys;
    EXPECT_EQ(machine.entryState, EntryState::ErrorShown) << c.keys;
    Keys("7");  // clears the error and does nothing else
    EXPECT_EQ(machine.x, c.xAfterClear) << c.keys;
    EXPECT_EQ(machine.entryState, EntryState::Idle) << c.keys;
    EXPECT_EQ(machine.runState, kStopped) << c.keys;
  }
}

TEST_F(Errors, TheReturnPointKeepsTheRestOfTheStack) {
  Keys("1 ENTER 0 /");
  EXPECT_EQ(machine.x, 0);
  EXPECT_EQ(machine.y, 1);
  // Had this ENTER acted as a key, it would have copied the 0 from x into y; y staying 1 shows
  // that it only cleared the error.
  Keys("ENTER");
  EXPECT_EQ(Display(), " 0.00");
  EXPECT_EQ(machine.y, 1);
}

TEST_F(Errors, ATrappedErrorStopsARunAndResetsTheProgramCounter) {
  machine.pc = 7;
  machine.runState = kRunning;
  machine.x = 0;
  machine.keySource = kSourceProgram;
  ProcessKey(kKeyReciprocal);
  EXPECT_EQ(machine.runState, kStopped);
  EXPECT_EQ(machine.pc, 0);
  EXPECT_EQ(Shown().shownText, "ERROR: Division by Zero");
}

TEST_F(Errors, ShowErrorFallsBackForMissingTexts) {
  struct {
    int16_t id;
    // An id without a text shows the fallback without the "ERROR: " prefix.
    const char* shown;
  } cases[] = {
      {15024, "ERROR: Bad Date"},      {131, "ERROR: Division by Zero"},
      {3, "ERROR: Overflow"},          {6, "ERROR: Partial recision lost"},
      {140, "ERROR: signal raised()"}, {15022, "Unknown Error"},
  };
  for (const auto& c : cases) {
    ResetEngine();
    ShowError(c.id);
    EXPECT_EQ(Shown().shownText, c.shown) << c.id;
    EXPECT_EQ(machine.entryState, EntryState::ErrorShown);
    EXPECT_EQ(Shown().beeps, 1);
  }
}

TEST_F(Errors, EraseWhileAnErrorIsShownOnlyClearsIt) {
  Keys("5 ENTER 0 /");
  PressErase();
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(machine.x, 0);
  EXPECT_EQ(machine.y, 5);
  EXPECT_EQ(Display(), " 0.00");
}

TEST(StringTable, IsSortedAndHasTheErrorTexts) {
  const StringEntry* table = StringTableBegin();
  // The strict comparison rules out duplicate ids as well as wrong order.
  for (std::size_t k = 1; k < StringTableSize(); ++k)
    EXPECT_LT(table[k - 1].id, table[k].id) << table[k].id;
  EXPECT_STREQ(StringText(15631), "Division by Zero");
  EXPECT_STREQ(StringText(48), "\x95");
  EXPECT_STREQ(StringText(12345), "");
  // 131 is an error number, not a table id: ShowError(131) shows the text stored here under 15631.
  EXPECT_FALSE(HasString(131));
}

}  // namespace
