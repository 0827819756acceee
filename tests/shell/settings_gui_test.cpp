// The settings file written byte for byte from the windows, read back with its defaults, and the
// state file beside it.
#include <QPalette>

#include "core/data_file.h"
#include "platform/session_end_internal.h"
#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

std::string IniPath() {
  return ConfigDir() + "/NUMIRA.INI";
}
std::string FinPath() {
  return ConfigDir() + "/NUMIRA.FIN";
}

class SettingsTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    // A resize remakes the fonts and their names: the window is placed first.
    MoveWindow(startup.MainWindow, 16, 16, 400, 300, TRUE);
    Pump();
    std::snprintf(startup.ProgramDir, sizeof startup.ProgramDir, "/opt/calc/");
    std::snprintf(face.requestedFaceName, sizeof face.requestedFaceName, "Arial");
    std::snprintf(face.faceNameInUse, sizeof face.faceNameInUse, "Arial");
    std::snprintf(face.symbolFaceName, sizeof face.symbolFaceName, "Symbol");
    options.AlwaysOnTop = false;
    options.KeyClicks = true;
    options.UseAsWinCalc = 0;
    options.HighContrast = options.HighContrastChosen = false;
    std::remove(IniPath().c_str());
    std::remove(FinPath().c_str());
  }
  void TearDown() override {
    options.KeyClicks = false;
    options.HighContrast = options.HighContrastChosen = false;
    std::remove(IniPath().c_str());
    std::remove(FinPath().c_str());
  }
};

TEST_F(SettingsTest, TheFileIsWrittenLineForLine) {
  mainWindowState.StateDirty = true;
  WriteSettings(startup.MainWindow);
  EXPECT_EQ(ReadFile(IniPath()),
            "[Location]\n"
            "X=16\n"
            "Y=16\n"
            "Width=400\n"
            "Height=300\n"
            "PATH=/opt/calc/\n"
            "[Options]\n"
            "AlwaysOnTop=0\n"
            "KeyClicks=1\n"
            "UseAsWinCalc=0\n"
            "[Fonts]\n"
            "WARNING1=These are the REQUESTED fonts for the calculator \n"
            "WARNING2=ARIAL recommended for Face Font, and SYMBOL recommended for Symbol\n"
            "WARNING3=The fonts selected must be scaleable\n"
            "Face Font Requested=Arial\n"
            "Face Font Actually Used=Arial\n"
            "Symbol Font=Symbol\n");
  EXPECT_FALSE(mainWindowState.StateDirty);
  // The state file goes beside it.
  std::string state = ReadFile(FinPath());
  EXPECT_EQ(std::count(state.begin(), state.end(), '\n'), 157);
}

TEST_F(SettingsTest, ReadingGivesBackTheOptionsAndFontsAndLoadsTheState) {
  options.UseAsWinCalc = 3;
  options.AlwaysOnTop = true;
  machine.x = 42;
  WriteSettings(startup.MainWindow);
  options.KeyClicks = options.AlwaysOnTop = false;
  options.UseAsWinCalc = 0;
  face.requestedFaceName[0] = face.symbolFaceName[0] = 0;
  machine = MachineState{};

  Placement saved;
  ReadSettings(&saved);
  EXPECT_EQ(saved.x, 16);
  EXPECT_EQ(saved.y, 16);
  EXPECT_EQ(saved.width, 400);
  EXPECT_EQ(saved.height, 300);
  EXPECT_TRUE(options.KeyClicks);
  EXPECT_TRUE(options.AlwaysOnTop);  // a stored 1 is honoured
  EXPECT_EQ(options.UseAsWinCalc, 3);
  EXPECT_STREQ(face.requestedFaceName, "Arial");
  EXPECT_STREQ(face.symbolFaceName, "Symbol");
  EXPECT_EQ(machine.x, 42);
  // ProgramDir is the test program's own directory.
  EXPECT_EQ(std::string(startup.ProgramDir), std::string(NUMIRA_BINARY_DIR) + "/tests/");
}

TEST_F(SettingsTest, AMissingFileGivesEveryDefaultAndALongFaceNameIsCut) {
  Placement saved;
  ReadSettings(&saved);
  EXPECT_EQ(saved.x, kNotSaved);
  EXPECT_EQ(saved.height, kNotSaved);
  EXPECT_FALSE(options.KeyClicks);
  EXPECT_FALSE(options.AlwaysOnTop);
  EXPECT_STREQ(face.requestedFaceName, "Arial");
  EXPECT_STREQ(face.symbolFaceName, "Symbol");

  const std::string longName(40, 'F');
  WriteFile(IniPath(), "[Fonts]\nFace Font Requested=" + longName + "\n");
  ReadSettings(&saved);
  EXPECT_EQ(std::string(face.requestedFaceName), longName.substr(0, 31));
}

// The body as painted behind the g label of key 11, after the face was painted anew.
COLORREF BodyColour() {
  Pump();
  HWND label = GetDlgItem(startup.MainWindow, 4311);
  HDC dc = GetDC(label);
  const COLORREF c = GetPixel(dc, 0, 0);
  ReleaseDC(label, dc);
  return c;
}

bool HighContrastChecked() {
  HMENU popup = GetSubMenu(GetMenu(startup.MainWindow), 3);
  SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(popup), MAKELPARAM(3, 0));
  return GetMenuState(popup, kCmdHighContrast, MF_BYCOMMAND) & MF_CHECKED;
}

TEST_F(SettingsTest, TheHighContrastItemTogglesTheFaceAndIsKept) {
  HMENU popup = GetSubMenu(GetMenu(startup.MainWindow), 3);
  EXPECT_EQ(GetMenuItemID(popup, GetMenuItemCount(popup) - 1), kCmdHighContrast);
  EXPECT_EQ(BodyColour(), RGB(127, 127, 127));
  EXPECT_FALSE(HighContrastChecked());

  SendMessage(startup.MainWindow, WM_COMMAND, kCmdHighContrast, 0);
  EXPECT_EQ(BodyColour(), RGB(0, 0, 0));
  EXPECT_TRUE(HighContrastChecked());
  WriteSettings(startup.MainWindow);
  EXPECT_NE(ReadFile(IniPath()).find("UseAsWinCalc=0\nHighContrastFace=1\n"), std::string::npos);
  options.HighContrast = options.HighContrastChosen = false;
  Placement saved;
  ReadSettings(&saved);
  EXPECT_TRUE(options.HighContrast);

  // Turned off, it stays off, even on a dark desktop.
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdHighContrast, 0);
  EXPECT_EQ(BodyColour(), RGB(127, 127, 127));
  EXPECT_FALSE(HighContrastChecked());
  WriteSettings(startup.MainWindow);
  EXPECT_NE(ReadFile(IniPath()).find("HighContrastFace=0\n"), std::string::npos);
  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(30, 30, 30));
  dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
  QApplication::setPalette(dark);
  ReadSettings(&saved);
  EXPECT_FALSE(options.HighContrast);
  QApplication::setPalette(light);
}

// Until the user chooses, the desktop decides at each start, and nothing is written for it.
TEST_F(SettingsTest, UnchosenTheFaceFollowsTheDesktopsScheme) {
  Placement saved;
  ReadSettings(&saved);
  EXPECT_FALSE(options.HighContrast);  // the offscreen desktop is light

  const QPalette light = QApplication::palette();
  QPalette dark = light;
  dark.setColor(QPalette::Window, QColor(0, 0, 0));
  dark.setColor(QPalette::WindowText, QColor(255, 255, 255));
  QApplication::setPalette(dark);
  EXPECT_TRUE(DesktopAsksForContrast());
  ReadSettings(&saved);
  QApplication::setPalette(light);
  EXPECT_FALSE(DesktopAsksForContrast());
  EXPECT_TRUE(options.HighContrast);
  EXPECT_FALSE(options.HighContrastChosen);
  WriteSettings(startup.MainWindow);
  EXPECT_EQ(ReadFile(IniPath()).find("HighContrastFace"), std::string::npos);
}

TEST_F(SettingsTest, ClosingWhileMinimisedLeavesThePlacementAsItWas) {
  WriteFile(IniPath(), "[Location]\nX=5\nY=6\nWidth=300\nHeight=200\n");
  ShowWindow(startup.MainWindow, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(startup.MainWindow));
  WriteSettings(startup.MainWindow);
  ShowWindow(startup.MainWindow, SW_RESTORE);
  Pump();
  std::string ini = ReadFile(IniPath());
  EXPECT_NE(ini.find("[Location]\nX=5\nY=6\nWidth=300\nHeight=200\nPATH=/opt/calc/\n"),
            std::string::npos)
      << ini;
}

TEST_F(SettingsTest, AStateFileThatCannotBeWrittenAsksForRetryWithItsFullPath) {
  ASSERT_EQ(mkdir(FinPath().c_str(), 0700), 0);  // a directory where the file should go
  platform_test::PushMessageBoxAnswer(IDRETRY);
  platform_test::PushMessageBoxAnswer(IDCANCEL);
  WriteSettings(startup.MainWindow);
  rmdir(FinPath().c_str());
  auto& boxes = platform_test::MessageBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text.rfind("Cannot write: " + FinPath(), 0), 0u) << boxes[0].text;
  EXPECT_EQ(boxes[0].caption, "NUMIRA");
  EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION | MB_RETRYCANCEL);
  EXPECT_EQ(platform_test::BeepLog(), std::vector<UINT>({MB_ICONEXCLAMATION, MB_ICONEXCLAMATION}));
  EXPECT_FALSE(
      mainWindowState.StateDirty);  // Cancel gives up; the settings were written all the same
  EXPECT_NE(ReadFile(IniPath()).find("[Fonts]"), std::string::npos);
}

// The session manager's end of the session reaches the main window as WM_QUERYENDSESSION, which
// saves: the state file holds the keyed x afterwards.
TEST_F(SettingsTest, TheEndOfTheSessionSavesTheState) {
  machine.x = 5150;
  mainWindowState.StateDirty = true;
  EXPECT_TRUE(platform_internal::EndSession());
  std::string state = ReadFile(FinPath());
  ASSERT_EQ(std::count(state.begin(), state.end(), '\n'), 157) << state;
  EXPECT_NE(state.find("\n5150\n"), std::string::npos);
  EXPECT_NE(ReadFile(IniPath()).find("[Fonts]"), std::string::npos);
  EXPECT_FALSE(mainWindowState.StateDirty);
  EXPECT_TRUE(IsWindow(startup.MainWindow));  // the session manager ends the process itself
}

// A pipe in place of the state file would keep the program from ending: it is reported at start
// and at the end, and stays as it is.
TEST_F(SettingsTest, AStateFileThatIsAPipeIsReportedAndLeftAlone) {
  ASSERT_EQ(mkfifo(FinPath().c_str(), 0600), 0);
  Placement saved;
  ReadSettings(&saved);
  platform_test::PushMessageBoxAnswer(IDCANCEL);
  WriteSettings(startup.MainWindow);
  auto& boxes = platform_test::MessageBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, FinPath() + " is not a regular file");
  EXPECT_EQ(boxes[1].text, "Cannot write: " + FinPath() + "\nReason: Not a regular file");
  struct stat info;
  ASSERT_EQ(lstat(FinPath().c_str(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  EXPECT_NE(ReadFile(IniPath()).find("[Fonts]"), std::string::npos);
}

}  // namespace
}  // namespace shell_test
