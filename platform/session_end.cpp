// The end of the program from outside. SIGTERM, SIGHUP and SIGINT write their number into a pipe
// (the only thing a handler may safely do); the loop wakes on it and closes the top-level windows,
// so the normal shut-down runs and saves. The session manager's request to save before the
// session ends becomes WM_QUERYENDSESSION and WM_ENDSESSION, which the windows answer as they
// would on a Windows logoff.
#include <fcntl.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

#include "platform/message_loop_internal.h"
#include "platform/session_end_internal.h"
#include "platform/system.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

struct SessionEndService {
  bool installed = false;
  bool endRequested = false;
  int pipe[2] = {-1, -1};
  QSocketNotifier* notifier = nullptr;  // owned by the application
};

SessionEndService& SessionEnd() {
  static SessionEndService service;
  return service;
}

void OnSignal(int signal) {
  const int saved = errno;
  const unsigned char number = static_cast<unsigned char>(signal);
  // A full pipe already holds a wake-up; the byte is not needed then.
  [[maybe_unused]] ssize_t written = write(SessionEnd().pipe[1], &number, 1);
  errno = saved;
}

void ReadSignals() {
  unsigned char numbers[16];
  ssize_t got;
  while ((got = read(SessionEnd().pipe[0], numbers, sizeof numbers)) > 0) {
    for (ssize_t k = 0; k < got; ++k)
      CloseForSignal(numbers[k]);
  }
}

// The windows a close or the end of the session is told to: the top-level ones of their own.
std::vector<HWND> OwnerlessTopLevelWindows() {
  std::vector<HWND> windows;
  for (HWND h : AllWindowsInOrder()) {
    const WindowRecord* w = Win(h);
    if (w && !w->parent && !w->owner && !w->destroying) windows.push_back(h);
  }
  return windows;
}

}  // namespace

void InstallSessionEnd() {
  SessionEndService& s = SessionEnd();
  if (s.installed || !QCoreApplication::instance()) return;
  s.installed = true;
  if (pipe2(s.pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  s.notifier = new QSocketNotifier(s.pipe[0], QSocketNotifier::Read, qApp);
  QObject::connect(s.notifier, &QSocketNotifier::activated, [] { ReadSignals(); });
  struct sigaction action = {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals)
    sigaction(signal, &action, nullptr);
  if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    // Before the session ends the program saves; a window that refuses cancels the logout when
    // the session manager lets the program ask.
    QObject::connect(app, &QGuiApplication::commitDataRequest, [](QSessionManager& manager) {
      if (!EndSession() && manager.allowsInteraction()) manager.cancel();
    });
  }
}

void CloseForSignal(int signal) {
  std::signal(signal, SIG_DFL);
  SessionEnd().endRequested = true;
  const std::vector<HWND> windows = OwnerlessTopLevelWindows();
  // Before the first window or box there is nothing to save: the signal ends the program as
  // usual. A box (at start-up too) ends its loop, and the program then ends as it saves.
  if (windows.empty() && NestedLoopDepth() == 0) raise(signal);
  for (HWND h : windows)
    PostMessage(h, WM_CLOSE, 0, 0);
}

bool EndSession() {
  bool ends = true;
  const std::vector<HWND> windows = OwnerlessTopLevelWindows();
  for (HWND h : windows)
    if (IsWindow(h) && !SendMessage(h, WM_QUERYENDSESSION, 0, 0)) ends = false;
  for (HWND h : windows)
    if (IsWindow(h)) SendMessage(h, WM_ENDSESSION, ends ? TRUE : FALSE, 0);
  return ends;
}

}  // namespace platform_internal

bool EndRequested() {
  return platform_internal::SessionEnd().endRequested;
}
