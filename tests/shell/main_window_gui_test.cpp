// The main window: every key by click, by keystroke and from a running program with its source,
// the viewers' refresh after every key, what a key repaints, the menu's item states, the
// refused commands and characters, and the international settings.
#include <QCoreApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QWidget>

#include "shell_gui_fixture.h"

namespace shell_test {
namespace {

// A stand-in for a register viewer: counts the refresh commands it is posted.
int viewerRefreshes = 0;
LRESULT ViewerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && wParam == kCmdViewerRefresh) ++viewerRefreshes;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

HWND MakeStandInViewer() {
  return shell_test::HelperWindow("StandInViewer", ViewerProc, startup.MainWindow);
}

class KeyRoadTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    viewer_ = MakeStandInViewer();
    ASSERT_TRUE(viewer_);
    viewers.StackViewer = viewer_;
  }
  void TearDown() override {
    viewers.StackViewer = HWND();
    DestroyWindow(viewer_);
  }

  // Starts each key from a calculator that shows 0 and waits for no key.
  void FreshCalculator() {
    machine = MachineState{};
    machine.entryState = EntryState::Idle;
    machine.keySource = 0;
    viewerRefreshes = 0;
    mainWindowState.StateDirty = false;
  }

  // What every road must show: the source, the engine reached (a digit is keyed), the viewer
  // told and the key counted as a change of state.
  void ExpectKeyArrived(int code, int16_t source, const PumpRecord& pumped) {
    SCOPED_TRACE(testing::Message() << "key " << code);
    EXPECT_EQ(machine.keySource, source);
    EXPECT_EQ(viewerRefreshes, 1);
    EXPECT_TRUE(mainWindowState.StateDirty);
    int digit = DigitOf(code);
    if (digit >= 0) {
      EXPECT_EQ(machine.x, digit);
    }
    EXPECT_EQ(pumped.closeRequests, code == kKeyOn ? 1 : 0);
  }

  HWND viewer_;
};

TEST_F(KeyRoadTest, EveryKeyByClickArrivesWithSourceOne) {
  for (const KeyInfo& key : kKeyTable) {
    FreshCalculator();
    HWND button = KeyButtonFor(key.code);
    ASSERT_TRUE(button) << key.code;
    RECT r;
    GetClientRect(button, &r);
    platform_test::ClickAt(button, r.right / 2, r.bottom / 2);
    PumpRecord pumped = Pump();
    ExpectKeyArrived(key.code, kSourceClick, pumped);
  }
}

struct Keystroke {
  int code;
  int virtualKey;
  bool shift, control;
  const char* text;
};

// One keystroke of the accelerator table for every key that has one (the Off key has none).
constexpr Keystroke kKeystrokes[] = {
    {10, VK_OEM_2, false, false, "/"},
    {11, 'N', false, false, "n"},
    {12, 'I', true, false, "I"},
    {13, 'P', false, false, "p"},
    {14, 'M', false, false, "m"},
    {15, 'V', false, false, "v"},
    {16, 'H', false, false, "h"},
    {17, '7', false, false, "7"},
    {18, VK_NUMPAD0 + 8, false, false, "8"},
    {19, '9', false, false, "9"},
    {20, '8', true, false, "*"},
    {21, 'Y', false, false, "y"},
    {22, 'X', false, false, "x"},
    {23, 'T', false, false, "t"},
    {24, 'D', false, false, "d"},
    {25, '5', true, false, "%"},
    {26, 'E', false, false, "e"},
    {27, '4', false, false, "4"},
    {28, '5', false, false, "5"},
    {29, '6', false, false, "6"},
    {30, VK_SUBTRACT, false, false, "-"},
    {31, 'R', false, true, ""},
    {32, 'S', false, true, ""},
    {33, VK_DOWN, false, false, ""},
    {34, VK_OEM_COMMA, true, false, "<"},
    {35, VK_DELETE, false, false, ""},
    {36, VK_RETURN, false, false, "\r"},
    {37, '1', false, false, "1"},
    {38, '2', false, false, "2"},
    {39, '3', false, false, "3"},
    {40, VK_OEM_PLUS, true, false, "+"},
    {42, 'F', false, false, "f"},
    {43, 'G', true, false, "G"},
    {44, 'S', false, false, "s"},
    {45, 'R', false, false, "r"},
    {47, VK_NUMPAD0, false, false, "0"},
    {48, VK_OEM_PERIOD, false, false, "."},
    {49, 'U', false, false, "u"},
};

TEST_F(KeyRoadTest, EveryKeyByKeystrokeArrivesWithSourceTwo) {
  for (const Keystroke& k : kKeystrokes) {
    FreshCalculator();
    platform_test::PressKey(startup.MainWindow, k.virtualKey, k.shift, k.control, false, k.text);
    PumpRecord pumped = Pump();
    ExpectKeyArrived(k.code, kSourceKeyboard, pumped);
  }
}

// The engine's pause, watched: how long each pause was and whether the point key's button showed
// pressed meanwhile.
struct PauseSeen {
  unsigned ms;
  bool pointPressed;
};
std::vector<PauseSeen> pausesSeen;

void WatchPause(unsigned ms, bool) {
  LRESULT state = SendMessage(KeyButtonFor(kKeyPoint), BM_GETSTATE, 0, 0);
  pausesSeen.push_back({ms, (state & BST_PUSHED) != 0});
}

// A typed key flashes its button: pressed for a moment the eye can catch, then released. A key
// that is not typed (here one from a running program) goes through without the wait.
TEST_F(KeyRoadTest, AKeystrokeShowsItsButtonPressedForAMoment) {
  // The window's host comes back however the test ends.
  struct WatchedHost {
    const EngineHost* windowHost = &Host();
    EngineHost watching = *windowHost;
    WatchedHost() {
      watching.pause = WatchPause;
      InstallEngineHost(&watching);
    }
    ~WatchedHost() { InstallEngineHost(windowHost); }
  } watched;

  FreshCalculator();
  pausesSeen.clear();
  platform_test::PressKey(startup.MainWindow, VK_OEM_PERIOD, false, false, false, ".");
  Pump();
  ASSERT_EQ(pausesSeen.size(), 1u);
  EXPECT_GE(pausesSeen[0].ms, 30u);
  EXPECT_TRUE(pausesSeen[0].pointPressed);
  EXPECT_EQ(SendMessage(KeyButtonFor(kKeyPoint), BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  EXPECT_EQ(machine.entryState, EntryState::Entering);

  FreshCalculator();
  pausesSeen.clear();
  SendMessage(startup.MainWindow, WM_COMMAND, kKeyPoint, 0);
  EXPECT_TRUE(pausesSeen.empty());
  EXPECT_EQ(machine.entryState, EntryState::Entering);
}

TEST_F(KeyRoadTest, EveryKeyFromARunningProgramArrivesWithSourceThree) {
  for (const KeyInfo& key : kKeyTable) {
    FreshCalculator();
    machine.runState = 8;
    FeedKey(key.code);  // processed before FeedKey returns
    EXPECT_EQ(machine.keySource, kSourceProgram) << key.code;
    PumpRecord pumped = Pump();
    ExpectKeyArrived(key.code, kSourceProgram, pumped);
  }
}

TEST_F(KeyRoadTest, ProgramKeysOutsideARunArePostedAndKeptInOrder) {
  FreshCalculator();
  FeedKey(37);  // 1
  FeedKey(38);  // 2
  EXPECT_EQ(machine.x, 0);
  Pump();
  EXPECT_EQ(machine.x, 12);
  EXPECT_EQ(machine.keySource, kSourceProgram);
  EXPECT_EQ(viewerRefreshes, 2);
}

TEST_F(KeyRoadTest, ProgramKeysAreDroppedWhileAnErrorIsShown) {
  FreshCalculator();
  machine.entryState = EntryState::ErrorShown;
  machine.runState = 8;
  FeedKey(37);
  Pump();
  EXPECT_EQ(viewerRefreshes, 0);
  EXPECT_EQ(machine.entryState, EntryState::ErrorShown);
}

TEST_F(KeyRoadTest, EraseRefreshesTheViewersButIsNoKeyPress) {
  FreshCalculator();
  SendMessage(startup.MainWindow, WM_COMMAND, 37, 0);
  SendMessage(startup.MainWindow, WM_COMMAND, 38, 0);
  Pump();
  mainWindowState.StateDirty = false;
  viewerRefreshes = 0;
  platform_test::PressKey(startup.MainWindow, VK_BACK, false, false, false, "\b");
  Pump();
  EXPECT_EQ(machine.x, 1);
  EXPECT_EQ(viewerRefreshes, 1);
  EXPECT_FALSE(mainWindowState.StateDirty);
}

TEST_F(ShellTest, TheRefreshGoesToEveryRecordedViewerThatIsStillAWindow) {
  EXPECT_FALSE(RefreshViewers());
  HWND a = MakeStandInViewer(), b = MakeStandInViewer();
  viewers.StatViewer = a;
  viewers.FinRegViewer = b;
  DestroyWindow(b);  // a stale record
  viewerRefreshes = 0;
  EXPECT_TRUE(RefreshViewers());
  Pump();
  EXPECT_EQ(viewerRefreshes, 1);
  DestroyWindow(a);
}

// A key repaints only what it changed: the display and the key that was pressed.
TEST_F(ShellTest, AKeyRepaintsOnlyTheDisplayAndItsButton) {
  for (int code : {28 /* a digit */, 43 /* g: the annunciators change */}) {
    SCOPED_TRACE(code);
    HWND button = KeyButtonFor(code);
    RECT r;
    GetClientRect(button, &r);
    platform_test::ClickAt(button, r.right / 2, r.bottom / 2);
    PumpRecord pumped = Pump();
    EXPECT_TRUE(pumped.painted.count(face.displayWindow.id));
    for (uint16_t painted : pumped.painted)
      EXPECT_TRUE(painted == face.displayWindow.id || painted == button.id) << "window " << painted;
  }
  EXPECT_EQ(machine.annunciators & 0x02, 0x02);
  EXPECT_EQ(displayState.shownAnnunciators & 0x02, 0x02);
}

// What Qt has painted from the backing images once our drawing and its own updates are done.
std::vector<RECT> ShownAfterPump() {
  Pump();
  GdiFlush();
  QCoreApplication::processEvents();
  return platform_test::TakeShown(startup.MainWindow);
}

RECT RectInMainWindow(HWND child) {
  RECT r;
  GetWindowRect(child, &r);
  POINT corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
  ScreenToClient(startup.MainWindow, &corners[0]);
  ScreenToClient(startup.MainWindow, &corners[1]);
  return RECT{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool Inside(const RECT& r, const RECT& outer) {
  return r.left >= outer.left && r.top >= outer.top && r.right <= outer.right &&
         r.bottom <= outer.bottom;
}

// A key draws its button twice, pressed and then released, and paints the display once: the
// focus that comes to the button with the key is not drawn on its own, since the pressed face
// covers it at once. Once the key's two looks are kept (its first press draws them), the
// button's two drawings are copies that begin no painter, and the display's paint begins one: a
// focus drawn on its own would draw the label and begin another.
TEST_F(ShellTest, AKeyDrawsItsButtonOnlyPressedAndReleased) {
  HWND five = KeyButtonFor(28);
  RECT r;
  GetClientRect(five, &r);
  platform_test::PressKey(startup.MainWindow, '5', false, false, false, "5");
  Pump();
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "keystroke");
    SetFocus(startup.MainWindow);
    Pump();
    const int before = platform_test::PaintersBegun();
    if (click)
      platform_test::ClickAt(five, r.right / 2, r.bottom / 2);
    else
      platform_test::PressKey(startup.MainWindow, '5', false, false, false, "5");
    Pump();
    EXPECT_EQ(platform_test::PaintersBegun() - before, 1);
  }
}

// The window's own wait, cut to no time, and what had reached the screen when it began.
void (*windowPause)(unsigned, bool) = nullptr;
std::vector<RECT> shownAtPause;
bool settledInPause = false;
void NoteShownAtPause(unsigned, bool processMessages) {
  windowPause(0, processMessages);
  shownAtPause = platform_test::TakeShown(startup.MainWindow);
  settledInPause = platform_test::ScreenSettled();
}

// A typed key's pressed face is on the screen before the flash's wait begins, and the key
// reaches the screen as copies of the window's image: Qt repaints none of the window's widgets
// for it (the face's windows draw nothing of their own). The wait, which has the time, lets the
// screen read the face, so that the released face is not held up by it.
TEST_F(ShellTest, TheFlashIsOnTheScreenBeforeItsWait) {
  struct WatchedHost {
    const EngineHost* windowHost = &Host();
    EngineHost watching = *windowHost;
    WatchedHost() {
      windowPause = windowHost->pause;
      watching.pause = NoteShownAtPause;
      InstallEngineHost(&watching);
    }
    ~WatchedHost() { InstallEngineHost(windowHost); }
  } watched;
  const RECT key = RectInMainWindow(KeyButtonFor(28));
  ShownAfterPump();
  platform_test::RecordShown();
  shownAtPause.clear();
  settledInPause = false;
  platform_test::PressKey(startup.MainWindow, '5', false, false, false, "5");
  ShownAfterPump();
  bool keyShown = false;
  for (const RECT& r : shownAtPause)
    keyShown |= Inside(key, r);
  EXPECT_TRUE(keyShown);
  EXPECT_TRUE(settledInPause);
  EXPECT_EQ(platform_test::TakeRepaints(startup.MainWindow), 0);
}

// On the screen too a key changes only its button and the display: neither the focus moving to
// the button and back nor the flash before its wait pushes the rest of the window again.
TEST_F(ShellTest, AKeyReachesTheScreenAsItsButtonAndTheDisplay) {
  HWND five = KeyButtonFor(28);
  const RECT key = RectInMainWindow(five), display = RectInMainWindow(face.displayWindow);
  for (bool click : {false, true}) {
    SCOPED_TRACE(click ? "click" : "keystroke");
    ShownAfterPump();
    platform_test::RecordShown();
    if (click)
      platform_test::ClickAt(five, (key.right - key.left) / 2, (key.bottom - key.top) / 2);
    else
      platform_test::PressKey(startup.MainWindow, '5', false, false, false, "5");
    const std::vector<RECT> shown = ShownAfterPump();
    EXPECT_FALSE(shown.empty());
    for (const RECT& r : shown)
      EXPECT_TRUE(Inside(r, key) || Inside(r, display))
          << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
  }
}

// A key a running program feeds is pressed and released before anything reaches the screen: its
// button is not drawn again, only the display changes.
TEST_F(ShellTest, AKeyFromARunningProgramLeavesItsButtonAlone) {
  const RECT display = RectInMainWindow(face.displayWindow);
  ShownAfterPump();
  platform_test::RecordShown();
  machine.runState = 8;
  FeedKey(28);
  machine.runState = 9;
  EXPECT_EQ(machine.x, 5);
  const std::vector<RECT> shown = ShownAfterPump();
  EXPECT_FALSE(shown.empty());
  for (const RECT& r : shown)
    EXPECT_TRUE(Inside(r, display))
        << r.left << "," << r.top << " to " << r.right << "," << r.bottom;
}

TEST_F(ShellTest, AKeyCodeWithoutAKeyBeeps) {
  SendMessage(startup.MainWindow, WM_COMMAND, 46, 0);
  ASSERT_EQ(platform_test::BeepLog().size(), 1u);
  EXPECT_EQ(platform_test::BeepLog()[0], MB_ICONQUESTION);
}

TEST_F(ShellTest, CharactersWithoutAcceleratorBeepStopARunOrClearAnError) {
  SendMessage(startup.MainWindow, WM_CHAR, 'w', 0);
  EXPECT_EQ(platform_test::BeepLog().size(), 1u);

  machine.runState = 8;
  SendMessage(startup.MainWindow, WM_CHAR, 'w', 0);
  EXPECT_EQ(machine.runState, 9);

  ShowError(15030);
  ASSERT_EQ(machine.entryState, EntryState::ErrorShown);
  SendMessage(startup.MainWindow, WM_CHAR, 'w', 0);
  EXPECT_EQ(machine.entryState, EntryState::Idle);
  EXPECT_EQ(platform_test::BeepLog().size(), 2u);  // the error's own beep, no other
}

// "1", the decimal key under test, "5", Enter: x is 1.5 when that key keyed the decimal point.
TEST_F(ShellTest, TheDecimalCharacterAndTheKeypadDecimalKeyKeyThePoint) {
  const struct {
    char decimal;
    int virtualKey;
    const char* text;
    bool keysPoint;
  } cases[] = {
      {',', VK_OEM_COMMA, ",", true},  {',', VK_DECIMAL, ",", true},
      {',', VK_OEM_PERIOD, ".", true}, {'.', VK_OEM_PERIOD, ".", true},
      {'.', VK_DECIMAL, ",", true},    {'.', VK_DECIMAL, ".", true},
      {'.', VK_OEM_COMMA, ",", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.decimal << " " << c.virtualKey << " " << c.text);
    machine = MachineState{};
    machine.decimalChar = c.decimal;
    machine.thousandsSeparator = c.decimal == ',' ? '.' : ',';
    platform_test::BeepLog().clear();
    platform_test::PressKey(startup.MainWindow, '1', false, false, false, "1");
    platform_test::PressKey(startup.MainWindow, c.virtualKey, false, false, false, c.text);
    platform_test::PressKey(startup.MainWindow, '5', false, false, false, "5");
    platform_test::PressKey(startup.MainWindow, VK_RETURN, false, false, false, "\r");
    Pump();
    EXPECT_EQ(machine.x, c.keysPoint ? 1.5L : 15);
    EXPECT_EQ(platform_test::BeepLog().size(), c.keysPoint ? 0u : 1u);
  }
  machine = MachineState{};
}

TEST_F(ShellTest, EveryTopLevelWindowShowsTheProgramIconInSeveralSizes) {
  QWidget* frame = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->windowTitle() == "Numira" && top->isVisible()) frame = top;
  ASSERT_TRUE(frame);
  // The main window's own icon, and the program's, which dialogs and message boxes show.
  for (const QIcon& icon : {frame->windowIcon(), QGuiApplication::windowIcon()}) {
    const QList<QSize> sizes = icon.availableSizes();
    for (int size : {16, 24, 32, 48, 64, 128, 256})
      EXPECT_TRUE(sizes.contains(QSize(size, size))) << size;
    // The 32-pixel image is the program's icon as the resources hold it.
    const QImage drawn(NUMIRA_SOURCE_DIR "/resources/images/icons/numira.png");
    EXPECT_EQ(icon.pixmap(QSize(32, 32)).toImage().convertToFormat(QImage::Format_ARGB32),
              drawn.convertToFormat(QImage::Format_ARGB32));
    // Each size is its own image, read when asked for; a size between two is the larger one
    // made smaller.
    for (int size : {16, 256}) {
      const QImage own(
          QString(NUMIRA_SOURCE_DIR "/resources/images/icons/numira-%1.png").arg(size));
      EXPECT_EQ(icon.pixmap(QSize(size, size)).toImage().convertToFormat(QImage::Format_ARGB32),
                own.convertToFormat(QImage::Format_ARGB32))
          << size;
    }
    EXPECT_EQ(icon.pixmap(QSize(100, 100)).size(), QSize(100, 100));
    EXPECT_EQ(icon.pixmap(QSize(400, 400)).size(), QSize(256, 256)) << "never made larger";
  }
  // A pop-up without a caption gets no frame and shows no icon: it is handed the icon's own size
  // alone.
  HWND popup = CreateWindow("Label", "Undecorated", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, HWND(),
                            HMENU(), startup.AppInstance);
  ASSERT_TRUE(popup);
  int undecorated = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (top->windowTitle() != "Undecorated") continue;
    ++undecorated;
    EXPECT_EQ(top->windowIcon().availableSizes(), QList<QSize>{QSize(32, 32)});
  }
  EXPECT_EQ(undecorated, 1);
  DestroyWindow(popup);
}

TEST_F(ShellTest, CommandsWaitWhileMinimisedUnlessAProgramRuns) {
  ShowWindow(startup.MainWindow, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(startup.MainWindow));
  SendMessage(startup.MainWindow, WM_COMMAND, 37, 0);
  EXPECT_EQ(machine.x, 0);
  machine.runState = 8;
  FeedKey(37);
  EXPECT_EQ(machine.x, 1);
  ShowWindow(startup.MainWindow, SW_RESTORE);
}

UINT ItemState(HMENU popup, WORD id) {
  return GetMenuState(popup, id, MF_BYCOMMAND);
}

TEST_F(ShellTest, MenuPopupsSetTheirItemsAndLeaveTheLaterWindowsGrayed) {
  HMENU bar = GetMenu(startup.MainWindow);
  ASSERT_TRUE(bar);
  for (int index = 0; index < 5; ++index)
    SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(GetSubMenu(bar, index)),
                MAKELPARAM(static_cast<WORD>(index), 0));
  for (WORD ready : {kCmdOpen, kCmdSaveAs, kCmdExit, kCmdCopy, kCmdAlwaysOnTop, kCmdEditRegisters,
                     kCmdEditCashFlows, kCmdStackViewer, kCmdFinRegViewer, kCmdStatViewer,
                     kCmdSchedule, kCmdAbout})
    EXPECT_FALSE(ItemState(bar, ready) & MF_GRAYED) << ready;

  // Paste follows the clipboard; Always on Top shows the option.
  HMENU edit = GetSubMenu(bar, 1);
  machine.x = 42;
  CopyX(startup.MainWindow);
  SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(edit), MAKELPARAM(1, 0));
  EXPECT_FALSE(ItemState(edit, kCmdPaste) & MF_GRAYED);
  OpenClipboard(startup.MainWindow);
  EmptyClipboard();
  CloseClipboard();
  SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(edit), MAKELPARAM(1, 0));
  EXPECT_TRUE(ItemState(edit, kCmdPaste) & MF_GRAYED);

  HMENU optionsPopup = GetSubMenu(bar, 3);
  options.AlwaysOnTop = true;
  SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(optionsPopup),
              MAKELPARAM(3, 0));
  EXPECT_TRUE(ItemState(optionsPopup, kCmdAlwaysOnTop) & MF_CHECKED);
  options.AlwaysOnTop = false;
}

TEST_F(ShellTest, OpeningAMenuStopsARunningProgram) {
  machine.runState = 8;
  HMENU file = GetSubMenu(GetMenu(startup.MainWindow), 0);
  SendMessage(startup.MainWindow, WM_INITMENUPOPUP, static_cast<WPARAM>(file), MAKELPARAM(0, 0));
  EXPECT_EQ(machine.runState, 9);
}

TEST_F(ShellTest, ANewDecimalSeparatorRewritesTheNumberOnTheDisplay) {
  const std::string winIni = ConfigDir() + "/win.ini";
  machine.x = 1234.5;
  ShowX();
  ASSERT_EQ(DisplayText(), " 1,234.50");
  WriteFile(winIni, "[intl]\nsThousand=.\nsDecimal=,\nsCurrency=E\n");
  SendMessage(startup.MainWindow, WM_WININICHANGE, 0, 0);
  EXPECT_EQ(DisplayText(), " 1.234,50");
  EXPECT_EQ(machine.thousandsSeparator, '.');
  EXPECT_EQ(machine.decimalChar, ',');
  EXPECT_EQ(machine.currencySymbol, 'E');

  WriteFile(winIni, "[intl]\nsThousand=,\nsDecimal=.\nsCurrency=$\n");
  SendMessage(startup.MainWindow, WM_WININICHANGE, 0, 0);
  EXPECT_EQ(DisplayText(), " 1,234.50");
  std::remove(winIni.c_str());
}

// "$" and "#" mark the old separators while the number is rewritten, so neither can become a
// separator itself: such a setting leaves the display and the separators as they were.
TEST_F(ShellTest, TheSeparatorMarkersAreRefusedAsSeparators) {
  const std::string winIni = ConfigDir() + "/win.ini";
  for (const char* intl : {"sThousand=$\nsDecimal=,\n", "sThousand=,\nsDecimal=#\n"}) {
    SCOPED_TRACE(intl);
    machine.x = 1234.5;
    ShowX();
    WriteFile(winIni, std::string("[intl]\n") + intl);
    SendMessage(startup.MainWindow, WM_WININICHANGE, 0, 0);
    EXPECT_EQ(DisplayText(), " 1,234.50");
    EXPECT_EQ(machine.thousandsSeparator, ',');
    EXPECT_EQ(machine.decimalChar, '.');
  }
  std::remove(winIni.c_str());
}

TEST_F(ShellTest, ResizingLaysTheFaceOutAgainAndShowsX) {
  machine.x = 7;
  MoveWindow(startup.MainWindow, 16, 16, 600, 400, TRUE);
  Pump();
  RECT client, display;
  GetClientRect(startup.MainWindow, &client);
  GetClientRect(face.displayWindow, &display);
  EXPECT_GT(display.right, 300);  // the display spans most of the wider face
  EXPECT_EQ(DisplayText(), " 7.00");
  MINMAXINFO info;
  SendMessage(startup.MainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 3 * startup.PixelsPerInchX);
  EXPECT_EQ(info.ptMinTrackSize.y, 2 * startup.PixelsPerInchY);
  MoveWindow(startup.MainWindow, 16, 16, 400, 300, TRUE);
  Pump();
}

}  // namespace
}  // namespace shell_test
