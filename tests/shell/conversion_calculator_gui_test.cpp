// The conversion calculator as the calculator starts it: from ProgramDir, with the main window's
// handle in decimal as its only argument; its menu item grayed while the file is missing, and the
// "Unable to run" box when it cannot be started. A stand-in script writes down its arguments.
#include <sys/stat.h>

#include <chrono>
#include <thread>

#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

class ConversionCalculatorTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    saved_ = startup.ProgramDir;
    char dir[] = "/tmp/numira-conv-test-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = dir;
    std::snprintf(startup.ProgramDir, sizeof startup.ProgramDir, "%s/", dir);
  }
  void TearDown() override {
    std::snprintf(startup.ProgramDir, sizeof startup.ProgramDir, "%s", saved_.c_str());
    std::filesystem::remove_all(dir_);
  }
  // A numira-conv that writes its arguments, one a line, to args.txt.
  void InstallStandIn() {
    const std::string path = dir_ + "/numira-conv";
    WriteFile(path, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > \"" + dir_ +
                        "/args.tmp\"\nmv \"" + dir_ + "/args.tmp\" \"" + dir_ + "/args.txt\"\n");
    chmod(path.c_str(), 0755);
  }
  bool ItemGrayed() {
    HMENU popup = GetSubMenu(GetMenu(startup.MainWindow), 3);
    SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(popup), MAKELPARAM(3, 0));
    return GetMenuState(popup, kCmdConversion, MF_BYCOMMAND) & MF_GRAYED;
  }
  std::string saved_, dir_;
};

TEST_F(ConversionCalculatorTest, StartsWithTheWindowHandleInDecimal) {
  InstallStandIn();
  EXPECT_FALSE(ItemGrayed());
  HWND kept = startup.MainWindow;
  startup.MainWindow = HWND(0x1A2C);
  StartConversionCalculator();
  startup.MainWindow = kept;
  const std::string args = dir_ + "/args.txt";
  for (int i = 0; i < 250 && !std::filesystem::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFile(args), "6700\n");
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());
}

TEST_F(ConversionCalculatorTest, TheMenuCommandStartsIt) {
  InstallStandIn();
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdConversion, 0);
  const std::string args = dir_ + "/args.txt";
  for (int i = 0; i < 250 && !std::filesystem::exists(args); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(ReadFile(args), std::to_string(startup.MainWindow.id) + "\n");
}

TEST_F(ConversionCalculatorTest, AMissingProgramGraysTheItemAndCannotBeRun) {
  EXPECT_TRUE(ItemGrayed());
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdConversion, 0);
  auto& boxes = platform_test::MessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Unable to run " + dir_ + "/numira-conv");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_ICONEXCLAMATION));
  EXPECT_EQ(boxes[0].owner, startup.MainWindow);
  EXPECT_EQ(platform_test::BeepLog(), std::vector<UINT>({MB_ICONEXCLAMATION}));
}

}  // namespace
}  // namespace shell_test
