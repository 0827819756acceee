// Help in the main window: where the help file is found, F1 and Shift+F1, the picks of
// context-help mode (keys, labels, the display, commands) that open their topics in the help
// window and do nothing else, Backspace and Escape in the mode, F1 in an open menu, the help
// cursor, and the Help menu without the file.
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/help.h"
#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

// A help file with a topic for each pick the tests make.
constexpr const char* kHelpFixture =
    "NUMIRA-HELP 1\n"
    "index 6001\n"
    "help-on-help 6003\n"
    "topic 6001\ntitle Index\ngroup Start\nlines 1\nAll topics.\n"
    "topic 6003\ntitle Using help\ngroup Start\nlines 1\nClick a link.\n"
    "topic 6002\ntitle What is that\ngroup Menus\nlines 1\nExplains a pick.\n"
    "topic 28\ntitle The 5 key\ngroup Keys\nlines 1\nKeys a five.\n"
    "topic 2001\ntitle Copy\ngroup Menus\nlines 1\nCopies x.\n"
    "topic 1001\ntitle Open\ngroup Menus\nlines 1\nOpens a file.\n"
    "topic 1002\ntitle Save As\ngroup Menus\nlines 1\nSaves a file.\n"
    "topic 1003\ntitle Exit\ngroup Menus\nlines 1\nEnds the program.\n"
    "topic 4211\ntitle AMORT\ngroup Labels\nlines 1\nAmortizes.\n"
    "topic 5000\ntitle BOND\ngroup Labels\nlines 1\nBonds.\n"
    "topic 5003\ntitle The display\ngroup Face\nlines 1\nShows x.\n";

class HelpTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    char dir[] = "/tmp/numira-help-gui-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = std::string(dir) + "/bin/";
    std::filesystem::create_directories(dir_);
    std::snprintf(startup.ProgramDir, sizeof startup.ProgramDir, "%s", dir_.c_str());
    WriteFile(dir_ + "numira.hlp", kHelpFixture);
    helpState = HelpState{};
  }
  void TearDown() override {
    WinHelp(HWND(), "", HELP_QUIT, 0);
    helpState = HelpState{};
    machine.runState = 0;
    startup.ProgramDir[0] = '\0';
    std::filesystem::remove_all(std::filesystem::path(dir_).parent_path().parent_path());
  }

  // The title of the help window, empty while none is shown.
  static std::string HelpTitle() {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->objectName() == "numiraHelp" && w->isVisible()) return w->windowTitle().toStdString();
    return "";
  }
  static void Key(int vk, bool shift = false, bool control = false, const std::string& text = "") {
    platform_test::PressKey(startup.MainWindow, vk, shift, control, false, text);
    Pump();
  }
  static void Click(HWND window) {
    RECT r;
    GetClientRect(window, &r);
    platform_test::ClickAt(window, r.right / 2, r.bottom / 2);
    Pump();
  }
  static HCURSOR HelpCursor() { return LoadCursor(startup.AppInstance, "HELP"); }
  static UINT HelpItemsGrayed() {
    HMENU bar = GetMenu(startup.MainWindow);
    SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(GetSubMenu(bar, 4)),
                MAKELPARAM(4, 0));
    UINT grayed = 0;
    for (WORD item : {kCmdHelpIndex, kCmdHelpWhat, kCmdHelpOnHelp})
      grayed += (GetMenuState(bar, item, MF_BYCOMMAND) & MF_GRAYED) ? 1 : 0;
    return grayed;
  }

  std::string dir_;
};

TEST_F(HelpTest, TheFileIsFoundBesideTheProgramFirstThenInTheDataDirectory) {
  const std::string beside = dir_ + "numira.hlp";
  const std::string installed = dir_ + "../share/numira/numira.hlp";
  std::filesystem::create_directories(dir_ + "../share/numira");
  struct Case {
    bool beside, installed;
    std::string found;
    bool exists;
  };
  const Case cases[] = {{true, false, beside, true},
                        {false, true, installed, true},
                        {true, true, beside, true},
                        {false, false, beside, false}};
  for (const Case& c : cases) {
    std::filesystem::remove(beside);
    std::filesystem::remove(installed);
    if (c.beside) WriteFile(beside, kHelpFixture);
    if (c.installed) WriteFile(installed, kHelpFixture);
    char path[4096];
    EXPECT_EQ(HelpFilePath(path, sizeof path), c.exists) << c.beside << c.installed;
    EXPECT_EQ(path, c.found) << c.beside << c.installed;
    EXPECT_EQ(HelpFileExists(), c.exists);
  }
  // A directory of that name is no help file.
  std::filesystem::create_directories(beside);
  EXPECT_FALSE(HelpFileExists());
}

TEST_F(HelpTest, F1AndTheHelpMenuOpenTheIndexAndHelpOnHelp) {
  Key(VK_F1);
  EXPECT_EQ(HelpTitle(), "Numira Help - Index");
  EXPECT_FALSE(helpState.HelpMode);
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdHelpOnHelp, 0);
  EXPECT_EQ(HelpTitle(), "Numira Help - Using help");
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdHelpIndex, 0);
  EXPECT_EQ(HelpTitle(), "Numira Help - Index");
  EXPECT_EQ(HelpItemsGrayed(), 0u);
}

TEST_F(HelpTest, AClickOnTheFiveKeyInHelpModeExplainsItAndTheNextClickKeysIt) {
  Key('1', false, false, "1");
  const std::string shown = DisplayText();
  Key(VK_F1, true);
  EXPECT_TRUE(helpState.HelpMode);
  EXPECT_EQ(GetCursor(), HelpCursor());
  EXPECT_EQ(HelpTitle(), "");

  Click(KeyButtonFor(kKey5));
  EXPECT_EQ(HelpTitle(), "Numira Help - The 5 key");
  EXPECT_FALSE(helpState.HelpMode);
  EXPECT_EQ(DisplayText(), shown);
  EXPECT_EQ(machine.x, 1);

  Click(KeyButtonFor(kKey5));
  EXPECT_EQ(machine.x, 15);
}

TEST_F(HelpTest, CtrlCInHelpModeExplainsCopyAndCopiesNothing) {
  OpenClipboard(startup.MainWindow);
  EmptyClipboard();
  CloseClipboard();
  machine.x = 42;
  Key(VK_F1, true);
  Key('C', false, true, "\x03");
  EXPECT_EQ(HelpTitle(), "Numira Help - Copy");
  EXPECT_FALSE(helpState.HelpMode);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
}

TEST_F(HelpTest, BackspaceInHelpModeErasesAtOnceAndTheModeStays) {
  Key('1', false, false, "1");
  Key('2', false, false, "2");
  Key(VK_F1, true);
  Key(VK_BACK);
  EXPECT_EQ(machine.x, 1);
  EXPECT_TRUE(helpState.HelpMode);
  EXPECT_EQ(HelpTitle(), "");
}

TEST_F(HelpTest, LabelsTheDisplayAndMenuCommandsInHelpModeOpenTheirTopics) {
  struct Pick {
    int id;
    const char* title;
  };
  for (Pick pick : {Pick{4211, "AMORT"}, Pick{5000, "BOND"}, Pick{5003, "The display"}}) {
    SendMessage(startup.MainWindow, WM_COMMAND, kCmdHelpWhat, 0);
    ASSERT_TRUE(helpState.HelpMode);
    Click(GetDlgItem(startup.MainWindow, pick.id));
    EXPECT_EQ(HelpTitle(), std::string("Numira Help - ") + pick.title);
    EXPECT_FALSE(helpState.HelpMode);
  }
  // A menu command is explained, not carried out: Exit leaves the window open.
  for (Pick pick : {Pick{kCmdExit, "Exit"}, Pick{kCmdHelpWhat, "What is that"},
                    Pick{kCmdHelpOnHelp, "Using help"}}) {
    SendMessage(startup.MainWindow, WM_COMMAND, kCmdHelpWhat, 0);
    PostMessage(startup.MainWindow, WM_COMMAND, pick.id, 0);
    Pump();
    EXPECT_EQ(HelpTitle(), std::string("Numira Help - ") + pick.title);
    EXPECT_FALSE(helpState.HelpMode);
    EXPECT_TRUE(IsWindow(startup.MainWindow));
  }
}

TEST_F(HelpTest, EscapeAndTheSystemMenuEndHelpModeWithTheClassCursor) {
  const HCURSOR arrow = LoadCursor(HINSTANCE(), IDC_ARROW);
  Key(VK_F1, true);
  Key(VK_ESCAPE, false, false, "\x1b");
  EXPECT_FALSE(helpState.HelpMode);
  EXPECT_EQ(GetCursor(), arrow);

  Key(VK_F1, true);
  SendMessage(startup.MainWindow, WM_INITMENUPOPUP,
              static_cast<WPARAM>(GetSystemMenu(startup.MainWindow, FALSE)), MAKELPARAM(0, 1));
  EXPECT_FALSE(helpState.HelpMode);
  EXPECT_EQ(GetCursor(), arrow);
  EXPECT_EQ(HelpTitle(), "");
  EXPECT_TRUE(platform_test::BeepLog().empty()) << "Escape in help mode is no refused key";
}

TEST_F(HelpTest, TheHelpCursorShowsOverTheWindowUntilTheModeEnds) {
  HWND key = KeyButtonFor(kKey5);
  auto cursorOver = [](HWND hwnd, int hit) {
    SendMessage(hwnd, WM_SETCURSOR, static_cast<WPARAM>(hwnd),
                MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
    return GetCursor();
  };
  StartHelpMode();
  EXPECT_EQ(cursorOver(key, HTCLIENT), HelpCursor());
  EXPECT_EQ(cursorOver(startup.MainWindow, HTMENU), HelpCursor());
  EXPECT_EQ(cursorOver(face.displayWindow, HTCLIENT), HelpCursor());
  SendMessage(startup.MainWindow, WM_INITMENU, static_cast<WPARAM>(GetMenu(startup.MainWindow)), 0);
  EXPECT_EQ(GetCursor(), HelpCursor());

  helpState.HelpMode = false;
  // The key's own class cursor, the hand, comes back at the next request.
  EXPECT_EQ(cursorOver(key, HTCLIENT), LoadCursor(startup.AppInstance, "HAND"));
  EXPECT_FALSE(helpState.HelpCursor);
  EXPECT_EQ(cursorOver(startup.MainWindow, HTCLIENT), LoadCursor(HINSTANCE(), IDC_ARROW));
}

TEST_F(HelpTest, ShiftF1StopsARunningProgramFirst) {
  machine.runState = kRunning;
  Key(VK_F1, true);
  EXPECT_EQ(machine.runState, 9);
  EXPECT_TRUE(helpState.HelpMode);
  EXPECT_EQ(GetCursor(), HelpCursor());
}

QMenuBar* MenuBar() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->property("numiraWindow").toInt() != startup.MainWindow.id) continue;
    if (QMenuBar* bar = w->findChild<QMenuBar*>()) return bar;
  }
  return nullptr;
}

// The File popup of the menu bar, opened as a click on "File" opens it.
QMenu* OpenFileMenu() {
  QMenuBar* bar = MenuBar();
  if (!bar) return nullptr;
  QMenu* file = bar->actions().at(0)->menu();
  file->popup(QPoint(0, 0));
  return file;
}

// F1 goes down and up while the open menu has the keyboard; then the program waits for input
// (a timer ends the wait should nothing else come).
void PressF1InMenu(QMenu* menu) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
  QApplication::sendEvent(menu, &press);
  QApplication::sendEvent(menu, &release);
  Pump();
  QTimer::singleShot(100, qApp, [] {});
  WaitMessage();
  Pump();
}

// In help mode the question mark stays while the user walks the menu: on the bar and on the
// popups opened; out of it the menu has the arrow.
TEST_F(HelpTest, TheMenuKeepsTheHelpCursorInHelpMode) {
  for (bool helpMode : {true, false}) {
    if (helpMode) StartHelpMode();
    // The pointer goes over "File" on the bar, then a click opens it.
    QMenuBar* bar = MenuBar();
    ASSERT_TRUE(bar);
    emit bar->hovered(bar->actions().at(0));
    QMenu* file = OpenFileMenu();
    ASSERT_TRUE(file);
    const Qt::CursorShape shape = helpMode ? Qt::BitmapCursor : Qt::ArrowCursor;
    EXPECT_EQ(bar->cursor().shape(), shape) << helpMode;
    EXPECT_EQ(file->cursor().shape(), shape) << helpMode;
    EndMenu();
    helpState.HelpMode = false;
  }
}

TEST_F(HelpTest, F1InAnOpenMenuClosesItAndExplainsTheHighlightedItem) {
  struct Item {
    WORD id;
    int position;
    const char* title;
  };
  for (Item item :
       {Item{kCmdOpen, 0, "Open"}, Item{kCmdSaveAs, 1, "Save As"}, Item{kCmdExit, 3, "Exit"}}) {
    QMenu* file = OpenFileMenu();
    ASSERT_TRUE(file);
    file->actions().at(item.position)->hover();
    EXPECT_EQ(helpState.LastMenuItem, item.id);
    PressF1InMenu(file);
    EXPECT_FALSE(file->isVisible());
    EXPECT_EQ(HelpTitle(), std::string("Numira Help - ") + item.title);
    EXPECT_FALSE(helpState.HelpMode);
    EXPECT_TRUE(platform_test::FileDialogLog().empty()) << item.title;
    ASSERT_TRUE(IsWindow(startup.MainWindow));
    EXPECT_GE(GetKeyState(VK_F1), 0) << "F1 is up again";
  }
}

TEST_F(HelpTest, WithoutTheFileTheHelpItemsAreGrayedAndF1DoesNothing) {
  std::filesystem::remove(dir_ + "numira.hlp");
  EXPECT_EQ(HelpItemsGrayed(), 3u);
  Key(VK_F1);
  Key(VK_F1, true);
  EXPECT_FALSE(helpState.HelpMode);
  EXPECT_EQ(HelpTitle(), "");
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());

  // F1 in an open menu does nothing either: the menu stays open.
  QMenu* file = OpenFileMenu();
  ASSERT_TRUE(file);
  file->actions().at(0)->hover();
  PressF1InMenu(file);
  EXPECT_TRUE(file->isVisible());
  EXPECT_FALSE(helpState.HelpMode);
  EndMenu();

  // A pick in context-help mode still asks the help engine, which names the missing file.
  StartHelpMode();
  Click(KeyButtonFor(kKey5));
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
  EXPECT_NE(platform_test::MessageBoxLog()[0].text.find(dir_ + "numira.hlp"), std::string::npos)
      << platform_test::MessageBoxLog()[0].text;
  EXPECT_EQ(machine.x, 0);

  WriteFile(dir_ + "numira.hlp", kHelpFixture);
  EXPECT_EQ(HelpItemsGrayed(), 0u);
}

}  // namespace
}  // namespace shell_test
