// The choice of the toolkit's display before the toolkit starts (display_choice.h).
#include "display/display_choice.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace display_choice {

namespace {

bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value && *value;
}

// The toolkit ends the process when it cannot connect, so the question is asked before it starts.
bool XDisplayAnswers() {
  if (!Named("DISPLAY")) return false;
  xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
  const bool ok = xcb_connection_has_error(connection) == 0;
  xcb_disconnect(connection);
  return ok;
}

// The compositor's socket: WAYLAND_DISPLAY, a path or a name in XDG_RUNTIME_DIR. A client that
// cannot connect would end the process inside the toolkit as well.
bool WaylandDisplayAnswers() {
  if (!Named("WAYLAND_DISPLAY")) return false;
  std::string path = std::getenv("WAYLAND_DISPLAY");
  if (path[0] != '/') {
    if (!Named("XDG_RUNTIME_DIR")) return false;
    path = std::string(std::getenv("XDG_RUNTIME_DIR")) + "/" + path;
  }
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return ok;
}

bool PlatformOption(int argc, char** argv) {
  for (int k = 1; k < argc; ++k) {
    if (std::strcmp(argv[k], "-platform") == 0 || std::strcmp(argv[k], "--platform") == 0)
      return true;
  }
  return false;
}

char kPlatformOption[] = "-platform";
char kX11[] = "xcb";
char kWayland[] = "wayland";

}  // namespace

std::vector<char*> PrepareDisplay(const char* program, int argc, char** argv) {
  std::vector<char*> arguments(argv, argv + argc);
  const bool chosen = Named("QT_QPA_PLATFORM") || PlatformOption(argc, argv);
  // A platform chosen by name (offscreen, wayland ...) is the toolkit's to open.
  if (!chosen) {
    char* platform = nullptr;
    if (XDisplayAnswers()) {
      platform = kX11;
    } else if (WaylandDisplayAnswers()) {
      platform = kWayland;
      std::fprintf(stderr, "%s: no X display; on Wayland the compositor places the windows\n",
                   program);
    } else {
      return {};
    }
    // Without even the program's name there is no place for an option.
    if (!arguments.empty()) arguments.insert(arguments.begin() + 1, {kPlatformOption, platform});
  }
  arguments.push_back(nullptr);
  return arguments;
}

}  // namespace display_choice
