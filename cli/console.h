// numira-keys: the calculator driven by keystroke tokens from the arguments, standard input or a
// terminal, printing the display (or the whole state as JSON).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "reports/core/schedule_text.h"

// The options and tokens of the command line.
struct ConsoleOptions {
  bool json = false;
  bool trace = false;
  bool intlGiven = false;
  char separator = ',';
  char decimal = '.';
  std::string statePath;
  std::string savePath;
  std::optional<ScheduleTextKind> schedule;  // --schedule: the table to print
  bool tape = false;                         // --tape: the tape's lines after the run
  std::string tapePath;                      // --tape FILE: to the file, else standard error
  long long maxSteps = 1000000;
  std::vector<std::string> tokens;
};

// Reads the options and the tokens of `argv` into `options`. A comment ("#" alone or followed by
// white space) ends the arguments. Returns -1 to go on, or the exit status to end with after
// printing the help text, the version or what is wrong with an option (0 or 2).
int ParseConsoleOptions(int argc, char** argv, ConsoleOptions& options);

// Runs the console; returns the exit status (0 done, 1 the calculator ends showing an error,
// 2 unknown token or bad option, 3 a data file of --state or --save that could not be read or
// written, or the file of --tape that could not be written, 4 no schedule for --schedule).
int ConsoleMain(int argc, char** argv);
