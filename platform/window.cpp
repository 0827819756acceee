// Windows: the window table and tree, creation and destruction with their messages, and the
// default window procedure.
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/clipboard_internal.h"
#include "platform/gdi_internal.h"
#include "platform/instance_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {

// The service is built on the first call and is the same object from then on. The window table,
// the top-level order, focus, capture and the pending-presentation flags all live in it.
WindowService& Windowing() {
  static WindowService service;
  return service;
}

namespace {

void RemoveFromList(std::vector<HWND>& list, HWND h) {
  list.erase(std::remove(list.begin(), list.end(), h), list.end());
}

// A window comes before its children and siblings keep their list order. The handle is added even
// when its record is gone, so callers still have to look each one up.
void CollectPreOrder(HWND h, std::vector<HWND>& out) {
  out.push_back(h);
  if (WindowRecord* w = Win(h)) {
    for (HWND c : w->children)
      CollectPreOrder(c, out);
  }
}

// Sends WM_DESTROY from the parent down. Nothing is removed here, so a handler can still reach its
// children and their records.
void SendDestroy(HWND h) {
  WindowRecord* w = Win(h);
  if (!w) return;
  SendMessage(h, WM_DESTROY, 0, 0);
  // Works on a copy, because a handler may destroy a sibling and so edit the parent's list. A
  // child that is gone by its turn is skipped by the lookup.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    // Marked before its message goes out, so that a DestroyWindow call on the child from a handler
    // returns at once and does not start a second teardown.
    if (WindowRecord* cw = Win(c)) cw->destroying = true;
    SendDestroy(c);
  }
}

// The second pass of destruction, children first: by the time a window gets WM_NCDESTROY its
// children have been removed from the table.
void SendNcDestroyAndRemove(HWND h) {
  WindowRecord* w = Win(h);
  if (!w) return;
  std::vector<HWND> kids = w->children;
  for (HWND c : kids)
    SendNcDestroyAndRemove(c);
  SendMessage(h, WM_NCDESTROY, 0, 0);
  // Looked up again, since the procedure ran in between and the record may no longer be there.
  w = Win(h);
  if (!w) return;
  if (Windowing().focus == h) Windowing().focus = HWND();
  if (Windowing().capture == h) Windowing().capture = HWND();
  ForgetWindowMessages(h);
  // deleteLater leaves the deletion to Qt's event loop, so a widget whose own event handler led
  // here is not deleted under that handler. Hiding takes it off the screen at once.
  if (w->frame) {
    w->frame->hide();
    w->frame->deleteLater();
  } else if (w->widget) {
    w->widget->hide();
    w->widget->deleteLater();
  }
  // Has to run while this record is still in the table: TopOf starts from the handle and climbs
  // the parent links to find the window that keeps the count.
  if (w->parent) {
    if (WindowRecord* top = TopOf(h); top && w->qtPainted) --top->qtControls;
    if (WindowRecord* p = Win(w->parent)) RemoveFromList(p->children, h);
  }
  RemoveFromList(Windowing().topLevels, h);
  // Contexts still open on the window draw nothing more.
  ForgetCanvasesOn(w->parent ? nullptr : &w->image, h);
  // The last step, because the lines above still use the record and the address of its image.
  Windows().Remove(h.id);
}

}  // namespace

// --- Shared with the other services -------------------------------------------------------------

// --- Shared with the other services -------------------------------------------------------------

HandleTable<WindowRecord>& Windows() {
  return Windowing().windows;
}

WindowRecord* Win(HWND hwnd) {
  if (!hwnd) return nullptr;
  return Windowing().windows.Get(hwnd.id);
}

// Follows parent links, not owner links, so an owned pop-up is its own top. Null when the handle
// or a link on the way has no record.
WindowRecord* TopOf(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  while (w && w->parent)
    w = Win(w->parent);
  return w;
}

// Strict: a window is not a child of itself, which is why DestroyWindow compares the focus window
// with its own handle separately.
bool IsChildOf(HWND child, HWND ancestor) {
  WindowRecord* w = Win(child);
  while (w && w->parent) {
    if (w->parent == ancestor) return true;
    w = Win(w->parent);
  }
  return false;
}

// Hands out the live list, so changes made through the reference change the order itself.
std::vector<HWND>& TopLevelOrder() {
  return Windowing().topLevels;
}

std::vector<HWND> AllWindowsInOrder() {
  std::vector<HWND> out;
  for (HWND t : Windowing().topLevels)
    CollectPreOrder(t, out);
  return out;
}

// Sums the positions of the window and its ancestors, leaving out the top-level window's own. A
// button at (10, 20) in a panel at (100, 50) gives (110, 70); a top-level window gives (0, 0).
QPoint OffsetInTop(HWND hwnd) {
  QPoint offset;
  WindowRecord* w = Win(hwnd);
  while (w && w->parent) {
    offset += w->rect.topLeft();
    w = Win(w->parent);
  }
  return offset;
}

// Starts from the window's rectangle in top-level coordinates and cuts it by each ancestor in
// turn. A child 200 wide at x = 150 in a top-level image 300 wide keeps 150 columns, 150 to 299.
// Overlapping siblings are not subtracted.
QRegion VisibleRegionInTop(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w) return QRegion();
  QPoint offset = OffsetInTop(hwnd);
  // A top-level window's extent is taken from its image, a child's from its rectangle.
  QRect r(offset, w->parent ? w->rect.size() : ImageSize(w->image));
  WindowRecord* a = w;
  while (a && a->parent) {
    WindowRecord* p = Win(a->parent);
    if (!p) break;
    QPoint po = OffsetInTop(a->parent);
    r &= QRect(po, p->parent ? p->rect.size() : ImageSize(p->image));
    a = p;
  }
  QRegion region(r);
  // Only direct children need subtracting, as deeper ones are clipped to them. Without the style,
  // drawing may run over the children.
  if (w->style & WS_CLIPCHILDREN) {
    for (HWND c : w->children) {
      WindowRecord* cw = Win(c);
      if (cw && cw->visible) region -= QRect(offset + cw->rect.topLeft(), cw->rect.size());
    }
  }
  return region;
}

// Nothing is shown here; the area is only added to what PresentDrawn will show. The time is taken
// at the first drawing of a batch, so steady drawing cannot keep pushing the presentation back.
void RefreshTop(WindowRecord* top, const QRect& rectInTop) {
  if (!top || !top->widget || rectInTop.isEmpty()) return;
  top->unpresented += rectInTop;
  WindowService& s = Windowing();
  if (!s.drawnUnpresented) {
    s.drawnUnpresented = true;
    s.drawnSince = std::chrono::steady_clock::now();
  }
}

// Goes through the top-level windows and tries to show each one's pending area directly, with a Qt
// repaint as the fallback. `now` makes that fallback immediate instead of queued in the event
// loop.
void PresentDrawn(bool now, bool mayDefer) {
  WindowService& s = Windowing();
  if (!s.drawnUnpresented) return;
  s.drawnUnpresented = false;
  for (HWND t : s.topLevels) {
    WindowRecord* w = Win(t);
    if (!w || w->unpresented.isEmpty()) continue;
    QRegion region = w->unpresented;
    w->unpresented = QRegion();
    // A hidden window's pending area is dropped, not kept for later.
    if (!w->widget || !w->widget->isVisible()) continue;
    const Presented presented = PresentNow(w, region, mayDefer);
    if (presented == Presented::kShown) continue;
    if (presented == Presented::kDeferred) {
      // The area goes back and the flag is raised again, but `drawnSince` stays as it was, so the
      // next PresentIfFrameDue finds the frame still due.
      w->unpresented = region;
      s.drawnUnpresented = true;  // still due: the next look tries again
      continue;
    }
    if (now)
      w->widget->repaint(region);
    else
      w->widget->update(region);
  }
}

void PresentIfFrameDue() {
  WindowService& s = Windowing();
  if (!s.drawnUnpresented) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  // A missing screen or a rate of 1 or less counts as 60 Hz, which gives a frame of 16666
  // microseconds.
  double hz = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60.0;
  auto frame = std::chrono::microseconds(static_cast<long>(1e6 / hz));
  // A running program looks between every two of its slices: it need not wait for the screen.
  if (std::chrono::steady_clock::now() - s.drawnSince >= frame) PresentDrawn(false, true);
}

// Climbs from the object through its Qt parents to the first one tagged with a living window. A
// tag whose window is gone is passed over and the climb goes on.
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

// Null for a top-level window, whose parent handle is null.
QWidget* ParentWidgetFor(WindowRecord* w) {
  WindowRecord* p = w ? Win(w->parent) : nullptr;
  return p ? p->widget.data() : nullptr;
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Creation and destruction -------------------------------------------------------------------

HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance, void* param) {
  if (!QApplication::instance()) return HWND();
  // Must come before the lookup, so that the standard classes can be found by the first window
  // created.
  RegisterBuiltinClasses();
  ClassRecord* cls = FindClass(className);
  if (!cls) return HWND();
  bool child = style & WS_CHILD;
  if (child && !Win(parent)) return HWND();

  auto record = std::make_unique<WindowRecord>();
  WindowRecord* w = record.get();
  w->cls = cls;
  w->proc = cls->wc.lpfnWndProc;
  // These bits are left out because the window starts hidden. The last step reads the caller's
  // `style` to decide on showing it.
  w->style = style & ~(WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE);
  w->text = title ? title : "";
  w->instance = instance ? instance : cls->wc.hInstance;
  w->enabled = !(style & WS_DISABLED);
  w->cursor = cls->wc.hCursor;
  if (child) {
    w->parent = parent;
    // For a child the menu argument carries the control id as a plain number.
    w->id = menuOrId.id;
  } else {
    WindowRecord* top = TopOf(parent);
    // The owner is always a top-level window: given a child as parent, its top-level window is
    // taken.
    w->owner = top ? top->handle : HWND();
  }
  // A default x or width decides for its partner too: the y or height passed with it is ignored.
  if (x == CW_USEDEFAULT) x = 16, y = 16;
  if (width == CW_USEDEFAULT) width = 400, height = 300;
  // Only the pointer moves into the table, so `w` still points at the record. An id of 0 means
  // that no handle was given.
  uint16_t id = Windows().Add(std::move(record));
  if (!id) return HWND();
  HWND h(id);
  w->handle = h;

  if (child) {
    w->rect = QRect(x, y, std::max(0, width), std::max(0, height));
    // Linked into the tree before the first message, so the window procedure can already find the
    // window through its parent.
    Win(parent)->children.push_back(h);
  } else {
    Windowing().topLevels.push_back(h);
    QWidget* frame = MakeFrameWidget(h);
    w->frame = frame;
    // An overlapped window always has a caption; a pop-up has one only with both caption bits,
    // and without it the window manager adds nothing. Such a pop-up of its own (no owner) is a
    // splash screen to the window manager, an owned one a tool window kept above its owner.
    Qt::WindowFlags flags = Qt::Window;
    if (style & WS_POPUP) {
      flags = HasCaption(style)
                  ? Qt::Dialog
                  : (w->owner ? Qt::Tool : Qt::SplashScreen) | Qt::FramelessWindowHint;
    }
    frame->setWindowFlags(flags);
    frame->setWindowTitle(ToUnicode(w->text.c_str(), -1, ANSI_CHARSET));
    if (cls->wc.hIcon)
      frame->setWindowIcon(WindowIcon(cls->wc.hIcon));
    else if (flags & Qt::FramelessWindowHint)
      frame->setWindowIcon(UndecoratedWindowIcon());
    w->widget = MakeTopClientWidget(h, frame);
    frame->move(x, y);
    frame->resize(std::max(1, width), std::max(1, height));
    // The size is the outer one; the window manager's frame is known only once the window shows.
    w->pendingOuterSize = QSize(width, height);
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

  // A refusal here ends with WM_NCDESTROY alone; WM_DESTROY is not sent, as the window never
  // reached WM_CREATE.
  if (!SendMessage(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    SendNcDestroyAndRemove(h);
    return HWND();
  }
  w = Win(h);
  if (!w) return HWND();
  if (child && !w->widget) MakeClientWidget(w);

  if (!child) {
    HMENU menu = menuOrId;
    // The class menu is used only when the caller passed none.
    if (!menu && !cls->menuName.empty()) menu = LoadMenu(w->instance, cls->menuName.c_str());
    if (menu) SetMenu(h, menu);
    // The procedure may change all the limits, but only the minimum tracking size is read back,
    // held to at least 1 by 1.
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

  // Unlike a refused WM_NCCREATE, -1 here goes through the full DestroyWindow, so the procedure
  // gets WM_DESTROY and can release what it had set up.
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
  // Showing comes last, once WM_CREATE has been handled and the size announced.
  if (style & WS_VISIBLE) ShowWindow(h, (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW);
  return h;
}

// Order matters: owned windows go first, then focus is dropped and the window hidden, and only
// then do the two message passes run, WM_DESTROY downwards and WM_NCDESTROY upwards.
BOOL DestroyWindow(HWND hwnd) {
  WindowRecord* w = Win(hwnd);
  if (!w) return FALSE;
  // A handler may call this again for a window already going down; that counts as success and does
  // nothing.
  if (w->destroying) return TRUE;
  w->destroying = true;
  const bool top = !w->parent;
  if (top) {
    // Collected first, because each nested call removes entries from the list being walked.
    std::vector<HWND> owned;
    for (HWND t : Windowing().topLevels) {
      WindowRecord* o = Win(t);
      if (o && o->owner == hwnd) owned.push_back(t);
    }
    for (HWND o : owned)
      DestroyWindow(o);
  }
  ClipboardOwnerDestroyed(hwnd);
  // The field is cleared directly, so no WM_KILLFOCUS is sent from here. Focus on any descendant
  // counts as well.
  if (HWND f = Windowing().focus; f && (f == hwnd || IsChildOf(f, hwnd))) {
    Windowing().focus = HWND();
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
  if (top) EndPooledThreads();
  return TRUE;
}

// The desktop's fixed id and handles that IsRemote accepts count as windows, though they have no
// record in this table.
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
      // One byte is kept for the terminator. With a buffer of 5 and the text "Hello World", 4
      // characters are copied, "Hell", and 4 is returned.
      int n = std::min<int>(wParam - 1, static_cast<int>(w->text.size()));
      memcpy(out, w->text.data(), n);
      out[n] = 0;
      return n;
    }
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    // Painting nothing still takes the begin/end pair: it clears the invalid area, which would
    // otherwise bring WM_PAINT again and again.
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      // Without a class brush nothing is filled, and the 0 tells the sender that the background
      // was not erased.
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
      // The low four bits are not part of the command: 0xF063 is masked to 0xF060, SC_CLOSE.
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
          // Goes through WM_CLOSE instead of destroying directly, so the window's own procedure
          // can ask or refuse.
          SendMessage(hwnd, WM_CLOSE, 0, 0);
          return 0;
      }
      return 0;
    case WM_SYSKEYDOWN:
      // Posted, so the window is not closed while the key message is still being handled.
      if (wParam == 0x73 /* F4 */ && !w->parent) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SETCURSOR: {
      // The parent is asked first, and through it every ancestor that forwards here; the first to
      // return TRUE has settled the cursor.
      if (w->parent && SendMessage(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
      // The signed cast keeps negative hit codes: 0xFFFE becomes -2, HTERROR.
      int hit = static_cast<int16_t>(LOWORD(lParam));
      // Asked about a child's client area, a parent leaves the cursor to the child's class.
      if (hit == HTCLIENT && HWND(wParam) != hwnd) return FALSE;
      if (hit == HTCLIENT && w->cursor) {
        SetCursor(w->cursor);
        return TRUE;
      }
      // Only the top-level window falls back to the arrow, and it still returns FALSE, so a child
      // that asked goes on to its own cursor.
      if (!w->parent) SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
      return FALSE;
    }
    case WM_CTLCOLOR: {
      HDC dc(wParam);
      SetTextColor(dc, RGB(0, 0, 0));
      SetBkColor(dc, RGB(255, 255, 255));
      // The result is the brush for the control's background, white to match the background colour
      // just set.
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
      // Only the handle is stored. A nonzero lParam asks for a redraw with the new font.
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
