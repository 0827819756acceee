// The calculator window program: the platform creates the application and calls WinMain. Without
// a display to open there is no window: the console front end serves a terminal instead.
// --help and --version answer on the terminal before anything else happens.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "display/display_choice.h"
#include "platform/system.h"
#include "shell/app.h"

namespace {

constexpr const char* kUsage =
    "usage: numira [FILE]\n"
    "\n"
    "The Numira financial calculator in its window. FILE is a data file (.FIN) to load after\n"
    "the state of the last session; when a copy already runs on this display, that copy opens\n"
    "it and comes to the front. The state and the settings are kept in the configuration\n"
    "directory ($XDG_CONFIG_HOME/numira, else ~/.config/numira). Without a display,\n"
    "numira-keys works the calculator in a terminal. The display shows at most fifteen\n"
    "significant digits.\n"
    "\n"
    "options:\n"
    "  -h, --help   show this text\n"
    "  --version    show the version\n"
    "\n"
    "Exit status: 0 the window was closed (or this text or the version was shown), 1 no\n"
    "display to open, 2 an unknown option.\n";

// Answers the options that end the program before its window: the exit status, or -1 to go on.
int AnswerOptions(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    const char* arg = argv[k];
    if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (std::strcmp(arg, "--version") == 0) {
      std::printf("numira %s\n", NUMIRA_VERSION);
      return 0;
    }
    if (std::strncmp(arg, "--", 2) == 0) {  // a file of such a name is ./--name
      std::fprintf(stderr, "numira: unknown option %s (see --help)\n", arg);
      return 2;
    }
  }
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (int status = AnswerOptions(argc, argv); status >= 0) return status;
  std::vector<char*> arguments = display_choice::PrepareDisplay("numira", argc, argv);
  if (arguments.empty()) {
    std::fputs("numira: no display to open; numira-keys works the calculator in a terminal\n",
               stderr);
    return 1;
  }
  return RunWinMain(static_cast<int>(arguments.size()) - 1, arguments.data(), WinMain);
}
