// Test hooks: reported screen capabilities, simulated input that enters through the widgets like
// real input, and pumping the queue.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <map>

#include "platform/gdi_internal.h"
#include "platform/qt_pass_watch_internal.h"
#include "platform/test_hooks.h"
#include "platform/test_hooks_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

namespace {

// Holds what tests want the layer to report and what the layer has shown, and sends simulated
// input down the ordinary path. Both sides share one HookState: tests set it through
// platform_test, and the layer reads overrides and reports pushes through platform_internal. Zero
// means no override, so the reset functions just store zeros. RecordShown must come first;
// NoteShown then collects by top-level window, and TakeShown and TakeRepaints each hand over and
// forget their own part. Input reaches the widget at once, and PumpMessages dispatches the
// messages it queued.
struct HookState {
  int screenWidth = 0, screenHeight = 0, screenColors = 0;
  DWORD winFlags = 0;
  uint64_t freeMemory = 0;
  bool recordShown = false;
  std::map<uint16_t, QRegion> shown;  // by top-level window
  std::map<uint16_t, int> repaints;   // by top-level window: pushes that took a Qt repaint
};

HookState& Hooks() {
  static HookState state;
  return state;
}

// Letters, digits and function keys run in sequence in both numberings, so an offset is enough:
// 'C' is 2 past 'A' and gives Key_A + 2. A key not covered gives 0, and PressKey still sends its
// events with that.
int QtKeyFor(int vk) {
  if (vk >= 'A' && vk <= 'Z') return Qt::Key_A + (vk - 'A');
  if (vk >= '0' && vk <= '9') return Qt::Key_0 + (vk - '0');
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return Qt::Key_0 + (vk - VK_NUMPAD0);
  if (vk >= VK_F1 && vk <= VK_F12) return Qt::Key_F1 + (vk - VK_F1);
  switch (vk) {
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_SPACE:
      return Qt::Key_Space;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_INSERT:
      return Qt::Key_Insert;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_UP:
      return Qt::Key_Up;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_HOME:
      return Qt::Key_Home;
    case VK_END:
      return Qt::Key_End;
    case VK_MULTIPLY:
      return Qt::Key_Asterisk;
    case VK_ADD:
      return Qt::Key_Plus;
    case VK_SUBTRACT:
      return Qt::Key_Minus;
    case VK_DIVIDE:
      return Qt::Key_Slash;
    case VK_DECIMAL:
      return Qt::Key_Period;
    case VK_OEM_PERIOD:
      return Qt::Key_Period;
    case VK_OEM_COMMA:
      return Qt::Key_Comma;
    case VK_OEM_MINUS:
      return Qt::Key_Minus;
    // The unshifted character of a US keyboard counts here, so the plus key gives Key_Equal.
    case VK_OEM_PLUS:
      return Qt::Key_Equal;
    case VK_OEM_2:
      return Qt::Key_Slash;
  }
  return 0;
}

}  // namespace

namespace platform_internal {

DWORD WinFlagsOverride() {
  return Hooks().winFlags;
}
uint64_t FreeSpaceOverride() {
  return Hooks().freeMemory;
}

// An index without an override gives 0, the same answer as an override that is not set.
int ScreenCapsOverride(int index) {
  switch (index) {
    case HORZRES:
      return Hooks().screenWidth;
    case VERTRES:
      return Hooks().screenHeight;
    case NUMCOLORS:
      return Hooks().screenColors;
  }
  return 0;
}

// Does nothing until RecordShown has been called. Regions are united, so an area pushed twice
// appears once in TakeShown, while each repaint is counted.
void NoteShown(HWND top, const QRegion& region, bool repainted) {
  if (!Hooks().recordShown) return;
  Hooks().shown[top.id] += region;
  if (repainted) ++Hooks().repaints[top.id];
}

}  // namespace platform_internal

namespace platform_test {

void SetScreenCaps(int width, int height, int colors) {
  Hooks().screenWidth = width;
  Hooks().screenHeight = height;
  Hooks().screenColors = colors;
}

void ResetScreenCaps() {
  SetScreenCaps(0, 0, 0);
}

// Since zero stands for the real value, a machine with no free memory at all cannot be simulated.
void SetSystemFacts(DWORD winFlags, uint64_t freeMemory) {
  Hooks().winFlags = winFlags;
  Hooks().freeMemory = freeMemory;
}

void ResetSystemFacts() {
  SetSystemFacts(0, 0);
}

void PressKey(HWND hwnd, int virtualKey, bool shift, bool control, bool alt,
              const std::string& text) {
  platform_internal::WindowRecord* w = platform_internal::Win(hwnd);
  if (!w || !w->widget) return;
  Qt::KeyboardModifiers mods;
  if (shift) mods |= Qt::ShiftModifier;
  if (control) mods |= Qt::ControlModifier;
  if (alt) mods |= Qt::AltModifier;
  // Qt gives keypad keys the same codes as the main keys and tells them apart by this modifier:
  // VK_NUMPAD5 is sent as Key_5 with KeypadModifier. The range takes in the arithmetic keys up to
  // VK_DIVIDE.
  bool keypad = (virtualKey >= VK_NUMPAD0 && virtualKey <= VK_DIVIDE);
  if (keypad) mods |= Qt::KeypadModifier;
  int key = QtKeyFor(virtualKey);
  // Qt itself reports Shift+Tab as Key_Backtab, so the simulated key has to do the same.
  if (virtualKey == VK_TAB && shift) key = Qt::Key_Backtab;
  QString qtext = platform_internal::ToUnicode(text.c_str(), -1, ANSI_CHARSET);
  QKeyEvent press(QEvent::KeyPress, key, mods, qtext);
  QKeyEvent release(QEvent::KeyRelease, key, mods, qtext);
  QApplication::sendEvent(w->widget, &press);
  QApplication::sendEvent(w->widget, &release);
}

void ClickAt(HWND hwnd, int x, int y) {
  platform_internal::WindowRecord* w = platform_internal::Win(hwnd);
  if (!w || !w->widget) return;
  QPointF local(x, y);
  QPointF global = w->widget->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  // The buttons argument is the state after the event: the left button is down after the press,
  // and none is after the release.
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(w->widget, &press);
  QApplication::sendEvent(w->widget, &release);
}

int PumpMessages() {
  int count = 0;
  MSG m;
  // The bound ends the loop even if handling messages keeps queueing new ones; at most 100000 are
  // dispatched in one call.
  for (int guard = 0; guard < 100000; ++guard) {
    if (!PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) break;
    // PeekMessage has already removed the quit message, so it is posted again with its exit code
    // for the message loop that should end on it. It is not counted.
    if (m.message == WM_QUIT) {
      PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++count;
  }
  return count;
}

// The qualified name is needed in this and the following wrappers: unqualified, the call would
// find the wrapper itself and recurse without end.
int FontRealisations() {
  return platform_internal::FontRealisations();
}

int FontFittings() {
  return platform_internal::FontFittings();
}

int FamilyMatches() {
  return platform_internal::FamilyMatches();
}

int PaintersBegun() {
  return platform_internal::PaintersBegun();
}

int PaintersMade() {
  return platform_internal::PaintersMade();
}

int QtPasses() {
  return platform_internal::QtPasses();
}

void SetQtPassInterval(int microseconds) {
  platform_internal::SetQtPassInterval(microseconds);
}

void SetQtPollSpacing(int microseconds) {
  platform_internal::SetQtPollSpacing(microseconds);
}

void SetQtTimerPatience(int microseconds) {
  platform_internal::SetQtTimerPatience(microseconds);
}

// Calling it again starts afresh for all windows, dropping what was not yet taken.
void RecordShown() {
  Hooks().recordShown = true;
  Hooks().shown.clear();
  Hooks().repaints.clear();
}

std::vector<RECT> TakeShown(HWND top) {
  std::vector<RECT> out;
  // QRect's right() and bottom() are the last pixel inside, while a RECT ends one past it. A left
  // of 10 and a width of 5 give a right() of 14 but must give 15 here, hence the sums.
  for (const QRect& r : Hooks().shown[top.id])
    out.push_back(RECT{static_cast<int16_t>(r.left()), static_cast<int16_t>(r.top()),
                       static_cast<int16_t>(r.left() + r.width()),
                       static_cast<int16_t>(r.top() + r.height())});
  Hooks().shown.erase(top.id);
  return out;
}

// One window with an unsettled region and pushRead not set is enough for false. Handles without a
// record are skipped, and with no windows the answer is true.
bool ScreenSettled() {
  for (HWND t : platform_internal::TopLevelOrder()) {
    const platform_internal::WindowRecord* w = platform_internal::Win(t);
    if (w && !w->unsettled.isEmpty() && !w->pushRead) return false;
  }
  return true;
}

void ShareStores(bool share) {
  platform_internal::ShareStores(share);
}

bool PixelsInStore(HWND top) {
  const platform_internal::WindowRecord* w = platform_internal::Win(top);
  return w && w->storeBits;
}

int TakeRepaints(HWND top) {
  // Reading through the index creates a zero entry for a window never counted; the erase removes
  // it again.
  const int n = Hooks().repaints[top.id];
  Hooks().repaints.erase(top.id);
  return n;
}

}  // namespace platform_test
