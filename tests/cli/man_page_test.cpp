// The manual page of numira-keys against the program: every key name of the key table and every
// option of --help is in it, so that the page cannot fall behind either.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/key_table.h"
#include "run_program.h"

namespace {

// The page's words as a reader sees them: the macro of a request line left out, the escapes of
// the page turned into their characters.
std::set<std::string> ManPageWords() {
  std::ifstream in(NUMIRA_SOURCE_DIR "/package/man/numira-keys.1.in");
  EXPECT_TRUE(in.is_open());
  const std::pair<std::string, std::string> kEscapes[] = {
      {"\\-", "-"},   {"\\(di", "\xC3\xB7"}, {"\\(mu", "\xC3\x97"}, {"\\(en", " "},
      {"\\(aq", "'"}, {"\\&", ""},           {"\"", " "},
  };
  std::set<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(".", 0) == 0) {
      const std::size_t space = line.find(' ');
      line = space == std::string::npos ? "" : line.substr(space + 1);
    }
    for (const auto& [escape, text] : kEscapes)
      for (std::size_t at = line.find(escape); at != std::string::npos;
           at = line.find(escape, at + text.size()))
        line.replace(at, escape.size(), text);
    std::istringstream split(line);
    for (std::string word; split >> word;)
      words.insert(word);
  }
  return words;
}

TEST(ManPage, NamesEveryKeyAndFunction) {
  const std::set<std::string> words = ManPageWords();
  for (const KeyInfo& key : kKeyTable) {
    for (const char* name : {key.name, key.fName, key.gName}) {
      if (name) {
        EXPECT_TRUE(words.count(name)) << name << " is not in numira-keys(1)";
      }
    }
  }
}

TEST(ManPage, NamesEveryOptionOfTheUsage) {
  const std::set<std::string> words = ManPageWords();
  const std::string usage = RunProgram(ConsolePath(), {"--help"}).out;
  const std::regex option("--[a-z][a-z-]*");
  int options = 0;
  for (auto it = std::sregex_iterator(usage.begin(), usage.end(), option);
       it != std::sregex_iterator(); ++it, ++options)
    EXPECT_TRUE(words.count(it->str())) << it->str() << " is not in numira-keys(1)";
  EXPECT_GE(options, 8) << usage;
}

}  // namespace
