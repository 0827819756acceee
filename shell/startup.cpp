// The program's entry and outermost control flow: one copy per user and display, the window
// classes, the settings and the state, the placement and creation of the main window, the main
// loop (which runs keystroke programs in idle time), the shut-down sequence, and the handler of
// failed allocations.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/data_file.h"
#include "engine/engine.h"
#include "face/face.h"
#include "history/history.h"
#include "reports/reports.h"
#include "resources/app_resources.h"
#include "shell/app.h"
#include "shell/ctl3d.h"
#include "strings/string_table.h"

// The program-wide record this file owns (app/context.h).
StartupValues startup;

namespace {

constexpr int kTextUnableToRun = 6005;
constexpr int kTextDisplayDriver = 11008;
constexpr int kTextButtonClass = 11010;
constexpr int kTextHandCursor = 11011;
constexpr int kTextSplash = 11017;
// The longest path the command line may name.
constexpr size_t kMaxPath = 4095;

// The data file named on the command line goes to the first copy, which opens it; the path is
// made absolute first, since that copy runs in a directory of its own.
void HandFileToPreviousInstance(const char* commandLine) {
  if (!commandLine || !*commandLine || std::strlen(commandLine) > kMaxPath) return;
  std::string path = commandLine;
  if (path[0] != '/') {
    char cwd[kMaxPath + 1];
    if (!getcwd(cwd, sizeof cwd)) return;
    path = std::string(cwd) + "/" + path;
  }
  COPYDATASTRUCT data{kCopyDataOpenFile, static_cast<DWORD>(path.size() + 1), path.c_str()};
  SendMessage(startup.MainWindow, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// The first copy opens the file named on the command line, and is restored when minimised and
// brought to the front otherwise.
int ActivatePreviousInstance(HINSTANCE previous, const char* commandLine) {
  startup.MainWindow = FindWindow(startup.AppBaseName, nullptr);
  if (!IsWindow(startup.MainWindow) ||
      HINSTANCE(GetWindowWord(startup.MainWindow, GWW_HINSTANCE)) != previous)
    return ReportStartupFailure();
  HandFileToPreviousInstance(commandLine);
  if (IsIconic(startup.MainWindow))
    SendMessage(startup.MainWindow, WM_SYSCOMMAND, SC_RESTORE, 0);
  else
    SetWindowPos(startup.MainWindow, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
  return 0;
}

bool ReadScreen() {
  HDC ic = CreateIC(StringText(kTextDisplayDriver), nullptr, nullptr, nullptr);
  if (!ic) return false;
  startup.ScreenWidth = static_cast<int16_t>(GetDeviceCaps(ic, HORZRES));
  startup.ScreenHeight = static_cast<int16_t>(GetDeviceCaps(ic, VERTRES));
  startup.PixelsPerInchX = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSX));
  startup.PixelsPerInchY = static_cast<int16_t>(GetDeviceCaps(ic, LOGPIXELSY));
  startup.ScreenColors = static_cast<int16_t>(GetDeviceCaps(ic, NUMCOLORS));
  DeleteDC(ic);
  return true;
}

bool inOutOfMemoryBox = false;

// The state file still to be written when the program ends without its shut-down: a broken
// display connection ends the process from inside the toolkit (exit), and then only the handlers
// of exit run. The data file needs no window.
struct LastChanceSave {
  char path[4096] = "";
  bool pending = false;
};
LastChanceSave lastChance;

void SaveStateAtExit() {
  if (!lastChance.pending) return;
  lastChance.pending = false;
  WriteDataFile(lastChance.path, nullptr);
  SaveTapeFile();
}

}  // namespace

int ReportStartupFailure() {
  if (startup.MainWindow) std::abort();
  MessageBeep(MB_ICONHAND);
  char text[64];
  std::snprintf(text, sizeof text, StringText(kTextUnableToRun), startup.AppBaseName);
  MessageBox(HWND(), text, nullptr, MB_SYSTEMMODAL | MB_ICONHAND);
  return 0;
}

// The box itself needs memory: a failure while it is up is not offered to the user again.
void OutOfMemoryHandler() {
  if (inOutOfMemoryBox) throw std::bad_alloc();
  inOutOfMemoryBox = true;
  GlobalCompact(0xFFFFFFFF);
  int answer = MessageBox(HWND(), "Memory Exhasted!", startup.AppBaseName,
                          MB_SYSTEMMODAL | MB_ICONHAND | MB_ABORTRETRYIGNORE);
  inOutOfMemoryBox = false;
  if (answer == IDABORT) std::abort();
}

void ShowSplash(int cmdShow) {
  if (cmdShow == SW_SHOWMINIMIZED) return;
  startup.SplashWindow = CreateDialog(startup.AppInstance, StringText(kTextSplash), HWND(), SPLASH);
  if (!startup.SplashWindow) return;
  ShowWindow(startup.SplashWindow, SW_SHOW);
  UpdateWindow(startup.SplashWindow);
  SetTopmost(startup.SplashWindow, true);
  // Looking at the queue (without taking anything) lets the splash reach the screen now, while
  // the rest of the start-up goes on.
  MSG peeked;
  PeekMessage(&peeked, HWND(), 0, 0, PM_NOREMOVE);
}

bool RegisterWindowClasses() {
  WNDCLASS main;
  main.style = CS_HREDRAW | CS_VREDRAW;
  main.lpfnWndProc = MAINWNDPROC;
  main.hInstance = startup.AppInstance;
  main.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  // The desktop shows the program's icon on the window, in the task bar and the switcher.
  main.hIcon = LoadIcon(startup.AppInstance, startup.AppBaseName);
  main.lpszMenuName = startup.AppBaseName;
  main.lpszClassName = startup.AppBaseName;
  if (!RegisterClass(&main)) return false;

  WNDCLASS display = main;
  display.hIcon = HICON();
  display.lpfnWndProc = CALCDISPPROC;
  display.lpszMenuName = nullptr;
  display.lpszClassName = StringText(kTextCalcDisp);
  if (!RegisterClass(&display)) return false;

  WNDCLASS label = display;
  label.lpfnWndProc = LABEL;
  label.lpszClassName = StringText(kTextLabel);
  if (!RegisterClass(&label)) return false;

  // The key buttons are system buttons with the program's own procedure in front and the hand
  // cursor.
  WNDCLASS button;
  if (!GetClassInfo(HINSTANCE(), StringText(kTextButtonClass), &button)) return false;
  face.systemButtonProc = button.lpfnWndProc;
  button.hInstance = startup.AppInstance;
  button.lpfnWndProc = ORINBUTTONPROC;
  if (HCURSOR hand = LoadCursor(startup.AppInstance, StringText(kTextHandCursor)))
    button.hCursor = hand;
  button.lpszMenuName = nullptr;
  button.lpszClassName = StringText(kTextOrinButton);
  return RegisterClass(&button) != 0;
}

bool PreTranslateDialogMessage(MSG* msg) {
  if (!viewers.StackViewer && !viewers.StatViewer && !viewers.FinRegViewer && !viewers.TapeViewer &&
      !startup.SplashWindow)
    return false;
  if (TranslateTapeMessage(msg)) return true;
  for (HWND window : {viewers.StackViewer, viewers.StatViewer, viewers.FinRegViewer,
                      viewers.TapeViewer, startup.SplashWindow}) {
    if (window && IsWindow(window) && IsDialogMessage(window, msg)) return true;
  }
  return false;
}

void DispatchLoopMessage(MSG* msg) {
  if (PreTranslateDialogMessage(msg)) return;
  // The decimal character of the international settings keys the decimal point as "." does:
  // in a comma-decimal locale people type "," and the keypad's decimal key sends it.
  if (msg->message == WM_CHAR && machine.decimalChar && msg->wParam == BYTE(machine.decimalChar))
    msg->wParam = '.';
  if (startup.AcceleratorTable &&
      TranslateAccelerator(startup.MainWindow, startup.AcceleratorTable, msg))
    return;
  TranslateMessage(msg);
  DispatchMessage(msg);
}

// A running program advances only while the queue is empty, so every message is served between
// two slices; otherwise the loop sleeps until a message arrives.
int RunMessageLoop() {
  MSG msg;
  for (;;) {
    if (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      DispatchLoopMessage(&msg);
    } else if (machine.runState == kRunning) {
      RunProgramSlice();
    } else {
      WaitMessage();
    }
  }
  return static_cast<int>(msg.wParam);
}

void ShutDown(HWND hwnd) {
  lastChance.pending = false;
  SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  // The help window keeps its place in the settings file as it closes: with the settings, one
  // replacement of the file.
  BeginSettingsBatch();
  QuitHelp();
  EnableWindow(hwnd, FALSE);
  ShowWindow(hwnd, SW_HIDE);
  HWND focus = GetFocus();
  if (focus && focus != hwnd) UpdateWindow(focus);
  WriteSettings(hwnd);
  EndSettingsBatch();
  ReleaseFaceResources();
  // Every settings and data file write is synced as it replaces its file: nothing is left to
  // flush here.
  PostQuitMessage(0);
}

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int cmdShow) {
  startup.AppInstance = instance;
  std::set_new_handler(OutOfMemoryHandler);
  std::snprintf(startup.AppBaseName, sizeof startup.AppBaseName, "%s",
                StringText(kTextAppBaseName));
  RegisterAppResources();
  InstallWindowHost();
  // A settings file that is a pipe, a device or too large is not read (the defaults are used);
  // one line on standard error says why.
  SetProfileNotice(
      [](const char* message) { std::fprintf(stderr, "numira: %s; defaults used\n", message); });

  if (previous) return ActivatePreviousInstance(previous, commandLine);
  if (!RegisterWindowClasses()) return ReportStartupFailure();
  ShowSplash(cmdShow);

  Placement saved;
  ReadSettings(&saved);
  if (commandLine && *commandLine) {
    if (std::strlen(commandLine) > kMaxPath) return 0;
    LoadDataFile(commandLine);
  }
  // A termination signal while a start-up box was open: the program ends as a close ends it,
  // saving the settings and the state.
  if (EndRequested()) {
    WriteSettings(HWND());
    if (startup.SplashWindow) DestroyWindow(startup.SplashWindow);
    ReleaseFaceResources();
    return 0;
  }
  // What the start-up loaded is where the history begins: it is neither undone nor on the tape.
  StartHistory();
  if (!ReadScreen()) return ReportStartupFailure();
  Placement place = ChoosePlacement(saved, startup.ScreenWidth, startup.ScreenHeight);

  HWND created = CreateWindow(startup.AppBaseName, "Numira", WS_OVERLAPPEDWINDOW, place.x, place.y,
                              place.width, place.height, HWND(), HMENU(), startup.AppInstance);
  // WM_CREATE records the window before it may refuse the creation.
  startup.MainWindow = created;
  if (!created) return ReportStartupFailure();
  StateFilePath(lastChance.path, sizeof lastChance.path);
  lastChance.pending = true;
  static const bool registered = std::atexit(SaveStateAtExit) == 0;
  (void)registered;
  startup.Ctl3dActive = BindCtl3d(startup.AppInstance);
  startup.AcceleratorTable =
      LoadAccelerators(startup.AppInstance, MAKEINTRESOURCE(kAcceleratorTableId));
  ShowWindow(startup.MainWindow, cmdShow);
  UpdateWindow(startup.MainWindow);
  if (startup.SplashWindow) SendMessage(startup.SplashWindow, WM_COMMAND, IDOK, 0);
  if (options.AlwaysOnTop) SetTopmost(startup.MainWindow, true);
  const int quitCode = RunMessageLoop();
  if (startup.Ctl3dActive) UnbindCtl3d(startup.AppInstance);
  return quitCode;
}
