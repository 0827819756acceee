// The tape's file: its text, the atomic write and the all-or-nothing reader.
#include "history/tape_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "core/profile.h"

namespace {

// The bytes of the file, at most `longest`; nothing for a file that is missing, not a regular
// file or longer.
bool ReadWhole(const std::string& path, std::size_t longest, std::string& out) {
  // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer; the test for a regular
  // file can only come after it.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info = {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<unsigned long long>(info.st_size) <= longest;
  if (ok) {
    // One byte more than allowed, so a file that grew after fstat shows up as too long instead of
    // being cut at the limit. It also keeps each read request above zero bytes, so a result of 0
    // means the end of the file.
    out.resize(longest + 1);
    std::size_t length = 0;
    for (;;) {
      const ssize_t got = read(fd, out.data() + length, out.size() - length);
      if (got < 0) {
        ok = false;
        break;
      }
      if (got == 0) break;
      length += static_cast<std::size_t>(got);
      if (length > longest) {
        ok = false;
        break;
      }
    }
    out.resize(ok ? length : 0);
  }
  close(fd);
  return ok;
}

// Tab and newline are below 0x20, so a second tab in a line makes its key fail; the unsigned cast
// lets bytes from 0x80 up pass.
bool PlainField(const std::string& text, std::size_t from, std::size_t to) {
  if (to - from > kTapeFieldLongest) return false;
  for (std::size_t k = from; k < to; ++k)
    if (static_cast<unsigned char>(text[k]) < 0x20) return false;
  return true;
}

bool ParseTape(const std::string& text, std::vector<TapeLine>& lines) {
  const std::string heading = std::string(kTapeFileHeading) + "\n";
  if (text.compare(0, heading.size(), heading) != 0) return false;
  std::size_t at = heading.size();
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    if (end == std::string::npos) return false;  // a last line without its end
    const std::size_t tab = text.find('\t', at);
    // A tab past `end` belongs to a later line.
    if (tab == std::string::npos || tab > end) return false;
    if (!PlainField(text, at, tab) || !PlainField(text, tab + 1, end)) return false;
    if (lines.size() == kTapeLineLimit) return false;
    // With "5\tx\n" after the 14-byte heading, `at` is 14, `tab` 15 and `end` 17; the next line
    // starts at 18.
    lines.push_back({text.substr(at, tab - at), text.substr(tab + 1, end - tab - 1)});
    at = end + 1;
  }
  return true;
}

}  // namespace

std::string TapeFileText(const Tape& tape) {
  std::string out = std::string(kTapeFileHeading) + "\n";
  for (std::size_t k = 0; k < tape.size(); ++k)
    out += tape[k].value + "\t" + tape[k].key + "\n";
  return out;
}

int WriteTapeFile(const std::string& path, const Tape& tape) {
  return ReplaceFileContents(path, TapeFileText(tape));
}

bool ReadTapeFile(const std::string& path, Tape& tape) {
  tape.Clear();
  std::string text;
  std::vector<TapeLine> lines;
  // ParseTape may fail with `lines` partly filled, so `tape` receives lines only once the whole
  // text has passed.
  if (!ReadWhole(path, kTapeFileLongest, text) || !ParseTape(text, lines)) return false;
  for (TapeLine& line : lines)
    tape.Add(std::move(line));
  return true;
}

std::string TapeFilePathFor(const std::string& statePath) {
  const std::size_t slash = statePath.rfind('/');
  const std::size_t dot = statePath.rfind('.');
  // A dot before the last slash belongs to a directory: "/a.b/state" becomes "/a.b/state.TAP",
  // "/a/calc.sav" becomes "/a/calc.TAP".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? statePath.substr(0, dot) : statePath) + ".TAP";
}
