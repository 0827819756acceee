// The entry point and the single instance. RunWinMain makes the application and finds out whether
// a first copy of the same program file runs for this user on this display: the first copy holds
// a lock file and answers on a local socket, both in a directory only the user may enter
// ($XDG_RUNTIME_DIR, or numira-<uid> under the temporary directory); a second copy gets that copy's
// instance as its previous instance, and FindWindow, IsIconic, GetWindowWord, SendMessage
// (WM_SYSCOMMAND, and WM_COPYDATA, whose block is copied across) and SetWindowPos (show and bring
// to the top) reach the first copy's windows through the socket.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>
#include <memory>

#include "platform/instance_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/session_end_internal.h"
#include "platform/window_internal.h"

using namespace platform_internal;

namespace {

constexpr uint16_t kProgramInstance = 0x0030;

struct InstanceService {
  std::unique_ptr<QLockFile> lock;
  std::unique_ptr<QLocalServer> server;
  std::unique_ptr<QLocalSocket> client;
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

void Serve(QLocalServer* server) {
  QObject::connect(server, &QLocalServer::newConnection, [server] {
    while (QLocalSocket* socket = server->nextPendingConnection()) {
      QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
      // What waits unread is bounded by the longest request: a peer that sends more without
      // ending its line is cut off rather than kept in memory.
      socket->setReadBufferSize(kMaxRequestLine + 1);
      QObject::connect(socket, &QLocalSocket::readyRead, [socket] {
        while (socket->canReadLine()) {
          const QByteArray bytes = socket->readLine(kMaxRequestLine + 2);
          if (!bytes.endsWith('\n')) return socket->abort();
          socket->write((Answer(QString::fromUtf8(bytes).trimmed()) + "\n").toUtf8());
          socket->flush();
        }
        if (socket->bytesAvailable() > kMaxRequestLine) socket->abort();
      });
    }
  });
}

// Asks the first copy; every wait is bounded.
QString Ask(const QString& line) {
  QLocalSocket* s = Service().client.get();
  if (!s || s->state() != QLocalSocket::ConnectedState) return QString();
  s->write((line + "\n").toUtf8());
  if (!s->waitForBytesWritten(2000)) return QString();
  for (int k = 0; k < 20 && !s->canReadLine(); ++k) {
    if (!s->waitForReadyRead(250) && s->state() != QLocalSocket::ConnectedState) break;
  }
  if (!s->canReadLine()) return QString();
  return QString::fromUtf8(s->readLine()).trimmed();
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
  const QString socketName = QString::fromStdString(socket);
  if (s.lock->tryLock(0)) {
    QLocalServer::removeServer(socketName);
    s.server = std::make_unique<QLocalServer>();
    s.server->setSocketOptions(QLocalServer::UserAccessOption);
    if (s.server->listen(socketName)) Serve(s.server.get());
    return;
  }
  // A first copy holds the lock; it may still be starting, so its socket gets a few seconds.
  s.previous = HINSTANCE(kProgramInstance);
  s.client = std::make_unique<QLocalSocket>();
  for (int k = 0; k < 20; ++k) {
    s.client->connectToServer(socketName);
    if (s.client->waitForConnected(250)) break;
    usleep(100000);
  }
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
  if (!s.client) return HWND();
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
  Start();
  std::string commandLine;
  for (int k = 1; k < argc; ++k) {
    if (k > 1) commandLine += ' ';
    commandLine += argv[k];
  }
  int rc = winMain(ProgramInstance(), Service().previous, commandLine.c_str(), SW_SHOWNORMAL);
  return rc;
}
