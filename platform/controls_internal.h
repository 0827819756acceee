// Private side of the standard controls: their window procedures, the Qt widgets of the push
// button, edit field and list box, and what the control sources share (the queued key input of
// the Qt controls, WM_CTLCOLOR answers, notifications to the parent).
#pragma once

#include <QKeyEvent>
#include <QPalette>
#include <QWidget>
#include <string>

#include "platform/message_loop_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {

// Called when a control procedure takes a window (WM_NCCREATE): makes its Qt widget.
void MakeControlWidget(WindowRecord* w, ControlKind kind);
// The Qt widget of each Qt control class (null: the layer paints the control itself).
QWidget* MakeButtonWidget(WindowRecord* w);
QWidget* MakeEditWidget(WindowRecord* w);
QWidget* MakeListBoxWidget(WindowRecord* w);

LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);

// Private messages of the layer (above the program's WM_USER range).
constexpr UINT kMsgQtClicked = 0x7F01;  // a Qt push button was clicked
constexpr UINT kMsgEditChanged = 0x7F03;

// True while a control replays a queued key into its widget.
bool& ReplayingKeys();

// A Qt control that takes back the key events it sent to the queue.
class KeyReplayer {
 public:
  virtual ~KeyReplayer() = default;
  virtual void Replay(QKeyEvent* e) = 0;
};

// Forwards a widget's key events to the queue, except while the control replays them.
template <class Base>
class QueuedKeys : public Base, public KeyReplayer {
 public:
  QueuedKeys(HWND hwnd, QWidget* parent) : Base(parent), hwnd_(hwnd) {
    this->setProperty("numiraWindow", hwnd.id);
    this->setFocusPolicy(Qt::StrongFocus);
  }
  void Replay(QKeyEvent* e) override {
    ReplayingKeys() = true;
    if (e->type() == QEvent::KeyPress) {
      Base::keyPressEvent(e);
    } else {
      Base::keyReleaseEvent(e);
    }
    ReplayingKeys() = false;
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (ReplayingKeys()) return Base::keyPressEvent(e);
    QueueKeyEvent(hwnd_, e, true);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (ReplayingKeys()) return Base::keyReleaseEvent(e);
    QueueKeyEvent(hwnd_, e, false);
  }
  void focusInEvent(QFocusEvent* e) override {
    Base::focusInEvent(e);
    QtFocusChanged(hwnd_);
  }
  bool focusNextPrevChild(bool) override { return false; }
  void paintEvent(QPaintEvent* e) override {
    ApplyColors();
    Base::paintEvent(e);
  }
  virtual void ApplyColors() {}
  HWND hwnd_;
};

// Gives a Qt control the colours its parent answers to WM_CTLCOLOR of `type`.
void ApplyPalette(QWidget* widget, HWND hwnd, WORD type, QPalette::ColorRole base);
// A window's text for a Qt control.
QString QtText(const std::string& text);
// Sends the parent WM_COMMAND with a notification code.
void Notify(HWND hwnd, WORD code);
// Replays into the control's widget the queued key that a key message carries.
void ReplayKey(WindowRecord* w, LPARAM lParam, bool press);
// Copies a control's text into a message's buffer of `size` bytes; answers the bytes copied.
int CopyOut(const std::string& text, WPARAM size, LPARAM buffer);

}  // namespace platform_internal
