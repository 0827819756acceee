// Accessibility and tool tips: the windows of the program's own classes, which are drawn into
// images and so say nothing by themselves, described to assistive technology through Qt's
// accessibility interfaces (role, name, description, value, value-change events, the press of a
// button), and the tool tips of windows.
#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

#include "platform/accessibility.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

using namespace platform_internal;

namespace {

AccessibleValueObserver valueObserver = nullptr;

QAccessible::Role RoleOf(int role) {
  return role == ROLE_SYSTEM_PUSHBUTTON ? QAccessible::Button : QAccessible::StaticText;
}

// A window with a value (the display) is read as its value: its name and its text are the
// value, its description its name, so that a screen reader speaks the number itself.
class AccessibleWindow : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  AccessibleWindow(QWidget* widget, HWND hwnd)
      : QAccessibleWidget(widget, RoleOf(Win(hwnd)->accessibleRole)), hwnd_(hwnd) {}

  QString text(QAccessible::Text t) const override {
    WindowRecord* w = Win(hwnd_);
    if (!w) return QString();
    const bool valued = !w->accessibleValue.isEmpty();
    switch (t) {
      case QAccessible::Name:
        return valued ? w->accessibleValue : w->accessibleName;
      case QAccessible::Description:
        return valued ? w->accessibleName : w->accessibleDescription;
      case QAccessible::Value:
        return w->accessibleValue;
      default:
        return QAccessibleWidget::text(t);
    }
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TextInterface && role() == QAccessible::StaticText)
      return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
  }

  // The text interface: the whole text, read only, no selection.
  QString text(int start, int end) const override { return Shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(Shown().size()); }
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  int selectionCount() const override { return 0; }
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  QString attributes(int offset, int* start, int* end) const override {
    *start = *end = offset;
    return QString();
  }
  QRect characterRect(int) const override { return QRect(); }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QStringList actionNames() const override {
    if (role() == QAccessible::Button) return {pressAction()};
    return QAccessibleWidget::actionNames();
  }
  // A press is a click: the parent hears BN_CLICKED, as from the mouse.
  void doAction(const QString& action) override {
    WindowRecord* w = Win(hwnd_);
    if (w && role() == QAccessible::Button && action == pressAction() && w->parent && w->enabled) {
      PostMessage(w->parent, WM_COMMAND, w->id, MAKELPARAM(hwnd_.id, BN_CLICKED));
      return;
    }
    QAccessibleWidget::doAction(action);
  }

 private:
  QString Shown() const { return text(QAccessible::Name); }

  HWND hwnd_;
};

QAccessibleInterface* Factory(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  QVariant id = widget->property("numiraWindow");
  if (!id.isValid()) return nullptr;
  HWND hwnd(id.toInt());
  WindowRecord* w = Win(hwnd);
  if (!w || w->accessibleRole == 0 || w->widget != widget) return nullptr;
  return new AccessibleWindow(widget, hwnd);
}

}  // namespace

BOOL SetWindowAccessibility(HWND hwnd, int role, const char* name, const char* description) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->widget) return FALSE;
  static const bool installed = [] {
    QAccessible::installFactory(Factory);
    return true;
  }();
  (void)installed;
  w->accessibleRole = role;
  w->accessibleName = ToUnicode(name ? name : "", -1, ANSI_CHARSET);
  w->accessibleDescription = ToUnicode(description ? description : "", -1, ANSI_CHARSET);
  return TRUE;
}

BOOL SetWindowAccessibleValue(HWND hwnd, const char* value) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->widget) return FALSE;
  const QString old = w->accessibleValue.isEmpty() ? w->accessibleName : w->accessibleValue;
  w->accessibleValue = ToUnicode(value ? value : "", -1, ANSI_CHARSET);
  // With no assistive technology listening the events would go nowhere, and the display sets
  // its value at every repaint; whoever comes to listen later reads the value as it is then.
  if (!QAccessible::isActive()) {
    if (valueObserver) valueObserver(hwnd, w->accessibleValue.toUtf8().constData());
    return TRUE;
  }
  QAccessibleValueChangeEvent event(w->widget.data(), w->accessibleValue);
  QAccessible::updateAccessibility(&event);
  // Screen readers follow a text by its name and its text changes.
  QAccessibleEvent named(w->widget.data(), QAccessible::NameChanged);
  QAccessible::updateAccessibility(&named);
  const QString now = w->accessibleValue.isEmpty() ? w->accessibleName : w->accessibleValue;
  QAccessibleTextUpdateEvent updated(w->widget.data(), 0, old, now);
  QAccessible::updateAccessibility(&updated);
  if (valueObserver) valueObserver(hwnd, w->accessibleValue.toUtf8().constData());
  return TRUE;
}

void SetAccessibleValueObserver(AccessibleValueObserver observer) {
  valueObserver = observer;
}

BOOL SetWindowToolTip(HWND hwnd, const char* text) {
  WindowRecord* w = Win(hwnd);
  if (!w || !w->widget) return FALSE;
  w->widget->setToolTip(ToUnicode(text ? text : "", -1, ANSI_CHARSET));
  return TRUE;
}
