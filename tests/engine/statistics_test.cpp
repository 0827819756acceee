// The statistics keys.
#include <gtest/gtest.h>

#include "engine_fixture.h"

namespace {

class Statistics : public EngineTest {
 protected:
  // Adds the pairs (1, 2), (2, 4), (3, 6): y is keyed first, then x.
  void AddLine() { Keys("2 ENTER 1 S+ 4 ENTER 2 S+ 6 ENTER 3 S+"); }
};

TEST_F(Statistics, SumsAccumulateInR1ToR6) {
  AddLine();
  // Count, then the sums of x, x squared, y, y squared and xy; the last is 1*2 + 2*4 + 3*6 = 28.
  const Real sums[] = {3, 6, 14, 12, 56, 28};
  for (int r = 1; r <= 6; ++r)
    EXPECT_EQ(machine.reg[r], sums[r - 1]) << r;
  EXPECT_EQ(machine.x, 3);
  EXPECT_FALSE(machine.liftEnabled);
  EXPECT_EQ(Display(), " 3.00");
  Keys("6 ENTER 3 S-");
  EXPECT_EQ(machine.reg[1], 2);
  EXPECT_EQ(machine.reg[6], 10);
}

TEST_F(Statistics, MeansDeviationsAndEstimates) {
  AddLine();
  Keys("mean");
  EXPECT_EQ(machine.x, 2);
  EXPECT_EQ(machine.y, 4);
  // The divisor is n - 1: the squared distances of x from its mean add up to 2, and 2 / 2 gives a
  // deviation of 1.
  Keys("s");
  EXPECT_EQ(machine.x, 1);
  EXPECT_EQ(machine.y, 2);
  Keys("4 y,r");
  EXPECT_EQ(machine.x, 8);
  EXPECT_EQ(machine.y, 1);
  Keys("8 x,r");
  EXPECT_EQ(machine.x, 4);
  EXPECT_EQ(machine.y, 1);
}

TEST_F(Statistics, StackPlacement) {
  AddLine();
  // Both means are pushed, moving 9 to z and 7 to t; an estimate replaces its argument 4, so 7
  // only reaches z.
  Keys("CLx 7 ENTER 9 mean");
  EXPECT_EQ(machine.z, 9);
  EXPECT_EQ(machine.t, 7);
  Keys("CLx 7 ENTER 4 y,r");
  EXPECT_EQ(machine.z, 7);
  EXPECT_EQ(machine.lastX, 0);
}

TEST_F(Statistics, WeightedMean) {
  // The weight is x: (1*10 + 3*20) / (10 + 20).
  Keys("1 ENTER 10 S+ 3 ENTER 20 S+ xw");
  EXPECT_EQ(machine.x, Real(70) / Real(30));
}

TEST_F(Statistics, EmptySumsEndInATrappedError) {
  Keys("mean");
  EXPECT_EQ(Shown().shownText, "ERROR: Division by Zero");
  // The reset clears the error, which would otherwise swallow the next key. A single pair then
  // fails because n - 1 is 0.
  ResetEngine();
  Keys("1 ENTER S+ s");
  EXPECT_EQ(Shown().shownText, "ERROR: Division by Zero");
}

}  // namespace
