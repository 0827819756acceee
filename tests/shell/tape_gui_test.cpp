// The Tape window and Undo/Redo in the window program: the Show menu's check mark, the list that
// follows every key, Copy as text and "Csv", Save As, the window's keys and its resizing, the
// Edit menu's Undo and Redo with their keys and states, and the tape kept between runs.
#include <string>
#include <vector>

#include "core/placement.h"
#include "engine/key_names.h"
#include "history/history.h"
#include "history/tape_file.h"
#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

constexpr int kTapeList = 101;
constexpr int kEditPopup = 1, kShowPopup = 2, kOptionsPopup = 3;

class TapeWindowTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    if (viewers.TapeViewer) DestroyWindow(viewers.TapeViewer);
    ResetHistory();
    StartHistory();
    options.KeepTape = true;
  }
  void TearDown() override {
    if (viewers.TapeViewer) DestroyWindow(viewers.TapeViewer);
    Pump();
  }

  static void Command(WORD id) {
    SendMessage(startup.MainWindow, WM_COMMAND, id, 0);
    Pump();
  }
  // Keys as the keyboard's accelerators send them.
  static void Keys(const std::string& tokens) {
    for (const std::string& token : SplitTokens(tokens)) {
      std::vector<int> keys;
      ASSERT_TRUE(TokenToKeys(token, keys)) << token;
      for (int key : keys)
        SendMessage(startup.MainWindow, WM_COMMAND, static_cast<WPARAM>(key), 1);
    }
    Pump();
  }
  static HWND OpenTape() {
    if (!viewers.TapeViewer) Command(kCmdTape);
    return viewers.TapeViewer;
  }
  static std::vector<std::string> ListLines() {
    HWND list = GetDlgItem(viewers.TapeViewer, kTapeList);
    std::vector<std::string> lines;
    const int count = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int k = 0; k < count; ++k) {
      char text[256] = "";
      SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(text));
      lines.push_back(text);
    }
    return lines;
  }
  static UINT MenuState(int popupIndex, WORD id) {
    HMENU popup = GetSubMenu(GetMenu(startup.MainWindow), popupIndex);
    SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(popup),
                MAKELPARAM(static_cast<WORD>(popupIndex), 0));
    return GetMenuState(popup, id, MF_BYCOMMAND);
  }
  static std::string Clipboard(UINT format) {
    std::string text;
    if (!OpenClipboard(startup.MainWindow)) return "<busy>";
    if (HGLOBAL data = GetClipboardData(format)) {
      text = static_cast<const char*>(GlobalLock(data));
      GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
  }
  static std::string TapeFile() {
    char state[4096];
    StateFilePath(state, sizeof state);
    return TapeFilePathFor(state);
  }
};

std::string Line(const char* value, const char* key) {
  return TapeLineText({value, key});
}

TEST_F(TapeWindowTest, OpensFromTheShowMenuWithACheckMarkAndFollowsEveryKey) {
  EXPECT_FALSE(MenuState(kShowPopup, kCmdTape) & MF_CHECKED);
  Keys("360 n");
  ASSERT_TRUE(OpenTape());
  EXPECT_TRUE(MenuState(kShowPopup, kCmdTape) & MF_CHECKED);
  EXPECT_NE(GetFocus(), GetDlgItem(viewers.TapeViewer, kTapeList));  // the keys stay with us
  Keys("0.5 i 100000 PV PMT");
  EXPECT_EQ(ListLines(),
            (std::vector<std::string>{Line("360.00", "n"), Line("0.50", "i"),
                                      Line("100,000.00", "PV"), Line("-599.55", "PMT")}));
  Command(kCmdTape);
  EXPECT_FALSE(viewers.TapeViewer);
  EXPECT_FALSE(MenuState(kShowPopup, kCmdTape) & MF_CHECKED);
}

TEST_F(TapeWindowTest, CopyTakesTheSelectedLinesOrTheWholeTapeAsTextAndCsv) {
  Keys("2 ENTER 3 +");
  HWND tape = OpenTape();
  SendMessage(tape, WM_COMMAND, kCmdTapeCopy, 0);
  EXPECT_EQ(Clipboard(CF_TEXT), Line("2.00", "ENTER") + "\r\n" + Line("5.00", "+") + "\r\n");
  EXPECT_EQ(Clipboard(RegisterClipboardFormat("Csv")), "\"2.00\",\"ENTER\"\r\n\"5.00\",\"+\"\r\n");
  SendMessage(GetDlgItem(tape, kTapeList), LB_SETSEL, TRUE, 1);
  SendMessage(tape, WM_COMMAND, kCmdTapeCopy, 0);
  EXPECT_EQ(Clipboard(CF_TEXT), Line("5.00", "+") + "\r\n");
}

TEST_F(TapeWindowTest, CtrlASelectsEveryLineAndDeleteClearsTheTape) {
  Keys("1 ENTER 2 ENTER");
  HWND list = GetDlgItem(OpenTape(), kTapeList);
  SetFocus(list);
  platform_test::PressKey(list, 'A', false, true, false, "");
  Pump();
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 2);
  platform_test::PressKey(list, VK_DELETE, false, false, false, "");
  Pump();
  EXPECT_TRUE(History().tape.empty());
  EXPECT_TRUE(ListLines().empty());
  EXPECT_EQ(machine.x, 2);  // the calculator's Delete (CLx) did not run
}

TEST_F(TapeWindowTest, SaveAsWritesTheTapeAsText) {
  Keys("7 ENTER");
  const std::string path = ConfigDir() + "/tape.txt";
  platform_test::PushFileDialogAnswer(path);
  SendMessage(OpenTape(), WM_COMMAND, kCmdTapeSaveAs, 0);
  Pump();
  EXPECT_EQ(ReadFile(path), Line("7.00", "ENTER") + "\n");
}

// On a desktop of 1024 x 768 with the main window where and as large as it first starts, the
// Tape window finds a place beside it rather than opening over the display and the keys, with
// room to spare for a window manager's title bar taller than ours (openbox's is 18 pixels more).
TEST_F(TapeWindowTest, OpensBesideTheMainWindowAsItFirstStartsOn1024By768) {
  platform_test::SetScreenCaps(1024, 768, 0);
  const Placement first = ChoosePlacement(Placement{}, 1024, 768);
  MoveWindow(startup.MainWindow, first.x, first.y, first.width, first.height, TRUE);
  Pump();
  HWND tape = OpenTape();
  ASSERT_TRUE(tape);
  RECT m, t;
  GetWindowRect(startup.MainWindow, &m);
  GetWindowRect(tape, &t);
  const bool apart =
      t.left >= m.right || t.right <= m.left || t.top >= m.bottom || t.bottom <= m.top;
  EXPECT_GT(768 - m.bottom, t.bottom - t.top + 18);
  EXPECT_TRUE(apart) << "main " << m.left << "," << m.top << "-" << m.right << "," << m.bottom
                     << " tape " << t.left << "," << t.top << "-" << t.right << "," << t.bottom;
}

TEST_F(TapeWindowTest, TheListFollowsTheWindowsSize) {
  HWND tape = OpenTape();
  HWND list = GetDlgItem(tape, kTapeList);
  RECT before, after, window;
  GetWindowRect(list, &before);
  GetWindowRect(tape, &window);
  MoveWindow(tape, window.left, window.top, window.right - window.left + 80,
             window.bottom - window.top + 60, TRUE);
  Pump();
  GetWindowRect(list, &after);
  EXPECT_EQ(after.right - after.left, before.right - before.left + 80);
  EXPECT_EQ(after.bottom - after.top, before.bottom - before.top + 60);
}

TEST_F(TapeWindowTest, UndoAndRedoFromTheEditMenuAndTheirKeys) {
  EXPECT_TRUE(MenuState(kEditPopup, kCmdUndo) & MF_GRAYED);
  EXPECT_TRUE(MenuState(kEditPopup, kCmdRedo) & MF_GRAYED);
  Keys("5 STO 1 9 STO 2");
  EXPECT_FALSE(MenuState(kEditPopup, kCmdUndo) & MF_GRAYED);
  platform_test::PressKey(startup.MainWindow, 'Z', false, true, false, "");
  Pump();
  EXPECT_EQ(machine.reg[2], 0);
  EXPECT_EQ(DisplayText(), " 5.00");  // before the 9 was keyed
  Command(kCmdUndo);
  EXPECT_EQ(machine.reg[1], 0);
  EXPECT_FALSE(MenuState(kEditPopup, kCmdRedo) & MF_GRAYED);
  platform_test::PressKey(startup.MainWindow, 'Y', false, true, false, "");
  Pump();
  EXPECT_EQ(machine.reg[1], 5);
  platform_test::PressKey(startup.MainWindow, 'Z', true, true, false, "");  // Ctrl+Shift+Z
  Pump();
  EXPECT_EQ(machine.reg[2], 9);
  EXPECT_TRUE(MenuState(kEditPopup, kCmdRedo) & MF_GRAYED);
  const Tape& tape = History().tape;
  ASSERT_EQ(tape.size(), 6u);
  EXPECT_EQ(tape[2].key, "Undo");
  EXPECT_EQ(tape[5].key, "Redo");
}

// With the keyboard in the Tape window (its list clicked), Ctrl+Z and Ctrl+Y still undo and
// redo, and the list shows their lines.
TEST_F(TapeWindowTest, UndoAndRedoKeysWorkInTheTapeWindow) {
  Keys("5 STO 1 9 STO 2");
  HWND list = GetDlgItem(OpenTape(), kTapeList);
  SetFocus(list);
  platform_test::PressKey(list, 'Z', false, true, false, "");
  Pump();
  EXPECT_EQ(machine.reg[2], 0);
  platform_test::PressKey(list, 'Z', true, true, false, "");  // Ctrl+Shift+Z
  Pump();
  EXPECT_EQ(machine.reg[2], 9);
  platform_test::PressKey(list, 'Z', false, true, false, "");
  platform_test::PressKey(list, 'Z', false, true, false, "");
  platform_test::PressKey(list, 'Y', false, true, false, "");
  Pump();
  EXPECT_EQ(machine.reg[1], 5);
  EXPECT_EQ(machine.reg[2], 0);
  const std::vector<std::string> lines = ListLines();
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines.back(), Line("5.00", "Redo"));
}

TEST_F(TapeWindowTest, TheTapeIsKeptBetweenRunsUnlessTheOptionIsOff) {
  EXPECT_TRUE(MenuState(kOptionsPopup, kCmdKeepTape) & MF_CHECKED);
  Keys("42 ENTER");
  WriteSettings(startup.MainWindow);
  ASSERT_EQ(ReadFile(TapeFile()), "NUMIRA TAPE 1\n42.00\tENTER\n");
  // The next run reads it back with the state file.
  ResetHistory();
  Placement placement;
  ReadSettings(&placement);
  ASSERT_EQ(History().tape.size(), 1u);
  EXPECT_EQ(History().tape[0].value, "42.00");
  // A damaged tape file is an empty tape; the state file still loads.
  WriteFile(TapeFile(), "NUMIRA TAPE 1\nno tab\n");
  machine = MachineState{};
  ReadSettings(&placement);
  EXPECT_TRUE(History().tape.empty());
  EXPECT_EQ(machine.x, 42);
  // Turned off, the file goes and is not written again.
  Command(kCmdKeepTape);
  EXPECT_FALSE(options.KeepTape);
  EXPECT_FALSE(MenuState(kOptionsPopup, kCmdKeepTape) & MF_CHECKED);
  EXPECT_FALSE(std::filesystem::exists(TapeFile()));
  Keys("1 ENTER");
  WriteSettings(startup.MainWindow);
  EXPECT_FALSE(std::filesystem::exists(TapeFile()));
  options.KeepTape = true;
}

TEST_F(TapeWindowTest, PasteAndAnEditorsOkHaveLinesOfTheirOwn) {
  if (OpenClipboard(startup.MainWindow)) {
    EmptyClipboard();
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
    std::memcpy(GlobalLock(block), "12", 3);
    GlobalUnlock(block);
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
  }
  Command(kCmdPaste);
  EXPECT_EQ(ListLines().size(), 0u);  // no window yet: the tape has it all the same
  ASSERT_EQ(History().tape.size(), 1u);
  EXPECT_EQ(History().tape[0], (TapeLine{"12.00", "Paste"}));
  ASSERT_TRUE(UndoOperation());
  EXPECT_EQ(machine.x, 0);
}

}  // namespace
}  // namespace shell_test
