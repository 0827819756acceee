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

class AccessibleWindow : public QAccessibleWidget {
 public:
  AccessibleWindow(QWidget* widget, HWND hwnd)
      : QAccessibleWidget(widget, RoleOf(Win(hwnd)->accessibleRole)), hwnd_(hwnd) {}

  QString text(QAccessible::Text t) const override {
    WindowRecord* w = Win(hwnd_);
    if (!w) return QString();
    switch (t) {
      case QAccessible::Name:
        return w->accessibleName;
      case QAccessible::Description:
        return w->accessibleDescription;
      case QAccessible::Value:
        return w->accessibleValue;
      default:
        return QAccessibleWidget::text(t);
    }
  }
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
  w->accessibleValue = ToUnicode(value ? value : "", -1, ANSI_CHARSET);
  QAccessibleValueChangeEvent event(w->widget.data(), w->accessibleValue);
  QAccessible::updateAccessibility(&event);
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
