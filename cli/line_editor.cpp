// The console's line input on a terminal, on libedit's readline interface.
#include "cli/line_editor.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

// libedit's readline.h uses FILE without including stdio.h itself.
#include <editline/readline.h>

namespace {

// The history file keeps this many lines, the newest.
constexpr int kHistoryLines = 1000;

bool Blank(const std::string& line) {
  return line.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace

LineEditor::LineEditor(std::string historyPath) : historyPath_(std::move(historyPath)) {
  // The console has its own names to type; completing file names would only get in the way.
  rl_bind_key('\t', rl_insert);
  using_history();
  stifle_history(kHistoryLines);
  read_history(historyPath_.c_str());
}

bool LineEditor::Read(std::string& line) {
  char* text = readline("");
  if (!text) return false;
  line = text;
  std::free(text);
  if (!Blank(line) && line != previous_) {
    add_history(line.c_str());
    write_history(historyPath_.c_str());
    previous_ = line;
  }
  return true;
}
