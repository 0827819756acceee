// The message queue and loop: posted messages and input from Qt wait in one first-in first-out
// queue, WM_QUIT comes when it is empty, then WM_PAINT for windows with an invalid area. Also
// painting (invalid areas, BeginPaint/EndPaint, GetDC/ReleaseDC), the key state, the translation
// of Qt keys into virtual keys and characters, and the nested loops of modal windows.
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "platform/gdi_internal.h"
#include "platform/instance_internal.h"
#include "platform/menus_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/qt_pass_watch_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

struct QueueService {
  std::deque<MSG> queue;
  bool quitPending = false;
  int quitCode = 0;
  DWORD lastMessageTime = 0;
  uint32_t nextKeySerial = 1;
  std::map<uint32_t, KeyInput> keys;
  bool syncDown[256] = {};
  bool syncSeen[256] = {};
  bool asyncDown[256] = {};
  bool toggled[256] = {};
  // Keys let go while a menu had the keyboard: they count as down until the window has seen
  // WM_ENTERIDLE, as a menu's own loop would have seen them go down first.
  std::vector<int> menuKeyReleases;
  int pumpDepth = 0;
  bool filterInstalled = false;
  bool appActive = false;  // as last told to the windows with WM_ACTIVATEAPP
  // Where the pointer was at the last pointer event Qt delivered: the position a posted message
  // carries. Asking the X server instead would cost a round trip per message.
  POINT pointer{};
  bool pointerKnown = false;
};

QueueService& Queue() {
  static QueueService service;
  return service;
}

void NotePointer(const QPointF& global) {
  QueueService& q = Queue();
  q.pointer = POINT{static_cast<int16_t>(global.x()), static_cast<int16_t>(global.y())};
  q.pointerKnown = true;
}

POINT PointerAtLastEvent() {
  QueueService& q = Queue();
  // Before the first pointer event the server is asked once.
  if (!q.pointerKnown && QGuiApplication::instance()) NotePointer(QCursor::pos());
  return q.pointer;
}

bool IsPointerEvent(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Enter:
    case QEvent::Wheel:
      return true;
    default:
      return false;
  }
}

// A key that an open menu takes never reaches the queue; it still counts as seen by the program.
void MenuKey(int vk, bool press) {
  QueueService& q = Queue();
  if (vk <= 0 || vk >= 256) return;
  if (press) {
    q.syncDown[vk] = q.syncSeen[vk] = true;
  } else {
    q.menuKeyReleases.push_back(vk);
  }
}

void ApplyMenuKeyReleases() {
  QueueService& q = Queue();
  for (int vk : q.menuKeyReleases)
    q.syncDown[vk] = false;
  q.menuKeyReleases.clear();
}

class InputFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* object, QEvent* event) override {
    if (IsPointerEvent(event->type())) {
      NotePointer(static_cast<QSinglePointEvent*>(event)->globalPosition());
    } else if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
      auto* k = static_cast<QKeyEvent*>(event);
      int vk = VirtualKeyFromQt(k->key(), k->modifiers());
      const bool press = event->type() == QEvent::KeyPress;
      if (vk) SetLiveKeyState(vk, press);
      if (vk && MenuActive()) {
        MenuKey(vk, press);
      } else if (vk && !press && object->isWidgetType() && !WindowOfWidget(object)) {
        // Let go in a window of Qt's own (the help window that F1 in a menu has just opened):
        // no WM_KEYUP will tell the program, and a key left down forever would be read as
        // held at every later look (F1 in the next menu).
        Queue().syncDown[vk] = false;
      }
    } else if (event->type() == QEvent::ShortcutOverride &&
               !(static_cast<QKeyEvent*>(event)->modifiers() & Qt::AltModifier) &&
               object->isWidgetType() && WindowOfWidget(object)) {
      // In the program's windows Qt's shortcuts are the menu bar's Alt+letter mnemonics; the
      // program translates every other key itself. Taken as the window's own, a key is spared
      // Qt's search of its shortcuts, which asks the keyboard map for every key it could be.
      event->accept();
      return true;
    }
    return QObject::eventFilter(object, event);
  }
};

bool Matches(const MSG& m, HWND hwnd, UINT min, UINT max) {
  if (hwnd && m.hwnd != hwnd) return false;
  if (min == 0 && max == 0) return true;
  return m.message >= min && m.message <= max;
}

void NoteRetrieved(const MSG& m) {
  QueueService& q = Queue();
  q.lastMessageTime = m.time;
  bool keyDown = m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN;
  bool keyUp = m.message == WM_KEYUP || m.message == WM_SYSKEYUP;
  if (!keyDown && !keyUp) return;
  int vk = m.wParam & 0xFF;
  if (keyDown && !q.syncDown[vk]) q.toggled[vk] = !q.toggled[vk];
  q.syncDown[vk] = keyDown;
  q.syncSeen[vk] = true;
  if (const KeyInput* k = KeyOf(m.lParam)) {
    q.syncDown[VK_SHIFT] = k->shift;
    q.syncDown[VK_CONTROL] = k->control;
    q.syncDown[VK_MENU] = k->alt;
    q.syncSeen[VK_SHIFT] = q.syncSeen[VK_CONTROL] = q.syncSeen[VK_MENU] = true;
  }
}

bool WantsPaint(WindowRecord* w) {
  return !w->destroying && !w->invalid.isEmpty() && !w->qtPainted;
}

// The first window of a visible tree, in pre-order, with an area to paint. Asked at every look
// at the queue while some window has an invalid area, so it walks the tree in place.
HWND FindPaintIn(WindowRecord* w) {
  if (!w->visible) return HWND();
  if (WantsPaint(w)) return w->handle;
  for (HWND c : w->children) {
    WindowRecord* cw = Win(c);
    if (HWND found = cw ? FindPaintIn(cw) : HWND()) return found;
  }
  return HWND();
}

HWND FindPaintWindow(HWND filter) {
  if (InvalidArea::WindowsWithArea() == 0) return HWND();
  if (filter) {
    WindowRecord* w = Win(filter);
    return w && WantsPaint(w) && IsWindowVisible(filter) ? filter : HWND();
  }
  for (HWND t : TopLevelOrder()) {
    WindowRecord* w = Win(t);
    if (HWND found = w ? FindPaintIn(w) : HWND()) return found;
  }
  return HWND();
}

}  // namespace

// Later versions of Qt (6.8 at least) spread that painting over a private pool of Qt's own,
// which no public call can wait for or shorten. Qt's own switch turns it off; Qt reads it when it
// first wants the pool, at the first large fill, which may come before any pass through the
// queue (a window drawn as soon as it is made), so it is set before main.
[[maybe_unused]] const bool kPaintingOnOneThread = setenv("QT_NO_GUI_THREADPOOL", "1", 1) == 0;

void InstallInputFilter() {
  QueueService& q = Queue();
  if (q.filterInstalled || !QApplication::instance()) return;
  q.filterInstalled = true;
  // Qt 6.4's raster painting spreads a large fill or image conversion over the global thread
  // pool (later versions use their own, turned off above). The program runs on one thread: a
  // pooled thread ends as soon as its share is drawn rather than idling for half a minute.
  QThreadPool::globalInstance()->setExpiryTimeout(0);
  // The application owns the filter and deletes it with itself.
  QApplication::instance()->installEventFilter(new InputFilter(QApplication::instance()));
  // The program gaining or losing the activation reaches every top-level window as
  // WM_ACTIVATEAPP (wParam nonzero when it becomes active), through the queue like other input.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    if (active == Queue().appActive) return;
    Queue().appActive = active;
    for (HWND h : AllWindowsInOrder()) {
      WindowRecord* w = Win(h);
      if (w && !w->parent && !w->destroying) PostInput(h, WM_ACTIVATEAPP, active ? 1 : 0, 0);
    }
  });
}

void EndPooledThreads() {
  QThreadPool::globalInstance()->waitForDone();
}

namespace {

void PassThroughQt(QEventLoop::ProcessEventsFlags flags) {
  QueueService& q = Queue();
  BeginQtPass();
  ++q.pumpDepth;
  QCoreApplication::processEvents(flags);
  --q.pumpDepth;
  // A pass inside a handler of Qt's leaves the outer level's deferred deletions to a pass there.
  EndQtPass(q.pumpDepth == 0);
}

}  // namespace

void PumpQt() {
  if (!QApplication::instance()) return;
  InstallInputFilter();
  ApplyQtFocus();  // Qt's events go where the focus is
  QueueService& q = Queue();
  // Something to paint, or drawn pixels that wait for the screen.
  const bool paintWaits = InvalidArea::WindowsWithArea() > 0 || Windowing().drawnUnpresented;
  if (q.pumpDepth == 0 && QtHasNothingNew(paintWaits)) {
    CheckMenuClosed();
    return;
  }
  if (q.pumpDepth == 0) QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  PassThroughQt(QEventLoop::AllEvents);
  CheckMenuClosed();
}

bool QueueHasWork() {
  QueueService& q = Queue();
  return !q.queue.empty() || q.quitPending || FindPaintWindow(HWND());
}

void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!Win(hwnd)) return;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = PointerAtLastEvent();
  Queue().queue.push_back(m);
}

LPARAM RememberKey(const KeyInput& key) {
  QueueService& q = Queue();
  uint32_t serial = q.nextKeySerial++;
  if (q.nextKeySerial == 0) q.nextKeySerial = 1;
  q.keys[serial] = key;
  while (q.keys.size() > 1024)
    q.keys.erase(q.keys.begin());
  return static_cast<LPARAM>(static_cast<uint64_t>(serial) << 32);
}

const KeyInput* KeyOf(LPARAM lParam) {
  uint32_t serial = static_cast<uint32_t>(static_cast<uint64_t>(lParam) >> 32);
  auto it = Queue().keys.find(serial);
  return it == Queue().keys.end() ? nullptr : &it->second;
}

int VirtualKeyFromQt(int qtKey, int modifiers) {
  bool keypad = modifiers & Qt::KeypadModifier;
  if (keypad) {
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return VK_NUMPAD0 + (qtKey - Qt::Key_0);
    switch (qtKey) {
      case Qt::Key_Asterisk:
        return VK_MULTIPLY;
      case Qt::Key_Plus:
        return VK_ADD;
      case Qt::Key_Minus:
        return VK_SUBTRACT;
      case Qt::Key_Slash:
        return VK_DIVIDE;
      case Qt::Key_Period:
      case Qt::Key_Comma:
        return VK_DECIMAL;
    }
  }
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 'A' + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return '0' + (qtKey - Qt::Key_0);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return VK_F1 + (qtKey - Qt::Key_F1);
  struct Pair {
    int qt;
    int vk;
  };
  static const Pair kTable[] = {
      {Qt::Key_Return, VK_RETURN},
      {Qt::Key_Enter, VK_RETURN},
      {Qt::Key_Tab, VK_TAB},
      {Qt::Key_Backtab, VK_TAB},
      {Qt::Key_Backspace, VK_BACK},
      {Qt::Key_Escape, VK_ESCAPE},
      {Qt::Key_Space, VK_SPACE},
      {Qt::Key_Delete, VK_DELETE},
      {Qt::Key_Insert, VK_INSERT},
      {Qt::Key_Home, VK_HOME},
      {Qt::Key_End, VK_END},
      {Qt::Key_PageUp, VK_PRIOR},
      {Qt::Key_PageDown, VK_NEXT},
      {Qt::Key_Left, VK_LEFT},
      {Qt::Key_Up, VK_UP},
      {Qt::Key_Right, VK_RIGHT},
      {Qt::Key_Down, VK_DOWN},
      {Qt::Key_Shift, VK_SHIFT},
      {Qt::Key_Control, VK_CONTROL},
      {Qt::Key_Alt, VK_MENU},
      {Qt::Key_NumLock, VK_NUMLOCK},
      {Qt::Key_Semicolon, VK_OEM_1},
      {Qt::Key_Colon, VK_OEM_1},
      {Qt::Key_Equal, VK_OEM_PLUS},
      {Qt::Key_Plus, VK_OEM_PLUS},
      {Qt::Key_Comma, VK_OEM_COMMA},
      {Qt::Key_Less, VK_OEM_COMMA},
      {Qt::Key_Minus, VK_OEM_MINUS},
      {Qt::Key_Underscore, VK_OEM_MINUS},
      {Qt::Key_Period, VK_OEM_PERIOD},
      {Qt::Key_Greater, VK_OEM_PERIOD},
      {Qt::Key_Slash, VK_OEM_2},
      {Qt::Key_Question, VK_OEM_2},
      {Qt::Key_QuoteLeft, VK_OEM_3},
      {Qt::Key_AsciiTilde, VK_OEM_3},
      {Qt::Key_BracketLeft, VK_OEM_4},
      {Qt::Key_BraceLeft, VK_OEM_4},
      {Qt::Key_Backslash, VK_OEM_5},
      {Qt::Key_Bar, VK_OEM_5},
      {Qt::Key_BracketRight, VK_OEM_6},
      {Qt::Key_BraceRight, VK_OEM_6},
      {Qt::Key_Apostrophe, VK_OEM_7},
      {Qt::Key_QuoteDbl, VK_OEM_7},
      {Qt::Key_Exclam, '1'},
      {Qt::Key_At, '2'},
      {Qt::Key_NumberSign, '3'},
      {Qt::Key_Dollar, '4'},
      {Qt::Key_Percent, '5'},
      {Qt::Key_AsciiCircum, '6'},
      {Qt::Key_Ampersand, '7'},
      {Qt::Key_Asterisk, '8'},
      {Qt::Key_ParenLeft, '9'},
      {Qt::Key_ParenRight, '0'},
  };
  for (const Pair& p : kTable) {
    if (p.qt == qtKey) return p.vk;
  }
  return 0;
}

void SetLiveKeyState(int vk, bool down) {
  QueueService& q = Queue();
  if (vk > 0 && vk < 256) q.asyncDown[vk] = down;
}

void QueueKeyEvent(HWND target, QKeyEvent* event, bool press) {
  int vk = VirtualKeyFromQt(event->key(), event->modifiers());
  if (!vk || !Win(target)) return;
  KeyInput k;
  k.qtKey = event->key();
  k.modifiers = static_cast<int>(event->modifiers());
  k.text = event->text();
  k.scanCode = event->nativeScanCode();
  k.nativeKey = event->nativeVirtualKey();
  k.nativeModifiers = event->nativeModifiers();
  k.autoRepeat = event->isAutoRepeat();
  k.shift = event->modifiers() & Qt::ShiftModifier;
  k.control = event->modifiers() & Qt::ControlModifier;
  k.alt = event->modifiers() & Qt::AltModifier;
  bool sys = (k.alt && !k.control) || vk == VK_F1 + 9;
  UINT message = press ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  LPARAM lParam = RememberKey(k) | 1;
  if (k.alt) lParam |= 0x20000000;
  if (!press) lParam |= static_cast<LPARAM>(0xC0000000u);
  PostInput(target, message, static_cast<WPARAM>(vk), lParam);
}

void ForgetWindowMessages(HWND hwnd) {
  auto& q = Queue().queue;
  q.erase(std::remove_if(q.begin(), q.end(), [hwnd](const MSG& m) { return m.hwnd == hwnd; }),
          q.end());
}

int nestedLoops = 0;

int NestedLoopDepth() {
  return nestedLoops;
}

// A termination signal ends every nested loop, so that the program's end is not held up by a
// box nobody answers.
void RunNestedLoop(const bool* done, HWND dialog) {
  ++nestedLoops;
  while (!*done && !EndRequested()) {
    if (dialog && !IsWindow(dialog)) break;
    MSG m;
    if (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
      if (m.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(m.wParam));
        break;
      }
      if (dialog && IsDialogMessage(dialog, &m)) continue;
      TranslateMessage(&m);
      DispatchMessage(&m);
    } else {
      WaitMessage();
    }
  }
  --nestedLoops;
}

int RunQtDialog(QWidget* dialog, HWND owner) {
  auto* d = qobject_cast<QDialog*>(dialog);
  // While the program ends, no box is shown: it answers as if closed at once.
  if (!d || EndRequested()) return 0;
  WindowRecord* o = TopOf(owner);
  HWND ownerTop = o ? o->handle : HWND();
  bool reenable = ownerTop && IsWindowEnabled(ownerTop);
  if (reenable) EnableWindow(ownerTop, FALSE);
  bool done = false;
  int result = 0;
  QMetaObject::Connection c = QObject::connect(d, &QDialog::finished, [&](int r) {
    result = r;
    done = true;
    // The dialog may finish while the loop pumps Qt's events on its way to waiting for the
    // next one; a message in the queue keeps it from that wait, which could be long.
    PostMessage(HWND(), WM_NULL, 0, 0);
  });
  d->setWindowModality(Qt::ApplicationModal);
  d->show();
  if (QGuiApplication::platformName() != "offscreen") d->raise();
  d->activateWindow();
  RunNestedLoop(&done, HWND());
  QObject::disconnect(c);
  if (!done) d->hide();  // ended by a termination signal
  if (reenable && IsWindow(ownerTop)) {
    EnableWindow(ownerTop, TRUE);
    SetActiveWindow(ownerTop);
  }
  return result;
}

// True when invalidating `rect` of `w` would change nothing: it lies within the window's one
// invalid rectangle, with an erase already pending if one is asked, and no visible child shares
// any of it. A running program's display is invalidated again at every step of a slice.
bool AlreadyInvalid(WindowRecord* w, const QRect& rect, bool erase) {
  if (w->qtPainted || (erase && !w->erasePending)) return false;
  const QRegion& invalid = w->invalid.region();
  if (invalid.rectCount() != 1 || !invalid.boundingRect().contains(rect)) return false;
  for (HWND c : w->children) {
    WindowRecord* cw = Win(c);
    if (cw && cw->visible && cw->rect.intersects(rect)) return false;
  }
  return true;
}

void InvalidateTree(WindowRecord* w, const QRegion& region, bool erase) {
  if (!w) return;
  if (w->qtPainted) {
    if (w->widget) w->widget->update();
    return;
  }
  QSize size = w->parent ? w->rect.size() : ImageSize(w->image);
  QRegion r = region & QRect(QPoint(0, 0), size);
  if (r.isEmpty()) return;
  w->invalid += r;
  if (erase) w->erasePending = true;
  for (HWND c : w->children) {
    WindowRecord* cw = Win(c);
    if (!cw || !cw->visible) continue;
    QRegion part = r & cw->rect;
    if (!part.isEmpty()) InvalidateTree(cw, part.translated(-cw->rect.topLeft()), erase);
  }
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Sending and posting ------------------------------------------------------------------------

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (IsRemote(hwnd)) return SendRemote(hwnd, message, wParam, lParam);
  WindowRecord* w = Win(hwnd);
  if (!w || !w->proc) return 0;
  return w->proc(hwnd, message, wParam, lParam);
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd && !Win(hwnd)) return FALSE;
  MSG m;
  m.hwnd = hwnd;
  m.message = message;
  m.wParam = wParam;
  m.lParam = lParam;
  m.time = GetTickCount();
  m.pt = PointerAtLastEvent();
  Queue().queue.push_back(m);
  return TRUE;
}

void PostQuitMessage(int exitCode) {
  Queue().quitPending = true;
  Queue().quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT flags) {
  if (!msg) return FALSE;
  PumpQt();
  PresentIfFrameDue();
  QueueService& q = Queue();
  for (auto it = q.queue.begin(); it != q.queue.end();) {
    if (it->hwnd && !Win(it->hwnd)) {
      it = q.queue.erase(it);
      continue;
    }
    if (Matches(*it, hwnd, min, max)) {
      *msg = *it;
      if (flags & PM_REMOVE) {
        q.queue.erase(it);
        NoteRetrieved(*msg);
      }
      return TRUE;
    }
    ++it;
  }
  if (q.quitPending && !hwnd && ((min == 0 && max == 0) || (WM_QUIT >= min && WM_QUIT <= max))) {
    *msg = MSG();
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(q.quitCode);
    msg->time = GetTickCount();
    if (flags & PM_REMOVE) q.quitPending = false;
    return TRUE;
  }
  if ((min == 0 && max == 0) || (WM_PAINT >= min && WM_PAINT <= max)) {
    if (HWND p = FindPaintWindow(hwnd)) {
      *msg = MSG();
      msg->hwnd = p;
      msg->message = WM_PAINT;
      msg->time = GetTickCount();
      return TRUE;
    }
  }
  return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max) {
  while (!PeekMessage(msg, hwnd, min, max, PM_REMOVE))
    WaitMessage();
  return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
  PumpQt();
  if (!MenuActive()) ApplyMenuKeyReleases();
  if (QueueHasWork()) return TRUE;
  if (MenuActive()) {
    HWND owner = MenuOwner();
    SendMessage(owner, WM_ENTERIDLE, MSGF_MENU, static_cast<LPARAM>(owner));
    ApplyMenuKeyReleases();
    PumpQt();
    if (QueueHasWork()) return TRUE;
  }
  if (!QApplication::instance()) return FALSE;
  PresentDrawn(false);  // the queue is empty: what was drawn goes to the screen before the sleep
  SettlePresented();
  PassThroughQt(QEventLoop::WaitForMoreEvents);
  return TRUE;
}

BOOL WaitMessageFor(DWORD milliseconds) {
  PumpQt();
  if (QueueHasWork()) return TRUE;
  if (!QApplication::instance() || milliseconds == 0) return FALSE;
  PresentDrawn(false);
  QTimer deadline;  // wakes the wait when the time is up
  deadline.setSingleShot(true);
  deadline.start(static_cast<int>(std::min<DWORD>(milliseconds, 0x7FFFFFFF)));
  PassThroughQt(QEventLoop::WaitForMoreEvents);
  return QueueHasWork() ? TRUE : FALSE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
  const KeyInput* k = KeyOf(msg->lParam);
  int vk = msg->wParam;
  std::string chars;
  if (vk == VK_DELETE || vk == VK_INSERT) return FALSE;
  if (k && !k->text.isEmpty()) {
    chars = FromUnicode(k->text, ANSI_CHARSET);
  } else if (k && k->control && vk >= 'A' && vk <= 'Z') {
    chars.push_back(static_cast<char>(vk - 'A' + 1));
  } else if (vk == VK_RETURN || vk == VK_TAB || vk == VK_BACK || vk == VK_ESCAPE) {
    chars.push_back(static_cast<char>(vk));
  }
  if (chars.empty()) return FALSE;
  UINT charMessage = msg->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR;
  auto& q = Queue().queue;
  for (auto c = chars.rbegin(); c != chars.rend(); ++c) {
    MSG m = *msg;
    m.message = charMessage;
    m.wParam = static_cast<unsigned char>(*c);
    q.push_front(m);
  }
  return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !msg->hwnd) return 0;
  WindowRecord* w = Win(msg->hwnd);
  if (!w) return 0;
  if (msg->message == kMsgQtFocus) {
    bool stale = static_cast<uint32_t>(msg->lParam) != FocusSerial();
    if (!stale && w->widget && w->widget->hasFocus() && GetFocus() != msg->hwnd) {
      SetFocus(msg->hwnd);
    }
    return 0;
  }
  return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

DWORD GetMessageTime() {
  return Queue().lastMessageTime;
}

int16_t GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return 0;
  QueueService& q = Queue();
  bool down = q.syncSeen[virtualKey] ? q.syncDown[virtualKey] : q.asyncDown[virtualKey];
  if (!down && q.asyncDown[virtualKey] && !q.syncSeen[virtualKey]) down = true;
  int16_t state = down ? static_cast<int16_t>(0x8000) : 0;
  if (q.toggled[virtualKey]) state |= 1;
  return state;
}

int16_t GetAsyncKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return 0;
  return Queue().asyncDown[virtualKey] ? static_cast<int16_t>(0x8000) : 0;
}

// --- Painting -----------------------------------------------------------------------------------

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (!hwnd) {
    for (HWND t : TopLevelOrder())
      InvalidateRect(t, rect, erase);
    return TRUE;
  }
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  QRegion region;
  if (rect) {
    const QRect r(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    if (AlreadyInvalid(w, r, erase != FALSE)) return TRUE;
    region = r;
  } else {
    QSize size = w->parent ? w->rect.size() : ImageSize(w->image);
    region = QRect(QPoint(0, 0), size);
  }
  InvalidateTree(w, region, erase != FALSE);
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  if (rect) {
    w->invalid -= QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
  } else {
    w->invalid.clear();
    w->erasePending = false;
  }
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  QRect b = w->invalid.boundingRect();
  if (rect) {
    rect->left = static_cast<int16_t>(b.left());
    rect->top = static_cast<int16_t>(b.top());
    rect->right = static_cast<int16_t>(b.left() + b.width());
    rect->bottom = static_cast<int16_t>(b.top() + b.height());
  }
  return w->invalid.isEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!Win(hwnd)) return FALSE;
  std::vector<HWND> order;
  for (HWND h : AllWindowsInOrder()) {
    if (h == hwnd || IsChildOf(h, hwnd)) order.push_back(h);
  }
  for (HWND h : order) {
    WindowRecord* w = Win(h);
    if (w && !w->qtPainted && !w->invalid.isEmpty() && IsWindowVisible(h)) {
      SendMessage(h, WM_PAINT, 0, 0);
    }
  }
  PresentDrawn(true);  // painted at once means on the screen at once
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  WindowRecord* w = Win(hwnd);
  if (!w || !ps) return HDC();
  QRegion region = w->invalid.region();
  bool erase = w->erasePending;
  w->invalid.clear();
  w->erasePending = false;
  HDC hdc = MakeWindowDc(hwnd, true, region);
  ps->hdc = hdc;
  ps->fErase = FALSE;
  QRect b = region.boundingRect();
  ps->rcPaint =
      RECT{static_cast<int16_t>(b.left()), static_cast<int16_t>(b.top()),
           static_cast<int16_t>(b.left() + b.width()), static_cast<int16_t>(b.top() + b.height())};
  if (erase) {
    LRESULT erased = SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(hdc), 0);
    ps->fErase = erased ? FALSE : TRUE;
  }
  return hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  DeleteDC(ps->hdc);
  return TRUE;
}

HDC GetDC(HWND hwnd) {
  if (!Win(hwnd)) return HDC();
  return MakeWindowDc(hwnd, false, QRegion());
}

int ReleaseDC(HWND, HDC hdc) {
  return DeleteDC(hdc) ? 1 : 0;
}
