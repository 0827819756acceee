// The compiled help file numira.hlp: reading it, finding a topic by context number, the links of
// a topic, the worked examples in it and a search over all topics. Plain C++; no Qt. The help
// viewer and the tests read the file through this; help/compile_help.py writes it and documents
// its format.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct HelpTopic {
  std::vector<uint32_t> numbers;  // its context numbers; the first one is the topic's own
  std::string title;
  std::string group;  // the group the index lists it under
  std::string body;   // Markdown, lines ended by "\n"
};

struct HelpFile {
  std::vector<HelpTopic> topics;  // in the order of the index
  uint32_t indexTopic = 0;        // the topic that lists all the others
  uint32_t helpOnHelpTopic = 0;   // the topic on using help

  // The topic that carries `number`, or null.
  const HelpTopic* Find(uint32_t number) const;
};

// Parses the text of a help file into `out`. On a malformed file returns false and, when `error`
// is given, says which line is wrong; `out` is then left empty.
bool ParseHelpFile(const std::string& text, HelpFile& out, std::string* error = nullptr);
// The largest help file read: many times the manual's size.
constexpr size_t kMaxHelpFileSize = size_t{16} << 20;

// Reads and parses the file at `path`; false (with the reason in `error`) when it cannot be read
// (only a regular file of at most kMaxHelpFileSize bytes is read: a pipe is not waited for) or
// is malformed.
bool ReadHelpFile(const std::string& path, HelpFile& out, std::string* error = nullptr);

// The context numbers a body links to, in order of appearance: every "](#NUMBER)".
std::vector<uint32_t> LinksOf(const std::string& body);

// A worked example: the console tokens of a fenced "keys" block and the display text it promises
// (the text after the arrow on its last line, without surrounding blanks).
struct KeysExample {
  std::string tokens;   // the lines before the arrow, joined by "\n"
  std::string display;  // empty when the block has no arrow line
  int line = 0;         // 1-based line of the opening fence within the body
};
std::vector<KeysExample> KeysExamplesOf(const std::string& body);

// The topics whose title or body holds every word of `words` (blank-separated), without regard
// to the case of ASCII letters; in the file's order. The index topic, which holds every title,
// is left out. No words: no topics.
std::vector<const HelpTopic*> SearchHelp(const HelpFile& file, const std::string& words);
