// The program-wide values of the shell.
#include "shell/app.h"

// Defines plain global values and the state they have before any start-up code runs: 96 pixels per
// inch, zero screen sizes and colours, an empty program directory and every flag off.
HINSTANCE AppInstance;
// Room for 15 characters and the terminating null.
char AppBaseName[16] = "NUMIRA";
char ProgramDir[4096] = "";
HWND MainWindow;
HWND SplashWindow;
int16_t ScreenWidth = 0, ScreenHeight = 0;
int16_t PixelsPerInchX = 96, PixelsPerInchY = 96;
int16_t ScreenColors = 0;
bool Ctl3dActive = false;
HACCEL AcceleratorTable;

bool AlwaysOnTop = false;
bool KeyClicks = false;
int UseAsWinCalc = 0;

HWND StackViewer, FinRegViewer, StatViewer;
bool StateDirty = false;
bool BusyCursor = false;
int16_t EraseCount = 0;
int16_t CompactingCount = 0;
bool IsWindows30 = false;
HICON DragIcon, MinimizedIcon;
bool HelpMode = false;
