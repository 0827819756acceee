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

// Assigns into the line's strings, which keep their room from the line they held before.
void FillLine(const CompletedOperation& operation, TapeLine& line) {
  AssignWithoutBlanks(line.value, operation.displayText);
  if (!operation.error && operation.exponentText[0]) {
    line.value += ' ';
    line.value += operation.exponentText;
  }
  line.key.assign(operation.name);
  Cut(line.value);
  Cut(line.key);
}

template <typename Each>
std::string Lines(const Tape& tape, std::size_t first, std::size_t count, Each each) {
  std::string out;
  for (std::size_t k = first; k < tape.size() && k - first < count; ++k)
    out += each(tape[k]);
  return out;
}

}  // namespace

TapeLine& Tape::Next() {
  ++added_;
  if (lines_.size() < kTapeLineLimit) return lines_.emplace_back();
  TapeLine& line = lines_[first_];
  first_ = first_ + 1 == lines_.size() ? 0 : first_ + 1;
  return line;
}

void Tape::Add(const TapeLine& line) {
  TapeLine& next = Next();
  next.value.assign(line.value, 0, kTapeFieldLongest);
  next.key.assign(line.key, 0, kTapeFieldLongest);
}

bool Tape::AddOperation(const CompletedOperation& operation) {
  if (!operation.name || !operation.name[0]) return false;
  FillLine(operation, Next());
  return true;
}

void Tape::Clear() {
  std::vector<TapeLine>().swap(lines_);
  first_ = 0;
  ++generation_;
}

bool TapeLineOf(const CompletedOperation& operation, TapeLine& line) {
  if (!operation.name || !operation.name[0]) return false;
  FillLine(operation, line);
  return true;
}

void TapeLineText(const TapeLine& line, std::string& out) {
  out.clear();
  if (line.value.size() < static_cast<std::size_t>(kTapeValueWidth))
    out.assign(kTapeValueWidth - line.value.size(), ' ');
  out += line.value;
  out += "  ";
  out += line.key;
}

std::string TapeLineText(const TapeLine& line) {
  std::string out;
  TapeLineText(line, out);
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
