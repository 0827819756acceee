// Private side of windows and messages: the class and window records, the Qt widgets behind them,
// the window tree, painting and focus bookkeeping shared with the other services.
#pragma once

#include <QCursor>
#include <QIcon>
#include <QImage>
#include <QMargins>
#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/handle_table.h"
#include "platform/windows.h"

class QMenuBar;

namespace platform_internal {

struct DialogState;

// A window's invalid area, and the count of the windows that have one: the message loop looks
// for a window to paint at every look at the queue, and while no window has an invalid area that
// look is the count alone.
class InvalidArea {
 public:
  InvalidArea() = default;
  InvalidArea(const InvalidArea&) = delete;
  InvalidArea& operator=(const InvalidArea&) = delete;
  ~InvalidArea() { Set(QRegion()); }

  bool isEmpty() const { return region_.isEmpty(); }
  QRect boundingRect() const { return region_.boundingRect(); }
  const QRegion& region() const { return region_; }
  void operator+=(const QRegion& r) {
    // A window changed again before its paint: what is already invalid stays as it is.
    if (region_.rectCount() == 1 && region_.boundingRect().contains(r.boundingRect())) return;
    Set(region_ + r);
  }
  void operator-=(const QRect& r) {
    if (region_.isEmpty() || !region_.boundingRect().intersects(r)) return;
    // One rectangle less a band across its whole height at one side is one rectangle: the
    // display takes the columns that stay as drawn out of its area at every repaint.
    const QRect b = region_.boundingRect();
    if (region_.rectCount() == 1 && r.top() <= b.top() && r.bottom() >= b.bottom()) {
      if (r.left() <= b.left() && r.right() < b.right()) {
        Set(QRegion(b.adjusted(r.right() + 1 - b.left(), 0, 0, 0)));
        return;
      }
      if (r.right() >= b.right() && r.left() > b.left()) {
        Set(QRegion(b.adjusted(0, 0, r.left() - 1 - b.right(), 0)));
        return;
      }
    }
    Set(region_ - r);
  }
  void clear() { Set(QRegion()); }
  static int WindowsWithArea() { return withArea_; }

 private:
  void Set(const QRegion& r) {
    const bool had = !region_.isEmpty();
    region_ = r;
    withArea_ += int(!region_.isEmpty()) - int(had);
  }
  QRegion region_;
  static inline int withArea_ = 0;
};

enum class ControlKind { Custom, Button, Static, Edit, ListBox, Dialog };

struct ClassRecord {
  std::string name;
  WNDCLASS wc;
  std::string menuName;
  bool builtin = false;
};

struct WindowRecord {
  HWND handle;
  ClassRecord* cls = nullptr;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  std::string text;
  HWND parent;  // children only
  HWND owner;   // top-level windows only
  WORD id = 0;
  HMENU menu;
  HINSTANCE instance;
  ControlKind kind = ControlKind::Custom;

  QPointer<QWidget> frame;   // top-level: the Qt window (menu bar and client)
  QPointer<QWidget> widget;  // the client widget, or the Qt control of a control
  QMenuBar* menuBar = nullptr;
  // Top-level windows: the backing image of the client area, at the screen's device pixel ratio
  // (its size in device pixels; ImageSize gives the logical size every caller works in).
  QImage image;
  QRect rect;  // children: in the parent's client coordinates; top-level: client
               // area in screen coordinates

  bool visible = false;
  bool enabled = true;
  bool iconic = false;
  bool zoomed = false;
  bool topmost = false;
  bool destroying = false;
  bool qtPainted = false;  // a Qt control that paints itself (push button, edit, list box)
  InvalidArea invalid;
  bool erasePending = false;
  QRegion unpresented;  // top-level windows: drawn into the image, not yet pushed to the screen
  QRegion unsettled;    // top-level windows: pushed to the screen since it was last known read
  // Top-level windows: a request sent to the X server after the last push; its answer means the
  // server has read every pixel pushed before it (`pushRead`).
  unsigned pushMarker = 0;
  bool pushMarked = false;
  bool pushRead = false;
  int qtControls = 0;  // top-level windows: the controls within that Qt paints itself
  // Top-level windows on X: `image` is a view into Qt's store of the window's pixels, whose image
  // starts at `storeBits`; the window then keeps one copy of its pixels (see ShareStore).
  const uchar* storeBits = nullptr;
  int16_t sentWidth = -1, sentHeight = -1;  // the size of the last WM_SIZE
  // Top-level windows: the window manager's frame around the Qt window, as last seen while it
  // showed, and the outer size asked for before the frame was known (the client gets that size
  // less the frame once the frame shows). A placement read with GetWindowRect and given back to
  // CreateWindow or MoveWindow then puts the window exactly where it was.
  QMargins decoration;
  QSize pendingOuterSize;

  HFONT font;
  HCURSOR cursor;

  // What assistive technology is told of a window of the program's own classes (role 0: the
  // toolkit's own description of the widget).
  int accessibleRole = 0;
  QString accessibleName, accessibleDescription, accessibleValue;

  // Buttons.
  bool pressed = false;
  bool tracking = false;
  bool redraw = true;         // WM_SETREDRAW
  bool drawnPressed = false;  // the state of the owner-drawn face last drawn
  bool focusUndrawn = false;  // the focus moved while drawing was off
  // Edit fields.
  int limit = 0;
  // Dialogs.
  std::shared_ptr<DialogState> dialog;
  HMENU systemMenu;
  std::vector<HWND> children;  // in creation order (the tab order of a dialog)
};

HandleTable<WindowRecord>& Windows();
WindowRecord* Win(HWND hwnd);
// The top-level window that holds `hwnd` (itself when it is one).
WindowRecord* TopOf(HWND hwnd);
bool IsChildOf(HWND child, HWND ancestor);
// Pre-order walk of every window, top-level windows in creation order.
std::vector<HWND> AllWindowsInOrder();
std::vector<HWND>& TopLevelOrder();
// The client area's offset inside its top-level window's backing image.
QPoint OffsetInTop(HWND hwnd);
// The part of the window's client area (in its top-level's image) that is not clipped away by
// its ancestors.
QRegion VisibleRegionInTop(HWND hwnd);
// Notes a changed part of a top-level window's image, to be pushed to the screen with the rest of
// what is drawn until the queue empties or a display frame has passed.
void RefreshTop(WindowRecord* top, const QRect& rectInTop);
// Pushes to the screen what was drawn into the images since the last push, copied to Qt's store
// of each window's pixels at once; where Qt keeps none yet, painted before the call returns
// (`now`) or at Qt's next turn.
// With `mayDefer`, a window whose last push the screen may still be reading keeps what is new
// for a later call rather than waiting for the screen.
void PresentDrawn(bool now, bool mayDefer = false);
// Copies a region of a top-level window's image to its Qt window and on to the screen before
// returning, without a repaint of Qt's widgets (whose children draw nothing of their own);
// false when Qt keeps no store of the window's pixels to copy into, or when a control that Qt
// paints lies in the region and Qt has to draw it over the image. Once the X server has answered
// the request sent after the last push, the copy goes into the store without Qt's round trip;
// before then, with `mayDefer`, a region the server may still be reading is left (kDeferred).
enum class Presented { kShown, kNoStore, kDeferred };
Presented PresentNow(WindowRecord* w, const QRegion& region, bool mayDefer = false);
// One copy of a top-level window's pixels. On X, Qt's store of them is memory shared with the
// server; once it is there, at the window's size, ShareStore makes the window's image a view into
// it, where the layer draws. A window the store no longer holds (Qt makes its store anew when the
// window changes size or scale) takes an image of its own again: with the pixels of the view
// where the change is seen coming (`keepPixels`), or drawn again otherwise. Before drawing into
// a view, DrawIntoStore waits for the server to have read the last push, as Qt waits before it
// paints its store, so that the screen never shows a drawing half made.
void ShareStore(WindowRecord* w);
void ShareStores(bool share);  // for tests: whether windows take views into their stores
void LeaveStore(WindowRecord* w, bool keepPixels);
void CheckStore(WindowRecord* w);
void DrawIntoStore(WindowRecord* w);
// Lets Qt wait now, rather than at the next copy, until the screen has read the pixels copied
// last (Qt's store of a window's pixels may be memory shared with the X server).
void SettlePresented();
// Pushes what was drawn when the oldest of it has waited for a display frame.
void PresentIfFrameDue();
// Gives Qt's focus (and so assistive technology's) to the window that has the focus, when it
// went to a window that takes no keyboard from Qt; done before Qt's events are taken.
void ApplyQtFocus();
// Lays out a top-level window's menu bar and client widget after its frame changed size.
void LayoutFrame(WindowRecord* w);
// A caption takes both of its bits: a window with only one of them has none.
bool HasCaption(DWORD style);
// The border a top-level window draws itself, in pixels: a bordered pop-up without caption is
// left undecorated by the window manager, so its one-pixel line is the layer's own.
int OwnBorder(const WindowRecord* w);
// Sizes a top-level window by its client area (a dialog's template size): the menu bar and the
// window's own border are added to it, and the window manager's frame goes around them.
void SetClientSize(WindowRecord* w, QSize client);
// A top-level window's Qt window moved, changed size or showed: notes the window manager's frame
// and gives the client the outer size asked for before the frame was known.
void FrameChanged(WindowRecord* w);
// The client widget changed size: the backing image follows, and WM_SIZE is sent when the size
// differs from the last one sent (always when `force`).
void ClientResized(WindowRecord* w);
void NotifySize(WindowRecord* w, bool force);
// The client widget of a child window the layer paints itself.
void MakeClientWidget(WindowRecord* w);
QImage IconImage(HICON icon);
// The logical size of a backing image (its device pixels over its device pixel ratio).
QSize ImageSize(const QImage& image);
// An icon as a window shows it: the resource image, with the same icon's images of other sizes
// ("name-16" .. "name-256") where the resources have them.
QIcon WindowIcon(HICON icon);
// The program's icon in its own size alone, for windows the window manager draws no frame for:
// they show no icon, and handing one every size costs reading and converting each.
QIcon UndecoratedWindowIcon();
// The window of a widget (0 for none).
HWND WindowOfWidget(const QObject* widget);
QWidget* ParentWidgetFor(WindowRecord* w);

// --- The window service's bookkeeping ----------------------------------------------------------
struct WindowService {
  HandleTable<WindowRecord> windows{0x0020, 0xDFFF};
  std::vector<std::unique_ptr<ClassRecord>> classes;
  std::vector<HWND> topLevels;
  HWND focus;
  HWND capture;
  bool settingQtFocus = false;
  bool qtFocusPending = false;    // Qt's focus is still to follow the focus (ApplyQtFocus)
  QPointer<QWidget> hoverWidget;  // under the mouse: where SetCursor shows the cursor
  HCURSOR currentCursor;
  uint32_t focusSerial = 0;
  bool builtinsRegistered = false;
  bool drawnUnpresented = false;
  std::chrono::steady_clock::time_point drawnSince;  // the oldest drawing not yet pushed
  // The window manager's frame around a captioned window, as last seen: the outer rectangle of a
  // window not yet shown includes the frame it will get.
  QMargins captionDecoration;
};
WindowService& Windowing();

// The desktop window's handle (never in the window table).
constexpr uint16_t kDesktopId = 0xFFF8;
// Class names compare without regard to case.
bool SameName(const std::string& a, const char* b);
ClassRecord* FindClass(const char* name);
// The primary screen (with the sizes the test hooks report, if any).
QRect ScreenRect();
// False offscreen, where raising a window has no meaning.
bool CanRaise();
// The Qt windows of a top-level window: its frame, and the client widget inside it.
QWidget* MakeFrameWidget(HWND hwnd);
QWidget* MakeTopClientWidget(HWND hwnd, QWidget* frame);

// --- Painting and focus -------------------------------------------------------------------------
void InvalidateTree(WindowRecord* w, const QRegion& region, bool erase);
// Counts the program's SetFocus calls, so that a focus change Qt reports late does not undo one.
uint32_t FocusSerial();
// The focus moved in Qt (a click); the layer catches up with notifications.
void QtFocusChanged(HWND hwnd);
// Sends WM_SETCURSOR for the mouse over `hwnd` with the hit-test code.
void MouseOver(HWND hwnd, int hitTest, UINT mouseMessage);
// Shows `cursor` over the program's windows at once.
void ApplyCursor(const QCursor& cursor);
// The cursor last set with SetCursor (the arrow before any).
QCursor CurrentCursor();

// The standard classes (the control classes and the dialog class).
void RegisterBuiltinClasses();

// Private message of the layer (above the program's WM_USER range).
constexpr UINT kMsgQtFocus = 0x7F02;  // Qt moved the focus to this window

}  // namespace platform_internal
