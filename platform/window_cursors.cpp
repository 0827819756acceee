// Cursors and icons: the standard and resource cursors, the cursor shown over the program's
// windows (WM_SETCURSOR), and icons from the resources.
#include <QApplication>
#include <QMenuBar>
#include <QStyle>
#include <map>
#include <string>

#include "platform/resources_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

struct CursorRecord {
  QCursor cursor;
  bool shared = false;  // standard and resource cursors live for the whole run
};
struct IconRecord {
  QImage image;
};
// The cursor and icon tables, and the handles already loaded by name (loading again answers the
// same handle).
struct CursorService {
  HandleTable<CursorRecord> cursors{0x0010};
  HandleTable<IconRecord> icons{0x0010};
  std::map<std::string, uint16_t> loadedCursors;
  std::map<std::string, uint16_t> loadedIcons;
};

CursorService& CursorState() {
  static CursorService service;
  return service;
}
HandleTable<CursorRecord>& Cursors() {
  return CursorState().cursors;
}
HandleTable<IconRecord>& Icons() {
  return CursorState().icons;
}

}  // namespace

void MouseOver(HWND hwnd, int hitTest, UINT mouseMessage) {
  WindowRecord* w = Win(hwnd);
  if (!w) return;
  // Over the menu bar the cursor shows on the bar itself.
  QWidget* bar = hitTest == HTMENU ? w->menuBar : nullptr;
  Windowing().hoverWidget = bar ? bar : w->widget ? w->widget.data() : w->frame.data();
  SendMessage(hwnd, WM_SETCURSOR, static_cast<WPARAM>(hwnd),
              MAKELPARAM(static_cast<WORD>(hitTest), static_cast<WORD>(mouseMessage)));
}

QCursor CurrentCursor() {
  CursorRecord* r = Cursors().Get(Windowing().currentCursor.id);
  return r ? r->cursor : QCursor(Qt::ArrowCursor);
}

void ApplyCursor(const QCursor& cursor) {
  if (QWidget* target = Windowing().hoverWidget.data()) {
    target->setCursor(cursor);
    return;
  }
  for (HWND t : Windowing().topLevels) {
    if (WindowRecord* w = Win(t)) {
      if (w->widget) w->widget->setCursor(cursor);
    }
  }
}

QImage IconImage(HICON icon) {
  IconRecord* r = Icons().Get(icon.id);
  return r ? r->image : QImage();
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Cursors and icons --------------------------------------------------------------------------

HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
  std::map<std::string, uint16_t>& loaded = CursorState().loadedCursors;
  std::string key;
  QCursor cursor;
  if (!name) return HCURSOR();
  if (IS_INTRESOURCE(name)) {
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    key = "#" + std::to_string(id) + (instance ? "i" : "");
    if (instance) return HCURSOR();
    switch (id) {
      case 32512:
        cursor = QCursor(Qt::ArrowCursor);
        break;
      case 32513:
        cursor = QCursor(Qt::IBeamCursor);
        break;
      case 32514:
        cursor = QCursor(Qt::WaitCursor);
        break;
      case 32515:
        cursor = QCursor(Qt::CrossCursor);
        break;
      default:
        return HCURSOR();
    }
  } else {
    key = QString::fromLatin1(name).toLower().toStdString();
  }
  if (auto it = loaded.find(key); it != loaded.end() && Cursors().Get(it->second)) {
    return HCURSOR(it->second);
  }
  if (!IS_INTRESOURCE(name)) {
    QImage image = LoadResourceImage("cursors", name);
    if (image.isNull()) return HCURSOR();
    QStringList hot = image.text("HotSpot").split(',');
    int hx = hot.size() == 2 ? hot[0].toInt() : 0, hy = hot.size() == 2 ? hot[1].toInt() : 0;
    cursor = QCursor(QPixmap::fromImage(image), hx, hy);
  }
  auto record = std::make_unique<CursorRecord>();
  record->cursor = cursor;
  record->shared = true;
  uint16_t id = Cursors().Add(std::move(record));
  loaded[key] = id;
  return HCURSOR(id);
}

HCURSOR SetCursor(HCURSOR cursor) {
  HCURSOR old = Windowing().currentCursor;
  Windowing().currentCursor = cursor;
  CursorRecord* r = Cursors().Get(cursor.id);
  ApplyCursor(r ? r->cursor : QCursor(Qt::BlankCursor));
  return old;
}

HCURSOR GetCursor() {
  return Windowing().currentCursor;
}

BOOL DestroyCursor(HCURSOR cursor) {
  // Shared cursors (standard and resource ones) stay: the next load answers the same handle.
  return Cursors().Get(cursor.id) ? TRUE : FALSE;
}

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  QPoint p = QCursor::pos();
  point->x = static_cast<int16_t>(p.x());
  point->y = static_cast<int16_t>(p.y());
  return TRUE;
}

HICON LoadIcon(HINSTANCE instance, const char* name) {
  std::map<std::string, uint16_t>& loaded = CursorState().loadedIcons;
  if (!name) return HICON();
  QImage image;
  std::string key;
  if (IS_INTRESOURCE(name)) {
    if (instance) return HICON();
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    key = "#" + std::to_string(id);
    QStyle::StandardPixmap sp = QStyle::SP_MessageBoxInformation;
    switch (id) {
      case 32513:
        sp = QStyle::SP_MessageBoxCritical;
        break;
      case 32514:
        sp = QStyle::SP_MessageBoxQuestion;
        break;
      case 32515:
        sp = QStyle::SP_MessageBoxWarning;
        break;
      case 32512:
        sp = QStyle::SP_ComputerIcon;
        break;
    }
    if (auto it = loaded.find(key); it != loaded.end()) return HICON(it->second);
    image = QApplication::style()->standardIcon(sp).pixmap(32, 32).toImage();
  } else {
    key = QString::fromLatin1(name).toLower().toStdString();
    if (auto it = loaded.find(key); it != loaded.end()) return HICON(it->second);
    image = LoadResourceImage("icons", name);
  }
  if (image.isNull()) return HICON();
  auto record = std::make_unique<IconRecord>();
  record->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  uint16_t id = Icons().Add(std::move(record));
  loaded[key] = id;
  return HICON(id);
}

BOOL DestroyIcon(HICON icon) {
  return Icons().Get(icon.id) ? TRUE : FALSE;
}
