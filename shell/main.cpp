// The calculator window program: the platform creates the application and calls WinMain. Without
// a display to open there is no window: the console front end serves a terminal instead.
#include <cstdio>
#include <cstdlib>

#include "platform/system.h"
#include "shell/app.h"

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

}  // namespace

int main(int argc, char** argv) {
  if (!Named("DISPLAY") && !Named("WAYLAND_DISPLAY") && !Named("QT_QPA_PLATFORM")) {
    std::fputs("numira: no display to open; numira-keys works the calculator in a terminal\n",
               stderr);
    return 1;
  }
  return RunWinMain(argc, argv, WinMain);
}
