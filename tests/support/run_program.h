// Runs a program of the build with arguments and standard input, and collects what it printed.
#pragma once

#include <string>
#include <vector>

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

// Runs `path` with `args` (no shell), feeding `input` on standard input.
ProgramResult RunProgram(const std::string& path, const std::vector<std::string>& args,
                         const std::string& input = "");

// The path of numira-keys in the build being tested.
std::string ConsolePath();
