// Private side of the message queue and loop: input from Qt entering the queue, the one
// translation of Qt keys into virtual keys, nested loops for modal dialogs and boxes.
#pragma once

#include <QString>
#include <cstdint>

#include "platform/windows.h"

class QKeyEvent;
class QWidget;

namespace platform_internal {

// Input from Qt enters the queue here. Key messages carry in lParam's upper half the serial of
// the Qt key event they came from, so that the controls can replay it and TranslateMessage can
// read its text.
struct KeyInput {
  int qtKey = 0;
  int modifiers = 0;  // Qt::KeyboardModifiers
  QString text;
  quint32 scanCode = 0, nativeKey = 0, nativeModifiers = 0;
  bool autoRepeat = false;
  bool shift = false, control = false, alt = false;
};
void PostInput(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LPARAM RememberKey(const KeyInput& key);
const KeyInput* KeyOf(LPARAM lParam);
void QueueKeyEvent(HWND target, QKeyEvent* event, bool press);
// The one translation of a Qt key (with the keypad flag) into a virtual-key code.
int VirtualKeyFromQt(int qtKey, int modifiers);
void SetLiveKeyState(int vk, bool down);
// Watches every key event of the application (for GetKeyState while a menu has the keyboard),
// and has the threads Qt's painting borrows end once their share is drawn.
void InstallInputFilter();
// Waits until the threads Qt's painting borrowed have ended, so that none outlives a window.
void EndPooledThreads();
// Pumps Qt without waiting; a look that finds Qt with nothing new costs one poll. Safe to call
// from anywhere in the program's code.
void PumpQt();
bool QueueHasWork();
// Drops queued messages of a destroyed window.
void ForgetWindowMessages(HWND hwnd);
// Runs the program's message loop until `done` is set (modal dialogs, message boxes).
void RunNestedLoop(const bool* done, HWND dialog);
// How many nested loops run now (modal dialogs, message boxes, file dialogs).
int NestedLoopDepth();
// A modal Qt dialog (message box, file or print dialog) run inside our loop, owner disabled.
// Answers the dialog's result.
int RunQtDialog(QWidget* dialog, HWND owner);

}  // namespace platform_internal
