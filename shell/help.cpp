// Help and context-help mode: finding the help file, opening it at a topic through the help
// engine, the help cursor, and the main window's part of help: F1 and Shift+F1, F1 in an open
// menu, the cursor rules while the mode is on, and closing the help window at shut-down.
#include <cstdio>
#include <filesystem>

#include "engine/engine.h"
#include "platform/help.h"
#include "shell/app.h"
#include "strings/string_table.h"

// The program-wide record this file owns (app/context.h).
HelpState helpState;

namespace {

constexpr int kTextHelpFile = 11007;   // "numira.hlp"
constexpr int kTextHelpCursor = 6008;  // "HELP"
constexpr int kEndMenuOrdinal = 187;
// An installed program keeps its data here, relative to its own directory.
constexpr const char* kInstalledDataDir = "../share/numira/";

bool IsFile(const char* path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

void ShowClassCursor(HWND hwnd) {
  SetCursor(HCURSOR(GetClassWord(hwnd, GCW_HCURSOR)));
}

void ShowHelpCursor() {
  if (!helpState.HelpCursor)
    helpState.HelpCursor = LoadCursor(startup.AppInstance, StringText(kTextHelpCursor));
  SetCursor(helpState.HelpCursor);
}

// The system's EndMenu, accepted only when its name and its ordinal give the same function.
FARPROC FindEndMenu() {
  HMODULE user = GetModuleHandle("USER");
  if (!user) return nullptr;
  FARPROC byName = GetProcAddress(user, "ENDMENU");
  return byName && byName == GetProcAddress(user, MAKEINTRESOURCE(kEndMenuOrdinal)) ? byName
                                                                                    : nullptr;
}

}  // namespace

bool HelpFilePath(char* out, int size) {
  const char* name = StringText(kTextHelpFile);
  char installed[4096];
  std::snprintf(installed, sizeof installed, "%s%s%s", startup.ProgramDir, kInstalledDataDir, name);
  std::snprintf(out, size, "%s%s", startup.ProgramDir, name);
  if (IsFile(out)) return true;
  if (!IsFile(installed)) return false;  // `out` keeps the path beside the program
  std::snprintf(out, size, "%s", installed);
  return true;
}

bool HelpFileExists() {
  char path[4096];
  return HelpFilePath(path, sizeof path);
}

void ShowHelp(int context, int command) {
  SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  char path[4096];
  HelpFilePath(path, sizeof path);
  UINT how = command == kCmdHelpIndex    ? HELP_INDEX
             : command == kCmdHelpOnHelp ? HELP_HELPONHELP
                                         : HELP_CONTEXT;
  WinHelp(startup.MainWindow, path, how, static_cast<DWORD>(static_cast<uint32_t>(context)));
}

void StartHelpMode() {
  helpState.HelpMode = true;
  ShowHelpCursor();
}

void QuitHelp() {
  WinHelp(startup.MainWindow, "", HELP_QUIT, 0);
}

LRESULT HelpKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  if (wParam == VK_F1) {
    if (!HelpFileExists()) return 1;
    if (GetKeyState(VK_SHIFT) < 0) {
      InterruptRun();
      StartHelpMode();
    } else {
      ShowHelp(0, kCmdHelpIndex);
    }
  }
  return DefWindowProc(hwnd, WM_KEYDOWN, wParam, lParam);
}

bool HelpSetCursor(HWND hwnd, LPARAM lParam) {
  const int hit = static_cast<int16_t>(LOWORD(lParam));
  if (helpState.HelpMode && (hit == HTCLIENT || hit == HTMENU)) {
    ShowHelpCursor();
    return true;
  }
  if (helpState.HelpCursor) {
    ShowClassCursor(hwnd);
    DestroyCursor(helpState.HelpCursor);
    helpState.HelpCursor = HCURSOR();
  }
  return false;
}

void HelpInitMenu() {
  // The pointer keeps its question mark while the user walks the menu.
  if (helpState.HelpMode) ShowHelpCursor();
}

void HelpMenuSelect(WPARAM wParam, LPARAM lParam) {
  const UINT flags = LOWORD(lParam);
  if (wParam != 0 && !(flags & MF_POPUP)) helpState.LastMenuItem = static_cast<WORD>(wParam);
}

LRESULT HelpEnterIdle(HWND hwnd, WPARAM wParam, LPARAM lParam) {
  // Without a help file F1 does nothing, in a menu too.
  if (wParam != MSGF_MENU || GetKeyState(VK_F1) >= 0 || !HelpFileExists())
    return DefWindowProc(hwnd, WM_ENTERIDLE, wParam, lParam);
  FARPROC endMenu = FindEndMenu();
  if (!endMenu) {
    MessageBeep(MB_ICONQUESTION);
    return 0;
  }
  endMenu();
  PostMessage(hwnd, WM_COMMAND, helpState.LastMenuItem, 0);
  // The posted command arrives in help mode: it is explained, not carried out.
  helpState.HelpMode = true;
  return 0;
}
