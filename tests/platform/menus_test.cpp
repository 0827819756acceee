// Menus and accelerators: keystrokes of the calculator's kind of table become their commands
// with lParam MAKELPARAM(0, 1); opening a popup sends WM_INITMENU and WM_INITMENUPOPUP with its
// index; item states; choosing an item posts WM_COMMAND; EndMenu through the USER module.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/test_hooks.h"
#include "platform/window_internal.h"
#include "platform/windows.h"
#include "qt_test_support.h"

namespace {

// Acts on windows and their Qt menus as a user would, then checks the Windows-style messages and
// states that come out. Windows are of the recording class, whose messages land in the shared
// Recorded() list, and RecordingHook() lets a test answer or count them as they arrive. Both
// outlive a test, so a test clears the list before it reads it and takes its hook away before it
// destroys the window. The Qt side is reached through Win(hwnd), which gives the frame, widget and
// menu bar. Posted messages show up only after the queue has been pumped.
const ACCEL kTable[] = {
    {0, '5', 28},
    {FVIRTKEY, VK_NUMPAD0 + 1, 37},
    {FVIRTKEY, 'S', 44},
    {FVIRTKEY | FSHIFT, 'S', 44},
    {FVIRTKEY | FCONTROL, 'S', 32},
    {FVIRTKEY | FCONTROL | FSHIFT, 'R', 31},
    {FVIRTKEY, VK_BACK, 4035},
    {0, 3, 2001},
    {FVIRTKEY | FSHIFT, VK_INSERT, 2002},
};
// The 9 is the length of kTable and has to follow it when an entry is added or removed.
const AcceleratorTemplate kAccelerators{MAKEINTRESOURCE(12), kTable, 9};

struct Stroke {
  int vk;
  bool shift, control;
  // The character the key gives together with its modifiers, as "\x03" for Ctrl+C. Entries without
  // FVIRTKEY are matched by character, so this is what leads Ctrl+C to the entry {0, 3, 2001}.
  const char* text;
  int command;  // 0: no command
};

class Accelerators : public testing::TestWithParam<Stroke> {};

// Runs one stroke through a message loop like a program's own and keeps only the WM_COMMANDs from
// what was recorded, since creating and focusing the window records messages too.
TEST_P(Accelerators, KeystrokeBecomesItsCommand) {
  const Stroke& s = GetParam();
  Recorded().clear();
  HWND hwnd = CreateWindow(RecordingClass(), "Keys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                           100, HWND(), HMENU(), HINSTANCE());
  AddAcceleratorTemplate(&kAccelerators);
  HACCEL table = LoadAccelerators(HINSTANCE(), MAKEINTRESOURCE(12));
  ASSERT_TRUE(table);
  // Loading the same table again must give the same handle, not a second table.
  EXPECT_EQ(LoadAccelerators(HINSTANCE(), MAKEINTRESOURCE(12)), table);
  SetFocus(hwnd);
  platform_test::PressKey(hwnd, s.vk, s.shift, s.control, false, s.text);
  MSG m;
  while (PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) {
    // A message the table takes is neither translated nor dispatched. Otherwise the window would
    // get the keystroke as well as its command.
    if (TranslateAccelerator(hwnd, table, &m)) continue;
    TranslateMessage(&m);
    DispatchMessage(&m);
  }
  std::vector<RecordedMessage> commands;
  for (const RecordedMessage& r : Recorded()) {
    if (r.message == WM_COMMAND) commands.push_back(r);
  }
  if (s.command == 0) {
    EXPECT_TRUE(commands.empty());
  } else {
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].wParam, s.command);
    // The high word 1 marks a command from an accelerator; a choice from a menu arrives with
    // lParam 0, as the popup test below checks.
    EXPECT_EQ(commands[0].lParam, MAKELPARAM(0, 1));
  }
  DestroyWindow(hwnd);
}

// Modifiers must match exactly: Ctrl+Shift+R gives 31, but Ctrl+R finds no entry and gives 0. For
// the same reason S and Shift+S both reach 44 only because each has its own entry.
INSTANTIATE_TEST_SUITE_P(
    Table, Accelerators,
    testing::Values(Stroke{'5', false, false, "5", 28},
                    Stroke{VK_NUMPAD0 + 1, false, false, "1", 37},
                    Stroke{'S', false, false, "s", 44}, Stroke{'S', true, false, "S", 44},
                    Stroke{'S', false, true, "\x13", 32}, Stroke{'R', true, true, "\x12", 31},
                    Stroke{'R', false, true, "\x12", 0}, Stroke{VK_BACK, false, false, "\b", 4035},
                    Stroke{'C', false, true, "\x03", 2001},
                    Stroke{VK_INSERT, true, false, "", 2002}));

// A flat list in reading order: the items of an MF_POPUP entry follow it directly, and MF_END
// marks the last item of its level. "&Edit" carries MF_END because it is the last popup of the
// bar, though its own two items still come after it. "&File" therefore has three items, the
// separator included.
const MenuEntry kEntries[] = {
    {MF_POPUP, 0, "&File"},
    {MF_STRING, 1001, "&Open"},
    {MF_SEPARATOR, 0, nullptr},
    {MF_STRING | MF_END, 1003, "E&xit \tAlt+F4"},
    {MF_POPUP | MF_END, 0, "&Edit"},
    {MF_STRING, 2001, "&Copy\tCtrl+C"},
    {MF_STRING | MF_END, 2002, "&Paste\tCtrl+V"},
};
const MenuTemplate kMenu{"TESTMENU", kEntries, 7};

// The template is named "TESTMENU" and loaded as "testmenu", so the name has to be found whatever
// its case.
TEST(Menus, OpeningAPopupSendsInitMenuAndItsIndexThenTheChoiceIsPosted) {
  Recorded().clear();
  AddMenuTemplate(&kMenu);
  // Changes the items just before the popup shows, as a program does. One call goes to the popup's
  // own handle from wParam, the other to the whole bar, where MF_BYCOMMAND must find 2001 inside
  // the submenu. Answering false leaves the message to its usual handling.
  RecordingHook() = [](HWND h, UINT m, WPARAM w, LPARAM l, LRESULT*) {
    if (m == WM_INITMENUPOPUP && LOWORD(l) == 1) {
      EnableMenuItem(HMENU(static_cast<int>(w)), 2002, MF_BYCOMMAND | MF_GRAYED);
      CheckMenuItem(GetMenu(h), 2001, MF_BYCOMMAND | MF_CHECKED);
    }
    return false;
  };
  HWND hwnd = CreateWindow(RecordingClass(), "Menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                           200, HWND(), LoadMenu(HINSTANCE(), "testmenu"), HINSTANCE());
  HMENU bar = GetMenu(hwnd);
  ASSERT_TRUE(bar);
  HMENU edit = GetSubMenu(bar, 1);
  ASSERT_TRUE(edit);
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 0)), 3);
  platform_internal::WindowRecord* w = platform_internal::Win(hwnd);
  ASSERT_TRUE(w && w->menuBar);
  QMenu* qedit = w->menuBar->actions().at(1)->menu();
  ASSERT_TRUE(qedit);
  Recorded().clear();
  // popup() returns at once, unlike exec(). The two messages are read with no pumping in between,
  // so they must have been sent, not posted, while the menu opened.
  qedit->popup(QPoint(0, 0));
  std::vector<RecordedMessage> init;
  for (const RecordedMessage& r : Recorded()) {
    if (r.message == WM_INITMENU || r.message == WM_INITMENUPOPUP) init.push_back(r);
  }
  ASSERT_EQ(init.size(), 2u);
  EXPECT_EQ(init[0].message, WM_INITMENU);
  EXPECT_EQ(init[0].wParam, bar.id);
  EXPECT_EQ(init[1].wParam, edit.id);
  EXPECT_EQ(LOWORD(init[1].lParam), 1);
  EXPECT_EQ(HIWORD(init[1].lParam), 0) << "not the system menu";
  QList<QAction*> items = qedit->actions();
  ASSERT_EQ(items.size(), 2);
  EXPECT_EQ(items[0]->text(), "&Copy\tCtrl+C");
  EXPECT_TRUE(items[0]->isChecked());
  EXPECT_FALSE(items[1]->isEnabled()) << "grayed by the WM_INITMENUPOPUP handler";
  Recorded().clear();
  // Hovering has to give WM_MENUSELECT with the item in wParam and the popup's handle in the high
  // word of lParam; triggering has to give the command. EndMenu then reports the closed menu with
  // 0xFFFF in the low word.
  items[0]->hover();
  items[0]->trigger();
  EndMenu();
  platform_test::PumpMessages();
  bool selected = false, commanded = false, closed = false;
  for (const RecordedMessage& r : Recorded()) {
    selected |= r.message == WM_MENUSELECT && r.wParam == 2001 && HIWORD(r.lParam) == edit.id;
    commanded |= r.message == WM_COMMAND && r.wParam == 2001 && r.lParam == 0;
    closed |= r.message == WM_MENUSELECT && LOWORD(r.lParam) == 0xFFFF;
  }
  EXPECT_TRUE(selected);
  EXPECT_TRUE(commanded);
  EXPECT_TRUE(closed);
  RecordingHook() = nullptr;
  DestroyWindow(hwnd);
}

// A key pressed and let go while a menu has the keyboard never reaches the queue; the window
// still sees it down at the next WM_ENTERIDLE (as the menu's own loop would have seen it go
// down), and up after that.
TEST(Menus, AKeyTypedInAnOpenMenuIsDownAtTheNextEnterIdle) {
  AddMenuTemplate(&kMenu);
  // Static, so that the hook can count in them without capturing anything.
  static int downAtIdle, idles;
  downAtIdle = idles = 0;
  RecordingHook() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_ENTERIDLE && w == MSGF_MENU) {
      ++idles;
      downAtIdle += GetKeyState(VK_F1) < 0;
    }
    return false;
  };
  HWND hwnd = CreateWindow(RecordingClass(), "Menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                           200, HWND(), LoadMenu(HINSTANCE(), "testmenu"), HINSTANCE());
  QMenu* qfile = platform_internal::Win(hwnd)->menuBar->actions().at(0)->menu();
  qfile->popup(QPoint(0, 0));
  platform_test::PumpMessages();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  // Sent straight to the Qt menu, press and release both before any idle message, so the key is
  // already up again when WM_ENTERIDLE first comes.
  QApplication::sendEvent(qfile, &press);
  QApplication::sendEvent(qfile, &release);
  // The empty timer wakes the event loop after 50 ms, so WaitMessage does not wait for input that
  // the test never sends.
  QTimer::singleShot(50, qApp, [] {});
  WaitMessage();
  EXPECT_EQ(idles, 1);
  EXPECT_EQ(downAtIdle, 1);
  // GetKeyState is negative while a key is down, so zero or more means that F1 is up again.
  EXPECT_GE(GetKeyState(VK_F1), 0);
  EndMenu();
  RecordingHook() = nullptr;
  DestroyWindow(hwnd);
}

// F1 in a menu opens the help window, which takes the keyboard, so F1 is let go there and never
// reaches the queue as WM_KEYUP. It must not stay down: the next menu would read it at its first
// WM_ENTERIDLE and close at once.
TEST(Menus, AKeyLetGoInAWindowOfQtsOwnAfterTheMenuIsUp) {
  AddMenuTemplate(&kMenu);
  static int downAtIdle, idles;
  RecordingHook() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_ENTERIDLE && w == MSGF_MENU) {
      ++idles;
      downAtIdle += GetKeyState(VK_F1) < 0;
      EndMenu();
    }
    return false;
  };
  HWND hwnd = CreateWindow(RecordingClass(), "Menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                           200, HWND(), LoadMenu(HINSTANCE(), "testmenu"), HINSTANCE());
  QMenu* qfile = platform_internal::Win(hwnd)->menuBar->actions().at(0)->menu();
  QWidget helpWindow;  // a window of Qt's own, as the help window is
  // Round 0 presses F1 in the menu and lets it go in the other window, so its idle message sees
  // the key down once. Round 1 opens the same menu without a key and must count 0, or the press
  // has leaked from one menu into the next.
  for (int round = 0; round < 2; ++round) {
    downAtIdle = idles = 0;
    qfile->popup(QPoint(0, 0));
    platform_test::PumpMessages();
    if (round == 0) {
      QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
      QApplication::sendEvent(qfile, &press);
    }
    QTimer::singleShot(50, qApp, [] {});
    WaitMessage();
    EXPECT_EQ(idles, 1) << "round " << round;
    EXPECT_EQ(downAtIdle, round == 0 ? 1 : 0) << "round " << round;
    if (round == 0) {
      QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
      QApplication::sendEvent(&helpWindow, &release);
      EXPECT_GE(GetKeyState(VK_F1), 0);
    }
    EndMenu();
  }
  RecordingHook() = nullptr;
  DestroyWindow(hwnd);
}

// Escape in a popup opened from the bar leaves Qt's bar in a keyboard mode it does not show; the
// menu ends instead and the keyboard goes back to the window that had it.
TEST(Menus, EscapeInAPopupGivesTheKeyboardBackToTheWindow) {
  AddMenuTemplate(&kMenu);
  HWND hwnd = CreateWindow(RecordingClass(), "Menu", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                           200, HWND(), LoadMenu(HINSTANCE(), "testmenu"), HINSTANCE());
  platform_internal::WindowRecord* w = platform_internal::Win(hwnd);
  w->frame->activateWindow();
  SetFocus(hwnd);
  platform_test::PumpMessages();
  // The window must have the keyboard beforehand, or getting it back at the end would prove
  // nothing.
  ASSERT_EQ(QApplication::focusWidget(), w->widget.data());
  QAction* edit = w->menuBar->actions().at(1);
  // Opening through the bar matters: popup(), as the other tests use it, would not put the bar
  // into its keyboard mode.
  w->menuBar->setActiveAction(edit);  // opened from the bar, as Alt+E opens it
  platform_test::PumpMessages();
  ASSERT_TRUE(edit->menu()->isVisible());
  QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(edit->menu(), &escape);
  platform_test::PumpMessages();
  EXPECT_FALSE(edit->menu()->isVisible());
  EXPECT_FALSE(w->menuBar->hasFocus());
  EXPECT_EQ(QApplication::focusWidget(), w->widget.data());
  EXPECT_EQ(GetFocus(), hwnd);
  DestroyWindow(hwnd);
}

TEST(Menus, ItemStatesAnswerTheirPreviousStateAndDeleteRemoves) {
  HMENU menu = LoadMenuIndirect(&kMenu);
  // Each call answers the state before the change: the first finds 1001 enabled, the second finds
  // it grayed by the first.
  EXPECT_EQ(EnableMenuItem(menu, 1001, MF_BYCOMMAND | MF_GRAYED), MF_ENABLED);
  EXPECT_EQ(EnableMenuItem(menu, 1001, MF_BYCOMMAND | MF_ENABLED), static_cast<int>(MF_GRAYED));
  EXPECT_EQ(CheckMenuItem(menu, 2002, MF_BYCOMMAND | MF_CHECKED), MF_UNCHECKED);
  EXPECT_EQ(GetMenuState(menu, 2002, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
  // An unknown command answers -1, which stays distinct from MF_ENABLED, whose value is 0.
  EXPECT_EQ(EnableMenuItem(menu, 9999, MF_BYCOMMAND), -1);
  EXPECT_TRUE(DeleteMenu(menu, 1003, MF_BYCOMMAND));
  EXPECT_EQ(GetMenuItemCount(GetSubMenu(menu, 0)), 2);
  EXPECT_TRUE(DestroyMenu(menu));
}

TEST(Menus, EndMenuIsExportedByUserUnderItsNameAndOrdinal) {
  HMODULE user = GetModuleHandle("USER");
  ASSERT_TRUE(user);
  FARPROC byName = GetProcAddress(user, "ENDMENU");
  ASSERT_NE(byName, nullptr);
  // MAKEINTRESOURCE passes the ordinal in place of a name pointer, and both ways must lead to the
  // same function.
  EXPECT_EQ(byName, GetProcAddress(user, MAKEINTRESOURCE(187)));
  EXPECT_EQ(GetProcAddress(user, "NOSUCH"), nullptr);
}

TEST(Menus, SystemMenuWithGrayedCloseKeepsTheWindowOpen) {
  HWND hwnd = CreateWindow(RecordingClass(), "Sys", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100,
                           100, HWND(), HMENU(), HINSTANCE());
  // FALSE asks for the window's own system menu to change; TRUE would put the standard one back.
  HMENU sys = GetSystemMenu(hwnd, FALSE);
  EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  platform_internal::Win(hwnd)->frame->close();
  platform_test::PumpMessages();
  EXPECT_TRUE(IsWindow(hwnd));
  EnableMenuItem(sys, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  // The same close() now goes through because only the item's state has changed. It destroys the
  // window, so the test ends without a DestroyWindow of its own.
  platform_internal::Win(hwnd)->frame->close();
  platform_test::PumpMessages();
  EXPECT_FALSE(IsWindow(hwnd)) << "closing the frame ends in DestroyWindow";
}

}  // namespace
