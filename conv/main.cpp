// Entry point of numira-conv, the conversion calculator that the calculator starts beside itself.
#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "conv/command_line.h"
#include "conv/conv_window.h"
#include "display/display_choice.h"

int main(int argc, char** argv) {
  // --help and --version answer without a display.
  std::vector<std::string> args(argv + 1, argv + argc);
  const std::string program = argc > 0 ? argv[0] : "numira-conv";
  conv::CommandLine line = conv::ParseCommandLine(args);
  if (line.action == conv::CommandLine::Action::Help) {
    std::fputs(conv::HelpText(program).c_str(), stdout);
    return 0;
  }
  if (line.action == conv::CommandLine::Action::Version) {
    std::printf("numira-conv %s\n", NUMIRA_VERSION);
    return 0;
  }

  std::vector<char*> arguments = display_choice::PrepareDisplay("numira-conv", argc, argv);
  if (arguments.empty()) {
    std::fputs("numira-conv: no display to open\n", stderr);
    return 1;
  }
  int count = static_cast<int>(arguments.size()) - 1;
  QApplication app(count, arguments.data());
  // Qt has taken its own options (-platform …); what is left is ours.
  args.clear();
  const QStringList remaining = QApplication::arguments();
  for (qsizetype i = 1; i < remaining.size(); ++i)
    args.push_back(remaining[i].toStdString());
  line = conv::ParseCommandLine(args);
  for (const std::string& warning : line.warnings) {
    std::fprintf(stderr, "numira-conv: %s\n", warning.c_str());
  }

  ConvWindow window;
  window.show();
  return app.exec();
}
