// The command line of numira-conv: the calculator's window handle, --help and --version.
#include "conv/command_line.h"

#include <gtest/gtest.h>

namespace {

using conv::CommandLine;
using conv::ParseCommandLine;

// A handle is taken from 1 to 65535 and written in plain digits. Anything else leaves the handle 0
// and adds one warning, yet the action stays Run: "65536" is refused just as "12a" is.
TEST(CommandLine, TakesAWindowHandleInDecimal) {
  struct Case {
    const char* arg;
    unsigned handle;  // 0: refused
  };
  const Case cases[] = {{"6700", 6700}, {"1", 1},   {"65535", 65535}, {"0", 0},
                        {"65536", 0},   {"-5", 0},  {"0x1A2C", 0},    {"12a", 0},
                        {"", 0},        {" 42", 0}, {"999999", 0}};
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine({c.arg});
    EXPECT_EQ(line.action, CommandLine::Action::Run) << c.arg;
    EXPECT_EQ(line.calculatorWindow, c.handle) << c.arg;
    // "0" gives the same handle as a refusal, so the warning is expected for it too.
    EXPECT_EQ(line.warnings.size(), c.handle ? 0u : 1u) << c.arg;
  }
}

TEST(CommandLine, RunsWithoutArgumentsAndWarnsOfExtraOnes) {
  CommandLine none = ParseCommandLine({});
  EXPECT_EQ(none.calculatorWindow, 0u);
  EXPECT_TRUE(none.warnings.empty());

  // The first argument is used. The second costs one warning that quotes it, and does not spoil
  // the handle.
  CommandLine extra = ParseCommandLine({"6700", "12"});
  EXPECT_EQ(extra.calculatorWindow, 6700u);
  ASSERT_EQ(extra.warnings.size(), 1u);
  EXPECT_NE(extra.warnings[0].find("\"12\""), std::string::npos);
}

// "x" would be refused as a handle, but --help after it still decides the action.
TEST(CommandLine, HelpAndVersionWinOverTheRest) {
  EXPECT_EQ(ParseCommandLine({"x", "--help"}).action, CommandLine::Action::Help);
  EXPECT_EQ(ParseCommandLine({"-h"}).action, CommandLine::Action::Help);
  EXPECT_EQ(ParseCommandLine({"6700", "--version"}).action, CommandLine::Action::Version);
  EXPECT_NE(conv::HelpText("numira-conv").find("Usage: numira-conv [WINDOW]"), std::string::npos);
}

}  // namespace
