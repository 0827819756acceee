// The compiled help file of the build against the program: every context number the program
// opens help at has a topic, every link resolves, every topic is in the index, and every worked
// example gives the display it shows.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/help_file.h"
#include "engine/engine.h"
#include "engine/key_names.h"
#include "engine/recording_host.h"

namespace {

const HelpFile& Compiled() {
  static HelpFile file;
  static bool read = false;
  if (!read) {
    std::string error;
    read = true;
    EXPECT_TRUE(ReadHelpFile(NUMIRA_BINARY_DIR "/numira.hlp", file, &error)) << error;
  }
  return file;
}

// Every context number the program opens help at: the keys, the label windows, the display, the
// menu commands (2004 also for the cash-flow editor's Help button) and the two Help commands.
std::vector<uint32_t> ProgramContextNumbers() {
  std::vector<uint32_t> numbers;
  for (uint32_t code = 10; code <= 49; ++code)
    if (code != 46) numbers.push_back(code);
  const uint32_t labels[] = {4211, 4212, 4213, 4214, 4215, 4221, 4222, 4223, 4224, 4225,
                             4231, 4232, 4233, 4234, 4235, 4236, 4311, 4312, 4313, 4314,
                             4315, 4316, 4317, 4318, 4321, 4322, 4323, 4324, 4325, 4326,
                             4327, 4328, 4329, 4331, 4332, 4333, 4334, 4335, 4336, 4337,
                             4338, 4339, 4347, 4348, 4349, 5000, 5001, 5002};
  numbers.insert(numbers.end(), std::begin(labels), std::end(labels));
  numbers.push_back(5003);
  const uint32_t commands[] = {1001, 1002, 1003, 2001, 2002, 2003, 2004, 4001, 4002, 4003,
                               4005, 6001, 6002, 6003, 6004, 7001, 7002, 7003, 7004};
  numbers.insert(numbers.end(), std::begin(commands), std::end(commands));
  return numbers;
}

TEST(CompiledHelp, EveryContextNumberOfTheProgramHasATopic) {
  const HelpFile& file = Compiled();
  std::string missing;
  for (uint32_t n : ProgramContextNumbers())
    if (!file.Find(n)) missing += " " + std::to_string(n);
  EXPECT_EQ(missing, "") << "context numbers without a topic:" << missing;
  EXPECT_EQ(file.indexTopic, 6001u);
  EXPECT_EQ(file.helpOnHelpTopic, 6003u);
}

TEST(CompiledHelp, EveryLinkResolvesAndEveryTopicIsListedInTheIndex) {
  const HelpFile& file = Compiled();
  ASSERT_FALSE(file.topics.empty());
  for (const HelpTopic& topic : file.topics)
    for (uint32_t n : LinksOf(topic.body))
      EXPECT_NE(file.Find(n), nullptr) << "\"" << topic.title << "\" links to #" << n;
  std::set<uint32_t> listed;
  for (uint32_t n : LinksOf(file.Find(file.indexTopic)->body))
    listed.insert(n);
  for (const HelpTopic& topic : file.topics)
    EXPECT_TRUE(listed.count(topic.numbers[0])) << "\"" << topic.title << "\" not in the index";
}

// Keys `tokens` into a fresh calculator as numira-keys does (separators "," and "."; a program
// started by a token runs to its end before the next one) and answers the line it would print.
std::string RunExample(const std::string& tokens, std::string& unknown) {
  InstallRecordingHost();
  machine = MachineState{};
  ShowX();
  for (const std::string& token : SplitTokens(tokens)) {
    std::vector<int> keys;
    if (!TokenToKeys(token, keys)) {
      unknown = token;
      return "";
    }
    for (int key : keys) {
      if (key == kEraseCommand)
        PressErase();
      else
        PressKey(key, kSourceKeyboard);
    }
    for (int steps = 0; machine.runState == kRunning; ++steps) {
      if (steps == 100000)
        InterruptRun();
      else
        ExecuteStep();
    }
  }
  const RecordingDisplay& d = Recording();
  std::string line = d.shownText;
  if (const std::string exponent = ExponentFieldText(); !exponent.empty()) line += "  " + exponent;
  static const char* const kNames[] = {"f", "g", "BEGIN", "D.MY", "C", "PRGM"};
  std::string annunciators;
  for (int bit = 0; bit < 6; ++bit)
    if (d.shownAnnunciators & (1u << bit))
      annunciators += (annunciators.empty() ? "" : " ") + std::string(kNames[bit]);
  if (!annunciators.empty()) line += "  [" + annunciators + "]";
  const size_t first = line.find_first_not_of(' ');
  return first == std::string::npos ? ""
                                    : line.substr(first, line.find_last_not_of(' ') - first + 1);
}

TEST(CompiledHelp, EveryWorkedExampleGivesTheDisplayItShows) {
  const HelpFile& file = Compiled();
  int examples = 0;
  for (const HelpTopic& topic : file.topics) {
    for (const KeysExample& example : KeysExamplesOf(topic.body)) {
      ++examples;
      const std::string where =
          "\"" + topic.title + "\", block at body line " + std::to_string(example.line);
      EXPECT_FALSE(example.display.empty()) << where << " has no arrow line";
      std::string unknown;
      EXPECT_EQ(RunExample(example.tokens, unknown), example.display) << where;
      EXPECT_EQ(unknown, "") << where << ": unknown token";
    }
  }
  EXPECT_GT(examples, 0);
}

}  // namespace
