// The "BUTTON" class: push buttons are Qt push buttons; owner-drawn buttons ask their parent to
// paint them with WM_DRAWITEM; group boxes are painted by the layer. Clicks and the space bar
// notify the parent with BN_CLICKED. Push buttons draw their own focus rectangle and the heavy
// border of the button Enter presses.
#include <QApplication>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>

#include "platform/controls_internal.h"
#include "platform/gdi_internal.h"

namespace platform_internal {
namespace {

// Qt's style shows the focus only after a Tab it moved itself, and the default button barely;
// the dialog manager moves the focus on its own, so the button draws the cues of the system it
// follows: a dotted rectangle inside the focused button, and a heavy dark border around the
// button Enter presses: the focused push button, else the default one.
class ButtonWidget : public QueuedKeys<QPushButton> {
 public:
  using QueuedKeys::QueuedKeys;

 protected:
  void ApplyColors() override { ApplyPalette(this, hwnd_, CTLCOLOR_BTN, QPalette::Button); }
  void paintEvent(QPaintEvent* e) override {
    QueuedKeys::paintEvent(e);
    if (!isEnabled()) return;
    QPainter p(this);
    p.setBrush(Qt::NoBrush);
    if (TakesEnter()) {
      p.setPen(QPen(palette().color(QPalette::WindowText), 2));
      p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    if (hasFocus()) {
      p.setPen(QPen(palette().color(QPalette::ButtonText), 1, Qt::DotLine));
      p.drawRect(rect().adjusted(4, 4, -5, -5));
    }
  }
  // Qt's own look of the default button (a tint in some styles) would be a second cue beside
  // the heavy border of another button that takes Enter: it goes with that border.
  void initStyleOption(QStyleOptionButton* option) const override {
    QueuedKeys::initStyleOption(option);
    if (!TakesEnter()) option->features &= ~QStyleOptionButton::DefaultButton;
  }
  void focusInEvent(QFocusEvent* e) override {
    QueuedKeys::focusInEvent(e);
    UpdateSiblings();
  }
  void focusOutEvent(QFocusEvent* e) override {
    QueuedKeys::focusOutEvent(e);
    UpdateSiblings();
  }

 private:
  bool TakesEnter() const {
    if (hasFocus()) return true;
    if (!isDefault()) return false;
    const auto* focused = dynamic_cast<const ButtonWidget*>(QApplication::focusWidget());
    return !focused || focused->parentWidget() != parentWidget();
  }
  // The heavy border goes with the focus from one button of the dialog to another.
  void UpdateSiblings() {
    if (!parentWidget()) return;
    for (QPushButton* b : parentWidget()->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
      b->update();
  }
};

DWORD ButtonType(WindowRecord* w) {
  return w->style & 0x0F;
}

bool OwnerPainted(WindowRecord* w) {
  DWORD t = ButtonType(w);
  return t == BS_OWNERDRAW || t == BS_GROUPBOX;
}

void DrawItem(HWND hwnd, UINT action) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->parent) return;
  DRAWITEMSTRUCT d;
  d.CtlType = ODT_BUTTON;
  d.CtlID = w->id;
  d.itemAction = action;
  d.itemState = (w->pressed ? ODS_SELECTED : 0) | (GetFocus() == hwnd ? ODS_FOCUS : 0) |
                (w->enabled ? 0 : ODS_DISABLED);
  d.hwndItem = hwnd;
  d.hDC = GetDC(hwnd);
  GetClientRect(hwnd, &d.rcItem);
  if (action != ODA_FOCUS) w->drawnPressed = w->pressed;
  w->focusUndrawn = false;
  SendMessage(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&d));
  ReleaseDC(hwnd, d.hDC);
}

// A button whose drawing is off keeps the focus change for when drawing is turned on again.
void DrawFocusChange(HWND hwnd, WindowRecord* w) {
  if (w->redraw)
    DrawItem(hwnd, ODA_FOCUS);
  else
    w->focusUndrawn = true;
}

void PaintGroupBox(HWND hwnd, HDC dc) {
  WindowRecord* w = Win(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  HFONT old = SelectObject(dc, WindowFont(w));
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  HBRUSH brush(static_cast<uint16_t>(SendMessage(w->parent, WM_CTLCOLOR, static_cast<WPARAM>(dc),
                                                 MAKELPARAM(hwnd, CTLCOLOR_BTN))));
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0, 0, 0));
  HPEN oldPen = SelectObject(dc, pen);
  HBRUSH oldBrush = SelectObject(dc, HBRUSH(GetStockObject(NULL_BRUSH)));
  Rectangle(dc, 0, tm.tmHeight / 2, r.right, r.bottom);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(pen);
  if (!w->text.empty()) {
    RECT t{8, 0, static_cast<int16_t>(r.right - 8), tm.tmHeight};
    RECT measured = t;
    DrawText(dc, w->text.c_str(), -1, &measured, DT_SINGLELINE | DT_CALCRECT);
    if (brush) FillRect(dc, &measured, brush);
    SetBkMode(dc, TRANSPARENT);
    DrawText(dc, w->text.c_str(), -1, &t, DT_SINGLELINE | DT_LEFT | DT_TOP);
  }
  SelectObject(dc, old);
}

QPushButton* PushOf(WindowRecord* w) {
  return qobject_cast<QPushButton*>(w->widget.data());
}

}  // namespace

QWidget* MakeButtonWidget(WindowRecord* w) {
  if (OwnerPainted(w)) return nullptr;
  HWND h = w->handle;
  auto* b = new ButtonWidget(h, ParentWidgetFor(w));
  b->setAutoDefault(false);
  b->setDefault(ButtonType(w) == BS_DEFPUSHBUTTON);
  b->setText(QtText(w->text));
  QObject::connect(b, &QPushButton::clicked, [h] { PostInput(h, kMsgQtClicked, 0, 0); });
  return b;
}

LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      MakeControlWidget(w, ControlKind::Button);
      return TRUE;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      if (QPushButton* b = PushOf(w))
        b->setText(QtText(w->text));
      else
        InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_SETFONT:
      DefWindowProc(hwnd, message, wParam, lParam);
      if (w->widget && w->qtPainted) w->widget->setFont(QtFontFor(HFONT(wParam), HDC()));
      return 0;
    case BM_SETSTATE: {
      bool on = wParam != 0;
      if (w->pressed == on) return 0;
      w->pressed = on;
      if (QPushButton* b = PushOf(w))
        b->setDown(on);
      else if (ButtonType(w) == BS_OWNERDRAW && w->redraw)
        DrawItem(hwnd, ODA_SELECT);
      return 0;
    }
    case WM_SETREDRAW:
      w->redraw = wParam != 0;
      // What changed while drawing was off is drawn once: a new face covers the focus look.
      if (w->redraw && ButtonType(w) == BS_OWNERDRAW) {
        if (w->drawnPressed != w->pressed)
          DrawItem(hwnd, ODA_SELECT);
        else if (w->focusUndrawn)
          DrawItem(hwnd, ODA_FOCUS);
      }
      return 0;
    case BM_GETSTATE:
      return (w->pressed ? BST_PUSHED : 0) | (GetFocus() == hwnd ? BST_FOCUS : 0);
    case BM_SETSTYLE:
      w->style = (w->style & ~0x0Fu) | (wParam & 0x0F);
      if (QPushButton* b = PushOf(w)) b->setDefault((wParam & 0x0F) == BS_DEFPUSHBUTTON);
      if (lParam) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case BM_GETCHECK:
    case BM_SETCHECK:
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      if (ButtonType(w) == BS_GROUPBOX) {
        PaintGroupBox(hwnd, dc);
        EndPaint(hwnd, &ps);
      } else {
        EndPaint(hwnd, &ps);
        if (ButtonType(w) == BS_OWNERDRAW) DrawItem(hwnd, ODA_DRAWENTIRE);
      }
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (ButtonType(w) != BS_OWNERDRAW) return 0;
      // The focus and the press are drawn as one, the pressed face.
      const bool drawing = w->redraw;
      if (drawing) SendMessage(hwnd, WM_SETREDRAW, FALSE, 0);
      SetFocus(hwnd);
      if (!(w = Win(hwnd))) return 0;
      w->tracking = true;
      SetCapture(hwnd);
      SendMessage(hwnd, BM_SETSTATE, 1, 0);
      if (drawing) SendMessage(hwnd, WM_SETREDRAW, TRUE, 0);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (w->tracking) {
        RECT r;
        GetClientRect(hwnd, &r);
        int x = static_cast<int16_t>(LOWORD(lParam)), y = static_cast<int16_t>(HIWORD(lParam));
        bool inside = x >= 0 && y >= 0 && x < r.right && y < r.bottom;
        SendMessage(hwnd, BM_SETSTATE, inside ? 1 : 0, 0);
      }
      return 0;
    case WM_LBUTTONUP:
      if (w->tracking) {
        w->tracking = false;
        ReleaseCapture();
        bool click = w->pressed;
        SendMessage(hwnd, BM_SETSTATE, 0, 0);
        if (click) Notify(hwnd, BN_CLICKED);
      }
      return 0;
    case WM_SETFOCUS:
      if (ButtonType(w) == BS_OWNERDRAW) DrawFocusChange(hwnd, w);
      return 0;
    case WM_KILLFOCUS:
      if (ButtonType(w) == BS_OWNERDRAW) {
        if (w->pressed && !w->tracking) w->pressed = false;
        DrawFocusChange(hwnd, w);
      }
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      if (w->qtPainted) {
        ReplayKey(w, lParam, message == WM_KEYDOWN);
      } else if (wParam == VK_SPACE && ButtonType(w) == BS_OWNERDRAW) {
        SendMessage(hwnd, BM_SETSTATE, message == WM_KEYDOWN ? 1 : 0, 0);
        if (message == WM_KEYUP) Notify(hwnd, BN_CLICKED);
      }
      return 0;
    case WM_CHAR:
      return 0;
    case WM_ENABLE:
      if (!w->qtPainted) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case kMsgQtClicked:
      Notify(hwnd, BN_CLICKED);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform_internal
