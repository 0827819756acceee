// The entry point and the single instance. RunWinMain makes the application and finds out whether
// a first copy of the same program file runs for this user on this display: the first copy holds
// a lock file and answers on a local socket, both in a directory only the user may enter
// ($XDG_RUNTIME_DIR, or numira-<uid> under the temporary directory); a second copy gets that copy's
// instance as its previous instance, and FindWindow, IsIconic, GetWindowWord, SendMessage
// (WM_SYSCOMMAND, and WM_COPYDATA, whose block is copied across) and SetWindowPos (show and bring
// to the top) reach the first copy's windows through the socket. The socket is a plain Unix
// stream socket watched by the program's event loop: one request line, one answer line.
#include <poll.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QSocketNotifier>
#include <QWidget>
#include <memory>

#include "platform/instance_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/session_end_internal.h"
#include "platform/window_internal.h"

using namespace platform_internal;

namespace {

constexpr uint16_t kProgramInstance = 0x0030;

// A file descriptor closed with its owner.
struct Descriptor {
  int fd = -1;
  explicit Descriptor(int d = -1) : fd(d) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// A connection the first copy serves: what it has read of the line not yet ended.
struct Connection {
  Descriptor socket;
  std::unique_ptr<QSocketNotifier> readable;
  QByteArray pending;
};

struct InstanceService {
  std::unique_ptr<QLockFile> lock;
  Descriptor server;
  std::unique_ptr<QSocketNotifier> incoming;
  std::map<int, std::unique_ptr<Connection>> connections;  // by descriptor
  Descriptor client;
  QByteArray clientPending;
  HINSTANCE previous;
  std::map<uint16_t, uint16_t> remote;  // proxy handle -> the first copy's handle
  uint16_t nextProxy = kFirstRemoteWindow;
  bool started = false;
};

InstanceService& Service() {
  static InstanceService service;
  return service;
}

}  // namespace

namespace platform_internal {

bool IsPrivateDirectory(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & 077) == 0;
}

bool IsOwnOrMissing(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0) return errno == ENOENT;
  return info.st_uid == geteuid() && (S_ISREG(info.st_mode) || S_ISSOCK(info.st_mode));
}

std::string InstanceKey() {
  char path[4096];
  int n = GetModuleFileName(HINSTANCE(), path, sizeof path);
  QString display = QGuiApplication::platformName();
  if (display == "xcb") display += QString::fromLocal8Bit(qgetenv("DISPLAY"));
  if (display.startsWith("wayland")) display += QString::fromLocal8Bit(qgetenv("WAYLAND_DISPLAY"));
  QByteArray id = QByteArray(path, n) + '\n' + display.toUtf8();
  QString hash = QCryptographicHash::hash(id, QCryptographicHash::Sha1).toHex().left(16);
  return QString("numira-%1-%2").arg(geteuid()).arg(hash).toStdString();
}

std::string InstanceDirectory() {
  const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
  if (runtime.startsWith('/') && IsPrivateDirectory(runtime.toStdString()))
    return runtime.toStdString();
  // A name another user took first is passed over; every copy walks the same names.
  const std::string base = QDir::tempPath().toStdString() + "/numira-" + std::to_string(geteuid());
  for (int k = 0; k < 10; ++k) {
    const std::string path = k == 0 ? base : base + "-" + std::to_string(k);
    mkdir(path.c_str(), 0700);
    if (IsPrivateDirectory(path)) return path;
  }
  return "";
}

}  // namespace platform_internal

namespace {

QString Answer(const QString& line) {
  QStringList parts = line.split(' ');
  if (parts.isEmpty()) return "0";
  const QString& verb = parts[0];
  auto number = [&](int k) { return k < parts.size() ? parts[k].toLongLong() : 0; };
  if (verb == "INSTANCE") return QString::number(kProgramInstance);
  if (verb == "FIND") {
    QByteArray cls = QByteArray::fromHex(parts.value(1).toLatin1());
    QByteArray title = QByteArray::fromHex(parts.value(2).toLatin1());
    bool anyTitle = parts.value(3) == "1";
    HWND h = FindWindow(cls.isEmpty() ? nullptr : cls.constData(),
                        anyTitle ? nullptr : title.constData());
    return QString::number(IsRemote(h) ? 0 : h.id);
  }
  HWND h(static_cast<int>(number(1)));
  if (!Win(h)) return "0";
  if (verb == "ICONIC") return IsIconic(h) ? "1" : "0";
  if (verb == "WORD") return QString::number(GetWindowWord(h, static_cast<int>(number(2))));
  if (verb == "SYSCOMMAND") {
    return QString::number(SendMessage(h, WM_SYSCOMMAND, static_cast<WPARAM>(number(2)), 0));
  }
  if (verb == "COPYDATA") {
    QByteArray bytes = QByteArray::fromHex(parts.value(3).toLatin1());
    if (bytes.size() > kMaxCopyData) return "0";
    COPYDATASTRUCT data{static_cast<uintptr_t>(parts.value(2).toULongLong()),
                        static_cast<DWORD>(bytes.size()), bytes.constData()};
    return QString::number(SendMessage(h, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)));
  }
  if (verb == "SHOW") {
    ShowWindow(h, SW_SHOW);
    BringWindowToTop(h);
    return "1";
  }
  return "0";
}

// Writes all of `bytes`, waiting at most `ms` for the peer to take them.
bool WriteAll(int fd, const QByteArray& bytes, int ms) {
  for (qsizetype done = 0; done < bytes.size();) {
    const ssize_t n = send(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      done += n;
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return false;
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, ms) <= 0) return false;
  }
  return true;
}

sockaddr_un AddressOf(const std::string& path, bool* fits) {
  sockaddr_un address = {};
  address.sun_family = AF_UNIX;
  *fits = path.size() < sizeof address.sun_path;
  if (*fits) std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return address;
}

void Drop(int fd) {
  // Deleting the notifier inside its own signal is left to the event loop.
  auto& connections = Service().connections;
  auto it = connections.find(fd);
  if (it == connections.end()) return;
  QSocketNotifier* readable = it->second->readable.release();
  readable->setEnabled(false);
  readable->deleteLater();
  connections.erase(it);
}

// What waits unread is bounded by the longest request: a peer that sends more without ending its
// line is cut off rather than kept in memory.
void ReadRequests(int fd) {
  char chunk[4096];
  for (;;) {
    auto it = Service().connections.find(fd);
    if (it == Service().connections.end()) return;
    Connection& c = *it->second;
    const ssize_t n = recv(fd, chunk, sizeof chunk, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return;
    if (n <= 0) return Drop(fd);  // the peer left, or the connection failed
    c.pending.append(chunk, n);
    qsizetype end;
    while ((end = c.pending.indexOf('\n')) >= 0) {
      if (end > kMaxRequestLine) return Drop(fd);
      const QByteArray line = c.pending.left(end);
      c.pending.remove(0, end + 1);
      // Answering may run the program's windows, and their loops may end this connection.
      const QByteArray answer = (Answer(QString::fromUtf8(line).trimmed()) + "\n").toUtf8();
      auto again = Service().connections.find(fd);
      if (again == Service().connections.end() || again->second.get() != &c) return;
      if (!WriteAll(fd, answer, 2000)) return Drop(fd);
    }
    if (c.pending.size() > kMaxRequestLine) return Drop(fd);
  }
}

void Accept() {
  InstanceService& s = Service();
  for (;;) {
    const int fd = accept4(s.server.fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      if (errno == EINTR) continue;
      return;
    }
    auto c = std::make_unique<Connection>();
    c->socket.fd = fd;
    c->readable = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    QObject::connect(c->readable.get(), &QSocketNotifier::activated, [fd] { ReadRequests(fd); });
    s.connections[fd] = std::move(c);
  }
}

// Listens on `path` for the copies to come; only this user may connect (the directory is the
// user's alone, and the socket is made so too). A socket left by a copy that ended is replaced:
// whoever holds the lock owns the name.
bool Listen(const std::string& path) {
  bool fits;
  const sockaddr_un address = AddressOf(path, &fits);
  if (!fits) return false;
  InstanceService& s = Service();
  s.server.fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (s.server.fd < 0) return false;
  unlink(path.c_str());
  if (bind(s.server.fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      chmod(path.c_str(), 0600) != 0 || listen(s.server.fd, 16) != 0) {
    close(s.server.fd);
    s.server.fd = -1;
    return false;
  }
  s.incoming = std::make_unique<QSocketNotifier>(s.server.fd, QSocketNotifier::Read);
  QObject::connect(s.incoming.get(), &QSocketNotifier::activated, [] { Accept(); });
  return true;
}

bool ConnectTo(const std::string& path) {
  bool fits;
  const sockaddr_un address = AddressOf(path, &fits);
  if (!fits) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return false;
  }
  Service().client.fd = fd;
  return true;
}

// Asks the first copy; every wait is bounded.
QString Ask(const QString& line) {
  InstanceService& s = Service();
  if (s.client.fd < 0) return QString();
  if (!WriteAll(s.client.fd, (line + "\n").toUtf8(), 2000)) return QString();
  for (int k = 0; k < 20 && !s.clientPending.contains('\n'); ++k) {
    pollfd p{s.client.fd, POLLIN, 0};
    if (poll(&p, 1, 250) <= 0) continue;
    char chunk[256];
    const ssize_t n = recv(s.client.fd, chunk, sizeof chunk, 0);
    if (n <= 0) break;  // the first copy left
    s.clientPending.append(chunk, n);
  }
  const qsizetype end = s.clientPending.indexOf('\n');
  if (end < 0) return QString();
  const QByteArray answer = s.clientPending.left(end);
  s.clientPending.remove(0, end + 1);
  return QString::fromUtf8(answer).trimmed();
}

uint16_t RemoteId(HWND h) {
  auto it = Service().remote.find(h.id);
  return it == Service().remote.end() ? 0 : it->second;
}

void Start() {
  InstanceService& s = Service();
  if (s.started) return;
  s.started = true;
  // Without a private place there is no single instance: this copy runs as the first.
  const std::string directory = InstanceDirectory();
  if (directory.empty()) return;
  const std::string socket = directory + "/" + InstanceKey(), lockPath = socket + ".lock";
  if (!IsOwnOrMissing(lockPath) || !IsOwnOrMissing(socket)) return;
  s.lock = std::make_unique<QLockFile>(QString::fromStdString(lockPath));
  s.lock->setStaleLockTime(0);
  if (s.lock->tryLock(0)) {
    Listen(socket);
    return;
  }
  // A first copy holds the lock; it may still be starting, so its socket gets a few seconds.
  s.previous = HINSTANCE(kProgramInstance);
  for (int k = 0; k < 20 && !ConnectTo(socket); ++k)
    usleep(100000);
  QString answer = Ask("INSTANCE");
  if (!answer.isEmpty()) s.previous = HINSTANCE(answer.toInt());
}

}  // namespace

namespace platform_internal {

bool IsRemote(HWND hwnd) {
  return hwnd.id >= kFirstRemoteWindow && RemoteId(hwnd) != 0;
}

HWND FindRemoteWindow(const char* className, const char* title) {
  InstanceService& s = Service();
  if (s.client.fd < 0) return HWND();
  QString line = QString("FIND %1 %2 %3")
                     .arg(QString::fromLatin1(QByteArray(className ? className : "").toHex()))
                     .arg(QString::fromLatin1(QByteArray(title ? title : "").toHex()))
                     .arg(title ? "0" : "1");
  QString answer = Ask(line);
  uint16_t id = static_cast<uint16_t>(answer.toUInt());
  if (!id) return HWND();
  for (auto& [proxy, remote] : s.remote) {
    if (remote == id) return HWND(proxy);
  }
  uint16_t proxy = s.nextProxy++;
  s.remote[proxy] = id;
  return HWND(proxy);
}

LRESULT SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  uint16_t id = RemoteId(hwnd);
  if (!id) return 0;
  if (message == WM_SYSCOMMAND)
    return Ask(QString("SYSCOMMAND %1 %2").arg(id).arg(wParam)).toLongLong();
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->cbData > kMaxCopyData || (data->cbData && !data->lpData)) return 0;
    QByteArray bytes(static_cast<const char*>(data->lpData), static_cast<qsizetype>(data->cbData));
    QString line = QString("COPYDATA %1 %2 %3")
                       .arg(id)
                       .arg(static_cast<qulonglong>(data->dwData))
                       .arg(QString::fromLatin1(bytes.toHex()));
    return Ask(line).toLongLong();
  }
  return 0;
}

bool RemoteIsIconic(HWND hwnd) {
  uint16_t id = RemoteId(hwnd);
  return id && Ask(QString("ICONIC %1").arg(id)) == "1";
}

bool RemoteSetWindowPos(HWND hwnd, UINT flags) {
  uint16_t id = RemoteId(hwnd);
  if (!id) return false;
  if (!(flags & SWP_SHOWWINDOW) && (flags & SWP_NOZORDER)) return true;
  return Ask(QString("SHOW %1").arg(id)) == "1";
}

WORD RemoteWindowWord(HWND hwnd, int index) {
  uint16_t id = RemoteId(hwnd);
  if (!id) return 0;
  return static_cast<WORD>(Ask(QString("WORD %1 %2").arg(id).arg(index)).toUInt());
}

}  // namespace platform_internal

HINSTANCE ProgramInstance() {
  return HINSTANCE(kProgramInstance);
}

int RunWinMain(int argc, char** argv, WINMAIN winMain) {
  std::unique_ptr<QApplication> app;
  if (!QApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
  // Wayland compositors match a window to its desktop entry by this name: the installed entry's.
  QGuiApplication::setDesktopFileName(QStringLiteral(NUMIRA_APP_ID));
  InstallInputFilter();
  InstallSessionEnd();
  // The program's thread wakes to the microsecond: its waits are short and seen (a typed key
  // shows pressed for 50 ms), and the kernel's default slack would add up to 50 us to each.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  Start();
  std::string commandLine;
  for (int k = 1; k < argc; ++k) {
    if (k > 1) commandLine += ' ';
    commandLine += argv[k];
  }
  int rc = winMain(ProgramInstance(), Service().previous, commandLine.c_str(), SW_SHOWNORMAL);
  return rc;
}
