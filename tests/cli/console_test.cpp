// The contract of numira-keys: tokens, the output line, the JSON fields and the exit status.
#include <gtest/gtest.h>

#include "run_program.h"

namespace {

ProgramResult Console(const std::vector<std::string>& args, const std::string& input = "") {
  return RunProgram(ConsolePath(), args, input);
}

TEST(Console, PrintsTheDisplayAfterTheLastToken) {
  struct {
    std::vector<std::string> args;
    const char* out;
  } cases[] = {
      {{"7", "ENTER", "2", "/"}, " 3.50\n"},
      {{"1234.5678"}, " 1,234.5678\n"},
      {{"1234567890", "ENTER"}, " 1.23  009\n"},
      {{"1.5e-12", "ENTER"}, " 1.50  -012\n"},
      {{"2", "EEX", "5", "CHS"}, " 2.  -005\n"},
      {{"BEG", "f"}, " 0.00  [f BEGIN]\n"},
      {{"STO", "EEX", "D.MY", "5", "SCI"}, " 5.00  000  [BEGIN D.MY C]\n"},
      {{"1", "ENTER", "0", "/"}, "ERROR: Division by Zero\n"},
      {{"--intl", ".", ",", "1234.5", "ENTER"}, " 1.234,50\n"},
  };
  // BEG is in the second case only: each run starts from a fresh calculator.
  cases[6].out = " 5.00  000  [D.MY C]\n";
  for (const auto& c : cases) {
    const ProgramResult r = Console(c.args);
    EXPECT_EQ(r.status, 0) << c.args[0];
    EXPECT_EQ(r.out, c.out) << c.args[0];
    EXPECT_EQ(r.err, "");
  }
}

TEST(Console, ReadsTokensFromStandardInputWithComments) {
  const ProgramResult r = Console({}, "# interest on a deposit\n200 ENTER 15 %  # 15 percent\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, " 30.00\n");
}

TEST(Console, TraceShowsEveryToken) {
  const ProgramResult r = Console({"--trace", "5", "ENTER", "2", "*"});
  EXPECT_EQ(r.out, " 5.\n 5.00\n 2.\n 10.00\n");
}

TEST(Console, UnknownTokenStopsWithStatus2) {
  const ProgramResult r = Console({"5", "ENTER", "bogus", "7"});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("'bogus'"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("position 3"), std::string::npos) << r.err;
}

TEST(Console, BadOptionsStopWithStatus2) {
  EXPECT_EQ(Console({"--intl", ","}).status, 2);
  EXPECT_EQ(Console({"--frobnicate"}).status, 2);
  const ProgramResult help = Console({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: numira-keys"), std::string::npos);
  EXPECT_EQ(Console({"--version"}).out.rfind("numira-keys ", 0), 0u);
}

TEST(Console, JsonHasEveryField) {
  const ProgramResult r =
      Console({"--json", "BEG", "3", "STO", "1", "0.1", "ENTER", "1", "EEX", "5", "CHS", "f"});
  EXPECT_EQ(r.status, 0);
  const std::string& j = r.out;
  for (const char* field :
       {"\"display\": \" 1.\"", "\"exponent\": -5", "\"annunciators\": [\"f\", \"BEGIN\"]",
        "\"beeps\": 0", "\"entryState\": \"Entering\"", "\"y\": \"0.100000000000000000001\"",
        "\"x\": \"9.99999999999999999995e-06\"", "\"lastX\": \"0\"", "\"reg\": [\"0\", \"3\", ",
        "\"cashFlowCounts\": [0, 0,", "\"displayDigits\": 2", "\"sciMode\": false", "\"pc\": 0",
        "\"runState\": 3", "\"program\": [0, 0,"})
    EXPECT_NE(j.find(field), std::string::npos) << field << "\n" << j;
  EXPECT_EQ(j.find("\"exponent\": null"), std::string::npos);
  EXPECT_NE(Console({"--json", "5"}).out.find("\"exponent\": null"), std::string::npos);
}

}  // namespace
