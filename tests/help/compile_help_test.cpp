// The help compiler on small sources: topics with their numbers and groups, the index it builds,
// headings inside fenced blocks, and the faults that stop it naming the source line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "core/help_file.h"
#include "file_fixtures.h"
#include "run_program.h"

namespace {

// Runs the Python help compiler as a separate process on sources written for each test, then
// checks what it leaves behind. On success the output is loaded through ReadHelpFile, so the
// compiler and the C++ reader are tested against each other. On failure only the exit status and
// the error text are examined.
const std::string kCompiler = NUMIRA_SOURCE_DIR "/help/compile_help.py";

// file is filled only when run.status is 0, so tests check the status before looking at topics.
struct Compiled {
  ProgramResult run;
  HelpFile file;
};

// Writes each source (name, text) into a scratch directory and compiles them.
Compiled Compile(const std::vector<std::pair<std::string, std::string>>& sources) {
  ScratchDirectory dir;
  std::vector<std::string> args = {kCompiler, dir.File("out.hlp")};
  for (const auto& [name, text] : sources) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the compiler reads it.
    std::ofstream(dir.File(name)) << text;
    args.push_back(dir.File(name));
  }
  Compiled c;
  c.run = RunProgram(NUMIRA_PYTHON, args);
  if (c.run.status == 0) {
    std::string error;
    // EXPECT is needed here because ASSERT returns without a value, which does not compile in a
    // function returning Compiled.
    EXPECT_TRUE(ReadHelpFile(dir.File("out.hlp"), c.file, &error)) << error;
  }
  return c;
}

// Supplies what a successful compile requires: a topic holding the {{index}} line and a topic
// numbered 6003. The extra newlines at the end are there to be trimmed.
constexpr const char* kStart =
    "<!-- group: Start -->\n"
    "# Index {6001}\n"
    "All topics:\n"
    "{{index}}\n"
    "# Using help {6003}\n"
    "Links.\n\n\n";

TEST(HelpCompiler, CompilesTopicsInFileOrderAndListsThemInTheIndex) {
  // The keys file is passed first though its topics are expected last, so argument order alone
  // would fail the test.
  const Compiled c = Compile({{"b_keys.md",
                               "<!-- group: Keys -->\n"
                               "# The 5 key {28}\n"
                               "```keys\n"
                               "# not a heading\n"
                               "5\n"
                               "```\n"
                               "# Dates {4316  4326}\n"
                               "See [the 5 key](#28).\n"},
                              {"a_start.md", kStart}});
  ASSERT_EQ(c.run.status, 0) << c.run.err;
  // Stops here on a wrong count, since the lines below index up to topics[3].
  ASSERT_EQ(c.file.topics.size(), 4u);
  EXPECT_EQ(c.file.topics[0].title, "Index");  // a_start.md comes first
  EXPECT_EQ(c.file.topics[2].body, "```keys\n# not a heading\n5\n```\n");
  EXPECT_EQ(c.file.topics[3].numbers, (std::vector<uint32_t>{4316, 4326}));
  EXPECT_EQ(c.file.topics[3].group, "Keys");
  EXPECT_EQ(c.file.Find(6003)->body, "Links.\n");  // trailing blank lines dropped
  EXPECT_EQ(c.file.indexTopic, 6001u);
  // The placeholder line gives way to a heading per group and a link per topic, while the text
  // before it stays. Dates has two numbers and is linked by its first, 4316.
  EXPECT_EQ(c.file.Find(6001)->body,
            "All topics:\n"
            "## Start\n\n"
            "- [Index](#6001)\n"
            "- [Using help](#6003)\n\n"
            "## Keys\n\n"
            "- [The 5 key](#28)\n"
            "- [Dates](#4316)\n");
}

TEST(HelpCompiler, StopsOnFaultsNamingTheSourceLine) {
  // The last two faults concern the sources as a whole, so their messages carry no file and line.
  struct {
    std::string source;
    const char* message;
  } cases[] = {
      {"# The 5 key {28}\n", "a.md:1: the file must start with <!-- group: NAME -->"},
      {"<!-- group: K -->\n# The 5 key\n", "a.md:2: a topic heading needs its numbers in braces"},
      {"<!-- group: K -->\n# The 5 key {2a}\n", "a.md:2: context numbers must be decimal"},
      {"<!-- group: K -->\n# The 5 key {}\n", "a.md:2: context numbers must be decimal"},
      {"<!-- group: K -->\ntext\n# The 5 key {28}\n", "a.md:2: text before the first topic"},
      {"<!-- group: K -->\n# A {28}\n# B {4211 28}\n", "a.md:3: number 28 is already used at"},
      {"<!-- group: K -->\n# Using help {6003}\n", "no topic holds the line {{index}}"},
      {"<!-- group: K -->\n# Index {6001}\n{{index}}\n", "no topic numbered 6003"},
  };
  for (const auto& c : cases) {
    const Compiled result = Compile({{"a.md", c.source}});
    EXPECT_EQ(result.run.status, 1) << c.source;
    // Matching a substring allows a directory before a.md. The text matters as well as the status,
    // because an uncaught Python exception also exits with 1.
    EXPECT_NE(result.run.err.find(c.message), std::string::npos) << c.source << result.run.err;
  }
}

}  // namespace
