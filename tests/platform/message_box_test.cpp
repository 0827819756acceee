// Message boxes, beeps and the file dialogs through the dialog host: the default button of each box
// type, a scripted answer taken in order, the "Error" caption, and what the file dialog fills in
// from the host's answer.
#include <gtest/gtest.h>

#include <string>

#include "platform/windows.h"
#include "support/scripted_dialogs.h"

namespace {

TEST(MessageBox, UnansweredBoxesAnswerTheirDefaultButton) {
  struct Case {
    UINT type;
    int answer;
  };
  const Case cases[] = {
      {MB_OK, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL, IDYES},
      {MB_YESNO | MB_DEFBUTTON2, IDNO},
      {MB_RETRYCANCEL | MB_ICONEXCLAMATION, IDRETRY},
      {MB_OK | MB_DEFBUTTON3, IDOK},  // no third button: the first
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MessageBox(HWND(), "text", "caption", c.type), c.answer) << c.type;
  }
}

TEST(MessageBox, ScriptedAnswersInOrderAndTheLogKeepsWhatWasShown) {
  platform_test::MessageBoxLog().clear();
  platform_test::PushMessageBoxAnswer(IDNO);
  platform_test::PushMessageBoxAnswer(IDCANCEL);
  EXPECT_EQ(MessageBox(HWND(), "first", nullptr, MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(HWND(), nullptr, "Second", MB_OKCANCEL | MB_ICONHAND), IDCANCEL);
  EXPECT_EQ(MessageBox(HWND(), "third", "Third", MB_OKCANCEL), IDOK);
  const auto& log = platform_test::MessageBoxLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].text, "first");
  EXPECT_EQ(log[0].caption, "Error");
  EXPECT_EQ(log[1].text, "");
  EXPECT_EQ(log[1].type, MB_OKCANCEL | MB_ICONHAND);
}

TEST(MessageBox, BeepsGoThroughTheHost) {
  platform_test::BeepLog().clear();
  EXPECT_TRUE(MessageBeep(MB_ICONQUESTION));
  EXPECT_TRUE(MessageBeep(0));
  EXPECT_EQ(platform_test::BeepLog(), std::vector<UINT>({MB_ICONQUESTION, 0}));
}

TEST(FileDialog, TheHostsPathGetsTheDefaultExtensionAndItsNameOffsets) {
  char file[64] = "";
  char title[16] = "";
  OPENFILENAME ofn;
  ofn.lpstrFilter = "Numira files\0*.fin\0All files\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.lpstrDefExt = "fin";
  platform_test::FileDialogLog().clear();
  platform_test::PushFileDialogAnswer("/tmp/dir/loan");
  ASSERT_TRUE(GetSaveFileName(&ofn));
  EXPECT_STREQ(file, "/tmp/dir/loan.fin");
  EXPECT_STREQ(title, "loan.fin");
  EXPECT_EQ(ofn.nFileOffset, 9);
  EXPECT_EQ(ofn.nFileExtension, 14);
  ASSERT_EQ(platform_test::FileDialogLog().size(), 1u);
  EXPECT_TRUE(platform_test::FileDialogLog()[0].save);
  EXPECT_EQ(platform_test::FileDialogLog()[0].filter, "Numira files|*.fin|All files|*.*");

  // A path that does not fit the caller's buffer fails with the common dialogs' error.
  char small[8] = "";
  ofn.lpstrFile = small;
  ofn.nMaxFile = sizeof small;
  platform_test::PushFileDialogAnswer("/tmp/a-long-name");
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_NE(CommDlgExtendedError(), 0u);
  // No answer left: Cancel.
  EXPECT_FALSE(GetOpenFileName(&ofn));
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

}  // namespace
