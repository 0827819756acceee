// The command line of numira-conv: --help, --version, and the calculator's window handle that the
// calculator passes when it starts the converter (a decimal number 1..65535). A bad or extra
// argument is reported and ignored, so that the converter always opens.
#pragma once

#include <string>
#include <vector>

namespace conv {

struct CommandLine {
  enum class Action { Run, Help, Version } action = Action::Run;
  unsigned calculatorWindow = 0;      // 0: started without one
  std::vector<std::string> warnings;  // one line each, for stderr
};

// `args` are the arguments without the program's name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

// The text of --help, for the program named `program`.
std::string HelpText(const std::string& program);

}  // namespace conv
