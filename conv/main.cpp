// Entry point of numira-conv, the conversion calculator that the calculator starts beside itself.
// Without a display to open it says so and ends with status 1, as the calculator does.
#include <xcb/xcb.h>

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "conv/command_line.h"
#include "conv/conv_window.h"

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The toolkit aborts the process when it cannot reach the display, so the X server is asked
// first. A platform chosen by name (offscreen, wayland ...) is the toolkit's to open.
bool DisplayToOpen() {
  if (Named("QT_QPA_PLATFORM")) return true;
  if (Named("DISPLAY")) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool ok = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return ok;
  }
  return Named("WAYLAND_DISPLAY");
}

}  // namespace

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

  if (!DisplayToOpen()) {
    std::fputs("numira-conv: no display to open\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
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
