// The splash window and the About box offscreen: the notice's font search, the splash's least
// time on the screen worked out from its paint time, its closing and centring, and the facts the
// About box shows, with the system reported as the test says.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "face_window.h"
#include "resources/app_resources.h"

namespace face_test {
namespace {

constexpr char kLongNotice[] =
    "This notice is far too long for the little area it is given, so that no font height but "
    "the smallest one may be taken for it, and even that one lets it overflow its area, which "
    "is allowed, since it is drawn without clipping.";

class AboutTest : public FaceWindowTest {
 protected:
  void SetUp() override {
    FaceWindowTest::SetUp();
    RegisterAppResources();
    platform_test::ResetSystemFacts();
  }
  void TearDown() override {
    platform_test::ResetSystemFacts();
    machine.thousandsSeparator = ',';
  }
  static std::string ItemText(HWND dialog, int id) {
    char text[128] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
};

TEST_F(AboutTest, TheNoticeFontShrinksUntilTheNoticeFitsButNotBelowFour) {
  struct Case {
    const char* what;
    const char* text;
    int width, height, startHeight, expected;
  };
  const Case cases[] = {
      {"a long notice in a small area", kLongNotice, 60, 12, 15, 4},
      {"a short text with room to spare", "Fits.", 400, 100, 15, 15},
      {"a start height of 4 or less is kept", kLongNotice, 60, 12, 3, 3},
  };
  HWND window = CreateWindow("FaceTestParent", "", WS_OVERLAPPEDWINDOW, 0, 0, 400, 300, HWND(),
                             HMENU(), startup.AppInstance);
  HDC hdc = GetDC(window);
  for (const Case& c : cases) {
    int chosen = 0;
    HFONT font = FindNoticeFont(hdc, c.text, c.width, c.height, c.startHeight, &chosen);
    EXPECT_TRUE(font) << c.what;
    EXPECT_EQ(chosen, c.expected) << c.what;
    DeleteObject(font);
  }
  // In between, the height found is the largest at which the wrapped text fits.
  int chosen = 0;
  HFONT font = FindNoticeFont(hdc, kLongNotice, 300, 60, 15, &chosen);
  EXPECT_GT(chosen, 4);
  EXPECT_LT(chosen, 15);
  HFONT old = SelectObject(hdc, font);
  RECT r = {0, 0, 300, 0};
  DrawText(hdc, kLongNotice, -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_LE(r.bottom, 60);
  SelectObject(hdc, old);
  DeleteObject(font);
  ReleaseDC(window, hdc);
  DestroyWindow(window);
}

TEST_F(AboutTest, TheSplashStaysTwoAndAHalfSecondsAfterItsLastPaint) {
  struct Case {
    DWORD paintTime, now, wait;
  };
  const Case cases[] = {
      {0, 5000, 0},               // never painted: closes at once
      {1000, 1000, 2500},         // asked right after its paint
      {1000, 3499, 1},            //
      {1000, 3500, 0},            // its time is up
      {0xFFFFFF00, 0x100, 1988},  // across the wrap of the tick counter
  };
  for (const Case& c : cases)
    EXPECT_EQ(SplashCloseDelay(c.paintTime, c.now), c.wait) << c.paintTime << " " << c.now;
}

TEST_F(AboutTest, TheSplashIsCentredRecordsItsPaintAndClosesWhenItsTimeIsUp) {
  HWND dialog = CreateDialog(startup.AppInstance, "SPLASH", HWND(), SPLASH);
  ASSERT_TRUE(dialog);
  startup.SplashWindow = dialog;
  ShowWindow(dialog, SW_SHOW);
  RECT desktop, window;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(dialog, &window);
  // Within the two pixels of the border the frame gains once shown.
  EXPECT_NEAR(window.left, desktop.right / 2 - (window.right - window.left) / 2, 2);
  EXPECT_NEAR(window.top, desktop.bottom / 2 - (window.bottom - window.top) / 2, 2);
  EXPECT_TRUE(splash.warningFont);

  EXPECT_EQ(splash.paintTime, 0u);
  const DWORD before = GetTickCount();
  UpdateWindow(dialog);
  EXPECT_GE(splash.paintTime, before);
  EXPECT_LE(splash.paintTime, GetTickCount());

  splash.paintTime = GetTickCount() - kSplashLeastMs;  // painted long enough ago
  SendMessage(dialog, WM_COMMAND, IDOK, 0);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(startup.SplashWindow);
  EXPECT_FALSE(splash.warningFont);
}

TEST_F(AboutTest, TheAboutBoxShowsTheMachinesFacts) {
  std::ifstream cmake(std::string(NUMIRA_SOURCE_DIR) + "/CMakeLists.txt");
  std::stringstream project;
  project << cmake.rdbuf();
  const std::string cmakeText = project.str();
  std::smatch version;
  ASSERT_TRUE(
      std::regex_search(cmakeText, version, std::regex(R"(project\(numira VERSION ([0-9.]+))")));

  platform_test::SetSystemFacts(WF_PMODE | WF_ENHANCED | WF_CPU486, 1300000);
  machine.thousandsSeparator = '.';
  HWND dialog = CreateDialog(startup.AppInstance, "About", HWND(), ABOUTDLG);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(ItemText(dialog, 105), "Version " + version[1].str());
  EXPECT_EQ(ItemText(dialog, 1001), "Not Present");
  EXPECT_EQ(ItemText(dialog, 1003), "1.300.000 Bytes");
  EXPECT_TRUE(std::regex_match(ItemText(dialog, 1004), std::regex("C: [0-9]{1,3}% Free")))
      << ItemText(dialog, 1004);
  EXPECT_TRUE(std::regex_match(ItemText(dialog, 1006), std::regex("[0-9]{1,3}% Free")))
      << ItemText(dialog, 1006);
  EXPECT_TRUE(about.boldFont);
  DestroyWindow(dialog);
  EXPECT_FALSE(about.boldFont);

  platform_test::SetSystemFacts(WF_PMODE | WF_80x87, 0);
  dialog = CreateDialog(startup.AppInstance, "About", HWND(), ABOUTDLG);
  EXPECT_EQ(ItemText(dialog, 1001), "Present");
  DestroyWindow(dialog);
}

TEST_F(AboutTest, BothWindowsDrawThePatternTheRaisedFrameTheIconsShadowAndTheTitle) {
  for (const char* name : {"SPLASH", "About"}) {
    HWND dialog =
        CreateDialog(startup.AppInstance, name, HWND(), name[0] == 'S' ? SPLASH : ABOUTDLG);
    ASSERT_TRUE(dialog) << name;
    ShowWindow(dialog, SW_SHOW);
    UpdateWindow(dialog);
    RECT client;
    GetClientRect(dialog, &client);
    const int w = client.right, h = client.bottom;
    // Raised: white along the left and top edges, grey along the right and bottom ones.
    EXPECT_EQ(Pixel(dialog, 0, h / 2), RGB(255, 255, 255)) << name;
    EXPECT_EQ(Pixel(dialog, w / 2, 1), RGB(255, 255, 255)) << name;
    EXPECT_EQ(Pixel(dialog, w - 1, h / 2), RGB(128, 128, 128)) << name;
    EXPECT_EQ(Pixel(dialog, w / 2, h - 2), RGB(128, 128, 128)) << name;
    // The shadow: the corner of the 40 x 40 square 3 pixels down and right that the icon
    // leaves uncovered is darker than the background beside it.
    HWND icon = GetDlgItem(dialog, 101);
    auto brightness = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    RECT iconArea;
    GetClientRect(icon, &iconArea);
    ASSERT_GE(iconArea.right, 44) << name;
    ASSERT_GE(iconArea.bottom, 44) << name;
    int shadow = 0, beside = 0;
    for (int d = 0; d < 3; ++d) {
      shadow += brightness(Pixel(icon, 41 + d, 41 + d));
      beside += brightness(Pixel(icon, 44, 41 + d));
    }
    EXPECT_LT(shadow, beside) << name;
    // The title bitmap's dark letters land in its area; the white parts keep the pattern.
    HWND title = GetDlgItem(dialog, 104);
    EXPECT_FALSE(IsEmpty(BoxOf(title, [&](COLORREF c) { return brightness(c) < 3 * 64; }))) << name;
    DestroyWindow(dialog);
  }
}

TEST_F(AboutTest, DiskAndResourceSharesInPercent) {
  char text[64];
  struct Disk {
    DWORD available, total;
    const char* shown;
  };
  for (const Disk& d : {Disk{62, 100, "C: 62% Free"}, Disk{0xFFFFFFFF, 0xFFFFFFFF, "C: 100% Free"},
                        Disk{5, 0, "C: 0% Free"}}) {
    DiskFreeSpace disk;
    disk.availableUnits = d.available;
    disk.totalUnits = d.total;
    DiskSpaceText(disk, text, sizeof text);
    EXPECT_EQ(std::string(text), d.shown);
  }
  // The smaller share of the two heaps.
  ResourcesFreeText(MAKELONG(30000, 60000), MAKELONG(45000, 60000), text, sizeof text);
  EXPECT_EQ(std::string(text), "50% Free");
  ResourcesFreeText(MAKELONG(60000, 60000), MAKELONG(6000, 60000), text, sizeof text);
  EXPECT_EQ(std::string(text), "10% Free");
  // Memory beyond what 32 bits count is shown whole.
  struct Memory {
    uint64_t bytes;
    char separator;
    const char* shown;
  };
  for (const Memory& m :
       {Memory{999, '.', "999 Bytes"}, Memory{1000, ',', "1,000 Bytes"},
        Memory{17179869184ull, '.', "17.179.869.184 Bytes"}, Memory{1300000, 0, "1300000 Bytes"}}) {
    FreeMemoryText(m.bytes, m.separator, text, sizeof text);
    EXPECT_EQ(std::string(text), m.shown);
  }
}

}  // namespace
}  // namespace face_test
