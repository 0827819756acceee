// The standard controls: what the control classes share. Push buttons, edit fields and list boxes
// are Qt widgets; their key input waits in the queue like all input and is replayed into the widget
// when the control's procedure gets it, so that accelerators and the dialog keyboard see it first.
// Statics, group boxes and owner-drawn buttons are painted by the layer into their window's image
// and ask their parent for colours with WM_CTLCOLOR. Each class has a source of its own.
#include <QKeyEvent>
#include <algorithm>
#include <cstring>

#include "platform/controls_internal.h"
#include "platform/gdi_internal.h"
#include "platform/text_internal.h"

namespace platform_internal {

namespace {

struct ControlService {
  bool replayingKeys = false;
};

ControlService& Controls() {
  static ControlService service;
  return service;
}

}  // namespace

bool& ReplayingKeys() {
  return Controls().replayingKeys;
}

namespace {

// The colours a parent answers to WM_CTLCOLOR, read through a scratch device context.
bool AskColors(HWND hwnd, WORD type, QColor* text, QColor* background, bool* transparent) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->parent) return false;
  HDC dc = CreateCompatibleDC(HDC());
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  LRESULT r = SendMessage(w->parent, WM_CTLCOLOR, static_cast<WPARAM>(dc), MAKELPARAM(hwnd, type));
  GdiObject* brush = Gdi(static_cast<uint16_t>(r));
  *text = ToQColor(GetTextColor(dc));
  *transparent = !brush || brush->brushStyle == GdiObject::BrushStyle::Null;
  *background = brush && brush->brushStyle == GdiObject::BrushStyle::Solid
                    ? ToQColor(brush->color)
                    : ToQColor(GetBkColor(dc));
  DeleteDC(dc);
  return r != 0;
}

}  // namespace

void ApplyPalette(QWidget* widget, HWND hwnd, WORD type, QPalette::ColorRole base) {
  QColor text, background;
  bool transparent = false;
  if (!AskColors(hwnd, type, &text, &background, &transparent)) return;
  QPalette pal = widget->palette();
  QPalette changed = pal;
  // The disabled colours stay the style's, so that a disabled control still looks disabled.
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    changed.setColor(group, QPalette::Text, text);
    changed.setColor(group, QPalette::ButtonText, text);
    if (!transparent) changed.setColor(group, base, background);
  }
  if (changed != pal) widget->setPalette(changed);
}

QString QtText(const std::string& text) {
  return ToUnicode(text.c_str(), -1, ANSI_CHARSET);
}

void Notify(HWND hwnd, WORD code) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->parent) return;
  SendMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(hwnd, code));
}

void ReplayKey(WindowRecord* w, LPARAM lParam, bool press) {
  const KeyInput* k = KeyOf(lParam);
  if (!k || !w->widget) return;
  QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, k->qtKey,
              Qt::KeyboardModifiers(k->modifiers), k->scanCode, k->nativeKey, k->nativeModifiers,
              k->text, k->autoRepeat);
  if (auto* replayer = dynamic_cast<KeyReplayer*>(w->widget.data())) replayer->Replay(&e);
}

int CopyOut(const std::string& text, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(text.size()));
  memcpy(out, text.data(), n);
  out[n] = 0;
  return n;
}

void MakeControlWidget(WindowRecord* w, ControlKind kind) {
  if (w->widget) return;
  w->kind = kind;
  // The makers of the Qt controls; the others are painted by the layer into a client widget.
  QWidget* widget = nullptr;
  if (kind == ControlKind::Button) widget = MakeButtonWidget(w);
  if (kind == ControlKind::Edit) widget = MakeEditWidget(w);
  if (kind == ControlKind::ListBox) widget = MakeListBoxWidget(w);
  if (!widget) {
    MakeClientWidget(w);
    return;
  }
  w->widget = widget;
  w->qtPainted = true;
  if (WindowRecord* top = TopOf(w->handle); top && top != w) {
    ++top->qtControls;
    LeaveStore(top, true);  // Qt paints the control into its store, over the window's pixels
  }
  w->widget->setGeometry(w->rect);
  w->widget->setEnabled(w->enabled);
  if (w->visible) w->widget->show();
}

}  // namespace platform_internal
