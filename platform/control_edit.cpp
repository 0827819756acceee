// The "EDIT" class: a Qt line edit, with the text limit, selection and the EN_ notifications of
// an edit field.
#include <QLineEdit>

#include "platform/controls_internal.h"
#include "platform/gdi_internal.h"
#include "platform/text_internal.h"

namespace platform_internal {
namespace {

class EditWidget : public QueuedKeys<QLineEdit> {
 public:
  using QueuedKeys::QueuedKeys;

 protected:
  void ApplyColors() override { ApplyPalette(this, hwnd_, CTLCOLOR_EDIT, QPalette::Base); }
};

// Null before WM_NCCREATE has made the widget, which is why EditProc tests the result before using
// it.
QLineEdit* EditOf(WindowRecord* w) {
  return qobject_cast<QLineEdit*>(w->widget.data());
}

}  // namespace

QWidget* MakeEditWidget(WindowRecord* w) {
  HWND h = w->handle;
  auto* e = new EditWidget(h, ParentWidgetFor(w));
  e->setFrame(w->style & WS_BORDER);
  // The low two bits of the style hold the alignment; a value other than right or center falls
  // back to left.
  DWORD align = w->style & 0x03;
  e->setAlignment(align == ES_RIGHT    ? Qt::AlignRight | Qt::AlignVCenter
                  : align == ES_CENTER ? Qt::AlignHCenter | Qt::AlignVCenter
                                       : Qt::AlignLeft | Qt::AlignVCenter);
  e->setReadOnly(w->style & ES_READONLY);
  e->setText(QtText(w->text));
  // Qt emits textEdited for the user's changes but not for setText, so text set by the program
  // causes no EN_CHANGE. The lambda keeps the handle rather than the record, and EditProc looks
  // the window up again when the message arrives.
  QObject::connect(e, &QLineEdit::textEdited, [h] { PostInput(h, kMsgEditChanged, 0, 0); });
  return e;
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
      // A null pointer empties the field.
      const char* text = reinterpret_cast<const char*>(lParam);
      w->text = text ? text : "";
      if (e) {
        QSignalBlocker block(e);
        e->setText(QtText(w->text));
      }
      return TRUE;
    }
    case WM_GETTEXT:
      // Typing changes the widget but not w->text, so the record is refreshed before it is read.
      if (e) w->text = FromUnicode(e->text(), ANSI_CHARSET);
      return CopyOut(w->text, wParam, lParam);
    case WM_GETTEXTLENGTH:
      // Counts the converted text, the same one WM_GETTEXT copies, and without the terminating
      // zero.
      if (e) w->text = FromUnicode(e->text(), ANSI_CHARSET);
      return static_cast<LRESULT>(w->text.size());
    case EM_LIMITTEXT:
      // Zero asks for the largest limit, 32767. Qt cuts text already longer than the new limit.
      w->limit = wParam ? wParam : 32767;
      if (e) e->setMaxLength(w->limit);
      return 0;
    // The low word of lParam is the start and the high word the end, both signed. With five
    // characters, 0 and -1 select all five, while 2 and 9 are clamped to 2 and 5, a selection of
    // three. A negative start removes the selection.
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
      // With nothing selected both ends are the cursor position, so equal halves mean an empty
      // selection.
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
      // Precedes the notification, so a parent that asks for the selection while handling
      // EN_KILLFOCUS already gets the bare cursor position.
      if (e) e->deselect();
      Notify(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      ReplayKey(w, lParam, message == WM_KEYDOWN);
      return 0;
    // Dropped because the replayed key press makes Qt insert the character itself; handling it
    // here as well would enter it twice.
    case WM_CHAR:
      return 0;
    case kMsgEditChanged:
      Notify(hwnd, EN_CHANGE);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform_internal
