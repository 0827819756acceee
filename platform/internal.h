// Private bookkeeping shared by the layer's Qt sources: the handle tables, the window record and
// its widgets, device contexts and drawing objects, and the hooks between the services. Never
// included by the program's windows (they see only the plain headers).
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/windows.h"

class QMenuBar;
class QPrinter;
class QPainter;
class QKeyEvent;

namespace platform_internal {

// A table of records behind 16-bit handles. Handles start at `first` and are not reused until the
// numbers run out, so a stale handle rarely names a new object.
template <class T>
class HandleTable {
 public:
  explicit HandleTable(uint16_t first, uint16_t last = 0xFFF0)
      : first_(first), last_(last), next_(first) {}
  uint16_t Add(std::unique_ptr<T> record) {
    for (int tries = 0; tries < 0x10000; ++tries) {
      uint16_t id = next_;
      next_ = (next_ >= last_) ? first_ : static_cast<uint16_t>(next_ + 1);
      if (records_.find(id) == records_.end()) {
        records_[id] = std::move(record);
        return id;
      }
    }
    return 0;
  }
  T* Get(uint16_t id) const {
    auto it = records_.find(id);
    return it == records_.end() ? nullptr : it->second.get();
  }
  void Remove(uint16_t id) { records_.erase(id); }
  size_t Count() const { return records_.size(); }
  const std::map<uint16_t, std::unique_ptr<T>>& All() const { return records_; }

 private:
  uint16_t first_;
  uint16_t last_;
  uint16_t next_;
  std::map<uint16_t, std::unique_ptr<T>> records_;
};

// --- Text ---------------------------------------------------------------------------------------
// Bytes of a character set (ANSI = Windows-1252, OEM = code page 437, SYMBOL = the symbol
// encoding) to Unicode and back; characters without a byte become "?".
QString ToUnicode(const char* bytes, int count, BYTE charSet);
std::string FromUnicode(const QString& text, BYTE charSet);
inline int TextLength(const char* text, int count) {
  return count >= 0 ? count : (text ? static_cast<int>(strlen(text)) : 0);
}

// --- Windows ------------------------------------------------------------------------------------
enum class ControlKind { Custom, Button, Static, Edit, ListBox, Dialog };

struct ClassRecord {
  std::string name;
  WNDCLASS wc;
  std::string menuName;
  bool builtin = false;
};

// A dialog's bookkeeping (kept alive by a modal loop that still runs when the window goes).
struct DialogState {
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  int result = 0;
  HFONT font;
  int baseX = 8, baseY = 16;
  WORD defId = 1;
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
  QImage image;  // top-level windows: the backing image of the client area
  QRect rect;    // children: in the parent's client coordinates; top-level: client
                 // area in screen coordinates

  bool visible = false;
  bool enabled = true;
  bool iconic = false;
  bool zoomed = false;
  bool topmost = false;
  bool destroying = false;
  bool qtPainted = false;  // a Qt control that paints itself (push button, edit, list box)
  QRegion invalid;
  bool erasePending = false;
  int16_t sentWidth = -1, sentHeight = -1;  // the size of the last WM_SIZE

  HFONT font;
  HCURSOR cursor;

  // Buttons.
  bool pressed = false;
  bool tracking = false;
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
// Asks Qt to show the changed part of a top-level window's image.
void RefreshTop(WindowRecord* top, const QRect& rectInTop);
// Called when a control procedure takes a window (WM_NCCREATE): makes its Qt widget.
void MakeControlWidget(WindowRecord* w, ControlKind kind);
// Lays out a top-level window's menu bar and client widget after its frame changed size.
void LayoutFrame(WindowRecord* w);
// The client widget changed size: the backing image follows, and WM_SIZE is sent when the size
// differs from the last one sent (always when `force`).
void ClientResized(WindowRecord* w);
void NotifySize(WindowRecord* w, bool force);
// The client widget of a child window the layer paints itself.
void MakeClientWidget(WindowRecord* w);
QImage IconImage(HICON icon);
// The window of a widget (0 for none).
HWND WindowOfWidget(const QObject* widget);
QWidget* ParentWidgetFor(WindowRecord* w);

// --- Queue --------------------------------------------------------------------------------------
// Input from Qt enters the queue here. Key messages carry in lParam's upper half the serial of
// the Qt key event they came from, so that the controls can replay it and TranslateMessage can
// read its text.
struct KeyInput {
  int qtKey = 0;
  int modifiers = 0;  // Qt::KeyboardModifiers
  QString text;
  quint32 scanCode = 0, nativeKey = 0, nativeModifiers = 0;
  bool autoRepeat = false;
  bool shift = false, control = false, alt = false;
};
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LPARAM RememberKey(const KeyInput& key);
const KeyInput* KeyOf(LPARAM lParam);
void QueueKeyEvent(HWND target, QKeyEvent* event, bool press);
// The one translation of a Qt key (with the keypad flag) into a virtual-key code.
int VirtualKeyFromQt(int qtKey, int modifiers);
void SetLiveKeyState(int vk, bool down);
// Watches every key event of the application (for GetKeyState while a menu has the keyboard).
void InstallInputFilter();
// Pumps Qt without waiting. Safe to call from anywhere in the program's code.
void PumpQt();
bool QueueHasWork();
// Drops queued messages of a destroyed window.
void ForgetWindowMessages(HWND hwnd);
// Runs the program's message loop until `done` is set (modal dialogs, message boxes).
void RunNestedLoop(const bool* done, HWND dialog);
// A modal Qt dialog (message box, file or print dialog) run inside our loop, owner disabled.
// Answers the dialog's result.
int RunQtDialog(QWidget* dialog, HWND owner);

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

// --- Drawing objects ----------------------------------------------------------------------------
enum class GdiKind { Brush, Pen, Font, Bitmap };
struct FontData {
  LOGFONT request;
  QFont qfont;
  QString family;  // the face serving it
  BYTE charSet = ANSI_CHARSET;
};
struct GdiObject {
  GdiKind kind;
  bool stock = false;
  int selected = 0;  // number of device contexts holding it
  // Brushes.
  enum class BrushStyle { Solid, Hatch, Pattern, Null } brushStyle = BrushStyle::Solid;
  int hatch = 0;
  COLORREF color = 0;  // brushes and pens
  QImage pattern;      // pattern brushes
  // Pens.
  int penStyle = PS_SOLID;
  int penWidth = 0;
  // Fonts.
  FontData font;
  // Bitmaps.
  QImage image;
};
HandleTable<GdiObject>& GdiObjects();
GdiObject* Gdi(uint16_t id);
HFONT MakeFont(const LOGFONT& request, bool stock);
// The font a window draws with (WM_SETFONT's, else the system font).
HFONT WindowFont(WindowRecord* w);
FontData* FontOf(HFONT font);
// Device context of the kinds the layer makes.
enum class DcKind { Window, Memory, Printer, Info };
struct PrinterJob;
struct DcState {
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  HBITMAP bitmap;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int mapMode = MM_TEXT;
  QPoint windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
  QPoint position;
  QPoint brushOrg;
};
struct DeviceContext {
  DcKind kind = DcKind::Window;
  HWND hwnd;
  bool paint = false;
  QRegion paintRegion;  // client coordinates: what BeginPaint opened
  std::shared_ptr<PrinterJob> printer;
  DcState state;
  std::vector<DcState> saved;
};
HandleTable<DeviceContext>& DeviceContexts();
DeviceContext* Dc(HDC hdc);
HDC MakeWindowDc(HWND hwnd, bool paint, const QRegion& region);
HDC MakePrinterDc(std::shared_ptr<PrinterJob> job);
void FillWithBrush(HDC hdc, const QRect& deviceRect, HBRUSH brush);
// Font metrics of a font on a device context's device (the printer's resolution for a printer).
TEXTMETRIC MetricsOf(HFONT font, HDC hdc);
QFont QtFontFor(HFONT font, HDC hdc);
// The drawing half of TextOut and DrawText (fonts.cpp lays the lines out): text in the selected
// font and colours at a logical point, aligned by the text alignment; lines in a logical
// rectangle, aligned by the DrawText format.
bool DrawTextAt(HDC hdc, int x, int y, const QString& text);
bool DrawTextLines(HDC hdc, const QRect& logicalRect, bool clip, UINT format,
                   const std::vector<QString>& lines, const std::vector<int>& underlines,
                   int lineHeight);
// The colour Qt should use for a COLORREF.
inline QColor ToQColor(COLORREF c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// --- Printing -----------------------------------------------------------------------------------
struct PrinterJob {
  std::unique_ptr<QPrinter> printer;
  std::unique_ptr<QPainter> painter;
  ABORTPROC abortProc = nullptr;
  bool started = false;
  bool pendingNewPage = false;
  bool aborted = false;
  int pages = 0;
  ~PrinterJob();
};
// The painter of a printer context that has started its document (a new page begun when one is
// owed); null before STARTDOC and after ENDDOC.
QPainter* PrinterPainter(DeviceContext* dc);
QPrinter* PrinterOf(DeviceContext* dc);

// --- Resources ----------------------------------------------------------------------------------
QImage LoadResourceImage(const char* kind, const char* name);

// --- Menus --------------------------------------------------------------------------------------
void AttachMenuBar(WindowRecord* w);
bool MenuActive();
HWND MenuOwner();
void CheckMenuClosed();
bool SystemCloseGrayed(HWND hwnd);

// --- Clipboard ----------------------------------------------------------------------------------
// The window is being destroyed: if it owns delayed formats, it renders them now.
void ClipboardOwnerDestroyed(HWND hwnd);

// --- Test hooks ---------------------------------------------------------------------------------
int ScreenCapsOverride(int index);  // 0 when not overridden

// --- Single instance ----------------------------------------------------------------------------
// Windows of a first copy of the program in another process: handles from 0xE000 up, which the
// window table never hands out.
constexpr uint16_t kFirstRemoteWindow = 0xE000;
bool IsRemote(HWND hwnd);
HWND FindRemoteWindow(const char* className, const char* title);
LRESULT SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RemoteIsIconic(HWND hwnd);
bool RemoteSetWindowPos(HWND hwnd, UINT flags);
WORD RemoteWindowWord(HWND hwnd, int index);

// The standard window procedures of the controls and dialogs.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogWindowProc(HWND, UINT, WPARAM, LPARAM);
void RegisterBuiltinClasses();

// Private messages of the layer (above the program's WM_USER range).
constexpr UINT kMsgQtClicked = 0x7F01;  // a Qt push button was clicked
constexpr UINT kMsgQtFocus = 0x7F02;    // Qt moved the focus to this window
constexpr UINT kMsgEditChanged = 0x7F03;

}  // namespace platform_internal
