// System services: time, the program file, the configuration directory as the Windows directory,
// the user's documents and home folders, the version and flags of a system on which every feature
// is available, free memory and disk space, the use of the layer's own handle tables (the "system
// resources"), dynamic libraries, starting another program with an argument vector, whether the
// desktop asks for a dark or high-contrast scheme, and the entry
// point that sets up the application and finds a first copy already running for this user on this
// display.
//
//   [x] GetTickCount, GetModuleFileName, GetModuleHandle, GetWindowsDirectory, GetUserFolder,
//       GetVersion, GetWinFlags, GetFreeSpace, GetFreeMemory, GetCurrentDiskFreeSpace,
//       GetDiskFreeSpace, GetHeapSpaces, LoadLibrary, FreeLibrary, GetProcAddress (by name; by
//       ordinal too in the built-in USER and MMSYSTEM), SetErrorMode (kept, no effect),
//       OpenFile with OF_EXIST, WinExec, RunWinMain
//   [ ] OpenFile's other styles (it finds a file, never opens one), _lopen and its kin,
//       GetProcAddress by ordinal in a real library, the profile calls (the core's profile
//       service has them), DOS calls
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

// Milliseconds since the system started (wraps after 49 days).
DWORD GetTickCount();
// The full path of the running executable. Answers its length (cut to size - 1).
int GetModuleFileName(HINSTANCE instance, char* out, int size);
// The configuration directory (ConfigDirectory of core/profile.h), without a trailing slash.
UINT GetWindowsDirectory(char* out, UINT size);

// Folders of the user's own: the documents directory (the desktop's XDG_DOCUMENTS_DIR, else
// ~/Documents) and the home directory.
constexpr int CSIDL_PERSONAL = 0x0005;
constexpr int CSIDL_PROFILE = 0x0028;
// Copies the folder's path (no trailing slash) into `out` and answers TRUE when it exists as a
// directory; FALSE (and "" in `out`) otherwise or when it does not fit.
BOOL GetUserFolder(int csidl, char* out, int size);

// Version 3.10: major version in the low byte, minor version in the high byte.
DWORD GetVersion();
constexpr DWORD WF_PMODE = 0x0001;
constexpr DWORD WF_CPU286 = 0x0002;
constexpr DWORD WF_CPU386 = 0x0004;
constexpr DWORD WF_CPU486 = 0x0008;
constexpr DWORD WF_STANDARD = 0x0010;
constexpr DWORD WF_ENHANCED = 0x0020;
constexpr DWORD WF_80x87 = 0x0400;
// Protected mode, enhanced mode, a 486-class processor (never WF_CPU286) and a coprocessor.
DWORD GetWinFlags();
// Free memory in bytes (the memory available to programs), capped to 0xFFFFFFFF.
DWORD GetFreeSpace(UINT flags);
// The same without the cap, which today's machines exceed: for a figure shown to the user.
uint64_t GetFreeMemory();

// Free space of the current directory's file system, in allocation units.
struct DiskFreeSpace {
  char drive = 'C';  // the file system has no drive letters; the current one is reported as C
  DWORD availableUnits = 0;
  DWORD totalUnits = 0;
  DWORD bytesPerUnit = 0;
};
BOOL GetCurrentDiskFreeSpace(DiskFreeSpace* out);
// The same for the file system that holds `path`.
BOOL GetDiskFreeSpace(const char* path, DiskFreeSpace* out);

// For the modules "USER" (the window and menu tables) and "GDI" (the drawing-object and device
// context tables): free bytes in the low word, size in the high word of a 64 KB table heap.
DWORD GetHeapSpaces(HMODULE module);

// True when the desktop's colours are a dark scheme (its window colour darker than the text on
// it), as a high-contrast or dark theme gives them; false without a running application.
bool DesktopAsksForContrast();

// --- Libraries ----------------------------------------------------------------------------------
using FARPROC = void (*)();
// "USER", "GDI" and "KERNEL" are the layer itself, and so is "mmsystem.dll" (the sound service,
// which exports "sndPlaySound"); other names are shared libraries that are already loaded (null
// when not).
HMODULE GetModuleHandle(const char* name);
// Loads a shared library by name or path (dlopen, no search of the current directory beyond what
// the name says). Answers a handle of 32 or more, or an error code below 32 (2: not found).
HINSTANCE LoadLibrary(const char* name);
void FreeLibrary(HINSTANCE library);
// A function by name, or by ordinal (MAKEINTRESOURCE(number)) for the layer's own modules: "USER"
// exports "ENDMENU" (ordinal 187).
FARPROC GetProcAddress(HMODULE module, const char* name);
constexpr UINT SEM_FAILCRITICALERRORS = 0x0001;
constexpr UINT SEM_NOOPENFILEERRORBOX = 0x8000;
// Kept for the callers; the layer shows no system error boxes anyway.
UINT SetErrorMode(UINT mode);

// --- Files --------------------------------------------------------------------------------------
using HFILE = int;
constexpr HFILE HFILE_ERROR = -1;
constexpr UINT OF_EXIST = 0x4000;
struct OFSTRUCT {
  char szPathName[4096];
};
// Only the question OF_EXIST is asked of it: answers a value above 0 when the file `path` exists
// (its full name goes into `info`), else HFILE_ERROR. No file stays open.
HFILE OpenFile(const char* path, OFSTRUCT* info, UINT style);

// Starts argv[0] (a path, or a name searched in PATH) with the arguments argv[1..], never through
// a shell. Answers 33 when the program started, else an error code below 32 (2: file not found,
// 5: access denied, 8: out of memory).
UINT WinExec(const std::vector<std::string>& argv, int cmdShow);

// --- Entry -------------------------------------------------------------------------------------
using WINMAIN = int (*)(HINSTANCE instance, HINSTANCE previous, const char* commandLine,
                        int cmdShow);
// Creates the application and calls winMain with the program's instance, the instance of a first
// copy of the program already running for this user on this display (null when none; FindWindow
// then finds that copy's windows and SendMessage, SetWindowPos and IsIconic reach them), the
// arguments joined by blanks, and SW_SHOWNORMAL. Answers winMain's answer.
int RunWinMain(int argc, char** argv, WINMAIN winMain);
// The program's instance (null before RunWinMain, or in tests before a window was created).
HINSTANCE ProgramInstance();

// True once a termination signal (SIGTERM, SIGHUP, SIGINT) asked the program to end: every
// modal loop has then ended, message boxes and file dialogs answer Cancel (or their only button)
// without showing, and the program's top-level windows were sent WM_CLOSE. Code that runs before
// the main window exists ends the program itself, after saving.
bool EndRequested();
