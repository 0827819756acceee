// The main window: MAINWNDPROC with its messages and its command table, the roads of the keys into
// the engine (PressKey, FeedKey), the viewers' refresh, the international settings and the
// topmost band.
#include <cstring>
#include <deque>
#include <iterator>
#include <string>

#include "engine/engine.h"
#include "engine/operations.h"
#include "face/face.h"
#include "history/history.h"
#include "reports/reports.h"
#include "shell/app.h"
#include "strings/string_table.h"

// The program-wide records this file owns (app/context.h).
ViewerWindows viewers;
MainWindowState mainWindowState;

namespace {

constexpr int kFlashMs = 50;
// Posted to itself by the main window for each path another copy handed it.
constexpr UINT WM_OPENHANDEDFILE = WM_USER + 0x100;
// The longest path a data file may have.
constexpr DWORD kMaxPath = 4096;

// The names the tape gives the commands that change the calculator.
constexpr char kOpenOperation[] = "Open";
constexpr char kPasteOperation[] = "Paste";

// Paths handed over by other copies, waiting for their WM_OPENHANDEDFILE.
std::deque<std::string> handedPaths;

bool ProgramRunning() {
  return machine.runState == kRunning;
}

// --- Commands --------------------------------------------------------------------------------

// The dialogs of the command table. A dialog whose procedure is not part of the program yet has
// none; its command does nothing (its menu item is grayed).
struct DialogCommand {
  WORD id;
  int templateText;  // string-table number of the template's name
  DLGPROC proc;
  HWND* viewer;           // the record of a modeless viewer; null for a modal dialog
  const char* operation;  // an editor: its OK is an operation of this name (tape, undo)
};

constexpr DialogCommand kDialogCommands[] = {
    {kCmdEditRegisters, 11019, EDITREG, nullptr, "Registers OK"},  // "EDITREG"
    {kCmdEditCashFlows, 11018, EDITCF, nullptr, "Cash Flows OK"},  // "EDITCF"
    {kCmdStackViewer, 30001, STACKDLG, &viewers.StackViewer, nullptr},
    {kCmdFinRegViewer, 30002, FINREGDLG, &viewers.FinRegViewer, nullptr},
    {kCmdStatViewer, 30003, STATDLG, &viewers.StatViewer, nullptr},
    {kCmdTape, 30016, TAPEDLG, &viewers.TapeViewer, nullptr},  // "TAPE"
    {kCmdSchedule, 30000, ANNUITYDLG, nullptr, nullptr},       // "AnnSchedule"
    {kCmdAbout, 20000, ABOUTDLG, nullptr, nullptr},            // "About"
};

void RunDialogCommand(const DialogCommand& command) {
  if (!command.proc) return;
  const char* name = StringText(command.templateText);
  if (!command.viewer) {
    if (command.operation) BeginCommand();
    const bool ok = DialogBox(startup.AppInstance, name, startup.MainWindow, command.proc) == IDOK;
    if (command.operation) EndCommand(ok ? command.operation : "");
    // An editor's OK changed registers the open viewers show.
    if (ok) RefreshViewers();
    return;
  }
  HWND& viewer = *command.viewer;
  if (!viewer) {
    viewer = CreateDialog(startup.AppInstance, name, startup.MainWindow, command.proc);
    // Shown without activation: the keyboard stays with the main window.
    if (viewer) ShowWindow(viewer, SW_SHOWNA);
  } else if (IsWindow(viewer)) {
    SendMessage(viewer, WM_COMMAND, IDOK, 0);
  }
}

// The face in the colours now chosen: its brushes are made again by the first painter, and the
// body and every window on it are painted anew.
void RepaintFace() {
  ReleaseFaceResources();
  InvalidateRect(startup.MainWindow, nullptr, TRUE);
  for (HWND child = GetWindow(startup.MainWindow, GW_CHILD); child;
       child = GetWindow(child, GW_HWNDNEXT))
    InvalidateRect(child, nullptr, TRUE);
}

// Answers false for an identifier that is not in the command table.
bool RunCommand(HWND hwnd, WORD id) {
  switch (id) {
    case kCmdOpen:
      BeginCommand();
      EndCommand(OpenCommand(hwnd) ? kOpenOperation : "");
      RefreshViewers();  // a loaded file changes what the viewers show
      return true;
    case kCmdSaveAs:
      SaveAsCommand(hwnd);
      return true;
    case kCmdExit:
      DestroyWindow(startup.MainWindow);
      return true;
    case kCmdCopy:
      CopyX(hwnd);
      return true;
    case kCmdPaste: {
      const bool number = ClipboardNumber(hwnd, nullptr);
      BeginCommand();
      PasteX(hwnd);
      EndCommand(number ? kPasteOperation : "");
      RefreshViewers();
      return true;
    }
    case kCmdUndo:
    case kCmdRedo:
      if (id == kCmdUndo ? UndoOperation() : RedoOperation()) {
        mainWindowState.StateDirty = true;
        RefreshViewers();
      } else {
        MessageBeep(MB_ICONQUESTION);
      }
      return true;
    case kCmdKeepTape:
      options.KeepTape = !options.KeepTape;
      if (!options.KeepTape) DeleteTapeFile();
      return true;
    case kCmdAlwaysOnTop:
      options.AlwaysOnTop = !options.AlwaysOnTop;
      SetTopmost(startup.MainWindow, options.AlwaysOnTop);
      return true;
    case kCmdKeyClicks:
      options.KeyClicks = !options.KeyClicks;
      return true;
    case kCmdConversion:
      StartConversionCalculator();
      return true;
    case kCmdHighContrast:
      options.HighContrast = !options.HighContrast;
      options.HighContrastChosen = true;
      RepaintFace();
      return true;
    case kCmdHelpIndex:
    case kCmdHelpOnHelp:
      ShowHelp(id, id);
      return true;
    case kCmdHelpWhat:
      StartHelpMode();
      return true;
  }
  for (const DialogCommand& command : kDialogCommands) {
    if (command.id == id) {
      RunDialogCommand(command);
      return true;
    }
  }
  return false;
}

// A key code that came from an accelerator, the menu or a running program: the key's button is
// shown pressed (for a keystroke, long enough to be seen) and the key goes to PressKey.
LRESULT KeyCommand(WORD id, LPARAM lParam) {
  HWND button = KeyButtonFor(id);
  if (!button) {
    MessageBeep(MB_ICONQUESTION);
    return 0;
  }
  // The focus and the press reach the button with its drawing off, so that it is drawn once,
  // pressed, rather than with the focus first. A running program's key is released too before
  // anything reaches the screen: its face is drawn only if it ends in another state than the
  // one drawn.
  SendMessage(button, WM_SETREDRAW, FALSE, 0);
  if (!ProgramRunning()) SetFocus(button);
  machine.keySource = lParam != 0 ? kSourceKeyboard : kSourceProgram;
  const bool fed = ProgramRunning() && machine.keySource == kSourceProgram;
  SendMessage(button, BM_SETSTATE, 1, 0);
  if (!fed) SendMessage(button, WM_SETREDRAW, TRUE, 0);
  if (machine.keySource == kSourceKeyboard) Pause(kFlashMs, false);
  SendMessage(button, BM_SETSTATE, 0, 0);
  if (fed) SendMessage(button, WM_SETREDRAW, TRUE, 0);
  PressKey(button, id);
  mainWindowState.StateDirty = true;
  return 0;
}

LRESULT OnCommand(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  WORD id = wParam;
  if (IsIconic(hwnd) && !ProgramRunning()) return 0;
  if (id == kCmdErase) {
    if (options.KeyClicks) options.KeyClicks = PlayKeyClick();
    EraseLastCharacter();
    RefreshViewers();
    return 0;
  }
  if (id == kCmdMinimize) {
    PostMessage(startup.MainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    return 0;
  }
  HWND control(LOWORD(lParam));
  if (control && IsWindow(control) && HIWORD(lParam) != 1) {
    machine.keySource = kSourceClick;
    PressKey(control, id);
    mainWindowState.StateDirty = true;
    return 0;
  }
  if (helpState.HelpMode) {
    ShowHelp(id, id);
    helpState.HelpMode = false;
    return 0;
  }
  if (RunCommand(hwnd, id)) return 0;
  return KeyCommand(id, lParam);
}

// --- Menus -----------------------------------------------------------------------------------

enum PopupIndex { kFilePopup, kEditPopup, kShowPopup, kOptionsPopup, kHelpPopup };

UINT Checked(bool on) {
  return MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED);
}

LRESULT OnInitMenuPopup(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  InterruptRun();
  HMENU popup(wParam);
  bool systemMenu = HIWORD(lParam) != 0;
  if (helpState.HelpMode && systemMenu) {
    helpState.HelpMode = false;
    SetCursor(HCURSOR(GetClassWord(hwnd, GCW_HCURSOR)));
    return 0;
  }
  if (!systemMenu) {
    switch (LOWORD(lParam)) {
      case kEditPopup:
        EnableMenuItem(popup, kCmdPaste,
                       MF_BYCOMMAND | (ClipboardNumber(hwnd, nullptr) ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(popup, kCmdUndo, MF_BYCOMMAND | (CanUndo() ? MF_ENABLED : MF_GRAYED));
        EnableMenuItem(popup, kCmdRedo, MF_BYCOMMAND | (CanRedo() ? MF_ENABLED : MF_GRAYED));
        break;
      case kShowPopup:
        CheckMenuItem(popup, kCmdStackViewer, Checked(bool(viewers.StackViewer)));
        CheckMenuItem(popup, kCmdFinRegViewer, Checked(bool(viewers.FinRegViewer)));
        CheckMenuItem(popup, kCmdStatViewer, Checked(bool(viewers.StatViewer)));
        CheckMenuItem(popup, kCmdTape, Checked(bool(viewers.TapeViewer)));
        break;
      case kOptionsPopup:
        SettleKeyClicks();
        CheckMenuItem(popup, kCmdAlwaysOnTop, Checked(options.AlwaysOnTop));
        CheckMenuItem(popup, kCmdKeyClicks, Checked(options.KeyClicks));
        CheckMenuItem(popup, kCmdKeepTape, Checked(options.KeepTape));
        CheckMenuItem(popup, kCmdHighContrast, Checked(options.HighContrast));
        EnableMenuItem(popup, kCmdConversion,
                       MF_BYCOMMAND | (ConversionCalculatorExists() ? MF_ENABLED : MF_GRAYED));
        break;
      case kHelpPopup: {
        const UINT state = MF_BYCOMMAND | (HelpFileExists() ? MF_ENABLED : MF_GRAYED);
        for (WORD item : {kCmdHelpIndex, kCmdHelpWhat, kCmdHelpOnHelp})
          EnableMenuItem(popup, item, state);
        break;
      }
    }
  }
  return DefWindowProc(hwnd, WM_INITMENUPOPUP, wParam, lParam);
}

// --- Painting --------------------------------------------------------------------------------

void FillBackground(HDC hdc, RECT client) {
  ++client.right;
  ++client.bottom;
  FillRect(hdc, &client, face.brFaceBackground);
}

// The body's frame: a raised outer bevel when the window is large enough, and an inner sunken
// line.
void DrawFrame(HDC hdc, const RECT& r) {
  const int16_t b = static_cast<int16_t>(FrameWidth(r.right - r.left, r.bottom - r.top));
  HPEN oldPen = SelectObject(hdc, HPEN(GetStockObject(NULL_PEN)));
  int16_t d;
  if (b > 2) {
    HBRUSH oldBrush = SelectObject(hdc, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    const POINT light[] = {{r.left, r.bottom},
                           {b, static_cast<int16_t>(r.bottom - b)},
                           {b, static_cast<int16_t>(r.top + b)},
                           {static_cast<int16_t>(r.right - b), static_cast<int16_t>(r.top + b)},
                           {r.right, r.top},
                           {r.left, r.top},
                           {r.left, r.bottom}};
    Polygon(hdc, light, 7);
    SelectObject(hdc, HBRUSH(GetStockObject(DKGRAY_BRUSH)));
    const POINT dark[] = {{r.left, r.bottom},
                          {b, static_cast<int16_t>(r.bottom - b)},
                          {static_cast<int16_t>(r.right - b), static_cast<int16_t>(r.bottom - b)},
                          {static_cast<int16_t>(r.right - b), static_cast<int16_t>(r.top + b)},
                          {r.right, r.top},
                          {r.right, r.bottom},
                          {r.left, r.bottom}};
    Polygon(hdc, dark, 7);
    SelectObject(hdc, oldBrush);
    d = static_cast<int16_t>(2 * b);
  } else {
    d = static_cast<int16_t>(b + 1);
  }
  SelectObject(hdc, HPEN(GetStockObject(BLACK_PEN)));
  MoveTo(hdc, r.left + d, r.bottom - d);
  LineTo(hdc, r.left + d, r.top + d);
  LineTo(hdc, r.right - d - 1, r.top + d);
  SelectObject(hdc, HPEN(GetStockObject(WHITE_PEN)));
  LineTo(hdc, r.right - d - 1, r.bottom - d - 1);
  LineTo(hdc, r.left + d, r.bottom - d - 1);
  SelectObject(hdc, oldPen);
}

void Line(HDC hdc, int x0, int y0, int x1, int y1) {
  MoveTo(hdc, x0, y0);
  LineTo(hdc, x1, y1);
}

// The minimised look: the program's own tile while it is kept on top, else the desktop's icon
// background; the icon "MIN" on either.
void DrawMinimized(HWND hwnd, HDC hdc, RECT r) {
  if (options.AlwaysOnTop) {
    RECT tile = r;
    ++tile.right;
    ++tile.bottom;
    FillRect(hdc, &tile, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    const int w = r.right, h = r.bottom;
    RECT bottomBand = {1, static_cast<int16_t>(h - 4), static_cast<int16_t>(w - 1),
                       static_cast<int16_t>(h - 1)};
    RECT rightBand = {static_cast<int16_t>(w - 3), 1, static_cast<int16_t>(w - 1),
                      static_cast<int16_t>(h - 1)};
    FillRect(hdc, &bottomBand, HBRUSH(GetStockObject(GRAY_BRUSH)));
    FillRect(hdc, &rightBand, HBRUSH(GetStockObject(GRAY_BRUSH)));
    HPEN oldPen = SelectObject(hdc, HPEN(GetStockObject(BLACK_PEN)));
    Line(hdc, 0, 0, w, 0);
    Line(hdc, w - 1, 0, w - 1, h);
    Line(hdc, 0, 0, 0, h);
    Line(hdc, 0, h - 1, w, h - 1);
    SelectObject(hdc, HPEN(GetStockObject(WHITE_PEN)));
    Line(hdc, 1, 1, 1, h - 1);
    Line(hdc, 1, 1, w - 1, 1);
    SelectObject(hdc, oldPen);
  } else {
    DefWindowProc(hwnd, WM_ICONERASEBKGND, static_cast<WPARAM>(hdc), 0);
  }
  DrawIcon(hdc, 2, 2, mainWindowState.MinimizedIcon);
}

LRESULT OnPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC hdc = BeginPaint(hwnd, &ps);
  if (!face.resourcesReady) CreateFaceResources(hdc);
  RECT client;
  GetClientRect(hwnd, &client);
  FillBackground(hdc, client);
  DrawFrame(hdc, client);
  if (IsIconic(hwnd)) DrawMinimized(hwnd, hdc, client);
  EndPaint(hwnd, &ps);
  mainWindowState.EraseCount = 0;
  return 0;
}

LRESULT OnEraseBackground(HWND hwnd, HDC hdc) {
  if (IsIconic(hwnd)) return 1;
  if (mainWindowState.EraseCount++ == 0) {
    if (!face.resourcesReady) CreateFaceResources(hdc);
    RECT client;
    GetClientRect(hwnd, &client);
    FillBackground(hdc, client);
  }
  return 1;
}

// --- Other messages --------------------------------------------------------------------------

LRESULT OnCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  startup.MainWindow = hwnd;
  RefreshIntlSettings();
  DWORD version = GetVersion();
  mainWindowState.IsWindows30 = LOBYTE(LOWORD(version)) == 3 && HIBYTE(LOWORD(version)) < 10;
  if (!CreateFaceWindows(hwnd)) return -1;
  if (GetWinFlags() & WF_CPU286) return -1;
  mainWindowState.DragIcon = LoadIcon(startup.AppInstance, startup.AppBaseName);
  mainWindowState.MinimizedIcon = LoadIcon(startup.AppInstance, StringText(kTextMinimizedIcon));
  // Whether Key Clicks stays in the menu is decided when the Options menu first opens
  // (SettleKeyClicks): looking for a sound server here would hold up the start.
  if (HIBYTE(LOWORD(version)) < 10) {
    options.AlwaysOnTop = false;
    DeleteMenu(GetMenu(hwnd), kCmdAlwaysOnTop, MF_BYCOMMAND);
  }
  DrawMenuBar(hwnd);
  return DefWindowProc(hwnd, WM_CREATE, wParam, lParam);
}

LRESULT OnSize(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (wParam != SIZE_RESTORED && wParam != SIZE_MAXIMIZED)
    return DefWindowProc(hwnd, WM_SIZE, wParam, lParam);
  SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  LayoutFace(LOWORD(lParam), HIWORD(lParam));
  CreateFaceFonts(HDC());
  ShowX();
  SetFocus(startup.MainWindow);
  return 0;
}

LRESULT OnChar(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_ESCAPE && helpState.HelpMode) {
    helpState.HelpMode = false;
    SetCursor(HCURSOR(GetClassWord(hwnd, GCW_HCURSOR)));
    return 0;
  }
  if (ProgramRunning()) {
    InterruptRun();
    return 0;
  }
  if (machine.entryState == EntryState::ErrorShown) {
    ClearError();
    return 0;
  }
  MessageBeep(MB_ICONQUESTION);
  return DefWindowProc(hwnd, WM_CHAR, wParam, lParam);
}

LRESULT OnCompacting(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (GetFocus() == startup.MainWindow) return DefWindowProc(hwnd, WM_COMPACTING, wParam, lParam);
  if (mainWindowState.CompactingCount++ == 1 && GlobalCompact(0) < 61440) {
    mainWindowState.CompactingCount = 0;
    if (ProgramRunning()) options.KeyClicks = false;
    if (!IsIconic(hwnd)) ShowWindow(hwnd, SW_MINIMIZE);
    return 0;
  }
  return DefWindowProc(hwnd, WM_COMPACTING, wParam, lParam);
}

LRESULT OnRenderAllFormats(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  OpenClipboard(startup.MainWindow);
  SendMessage(hwnd, WM_RENDERFORMAT, static_cast<WPARAM>(RegisterClipboardFormat("Csv")), 0);
  SendMessage(hwnd, WM_RENDERFORMAT, CF_TEXT, 0);
  CloseClipboard();
  return DefWindowProc(hwnd, WM_RENDERALLFORMATS, wParam, lParam);
}

// A second copy's data file: taken now, opened when the message is answered, so that the other
// copy does not wait on the boxes of the load.
LRESULT OnCopyData(HWND hwnd, const COPYDATASTRUCT* data) {
  if (!data || data->dwData != kCopyDataOpenFile || !data->lpData || data->cbData < 2 ||
      data->cbData > kMaxPath)
    return FALSE;
  const char* bytes = static_cast<const char*>(data->lpData);
  if (bytes[data->cbData - 1] != 0 || bytes[0] != '/') return FALSE;
  handedPaths.push_back(bytes);
  PostMessage(hwnd, WM_OPENHANDEDFILE, 0, 0);
  return TRUE;
}

// Opens a handed path as File / Open does, with its boxes, then brings the window to the front.
void OpenHandedFile(HWND hwnd) {
  if (handedPaths.empty()) return;
  const std::string path = handedPaths.front();
  handedPaths.pop_front();
  InterruptRun();
  if (IsIconic(hwnd)) ShowWindow(hwnd, SW_RESTORE);
  BeginCommand();
  EndCommand(LoadDataFile(path.c_str()) ? kOpenOperation : "");
  RefreshViewers();
  BringWindowToTop(hwnd);
  SetActiveWindow(hwnd);
}

// One character of an "intl" setting, `current` when it is not set, 0 when it is set empty.
char IntlCharacter(const char* key, char current) {
  char fallback[2] = {current, 0};
  char value[2];
  GetProfileString("intl", key, fallback, value, sizeof value);
  return value[0];
}

void ReplaceAll(char* text, char from, char to) {
  if (from == 0) return;
  for (char* p = text; *p; ++p) {
    if (*p == from) *p = to;
  }
}

}  // namespace

LRESULT MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return OnCreate(hwnd, wParam, lParam);
    case WM_COMMAND:
      return OnCommand(hwnd, wParam, lParam);
    case WM_INITMENUPOPUP:
      return OnInitMenuPopup(hwnd, wParam, lParam);
    case WM_CHAR:
      return OnChar(hwnd, wParam, lParam);
    case WM_KEYDOWN:
      return HelpKeyDown(hwnd, wParam, lParam);
    case WM_PAINT:
      return OnPaint(hwnd);
    case WM_ERASEBKGND:
      return OnEraseBackground(hwnd, HDC(wParam));
    case WM_SIZE:
      return OnSize(hwnd, wParam, lParam);
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      info->ptMinTrackSize.x = static_cast<int16_t>(3 * startup.PixelsPerInchX);
      info->ptMinTrackSize.y = static_cast<int16_t>(2 * startup.PixelsPerInchY);
      return 0;
    }
    case WM_WININICHANGE:
      RefreshIntlSettings();
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_COMPACTING:
      return OnCompacting(hwnd, wParam, lParam);
    case WM_ACTIVATEAPP:
      mainWindowState.CompactingCount = 0;
      if (!wParam && !mainWindowState.IsWindows30) ReleaseFaceResources();
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DRAWITEM:
      DrawKeyButton(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
      return 1;
    case WM_QUERYDRAGICON:
      return static_cast<LRESULT>(mainWindowState.DragIcon);
    case WM_QUERYENDSESSION:
      WriteSettings(hwnd);
      return 1;
    case WM_POWER:
      if (wParam == PWR_SUSPENDREQUEST && mainWindowState.StateDirty) WriteSettings(hwnd);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_DESTROY:
      ShutDown(hwnd);
      return 0;
    case WM_NCDESTROY:
      if (options.KeyClicks) StopSound();
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_RENDERFORMAT:
      SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
      if (RenderScheduleFormat(static_cast<UINT>(wParam))) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_RENDERALLFORMATS:
      return OnRenderAllFormats(hwnd, wParam, lParam);
    case WM_COPYDATA:
      return OnCopyData(hwnd, reinterpret_cast<const COPYDATASTRUCT*>(lParam));
    case WM_OPENHANDEDFILE:
      OpenHandedFile(hwnd);
      return 0;
    case WM_SETCURSOR:
      if (mainWindowState.BusyCursor) {
        SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
        return 1;
      }
      if (HelpSetCursor(hwnd, lParam)) return 1;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_INITMENU:
      HelpInitMenu();
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_MENUSELECT:
      HelpMenuSelect(wParam, lParam);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_ENTERIDLE:
      return HelpEnterIdle(hwnd, wParam, lParam);
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void PressKey(HWND button, int code) {
  if (!ProgramRunning()) SetFocus(startup.MainWindow);
  ValidateRect(button, nullptr);
  if (helpState.HelpMode) {
    ShowHelp(code, 0);
    helpState.HelpMode = false;
    return;
  }
  if (options.KeyClicks) options.KeyClicks = PlayKeyClick();
  ProcessKey(code);
  RefreshViewers();
}

void FeedKey(int16_t key) {
  if (machine.entryState == EntryState::ErrorShown) return;
  if (ProgramRunning())
    SendMessage(startup.MainWindow, WM_COMMAND, static_cast<WPARAM>(key), 0);
  else
    PostMessage(startup.MainWindow, WM_COMMAND, static_cast<WPARAM>(key), 0);
}

void RequestClose() {
  PostMessage(startup.MainWindow, WM_CLOSE, 0, 0);
}

bool RefreshViewers() {
  if (!viewers.StackViewer && !viewers.StatViewer && !viewers.FinRegViewer && !viewers.TapeViewer)
    return false;
  for (HWND viewer :
       {viewers.StackViewer, viewers.StatViewer, viewers.FinRegViewer, viewers.TapeViewer}) {
    if (viewer && IsWindow(viewer)) PostMessage(viewer, WM_COMMAND, kCmdViewerRefresh, 0);
  }
  return true;
}

// The separators of a number on the display change at once: the old ones become markers ("$"
// for the thousands separator, "#" for the decimal character), which then become the new ones.
void RefreshIntlSettings() {
  char text[121] = "";
  if (face.displayWindow) GetWindowText(face.displayWindow, text, sizeof text);
  char thousands = IntlCharacter("sThousand", machine.thousandsSeparator);
  if (thousands != machine.thousandsSeparator) {
    if (thousands == '$') return;
    ReplaceAll(text, machine.thousandsSeparator, '$');
    machine.thousandsSeparator = thousands;
  }
  char decimal = IntlCharacter("sDecimal", machine.decimalChar);
  if (decimal == 0) decimal = machine.decimalChar;
  if (decimal != machine.decimalChar) {
    if (decimal == '#') return;
    ReplaceAll(text, machine.decimalChar, '#');
    machine.decimalChar = decimal;
  }
  // The markers become the new separators; without grouping the thousands markers go.
  char* out = text;
  for (const char* p = text; *p; ++p) {
    if (*p == '$') {
      if (machine.thousandsSeparator) *out++ = machine.thousandsSeparator;
    } else {
      *out++ = *p == '#' ? machine.decimalChar : *p;
    }
  }
  *out = 0;
  if (face.displayWindow) SetWindowText(face.displayWindow, text);
  char currency = IntlCharacter("sCurrency", machine.currencySymbol);
  if (currency != 0) machine.currencySymbol = currency;
}

void SetTopmost(HWND hwnd, bool on) {
  if (HIBYTE(LOWORD(GetVersion())) < 10) return;
  SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}
