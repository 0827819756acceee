// The tape's lines, its limit, and its text and "Csv" forms.
#include "history/tape.h"

#include <cstring>

namespace {

void AssignWithoutBlanks(std::string& out, const char* text) {
  while (*text == ' ')
    ++text;
  std::size_t length = std::strlen(text);
  while (length > 0 && text[length - 1] == ' ')
    --length;
  out.assign(text, length);
}

std::string Quoted(const std::string& field) {
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

void Cut(std::string& field) {
  if (field.size() > kTapeFieldLongest) field.resize(kTapeFieldLongest);
}

template <typename Each>
std::string Lines(const Tape& tape, std::size_t first, std::size_t count, Each each) {
  std::string out;
  for (std::size_t k = first; k < tape.size() && k - first < count; ++k)
    out += each(tape[k]);
  return out;
}

}  // namespace

void Tape::Add(TapeLine line) {
  Cut(line.value);
  Cut(line.key);
  lines_.push_back(std::move(line));
  if (lines_.size() > kTapeLineLimit) lines_.pop_front();
  ++added_;
}

void Tape::Clear() {
  lines_.clear();
  ++generation_;
}

bool TapeLineOf(const CompletedOperation& operation, TapeLine& line) {
  if (!operation.name || !operation.name[0]) return false;
  AssignWithoutBlanks(line.value, operation.displayText);
  if (!operation.error && operation.exponentText[0]) {
    line.value += ' ';
    line.value += operation.exponentText;
  }
  line.key = operation.name;
  return true;
}

std::string TapeLineText(const TapeLine& line) {
  std::string out;
  if (line.value.size() < static_cast<std::size_t>(kTapeValueWidth))
    out.assign(kTapeValueWidth - line.value.size(), ' ');
  out += line.value;
  out += "  ";
  out += line.key;
  return out;
}

std::string TapeText(const Tape& tape, std::size_t first, std::size_t count, const char* lineEnd) {
  return Lines(tape, first, count,
               [&](const TapeLine& line) { return TapeLineText(line) + lineEnd; });
}

std::string TapeCsv(const Tape& tape, std::size_t first, std::size_t count) {
  return Lines(tape, first, count, [](const TapeLine& line) {
    return Quoted(line.value) + "," + Quoted(line.key) + "\r\n";
  });
}
