// Arithmetic, percentage and one-number keys.
#include <gtest/gtest.h>

#include <cmath>

#include "engine_fixture.h"

namespace {

using Arithmetic = EngineTest;

// The registers expected after the keys were pressed on a freshly reset engine.
struct StackCase {
  const char* keys;
  Real x, y;
  Real lastX;
};

// Two-number operations drop the stack, but the percentage keys keep y: 200 ENTER 15 % gives 30
// with 200 still there. INTG cuts towards zero, so -2.75 becomes -2. The factorial leaves lastX
// alone.
TEST_F(Arithmetic, ResultsStackAndLastX) {
  const StackCase cases[] = {
      {"9 ENTER 7 ENTER 2 /", 3.5L, 9, 2},
      {"6 ENTER 7 *", 42, 0, 7},
      {"1 ENTER 3 -", -2, 0, 3},
      {"200 ENTER 15 %", 30, 200, 15},
      {"50 ENTER 40 D%", -20, 50, 40},
      {"80 ENTER 20 %T", 25, 80, 20},
      {"2 ENTER 10 y^x", 1024, 0, 10},
      {"4 1/x", 0.25L, 0, 4},
      {"2.75 CHS FRAC", -0.75L, 0, -2.75L},
      {"2.75 CHS INTG", -2, 0, -2.75L},
      {"16 sqrt", 4, 0, 16},
      {"5 n!", 120, 0, 0},
      {"0 n!", 1, 0, 0},
      {"10 n!", 3628800, 0, 0},
  };
  for (const StackCase& c : cases) {
    // Needed for the zeros expected in y and lastX.
    ResetEngine();
    Keys(c.keys);
    EXPECT_EQ(machine.x, c.x) << c.keys;
    EXPECT_EQ(machine.y, c.y) << c.keys;
    EXPECT_EQ(machine.lastX, c.lastX) << c.keys;
    EXPECT_EQ(machine.entryState, EntryState::Idle) << c.keys;
    EXPECT_TRUE(machine.liftEnabled) << c.keys;
  }
}

TEST_F(Arithmetic, LargeFactorialsMultiplyOut) {
  Keys("170 n!");
  // Gamma of 171 is 170!, and the ratio makes the tolerance relative to a huge number.
  EXPECT_NEAR(static_cast<double>(machine.x / std::tgamma(171.0L)), 1.0, 1e-15);
}

TEST_F(Arithmetic, DivisionDropsTheStack) {
  // Before the division x, y, z and t are 2, 7, 2 and 1.
  Keys("1 ENTER 2 ENTER 7 ENTER 2 /");
  EXPECT_EQ(machine.x, 3.5L);
  EXPECT_EQ(machine.y, 2);  // the old z
  EXPECT_EQ(machine.z, 1);
  EXPECT_EQ(machine.t, 1);  // t stays
}

TEST_F(Arithmetic, ExponentialAndLogarithm) {
  Keys("1 e^x");
  EXPECT_NEAR(static_cast<double>(machine.x), 2.718281828459045, 1e-15);
  // Works on the e left in x, so it undoes the step before.
  Keys("LN");
  EXPECT_NEAR(static_cast<double>(machine.x), 1.0, 1e-15);
  EXPECT_EQ(Display(), " 1.00");
}

TEST_F(Arithmetic, ProductOfExactlyTheSmallestNormalIsZero) {
  machine.entryState = EntryState::Idle;  // past the first key, which would show x first
  machine.y = 0.5L;
  // The product is exactly LDBL_MIN, which could be represented, yet it counts as underflow.
  machine.x = 2 * LDBL_MIN;
  PressKey(kKeyMultiply, kSourceKeyboard);
  EXPECT_EQ(machine.x, 0);
}

// A fraction, a number above 1000 and a negative one are refused.
TEST_F(Arithmetic, FactorialRefusesBadArguments) {
  for (const char* keys : {"5.5 n!", "1001 n!", "3 CHS n!"}) {
    ResetEngine();
    Keys(keys);
    EXPECT_EQ(Shown().shownText, "ERROR: N") << keys;
    EXPECT_EQ(machine.entryState, EntryState::ErrorShown);
    Keys("CLx");  // only clears the error
    EXPECT_NE(machine.x, 0) << keys;
  }
}

// 1000! is about 4.02e2567, so x itself is cut to the largest number shown, not only the display.
TEST_F(Arithmetic, ResultsBeyondTheDisplayShowTheOverflowPattern) {
  Keys("1000 n!");
  EXPECT_EQ(Display(), " 9.999999999  999");
  EXPECT_EQ(machine.x, 9.999999999e999L);
}

}  // namespace
