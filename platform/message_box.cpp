// Message boxes and beeps: QMessageBox run inside the program's own loop with the owner disabled,
// the buttons and icons of the box types, "Error" as the caption when none is given, system-modal
// boxes kept above every window, and every box kept on top while one of the program's windows is
// (the splash at start-up, the calculator kept on top). MessageBeep is the system beep. Both go
// through the dialog host.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/dialog_host_internal.h"
#include "platform/message_loop_internal.h"
#include "platform/text_internal.h"
#include "platform/window_internal.h"

using namespace platform_internal;

namespace {

struct ButtonSpec {
  QMessageBox::StandardButton qt;
  int id;
};

std::vector<ButtonSpec> ButtonsOf(UINT type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
      return {{QMessageBox::Abort, IDABORT},
              {QMessageBox::Retry, IDRETRY},
              {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
      return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
  }
  return {{QMessageBox::Ok, IDOK}};
}

QMessageBox::Icon IconOf(UINT type) {
  switch (type & 0xF0) {
    case MB_ICONHAND:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONASTERISK:
      return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

int DefaultIndex(UINT type, size_t count) {
  size_t k = (type & 0x0F00) >> 8;
  return static_cast<int>(k < count ? k : 0);
}

// A window manager stacks the windows kept on top above all others, so a box that is not kept on
// top itself would open under them: the splash would cover the start-up's boxes while they wait
// for an answer.
bool TopmostWindowShown() {
  for (HWND h : TopLevelOrder()) {
    const WindowRecord* w = Win(h);
    if (w && w->topmost && w->frame && w->frame->isVisible()) return true;
  }
  return false;
}

}  // namespace

int MessageBoxDefaultAnswer(UINT type) {
  std::vector<ButtonSpec> buttons = ButtonsOf(type);
  return buttons[DefaultIndex(type, buttons.size())].id;
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  return CurrentDialogHost().messageBox(owner, text ? text : "", caption ? caption : "Error", type);
}

BOOL MessageBeep(UINT type) {
  CurrentDialogHost().beep(type);
  return TRUE;
}

namespace platform_internal {

int QtMessageBox(HWND owner, const std::string& body, const std::string& title, UINT type) {
  if (!QApplication::instance()) return 0;
  std::vector<ButtonSpec> buttons = ButtonsOf(type);
  QMessageBox box(IconOf(type), ToUnicode(title.c_str(), -1, ANSI_CHARSET),
                  ToUnicode(body.c_str(), -1, ANSI_CHARSET));
  std::vector<QAbstractButton*> made;
  for (const ButtonSpec& b : buttons)
    made.push_back(box.addButton(b.qt));
  box.setDefaultButton(static_cast<QPushButton*>(made[DefaultIndex(type, made.size())]));
  bool hasCancel = false;
  for (const ButtonSpec& b : buttons)
    hasCancel |= b.id == IDCANCEL;
  if (hasCancel) {
    for (size_t k = 0; k < buttons.size(); ++k) {
      if (buttons[k].id == IDCANCEL) box.setEscapeButton(made[k]);
    }
  } else if (buttons.size() == 1) {
    box.setEscapeButton(made[0]);
  }
  if ((type & MB_SYSTEMMODAL) || TopmostWindowShown())
    box.setWindowFlag(Qt::WindowStaysOnTopHint, true);
  RunQtDialog(&box, (type & MB_SYSTEMMODAL) ? HWND() : owner);
  QAbstractButton* clicked = box.clickedButton();
  for (size_t k = 0; k < made.size(); ++k) {
    if (made[k] == clicked) return buttons[k].id;
  }
  return hasCancel ? IDCANCEL : buttons[0].id;
}

void QtBeep(UINT) {
  if (QApplication::instance()) QApplication::beep();
}

}  // namespace platform_internal
