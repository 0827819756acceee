// Number entry, prefixes, the stack keys and the lift rules, through ProcessKey.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/handlers.h"
#include "engine_fixture.h"

namespace {

using Dispatcher = EngineTest;

TEST_F(Dispatcher, KeyedDigitsShowAsTheyAreKeyed) {
  struct {
    const char* keys;
    const char* display;
    Real x;
  } cases[] = {
      {"1 2 3 . 4 5", " 123.45", 123.45L},
      {"1 2 3 4", " 1,234.", 1234},
      {"0 0 7", " 007.", 7},
      {". 5", " 0.5", 0.5L},
      {"EEX", " 1.  000", 1},
      {"EEX 3", " 1.  003", 1000},
      {"1 . 5 EEX 1 2 CHS", " 1.5  -012", 1.5e-12L},
      {"2 EEX 3 CHS CHS", " 2.  003", 2000},
      {"2 5 CHS", "-25.", -25},
      {"1 2 3 4 5 6 7 8 9 0 1 2", " 123,456,789,012.", 123456789012.0L},
  };
  for (const auto& c : cases) {
    ResetEngine();
    Keys(c.keys);
    EXPECT_EQ(Display(), c.display) << c.keys;
    EXPECT_EQ(machine.x, c.x) << c.keys;
    EXPECT_EQ(machine.entryState, EntryState::Entering) << c.keys;
  }
}

TEST_F(Dispatcher, EntryUsesTheInternationalCharacters) {
  machine.thousandsSeparator = '.';
  machine.decimalChar = ',';
  Keys("1 2 3 4 . 5");
  EXPECT_EQ(Display(), " 1.234,5");
  EXPECT_EQ(machine.x, 1234.5L);
}

TEST_F(Dispatcher, DigitsBeyondTheLimitsBeepAndAreIgnored) {
  Keys("1 2 3 4 5 6 7 8 9 0 1 2");
  EXPECT_EQ(Shown().beeps, 0);
  Keys("3");
  EXPECT_EQ(Shown().beeps, 1);
  EXPECT_EQ(Shown().lastBeep, kBeepAsterisk);
  EXPECT_EQ(machine.x, 123456789012.0L);
  Keys(". 1 2 3 4 5 6 7 8 9 0 1 2 3");
  EXPECT_EQ(Shown().beeps, 2);
  Keys("EEX 1 2 3 4 5");
  EXPECT_EQ(Shown().beeps, 3);
  EXPECT_STREQ(machine.exponentDigits, "1234");
}

TEST_F(Dispatcher, EnterAndLift) {
  Keys("5 ENTER 6");
  EXPECT_EQ(machine.y, 5);
  EXPECT_EQ(machine.x, 6);
  EXPECT_EQ(machine.z, 0);
  ResetEngine();
  Keys("5 ENTER ENTER");
  EXPECT_EQ(machine.x, 5);
  EXPECT_EQ(machine.y, 5);
  EXPECT_EQ(machine.z, 5);
  EXPECT_FALSE(machine.liftEnabled);
  ResetEngine();
  // A finished result lifts for the next number; CLx does not.
  Keys("2 ENTER 3 + 4");
  EXPECT_EQ(machine.y, 5);
  EXPECT_EQ(machine.x, 4);
  Keys("CLx 7");
  EXPECT_EQ(machine.x, 7);
  EXPECT_EQ(machine.y, 5);
}

TEST_F(Dispatcher, RollDownExchangeAndLastX) {
  Keys("1 ENTER 2 ENTER 3 ENTER 4");
  Keys("Rv");
  EXPECT_EQ(machine.x, 3);
  EXPECT_EQ(machine.t, 4);
  Keys("Rv Rv Rv");
  EXPECT_EQ(machine.x, 4);
  EXPECT_EQ(machine.y, 3);
  EXPECT_EQ(machine.z, 2);
  EXPECT_EQ(machine.t, 1);
  Keys("x<>y");
  EXPECT_EQ(machine.x, 3);
  EXPECT_EQ(machine.y, 4);
  EXPECT_EQ(machine.lastX, 0);
  Keys("+ LSTx");
  EXPECT_EQ(machine.x, 3);
  EXPECT_EQ(machine.y, 7);
  EXPECT_TRUE(machine.liftEnabled);
}

TEST_F(Dispatcher, StackPrimitives) {
  machine.x = 1, machine.y = 2, machine.z = 3, machine.t = 4;
  LiftStack();
  EXPECT_EQ(DropStack(), 1);
  EXPECT_EQ(machine.x, 1);
  EXPECT_EQ(machine.y, 2);
  EXPECT_EQ(machine.z, 3);
  EXPECT_EQ(machine.t, 3);
}

TEST_F(Dispatcher, ChangeSign) {
  Keys("CHS");
  EXPECT_EQ(machine.x, 0);
  EXPECT_EQ(Display(), " 0.00");
  Keys("5 ENTER CHS");
  EXPECT_EQ(machine.x, -5);
  ResetEngine();
  // Once the number with its exponent is finished by an operation, CHS negates the result.
  Keys("5 ENTER 1 EEX 3 + CHS");
  EXPECT_EQ(machine.x, -1005);
  ResetEngine();
  // While the exponent is keyed, CHS changes only the exponent's sign.
  Keys("4 EEX 2 CHS");
  EXPECT_EQ(machine.x, 0.04L);
  EXPECT_EQ(machine.mantissaSign, ' ');
}

// A zero has no sign: CHS on a zero x, finished or being keyed, changes neither x nor the
// display, and the digits keyed after it make a positive number.
TEST_F(Dispatcher, ChangeSignOfZeroDoesNothing) {
  struct {
    const char* keys;
    const char* display;
    Real x;
  } cases[] = {
      {"CHS", " 0.00", 0},         {"0 CHS", " 0.", 0},           {"0 CHS 5", " 05.", 5},
      {"0 . CHS 2", " 0.2", 0.2L}, {"5 ENTER - CHS", " 0.00", 0},
  };
  for (const auto& c : cases) {
    ResetEngine();
    Keys(c.keys);
    EXPECT_EQ(Display(), c.display) << c.keys;
    EXPECT_EQ(machine.x, c.x) << c.keys;
    EXPECT_FALSE(std::signbit(machine.x)) << c.keys;
  }
}

TEST_F(Dispatcher, PrefixKeys) {
  Keys("f");
  EXPECT_EQ(machine.prefix, kKeyF);
  EXPECT_EQ(Shown().shownAnnunciators, kAnnF);
  Keys("g");
  EXPECT_EQ(machine.prefix, kKeyG);
  EXPECT_EQ(Shown().shownAnnunciators, kAnnG);
  Keys("g");
  EXPECT_EQ(machine.prefix, 0);
  EXPECT_EQ(Shown().shownAnnunciators, 0);
  Keys("f f");
  EXPECT_EQ(machine.prefix, 0);
  // A prefix with a key that has no shifted function acts unshifted.
  Keys("7 ENTER 2 f /");
  EXPECT_EQ(machine.x, 3.5L);
  EXPECT_EQ(machine.prefix, 0);
}

// Every shifted key that has no function of its own: the prefix is dropped and the key acts as
// without it, or does nothing at all; either way no prefix is left for the next key.
TEST_F(Dispatcher, ShiftedKeysWithoutAFunctionDropThePrefix) {
  const struct {
    const char* keys;
    const char* display;
  } cases[] = {
      {"1 f EEX 2", " 1.  002"},  // not FIX 2
      {"1 f CHS 2", "-12."},
      {"7 ENTER 2 g /", " 3.50"},
      {"7 ENTER 2 f *", " 14.00"},
      {"7 ENTER 2 g *", " 14.00"},
      {"7 ENTER 2 f -", " 5.00"},
      {"7 ENTER 2 g -", " 5.00"},
      {"7 ENTER 2 f +", " 9.00"},
      {"7 ENTER 2 g +", " 9.00"},
      {"4 f STO 1 CLx RCL 1", " 4.00"},
      {"4 STO 1 CLx g RCL 1", " 4.00"},
      // Nothing at all: the number being keyed goes on.
      {"5 g 9 3", " 53."},
      {"5 ENTER 6 f Rv 1", " 61."},
      {"5 f S+ 1", " 51."},
  };
  for (const auto& c : cases) {
    ResetEngine();
    Keys(c.keys);
    EXPECT_EQ(Display(), c.display) << c.keys;
    EXPECT_EQ(machine.prefix, 0) << c.keys;
  }
}

TEST_F(Dispatcher, FixSciAndModes) {
  Keys("1 2 3 4 5 FIX4");
  EXPECT_EQ(Display(), " 12,345.0000");
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  Keys("SCI");
  EXPECT_EQ(Display(), " 1.2345  004");
  Keys("FIX2");
  EXPECT_FALSE(machine.sciMode);
  Keys("BEG");
  EXPECT_TRUE(machine.beginMode);
  EXPECT_EQ(machine.lastKeyClass, 1);
  EXPECT_EQ(Shown().shownAnnunciators, kAnnBegin);
  Keys("D.MY");
  EXPECT_FALSE(machine.monthDayYear);
  EXPECT_EQ(Shown().shownAnnunciators, kAnnBegin | kAnnDMY);
  Keys("END M.DY");
  EXPECT_FALSE(machine.beginMode);
  EXPECT_TRUE(machine.monthDayYear);
  EXPECT_EQ(machine.lastKeyClass, 5);
  SetAnnunciators(0x0C);
  EXPECT_TRUE(machine.beginMode);
  EXPECT_FALSE(machine.monthDayYear);
}

// FIX takes every number of decimals from 0 to 9: 2000 / 3 rounded as printf rounds it, with the
// decimal point kept when there are no decimals.
TEST_F(Dispatcher, FixShowsZeroToNineDecimals) {
  for (int d = 0; d <= 9; ++d) {
    ResetEngine();
    Keys("2 0 0 0 ENTER 3 / FIX" + std::to_string(d));
    char expected[32];
    std::snprintf(expected, sizeof expected, " %.*f%s", d, 2000.0 / 3, d == 0 ? "." : "");
    EXPECT_EQ(Display(), expected) << d;
    EXPECT_EQ(machine.displayDigits, d);
  }
}

TEST_F(Dispatcher, FirstKeyTakesTheModesFromTheDisplay) {
  Recording().shownAnnunciators = kAnnBegin | kAnnC | kAnnF;
  Keys("5");
  EXPECT_TRUE(machine.beginMode);
  EXPECT_TRUE(machine.compoundOddPeriod);
  EXPECT_EQ(machine.annunciators, kAnnBegin | kAnnC);
}

TEST_F(Dispatcher, AnnunciatorsWaitForTheDisplay) {
  Recording().displayExists = false;
  SetAnnunciators(kAnnBegin);
  EXPECT_EQ(pendingAnnunciators, kAnnBegin);
  Recording().displayExists = true;
  SetAnnunciators(kAnnDMY);
  EXPECT_EQ(pendingAnnunciators, 0);
  EXPECT_EQ(Shown().shownAnnunciators, kAnnDMY);
}

TEST_F(Dispatcher, EraseLastCharacter) {
  struct {
    const char* keys;
    const char* display;
    Real x;
  } cases[] = {
      {"1 2 3 BKSP", " 12.", 12},
      {"1 . 2 5 BKSP", " 1.2", 1.2L},
      {"1 . 5 BKSP", " 1.", 1},
      {". BKSP", " 0.", 0},
      {". BKSP BKSP", " 0.00", 0},
      {"7 BKSP", " 0.00", 0},
      {"1 EEX 2 3 BKSP", " 1.  002", 100},
      {"1 EEX 2 BKSP", " 1.", 1},
      {"5 ENTER BKSP", " 0.00", 0},
      {"1 ENTER 0 / BKSP", " 0.00", 0},
  };
  for (const auto& c : cases) {
    ResetEngine();
    Keys(c.keys);
    EXPECT_EQ(Display(), c.display) << c.keys;
    EXPECT_EQ(machine.x, c.x) << c.keys;
  }
}

TEST_F(Dispatcher, CodesThatAreNotKeysOnlyRefresh) {
  Keys("1 2 ENTER 3");
  const MachineState before = machine;
  for (int code : {46, 0, 9, 50, 99, -1}) {
    PressKey(code, kSourceKeyboard);
    EXPECT_EQ(machine.x, before.x);
    EXPECT_EQ(machine.y, before.y);
    EXPECT_EQ(machine.entryState, EntryState::Entering);
    EXPECT_EQ(Display(), " 3.");
  }
}

TEST_F(Dispatcher, OffAsksTheHostToClose) {
  Keys("5 ON");
  EXPECT_EQ(Shown().closeRequests, 1);
}

TEST_F(Dispatcher, LastKeyClassFollowsTheKey) {
  Keys("n");
  EXPECT_EQ(machine.lastKeyClass, 1);
  Keys("5");
  EXPECT_EQ(machine.lastKeyClass, 5);
  Keys("STO");  // ends without refresh: the class stays
  EXPECT_EQ(machine.lastKeyClass, 5);
}

}  // namespace
