// Windows: the class and window tables, the Qt widgets behind each window (a frame with menu bar
// and client area for top-level windows; a client widget that paints nothing for the children the
// layer paints itself), creation and destruction with their messages, geometry, showing, focus,
// input from Qt turned into queued messages, cursors and icons.
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <cstring>

#include "platform/clipboard_internal.h"
#include "platform/controls_internal.h"
#include "platform/dialogs_internal.h"
#include "platform/instance_internal.h"
#include "platform/menus_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/resources_internal.h"
#include "platform/test_hooks_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

struct WindowService {
  HandleTable<WindowRecord> windows{0x0020, 0xDFFF};
  std::vector<std::unique_ptr<ClassRecord>> classes;
  std::vector<HWND> topLevels;
  HWND focus;
  HWND capture;
  bool settingQtFocus = false;
  QPointer<QWidget> hoverWidget;
  HCURSOR currentCursor;
  uint32_t focusSerial = 0;
};

WindowService& Service() {
  static WindowService service;
  return service;
}

struct CursorRecord {
  QCursor cursor;
  bool shared = false;  // standard and resource cursors live for the whole run
};
struct IconRecord {
  QImage image;
};
HandleTable<CursorRecord>& Cursors() {
  static HandleTable<CursorRecord> table(0x0010);
  return table;
}
HandleTable<IconRecord>& Icons() {
  static HandleTable<IconRecord> table(0x0010);
  return table;
}

constexpr uint16_t kDesktopId = 0xFFF8;

bool SameName(const std::string& a, const char* b) {
  if (!b) return false;
  return QString::fromLatin1(a.c_str()).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

ClassRecord* FindClass(const char* name) {
  if (!name || IS_INTRESOURCE(name)) return nullptr;
  for (auto& c : Service().classes) {
    if (SameName(c->name, name)) return c.get();
  }
  return nullptr;
}

QRect ScreenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  int w = ScreenCapsOverride(HORZRES), h = ScreenCapsOverride(VERTRES);
  if (w > 0) r.setWidth(w);
  if (h > 0) r.setHeight(h);
  return r;
}

WPARAM MouseKeys(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
  WPARAM k = 0;
  if (buttons & Qt::LeftButton) k |= MK_LBUTTON;
  if (buttons & Qt::RightButton) k |= MK_RBUTTON;
  if (mods & Qt::ShiftModifier) k |= MK_SHIFT;
  if (mods & Qt::ControlModifier) k |= MK_CONTROL;
  return k;
}

LPARAM MousePoint(const QPointF& p) {
  return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(p.x())),
                    static_cast<WORD>(static_cast<int16_t>(p.y())));
}

HWND KeyTarget(HWND widgetWindow) {
  HWND f = Service().focus;
  if (f && Win(f) && TopOf(f) == TopOf(widgetWindow)) return f;
  return widgetWindow;
}

// The client widget of our own windows: the top-level one shows the backing image; the child ones
// paint nothing (their pixels are in the top-level image) and take the mouse and keyboard.
class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND hwnd, QWidget* parent, bool top) : QWidget(parent), hwnd_(hwnd), top_(top) {
    setProperty("numiraWindow", hwnd.id);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!top_) return;
    WindowRecord* w = Win(hwnd_);
    if (!w || w->image.isNull()) return;
    QPainter p(this);
    p.drawImage(event->rect(), w->image, event->rect());
  }
  void resizeEvent(QResizeEvent*) override {
    if (top_) {
      if (WindowRecord* w = Win(hwnd_)) {
        ClientResized(w);
      }
    }
  }
  void mousePressEvent(QMouseEvent* e) override {
    UINT m = e->button() == Qt::RightButton ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
    PostInput(hwnd_, m, MouseKeys(e->buttons(), e->modifiers()), MousePoint(e->position()));
  }
  void mouseDoubleClickEvent(QMouseEvent* e) override {
    WindowRecord* w = Win(hwnd_);
    bool dbl = w && w->cls && (w->cls->wc.style & CS_DBLCLKS);
    UINT m =
        e->button() == Qt::RightButton ? WM_RBUTTONDOWN : (dbl ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN);
    PostInput(hwnd_, m, MouseKeys(e->buttons(), e->modifiers()), MousePoint(e->position()));
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    UINT m = e->button() == Qt::RightButton ? WM_RBUTTONUP : WM_LBUTTONUP;
    PostInput(hwnd_, m, MouseKeys(e->buttons(), e->modifiers()), MousePoint(e->position()));
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    MouseOver(hwnd_, HTCLIENT, WM_MOUSEMOVE);
    PostInput(hwnd_, WM_MOUSEMOVE, MouseKeys(e->buttons(), e->modifiers()),
              MousePoint(e->position()));
  }
  void enterEvent(QEnterEvent*) override { MouseOver(hwnd_, HTCLIENT, WM_MOUSEMOVE); }
  void keyPressEvent(QKeyEvent* e) override { QueueKeyEvent(KeyTarget(hwnd_), e, true); }
  void keyReleaseEvent(QKeyEvent* e) override { QueueKeyEvent(KeyTarget(hwnd_), e, false); }
  void focusInEvent(QFocusEvent*) override { QtFocusChanged(hwnd_); }
  bool focusNextPrevChild(bool) override { return false; }  // Tab is a key like any other

 private:
  HWND hwnd_;
  bool top_;
};

// The Qt window of a top-level window: the menu bar above, the client widget below.
class FrameWidget : public QWidget {
 public:
  explicit FrameWidget(HWND hwnd) : hwnd_(hwnd) {
    setProperty("numiraWindow", hwnd.id);
    setAttribute(Qt::WA_DeleteOnClose, false);
  }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->ignore();
    if (Win(hwnd_) && !SystemCloseGrayed(hwnd_)) PostMessage(hwnd_, WM_SYSCOMMAND, SC_CLOSE, 0);
  }
  void resizeEvent(QResizeEvent*) override {
    if (WindowRecord* w = Win(hwnd_)) LayoutFrame(w);
  }
  void changeEvent(QEvent* e) override {
    if (e->type() == QEvent::WindowStateChange) {
      if (WindowRecord* w = Win(hwnd_)) {
        bool wasIconic = w->iconic;
        w->iconic = windowState() & Qt::WindowMinimized;
        w->zoomed = windowState() & Qt::WindowMaximized;
        if (w->iconic != wasIconic) {
          NotifySize(w, true);
          if (!w->iconic) InvalidateRect(hwnd_, nullptr, TRUE);
        }
      }
    }
    QWidget::changeEvent(e);
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    QWidget::mouseMoveEvent(e);
    if (Win(hwnd_)) MouseOver(hwnd_, HTCAPTION, WM_MOUSEMOVE);
  }

 private:
  HWND hwnd_;
};

void RemoveFromList(std::vector<HWND>& list, HWND h) {
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

void CollectPreOrder(HWND h, std::vector<HWND>& out) {
  out.push_back(h);
  if (WindowRecord* w = Win(h)) {
    for (HWND c : w->children)
      CollectPreOrder(c, out);
  }
}

void SendDestroy(HWND h) {
  WindowRecord* w = Win(h);
  if (!w) return;
  SendMessage(h, WM_DESTROY, 0, 0);
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    if (WindowRecord* cw = Win(c)) cw->destroying = true;
    SendDestroy(c);
  }
}

void SendNcDestroyAndRemove(HWND h) {
  WindowRecord* w = Win(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids)
    SendNcDestroyAndRemove(c);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  w = Win(h);
  if (!w) return;
  if (Service().focus == h) Service().focus = HWND();
  if (Service().capture == h) Service().capture = HWND();
  ForgetWindowMessages(h);
  if (w->frame) {
    w->frame->hide();
    w->frame->deleteLater();
  } else if (w->widget) {
    w->widget->hide();
    w->widget->deleteLater();
  }
  if (w->parent) {
    if (WindowRecord* p = Win(w->parent)) RemoveFromList(p->children, h);
  }
  RemoveFromList(Service().topLevels, h);
  Windows().Remove(h.id);
}

}  // namespace

// --- Shared with the other services -------------------------------------------------------------

HandleTable<WindowRecord>& Windows() {
  return Service().windows;
}

WindowRecord* Win(HWND hwnd) {
  if (!hwnd) return nullptr;
  return Service().windows.Get(hwnd.id);
}

WindowRecord* TopOf(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  while (w && w->parent)
    w = Win(w->parent);
  return w;
}

bool IsChildOf(HWND child, HWND ancestor) {
  WindowRecord* w = Win(child);
  while (w && w->parent) {
    if (w->parent == ancestor) return true;
    w = Win(w->parent);
  }
  return false;
}

std::vector<HWND>& TopLevelOrder() {
  return Service().topLevels;
}

std::vector<HWND> AllWindowsInOrder() {
  std::vector<HWND> out;
  for (HWND t : Service().topLevels)
    CollectPreOrder(t, out);
  return out;
}

QPoint OffsetInTop(HWND hwnd) {
  QPoint offset;
  WindowRecord* w = Win(hwnd);
  while (w && w->parent) {
    offset += w->rect.topLeft();
    w = Win(w->parent);
  }
  return offset;
}

QRegion VisibleRegionInTop(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w) return QRegion();
  QPoint offset = OffsetInTop(hwnd);
  QRect r(offset, w->parent ? w->rect.size() : w->image.size());
  WindowRecord* a = w;
  while (a && a->parent) {
    WindowRecord* p = Win(a->parent);
    if (!p) break;
    QPoint po = OffsetInTop(a->parent);
    r &= QRect(po, p->parent ? p->rect.size() : p->image.size());
    a = p;
  }
  QRegion region(r);
  if (w->style & WS_CLIPCHILDREN) {
    for (HWND c : w->children) {
      WindowRecord* cw = Win(c);
      if (cw && cw->visible) region -= QRect(offset + cw->rect.topLeft(), cw->rect.size());
    }
  }
  return region;
}

void RefreshTop(WindowRecord* top, const QRect& rectInTop) {
  if (!top || !top->widget) return;
  top->widget->update(rectInTop);
}

HWND WindowOfWidget(const QObject* widget) {
  for (const QObject* o = widget; o; o = o->parent()) {
    QVariant v = o->property("numiraWindow");
    if (v.isValid()) {
      HWND h(v.toInt());
      if (Win(h)) return h;
    }
  }
  return HWND();
}

QWidget* ParentWidgetFor(WindowRecord* w) {
  WindowRecord* p = w ? Win(w->parent) : nullptr;
  return p ? p->widget.data() : nullptr;
}

bool CanRaise() {
  return QGuiApplication::platformName() != "offscreen";
}

void LayoutFrame(WindowRecord* w) {
  if (!w || !w->frame || !w->widget) return;
  int menuHeight = 0;
  if (w->menuBar) {
    menuHeight = w->menuBar->sizeHint().height();
    w->menuBar->setGeometry(0, 0, w->frame->width(), menuHeight);
  }
  QRect client(0, menuHeight, w->frame->width(), std::max(0, w->frame->height() - menuHeight));
  if (w->widget->geometry() != client) w->widget->setGeometry(client);
  ClientResized(w);
}

void NotifySize(WindowRecord* w, bool force) {
  if (!w) return;
  QSize s = w->parent ? w->rect.size() : (w->widget ? w->widget->size() : QSize());
  WPARAM kind = w->iconic ? SIZE_MINIMIZED : (w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
  if (!force && s.width() == w->sentWidth && s.height() == w->sentHeight) return;
  w->sentWidth = static_cast<int16_t>(s.width());
  w->sentHeight = static_cast<int16_t>(s.height());
  HWND h = w->handle;
  if (kind == SIZE_MINIMIZED) {
    SendMessage(h, WM_SIZE, kind, 0);
  } else {
    SendMessage(h, WM_SIZE, kind,
                MAKELPARAM(static_cast<WORD>(s.width()), static_cast<WORD>(s.height())));
  }
}

void ClientResized(WindowRecord* w) {
  if (!w || !w->widget || w->parent) return;
  QSize s = w->widget->size();
  if (w->image.size() != s && s.width() > 0 && s.height() > 0) {
    QImage image(s, QImage::Format_RGB32);
    image.fill(Qt::white);
    if (!w->image.isNull()) {
      QPainter p(&image);
      p.drawImage(0, 0, w->image);
    }
    w->image = image;
    InvalidateRect(w->handle, nullptr, TRUE);
  }
  if (!w->iconic) NotifySize(w, false);
}

void MouseOver(HWND hwnd, int hitTest, UINT mouseMessage) {
  WindowRecord* w = Win(hwnd);
  if (!w) return;
  Service().hoverWidget = w->widget ? w->widget.data() : w->frame.data();
  SendMessage(hwnd, WM_SETCURSOR, static_cast<WPARAM>(hwnd),
              MAKELPARAM(static_cast<WORD>(hitTest), static_cast<WORD>(mouseMessage)));
}

void ApplyCursor(const QCursor& cursor) {
  if (QWidget* target = Service().hoverWidget.data()) {
    target->setCursor(cursor);
    return;
  }
  for (HWND t : Service().topLevels) {
    if (WindowRecord* w = Win(t)) {
      if (w->widget) w->widget->setCursor(cursor);
    }
  }
}

void QtFocusChanged(HWND hwnd) {
  if (Service().settingQtFocus || Service().focus == hwnd) return;
  PostInput(hwnd, kMsgQtFocus, 0, static_cast<LPARAM>(Service().focusSerial));
}

uint32_t FocusSerial() {
  return Service().focusSerial;
}

void RegisterBuiltinClasses() {
  static bool done = false;
  if (done) return;
  done = true;
  struct Builtin {
    const char* name;
    WNDPROC proc;
    UINT style;
  };
  static const Builtin kBuiltins[] = {
      {"BUTTON", ButtonProc, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS},
      {"STATIC", StaticProc, CS_HREDRAW | CS_VREDRAW},
      {"EDIT", EditProc, CS_DBLCLKS},
      {"LISTBOX", ListBoxProc, CS_DBLCLKS},
      {"#32770", DialogWindowProc, 0},
  };
  for (const Builtin& b : kBuiltins) {
    auto c = std::make_unique<ClassRecord>();
    c->name = b.name;
    c->builtin = true;
    c->wc.style = b.style;
    c->wc.lpfnWndProc = b.proc;
    c->wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
    Service().classes.push_back(std::move(c));
  }
}

QImage IconImage(HICON icon) {
  IconRecord* r = Icons().Get(icon.id);
  return r ? r->image : QImage();
}

void MakeClientWidget(WindowRecord* w) {
  if (w->widget) return;
  if (w->parent) {
    QWidget* parent = ParentWidgetFor(w);
    w->widget = new ClientWidget(w->handle, parent, false);
    w->widget->setGeometry(w->rect);
    if (w->visible) w->widget->show();
  }
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Classes ------------------------------------------------------------------------------------

ATOM RegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName)) {
    return 0;
  }
  RegisterBuiltinClasses();
  if (FindClass(wc->lpszClassName)) return 0;
  auto c = std::make_unique<ClassRecord>();
  c->name = wc->lpszClassName;
  c->wc = *wc;
  c->wc.lpszClassName = nullptr;
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) {
    c->menuName = wc->lpszMenuName;
    c->wc.lpszMenuName = nullptr;
  }
  Service().classes.push_back(std::move(c));
  return static_cast<ATOM>(0xC000 + Service().classes.size());
}

BOOL UnregisterClass(const char* className, HINSTANCE) {
  ClassRecord* c = FindClass(className);
  if (!c || c->builtin) return FALSE;
  for (auto& [id, w] : Windows().All()) {
    if (w->cls == c) return FALSE;
  }
  auto& list = Service().classes;
  list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }),
             list.end());
  return TRUE;
}

BOOL GetClassInfo(HINSTANCE, const char* className, WNDCLASS* out) {
  RegisterBuiltinClasses();
  ClassRecord* c = FindClass(className);
  if (!c || !out) return FALSE;
  *out = c->wc;
  out->lpszClassName = className;
  out->lpszMenuName = c->menuName.empty() ? nullptr : c->menuName.c_str();
  return TRUE;
}

WORD GetClassWord(HWND hwnd, int index) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->cls) return 0;
  switch (index) {
    case GCW_HCURSOR:
      return w->cls->wc.hCursor.id;
    case GCW_HICON:
      return w->cls->wc.hIcon.id;
    case GCW_HBRBACKGROUND:
      return w->cls->wc.hbrBackground.id;
  }
  return 0;
}

WORD SetClassWord(HWND hwnd, int index, WORD value) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->cls) return 0;
  WORD old = GetClassWord(hwnd, index);
  switch (index) {
    case GCW_HCURSOR:
      w->cls->wc.hCursor = HCURSOR(value);
      break;
    case GCW_HICON:
      w->cls->wc.hIcon = HICON(value);
      break;
    case GCW_HBRBACKGROUND:
      w->cls->wc.hbrBackground = HBRUSH(value);
      break;
  }
  return old;
}

int GetClassName(HWND hwnd, char* out, int size) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->cls || !out || size <= 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(w->cls->name.size()));
  memcpy(out, w->cls->name.data(), n);
  out[n] = 0;
  return n;
}

// --- Creation and destruction -------------------------------------------------------------------

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  if (!QApplication::instance()) return HWND();
  RegisterBuiltinClasses();
  ClassRecord* cls = FindClass(className);
  if (!cls) return HWND();
  bool child = style & WS_CHILD;
  if (child && !Win(parent)) return HWND();

  auto record = std::make_unique<WindowRecord>();
  WindowRecord* w = record.get();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->text = title ? title : "";
  w->instance = instance ? instance : cls->wc.hInstance;
  w->enabled = !(style & WS_DISABLED);
  w->cursor = cls->wc.hCursor;
  if (child) {
    w->parent = parent;
    w->id = menuOrId.id;
  } else {
    WindowRecord* top = TopOf(parent);
    w->owner = top ? top->handle : HWND();
  }
  if (x == CW_USEDEFAULT) x = 16, y = 16;
  if (width == CW_USEDEFAULT) width = 400, height = 300;
  uint16_t id = Windows().Add(std::move(record));
  if (!id) return HWND();
  HWND h(id);
  w->handle = h;

  if (child) {
    w->rect = QRect(x, y, std::max(0, width), std::max(0, height));
    Win(parent)->children.push_back(h);
  } else {
    Service().topLevels.push_back(h);
    auto* frame = new FrameWidget(h);
    w->frame = frame;
    Qt::WindowFlags flags = Qt::Window;
    if (style & WS_POPUP)
      flags = (style & WS_CAPTION) ? Qt::Dialog : (Qt::Tool | Qt::FramelessWindowHint);
    if (!(style & WS_CAPTION) && !(style & WS_POPUP)) flags = Qt::Window;
    frame->setWindowFlags(flags);
    frame->setWindowTitle(ToUnicode(w->text.c_str(), -1, ANSI_CHARSET));
    w->widget = new ClientWidget(h, frame, true);
    frame->move(x, y);
    frame->resize(std::max(1, width), std::max(1, height));
  }

  CREATESTRUCT cs;
  cs.lpCreateParams = param;
  cs.hInstance = w->instance;
  cs.hMenu = menuOrId;
  cs.hwndParent = parent;
  cs.x = static_cast<int16_t>(x);
  cs.y = static_cast<int16_t>(y);
  cs.cx = static_cast<int16_t>(width);
  cs.cy = static_cast<int16_t>(height);
  cs.style = style;
  cs.lpszName = title;
  cs.lpszClass = className;

  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    SendNcDestroyAndRemove(h);
    return HWND();
  }
  w = Win(h);
  if (!w) return HWND();
  if (child && !w->widget) MakeClientWidget(w);

  if (!child) {
    HMENU menu = menuOrId;
    if (!menu && !cls->menuName.empty()) menu = LoadMenu(w->instance, cls->menuName.c_str());
    if (menu) SetMenu(h, menu);
    MINMAXINFO mmi;
    QRect screen = ScreenRect();
    mmi.ptMaxSize = {static_cast<int16_t>(screen.width()), static_cast<int16_t>(screen.height())};
    mmi.ptMaxTrackSize = mmi.ptMaxSize;
    mmi.ptMinTrackSize = {100, 40};
    SendMessage(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if ((w = Win(h)) && w->frame) {
      w->frame->setMinimumSize(std::max<int>(1, mmi.ptMinTrackSize.x),
                               std::max<int>(1, mmi.ptMinTrackSize.y));
    }
  }

  if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    return HWND();
  }
  if (!(w = Win(h))) return HWND();
  if (!child) {
    LayoutFrame(w);
  }
  NotifySize(w, true);
  if (!(w = Win(h))) return HWND();
  if (style & WS_VISIBLE) ShowWindow(h, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
  return h;
}

BOOL DestroyWindow(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  if (w->destroying) return TRUE;
  w->destroying = true;
  if (!w->parent) {
    std::vector<HWND> owned;
    for (HWND t : Service().topLevels) {
      WindowRecord* o = Win(t);
      if (o && o->owner == hwnd) owned.push_back(t);
    }
    for (HWND o : owned)
      DestroyWindow(o);
  }
  ClipboardOwnerDestroyed(hwnd);
  if (HWND f = Service().focus; f && (f == hwnd || IsChildOf(f, hwnd))) {
    Service().focus = HWND();
  }
  if ((w = Win(hwnd)) && w->visible) {
    if (w->frame)
      w->frame->hide();
    else if (w->widget)
      w->widget->hide();
    w->visible = false;
  }
  SendDestroy(hwnd);
  SendNcDestroyAndRemove(hwnd);
  return TRUE;
}

BOOL IsWindow(HWND hwnd) {
  if (hwnd.id == kDesktopId) return TRUE;
  return Win(hwnd) || IsRemote(hwnd) ? TRUE : FALSE;
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(hwnd, message, wParam, lParam) : 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      if (w->frame) w->frame->setWindowTitle(ToUnicode(w->text.c_str(), -1, ANSI_CHARSET));
      return TRUE;
    }
    case WM_GETTEXT: {
      char* out = reinterpret_cast<char*>(lParam);
      if (!out || wParam == 0) return 0;
      int n = std::min<int>(wParam - 1, static_cast<int>(w->text.size()));
      memcpy(out, w->text.data(), n);
      out[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = w->cls ? w->cls->wc.hbrBackground : HBRUSH();
      if (!brush) return 0;
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(HDC(wParam), &r, brush);
      return 1;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_SYSCOMMAND:
      switch (wParam & 0xFFF0) {
        case SC_MINIMIZE:
          ShowWindow(hwnd, SW_MINIMIZE);
          return 0;
        case SC_MAXIMIZE:
          ShowWindow(hwnd, SW_SHOWMAXIMIZED);
          return 0;
        case SC_RESTORE:
          ShowWindow(hwnd, SW_RESTORE);
          return 0;
        case SC_CLOSE:
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
      }
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == 0x73 /* F4 */ && !w->parent) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SETCURSOR: {
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      int hit = static_cast<int16_t>(LOWORD(lParam));
      if (hit == HTCLIENT && w->cursor) {
        SetCursor(w->cursor);
        return TRUE;
      }
      if (!w->parent) SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
      return FALSE;
    }
    case WM_CTLCOLOR: {
      HDC dc(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      return static_cast<LRESULT>(static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    case WM_ICONERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      FillRect(HDC(wParam), &r, GetStockObject(GRAY_BRUSH));
      return 1;
    }
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_SETFONT:
      w->font = HFONT(wParam);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return w->font.id;
    case WM_QUERYDRAGICON:
      return w->cls ? w->cls->wc.hIcon.id : 0;
  }
  return 0;
}

// --- Geometry and showing -----------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  BOOL wasVisible = w->visible ? TRUE : FALSE;
  if (w->parent) {
    bool show = command != SW_HIDE;
    if (w->visible != show) {
      w->visible = show;
      if (w->widget) w->widget->setVisible(show);
      if (WindowRecord* p = Win(w->parent)) {
        InvalidateTree(p, QRegion(w->rect), true);
      }
    }
    return wasVisible;
  }
  QWidget* f = w->frame;
  if (!f) return wasVisible;
  switch (command) {
    case SW_HIDE:
      f->hide();
      w->visible = false;
      return wasVisible;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      f->showMinimized();
      w->iconic = true;
      w->zoomed = false;
      break;
    case SW_SHOWMAXIMIZED:
      f->showMaximized();
      w->iconic = false;
      w->zoomed = true;
      break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
      f->showNormal();
      w->iconic = false;
      w->zoomed = false;
      break;
    default:
      if (w->iconic)
        f->showMinimized();
      else
        f->show();
      break;
  }
  if (command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE &&
      !w->iconic) {
    if (QGuiApplication::platformName() != "offscreen") f->raise();
    f->activateWindow();
  }
  if (!wasVisible && w->owner) {
    WindowRecord* o = Win(w->owner);
    if (o && o->frame && o->frame->windowHandle() && f->windowHandle()) {
      f->windowHandle()->setTransientParent(o->frame->windowHandle());
    }
  }
  w->visible = true;
  LayoutFrame(w);
  if (!(w = Win(hwnd))) return wasVisible;
  NotifySize(w, false);
  if (!wasVisible) InvalidateRect(hwnd, nullptr, TRUE);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  while (w) {
    if (!w->visible) return FALSE;
    w = Win(w->parent);
  }
  return hwnd.id == kDesktopId || Win(hwnd) ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
  if (IsRemote(hwnd)) return RemoteIsIconic(hwnd) ? TRUE : FALSE;
  WindowRecord* w = Win(hwnd);
  return w && w->iconic ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  return w && w->zoomed ? TRUE : FALSE;
}

namespace {

QSize FrameDecoration(QWidget* f) {
  if (!f || !f->isVisible()) return QSize(0, 0);
  return f->frameGeometry().size() - f->size();
}

void PlaceWindow(WindowRecord* w, int x, int y, int width, int height, bool move, bool size) {
  HWND h = w->handle;
  if (w->parent) {
    QRect old = w->rect;
    QRect r = old;
    if (move) r.moveTo(x, y);
    if (size) r.setSize(QSize(std::max(0, width), std::max(0, height)));
    if (r == old) return;
    w->rect = r;
    if (w->widget) w->widget->setGeometry(r);
    if (WindowRecord* p = Win(w->parent)) {
      QRegion exposed = QRegion(old) + QRegion(r);
      InvalidateTree(p, exposed, true);
    }
    if (r.size() != old.size()) {
      NotifySize(w, false);
      if ((w = Win(h))) InvalidateRect(h, nullptr, TRUE);
    }
    return;
  }
  QWidget* f = w->frame;
  if (!f) return;
  QSize deco = FrameDecoration(f);
  if (move) f->move(x, y);
  if (size) f->resize(std::max(1, width - deco.width()), std::max(1, height - deco.height()));
  LayoutFrame(w);
}

}  // namespace

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  PlaceWindow(w, x, y, width, height, true, true);
  if (repaint && (w = Win(hwnd)) && !w->parent) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (IsRemote(hwnd)) return RemoteSetWindowPos(hwnd, flags) ? TRUE : FALSE;
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  bool move = !(flags & SWP_NOMOVE), size = !(flags & SWP_NOSIZE);
  if (move || size) {
    RECT r;
    GetWindowRect(hwnd, &r);
    if (w->parent) {
      if (!move) x = w->rect.x(), y = w->rect.y();
      if (!size) width = w->rect.width(), height = w->rect.height();
    } else {
      if (!move) x = r.left, y = r.top;
      if (!size) width = r.right - r.left, height = r.bottom - r.top;
    }
    PlaceWindow(w, x, y, width, height, move, size);
  }
  if (!(w = Win(hwnd))) return FALSE;
  if (!(flags & SWP_NOZORDER) && w->frame) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      bool on = insertAfter == HWND_TOPMOST;
      if (w->topmost != on) {
        w->topmost = on;
        bool wasVisible = w->frame->isVisible();
        w->frame->setWindowFlag(Qt::WindowStaysOnTopHint, on);
        if (wasVisible) w->frame->show();
      }
    } else if (insertAfter == HWND_TOP) {
      if (CanRaise()) w->frame->raise();
    } else if (insertAfter == HWND_BOTTOM) {
      w->frame->lower();
    }
  }
  if (flags & SWP_SHOWWINDOW) {
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  } else if (flags & SWP_HIDEWINDOW) {
    ShowWindow(hwnd, SW_HIDE);
  }
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  WindowRecord* w = TopOf(hwnd);
  if (!w || !w->frame) return FALSE;
  if (CanRaise()) w->frame->raise();
  w->frame->activateWindow();
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return FALSE;
  auto set = [rect](const QRect& r) {
    rect->left = static_cast<int16_t>(r.left());
    rect->top = static_cast<int16_t>(r.top());
    rect->right = static_cast<int16_t>(r.left() + r.width());
    rect->bottom = static_cast<int16_t>(r.top() + r.height());
  };
  if (hwnd.id == kDesktopId) {
    set(ScreenRect());
    return TRUE;
  }
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  if (w->parent) {
    POINT p{static_cast<int16_t>(w->rect.x()), static_cast<int16_t>(w->rect.y())};
    ClientToScreen(w->parent, &p);
    set(QRect(p.x, p.y, w->rect.width(), w->rect.height()));
    return TRUE;
  }
  if (!w->frame) return FALSE;
  set(w->frame->isVisible() ? w->frame->frameGeometry() : w->frame->geometry());
  return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
  if (!rect) return FALSE;
  *rect = RECT{};
  if (hwnd.id == kDesktopId) {
    QRect s = ScreenRect();
    rect->right = static_cast<int16_t>(s.width());
    rect->bottom = static_cast<int16_t>(s.height());
    return TRUE;
  }
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  QSize s = w->parent ? w->rect.size() : (w->widget ? w->widget->size() : QSize());
  rect->right = static_cast<int16_t>(s.width());
  rect->bottom = static_cast<int16_t>(s.height());
  return TRUE;
}

void ClientToScreen(HWND hwnd, POINT* point) {
  WindowRecord* top = TopOf(hwnd);
  if (!point || !top || !top->widget) return;
  QPoint origin = top->widget->mapToGlobal(QPoint(0, 0)) + OffsetInTop(hwnd);
  point->x = static_cast<int16_t>(point->x + origin.x());
  point->y = static_cast<int16_t>(point->y + origin.y());
}

void ScreenToClient(HWND hwnd, POINT* point) {
  WindowRecord* top = TopOf(hwnd);
  if (!point || !top || !top->widget) return;
  QPoint origin = top->widget->mapToGlobal(QPoint(0, 0)) + OffsetInTop(hwnd);
  point->x = static_cast<int16_t>(point->x - origin.x());
  point->y = static_cast<int16_t>(point->y - origin.y());
}

HWND GetDesktopWindow() {
  return HWND(kDesktopId);
}

HWND GetParent(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w) return HWND();
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowRecord* w = Win(hwnd);
  if (!w) return HWND();
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? HWND() : w->children.front();
  const std::vector<HWND>& siblings = w->parent ? Win(w->parent)->children : Service().topLevels;
  if (relation == GW_HWNDFIRST) return siblings.empty() ? HWND() : siblings.front();
  if (relation == GW_HWNDNEXT) {
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    if (it != siblings.end() && ++it != siblings.end()) return *it;
  }
  return HWND();
}

HWND FindWindow(const char* className, const char* title) {
  for (HWND t : Service().topLevels) {
    WindowRecord* w = Win(t);
    if (!w || w->destroying) continue;
    if (className && !SameName(w->cls->name, className)) continue;
    if (title && w->text != title) continue;
    return t;
  }
  return FindRemoteWindow(className, title);
}

WORD GetWindowWord(HWND hwnd, int index) {
  if (IsRemote(hwnd)) return RemoteWindowWord(hwnd, index);
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE:
      return w->instance.id;
    case GWW_ID:
      return w->id;
    case GWW_HWNDPARENT:
      return (w->parent ? w->parent : w->owner).id;
  }
  return 0;
}

int GetDlgCtrlID(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  return w ? w->id : 0;
}

DWORD GetWindowStyle(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  DWORD s = w->style;
  if (w->visible) s |= WS_VISIBLE;
  if (!w->enabled) s |= WS_DISABLED;
  if (w->iconic) s |= WS_MINIMIZE;
  return s;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!Win(hwnd)) return FALSE;
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return TRUE;
}

int GetWindowText(HWND hwnd, char* out, int size) {
  if (!out || size <= 0) return 0;
  out[0] = 0;
  if (!Win(hwnd)) return 0;
  return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(std::min(size, 0xFFFF)),
                                      reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND hwnd) {
  return Win(hwnd) ? static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0)) : 0;
}

// --- State and focus ----------------------------------------------------------------------------

BOOL EnableWindow(HWND hwnd, BOOL enable) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  BOOL wasDisabled = w->enabled ? FALSE : TRUE;
  bool on = enable != FALSE;
  if (w->enabled == on) return wasDisabled;
  w->enabled = on;
  if (!on && Service().focus && (Service().focus == hwnd || IsChildOf(Service().focus, hwnd))) {
    SetFocus(HWND());
  }
  if ((w = Win(hwnd))) {
    if (w->frame)
      w->frame->setEnabled(on);
    else if (w->widget)
      w->widget->setEnabled(on);
    SendMessage(hwnd, WM_ENABLE, on ? 1 : 0, 0);
    if (w->parent) InvalidateRect(hwnd, nullptr, TRUE);
  }
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  return w && w->enabled ? TRUE : FALSE;
}

HWND SetFocus(HWND hwnd) {
  WindowService& s = Service();
  if (hwnd && !Win(hwnd)) return HWND();
  HWND old = s.focus;
  ++s.focusSerial;
  if (hwnd == old) return old;
  s.focus = hwnd;
  if (old && Win(old)) SendMessage(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd), 0);
  if (s.focus != hwnd) return old;
  if (WindowRecord* w = Win(hwnd)) {
    if (w->widget) {
      s.settingQtFocus = true;
      // Focus in another top-level window activates that window, as the keyboard follows it.
      WindowRecord* top = TopOf(hwnd);
      if (top && top->frame && top->frame->isVisible() && !top->frame->isActiveWindow()) {
        top->frame->activateWindow();
      }
      w->widget->setFocus(Qt::OtherFocusReason);
      s.settingQtFocus = false;
    }
    SendMessage(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
  }
  return old;
}

HWND GetFocus() {
  HWND f = Service().focus;
  return Win(f) ? f : HWND();
}

HWND GetActiveWindow() {
  for (HWND t : Service().topLevels) {
    WindowRecord* w = Win(t);
    if (w && w->frame && w->frame->isActiveWindow()) return t;
  }
  WindowRecord* f = TopOf(Service().focus);
  return f ? f->handle : HWND();
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  WindowRecord* w = TopOf(hwnd);
  if (w && w->frame) {
    if (CanRaise()) w->frame->raise();
    w->frame->activateWindow();
    WindowRecord* f = TopOf(Service().focus);
    if (f != w) SetFocus(w->handle);
  }
  return old;
}

HWND GetLastActivePopup(HWND hwnd) {
  if (!Win(hwnd)) return hwnd;
  HWND found = hwnd;
  for (HWND t : Service().topLevels) {
    WindowRecord* w = Win(t);
    if (w && w->owner == hwnd && w->visible && !w->destroying) found = t;
  }
  return found;
}

HWND SetCapture(HWND hwnd) {
  HWND old = Service().capture;
  Service().capture = hwnd;
  return old;
}

void ReleaseCapture() {
  Service().capture = HWND();
}

// --- Cursors and icons --------------------------------------------------------------------------

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  static std::map<std::string, uint16_t> loaded;
  std::string key;
  QCursor cursor;
  if (!name) return HCURSOR();
  if (IS_INTRESOURCE(name)) {
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    key = "#" + std::to_string(id) + (instance ? "i" : "");
    if (instance) return HCURSOR();
    switch (id) {
      case 32512:
        cursor = QCursor(Qt::ArrowCursor);
        break;
      case 32513:
        cursor = QCursor(Qt::IBeamCursor);
        break;
      case 32514:
        cursor = QCursor(Qt::WaitCursor);
        break;
      case 32515:
        cursor = QCursor(Qt::CrossCursor);
        break;
      default:
        return HCURSOR();
    }
  } else {
    key = QString::fromLatin1(name).toLower().toStdString();
  }
  if (auto it = loaded.find(key); it != loaded.end() && Cursors().Get(it->second)) {
    return HCURSOR(it->second);
  }
  if (!IS_INTRESOURCE(name)) {
    QImage image = LoadResourceImage("cursors", name);
    if (image.isNull()) return HCURSOR();
    QStringList hot = image.text("HotSpot").split(',');
    int hx = hot.size() == 2 ? hot[0].toInt() : 0, hy = hot.size() == 2 ? hot[1].toInt() : 0;
    cursor = QCursor(QPixmap::fromImage(image), hx, hy);
  }
  auto record = std::make_unique<CursorRecord>();
  record->cursor = cursor;
  record->shared = true;
  uint16_t id = Cursors().Add(std::move(record));
  loaded[key] = id;
  return HCURSOR(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Service().currentCursor;
  Service().currentCursor = cursor;
  CursorRecord* r = Cursors().Get(cursor.id);
  ApplyCursor(r ? r->cursor : QCursor(Qt::BlankCursor));
  return old;
}

HCURSOR GetCursor() {
  return Service().currentCursor;
}

BOOL DestroyCursor(HCURSOR cursor) {
  // Shared cursors (standard and resource ones) stay: the next load answers the same handle.
  return Cursors().Get(cursor.id) ? TRUE : FALSE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  QPoint p = QCursor::pos();
  point->x = static_cast<int16_t>(p.x());
  point->y = static_cast<int16_t>(p.y());
  return TRUE;
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
  static std::map<std::string, uint16_t> loaded;
  if (!name) return HICON();
  QImage image;
  std::string key;
  if (IS_INTRESOURCE(name)) {
    if (instance) return HICON();
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    key = "#" + std::to_string(id);
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    switch (id) {
      case 32513:
        sp = QStyle::SP_MessageBoxCritical;
        break;
      case 32514:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
      case 32515:
        sp = QStyle::SP_MessageBoxWarning;
        break;
      case 32512:
        sp = QStyle::SP_ComputerIcon;
        break;
    }
    if (auto it = loaded.find(key); it != loaded.end()) return HICON(it->second);
    image = QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage();
  } else {
    key = QString::fromLatin1(name).toLower().toStdString();
    if (auto it = loaded.find(key); it != loaded.end()) return HICON(it->second);
    image = LoadResourceImage("icons", name);
  }
  if (image.isNull()) return HICON();
  auto record = std::make_unique<IconRecord>();
  record->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  uint16_t id = Icons().Add(std::move(record));
  loaded[key] = id;
  return HICON(id);
}

BOOL DestroyIcon(HICON icon) {
  return Icons().Get(icon.id) ? TRUE : FALSE;
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return ScreenRect().width();
    case SM_CYSCREEN:
      return ScreenRect().height();
    case SM_CYCAPTION:
      return 20;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CYMENU:
      return 20;
  }
  return 0;
}
