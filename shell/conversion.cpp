// The conversion calculator: the separate program numira-conv in the program's directory,
// started with the main window's handle as its only argument.
#include <cstdio>
#include <string>
#include <vector>

#include "shell/app.h"

namespace {

std::string ConversionCalculatorPath() {
  return std::string(startup.ProgramDir) + kConversionCalculator;
}

}  // namespace

bool ConversionCalculatorExists() {
  OFSTRUCT info;
  const HFILE file = OpenFile(ConversionCalculatorPath().c_str(), &info, OF_EXIST);
  return file != HFILE_ERROR && file != 0;
}

void StartConversionCalculator() {
  const std::vector<std::string> argv = {ConversionCalculatorPath(),
                                         std::to_string(startup.MainWindow.id)};
  if (WinExec(argv, SW_SHOW) >= 32) return;
  MessageBeep(MB_ICONEXCLAMATION);
  char text[4200];
  std::snprintf(text, sizeof text, "Unable to run %s%s", startup.ProgramDir, kConversionCalculator);
  MessageBox(startup.MainWindow, text, nullptr, MB_ICONEXCLAMATION);
}
