// The main of the Qt test programs of the platform layer: a QApplication offscreen, or, for the
// end-to-end programs, on an Xvfb server of their own (started on a free display, stopped at exit).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <cstdlib>
#include <cstring>
#include <string>

#include "qt_test_support.h"
#include "support/scripted_dialogs.h"
#include "support/test_application.h"

extern char** environ;

namespace {

#ifdef NUMIRA_E2E
pid_t xvfb = 0;

void StopXvfb() {
  if (xvfb > 0) {
    kill(xvfb, SIGTERM);
    waitpid(xvfb, nullptr, 0);
    xvfb = 0;
  }
}

// Starts Xvfb with -displayfd, so that it picks a free display and tells which; waits at most
// ten seconds for the answer.
bool StartXvfb() {
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::string fd = std::to_string(fds[1]);
  // -noreset: the server would otherwise reset when its last client leaves, and a program
  // started in that moment cannot connect.
  const char* argv[] = {"Xvfb",        "-displayfd", fd.c_str(), "-screen",  "0",
                        "1024x768x24", "-nolisten",  "tcp",      "-noreset", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  int rc = posix_spawnp(&xvfb, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  std::string display;
  fd_set set;
  for (int waited = 0; waited < 100; ++waited) {
    FD_ZERO(&set);
    FD_SET(fds[0], &set);
    timeval tv{0, 100000};
    if (select(fds[0] + 1, &set, nullptr, nullptr, &tv) > 0) {
      char buf[32];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      display.append(buf, static_cast<size_t>(n));
      if (display.find('\n') != std::string::npos) break;
    }
  }
  close(fds[0]);
  while (!display.empty() && (display.back() == '\n' || display.back() == '\r'))
    display.pop_back();
  if (display.empty()) {
    StopXvfb();
    return false;
  }
  setenv("DISPLAY", (":" + display).c_str(), 1);
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  return true;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  bool listing = false;
  for (int k = 1; k < argc; ++k)
    listing |= strncmp(argv[k], "--gtest_list_tests", 18) == 0;
#ifdef NUMIRA_E2E
  if (!listing) {
    if (!StartXvfb()) {
      fprintf(stderr, "could not start Xvfb\n");
      return 1;
    }
    atexit(StopXvfb);
  } else {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
  }
#else
  (void)listing;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
  // Settings written by the tests go to a directory of their own.
  std::string config = "/tmp/numira-platform-test-" + std::to_string(getpid());
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  new QApplication(argc, argv);
  platform_test::EnableScriptedAnswers();
  testing::InitGoogleTest(&argc, argv);
  int rc = -1;
  for (int k = 1; k < argc; ++k)
    if (strncmp(argv[k], "--helper=", 9) == 0) {
      const auto helper = TestHelpers().find(argv[k] + 9);
      rc = helper == TestHelpers().end() ? 2 : helper->second();
      if (testing::UnitTest::GetInstance()->ad_hoc_test_result().Failed() && rc == 0) rc = 1;
    }
  if (rc == -1) rc = RUN_ALL_TESTS();
  test_support::EndTestApplication();
  std::string cleanup = config;
  if (cleanup.rfind("/tmp/numira-platform-test-", 0) == 0) {
    const char* rmArgs[] = {"rm", "-rf", cleanup.c_str(), nullptr};
    pid_t pid;
    if (posix_spawnp(&pid, "rm", nullptr, nullptr, const_cast<char**>(rmArgs), environ) == 0) {
      waitpid(pid, nullptr, 0);
    }
  }
  return rc;
}
