// Window geometry, showing, state and focus: sizes and places of frames and children, WM_SIZE,
// showing and hiding, enabling, the focus and the active window, capture, screen metrics.
#include <QApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/gdi_internal.h"
#include "platform/instance_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/test_hooks_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {

// Moves, sizes, shows and focuses windows by driving their Qt widgets and keeping the window
// records in step. A top-level window has a frame around its menu bar and client widget; a child
// is placed by the rectangle in its record, relative to its parent's client area. A new frame size
// runs through LayoutFrame to ClientResized, which remakes the backing image, and on to
// NotifySize, which sends WM_SIZE. A handler may destroy its window, so code that goes on after a
// message looks the record up again. The focus is kept in the window service with a serial number
// that SetFocus raises.
QRect ScreenRect() {
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect r = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  // An override replaces the screen's width or height only when it is above zero, each on its own.
  int w = ScreenCapsOverride(HORZRES), h = ScreenCapsOverride(VERTRES);
  if (w > 0) r.setWidth(w);
  if (h > 0) r.setHeight(h);
  return r;
}

// Callers ask this before raising a frame, so nothing is restacked on the offscreen platform.
bool CanRaise() {
  return QGuiApplication::platformName() != "offscreen";
}

// Raises the frame of `w` and then, when `w` is a window of its own (no owner: an owned window
// stays above its owner), every visible topmost window above it: without a window manager
// nothing else keeps the topmost band on top.
void RaiseFrame(WindowRecord* w) {
  QWidget* f = w->frame;
  f->raise();
  if (w->owner) return;
  for (HWND h : AllWindowsInOrder()) {
    WindowRecord* t = Win(h);
    if (t && t->topmost && t->frame && t->frame != f && t->frame->isVisible()) t->frame->raise();
  }
}

bool HasCaption(DWORD style) {
  // WS_CAPTION is made of two bits, one of them WS_BORDER. Testing for any bit would take a plain
  // bordered window for a captioned one.
  return (style & WS_CAPTION) == WS_CAPTION;
}

namespace {

// A popup without a caption is the kind that counts as having no frame from the window manager:
// GetWindowRect adds no assumed margins to it, and OwnBorder may give it a border.
bool Undecorated(DWORD style) {
  return (style & WS_POPUP) && !HasCaption(style);
}

int MenuHeight(const WindowRecord* w) {
  return w->menuBar ? w->menuBar->sizeHint().height() : 0;
}

}  // namespace

int OwnBorder(const WindowRecord* w) {
  // The one pixel is kept free inside the frame widget. LayoutFrame takes it off each side and
  // SetClientSize adds it back, so both must use this same value.
  return !w->parent && Undecorated(w->style) && (w->style & WS_BORDER) ? 1 : 0;
}

void LayoutFrame(WindowRecord* w) {
  if (!w || !w->frame || !w->widget) return;
  const int menuHeight = MenuHeight(w), border = OwnBorder(w);
  // For a frame of 200 by 100 with a border of 1 and a menu of 20, the inside is 198 by 98 at (1,
  // 1), and the client gets 198 by 78 at (1, 21).
  const QRect inside = w->frame->rect().marginsRemoved(QMargins(border, border, border, border));
  if (w->menuBar) w->menuBar->setGeometry(inside.x(), inside.y(), inside.width(), menuHeight);
  QRect client(inside.x(), inside.y() + menuHeight, std::max(0, inside.width()),
               std::max(0, inside.height() - menuHeight));
  if (w->widget->geometry() != client) {
    LeaveStore(w, true);  // the client area moves in the store, or the store is made anew
    w->widget->setGeometry(client);
  }
  // Called even when the geometry stayed the same, as the pixel ratio may have changed or the size
  // may not have been sent yet.
  ClientResized(w);
}

void SetClientSize(WindowRecord* w, QSize client) {
  if (!w || !w->frame) return;
  const int border = OwnBorder(w);
  // A size asked for the client replaces an outer size still waiting for the frame to be known.
  // Left in place, it would make FrameChanged resize the window again later.
  w->pendingOuterSize = QSize();
  // The reverse of LayoutFrame: a client of 198 by 78 with a menu of 20 and a border of 1 needs a
  // frame of 200 by 100.
  w->frame->resize(std::max(1, client.width() + 2 * border),
                   std::max(1, client.height() + MenuHeight(w) + 2 * border));
  LayoutFrame(w);
}

void NotifySize(WindowRecord* w, bool force) {
  if (!w) return;
  QSize s = w->parent ? w->rect.size() : (w->widget ? w->widget->size() : QSize());
  WPARAM kind = w->iconic ? SIZE_MINIMIZED : (w->zoomed ? SIZE_MAXIMIZED : SIZE_RESTORED);
  // Qt and the methods here can report one change several times, so a size already sent is dropped
  // unless the caller forces it.
  if (!force && s.width() == w->sentWidth && s.height() == w->sentHeight) return;
  // Stored before the message is sent: a handler that resizes the window comes back here, and must
  // be compared with this size and not the one before.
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

QSize ImageSize(const QImage& image) {
  // The size in logical coordinates: 300 by 150 pixels at a ratio of 1.5 is 200 by 100.
  return image.deviceIndependentSize().toSize();
}

// The backing image follows the client widget's size and the device pixel ratio of its screen, so
// that text and lines are drawn at the screen's resolution while every caller keeps the logical
// coordinates.
void ClientResized(WindowRecord* w) {
  if (!w || !w->widget || w->parent) return;
  QSize s = w->widget->size();
  const qreal ratio = w->widget->devicePixelRatioF();
  // An empty client keeps the old image, so its contents are still there when the window grows
  // again.
  if ((ImageSize(w->image) != s || w->image.devicePixelRatio() != ratio) && s.width() > 0 &&
      s.height() > 0) {
    LeaveStore(w, true);
    QImage image(s * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // What was drawn before is carried over to the top left corner, so the window does not flash
    // white before it is repainted. The area gained stays white until then.
    if (!w->image.isNull()) {
      QPainter p(&image);
      p.drawImage(0, 0, w->image);
    }
    ForgetCanvasesOn(&w->image, HWND());  // their painters are on the image being replaced
    w->image = image;
    InvalidateRect(w->handle, nullptr, TRUE);
  }
  // While the window is minimised its size is not reported from here; ShowWindow calls NotifySize
  // itself.
  if (!w->iconic) NotifySize(w, false);
}

void QtFocusChanged(HWND hwnd) {
  // Skipped while SetFocus or ApplyQtFocus is moving Qt's focus, as the change is then only an
  // echo of the program's own.
  if (Windowing().settingQtFocus || Windowing().focus == hwnd) return;
  // Posted and not acted on at once. The serial number lets the receiver tell, by comparing it
  // with FocusSerial, whether SetFocus has run since and made the report out of date.
  PostInput(hwnd, kMsgQtFocus, 0, static_cast<LPARAM>(Windowing().focusSerial));
}

uint32_t FocusSerial() {
  return Windowing().focusSerial;
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Geometry and showing -----------------------------------------------------------------------

BOOL ShowWindow(HWND hwnd, int command) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  // The result is whether the window showed before the call, not whether the call worked.
  BOOL wasVisible = w->visible ? TRUE : FALSE;
  // A child has no states of its own here: every command but SW_HIDE shows it. The parent repaints
  // the area either way, to draw the child or what was behind it.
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
  const bool activate =
      command != SW_SHOWNA && command != SW_SHOWNOACTIVATE && command != SW_SHOWMINNOACTIVE;
  // Without it a window manager gives the newly mapped window the keyboard all the same.
  if (command != SW_HIDE) f->setAttribute(Qt::WA_ShowWithoutActivating, !activate);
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
    // SW_SHOW and the other plain commands keep the state, so a minimised window is shown
    // minimised and not restored.
    default:
      if (w->iconic)
        f->showMinimized();
      else
        f->show();
      break;
  }
  if (activate && !w->iconic) {
    if (QGuiApplication::platformName() != "offscreen") RaiseFrame(w);
    f->activateWindow();
  }
  // The owner is made known to the window manager, which can then keep this window with it. The
  // native window handles may not exist before showing, so this has to come after the switch.
  if (!wasVisible && w->owner) {
    WindowRecord* o = Win(w->owner);
    if (o && o->frame && o->frame->windowHandle() && f->windowHandle()) {
      f->windowHandle()->setTransientParent(o->frame->windowHandle());
    }
  }
  w->visible = true;
  LayoutFrame(w);
  // LayoutFrame may have sent WM_SIZE, and its handler may have destroyed the window.
  if (!(w = Win(hwnd))) return wasVisible;
  // For most commands LayoutFrame has just sent the size, and then this sends nothing more. It
  // matters for a minimised window, which ClientResized passes over.
  NotifySize(w, false);
  if (!wasVisible) InvalidateRect(hwnd, nullptr, TRUE);
  return wasVisible;
}

BOOL IsWindowVisible(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  // A window counts as visible only if all its parents are too. The owner of a top-level window is
  // not looked at.
  while (w) {
    if (!w->visible) return FALSE;
    w = Win(w->parent);
  }
  // The loop also ends at once for a handle without a record, so the desktop has to be told apart
  // from an unknown window here.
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
  // A hidden frame counts as having no decoration; PlaceWindow then keeps the wanted outer size
  // for later.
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
    // Nothing changed, so there is neither a repaint nor a message.
    if (r == old) return;
    w->rect = r;
    if (w->widget) w->widget->setGeometry(r);
    if (WindowRecord* p = Win(w->parent)) {
      // Both places need painting: the old one shows what was behind the child, the new one the
      // child itself.
      QRegion exposed = QRegion(old) + QRegion(r);
      InvalidateTree(p, exposed, true);
    }
    if (r.size() != old.size()) {
      NotifySize(w, false);
      // The WM_SIZE handler may have destroyed the child, so it is looked up again before it is
      // repainted.
      if ((w = Win(h))) InvalidateRect(h, nullptr, TRUE);
    }
    return;
  }
  QWidget* f = w->frame;
  if (!f) return;
  QSize deco = FrameDecoration(f);
  // For a top-level widget move() places the outer corner, frame included, while resize() counts
  // without the frame. This is why the decoration is taken off the size but not off the position.
  if (move) f->move(x, y);
  if (size) {
    f->resize(std::max(1, width - deco.width()), std::max(1, height - deco.height()));
    // Before the window shows, its frame is not known: the client is made smaller by it then.
    w->pendingOuterSize = f->isVisible() ? QSize() : QSize(width, height);
  }
  LayoutFrame(w);
}

}  // namespace

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  PlaceWindow(w, x, y, width, height, true, true);
  // PlaceWindow has already invalidated a child that moved or changed size, so only a top-level
  // window is left to do.
  if (repaint && (w = Win(hwnd)) && !w->parent) InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  if (IsRemote(hwnd)) return RemoteSetWindowPos(hwnd, flags) ? TRUE : FALSE;
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  // The steps run in a fixed order: place and size, then stacking, then showing or hiding. A
  // hidden window thus appears where it belongs and does not jump after it shows.
  bool move = !(flags & SWP_NOMOVE), size = !(flags & SWP_NOSIZE);
  if (move || size) {
    RECT r;
    GetWindowRect(hwnd, &r);
    // Values the flags exclude are filled in from the present ones. A child's come from its
    // record, because GetWindowRect answers in screen coordinates and a child is placed relative
    // to its parent.
    if (w->parent) {
      if (!move) x = w->rect.x(), y = w->rect.y();
      if (!size) width = w->rect.width(), height = w->rect.height();
    } else {
      if (!move) x = r.left, y = r.top;
      if (!size) width = r.right - r.left, height = r.bottom - r.top;
    }
    PlaceWindow(w, x, y, width, height, move, size);
  }
  // Placing the window may have sent WM_SIZE; if the handler destroyed it, the call fails here.
  if (!(w = Win(hwnd))) return FALSE;
  if (!(flags & SWP_NOZORDER) && w->frame) {
    if (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST) {
      bool on = insertAfter == HWND_TOPMOST;
      if (w->topmost != on) {
        w->topmost = on;
        // A window already made is told the new state as it is: changing the widget's flags
        // would hide it and make its native window anew, which the window manager unmaps,
        // forgets and manages again (at start-up, while the main window waits to be mapped).
        Qt::WindowFlags flags = w->frame->windowFlags();
        flags.setFlag(Qt::WindowStaysOnTopHint, on);
        if (QWindow* native = w->frame->windowHandle()) {
          // Overriding only records the flags on the widget, so that it agrees with the native
          // window, which gets them on the next line.
          w->frame->overrideWindowFlags(flags);
          native->setFlags(flags);
        } else {
          w->frame->setWindowFlags(flags);
        }
      }
    } else if (insertAfter == HWND_TOP) {
      if (CanRaise()) RaiseFrame(w);
    } else if (insertAfter == HWND_BOTTOM) {
      w->frame->lower();
    }
  }
  // Showing wins when both flags are given. SWP_NOACTIVATE picks the command that leaves the
  // active window alone.
  if (flags & SWP_SHOWWINDOW) {
    ShowWindow(hwnd, (flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
  } else if (flags & SWP_HIDEWINDOW) {
    ShowWindow(hwnd, SW_HIDE);
  }
  return TRUE;
}

BOOL BringWindowToTop(HWND hwnd) {
  // For a child, its top-level window is raised and activated.
  WindowRecord* w = TopOf(hwnd);
  if (!w || !w->frame) return FALSE;
  if (CanRaise()) RaiseFrame(w);
  w->frame->activateWindow();
  return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (!rect) return FALSE;
  auto set = [rect](const QRect& r) {
    rect->left = static_cast<int16_t>(r.left());
    rect->top = static_cast<int16_t>(r.top());
    // Right and bottom lie just outside the window: a left of 10 and a width of 100 give 110.
    // QRect::right() would give 109, so the width is added instead.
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
    // A child's rectangle is in its parent's client coordinates, so its corner is taken to the
    // screen through the parent.
    POINT p{static_cast<int16_t>(w->rect.x()), static_cast<int16_t>(w->rect.y())};
    ClientToScreen(w->parent, &p);
    set(QRect(p.x, p.y, w->rect.width(), w->rect.height()));
    return TRUE;
  }
  if (!w->frame) return FALSE;
  // A hidden window keeps the frame it showed with, so that the rectangle is of one kind whether
  // the window shows or not (the shut-down reads it after hiding the window).
  if (w->frame->isVisible()) FrameChanged(w);
  // Read after FrameChanged, which may resize the frame to an outer size that was waiting.
  const QRect client = w->frame->geometry();
  // Not shown yet, a captioned window has the frame the window manager gave the others.
  QMargins decoration = w->decoration;
  // A window without a caption of the popup kind keeps margins of zero.
  if (decoration.isNull() && !Undecorated(w->style)) decoration = Windowing().captionDecoration;
  set(w->frame->isVisible() ? w->frame->frameGeometry() : client.marginsAdded(decoration));
  return TRUE;
}

void platform_internal::FrameChanged(WindowRecord* w) {
  QWidget* f = w ? w->frame.data() : nullptr;
  if (!f || !f->isVisible()) return;
  const QRect outer = f->frameGeometry(), client = f->geometry();
  // QRect's right and bottom are both one short of the real edge, so in these differences the one
  // cancels out.
  const QMargins decoration(client.left() - outer.left(), client.top() - outer.top(),
                            outer.right() - client.right(), outer.bottom() - client.bottom());
  // Empty margins may mean that the window manager has not framed the window yet. The waiting
  // outer size is kept for a later call.
  if (decoration.isNull()) return;
  w->decoration = decoration;
  // Kept for windows not yet shown, whose outer rectangle GetWindowRect works out with these
  // margins.
  Windowing().captionDecoration = decoration;
  if (!w->pendingOuterSize.isValid()) return;
  const QSize outerSize = w->pendingOuterSize;
  // Cleared before resizing, since the resize can lead back here and must not be applied twice. An
  // outer size of 300 by 200 with margins of 4 at the left, right and bottom and 24 at the top
  // gives a frame widget of 292 by 172.
  w->pendingOuterSize = QSize();
  f->resize(std::max(1, outerSize.width() - decoration.left() - decoration.right()),
            std::max(1, outerSize.height() - decoration.top() - decoration.bottom()));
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
  // A child's size is taken from its record, as it need not have a widget. Left and top stay 0, so
  // right and bottom are the width and height.
  QSize s = w->parent ? w->rect.size() : (w->widget ? w->widget->size() : QSize());
  rect->right = static_cast<int16_t>(s.width());
  rect->bottom = static_cast<int16_t>(s.height());
  return TRUE;
}

void ClientToScreen(HWND hwnd, POINT* point) {
  WindowRecord* top = TopOf(hwnd);
  if (!point || !top || !top->widget) return;
  // Only the top-level client widget is asked for its place on the screen; the offset of the
  // window inside it is added. Without a top-level window the point is left unchanged.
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
  // A top-level window answers with its owner, so a result does not prove that the window is a
  // child.
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
  WindowRecord* w = Win(hwnd);
  if (!w) return HWND();
  if (relation == GW_OWNER) return w->owner;
  if (relation == GW_CHILD) return w->children.empty() ? HWND() : w->children.front();
  // Siblings are the parent's children for a child and all top-level windows for the rest, in the
  // order of the list.
  const std::vector<HWND>& siblings = w->parent ? Win(w->parent)->children : Windowing().topLevels;
  if (relation == GW_HWNDFIRST) return siblings.empty() ? HWND() : siblings.front();
  if (relation == GW_HWNDNEXT) {
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    // The step forward happens inside the test, so the last sibling has no next one and gives a
    // null handle.
    if (it != siblings.end() && ++it != siblings.end()) return *it;
  }
  return HWND();
}

HWND FindWindow(const char* className, const char* title) {
  for (HWND t : Windowing().topLevels) {
    WindowRecord* w = Win(t);
    if (!w || w->destroying) continue;
    // A null class name or title matches anything. The class is compared without regard to case,
    // the title exactly, and the first match in the list is taken.
    if (className && !SameName(w->cls->name, className)) continue;
    if (title && w->text != title) continue;
    return t;
  }
  // Only when none of the program's own windows fits are those outside it searched.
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
  // Visible, disabled and minimised are kept as separate fields and added to the style when it is
  // asked for.
  DWORD s = w->style;
  if (w->visible) s |= WS_VISIBLE;
  if (!w->enabled) s |= WS_DISABLED;
  if (w->iconic) s |= WS_MINIMIZE;
  return s;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
  if (!Win(hwnd)) return FALSE;
  // Sent as a message so that the window procedure decides what to do with the text. A null text
  // becomes an empty one.
  SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
  return TRUE;
}

int GetWindowText(HWND hwnd, char* out, int size) {
  if (!out || size <= 0) return 0;
  // Ended first, so the caller can read the buffer even when the window does not exist.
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
  // The result tells whether the window was disabled before the call.
  BOOL wasDisabled = w->enabled ? FALSE : TRUE;
  bool on = enable != FALSE;
  if (w->enabled == on) return wasDisabled;
  w->enabled = on;
  // A disabled window must not keep the keyboard, whether it or one of its descendants has it.
  if (!on && Windowing().focus &&
      (Windowing().focus == hwnd || IsChildOf(Windowing().focus, hwnd))) {
    SetFocus(HWND());
  }
  // Giving up the focus sends WM_KILLFOCUS, whose handler may have destroyed the window.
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
  WindowService& s = Windowing();
  if (hwnd && !Win(hwnd)) return HWND();
  HWND old = s.focus;
  // Raised even when the focus stays where it is, so that a Qt report posted before this call is
  // seen to be older than it.
  ++s.focusSerial;
  if (hwnd == old) return old;
  // Changed before WM_KILLFOCUS goes out, so a handler that calls GetFocus already sees the new
  // window.
  s.focus = hwnd;
  if (old && Win(old)) SendMessage(old, WM_KILLFOCUS, static_cast<WPARAM>(hwnd), 0);
  // The WM_KILLFOCUS handler has moved the focus elsewhere. That inner call sent its own messages,
  // and going on would tell this window it has a focus it does not have.
  if (s.focus != hwnd) return old;
  if (WindowRecord* w = Win(hwnd)) {
    if (w->widget) {
      // Makes QtFocusChanged ignore the focus changes Qt reports while they are made here.
      s.settingQtFocus = true;
      // Focus in another top-level window activates that window, as the keyboard follows it.
      WindowRecord* top = TopOf(hwnd);
      if (top && top->frame && top->frame->isVisible() && !top->frame->isActiveWindow()) {
        top->frame->activateWindow();
      }
      // A window of our own that takes no keyboard from Qt (a key of the face) has the focus
      // for the program only; Qt learns where the focus rests before it next delivers events,
      // so a key whose focus goes to its button and back costs Qt nothing.
      s.qtFocusPending = w->widget->focusPolicy() == Qt::NoFocus && !w->qtPainted;
      if (!s.qtFocusPending) w->widget->setFocus(Qt::OtherFocusReason);
      s.settingQtFocus = false;
    }
    SendMessage(hwnd, WM_SETFOCUS, static_cast<WPARAM>(old), 0);
  }
  return old;
}

void platform_internal::ApplyQtFocus() {
  WindowService& s = Windowing();
  if (!s.qtFocusPending) return;
  // Cleared first, so the put-off change is tried once, even if the window has gone or already has
  // Qt's focus.
  s.qtFocusPending = false;
  WindowRecord* w = Win(s.focus);
  if (!w || !w->widget || w->widget->hasFocus()) return;
  s.settingQtFocus = true;
  w->widget->setFocus(Qt::OtherFocusReason);
  s.settingQtFocus = false;
}

HWND GetFocus() {
  HWND f = Windowing().focus;
  // The stored handle may belong to a window destroyed since, which is not handed out.
  return Win(f) ? f : HWND();
}

HWND GetActiveWindow() {
  for (HWND t : Windowing().topLevels) {
    WindowRecord* w = Win(t);
    if (w && w->frame && w->frame->isActiveWindow()) return t;
  }
  // When Qt reports none of the frames as active, the window that holds the program's focus stands
  // in.
  WindowRecord* f = TopOf(Windowing().focus);
  return f ? f->handle : HWND();
}

HWND SetActiveWindow(HWND hwnd) {
  HWND old = GetActiveWindow();
  WindowRecord* w = TopOf(hwnd);
  if (w && w->frame) {
    if (CanRaise()) w->frame->raise();
    w->frame->activateWindow();
    WindowRecord* f = TopOf(Windowing().focus);
    // A focus already inside this window stays on the child that has it; otherwise it goes to the
    // window itself.
    if (f != w) SetFocus(w->handle);
  }
  return old;
}

HWND GetLastActivePopup(HWND hwnd) {
  if (!Win(hwnd)) return hwnd;
  // Without a visible window owned by this one, the answer is the window itself. With several, the
  // last in the list wins.
  HWND found = hwnd;
  for (HWND t : Windowing().topLevels) {
    WindowRecord* w = Win(t);
    if (w && w->owner == hwnd && w->visible && !w->destroying) found = t;
  }
  return found;
}

HWND SetCapture(HWND hwnd) {
  HWND old = Windowing().capture;
  // Only the handle is stored; neither the old nor the new window is sent a message.
  Windowing().capture = hwnd;
  return old;
}

void ReleaseCapture() {
  Windowing().capture = HWND();
}

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      return ScreenRect().width();
    case SM_CYSCREEN:
      return ScreenRect().height();
    case SM_CXVSCROLL:
      // The scroll bar the controls really show, as the style draws it.
      return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    case SM_CXBORDER:
      return 1;
    case SM_CYCAPTION:
      return 20;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CYMENU:
      return 20;
  }
  // An index not listed gives 0.
  return 0;
}
