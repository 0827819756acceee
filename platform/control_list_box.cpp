// The "LISTBOX" class: a Qt list widget holding the strings of the list box, with the selection
// and the LBN_ notifications of a list box.
#include <QListWidget>
#include <QScrollBar>

#include "platform/controls_internal.h"
#include "platform/gdi_internal.h"
#include "platform/text_internal.h"

namespace platform_internal {
namespace {

class ListWidget : public QueuedKeys<QListWidget> {
 public:
  using QueuedKeys::QueuedKeys;

 protected:
  // The lines are painted on the viewport, a child of the list widget, so the colors go there and
  // not to the widget itself.
  void ApplyColors() override { ApplyPalette(viewport(), hwnd_, CTLCOLOR_LISTBOX, QPalette::Base); }
};

// Null until WM_NCCREATE has made the widget; ListBoxProc then answers with an error, a count of 0
// or nothing done.
QListWidget* ListOf(WindowRecord* w) {
  return qobject_cast<QListWidget*>(w->widget.data());
}

}  // namespace

QWidget* MakeListBoxWidget(WindowRecord* w) {
  HWND h = w->handle;
  auto* l = new ListWidget(h, ParentWidgetFor(w));
  l->setVerticalScrollBarPolicy((w->style & WS_VSCROLL) ? Qt::ScrollBarAsNeeded
                                                        : Qt::ScrollBarAlwaysOff);
  l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // With sorting on, Qt chooses the place of a new line, whatever index it was inserted at.
  l->setSortingEnabled(w->style & LBS_SORT);
  // Lets Qt measure one line and use its size for the rest, which matters for long lists; the
  // lines must therefore stay equally high.
  l->setUniformItemSizes(true);
  // A line wider than the list is clipped at its edge, not shortened with an ellipsis.
  l->setTextElideMode(Qt::ElideNone);
  if (!(w->style & WS_BORDER)) l->setFrameShape(QFrame::NoFrame);
  if (w->style & LBS_EXTENDEDSEL) l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  l->setContextMenuPolicy(Qt::CustomContextMenu);
  // The point is relative to the viewport, hence the mapping through it to the screen. The parent
  // gets the message with the list's handle in wParam, and the handle is checked first because the
  // window may be gone while its widget still emits.
  QObject::connect(l, &QWidget::customContextMenuRequested, [h, l](const QPoint& at) {
    const QPoint screen = l->viewport()->mapToGlobal(at);
    if (Win(h))
      SendMessage(GetParent(h), WM_CONTEXTMENU, static_cast<WPARAM>(h),
                  MAKELPARAM(static_cast<WORD>(screen.x()), static_cast<WORD>(screen.y())));
  });
  return l;
}

LRESULT ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  QListWidget* l = ListOf(w);
  // Yields an empty text when there is no widget or no such line.
  auto textOf = [l](int index) -> std::string {
    QListWidgetItem* item = l ? l->item(index) : nullptr;
    return item ? FromUnicode(item->text(), ANSI_CHARSET) : std::string();
  };
  // Taken before the message is handled and 0 without a widget, so the test "index >= count" below
  // also rejects requests made before the widget exists.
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
      // LB_ADDSTRING starts from the end of the list. For LB_INSERTSTRING, -1 also means the end,
      // while another index outside 0 to count is an error.
      int index = message == LB_ADDSTRING ? count : static_cast<int16_t>(wParam);
      if (index < 0 || index > count) {
        if (message == LB_INSERTSTRING && index != -1) return LB_ERR;
        index = count;
      }
      auto* item = new QListWidgetItem(QtText(text));
      l->insertItem(index, item);
      // Asks for the row instead of returning index, since sorting may have moved the line: "Bee"
      // added to a sorted "Ant", "Cat" goes in at 2 but ends up at 1.
      return l->row(item);
    }
    case LB_DELETESTRING: {
      int index = static_cast<int16_t>(wParam);
      if (!l || index < 0 || index >= count) return LB_ERR;
      // takeItem hands the item over to the caller, so without the delete it would leak. The
      // answer is the number of lines left.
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
      // Passing -1 is the way to clear the selection, and it returns LB_ERR just as an index past
      // the end does.
      if (index < 0 || index >= count) {
        l->setCurrentRow(-1);
        return LB_ERR;
      }
      l->setCurrentRow(index);
      return index;
    }
    case LB_SETSEL: {
      // Here the index is in lParam, and wParam says whether to select or deselect; -1 applies
      // that to the whole list.
      const int index = static_cast<int16_t>(lParam);
      if (!l || index < -1 || index >= count) return LB_ERR;
      if (index == -1) {
        if (wParam)
          l->selectAll();
        else
          l->clearSelection();
      } else {
        l->item(index)->setSelected(wParam != 0);
      }
      return 0;
    }
    case LB_GETSELCOUNT:
      return l ? static_cast<LRESULT>(l->selectedItems().size()) : LB_ERR;
    case LB_GETSELITEMS: {
      auto* out = reinterpret_cast<int16_t*>(lParam);
      if (!l || !out) return LB_ERR;
      int written = 0;
      for (int k = 0; k < count && written < static_cast<int>(wParam); ++k)
        if (l->item(k)->isSelected()) out[written++] = static_cast<int16_t>(k);
      return written;
    }
    case LB_SETTOPINDEX: {
      const int index = static_cast<int16_t>(wParam);
      if (!l || index < 0 || index >= count) return LB_ERR;
      // Near the end of the list the line may stay lower down, because Qt does not scroll past the
      // last line.
      l->scrollToItem(l->item(index), QAbstractItemView::PositionAtTop);
      return 0;
    }
    case LB_GETCURSEL:
      return l && l->currentRow() >= 0 ? l->currentRow() : LB_ERR;
    case LB_GETTEXT: {
      int index = static_cast<int16_t>(wParam);
      if (index < 0 || index >= count || !lParam) return LB_ERR;
      std::string t = textOf(index);
      // No buffer size comes with the message: the caller must provide the length from
      // LB_GETTEXTLEN plus one byte for the zero.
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
      // Qt moves the selection from the replayed key, so the WM_CHAR that goes with it is ignored
      // below.
      ReplayKey(w, lParam, message == WM_KEYDOWN);
      return 0;
    case WM_CHAR:
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform_internal
