// The application context: what every window of the program may use of the shell. The start-up
// values (instance, names, main window, screen), the options of the settings file, context-help
// mode, the viewers' handles, the main window's state, the command identifiers of the menu and
// the accelerators, and the few entry points a window calls back. The face, the report windows and
// the resources include this header and no header of the shell; the shell defines every record
// here, each in one owner file named beside it.
#pragma once

#include <cstdint>

#include "platform/windows.h"

// --- Program-wide records --------------------------------------------------------------------

// Set while the program starts (owner: shell/startup.cpp); ProgramDir comes with the settings,
// MainWindow with the main window's creation.
struct StartupValues {
  HINSTANCE AppInstance;
  char AppBaseName[16] = "NUMIRA";  // text 11001
  char ProgramDir[4096] = "";       // the program's directory, ending with "/"
  HWND MainWindow;
  HWND SplashWindow;  // 0 until the splash window exists
  int16_t ScreenWidth = 0, ScreenHeight = 0;
  int16_t PixelsPerInchX = 96, PixelsPerInchY = 96;
  int16_t ScreenColors = 0;
  bool Ctl3dActive = false;
  HACCEL AcceleratorTable;  // table 12, loaded after the main window is created
};
extern StartupValues startup;

// The options of the settings file (owner: shell/settings.cpp); the menu toggles them.
struct ProgramOptions {
  bool AlwaysOnTop = false;
  bool KeyClicks = false;
  int UseAsWinCalc = 0;
  bool KeepTape = true;  // the tape is kept in its file between runs
  // The face in colours of high contrast; chosen from the menu or the settings file, else taken
  // from the desktop at each start.
  bool HighContrast = false;
  bool HighContrastChosen = false;
};
extern ProgramOptions options;

// Context-help mode (owner: shell/help.cpp): while HelpMode is on, the next key, label, display
// or command picked opens its help topic instead of acting. HelpCursor is the "HELP" cursor while
// it is loaded; LastMenuItem the menu item most recently highlighted (F1 in an open menu).
struct HelpState {
  bool HelpMode = false;
  HCURSOR HelpCursor;
  WORD LastMenuItem = 0;
};
extern HelpState helpState;

// The open modeless viewers, 0 while closed (owner: shell/main_window.cpp); a viewer sets its own
// handle back to 0 when it is destroyed.
struct ViewerWindows {
  HWND StackViewer, FinRegViewer, StatViewer;
  HWND TapeViewer;  // the Tape window
};
extern ViewerWindows viewers;

// What the main window keeps between messages (owner: shell/main_window.cpp). BusyCursor is set
// by a window that computes at length, and shows the wait cursor over the main window.
struct MainWindowState {
  bool StateDirty = false;  // a key was pressed since the state file was last written
  bool BusyCursor = false;
  int16_t EraseCount = 0;       // background erasures since the last completed paint
  int16_t CompactingCount = 0;  // low-memory warnings since the last activation change
  bool IsWindows30 = false;
  HICON DragIcon, MinimizedIcon;
};
extern MainWindowState mainWindowState;

// --- Command identifiers of the menu and the accelerators -----------------------------------
// Identifiers 10..49 are key codes.
constexpr WORD kCmdOpen = 1001;
constexpr WORD kCmdSaveAs = 1002;
constexpr WORD kCmdExit = 1003;
constexpr WORD kCmdCopy = 2001;
constexpr WORD kCmdPaste = 2002;
constexpr WORD kCmdEditRegisters = 2003;
constexpr WORD kCmdEditCashFlows = 2004;
constexpr WORD kCmdUndo = 2005;
constexpr WORD kCmdRedo = 2006;
constexpr WORD kCmdAlwaysOnTop = 4001;
constexpr WORD kCmdKeyClicks = 4002;
constexpr WORD kCmdConversion = 4003;
constexpr WORD kCmdKeepTape = 4004;
constexpr WORD kCmdHighContrast = 4005;
constexpr WORD kCmdErase = 4035;     // Backspace, Left arrow
constexpr WORD kCmdMinimize = 4099;  // Tab, character 13
constexpr WORD kCmdHelpIndex = 6001;
constexpr WORD kCmdHelpWhat = 6002;
constexpr WORD kCmdHelpOnHelp = 6003;
constexpr WORD kCmdAbout = 6004;
constexpr WORD kCmdSchedule = 7001;
constexpr WORD kCmdStatViewer = 7002;
constexpr WORD kCmdStackViewer = 7003;
constexpr WORD kCmdFinRegViewer = 7004;
constexpr WORD kCmdTape = 7005;
// Sent to a viewer: re-read the calculator.
constexpr WORD kCmdViewerRefresh = 124;
// The Tape window's commands: its buttons, its context menu and its keys.
constexpr WORD kCmdTapeCopy = 301;
constexpr WORD kCmdTapeSaveAs = 302;
constexpr WORD kCmdTapePrint = 303;
constexpr WORD kCmdTapeClear = 304;
constexpr WORD kCmdTapeSelectAll = 305;
// The accelerator table's resource number.
constexpr WORD kAcceleratorTableId = 12;

// --- Entry points a window calls back ---------------------------------------------------------

// Opens the help file beside the program: the index for command 6001, help on help for 6003,
// otherwise the topic whose context number is `context`. Leaves HelpMode to the caller. A missing
// file is reported by the help window itself.
void ShowHelp(int context, int command);
// Asks every open viewer to re-read the calculator; false when no viewer is open.
bool RefreshViewers();
// The 3-D controls for a dialog (owner: shell/ctl3d.cpp); both do nothing and answer 0 while the
// library is not bound.
BOOL Ctl3dSubclassDlg(HWND dialog, WORD controlTypes);
HBRUSH Ctl3dCtlColorEx(UINT message, WPARAM wParam, LPARAM lParam);
// Stops a running program as a user key would, and gives the main window the focus; nothing
// when no program runs. The engine defines it (engine/engine.h).
void InterruptRun();
