// The calculator window program: the platform creates the application and calls WinMain. Without
// a display to open there is no window: the console front end serves a terminal instead.
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>

#include "platform/system.h"
#include "shell/app.h"

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// Whether the X server that DISPLAY names answers. The toolkit ends the process when it cannot
// connect, so the question is asked before it starts.
bool XDisplayAnswers() {
  if (!Named("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

bool DisplayToOpen() {
  // A platform chosen by name (offscreen, wayland ...) is the toolkit's to open.
  if (Named("QT_QPA_PLATFORM")) return true;
  if (XDisplayAnswers()) return true;
  return !Named("DISPLAY") && Named("WAYLAND_DISPLAY");
}

}  // namespace

int main(int argc, char** argv) {
  if (!DisplayToOpen()) {
    std::fputs("numira: no display to open; numira-keys works the calculator in a terminal\n",
               stderr);
    return 1;
  }
  return RunWinMain(argc, argv, WinMain);
}
