// Cursors and icons: the standard and resource cursors, the cursor shown over the program's
// windows (WM_SETCURSOR), and icons from the resources.
#include <QApplication>
#include <QIconEngine>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/resources_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

// Loads cursors and icons by resource name or standard number into two handle tables, and
// remembers each handle under its lower-cased name or "#" and number. The current cursor lives in
// the window service: MouseOver notes the widget under the mouse and then sends WM_SETCURSOR, and
// SetCursor stores the handle and puts the cursor on that widget. An icon from the resources keeps
// one image and an engine that reads its other sizes on demand.
struct CursorRecord {
  QCursor cursor;
  bool shared = false;  // standard and resource cursors live for the whole run
};
// IconImage hands out the image for drawing, and WindowIcon the icon for the toolkit.
struct IconRecord {
  QImage image;
  QIcon icon;  // the image and those of its other sizes
};
// The sizes besides the image's own that a desktop shows a window icon in.
constexpr int kIconSizes[] = {16, 24, 32, 48, 64, 128, 256};

// A resource icon in all its sizes, each read from the resources when it is asked for and not
// kept: the toolkit asks for every size only as it hands a new window its icon, and the larger
// ones would hold a third of a megabyte for the whole run.
class ResourceIconEngine final : public QIconEngine {
 public:
  // Each pair in `sized` is a side in pixels and the resource name of that size. The own image is
  // not among them, which is why the methods below start from it.
  ResourceIconEngine(QImage own, std::vector<std::pair<int, std::string>> sized)
      : own_(std::move(own)), sized_(std::move(sized)) {}
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    QImage image = Best(std::max(size.width(), size.height()));
    // Images are only ever made smaller. With an own size of 32 and others of 16 and 48, a request
    // for 40 shrinks the 48 image, and one for 64 gets the 48 image unscaled.
    if (image.width() > size.width() || image.height() > size.height())
      image = image.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return QPixmap::fromImage(image);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = BestSize(std::max(size.width(), size.height()));
    return QSize(side, side).boundedTo(size);
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    // The own size comes first, and UndecoratedWindowIcon takes the first size listed.
    QList<QSize> sizes{own_.size()};
    for (const auto& [side, name] : sized_)
      sizes.append(QSize(side, side));
    return sizes;
  }
  QIconEngine* clone() const override { return new ResourceIconEngine(own_, sized_); }
  QString key() const override { return QStringLiteral("NumiraResourceIcon"); }

 private:
  // The smallest size not below `side`, else the largest.
  int BestSize(int side) const {
    // The first test climbs while the choice is still too small, the second comes down to a closer
    // fit, so the order of the list does not matter. With an own size of 256 and a side of 20, 16
    // is passed over, 24 is taken, and 32 no longer improves on it.
    int best = own_.width();
    for (const auto& [s, name] : sized_)
      if ((best < side && s > best) || (s >= side && s < best)) best = s;
    return best;
  }
  QImage Best(int side) const {
    const int best = BestSize(side);
    // The own image is already in memory, so it is used without reading the resources.
    if (best == own_.width()) return own_;
    for (const auto& [s, name] : sized_)
      if (s == best) return LoadResourceImage("icons", name.c_str());
    return own_;
  }
  QImage own_;
  std::vector<std::pair<int, std::string>> sized_;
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
  // The widget is noted before the message goes out, because a handler that calls SetCursor
  // changes the cursor on this widget. The client widget is preferred, and the frame serves when
  // there is none.
  Windowing().hoverWidget = bar ? bar : w->widget ? w->widget.data() : w->frame.data();
  SendMessage(hwnd, WM_SETCURSOR, static_cast<WPARAM>(hwnd),
              MAKELPARAM(static_cast<WORD>(hitTest), static_cast<WORD>(mouseMessage)));
}

QCursor CurrentCursor() {
  // A handle the table does not know gives the arrow here, while SetCursor shows a blank cursor
  // for it.
  CursorRecord* r = Cursors().Get(Windowing().currentCursor.id);
  return r ? r->cursor : QCursor(Qt::ArrowCursor);
}

void ApplyCursor(const QCursor& cursor) {
  // With no widget noted under the mouse, the cursor goes to the client widgets of all top-level
  // windows instead.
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

QIcon WindowIcon(HICON icon) {
  IconRecord* r = Icons().Get(icon.id);
  return r ? r->icon : QIcon();
}

QIcon UndecoratedWindowIcon() {
  const QIcon program = QGuiApplication::windowIcon();
  const QList<QSize> sizes = program.availableSizes();
  if (sizes.isEmpty()) return program;
  // The new icon holds a single pixmap, so the toolkit has no other sizes to ask the program's
  // icon for.
  return QIcon(program.pixmap(sizes.first()));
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
    // Numbers name standard cursors, which take no instance. Cursors from the resources are found
    // by text name only.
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
        // An unlisted number ends here, before anything is stored under its key.
        return HCURSOR();
    }
  } else {
    // Lower case makes "Hand" and "HAND" share one handle.
    key = QString::fromLatin1(name).toLower().toStdString();
  }
  // A remembered handle is answered only while its record is still in the table; otherwise the
  // cursor is loaded anew and the entry replaced below.
  if (auto it = loaded.find(key); it != loaded.end() && Cursors().Get(it->second)) {
    return HCURSOR(it->second);
  }
  if (!IS_INTRESOURCE(name)) {
    QImage image = LoadResourceImage("cursors", name);
    // A failed load is not remembered, so a later call tries the resources again.
    if (image.isNull()) return HCURSOR();
    // The hot spot is a text stored with the image, as "x,y": "5,3" gives 5 across and 3 down. A
    // missing text, or one without exactly two parts, puts it at the top left corner.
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
  // A handle not in the table hides the cursor. The old handle is returned so that the caller can
  // put it back.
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
  // Positions are narrowed to 16 bits and so hold from -32768 to 32767.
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
    // This stays the choice for a number not listed below, so unlike an unknown cursor number it
    // still gives an icon.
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
  // One pixel format for all icons, so users of IconImage need not deal with whatever format the
  // source had.
  record->image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (IS_INTRESOURCE(name)) {
    record->icon.addPixmap(QPixmap::fromImage(record->image));
  } else {
    std::vector<std::pair<int, std::string>> sized;
    for (int size : kIconSizes) {
      std::string sizedName = std::string(name) + "-" + std::to_string(size);
      // The own size is left out as the image is already held, and a size without a resource is
      // never offered. For an icon "app" of 32 pixels, "app-16", "app-24", "app-48" and so on are
      // looked for, but not "app-32".
      if (size != record->image.width() && HasResourceImage("icons", sizedName.c_str()))
        sized.emplace_back(size, std::move(sizedName));
    }
    // QIcon takes ownership of the engine.
    record->icon = QIcon(new ResourceIconEngine(record->image, std::move(sized)));
  }
  uint16_t id = Icons().Add(std::move(record));
  loaded[key] = id;
  return HICON(id);
}

BOOL DestroyIcon(HICON icon) {
  // The record is left in place: LoadIcon answers from its map without checking the table, so
  // removing the record here would make it hand out a dead handle.
  return Icons().Get(icon.id) ? TRUE : FALSE;
}
