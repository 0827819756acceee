// File / Open and File / Save As with scripted answers: the dialogs' settings, the load and its
// message boxes, the save and its retry box.
#include "shell/data_file.h"
#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

class FileCommandTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    std::snprintf(startup.ProgramDir, sizeof startup.ProgramDir, "/opt/calc/");
    char dir[] = "/tmp/numira-files-XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    dir_ = dir;
  }
  void TearDown() override {
    std::string command = "rm -rf '" + dir_ + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
  }
  std::string Path(const char* name) const { return dir_ + "/" + name; }

  // A data file of this program holding x = `x`.
  std::string SavedFile(const char* name, Real x) {
    MachineState kept = machine;
    machine.x = x;
    EXPECT_TRUE(WriteDataFile(Path(name).c_str(), nullptr));
    machine = kept;
    return Path(name);
  }

  std::string dir_;
};

TEST_F(FileCommandTest, OpenShowsTheDialogAndLoadsTheChosenFile) {
  std::string path = SavedFile("good.FIN", 12.5);
  platform_test::PushFileDialogAnswer(path);
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdOpen, 0);
  EXPECT_EQ(machine.x, 12.5);
  EXPECT_EQ(DisplayText(), " 12.50");
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());

  auto& dialogs = platform_test::FileDialogLog();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].initialDir, "/opt/calc");
  EXPECT_EQ(dialogs[0].filter, "Numira Files(*.FIN)|*.fin|All Files (*.*)|*.*");
  EXPECT_EQ(dialogs[0].filterIndex, 1);
  EXPECT_EQ(dialogs[0].flags, OFN_HIDEREADONLY);
}

TEST_F(FileCommandTest, CancellingOpenChangesNothing) {
  machine.x = 3;
  platform_test::PushFileDialogAnswer("");
  OpenCommand(startup.MainWindow);
  EXPECT_EQ(machine.x, 3);
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());
}

struct BadFile {
  const char* name;
  const char* contents;  // null: a pipe
  const char* message;   // %s is the path
};

TEST_F(FileCommandTest, AForeignOrDamagedFileIsReportedAndLeavesTheCalculatorAlone) {
  const BadFile cases[] = {
      {"foreign.FIN", "Data file for: otherprog \n20\n", "%s is not a NUMIRA data file"},
      {"damaged.FIN", "Data file for: numira \n25\n", "%s has been corrupted"},
      // Reading a pipe would wait for a writer before the window even appears.
      {"pipe.FIN", nullptr, "%s is not a regular file"},
  };
  for (const BadFile& c : cases) {
    platform_test::MessageBoxLog().clear();
    platform_test::BeepLog().clear();
    machine.x = 7;
    if (c.contents)
      WriteFile(Path(c.name), c.contents);
    else
      ASSERT_EQ(mkfifo(Path(c.name).c_str(), 0600), 0);
    EXPECT_FALSE(LoadDataFile(Path(c.name).c_str()));
    EXPECT_EQ(machine.x, 7);
    auto& boxes = platform_test::MessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    char expected[512];
    std::snprintf(expected, sizeof expected, c.message, Path(c.name).c_str());
    EXPECT_EQ(boxes[0].text, expected);
    EXPECT_EQ(boxes[0].caption, "NUMIRA");
    EXPECT_EQ(boxes[0].type, MB_ICONHAND | MB_OK);
    EXPECT_EQ(platform_test::BeepLog(), std::vector<UINT>({MB_ICONHAND}));
  }
  // A file that cannot be opened is no error worth a box.
  EXPECT_FALSE(LoadDataFile(Path("missing.FIN").c_str()));
  EXPECT_EQ(platform_test::MessageBoxLog().size(), 1u);
}

TEST_F(FileCommandTest, SaveAsWritesTheChosenFile) {
  machine.x = 99;
  platform_test::PushFileDialogAnswer(Path("saved.FIN"));
  SendMessage(startup.MainWindow, WM_COMMAND, kCmdSaveAs, 0);
  auto& dialogs = platform_test::FileDialogLog();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_TRUE(dialogs[0].save);
  EXPECT_EQ(dialogs[0].initialDir, "/opt/calc");
  EXPECT_EQ(dialogs[0].defaultExtension, "FIN");
  EXPECT_EQ(dialogs[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
  machine.x = 0;
  EXPECT_TRUE(LoadDataFile(Path("saved.FIN").c_str()));
  EXPECT_EQ(machine.x, 99);
}

TEST_F(FileCommandTest, AFailedSaveAsksForRetryUntilCancel) {
  platform_test::PushFileDialogAnswer(Path("no-such-dir/saved.FIN"));
  platform_test::PushMessageBoxAnswer(IDRETRY);
  platform_test::PushMessageBoxAnswer(IDCANCEL);
  SaveAsCommand(startup.MainWindow);
  auto& boxes = platform_test::MessageBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  // The box names the file without its directory, with the reason of the failure.
  EXPECT_EQ(boxes[0].text, "Cannot write: saved.FIN\nReason: Path not found");
  EXPECT_EQ(boxes[1].text, boxes[0].text);
  EXPECT_EQ(boxes[0].caption, "NUMIRA");
  EXPECT_EQ(boxes[0].type, MB_ICONEXCLAMATION | MB_RETRYCANCEL);
  EXPECT_EQ(platform_test::BeepLog(), std::vector<UINT>({MB_ICONEXCLAMATION, MB_ICONEXCLAMATION}));
}

}  // namespace
}  // namespace shell_test
