// Reader of the compiled help file (format: help/compile_help.py).
#include "core/help_file.h"

#include <cctype>
#include <cstdlib>
#include <sstream>

#include "core/profile.h"

namespace {

// Turns the text of a help file into topics and answers queries on them. ReadHelpFile loads the
// bytes and hands them to ParseHelpFile, which checks the magic line and two header lines, then
// reads topic after topic, each with a counted body. Find and SearchHelp work on the parsed result
// and return pointers into its topic list, so these last only while that list is unchanged.
// LinksOf and KeysExamplesOf need just a body and keep no state.
constexpr const char* kMagic = "NUMIRA-HELP 1";
constexpr const char* kArrow = "\xE2\x86\x92";  // U+2192 in UTF-8

// A string shorter than the prefix does not match, and `rest` is written only on a match.
bool StartsWith(const std::string& s, const char* prefix, std::string* rest = nullptr) {
  const std::string p = prefix;
  if (s.compare(0, p.size(), p) != 0) return false;
  if (rest) *rest = s.substr(p.size());
  return true;
}

std::string Trim(const std::string& s) {
  const size_t first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A decimal number of at most nine digits, the whole of `text`.
bool ParseNumber(const std::string& text, uint32_t& value) {
  // Nine digits reach at most 999999999, which fits uint32_t, so the conversion below cannot
  // overflow.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
  return true;
}

bool ParseNumbers(const std::string& text, std::vector<uint32_t>& numbers) {
  std::istringstream words(text);
  std::string word;
  while (words >> word) {
    uint32_t n;
    if (!ParseNumber(word, n)) return false;
    numbers.push_back(n);
  }
  // A list without numbers is refused, so every parsed topic has a numbers[0], which SearchHelp
  // reads unchecked.
  return !numbers.empty();
}

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

// When two topics carry the same number, the earlier one in the file wins.
const HelpTopic* HelpFile::Find(uint32_t number) const {
  for (const HelpTopic& topic : topics)
    for (uint32_t n : topic.numbers)
      if (n == number) return &topic;
  return nullptr;
}

bool ParseHelpFile(const std::string& text, HelpFile& out, std::string* error) {
  out = HelpFile{};
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  size_t k = 0;
  // Captures `k` by reference, so the message names the line reached at the time of the call,
  // counted from 1. Clearing `out` again discards header numbers and topics already stored.
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(k + 1) + ": " + why;
    out = HelpFile{};
    return false;
  };
  std::string rest;
  if (lines.empty() || lines[0] != kMagic) return fail("not a help file");
  ++k;
  if (k >= lines.size() || !StartsWith(lines[k], "index ", &rest) ||
      !ParseNumber(rest, out.indexTopic))
    return fail("expected the index line");
  ++k;
  if (k >= lines.size() || !StartsWith(lines[k], "help-on-help ", &rest) ||
      !ParseNumber(rest, out.helpOnHelpTopic))
    return fail("expected the help-on-help line");
  for (++k; k < lines.size();) {
    HelpTopic topic;
    if (!StartsWith(lines[k], "topic ", &rest) || !ParseNumbers(rest, topic.numbers))
      return fail("expected a topic line");
    // `k` advances before the bounds test, so a missing line is reported at its own position.
    if (++k >= lines.size() || !StartsWith(lines[k], "title ", &topic.title))
      return fail("expected a title line");
    if (++k >= lines.size() || !StartsWith(lines[k], "group ", &topic.group))
      return fail("expected a group line");
    uint32_t count = 0;
    if (++k >= lines.size() || !StartsWith(lines[k], "lines ", &rest) || !ParseNumber(rest, count))
      return fail("expected a lines line");
    // `k` is still on the "lines" line and below the size, so the subtraction cannot wrap. With 10
    // lines and k = 6, three remain: a count of 3 passes, 4 fails.
    if (count > lines.size() - k - 1) return fail("the body runs past the end of the file");
    // Body lines are taken by count, not by content, so one that begins with "topic " stays text.
    // The loop leaves `k` on the next topic line.
    for (++k; count > 0; --count, ++k)
      topic.body += lines[k] + "\n";
    out.topics.push_back(std::move(topic));
  }
  if (!out.Find(out.indexTopic)) return fail("the index topic is missing");
  if (!out.Find(out.helpOnHelpTopic)) return fail("the help-on-help topic is missing");
  return true;
}

bool ReadHelpFile(const std::string& path, HelpFile& out, std::string* error) {
  std::string text;
  if (int failure = ReadFileContents(path, kMaxHelpFileSize, &text); failure != 0) {
    out = HelpFile{};
    if (error) *error = FileReadFailure(path, failure, kMaxHelpFileSize);
    return false;
  }
  return ParseHelpFile(text, out, error);
}

std::vector<uint32_t> LinksOf(const std::string& body) {
  std::vector<uint32_t> links;
  // In "](#12)" the match is at 0 and the parenthesis at 5, so two characters from 3 give "12".
  // Targets that are not numbers are skipped; repeated links stay.
  for (size_t at = body.find("](#"); at != std::string::npos; at = body.find("](#", at + 3)) {
    const size_t end = body.find(')', at + 3);
    uint32_t n;
    if (end != std::string::npos && ParseNumber(body.substr(at + 3, end - at - 3), n))
      links.push_back(n);
  }
  return links;
}

std::vector<KeysExample> KeysExamplesOf(const std::string& body) {
  std::vector<KeysExample> examples;
  std::istringstream in(body);
  // Points into `examples`; the vector grows only while this is null, so reallocation never leaves
  // it dangling.
  KeysExample* open = nullptr;
  // Set inside any other fenced block, so that a "keys" fence shown there as text opens no
  // example.
  bool otherFence = false;
  int number = 0;
  for (std::string line; std::getline(in, line);) {
    ++number;
    const std::string trimmed = Trim(line);
    if (open) {
      if (trimmed == "```") {
        open = nullptr;
      } else if (std::string rest; StartsWith(trimmed, kArrow, &rest)) {
        open->display = Trim(rest);
      } else {
        if (!open->tokens.empty()) open->tokens += "\n";
        open->tokens += line;
      }
    } else if (otherFence) {
      otherFence = trimmed != "```";
    } else if (trimmed == "```keys") {
      examples.push_back({"", "", number});
      open = &examples.back();
    } else if (StartsWith(trimmed, "```")) {
      otherFence = true;
    }
  }
  return examples;
}

std::vector<const HelpTopic*> SearchHelp(const HelpFile& file, const std::string& words) {
  std::vector<std::string> wanted;
  std::istringstream in(Lower(words));
  for (std::string word; in >> word;)
    wanted.push_back(word);
  std::vector<const HelpTopic*> found;
  if (wanted.empty()) return found;
  for (const HelpTopic& topic : file.topics) {
    if (topic.numbers[0] == file.indexTopic) continue;  // it lists every title
    // The line feed keeps a word from matching across the end of the title and the start of the
    // body. Matching is by substring: "rate" also finds "separate".
    const std::string text = Lower(topic.title + "\n" + topic.body);
    bool all = true;
    for (const std::string& word : wanted)
      all = all && text.find(word) != std::string::npos;
    if (all) found.push_back(&topic);
  }
  return found;
}
