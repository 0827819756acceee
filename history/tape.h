// The tape: one line per completed operation, as a printing calculator prints it (the value of
// x in the display's format, right-aligned, then the keys as their labels read), at most
// kTapeLineLimit lines with the oldest dropped; and its text and "Csv" forms. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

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

// The lines live in a ring that grows to kTapeLineLimit and then reuses the oldest line's place,
// strings and all: once it is full a line costs no allocation (beyond a field longer than the
// one it replaces).
class Tape {
 public:
  // Adds a line, dropping the oldest beyond kTapeLineLimit; fields are cut to kTapeFieldLongest.
  void Add(const TapeLine& line);
  // Adds the line of a completed operation (see TapeLineOf) straight into the ring; false, adding
  // nothing, when the operation makes no line.
  bool AddOperation(const CompletedOperation& operation);
  // Empties the tape and gives back its memory.
  void Clear();

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  const TapeLine& operator[](std::size_t k) const {
    const std::size_t at = first_ + k;
    return lines_[at < lines_.size() ? at : at - lines_.size()];
  }
  // Lines added since the tape began, dropped ones included: a window that has shown `added()`
  // lines shows them all; one that has shown fewer appends the difference.
  uint64_t added() const { return added_; }
  // Changes on Clear (and on a tape read from a file): a window then shows the tape afresh.
  uint64_t generation() const { return generation_; }

 private:
  // The place of the next line: a new one until the limit, then the oldest line's.
  TapeLine& Next();

  std::vector<TapeLine> lines_;
  std::size_t first_ = 0;  // where the oldest line is once the ring is full
  uint64_t added_ = 0;
  uint64_t generation_ = 0;
};

// The line of a completed operation, or nothing worth a line (an operation without a name).
bool TapeLineOf(const CompletedOperation& operation, TapeLine& line);
// The tape line showing x as the display shows it now, under `key` ("Undo", "Redo").
TapeLine TapeLineOfDisplay(const char* key);

// One line of the text form: the value right-aligned in kTapeValueWidth, two blanks, the key.
std::string TapeLineText(const TapeLine& line);
// The same into `out` (replacing what it held), so that a caller can keep one string's room.
void TapeLineText(const TapeLine& line, std::string& out);
// Lines first .. first + count - 1 (cut to the tape) as text, each ended by `lineEnd`.
std::string TapeText(const Tape& tape, std::size_t first, std::size_t count,
                     const char* lineEnd = "\r\n");
// The same lines as "Csv": "value","key" per line, quotes doubled.
std::string TapeCsv(const Tape& tape, std::size_t first, std::size_t count);
