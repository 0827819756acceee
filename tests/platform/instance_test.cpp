// The single instance across processes: a first copy runs with a minimised window; a second copy
// of the same program file, started as another process, gets a previous instance, finds the first
// copy's window by class, sees it minimised, hands it a block of bytes and restores it. Another
// user's socket and lock, waiting where the copies look, change none of that.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/instance_internal.h"

#include "platform/test_hooks.h"
#include "platform/windows.h"
#include "qt_test_support.h"

extern char** environ;

namespace {

// Starts this test program with `arguments`, its environment changed by `changes` ("NAME=value"
// sets, "NAME" alone unsets).
pid_t StartSelf(std::vector<std::string> arguments, const std::vector<std::string>& changes) {
  char exe[4096];
  GetModuleFileName(HINSTANCE(), exe, sizeof exe);
  arguments.insert(arguments.begin(), exe);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    bool changed = false;
    for (const std::string& c : changes)
      changed |= entry.compare(0, c.find('=') == std::string::npos ? c.size() + 1 : c.find('=') + 1,
                               c.substr(0, c.find('=')) + "=") == 0;
    if (!changed) env.push_back(entry);
  }
  for (const std::string& c : changes)
    if (c.find('=') != std::string::npos) env.push_back(c);
  std::vector<char*> argv, envp;
  for (std::string& a : arguments)
    argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : env)
    envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return 0;
  return pid;
}

int WaitFor(pid_t pid) {
  int status = -1;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

pid_t StartSecondCopy() {
  char exe[4096];
  GetModuleFileName(HINSTANCE(), exe, sizeof exe);
  const char* argv[] = {exe, "--helper=second-copy", nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, exe, nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return 0;
  return pid;
}

// What the second copy hands over in WM_COPYDATA.
constexpr uintptr_t kHandedKind = 0x1234;
const std::string kHandedBytes = std::string("/tmp/a file.FIN") + '\0';

int FirstCopy(HINSTANCE instance, HINSTANCE previous, const char*, int) {
  EXPECT_FALSE(previous);
  // The desktop entry a compositor matches the windows to is the installed one.
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral(NUMIRA_APP_ID));
  std::string handed;
  RecordingHook() = [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_COPYDATA) return false;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (data->dwData == kHandedKind)
      handed.assign(static_cast<const char*>(data->lpData), data->cbData);
    *result = 7;
    return true;
  };
  HWND window = CreateWindow(RecordingClass(), "First", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100,
                             HWND(), HMENU(), instance);
  ShowWindow(window, SW_SHOWMINIMIZED);
  EXPECT_TRUE(IsIconic(window));
  pid_t pid = StartSecondCopy();
  EXPECT_NE(pid, 0);
  int status = -1;
  DWORD start = GetTickCount();
  while (pid && GetTickCount() - start < 30000) {
    platform_test::PumpMessages();
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    usleep(10000);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy's checks";
  EXPECT_FALSE(IsIconic(window)) << "restored by the second copy";
  EXPECT_EQ(handed, kHandedBytes);
  RecordingHook() = nullptr;
  DestroyWindow(window);
  return 0;
}

int SecondCopy(HINSTANCE, HINSTANCE previous, const char*, int) {
  EXPECT_TRUE(previous);
  HWND first = FindWindow(RecordingClass(), nullptr);
  EXPECT_TRUE(first);
  EXPECT_TRUE(IsWindow(first));
  EXPECT_EQ(GetWindowWord(first, GWW_HINSTANCE), previous.id);
  EXPECT_TRUE(IsIconic(first));
  COPYDATASTRUCT data{kHandedKind, static_cast<DWORD>(kHandedBytes.size()), kHandedBytes.data()};
  EXPECT_EQ(SendMessage(first, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)), 7);
  SendMessage(first, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(first));
  EXPECT_TRUE(SetWindowPos(first, HWND(), 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW));
  return 0;
}

TEST(Instance, FirstCopy) {
  char name[] = "instance";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunWinMain(1, argv, FirstCopy), 0);
}

// The impostor: another user's lock (held by a live process) and listening socket, under the
// key of the user who runs the calculator, in every directory of NUMIRA_IMPOSTOR_DIRS (made when
// missing, open to all). Each connection it gets is a line in NUMIRA_IMPOSTOR_LOG.
int Impostor() {
  const char* dirs = getenv("NUMIRA_IMPOSTOR_DIRS");
  if (!dirs) return 2;
  const std::string key = getenv("NUMIRA_IMPOSTOR_KEY"), log = getenv("NUMIRA_IMPOSTOR_LOG");
  std::vector<std::unique_ptr<QLockFile>> locks;
  std::vector<std::unique_ptr<QLocalServer>> servers;
  std::string list = dirs;
  for (size_t start = 0, end; start < list.size(); start = end + 1) {
    end = list.find(':', start);
    if (end == std::string::npos) end = list.size();
    const std::string dir = list.substr(start, end - start);
    mkdir(dir.c_str(), 0777);
    chmod(dir.c_str(), 0777);
    locks.push_back(std::make_unique<QLockFile>(QString::fromStdString(dir + "/" + key + ".lock")));
    if (!locks.back()->tryLock(0)) return 1;
    servers.push_back(std::make_unique<QLocalServer>());
    servers.back()->setSocketOptions(QLocalServer::WorldAccessOption);
    if (!servers.back()->listen(QString::fromStdString(dir + "/" + key))) return 1;
    QObject::connect(servers.back().get(), &QLocalServer::newConnection,
                     [log] { std::ofstream(log, std::ios::app) << "connected\n"; });
  }
  std::ofstream(log, std::ios::app) << "ready\n";
  for (;;)  // until it is killed
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
const RegisterTestHelper kImpostor("impostor", Impostor);

// Another user came first and left a lock and a socket where the old places were and where the
// copies look now, in the temporary directory and in a runtime directory that is not the
// user's: the calculator still starts as the first copy, a second copy still finds it, and the
// impostor is never asked.
TEST(Instance, AnotherUsersSocketAndLockAreNeverUsed) {
  if (geteuid() != 0) GTEST_SKIP() << "the impostor runs as nobody, which needs root";
  char pattern[] = "/tmp/numira-instance-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string tmp = pattern, runtime = tmp + "/runtime", log = tmp + "/impostor.log";
  chmod(tmp.c_str(), 01777);  // a temporary directory as /tmp is
  ASSERT_EQ(mkdir(runtime.c_str(), 0700), 0);
  ASSERT_EQ(chown(runtime.c_str(), 65534, 65534), 0);
  const std::string own = tmp + "/numira-" + std::to_string(geteuid());
  char exe[4096];
  GetModuleFileName(HINSTANCE(), exe, sizeof exe);
  const char* argv[] = {"runuser", "-u", "nobody", "--", exe, "--helper=impostor", nullptr};
  const std::string dirs = "NUMIRA_IMPOSTOR_DIRS=" + tmp + ":" + own + ":" + runtime;
  const std::string key = "NUMIRA_IMPOSTOR_KEY=" + platform_internal::InstanceKey();
  const std::string logVar = "NUMIRA_IMPOSTOR_LOG=" + log;
  std::vector<char*> env;
  for (char** e = environ; *e; ++e)
    env.push_back(*e);
  for (const std::string* extra : {&dirs, &key, &logVar})
    env.push_back(const_cast<char*>(extra->c_str()));
  env.push_back(nullptr);
  std::ofstream(log).flush();
  chmod(log.c_str(), 0666);
  pid_t impostor = 0;
  ASSERT_EQ(
      posix_spawnp(&impostor, "runuser", nullptr, nullptr, const_cast<char**>(argv), env.data()),
      0);
  auto logText = [&] {
    std::ifstream in(log);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  for (int k = 0; k < 200 && logText().find("ready") == std::string::npos; ++k)
    usleep(50000);
  ASSERT_NE(logText().find("ready"), std::string::npos) << "the impostor did not start";

  for (const std::string& runtimeDir : {std::string(), runtime}) {
    SCOPED_TRACE(runtimeDir.empty() ? "no runtime directory" : "another user's runtime directory");
    std::vector<std::string> changes = {"TMPDIR=" + tmp};
    changes.push_back(runtimeDir.empty() ? "XDG_RUNTIME_DIR" : "XDG_RUNTIME_DIR=" + runtimeDir);
    EXPECT_EQ(WaitFor(StartSelf({"--gtest_filter=Instance.FirstCopy"}, changes)), 0)
        << "the first copy and the second copy it starts";
  }
  kill(impostor, SIGTERM);
  waitpid(impostor, nullptr, 0);
  EXPECT_EQ(logText(), "ready\n");
  const std::string cleanup = "rm -rf " + tmp;
  EXPECT_EQ(system(cleanup.c_str()), 0);
}

// Each owner check on its own: a directory and a socket that pass every other check (a real
// directory of mode 0700, a socket of mode 0700) are refused once they belong to another user.
TEST(Instance, OwnerChecksRefuseWhatAnotherUserOwns) {
  if (geteuid() != 0) GTEST_SKIP() << "giving a file to nobody needs root";
  char pattern[] = "/tmp/numira-owner-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern, socketPath = dir + "/socket";
  ASSERT_EQ(chmod(dir.c_str(), 0700), 0);
  EXPECT_TRUE(platform_internal::IsPrivateDirectory(dir));
  EXPECT_TRUE(platform_internal::IsOwnOrMissing(socketPath));  // missing

  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  std::snprintf(address.sun_path, sizeof address.sun_path, "%s", socketPath.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(chmod(socketPath.c_str(), 0700), 0);
  EXPECT_TRUE(platform_internal::IsOwnOrMissing(socketPath));
  ASSERT_EQ(chown(socketPath.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(platform_internal::IsOwnOrMissing(socketPath)) << "a socket of nobody's";
  close(fd);

  // The runtime directory of another user is passed over for one of the user's own.
  ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
  EXPECT_FALSE(platform_internal::IsPrivateDirectory(dir)) << "a directory of nobody's";
  const std::string tmp = dir + "-tmp";
  ASSERT_EQ(mkdir(tmp.c_str(), 01777), 0);
  setenv("XDG_RUNTIME_DIR", dir.c_str(), 1);
  setenv("TMPDIR", tmp.c_str(), 1);
  EXPECT_EQ(platform_internal::InstanceDirectory(), tmp + "/numira-" + std::to_string(geteuid()));
  const std::string cleanup = "rm -rf " + dir + " " + tmp;
  EXPECT_EQ(system(cleanup.c_str()), 0);
}

// Asks the first copy of this process through its socket: the answer line, or "" when the
// connection ended first.
std::string AskOwnCopy(QLocalSocket& socket, const QByteArray& request) {
  socket.write(request);
  for (DWORD start = GetTickCount(); GetTickCount() - start < 10000;) {
    platform_test::PumpMessages();
    if (socket.canReadLine()) return socket.readLine().trimmed().toStdString();
    if (socket.state() != QLocalSocket::ConnectedState) return "";
    usleep(1000);
  }
  return "timed out";
}

int ServesBoundedLines(HINSTANCE, HINSTANCE previous, const char*, int) {
  EXPECT_FALSE(previous);
  const QString name = QString::fromStdString(platform_internal::InstanceDirectory() + "/" +
                                              platform_internal::InstanceKey());
  QLocalSocket socket;
  socket.connectToServer(name);
  EXPECT_TRUE(socket.waitForConnected(2000));
  EXPECT_EQ(AskOwnCopy(socket, "INSTANCE\n"), "48");
  // The longest line is still answered (an unknown verb: "0") ...
  const QByteArray longest(platform_internal::kMaxRequestLine, 'x');
  EXPECT_EQ(AskOwnCopy(socket, longest + "\n"), "0");
  EXPECT_EQ(AskOwnCopy(socket, "INSTANCE\n"), "48");
  // ... one byte more ends the connection, with or without its line feed.
  EXPECT_EQ(AskOwnCopy(socket, longest + "x\n"), "");
  QLocalSocket endless;
  endless.connectToServer(name);
  EXPECT_TRUE(endless.waitForConnected(2000));
  EXPECT_EQ(AskOwnCopy(endless, QByteArray(4 * platform_internal::kMaxRequestLine, 'y')), "");
  return 0;
}

TEST(Instance, RequestLinesAreBounded) {
  char pattern[] = "/tmp/numira-lines-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  setenv("XDG_RUNTIME_DIR", pattern, 1);  // a first copy of its own
  char name[] = "instance";
  char* argv[] = {name, nullptr};
  EXPECT_EQ(RunWinMain(1, argv, ServesBoundedLines), 0);
  const std::string cleanup = std::string("rm -rf ") + pattern;
  EXPECT_EQ(system(cleanup.c_str()), 0);
}

// The second copy FirstCopy starts.
int RunSecondCopy() {
  char name[] = "instance";
  char* argv[] = {name, nullptr};
  return RunWinMain(1, argv, SecondCopy);
}
const RegisterTestHelper kSecondCopy("second-copy", RunSecondCopy);

}  // namespace
