// The console's line input on a terminal: line editing and a history kept between sessions, on
// libedit (the BSD-licensed line-editing library).
#pragma once

#include <string>

class LineEditor {
 public:
  // Reads the history of earlier sessions from `historyPath` (missing is fine).
  explicit LineEditor(std::string historyPath);
  LineEditor(const LineEditor&) = delete;
  LineEditor& operator=(const LineEditor&) = delete;

  // Reads one edited line (without its line end); false at the end of input (Ctrl+D). Every
  // line that is not blank and not the same as the one before joins the history, and the
  // history file is written at once, so that nothing typed is lost when the session is killed.
  bool Read(std::string& line);

 private:
  std::string historyPath_;
  std::string previous_;
};
