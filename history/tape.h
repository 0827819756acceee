// The tape: one line per completed operation, as a printing calculator prints it (the value of
// x in the display's format, right-aligned, then the keys as their labels read), at most
// kTapeLineLimit lines with the oldest dropped; and its text and "Csv" forms. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>

#include "engine/operations.h"

constexpr std::size_t kTapeLineLimit = 10000;
// The value column's width in the text form; a longer value (an error's text) pushes the key on.
constexpr int kTapeValueWidth = 22;
// The longest value or key a line keeps (what the display and the names can hold).
constexpr std::size_t kTapeFieldLongest = 127;

struct TapeLine {
  std::string value;  // as the display showed it, without its leading blanks
  std::string key;    // "ENTER", "f AMORT", "STO 1", "R/S", "Undo", a command's name

  bool operator==(const TapeLine&) const = default;
};

class Tape {
 public:
  // Adds a line, dropping the oldest beyond kTapeLineLimit; fields are cut to kTapeFieldLongest.
  void Add(TapeLine line);
  void Clear();

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const TapeLine& operator[](std::size_t k) const { return lines_[k]; }
  // Lines added since the tape began, dropped ones included: a window that has shown `added()`
  // lines shows them all; one that has shown fewer appends the difference.
  uint64_t added() const { return added_; }
  // Changes on Clear (and on a tape read from a file): a window then shows the tape afresh.
  uint64_t generation() const { return generation_; }

 private:
  std::deque<TapeLine> lines_;
  uint64_t added_ = 0;
  uint64_t generation_ = 0;
};

// The line of a completed operation, or nothing worth a line (an operation without a name).
bool TapeLineOf(const CompletedOperation& operation, TapeLine& line);
// The tape line showing x as the display shows it now, under `key` ("Undo", "Redo").
TapeLine TapeLineOfDisplay(const char* key);

// One line of the text form: the value right-aligned in kTapeValueWidth, two blanks, the key.
std::string TapeLineText(const TapeLine& line);
// Lines first .. first + count - 1 (cut to the tape) as text, each ended by `lineEnd`.
std::string TapeText(const Tape& tape, std::size_t first, std::size_t count,
                     const char* lineEnd = "\r\n");
// The same lines as "Csv": "value","key" per line, quotes doubled.
std::string TapeCsv(const Tape& tape, std::size_t first, std::size_t count);
