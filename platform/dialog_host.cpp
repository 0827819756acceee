// The dialog host in use: Qt's boxes and dialogs unless another host was installed.
#include "platform/dialog_host_internal.h"

namespace platform_internal {

namespace {

// Keeps one table of functions for the modal boxes, filled with Qt's on first use. Installing a
// host replaces the entries one by one in place, so the table in use has no null entry.
struct DialogHostState {
  DialogHost host = QtDialogHost();
};

DialogHostState& HostState() {
  static DialogHostState state;
  return state;
}

}  // namespace

const DialogHost& CurrentDialogHost() {
  return HostState().host;
}

}  // namespace platform_internal

const DialogHost& QtDialogHost() {
  using namespace platform_internal;
  static const DialogHost qt{QtMessageBox, QtBeep, QtChooseFile, QtChoosePrinter};
  return qt;
}

void SetDialogHost(const DialogHost& host) {
  const DialogHost& qt = QtDialogHost();
  DialogHost& current = platform_internal::HostState().host;
  // A null field returns to Qt's entry, not to the one installed before, so an empty DialogHost
  // restores the defaults.
  current.messageBox = host.messageBox ? host.messageBox : qt.messageBox;
  current.beep = host.beep ? host.beep : qt.beep;
  current.chooseFile = host.chooseFile ? host.chooseFile : qt.chooseFile;
  current.choosePrinter = host.choosePrinter ? host.choosePrinter : qt.choosePrinter;
}
