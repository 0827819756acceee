// The reader of the help file, on small fixtures: topics, malformed files, links, worked examples
// and search.
#include "core/help_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "file_fixtures.h"

namespace {

// Checks the help reader on text in memory first and on real files after that. The fixture is one
// well-formed file shared by the tests: it is parsed as it stands for lookups and searches, and
// its tail goes behind a different heading for one of the refusals. Parsing fills a HelpFile and
// an error string, and Find and SearchHelp then work on that HelpFile. Links and worked examples
// are taken from body text alone and need no parsed file.
constexpr const char* kFixture =
    "NUMIRA-HELP 1\n"
    "index 1\n"
    "help-on-help 2\n"
    "topic 1\n"
    "title Index\n"
    "group Start\n"
    "lines 2\n"
    "- [Keys](#28)\n"
    "- [Help](#2)\n"
    "topic 2\n"
    "title Using help\n"
    "group Start\n"
    "lines 0\n"
    "topic 28 4211\n"
    "title The 5 key\n"
    "group Keys\n"
    "lines 5\n"
    "Keys a five.\n"
    "```keys\n"
    "5 ENTER\n"
    "\xE2\x86\x92  5.00\n"
    "```\n";

TEST(HelpFileReader, ReadsTopicsWithTheirNumbersTitlesGroupsAndBodies) {
  HelpFile file;
  std::string error;
  ASSERT_TRUE(ParseHelpFile(kFixture, file, &error)) << error;
  EXPECT_EQ(file.indexTopic, 1u);
  EXPECT_EQ(file.helpOnHelpTopic, 2u);
  ASSERT_EQ(file.topics.size(), 3u);
  // 28 and 4211 stand on the same topic line, so both lookups must give the same pointer and not
  // two equal topics.
  const HelpTopic* five = file.Find(4211);
  ASSERT_NE(five, nullptr);
  EXPECT_EQ(five, file.Find(28));
  EXPECT_EQ(five->title, "The 5 key");
  EXPECT_EQ(five->group, "Keys");
  EXPECT_EQ(five->body, "Keys a five.\n```keys\n5 ENTER\n\xE2\x86\x92  5.00\n```\n");
  EXPECT_EQ(file.Find(2)->body, "");
  EXPECT_EQ(file.Find(29), nullptr);
}

TEST(HelpFileReader, RefusesMalformedFilesNamingTheLine) {
  // The heading and its newline are 14 characters, so substr(14) below keeps everything from the
  // index line on and the heading's number is the one difference.
  const std::string good = kFixture;
  struct {
    std::string text;
    const char* error;
  } cases[] = {
      {"", "line 1: not a help file"},
      {"NUMIRA-HELP 2\n" + good.substr(14), "line 1: not a help file"},
      {"NUMIRA-HELP 1\nindex x\n", "line 2: expected the index line"},
      {"NUMIRA-HELP 1\nindex 1\nhelp 2\n", "line 3: expected the help-on-help line"},
      {"NUMIRA-HELP 1\nindex 1\nhelp-on-help 1\ntopic\n", "line 4: expected a topic line"},
      {"NUMIRA-HELP 1\nindex 1\nhelp-on-help 1\ntopic 1\ntitle A\ngroup B\nlines 3\nx\n",
       "line 7: the body runs past the end of the file"},
      {"NUMIRA-HELP 1\nindex 1\nhelp-on-help 1\ntopic 1\ngroup B\n",
       "line 5: expected a title line"},
      {"NUMIRA-HELP 1\nindex 1\nhelp-on-help 2\ntopic 1\ntitle A\ngroup B\nlines 0\n",
       "line 8: the help-on-help topic is missing"},
  };
  for (const auto& c : cases) {
    HelpFile file;
    std::string error;
    EXPECT_FALSE(ParseHelpFile(c.text, file, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_TRUE(file.topics.empty());
  }
  HelpFile file;
  std::string error;
  EXPECT_FALSE(ReadHelpFile("/nonexistent/numira.hlp", file, &error));
  EXPECT_EQ(error, "/nonexistent/numira.hlp: No such file or directory");
}

// A help file that is a pipe, a device or too large is refused at once, not waited for or read
// without end; one of exactly the limit is read.
TEST(HelpFileReader, ReadsOnlyARegularFileWithinTheLimit) {
  ScratchDirectory dir;
  // One topic whose one body line fills the file to the limit.
  std::string largest =
      "NUMIRA-HELP 1\nindex 1\nhelp-on-help 1\ntopic 1\ntitle T\ngroup G\nlines 1\n";
  // The 1 taken off is for the closing newline, which brings the text to exactly kMaxHelpFileSize
  // bytes. The extra newline in large.hlp then puts that file one byte over.
  largest += std::string(kMaxHelpFileSize - largest.size() - 1, 'x') + "\n";
  WriteWholeFile(dir.File("largest.hlp"), largest);
  WriteWholeFile(dir.File("large.hlp"), largest + "\n");
  // Nothing ever writes to this pipe, so a plain blocking open for reading would hang the test.
  ASSERT_EQ(mkfifo(dir.File("fifo.hlp").c_str(), 0600), 0);
  std::filesystem::create_symlink("/dev/zero", dir.File("zero.hlp"));
  HelpFile file;
  std::string error;
  EXPECT_TRUE(ReadHelpFile(dir.File("largest.hlp"), file, &error)) << error;
  const struct {
    const char* name;
    const char* reason;
  } refused[] = {
      {"large.hlp", " is larger than 16777216 bytes"},
      {"fifo.hlp", " is not a regular file"},
      {"zero.hlp", " is not a regular file"},
  };
  // At the first refusal the HelpFile still holds the topic of largest.hlp, so the check for no
  // topics shows that a failed read also clears old contents.
  for (const auto& c : refused) {
    EXPECT_FALSE(ReadHelpFile(dir.File(c.name), file, &error)) << c.name;
    EXPECT_EQ(error, dir.File(c.name) + c.reason);
    EXPECT_TRUE(file.topics.empty());
  }
}

TEST(HelpFileReader, FindsLinksExamplesAndSearchWords) {
  EXPECT_EQ(LinksOf("see [ENTER](#36) and [n](#11), not [x](#a1) or [y](http://z)"),
            (std::vector<uint32_t>{36, 11}));

  const std::vector<KeysExample> examples = KeysExamplesOf(
      "text\n```\nnot keys\n```keys\n```\n```keys\n1 ENTER\n2 +\n\xE2\x86\x92  3.00 \n```\n");
  ASSERT_EQ(examples.size(), 1u);
  EXPECT_EQ(examples[0].tokens, "1 ENTER\n2 +");
  EXPECT_EQ(examples[0].display, "3.00");
  EXPECT_EQ(examples[0].line, 6);

  HelpFile file;
  ASSERT_TRUE(ParseHelpFile(kFixture, file));
  ASSERT_EQ(SearchHelp(file, "FIVE").size(), 1u);
  EXPECT_EQ(SearchHelp(file, "five")[0]->title, "The 5 key");
  EXPECT_EQ(SearchHelp(file, "five help").size(), 0u);  // every word must be in one topic
  // A title counts; the index, which lists every title, is left out.
  ASSERT_EQ(SearchHelp(file, "help").size(), 1u);
  EXPECT_EQ(SearchHelp(file, "help")[0]->title, "Using help");
  // A search of blanks alone finds nothing, not every topic.
  EXPECT_EQ(SearchHelp(file, "  ").size(), 0u);
}

}  // namespace
