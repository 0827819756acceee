// The calculator data file: the writer and the all-or-nothing reader of the 157-line form, and
// the codes and texts of their failures.
#include "core/data_file.h"

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/profile.h"
#include "engine/engine.h"
#include "engine/machine_state.h"
#include "finance/cash_flows.h"
#include "strings/string_table.h"

namespace {

constexpr int kTextDataFileFor = 10089;  // "Data file for: "
constexpr int kTextCannotWrite = 10094;
constexpr int kTextCannotWriteReason = 10095;
constexpr int kRealPrecision = 15;
constexpr int kMaxDisplayDigits = 9;
// The annunciator bits the writer can write: BEGIN, D.MY and C (never f, g or PRGM).
constexpr long long kSavedAnnunciators = kAnnBegin | kAnnDMY | kAnnC;

// What a data file holds: the saved fields of MachineState.
struct SavedFields {
  Real reg[kRegisterCount];
  int16_t cashFlowCounts[kCashFlowCount];
  uint32_t program[kProgramSize];
  Real lastX, x, y, z, t, n, i, pv, pmt, fv;
  int16_t displayDigits;
  uint16_t annunciators;
};

// The Real lines after the program, in file order.
constexpr Real SavedFields::*kValueLines[] = {
    &SavedFields::lastX, &SavedFields::x, &SavedFields::y,  &SavedFields::z,   &SavedFields::t,
    &SavedFields::n,     &SavedFields::i, &SavedFields::pv, &SavedFields::pmt, &SavedFields::fv,
};

SavedFields TakeSaved() {
  SavedFields saved;
  std::memcpy(saved.reg, machine.reg, sizeof saved.reg);
  std::memcpy(saved.cashFlowCounts, machine.cashFlowCounts, sizeof saved.cashFlowCounts);
  std::memcpy(saved.program, machine.program, sizeof saved.program);
  saved.lastX = machine.lastX;
  saved.x = machine.x;
  saved.y = machine.y;
  saved.z = machine.z;
  saved.t = machine.t;
  saved.n = machine.n;
  saved.i = machine.i;
  saved.pv = machine.pv;
  saved.pmt = machine.pmt;
  saved.fv = machine.fv;
  saved.displayDigits = machine.displayDigits;
  // The word as the display shows it (never f or g), without PRGM.
  saved.annunciators = GetAnnunciators() & ~kAnnPrgm;
  return saved;
}

// Everything but the annunciators, which go through SetAnnunciators.
void PutSaved(const SavedFields& saved) {
  std::memcpy(machine.reg, saved.reg, sizeof saved.reg);
  std::memcpy(machine.cashFlowCounts, saved.cashFlowCounts, sizeof saved.cashFlowCounts);
  std::memcpy(machine.program, saved.program, sizeof saved.program);
  machine.lastX = saved.lastX;
  machine.x = saved.x;
  machine.y = saved.y;
  machine.z = saved.z;
  machine.t = saved.t;
  machine.n = saved.n;
  machine.i = saved.i;
  machine.pv = saved.pv;
  machine.pmt = saved.pmt;
  machine.fv = saved.fv;
  machine.displayDigits = saved.displayDigits;
}

// Numbers are written and read in the C locale whatever locale the program runs in.
locale_t CLocale() {
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

class CLocaleScope {
 public:
  CLocaleScope() : previous_(uselocale(CLocale())) {}
  ~CLocaleScope() { uselocale(previous_); }
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

 private:
  locale_t previous_;
};

void AppendLine(std::string* text, const char* format, auto... values) {
  char line[64];
  std::snprintf(line, sizeof line, format, values...);
  *text += line;
}

std::string DataFileText(const SavedFields& saved) {
  CLocaleScope numbersInC;
  std::string text = std::string(StringText(kTextDataFileFor)) + ProgramFileName + " \n";
  AppendLine(&text, "%d\n", kRegisterCount);
  for (Real value : saved.reg)
    AppendLine(&text, "%.*LG\n", kRealPrecision, value);
  AppendLine(&text, "%d\n", kCashFlowCount);
  for (int16_t count : saved.cashFlowCounts)
    AppendLine(&text, "%d\n", count);
  AppendLine(&text, "%d\n", kProgramSize);
  for (uint32_t step : saved.program)
    AppendLine(&text, "%li\n", static_cast<long>(step));
  for (Real SavedFields::*field : kValueLines)
    AppendLine(&text, "%.*LG\n", kRealPrecision, saved.*field);
  AppendLine(&text, "%i\n", saved.displayDigits);
  AppendLine(&text, "%i\n", saved.annunciators);
  return text;
}

bool IsLineSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The end of a value line: nothing but white space (the line feed, a carriage return) follows.
bool OnlySpaceFrom(const char* text) {
  while (IsLineSpace(*text))
    ++text;
  return *text == '\0';
}

// A decimal integer: blanks, an optional sign, at least one digit, then only the line's end.
// Saturates far beyond every range the file checks. False for anything else ("", "12abc",
// "hello").
bool ParseInteger(const char* text, long long* value) {
  while (IsLineSpace(*text))
    ++text;
  bool negative = *text == '-';
  if (*text == '-' || *text == '+') ++text;
  if (*text < '0' || *text > '9') return false;
  long long number = 0;
  for (; *text >= '0' && *text <= '9'; ++text)
    if (number < (1LL << 40)) number = number * 10 + (*text - '0');
  *value = negative ? -number : number;
  return OnlySpaceFrom(text);
}

// Whether a decimal number's text has a digit other than 0 before its exponent.
bool NonZeroDigits(const char* text, const char* end) {
  for (; text < end && *text != 'e' && *text != 'E'; ++text)
    if (*text >= '1' && *text <= '9') return true;
  return false;
}

// A finite decimal number as the writer writes it (digits, a point, an exponent, signs) and
// nothing else on the line: no NaN, no infinity, no word, no hexadecimal form, and nothing
// beyond the range of a Real: too large a number reads as infinite, and one too small for even
// the least Real reads as 0, which the text does not say.
bool ParseReal(const char* text, Real* value) {
  while (IsLineSpace(*text))
    ++text;
  if (*text == '\0' || std::strspn(text, "0123456789.eE+-") == 0) return false;
  char* end = nullptr;
  const Real number = strtold_l(text, &end, CLocale());
  if (end == text || !OnlySpaceFrom(end) || !std::isfinite(number)) return false;
  // Only the characters of a decimal number were read.
  if (std::strspn(text, "0123456789.eE+-") < static_cast<size_t>(end - text)) return false;
  if (number == 0 && NonZeroDigits(text, end)) return false;
  *value = number;
  return true;
}

// The file line by line, as a C text stream reads it: at most 99 characters a line, up to and
// including the line feed; a longer line is read on as the next one. A NUL byte, which the
// writer never writes, spoils its line.
class LineReader {
 public:
  explicit LineReader(FILE* file) : file_(file) {}

  // The count lines: no end-of-file test after them.
  bool Count(long long max, long long* count) {
    return ReadLine() && ParseInteger(line_, count) && *count >= 0 && *count <= max;
  }
  // The value lines: the file must go on after every one of them.
  bool Integer(long long min, long long max, long long* value) {
    return ValueLine() && ParseInteger(line_, value) && *value >= min && *value <= max;
  }
  bool Number(Real* value) { return ValueLine() && ParseReal(line_, value); }
  bool FirstLine() { return ReadLine(); }
  const char* Text() const { return line_; }

 private:
  // False at the end of the file, or for a line with a NUL in it.
  bool ReadLine() {
    size_t length = 0;
    hasNul_ = false;
    for (int c; length < sizeof line_ - 1 && (c = std::getc(file_)) != EOF;) {
      line_[length++] = static_cast<char>(c);
      hasNul_ = hasNul_ || c == '\0';
      if (c == '\n') break;
    }
    line_[length] = '\0';
    return length > 0 && !hasNul_;
  }
  bool ValueLine() { return ReadLine() && !feof(file_); }

  FILE* file_;
  char line_[100];
  bool hasNul_ = false;
};

// Reads the file into `saved` (which holds the current fields, so that arrays shorter than their
// count keep their old contents). Returns 0 or the error code.
int ReadInto(LineReader& in, SavedFields* saved) {
  const bool firstLine = in.FirstLine();
  if (std::strstr(in.Text(), ProgramFileName) == nullptr) return kDataFileForeign;
  if (!firstLine) return kDataFileDamaged;  // a NUL after the program's name
  long long count, value;
  if (!in.Count(kRegisterCount, &count)) return kDataFileDamaged;
  for (long long k = 0; k < count; ++k)
    if (!in.Number(&saved->reg[k])) return kDataFileDamaged;
  if (!in.Count(kCashFlowCount, &count)) return kDataFileDamaged;
  for (long long k = 0; k < count; ++k) {
    // The Nj key stores 0 to 99; nothing else is a count the calculator can work with.
    if (!in.Integer(0, kMaxRepeatCount, &value)) return kDataFileDamaged;
    saved->cashFlowCounts[k] = static_cast<int16_t>(value);
  }
  if (!in.Count(kProgramSize, &count)) return kDataFileDamaged;
  for (long long k = 0; k < count; ++k) {
    // Signed or unsigned 32-bit: a system with a 32-bit long writes large steps as negatives.
    if (!in.Integer(INT32_MIN, UINT32_MAX, &value)) return kDataFileDamaged;
    saved->program[k] = static_cast<uint32_t>(value);
  }
  for (Real SavedFields::*field : kValueLines)
    if (!in.Number(&(saved->*field))) return kDataFileDamaged;
  if (!in.Integer(0, kMaxDisplayDigits, &value)) return kDataFileDamaged;
  saved->displayDigits = static_cast<int16_t>(value);
  if (!in.Integer(0, kSavedAnnunciators, &value) || (value & ~kSavedAnnunciators) != 0)
    return kDataFileDamaged;
  saved->annunciators = static_cast<uint16_t>(value);
  return 0;
}

// The table of the reasons a write can fail for.
struct ReasonOfError {
  int osError;
  int code;
};
constexpr ReasonOfError kReasonOfError[] = {
    {ENOSPC, 1},
    {EDQUOT, 1},
    {ENOENT, 3},  // every write creates a file, so a missing entry is a
                  // missing directory
    {ENOTDIR, 3},
    {EMFILE, 4},
    {ENFILE, 4},
    {EACCES, 5},
    {EPERM, 5},
    {ENOMEM, 8},
    {EROFS, 19},
    {EIO, 31},
};
constexpr int kReasonCodes[] = {1, 2, 3, 4, 5, 8, 15, 19, 21, 23, 26, 31, 82, kWriteNotRegular};
constexpr int kReasonTextBase = 10000;

std::string Format(const char* format, const char* first, const char* second = "") {
  int length = std::snprintf(nullptr, 0, format, first, second);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  std::snprintf(text.data(), text.size(), format, first, second);
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace

bool WriteDataFile(const char* path, int* errorCode, DataFileKinds kinds) {
  struct stat info;
  int code = 0;
  if (kinds == DataFileKinds::RegularOnly && stat(path, &info) == 0 && !S_ISREG(info.st_mode) &&
      !S_ISDIR(info.st_mode)) {
    code = kWriteNotRegular;
  } else if (int error = ReplaceFileContents(path, DataFileText(TakeSaved())); error != 0) {
    code = WriteErrorCode(error);
  }
  if (errorCode != nullptr) *errorCode = code;
  return code == 0;
}

bool ReadDataFile(const char* path, int* errorCode, DataFileKinds kinds) {
  if (errorCode != nullptr) *errorCode = 0;
  const bool regularOnly = kinds == DataFileKinds::RegularOnly;
  // Opening a pipe waits for its writer unless told not to; a regular file reads the same.
  int fd = open(path, O_RDONLY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
  if (fd < 0) return false;
  struct stat info = {};
  if (fstat(fd, &info) == 0 && regularOnly && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
    close(fd);
    if (errorCode != nullptr) *errorCode = kDataFileNotRegular;
    return false;
  }
  FILE* file = nullptr;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode) || (file = fdopen(fd, "r")) == nullptr) {
    int error = S_ISDIR(info.st_mode) ? EISDIR : errno;
    close(fd);
    errno = error;
    return false;
  }
  LineReader in(file);
  SavedFields saved = TakeSaved();
  int code = ReadInto(in, &saved);
  std::fclose(file);
  if (errorCode != nullptr) *errorCode = code;
  if (code != 0) return false;
  PutSaved(saved);
  SetAnnunciators(saved.annunciators);
  ShowX();
  return true;
}

int WriteErrorCode(int osError) {
  for (const ReasonOfError& entry : kReasonOfError)
    if (entry.osError == osError) return entry.code;
  return kWriteNoReason;
}

const char* WriteErrorReason(int code) {
  for (int known : kReasonCodes)
    if (known == code) return StringText(kReasonTextBase + code);
  return nullptr;
}

std::string LoadErrorMessage(int code, const char* path, const char* appBaseName) {
  if (code == kDataFileForeign) return Format(StringText(kDataFileForeign), path, appBaseName);
  if (code == kDataFileDamaged) return Format(StringText(kDataFileDamaged), path);
  if (code == kDataFileNotRegular) return Format(StringText(kDataFileNotRegular), path);
  return "";
}

std::string WriteErrorMessage(int code, const char* name) {
  if (const char* reason = WriteErrorReason(code))
    return Format(StringText(kTextCannotWriteReason), name, reason);
  return Format(StringText(kTextCannotWrite), name);
}
