// The choice of the toolkit's display: a platform the user named is left alone, an X server that
// answers comes before a Wayland compositor, and a compositor's socket is found by its path or by
// its name in the runtime directory. The servers are the test's own: a socket in the abstract
// namespace that answers an X client's greeting as a server would (or refuses it), and a listening
// socket in a private directory for the compositor.
#include "display/display_choice.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using display_choice::PrepareDisplay;

// A Unix socket bound to `address`, listening unless told not to, or -1.
int Listen(const sockaddr_un& address, socklen_t size, bool listening = true) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), size) != 0 ||
      (listening && listen(fd, 4) != 0)) {
    close(fd);
    return -1;
  }
  return fd;
}

// An X server of one display number, reached as ":N" through the abstract socket an X client
// tries first. It answers every greeting with a setup accepted or refused, and no screens, which
// is all a client needs to call the connection sound; or it holds the number without answering,
// a display that is not there (while no real server can take the number).
class FakeXServer {
 public:
  enum Answer : uint8_t { kRefuses = 0, kAccepts = 1, kAbsent = 2 };
  explicit FakeXServer(Answer answer) : status_(answer) {
    for (int n = 4000 + getpid() % 2000; fd_ < 0 && n < 9000; ++n) {
      if (access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0) continue;
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::string name = "/tmp/.X11-unix/X" + std::to_string(n);
      std::memcpy(address.sun_path + 1, name.data(), name.size());
      fd_ =
          Listen(address, static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size()),
                 answer != kAbsent);
      display_ = ":" + std::to_string(n);
    }
    if (fd_ >= 0 && answer != kAbsent) thread_ = std::thread([this] { Serve(); });
  }
  ~FakeXServer() {
    shutdown(fd_, SHUT_RDWR);
    close(fd_);
    if (thread_.joinable()) thread_.join();
  }
  const std::string& Display() const { return display_; }
  bool Ready() const { return fd_ >= 0; }

 private:
  void Serve() {
    for (;;) {
      const int client = accept(fd_, nullptr, nullptr);
      if (client < 0) return;
      char request[4096];
      if (read(client, request, sizeof request) >= 12) {
        // The fixed part of a setup: 8 bytes of header, then 32 bytes (8 words) of which only
        // the resource ids matter here; no vendor, no formats, no screens.
        uint8_t reply[40] = {};
        reply[0] = status_;
        reply[2] = 11;  // protocol 11.0, little-endian as the greeting asked
        reply[6] = 8;
        reply[16] = 0xff, reply[17] = 0xff, reply[18] = 0x1f;  // resource id mask
        if (write(client, reply, sizeof reply) != sizeof reply) {
        }
        while (read(client, request, sizeof request) > 0) {
        }
      }
      close(client);
    }
  }

  uint8_t status_;
  int fd_ = -1;
  std::string display_;
  std::thread thread_;
};

// A Wayland compositor's socket: listened on, never spoken to (the choice only connects).
class FakeCompositor {
 public:
  FakeCompositor() {
    char dir[] = "/tmp/display-choice-XXXXXX";
    if (!mkdtemp(dir)) return;
    dir_ = dir;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string path = dir_ + "/wayland-7";
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    fd_ = Listen(address, sizeof address);
  }
  ~FakeCompositor() {
    if (fd_ >= 0) close(fd_);
    unlink((dir_ + "/wayland-7").c_str());
    rmdir(dir_.c_str());
  }
  bool Ready() const { return fd_ >= 0; }
  const std::string& Dir() const { return dir_; }
  std::string Path() const { return dir_ + "/wayland-7"; }

 private:
  std::string dir_;
  int fd_ = -1;
};

class DisplayChoice : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kVariables) {
      const char* value = std::getenv(name);
      saved_.emplace_back(value ? value : "");
      had_.push_back(value != nullptr);
      unsetenv(name);
    }
  }
  void TearDown() override {
    for (size_t k = 0; k < std::size(kVariables); ++k) {
      if (had_[k])
        setenv(kVariables[k], saved_[k].c_str(), 1);
      else
        unsetenv(kVariables[k]);
    }
  }

  // The arguments chosen for `args`, as strings, the final null pointer checked and left out;
  // {"(none)"} when there is no display.
  static std::vector<std::string> Choose(std::vector<std::string> args,
                                         std::string* said = nullptr) {
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    ::testing::internal::CaptureStderr();
    const std::vector<char*> chosen =
        PrepareDisplay("numira", static_cast<int>(argv.size()), argv.data());
    const std::string err = ::testing::internal::GetCapturedStderr();
    if (said) *said = err;
    if (chosen.empty()) return {"(none)"};
    EXPECT_EQ(chosen.back(), nullptr);
    std::vector<std::string> out;
    for (size_t k = 0; k + 1 < chosen.size(); ++k)
      out.emplace_back(chosen[k] ? chosen[k] : "(null)");
    return out;
  }

  static constexpr const char* kVariables[] = {"DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR",
                                               "QT_QPA_PLATFORM"};
  std::vector<std::string> saved_;
  std::vector<bool> had_;
};

using Args = std::vector<std::string>;
const Args kNone = {"(none)"};

TEST_F(DisplayChoice, APlatformTheUserNamedIsLeftToTheToolkit) {
  FakeXServer x(FakeXServer::kAccepts);
  ASSERT_TRUE(x.Ready());
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  EXPECT_EQ(Choose({"numira", "a.fin"}), (Args{"numira", "a.fin"}));
  unsetenv("QT_QPA_PLATFORM");
  EXPECT_EQ(Choose({"numira", "-platform", "offscreen"}),
            (Args{"numira", "-platform", "offscreen"}));
  EXPECT_EQ(Choose({"numira", "--platform", "offscreen"}),
            (Args{"numira", "--platform", "offscreen"}));
  // Named only when it has a value; the option only as an argument of its own.
  setenv("QT_QPA_PLATFORM", "", 1);
  EXPECT_EQ(Choose({"numira", "-platformx"}), (Args{"numira", "-platform", "xcb", "-platformx"}));
  // Nothing to open at all: a named platform is still the toolkit's to try.
  unsetenv("DISPLAY");
  setenv("QT_QPA_PLATFORM", "wayland", 1);
  EXPECT_EQ(Choose({"numira"}), (Args{"numira"}));
}

TEST_F(DisplayChoice, AnXServerThatAnswersComesBeforeACompositor) {
  FakeXServer x(FakeXServer::kAccepts);
  FakeCompositor wayland;
  ASSERT_TRUE(x.Ready());
  ASSERT_TRUE(wayland.Ready());
  setenv("DISPLAY", x.Display().c_str(), 1);
  setenv("WAYLAND_DISPLAY", wayland.Path().c_str(), 1);
  std::string said;
  // The option goes right after the program's name; the program's own arguments follow.
  EXPECT_EQ(Choose({"numira", "a.fin"}, &said), (Args{"numira", "-platform", "xcb", "a.fin"}));
  EXPECT_EQ(said, "");
  // Without even a program name there is no place for the option, but there is a display.
  EXPECT_EQ(Choose({}), Args{});
}

TEST_F(DisplayChoice, WithoutAnXServerThatAnswersTheCompositorIsTakenAndThatIsSaid) {
  FakeXServer refusing(FakeXServer::kRefuses), absent(FakeXServer::kAbsent);
  FakeCompositor wayland;
  ASSERT_TRUE(refusing.Ready());
  ASSERT_TRUE(absent.Ready());
  ASSERT_TRUE(wayland.Ready());
  setenv("WAYLAND_DISPLAY", wayland.Path().c_str(), 1);
  const Args onWayland = {"numira", "-platform", "wayland", "a.fin"};
  struct Case {
    const char* what;
    std::string display;  // empty: unset
  };
  const Case cases[] = {{"no DISPLAY", ""},
                        {"a server that refuses", refusing.Display()},
                        {"a server that is not there", absent.Display()}};
  for (const Case& c : cases) {
    if (c.display.empty())
      unsetenv("DISPLAY");
    else
      setenv("DISPLAY", c.display.c_str(), 1);
    std::string said;
    EXPECT_EQ(Choose({"numira", "a.fin"}, &said), onWayland) << c.what;
    // The X library may say why first: the program's line is the last.
    const std::string line = "numira: no X display; on Wayland the compositor places the windows\n";
    EXPECT_TRUE(said.size() >= line.size() &&
                said.compare(said.size() - line.size(), line.size(), line) == 0)
        << c.what << ": " << said;
  }
}

TEST_F(DisplayChoice, TheCompositorIsFoundByItsPathOrItsNameInTheRuntimeDirectory) {
  FakeCompositor wayland;
  ASSERT_TRUE(wayland.Ready());
  const Args onWayland = {"numira", "-platform", "wayland"};
  struct Case {
    const char* what;
    std::string waylandDisplay, runtimeDir;  // empty: unset
    Args expected;
  };
  const Case cases[] = {
      {"its path", wayland.Path(), "", onWayland},
      {"its name in the runtime directory", "wayland-7", wayland.Dir(), onWayland},
      {"its name without a runtime directory", "wayland-7", "", kNone},
      {"a name the runtime directory does not hold", "wayland-8", wayland.Dir(), kNone},
      {"a path where nobody listens", wayland.Dir() + "/wayland-8", "", kNone},
      {"nothing named", "", wayland.Dir(), kNone},
  };
  for (const Case& c : cases) {
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("XDG_RUNTIME_DIR");
    if (!c.waylandDisplay.empty()) setenv("WAYLAND_DISPLAY", c.waylandDisplay.c_str(), 1);
    if (!c.runtimeDir.empty()) setenv("XDG_RUNTIME_DIR", c.runtimeDir.c_str(), 1);
    EXPECT_EQ(Choose({"numira"}), c.expected) << c.what;
  }
}

// A program started with its standard input closed is handed descriptor 0 for its socket, which
// is a descriptor like any other.
TEST_F(DisplayChoice, TheCompositorIsReachedOnDescriptorZeroToo) {
  FakeCompositor wayland;
  ASSERT_TRUE(wayland.Ready());
  setenv("WAYLAND_DISPLAY", wayland.Path().c_str(), 1);
  const int input = dup(0);
  ASSERT_GE(input, 0);
  char name[] = "numira";
  char* argv[] = {name, nullptr};
  close(0);  // nothing may open a file between this and the choice
  const std::vector<char*> chosen = PrepareDisplay("numira", 1, argv);
  dup2(input, 0);
  close(input);
  ASSERT_EQ(chosen.size(), 4u);
  EXPECT_STREQ(chosen[2], "wayland");
}

TEST_F(DisplayChoice, ACompositorPathMustFitASocketAddressWithItsEnd) {
  // The same socket named with extra slashes: 107 characters and the terminating zero fill the
  // 108 bytes of a socket address; one more does not fit.
  FakeCompositor wayland;
  ASSERT_TRUE(wayland.Ready());
  const size_t room = sizeof(sockaddr_un{}.sun_path);
  ASSERT_EQ(room, 108u);
  const std::string tail = "/wayland-7";
  for (size_t length : {room - 1, room}) {
    const std::string path =
        wayland.Dir() + std::string(length - wayland.Dir().size() - tail.size(), '/') + tail;
    ASSERT_EQ(path.size(), length);
    setenv("WAYLAND_DISPLAY", path.c_str(), 1);
    EXPECT_EQ(Choose({"numira"}), length < room ? (Args{"numira", "-platform", "wayland"}) : kNone)
        << length;
  }
}

}  // namespace
