// File / Open and File / Save As with scripted answers: the dialogs' settings and where they
// start, the load and its message boxes, the save and its retry box.
#include "core/data_file.h"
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
    // A home of the test's own, with a documents directory; no directory remembered yet.
    if (const char* home = getenv("HOME")) home_ = home;
    setenv("HOME", Path("home").c_str(), 1);
    std::filesystem::create_directories(Path("home/Documents"));
    std::remove((ConfigDir() + "/NUMIRA.INI").c_str());
  }
  void TearDown() override {
    setenv("HOME", home_.c_str(), 1);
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

  // Where the next Open dialog starts.
  std::string OpenDialogStart() {
    platform_test::FileDialogLog().clear();
    platform_test::PushFileDialogAnswer("");
    OpenCommand(startup.MainWindow);
    auto& dialogs = platform_test::FileDialogLog();
    return dialogs.size() == 1 ? dialogs[0].initialDir : "<no dialog>";
  }

  std::string dir_, home_;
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
  EXPECT_EQ(dialogs[0].initialDir, Path("home/Documents"));  // not the program's directory
  EXPECT_EQ(dialogs[0].filter, "Numira Files (*.FIN)|*.fin|All Files (*.*)|*.*");
  EXPECT_EQ(dialogs[0].filterIndex, 1);
  EXPECT_EQ(dialogs[0].flags, OFN_HIDEREADONLY);
}

TEST_F(FileCommandTest, TheDialogsStartWhereTheLastFileWasOpenedOrSaved) {
  EXPECT_EQ(OpenDialogStart(), Path("home/Documents"));
  std::filesystem::remove(Path("home/Documents"));
  EXPECT_EQ(OpenDialogStart(), Path("home"));  // no documents directory: home

  // Opening a file remembers its directory, in NUMIRA.INI; so does saving one.
  std::filesystem::create_directories(Path("loans"));
  platform_test::PushFileDialogAnswer(SavedFile("loans/car.FIN", 3));
  OpenCommand(startup.MainWindow);
  EXPECT_EQ(machine.x, 3);
  EXPECT_EQ(OpenDialogStart(), Path("loans"));
  EXPECT_NE(ReadFile(ConfigDir() + "/NUMIRA.INI").find("DataDirectory=" + Path("loans")),
            std::string::npos);
  platform_test::PushFileDialogAnswer(Path("saved.FIN"));
  SaveAsCommand(startup.MainWindow);
  EXPECT_EQ(OpenDialogStart(), dir_);

  // A remembered directory that is gone gives way to the documents directory; a cancelled
  // dialog remembers nothing.
  std::filesystem::create_directories(Path("home/Documents"));
  std::filesystem::create_directories(Path("gone"));
  platform_test::PushFileDialogAnswer(Path("gone/x.FIN"));
  SaveAsCommand(startup.MainWindow);
  std::filesystem::remove_all(Path("gone"));
  EXPECT_EQ(OpenDialogStart(), Path("home/Documents"));
  EXPECT_EQ(OpenDialogStart(), Path("home/Documents"));
}

LRESULT HandPath(uintptr_t what, const std::string& bytes) {
  COPYDATASTRUCT data{what, static_cast<DWORD>(bytes.size()), bytes.data()};
  return SendMessage(startup.MainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

TEST_F(FileCommandTest, APathHandedOverIsOpenedAsOpenDoesAndTheWindowComesBack) {
  const std::string good = SavedFile("handed.FIN", 8.25);
  ShowWindow(startup.MainWindow, SW_MINIMIZE);
  machine.x = 1;
  EXPECT_EQ(HandPath(kCopyDataOpenFile, good + '\0'), TRUE);
  EXPECT_EQ(machine.x, 1);  // opened once the sender has its answer
  Pump();
  EXPECT_EQ(machine.x, 8.25);
  EXPECT_EQ(DisplayText(), " 8.25");
  EXPECT_FALSE(IsIconic(startup.MainWindow));
  EXPECT_TRUE(platform_test::MessageBoxLog().empty());

  // A foreign file gets Open's box.
  WriteFile(Path("foreign.FIN"), "Data file for: otherprog \n20\n");
  EXPECT_EQ(HandPath(kCopyDataOpenFile, Path("foreign.FIN") + '\0'), TRUE);
  Pump();
  ASSERT_EQ(platform_test::MessageBoxLog().size(), 1u);
  EXPECT_EQ(platform_test::MessageBoxLog()[0].text,
            Path("foreign.FIN") + " is not a NUMIRA data file");
  EXPECT_EQ(machine.x, 8.25);

  // Blocks that are not an absolute path ended by a zero are refused.
  for (const std::string& bad : {good, std::string("handed.FIN") + '\0', std::string(1, '\0')})
    EXPECT_EQ(HandPath(kCopyDataOpenFile, bad), FALSE);
  EXPECT_EQ(HandPath(kCopyDataOpenFile + 1, good + '\0'), FALSE);
  Pump();
  EXPECT_EQ(platform_test::MessageBoxLog().size(), 1u);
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
  EXPECT_EQ(dialogs[0].initialDir, Path("home/Documents"));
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
