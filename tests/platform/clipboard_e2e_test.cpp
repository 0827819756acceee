// The clipboard against another program under Xvfb: our text and a delayed text/csv are read by
// xclip, and text xclip puts on the clipboard is read by GetClipboardData. The other program runs
// while our loop keeps serving the clipboard; every wait is bounded.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "qt_test_support.h"

// Passes clipboard data to and from a separate xclip process, which both tests start by name, so
// it must be on the path and a display must be there. In the first test our window owns the
// clipboard, and RunProgram pumps messages while xclip asks for the data. In the second xclip owns
// it, and a loop pumps and reads until the expected text arrives. The variable declared here is
// the POSIX environment, handed on so that xclip finds the same display.
extern char** environ;

namespace {

// Runs a program with stdin from `input`, collecting stdout, while our message loop runs;
// gives up after ten seconds.
bool RunProgram(std::vector<std::string> argv, const std::string& input, std::string* output) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child must not keep the writing end of its own stdin, or it would never see the end of its
  // input.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<char*> args;
  for (std::string& a : argv)
    args.push_back(a.data());
  args.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  // Our copy of the writing end has to go too: while it is open, read never answers 0 and the loop
  // below would run out its ten seconds.
  close(out[1]);
  if (rc != 0) return false;
  if (!input.empty() && write(in[1], input.data(), input.size()) < 0) return false;
  close(in[1]);
  // A blocking read would stop the message loop while xclip waits for our answer, and neither side
  // would get on.
  fcntl(out[0], F_SETFL, O_NONBLOCK);
  int status = 0;
  bool done = false;
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 10000) {
    platform_test::PumpMessages();
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0)
      output->append(buf, static_cast<size_t>(n));
    if (!done && waitpid(pid, &status, WNOHANG) == pid) done = true;
    // read gives 0 at the end of the output and -1 while there is just nothing yet. Waiting for
    // both the exit and the 0 keeps the last bytes from being lost.
    if (done && n == 0) break;
    usleep(10000);
  }
  close(out[0]);
  if (!done) {
    // The waitpid after the kill collects the child, so that a timeout leaves no zombie behind.
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

HGLOBAL Block(const char* text) {
  // The extra byte is the closing zero. GMEM_ZEROINIT has already set it, so the copy below leaves
  // it out.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(strlen(text) + 1));
  memcpy(GlobalLock(h), text, strlen(text));
  GlobalUnlock(h);
  return h;
}

TEST(ClipboardE2E, XclipReadsOurTextAndTheDelayedCsv) {
  UINT csv = RegisterClipboardFormat("Csv");
  int renders = 0;
  // The hook refers to local variables of this test, so it must be taken off before the test
  // returns.
  RecordingHook() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_RENDERFORMAT && w == csv) {
      ++renders;
      SetClipboardData(csv, Block("\"1\",\"100000\",\n"));
    }
    return false;
  };
  HWND owner = CreateWindow(RecordingClass(), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                            100, HWND(), HMENU(), HINSTANCE());
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Block("0.333333333333333"));
  // A null handle promises the format without its data; WM_RENDERFORMAT asks for it when somebody
  // wants it, hence no render yet after CloseClipboard.
  SetClipboardData(csv, HGLOBAL());
  CloseClipboard();
  EXPECT_EQ(renders, 0);

  std::string text, csvText;
  ASSERT_TRUE(
      RunProgram({"xclip", "-selection", "clipboard", "-o", "-t", "text/plain"}, "", &text));
  EXPECT_EQ(text, "0.333333333333333");
  ASSERT_TRUE(
      RunProgram({"xclip", "-selection", "clipboard", "-o", "-t", "text/csv"}, "", &csvText));
  EXPECT_EQ(csvText, "\"1\",\"100000\",\n");
  EXPECT_EQ(renders, 1) << "rendered when xclip asked";
  RecordingHook() = nullptr;
  DestroyWindow(owner);
}

TEST(ClipboardE2E, GetClipboardDataReadsTextXclipPutThere) {
  HWND reader = CreateWindow(RecordingClass(), "Reader", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                             HWND(), HMENU(), HINSTANCE());
  // xclip stays in the background serving the selection; -loops 1 ends it after one request.
  pid_t pid;
  int in[2];
  ASSERT_EQ(pipe(in), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_addclose(&actions, in[1]);
  const char* argv[] = {"xclip", "-selection", "clipboard", "-i", "-loops", "1", nullptr};
  ASSERT_EQ(posix_spawnp(&pid, "xclip", &actions, nullptr, const_cast<char**>(argv), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  close(in[0]);
  const char kText[] = "$1,234.50 ";
  ASSERT_GT(write(in[1], kText, strlen(kText)), 0);
  // The end of its input tells xclip that the text is complete, so this must come before the
  // waiting.
  close(in[1]);
  std::string got;
  DWORD size = 0;
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 10000) {
    platform_test::PumpMessages();
    if (OpenClipboard(reader)) {
      HGLOBAL h = GetClipboardData(CF_TEXT);
      if (h) {
        got = static_cast<const char*>(GlobalLock(h));
        size = GlobalSize(h);
        GlobalUnlock(h);
      }
      CloseClipboard();
    }
    // Until xclip has taken the selection, a read may fail or give older contents, so the loop
    // goes on until the text matches.
    if (got == kText) break;
    usleep(50000);
  }
  EXPECT_EQ(got, kText);
  // Ten characters, the trailing blank among them, and the closing zero make 11.
  EXPECT_EQ(size, strlen(kText) + 1) << "its length plus one";
  int status;
  // Up to 100 waits of 20 ms, two seconds in all, for xclip to end by itself after its one
  // request.
  for (int k = 0; k < 100 && waitpid(pid, &status, WNOHANG) != pid; ++k)
    usleep(20000);
  kill(pid, SIGKILL);
  waitpid(pid, &status, WNOHANG);
  DestroyWindow(reader);
}

}  // namespace
