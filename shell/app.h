// The program-wide values of the application shell: the instance and names, the main window and
// the screen it runs on, the options of the settings file, and the roads every key takes into the
// engine.
#pragma once

#include <cstdint>

#include "platform/windows.h"

// Start-up values.
extern HINSTANCE AppInstance;
extern char AppBaseName[16];   // "NUMIRA" (text 11001)
extern char ProgramDir[4096];  // the program's directory, ending with "/"
extern HWND MainWindow;
extern HWND SplashWindow;  // 0 until the splash window exists
extern int16_t ScreenWidth, ScreenHeight;
extern int16_t PixelsPerInchX, PixelsPerInchY;
extern int16_t ScreenColors;
extern bool Ctl3dActive;

// Options (settings file).
extern bool AlwaysOnTop;
extern bool KeyClicks;
extern int UseAsWinCalc;

// Main window state.
extern HWND StackViewer, FinRegViewer, StatViewer;
extern bool StateDirty;
extern bool BusyCursor;
// Context-help mode; help itself comes later, so nothing turns the mode on yet.
extern bool HelpMode;

// The main window's procedure.
LRESULT WNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The common end of every key road: focus, click, ProcessKey, viewers.
void PressKey(HWND button, int code);
// Posts WM_CLOSE to the main window (the Off key).
void RequestClose();
bool RefreshViewers();
void RefreshIntlSettings();
void SetTopmost(HWND hwnd, bool on);
// Shows the help topic `context` (help comes later: this only leaves help mode).
void ShowHelp(int context, int command);
