// A report window's command under the boxed error route: which box an error reaches, with what
// text, and that the display route is back however the command ended.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/error_scope.h"
#include "engine_fixture.h"

namespace {

std::vector<std::string> calculatorBoxes;
int faultBoxes = 0;

const CommandErrorBoxes kBoxes = {
    [](const char* text) {
      // The box runs after the scope: an error raised meanwhile reaches the display.
      EXPECT_FALSE(ErrorsBoxed());
      calculatorBoxes.emplace_back(text);
    },
    [] {
      EXPECT_FALSE(ErrorsBoxed());
      ++faultBoxes;
    },
};

class BoxedErrors : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calculatorBoxes.clear();
    faultBoxes = 0;
  }
};

TEST_F(BoxedErrors, EachErrorReachesItsBoxAndAbandonsTheCommand) {
  struct {
    const char* name;
    void (*raise)();
    const char* calculatorText;  // nullptr: the fault box
  } cases[] = {
      {"library domain", [] { SquareRoot(-1); }, "Domain"},
      {"library overflow", [] { Exponential(20000); }, "Overflow"},
      {"checked error", [] { ShowError(15029); }, "Unable to calculate IRR"},
      {"checked error without text", [] { ShowError(12345); }, "Unknown Error"},
      {"division by zero", [] { Divide(1, 0); }, nullptr},
      {"invalid operation", [] { RaiseMathError(kFpInvalid); }, nullptr},
  };
  for (const auto& c : cases) {
    SetUp();
    const std::string shownBefore = Shown().shownText;
    bool reachedEnd = false;
    const bool completed = RunBoxedCommand(kBoxes, [&] {
      c.raise();
      reachedEnd = true;
    });
    EXPECT_FALSE(completed) << c.name;
    EXPECT_FALSE(reachedEnd) << c.name;
    EXPECT_FALSE(ErrorsBoxed()) << c.name;
    if (c.calculatorText) {
      EXPECT_EQ(calculatorBoxes, std::vector<std::string>{c.calculatorText}) << c.name;
      EXPECT_EQ(faultBoxes, 0) << c.name;
    } else {
      EXPECT_TRUE(calculatorBoxes.empty()) << c.name;
      EXPECT_EQ(faultBoxes, 1) << c.name;
    }
    // Not on the display, and the engine is not left in its error state.
    EXPECT_EQ(Shown().shownText, shownBefore) << c.name;
    EXPECT_EQ(Shown().beeps, 0) << c.name;
    EXPECT_NE(machine.entryState, EntryState::ErrorShown) << c.name;
  }
}

TEST_F(BoxedErrors, CommandThatEndsReportsNothing) {
  Real npv = 0;
  EXPECT_TRUE(RunBoxedCommand(kBoxes, [&] { npv = Divide(10, 4); }));
  EXPECT_EQ(npv, 2.5L);
  EXPECT_TRUE(calculatorBoxes.empty());
  EXPECT_EQ(faultBoxes, 0);
}

TEST_F(BoxedErrors, DisplayRouteIsBackAfterAnyExit) {
  RunBoxedCommand(kBoxes, [] { ShowError(15025); });
  struct Other {};
  try {
    BoxedErrorScope scope;
    throw Other{};
  } catch (const Other&) {
  }
  {
    BoxedErrorScope outer;
    { BoxedErrorScope inner; }
    EXPECT_TRUE(ErrorsBoxed());  // an inner scope gives back the route it found
  }
  EXPECT_FALSE(ErrorsBoxed());
  ShowError(15025);
  EXPECT_EQ(Shown().shownText, "ERROR: N");
  EXPECT_EQ(machine.entryState, EntryState::ErrorShown);
}

TEST(ErrorText, TextsOfTheErrorTable) {
  EXPECT_STREQ(ErrorTextOf(15024), "Bad Date");
  EXPECT_STREQ(ErrorTextOf(kMathSingularity), "Singularity");
  EXPECT_STREQ(ErrorTextOf(kFpDivideByZero), "Division by Zero");
  EXPECT_STREQ(ErrorTextOf(8), "Unknown Error");
}

}  // namespace
