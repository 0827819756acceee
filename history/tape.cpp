// The tape's lines, its limit, and its text and "Csv" forms.
#include "history/tape.h"

#include <algorithm>
#include <cstring>

namespace {

std::string Quoted(const std::string& field) {
  std::string out = "\"";
  for (char c : field) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The value is put together on the side and each field assigned once, into strings that keep
// their room from the line they held before: this runs for every key.
void FillLine(const CompletedOperation& operation, TapeLine& line) {
  char value[kTapeFieldLongest];
  std::size_t length = 0;
  const auto append = [&](const char* text, std::size_t count) {
    // Clamping to the room left keeps length at or below 127, so the subtraction can't wrap and an
    // overlong text is cut.
    count = std::min(count, sizeof value - length);
    std::memcpy(value + length, text, count);
    length += count;
  };
  const char* text = operation.displayText;
  while (*text == ' ')
    ++text;
  // Trailing blanks are left out as well; a text of blanks only gives an empty value.
  std::size_t shown = std::strlen(text);
  while (shown > 0 && text[shown - 1] == ' ')
    --shown;
  append(text, shown);
  // The exponent follows after one blank, so "1.5" with exponent "10" becomes "1.5 10"; an error's
  // text stands alone.
  if (!operation.error && operation.exponentText[0]) {
    append(" ", 1);
    append(operation.exponentText, std::strlen(operation.exponentText));
  }
  line.value.assign(value, length);
  line.key.assign(operation.name, strnlen(operation.name, kTapeFieldLongest));
}

template <typename Each>
std::string Lines(const Tape& tape, std::size_t first, std::size_t count, Each each) {
  std::string out;
  // Comparing k - first with count avoids first + count, which could overflow for a huge count; a
  // first past the end gives an empty text.
  for (std::size_t k = first; k < tape.size() && k - first < count; ++k)
    out += each(tape[k]);
  return out;
}

}  // namespace

// A reused line still holds its old text, so the caller must overwrite both fields, and do so
// before another call can move the lines.
TapeLine& Tape::Next() {
  ++added_;
  if (lines_.size() < kTapeLineLimit) return lines_.emplace_back();
  TapeLine& line = lines_[first_];
  // With 10000 lines, first_ goes from 9999 back to 0.
  first_ = first_ + 1 == lines_.size() ? 0 : first_ + 1;
  return line;
}

void Tape::Add(const TapeLine& line) {
  TapeLine& next = Next();
  next.value.assign(line.value, 0, kTapeFieldLongest);
  next.key.assign(line.key, 0, kTapeFieldLongest);
}

bool Tape::AddOperation(const CompletedOperation& operation) {
  // Checked before Next(), which would otherwise count a line and perhaps give up the oldest.
  if (!operation.name || !operation.name[0]) return false;
  FillLine(operation, Next());
  return true;
}

void Tape::Clear() {
  // Swapping with an empty vector frees the storage, which clear() would keep. added_ runs on; the
  // new generation marks the break.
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
  // The test also guards the unsigned subtraction: 5 characters get 17 blanks, 22 or more get
  // none.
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
