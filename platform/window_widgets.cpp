// The Qt widgets behind windows: the frame of a top-level window (menu bar above, client area
// below) and the client widget, which shows a top-level window's backing image and turns Qt's
// mouse, keyboard, focus, resize and close events into the layer's messages.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <QBackingStore>
#include <QCloseEvent>
#include <QEnterEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <cstdlib>
#include <cstring>

#include "platform/gdi_internal.h"
#include "platform/menus_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/test_hooks_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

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
  HWND f = Windowing().focus;
  if (f && Win(f) && TopOf(f) == TopOf(widgetWindow)) return f;
  return widgetWindow;
}

// Part of a top-level window's image copied to the Qt window's store of pixels, in the store's
// coordinates.
void CopyImageTo(QPainter& p, const QImage& image, const QRegion& region, QPoint offset) {
  const qreal ratio = image.devicePixelRatio();
  for (const QRect& r : region)
    p.drawImage(r.translated(offset), image,
                QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
}

// The `part` of `from` (in its pixels) copied into `to` at `at`, each pixel opaque as a painter
// draws an opaque image.
void CopyOpaqueRows(QImage& to, QPoint at, const QImage& from, const QRect& part) {
  for (int y = 0; y < part.height(); ++y) {
    auto* out = reinterpret_cast<uint32_t*>(to.scanLine(at.y() + y)) + at.x();
    const auto* in =
        reinterpret_cast<const uint32_t*>(from.constScanLine(part.top() + y)) + part.left();
    for (int k = 0; k < part.width(); ++k)
      out[k] = in[k] | 0xFF000000u;
  }
}

// The same copy as CopyImageTo, row by row and without a painter, where the window's image is
// opaque 32-bit RGB and the store a 32-bit image of one pixel per unit (the X server's shared
// memory, as a rule).
bool CopyRowsTo(QPaintDevice* device, const QImage& image, const QRegion& inStore, QPoint offset) {
  if (!device || device->devType() != QInternal::Image) return false;
  auto* store = static_cast<QImage*>(device);
  const QImage::Format f = store->format();
  if (image.format() != QImage::Format_RGB32 ||
      (f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
       f != QImage::Format_ARGB32_Premultiplied) ||
      !store->isDetached() || store->devicePixelRatio() != 1.0 || image.devicePixelRatio() != 1.0)
    return false;
  for (const QRect& r : inStore& image.rect().translated(offset))
    CopyOpaqueRows(*store, r.topLeft(), image, r.translated(-offset));
  return true;
}

// Whether a control that Qt paints itself lies in the region (in the top-level client area, where
// `parent`'s client area starts at `origin`): its pixels are Qt's, drawn over the image when Qt
// repaints the window.
bool QtPaintsWithin(const WindowRecord* parent, const QRegion& region, QPoint origin) {
  for (HWND c : parent->children) {
    const WindowRecord* w = Win(c);
    if (!w || !w->visible) continue;
    const QRect r = w->rect.translated(origin);
    if (!region.intersects(r)) continue;
    if (w->qtPainted || QtPaintsWithin(w, region, r.topLeft())) return true;
  }
  return false;
}

// The client widget of our own windows: the top-level one shows the backing image; the child ones
// paint nothing (their pixels are in the top-level image) and take the mouse and keyboard.
class ClientWidget : public QWidget {
 public:
  ClientWidget(HWND hwnd, QWidget* parent, bool top) : QWidget(parent), hwnd_(hwnd), top_(top) {
    setProperty("numiraWindow", hwnd.id);
    setMouseTracking(true);
    // A click gives the keyboard to no window: the window's own code moves the focus if it wants
    // it (a child that took it on a click would keep the keys, F1 and Shift+F1 included, from
    // the window that handles them).
    setFocusPolicy(top ? Qt::StrongFocus : Qt::NoFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    if (!top_) return;
    WindowRecord* w = Win(hwnd_);
    if (!w) return;
    CheckStore(w);
    if (w->image.isNull()) return;
    if (!w->storeBits) {  // a view into the store is in it already
      QPainter p(this);
      CopyImageTo(p, w->image, event->rect(), QPoint());
    }
    NoteShown(hwnd_, event->region(), true);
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
  // The layer draws the focus look itself (WM_SETFOCUS, WM_KILLFOCUS): Qt's own repaint of the
  // widget on a focus change would push a whole window to the screen for nothing.
  void focusInEvent(QFocusEvent*) override { QtFocusChanged(hwnd_); }
  void focusOutEvent(QFocusEvent*) override {}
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
    if (WindowRecord* w = Win(hwnd_)) {
      LeaveStore(w, true);  // Qt makes its store anew at its next paint
      LayoutFrame(w);
      FrameChanged(w);
    }
  }
  void moveEvent(QMoveEvent*) override {
    WindowRecord* w = Win(hwnd_);
    if (!w) return;
    FrameChanged(w);
    // Patterns are aligned to the screen when drawn: a window that moved (the window manager
    // places a new one after it may have drawn itself) is drawn again whole, or a control that
    // repaints later would show its pattern out of step with the rest.
    if (isVisible()) InvalidateRect(hwnd_, nullptr, TRUE);
  }
  void showEvent(QShowEvent*) override {
    if (WindowRecord* w = Win(hwnd_)) FrameChanged(w);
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
  void paintEvent(QPaintEvent*) override {
    WindowRecord* w = Win(hwnd_);
    if (!w || !OwnBorder(w)) return;
    QPainter p(this);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }

 private:
  HWND hwnd_;
};

}  // namespace

namespace {

// Asked at every push: found once for each application object.
xcb_connection_t* XConnection() {
  static const QCoreApplication* foundFor = nullptr;
  static xcb_connection_t* connection = nullptr;
  if (qApp != foundFor) {
    foundFor = qApp;
    connection = nullptr;
    if (qApp && QGuiApplication::platformName() == QLatin1String("xcb")) {
      auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
      connection = x11 ? x11->connection() : nullptr;
    }
  }
  return connection;
}

void ForgetPushMarker(WindowRecord* w) {
  if (w->pushMarked) {
    if (xcb_connection_t* x = XConnection()) xcb_discard_reply(x, w->pushMarker);
  }
  w->pushMarked = false;
  w->pushRead = false;
}

// A request with an answer sent right after a push: the server answers requests in order, so
// its answer says the pushed pixels have been read.
void MarkPush(WindowRecord* w, xcb_connection_t* x) {
  if (!x) return;
  ForgetPushMarker(w);
  w->pushMarker = xcb_get_input_focus(x).sequence;
  w->pushMarked = true;
  xcb_flush(x);
}

// Qt's own reader of the connection takes the answer in; this only looks whether it is there.
bool ServerHasRead(WindowRecord* w, xcb_connection_t* x) {
  if (w->pushRead || !w->pushMarked || !x) return w->pushRead;
  void* reply = nullptr;
  xcb_generic_error_t* error = nullptr;
  if (!xcb_poll_for_reply(x, w->pushMarker, &reply, &error)) return false;
  std::free(reply);
  std::free(error);
  w->pushMarked = false;
  w->pushRead = true;
  return true;
}

}  // namespace

Presented PresentNow(WindowRecord* w, const QRegion& region, bool mayDefer) {
  QWidget* client = w->widget;
  QWidget* top = client ? client->window() : nullptr;
  QBackingStore* store = top ? top->backingStore() : nullptr;
  if (!store || !top->windowHandle() || w->image.isNull() || top->paintingActive() ||
      (w->qtControls > 0 && QtPaintsWithin(w, region, QPoint())))
    return Presented::kNoStore;
  const QPoint offset = client->mapTo(top, QPoint());
  const QRegion inStore = region.translated(offset) & QRect(QPoint(), store->size());
  if (inStore.isEmpty()) return Presented::kShown;
  CheckStore(w);
  ShareStore(w);
  xcb_connection_t* x = XConnection();
  // Opening the store waits for the server to have read what was pushed (a round trip). Once the
  // server has answered the request sent after the last push, or where nothing unread lies, the
  // pixels go into the store without it.
  const bool unread =
      !w->unsettled.isEmpty() && !ServerHasRead(w, x) && w->unsettled.intersects(inStore);
  if (unread && mayDefer) return Presented::kDeferred;
  if (!w->storeBits) {  // a view into the store has drawn there already
    const bool open = !x || w->unsettled.isEmpty() || unread;
    if (open) store->beginPaint(inStore);
    if (!CopyRowsTo(store->paintDevice(), w->image, inStore, offset)) {
      QPainter p(store->paintDevice());
      p.setClipRegion(inStore);
      CopyImageTo(p, w->image, region, offset);
    }
    if (open) store->endPaint();
  }
  store->flush(inStore, top->windowHandle());
  // What the server has read needs no wait any more: only the pushes since count.
  if (w->pushRead) w->unsettled = QRegion();
  w->unsettled += inStore;
  MarkPush(w, x);
  NoteShown(w->handle, region, false);
  return Presented::kShown;
}

namespace {

// The answer to the request sent after the last push, waited for: no request of its own, and
// often no wait at all, since the answer is usually in by now. The next copy then goes straight
// into the store.
bool AwaitPushMarker(WindowRecord* w) {
  xcb_connection_t* x = XConnection();
  if (!x || !(w->pushMarked || w->pushRead)) return false;
  if (w->pushMarked) {
    xcb_generic_error_t* error = nullptr;
    std::free(xcb_wait_for_reply(x, w->pushMarker, &error));
    std::free(error);
    w->pushMarked = false;
    w->pushRead = true;
  }
  return true;
}

}  // namespace

void SettlePresented() {
  for (HWND t : TopLevelOrder()) {
    WindowRecord* w = Win(t);
    if (!w || w->unsettled.isEmpty()) continue;
    if (AwaitPushMarker(w)) continue;
    QWidget* top = w->widget ? w->widget->window() : nullptr;
    QBackingStore* store = top ? top->backingStore() : nullptr;
    // Opening the store for painting is where Qt waits for the screen to have read it; a store
    // with an alpha channel would be cleared there, and is left alone.
    if (store && !top->paintingActive() && top->windowHandle() &&
        !top->windowHandle()->format().hasAlpha()) {
      store->beginPaint(w->unsettled);
      store->endPaint();
    }
    w->unsettled = QRegion();
    ForgetPushMarker(w);
  }
}

namespace {

// The image of a top-level window's store that the window's image can be a view into: on X, an
// opaque 32-bit image of the window's size at its scale, for a window none of whose pixels Qt
// paints over (a control of Qt's own would draw into the view).
QImage* ShareableStore(WindowRecord* w) {
  QWidget* client = w->widget;
  QWidget* top = client ? client->window() : nullptr;
  QBackingStore* store = top ? top->backingStore() : nullptr;
  if (!store || w->parent || w->qtControls > 0 || !XConnection() || !top->windowHandle() ||
      top->windowHandle()->format().hasAlpha() || store->size() != top->size())
    return nullptr;
  QPaintDevice* device = store->paintDevice();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* image = static_cast<QImage*>(device);
  const QImage::Format f = image->format();
  if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied) ||
      image->devicePixelRatio() != client->devicePixelRatioF() ||
      image->size() != (QSizeF(top->size()) * image->devicePixelRatio()).toSize())
    return nullptr;
  return image;
}

// Where the client area's pixels start in the store's image, in its pixels.
QPoint ViewOffset(WindowRecord* w, const QImage& store) {
  const QPoint offset = w->widget->mapTo(w->widget->window(), QPoint());
  return (QPointF(offset) * store.devicePixelRatio()).toPoint();
}

bool storesShared = true;

}  // namespace

void ShareStores(bool share) {
  storesShared = share;
}

void ShareStore(WindowRecord* w) {
  if (!storesShared || w->storeBits || w->image.isNull() ||
      w->image.format() != QImage::Format_RGB32)
    return;
  QImage* store = ShareableStore(w);
  if (!store || !store->isDetached() || store->devicePixelRatio() != w->image.devicePixelRatio())
    return;
  const QPoint at = ViewOffset(w, *store);
  if (!store->rect().contains(QRect(at, w->image.size()))) return;
  CopyOpaqueRows(*store, at, w->image, w->image.rect());
  QImage view(store->scanLine(at.y()) + static_cast<size_t>(at.x()) * 4, w->image.width(),
              w->image.height(), store->bytesPerLine(), QImage::Format_RGB32);
  view.setDevicePixelRatio(w->image.devicePixelRatio());
  ForgetCanvasesOn(&w->image, HWND());  // their painters are on the image being replaced
  w->image = view;
  w->storeBits = store->constBits();
  // Qt leaves an opaque widget's pixels as they are when it repaints the window.
  w->widget->setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void LeaveStore(WindowRecord* w, bool keepPixels) {
  if (!w->storeBits) return;
  QImage own;
  if (keepPixels) {
    own = w->image.copy();
  } else {
    own = QImage(w->image.size(), QImage::Format_RGB32);
    own.fill(Qt::white);
  }
  own.setDevicePixelRatio(w->image.devicePixelRatio());
  ForgetCanvasesOn(&w->image, HWND());
  w->image = own;
  w->storeBits = nullptr;
  if (w->widget) w->widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
  if (!keepPixels) InvalidateRect(w->handle, nullptr, TRUE);
}

void CheckStore(WindowRecord* w) {
  if (!w->storeBits) return;
  QImage* store = ShareableStore(w);
  const QPoint at = store ? ViewOffset(w, *store) : QPoint();
  const bool holds =
      store && store->constBits() == w->storeBits &&
      w->image.constBits() == store->constScanLine(at.y()) + static_cast<size_t>(at.x()) * 4;
  // Qt made its store anew unseen: the view's pixels went with the old one.
  if (!holds) LeaveStore(w, false);
}

void DrawIntoStore(WindowRecord* w) {
  CheckStore(w);
  if (!w->storeBits || !w->pushMarked) return;
  xcb_connection_t* x = XConnection();
  if (x && !ServerHasRead(w, x)) AwaitPushMarker(w);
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

QWidget* MakeFrameWidget(HWND hwnd) {
  return new FrameWidget(hwnd);
}

QWidget* MakeTopClientWidget(HWND hwnd, QWidget* frame) {
  return new ClientWidget(hwnd, frame, true);
}

}  // namespace platform_internal
