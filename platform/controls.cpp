// The standard controls. Push buttons, edit fields and list boxes are Qt widgets; their key input
// waits in the queue like all input and is replayed into the widget when the control's procedure
// gets it, so that accelerators and the dialog keyboard see it first. Owner-drawn buttons, group
// boxes and statics are painted by the layer into their window's image: owner-drawn buttons ask
// their parent with WM_DRAWITEM, statics and group boxes ask for colours with WM_CTLCOLOR.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

#include "platform/controls_internal.h"
#include "platform/gdi_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

bool replaying = false;

// Forwards a widget's key events to the queue, except while the control replays them.
template <class Base>
class QueuedKeys : public Base {
 public:
  QueuedKeys(HWND hwnd, QWidget* parent) : Base(parent), hwnd_(hwnd) {
    this->setProperty("numiraWindow", hwnd.id);
    this->setFocusPolicy(Qt::StrongFocus);
  }
  void Replay(QKeyEvent* e) {
    replaying = true;
    if (e->type() == QEvent::KeyPress) {
      Base::keyPressEvent(e);
    } else {
      Base::keyReleaseEvent(e);
    }
    replaying = false;
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (replaying) return Base::keyPressEvent(e);
    QueueKeyEvent(hwnd_, e, true);
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (replaying) return Base::keyReleaseEvent(e);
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

void ApplyPalette(QWidget* widget, HWND hwnd, WORD type, QPalette::ColorRole base) {
  QColor text, background;
  bool transparent = false;
  if (!AskColors(hwnd, type, &text, &background, &transparent)) return;
  QPalette pal = widget->palette();
  QPalette changed = pal;
  changed.setColor(QPalette::Text, text);
  changed.setColor(QPalette::ButtonText, text);
  if (!transparent) changed.setColor(base, background);
  if (changed != pal) widget->setPalette(changed);
}

class ButtonWidget : public QueuedKeys<QPushButton> {
 public:
  using QueuedKeys::QueuedKeys;

 protected:
  void ApplyColors() override { ApplyPalette(this, hwnd_, CTLCOLOR_BTN, QPalette::Button); }
};

class EditWidget : public QueuedKeys<QLineEdit> {
 public:
  using QueuedKeys::QueuedKeys;

 protected:
  void ApplyColors() override { ApplyPalette(this, hwnd_, CTLCOLOR_EDIT, QPalette::Base); }
};

class ListWidget : public QueuedKeys<QListWidget> {
 public:
  using QueuedKeys::QueuedKeys;

 protected:
  void ApplyColors() override { ApplyPalette(viewport(), hwnd_, CTLCOLOR_LISTBOX, QPalette::Base); }
};

QString QtText(const std::string& text) {
  return ToUnicode(text.c_str(), -1, ANSI_CHARSET);
}

void Notify(HWND hwnd, WORD code) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->parent) return;
  SendMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(hwnd, code));
}

DWORD ButtonType(WindowRecord* w) {
  return w->style & 0x0F;
}

bool OwnerPainted(WindowRecord* w) {
  DWORD t = ButtonType(w);
  return t == BS_OWNERDRAW || t == BS_GROUPBOX;
}

void ReplayKey(WindowRecord* w, LPARAM lParam, bool press) {
  const KeyInput* k = KeyOf(lParam);
  if (!k || !w->widget) return;
  QKeyEvent e(press ? QEvent::KeyPress : QEvent::KeyRelease, k->qtKey,
              Qt::KeyboardModifiers(k->modifiers), k->scanCode, k->nativeKey, k->nativeModifiers,
              k->text, k->autoRepeat);
  if (auto* b = dynamic_cast<ButtonWidget*>(w->widget.data())) b->Replay(&e);
  if (auto* ed = dynamic_cast<EditWidget*>(w->widget.data())) ed->Replay(&e);
  if (auto* l = dynamic_cast<ListWidget*>(w->widget.data())) l->Replay(&e);
}

int CopyOut(const std::string& text, WPARAM size, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || size == 0) return 0;
  int n = std::min<int>(size - 1, static_cast<int>(text.size()));
  memcpy(out, text.data(), n);
  out[n] = 0;
  return n;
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
  SendMessage(w->parent, WM_DRAWITEM, w->id, reinterpret_cast<LPARAM>(&d));
  ReleaseDC(hwnd, d.hDC);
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

void PaintStatic(HWND hwnd, HDC dc) {
  WindowRecord* w = Win(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  DWORD type = w->style & 0x1F;
  // The filled and framed shapes, by style.
  struct Shape {
    DWORD type;
    int stockBrush;
    bool framed;
  };
  static constexpr Shape kShapes[] = {
      {SS_BLACKRECT, BLACK_BRUSH, false}, {SS_GRAYRECT, GRAY_BRUSH, false},
      {SS_WHITERECT, WHITE_BRUSH, false}, {SS_BLACKFRAME, BLACK_BRUSH, true},
      {SS_GRAYFRAME, GRAY_BRUSH, true},   {SS_WHITEFRAME, WHITE_BRUSH, true},
  };
  for (const Shape& shape : kShapes) {
    if (shape.type != type) continue;
    HBRUSH brush(GetStockObject(shape.stockBrush));
    if (shape.framed)
      FrameRect(dc, &r, brush);
    else
      FillRect(dc, &r, brush);
    return;
  }
  if (type == SS_ICON) {
    DrawIcon(dc, 0, 0, LoadIcon(w->instance, w->text.c_str()));
    return;
  }
  HBRUSH brush(static_cast<uint16_t>(SendMessage(w->parent, WM_CTLCOLOR, static_cast<WPARAM>(dc),
                                                 MAKELPARAM(hwnd, CTLCOLOR_STATIC))));
  if (brush) FillRect(dc, &r, brush);
  HFONT old = SelectObject(dc, WindowFont(w));
  if (!w->enabled) SetTextColor(dc, RGB(128, 128, 128));
  UINT format = DT_EXPANDTABS;
  if (type == SS_CENTER)
    format |= DT_CENTER | DT_WORDBREAK;
  else if (type == SS_RIGHT)
    format |= DT_RIGHT | DT_WORDBREAK;
  else if (type == SS_LEFT)
    format |= DT_LEFT | DT_WORDBREAK;
  if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
  DrawText(dc, w->text.c_str(), -1, &r, format);
  SelectObject(dc, old);
}

QLineEdit* EditOf(WindowRecord* w) {
  return qobject_cast<QLineEdit*>(w->widget.data());
}
QListWidget* ListOf(WindowRecord* w) {
  return qobject_cast<QListWidget*>(w->widget.data());
}
QPushButton* PushOf(WindowRecord* w) {
  return qobject_cast<QPushButton*>(w->widget.data());
}

}  // namespace

void MakeControlWidget(WindowRecord* w, ControlKind kind) {
  if (w->widget) return;
  w->kind = kind;
  QWidget* parent = ParentWidgetFor(w);
  HWND h = w->handle;
  switch (kind) {
    case ControlKind::Button:
      if (OwnerPainted(w)) {
        MakeClientWidget(w);
        return;
      } else {
        auto* b = new ButtonWidget(h, parent);
        b->setAutoDefault(false);
        b->setDefault(ButtonType(w) == BS_DEFPUSHBUTTON);
        b->setText(QtText(w->text));
        QObject::connect(b, &QPushButton::clicked, [h] { PostInput(h, kMsgQtClicked, 0, 0); });
        w->widget = b;
      }
      break;
    case ControlKind::Edit: {
      auto* e = new EditWidget(h, parent);
      e->setFrame(w->style & WS_BORDER);
      DWORD align = w->style & 0x03;
      e->setAlignment(align == ES_RIGHT    ? Qt::AlignRight | Qt::AlignVCenter
                      : align == ES_CENTER ? Qt::AlignHCenter | Qt::AlignVCenter
                                           : Qt::AlignLeft | Qt::AlignVCenter);
      e->setReadOnly(w->style & ES_READONLY);
      e->setText(QtText(w->text));
      QObject::connect(e, &QLineEdit::textEdited, [h] { PostInput(h, kMsgEditChanged, 0, 0); });
      w->widget = e;
      break;
    }
    case ControlKind::ListBox: {
      auto* l = new ListWidget(h, parent);
      l->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                            : Qt::ScrollBarAlwaysOff);
      l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
      l->setSortingEnabled(w->style & LBS_SORT);
      l->setUniformItemSizes(true);
      if (!(w->style & WS_BORDER)) l->setFrameShape(QFrame::NoFrame);
      w->widget = l;
      break;
    }
    default:
      MakeClientWidget(w);
      return;
  }
  w->qtPainted = true;
  w->widget->setGeometry(w->rect);
  w->widget->setEnabled(w->enabled);
  if (w->visible) w->widget->show();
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
      else if (ButtonType(w) == BS_OWNERDRAW)
        DrawItem(hwnd, ODA_SELECT);
      return 0;
    }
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
    case WM_LBUTTONDBLCLK:
      if (ButtonType(w) != BS_OWNERDRAW) return 0;
      SetFocus(hwnd);
      if (!(w = Win(hwnd))) return 0;
      w->tracking = true;
      SetCapture(hwnd);
      SendMessage(hwnd, BM_SETSTATE, 1, 0);
      return 0;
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
      if (ButtonType(w) == BS_OWNERDRAW) DrawItem(hwnd, ODA_FOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (ButtonType(w) == BS_OWNERDRAW) {
        if (w->pressed && !w->tracking) w->pressed = false;
        DrawItem(hwnd, ODA_FOCUS);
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

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      MakeControlWidget(w, ControlKind::Static);
      return TRUE;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_ERASEBKGND:
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintStatic(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  QLineEdit* e = EditOf(w);
  switch (message) {
    case WM_NCCREATE:
      MakeControlWidget(w, ControlKind::Edit);
      return TRUE;
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      if (e) {
        QSignalBlocker block(e);
        e->setText(QtText(w->text));
      }
      return TRUE;
    }
    case WM_GETTEXT:
      if (e) w->text = FromUnicode(e->text(), ANSI_CHARSET);
      return CopyOut(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      if (e) w->text = FromUnicode(e->text(), ANSI_CHARSET);
      return static_cast<LRESULT>(w->text.size());
    case EM_LIMITTEXT:
      w->limit = wParam ? wParam : 32767;
      if (e) e->setMaxLength(w->limit);
      return 0;
    case EM_SETSEL: {
      if (!e) return 0;
      int length = static_cast<int>(e->text().size());
      int start = static_cast<int16_t>(LOWORD(lParam));
      int end = static_cast<int16_t>(HIWORD(lParam));
      if (start < 0) {
        e->deselect();
        return 0;
      }
      if (end < 0 || end > length) end = length;
      start = std::min(start, length);
      e->setSelection(start, end - start);
      return 0;
    }
    case EM_GETSEL: {
      if (!e) return 0;
      int start = e->hasSelectedText() ? e->selectionStart() : e->cursorPosition();
      int end = e->hasSelectedText() ? e->selectionEnd() : e->cursorPosition();
      return MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case WM_SETFONT:
      DefWindowProc(hwnd, message, wParam, lParam);
      if (e) e->setFont(QtFontFor(HFONT(wParam), HDC()));
      return 0;
    case WM_SETFOCUS:
      Notify(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (e) e->deselect();
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      ReplayKey(w, lParam, message == WM_KEYDOWN);
      return 0;
    case WM_CHAR:
      return 0;
    case kMsgEditChanged:
      Notify(hwnd, EN_CHANGE);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  QListWidget* l = ListOf(w);
  auto textOf = [l](int index) -> std::string {
    QListWidgetItem* item = l ? l->item(index) : nullptr;
    return item ? FromUnicode(item->text(), ANSI_CHARSET) : std::string();
  };
  int count = l ? l->count() : 0;
  switch (message) {
    case WM_NCCREATE:
      MakeControlWidget(w, ControlKind::ListBox);
      return TRUE;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      const char* text = reinterpret_cast<const char*>(lParam);
      if (!l || !text) return LB_ERR;
      if (count >= kListBoxMaxLines) return LB_ERRSPACE;
      int index = message == LB_ADDSTRING ? count : static_cast<int16_t>(wParam);
      if (index < 0 || index > count) {
        if (message == LB_INSERTSTRING && index != -1) return LB_ERR;
        index = count;
      }
      auto* item = new QListWidgetItem(QtText(text));
      l->insertItem(index, item);
      return l->row(item);
    }
    case LB_DELETESTRING: {
      int index = static_cast<int16_t>(wParam);
      if (!l || index < 0 || index >= count) return LB_ERR;
      delete l->takeItem(index);
      return l->count();
    }
    case LB_RESETCONTENT:
      if (l) l->clear();
      return 0;
    case LB_GETCOUNT:
      return count;
    case LB_SETCURSEL: {
      int index = static_cast<int16_t>(wParam);
      if (!l) return LB_ERR;
      if (index < 0 || index >= count) {
        l->setCurrentRow(-1);
        return LB_ERR;
      }
      l->setCurrentRow(index);
      return index;
    }
    case LB_GETCURSEL:
      return l && l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
    case LB_GETTEXT: {
      int index = static_cast<int16_t>(wParam);
      if (index < 0 || index >= count || !lParam) return LB_ERR;
      std::string t = textOf(index);
      memcpy(reinterpret_cast<char*>(lParam), t.c_str(), t.size() + 1);
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN: {
      int index = static_cast<int16_t>(wParam);
      if (index < 0 || index >= count) return LB_ERR;
      return static_cast<LRESULT>(textOf(index).size());
    }
    case WM_SETFONT:
      DefWindowProc(hwnd, message, wParam, lParam);
      if (l) l->setFont(QtFontFor(HFONT(wParam), HDC()));
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      ReplayKey(w, lParam, message == WM_KEYDOWN);
      return 0;
    case WM_CHAR:
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform_internal
