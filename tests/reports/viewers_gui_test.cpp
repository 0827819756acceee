// The three register viewers through the main window: opened and closed from the menu, refreshed
// by a key (and by Paste and an editor's OK), placed beside the main window, keeping the keyboard
// away from themselves, and the texts of their rows.
#include <vector>

#include "shell/shell_gui_fixture.h"

namespace shell_test {
namespace {

std::string Text(HWND dialog, int id) {
  char text[64] = "";
  GetDlgItemText(dialog, id, text, sizeof text);
  return text;
}

class ViewerTest : public ShellTest {
 protected:
  void TearDown() override {
    for (HWND* v : {&viewers.StackViewer, &viewers.FinRegViewer, &viewers.StatViewer})
      if (*v && IsWindow(*v)) DestroyWindow(*v);
    Pump();
    platform_test::ResetScreenCaps();
    startup.ScreenColors = 0;
    MoveWindow(startup.MainWindow, 16, 16, 400, 300, TRUE);
    Pump();
  }
  static void Command(WORD id) {
    SendMessage(startup.MainWindow, WM_COMMAND, id, 0);
    Pump();
  }
  // A click on a key of the face: no flash, straight to PressKey.
  static void Click(int code) {
    HWND button = KeyButtonFor(code);
    RECT r;
    GetClientRect(button, &r);
    platform_test::ClickAt(button, r.right / 2, r.bottom / 2);
    Pump();
  }
};

TEST_F(ViewerTest, OneKeyRefreshesAllThreeViewers) {
  Command(kCmdStackViewer);
  Command(kCmdFinRegViewer);
  Command(kCmdStatViewer);
  ASSERT_TRUE(viewers.StackViewer && viewers.FinRegViewer && viewers.StatViewer);
  // Changes made without a key show at the next key.
  machine.n = 12;
  machine.reg[1] = 3;
  Click(kKey5);
  EXPECT_EQ(Text(viewers.StackViewer, 101), " 5.00 ");
  EXPECT_EQ(Text(viewers.FinRegViewer, 101), " 12.00 ");
  EXPECT_EQ(Text(viewers.StatViewer, 101), " 3.00  ");
}

TEST_F(ViewerTest, MenuEntryTwiceOpensAndClosesWithTheCheckMark) {
  struct {
    WORD command;
    HWND* record;
    const char* caption;
  } cases[] = {{kCmdStackViewer, &viewers.StackViewer, "Stack"},
               {kCmdFinRegViewer, &viewers.FinRegViewer, "Financial Registers"},
               {kCmdStatViewer, &viewers.StatViewer, "Statistics Registers"}};
  HMENU show = GetSubMenu(GetMenu(startup.MainWindow), 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    Command(c.command);
    ASSERT_TRUE(*c.record);
    EXPECT_TRUE(IsWindowVisible(*c.record));
    char caption[32];
    GetWindowText(*c.record, caption, sizeof caption);
    EXPECT_STREQ(caption, c.caption);
    SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(show), MAKELPARAM(2, 0));
    EXPECT_TRUE(GetMenuState(show, c.command, MF_BYCOMMAND) & MF_CHECKED);
    const HWND opened = *c.record;
    Command(c.command);
    EXPECT_FALSE(*c.record);
    EXPECT_FALSE(IsWindow(opened));
    SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(show), MAKELPARAM(2, 0));
    EXPECT_FALSE(GetMenuState(show, c.command, MF_BYCOMMAND) & MF_CHECKED);
  }
}

TEST_F(ViewerTest, CloseButtonAndEscapeCloseAndTheKeyboardStaysWithTheMainWindow) {
  for (WORD how : {WORD(IDOK), WORD(IDCANCEL)}) {
    Command(kCmdStackViewer);
    ASSERT_TRUE(viewers.StackViewer);
    EXPECT_EQ(GetFocus(), startup.MainWindow);
    const HWND viewer = viewers.StackViewer;
    SendMessage(viewer, WM_COMMAND, how, 0);
    Pump();
    EXPECT_FALSE(viewers.StackViewer) << how;
    EXPECT_FALSE(IsWindow(viewer)) << how;
  }
}

// The main window at (left, top), 400 x 300, on a screen of width x height: where each viewer
// opens.
TEST_F(ViewerTest, ViewersOpenBesideTheMainWindowInTheirOwnOrder) {
  struct {
    const char* name;
    int screenWidth, screenHeight, left, top;
    WORD command;
    HWND* record;
    // The expected place, as a function of the main window M and the viewer's size.
    int (*x)(const RECT& m, int w), (*y)(const RECT& m, int h);
  } cases[] = {
      {"stack: right", 1024, 768, 16, 16, kCmdStackViewer, &viewers.StackViewer,
       [](const RECT& m, int) { return int(m.right); },
       [](const RECT& m, int) { return int(m.top); }},
      {"stack: at the right edge, above", 416, 900, 16, 500, kCmdStackViewer, &viewers.StackViewer,
       [](const RECT& m, int) { return int(m.left); },
       [](const RECT& m, int h) { return m.top - h; }},
      {"stack: at the right edge, no room above, below", 416, 900, 16, 16, kCmdStackViewer,
       &viewers.StackViewer, [](const RECT& m, int) { return int(m.left); },
       [](const RECT& m, int) { return int(m.bottom); }},
      {"financial: below, 12 pixels in", 1024, 768, 16, 16, kCmdFinRegViewer, &viewers.FinRegViewer,
       [](const RECT& m, int) { return m.left + 12; },
       [](const RECT& m, int) { return int(m.bottom); }},
      {"statistics: below", 1024, 768, 16, 16, kCmdStatViewer, &viewers.StatViewer,
       [](const RECT& m, int) { return int(m.left); },
       [](const RECT& m, int) { return int(m.bottom); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform_test::SetScreenCaps(c.screenWidth, c.screenHeight, 0);
    MoveWindow(startup.MainWindow, c.left, c.top, 400, 300, TRUE);
    Pump();
    Command(c.command);
    ASSERT_TRUE(*c.record);
    // The viewer is placed by its own rectangle, frame included, as it stands before showing.
    RECT m, v;
    GetWindowRect(startup.MainWindow, &m);
    GetWindowRect(*c.record, &v);
    EXPECT_EQ(v.left, c.x(m, v.right - v.left));
    EXPECT_EQ(v.top, c.y(m, v.bottom - v.top));
    Command(c.command);
  }
}

TEST_F(ViewerTest, RowsShowTheirRegisters) {
  machine.displayDigits = 2;
  machine.i = 0.0075L;
  machine.beginMode = true;
  machine.x = 1234567;
  Command(kCmdStackViewer);
  Command(kCmdFinRegViewer);
  EXPECT_EQ(Text(viewers.FinRegViewer, 102), " 0.75 % ");
  EXPECT_EQ(Text(viewers.FinRegViewer, 106), "BEGIN ");
  // Seven integer digits fit the stack viewer's field in grouped fixed form.
  EXPECT_EQ(Text(viewers.StackViewer, 101), " 1,234,567.00 ");
  machine.beginMode = false;
  Click(kKeyCLx);
  EXPECT_EQ(Text(viewers.FinRegViewer, 106), "END ");
}

// Stack and financial registers show in the system fixed-pitch font, the stack's labels too;
// the statistics labels take the OEM font for their sigma and raised 2, their values the dialog's.
TEST_F(ViewerTest, EachViewerSetsItsFontOnItsRowsAlone) {
  const HFONT system(GetStockObject(SYSTEM_FIXED_FONT)), oem(GetStockObject(OEM_FIXED_FONT));
  struct Case {
    WORD command;
    HWND* viewer;
    HFONT font;
    std::vector<int> with, without;
  };
  const Case cases[] = {
      {kCmdStackViewer,
       &viewers.StackViewer,
       system,
       {101, 102, 103, 104, 105, 201, 202, 203, 204, 205},
       {IDOK}},
      {kCmdFinRegViewer,
       &viewers.FinRegViewer,
       system,
       {101, 102, 103, 104, 105, 106},
       {201, 206, IDOK}},
      {kCmdStatViewer, &viewers.StatViewer, oem, {201, 202, 203, 204, 205, 206}, {101, 106, IDOK}},
  };
  auto fontOf = [](HWND dialog, int id) {
    return HFONT(static_cast<uint16_t>(SendDlgItemMessage(dialog, id, WM_GETFONT, 0, 0)));
  };
  for (const Case& c : cases) {
    Command(c.command);
    ASSERT_TRUE(*c.viewer) << c.command;
    for (int id : c.with)
      EXPECT_EQ(fontOf(*c.viewer, id), c.font) << c.command << " " << id;
    for (int id : c.without) {
      ASSERT_TRUE(GetDlgItem(*c.viewer, id)) << c.command << " " << id;
      EXPECT_NE(fontOf(*c.viewer, id), c.font) << c.command << " " << id;
    }
  }
  char label[8];
  GetDlgItemText(viewers.StatViewer, 203, label, sizeof label);
  EXPECT_STREQ(label, " \xE4x\xFD");
}

TEST_F(ViewerTest, StaticsArePaintedLightGreyOnAColourScreen) {
  for (int colors : {2, 32767}) {
    SCOPED_TRACE(colors);
    startup.ScreenColors = static_cast<int16_t>(colors);
    Command(kCmdStackViewer);
    HWND label = GetDlgItem(viewers.StackViewer, 201);
    UpdateWindow(viewers.StackViewer);
    HDC dc = GetDC(label);
    const COLORREF corner = GetPixel(dc, 1, 1);
    ReleaseDC(label, dc);
    EXPECT_EQ(corner, colors > 2 ? RGB(192, 192, 192) : RGB(255, 255, 255));
    Command(kCmdStackViewer);
  }
}

// Paste and File / Open change x without a key; the viewers show it at once.
TEST_F(ViewerTest, PasteAndOpenRefreshTheViewers) {
  Command(kCmdStackViewer);
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 3);
  std::memcpy(GlobalLock(block), "42", 3);
  GlobalUnlock(block);
  OpenClipboard(startup.MainWindow);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  Command(kCmdPaste);
  EXPECT_EQ(Text(viewers.StackViewer, 101), " 42.00 ");

  const std::string path = ConfigDir() + "/viewers.FIN";
  machine.x = 77;
  ASSERT_TRUE(WriteDataFileWithRetry(path.c_str(), "viewers.FIN"));
  machine.x = 0;
  platform_test::PushFileDialogAnswer(path);
  Command(kCmdOpen);
  EXPECT_EQ(Text(viewers.StackViewer, 101), " 77.00 ");
  std::remove(path.c_str());
}

// The background between the rows is the "DLGBK" pattern: its two greys.
TEST_F(ViewerTest, BackgroundIsTheDialogPattern) {
  Command(kCmdFinRegViewer);
  UpdateWindow(viewers.FinRegViewer);
  RECT close;
  GetWindowRect(GetDlgItem(viewers.FinRegViewer, IDOK), &close);
  POINT below = {static_cast<int16_t>(close.left + 2), static_cast<int16_t>(close.bottom + 4)};
  ScreenToClient(viewers.FinRegViewer, &below);
  HDC dc = GetDC(viewers.FinRegViewer);
  std::set<COLORREF> seen;
  for (int dx = 0; dx < 8; ++dx)
    for (int dy = 0; dy < 8; ++dy)
      seen.insert(GetPixel(dc, below.x + dx, below.y + dy));
  ReleaseDC(viewers.FinRegViewer, dc);
  EXPECT_EQ(seen, (std::set<COLORREF>{RGB(0xC8, 0xC8, 0xC8), RGB(0xB0, 0xB0, 0xB0)}));
}

}  // namespace
}  // namespace shell_test
