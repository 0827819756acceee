// The application shell's own functions: start-up and the main loop, the main window and the roads
// every key takes into the engine, the settings file, the data files, the clipboard and help. What
// other windows may use of the shell is in app/context.h.
#pragma once

#include <cstdint>

#include "app/context.h"
#include "core/placement.h"
#include "numeric/real.h"
#include "platform/windows.h"

// --- Start-up, main loop and shut-down ------------------------------------------------------

// The program's entry, called by the platform with the instance, the instance of a copy already
// running (null when none), the command line and the initial show state. Answers the exit code.
int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int cmdShow);
// The "Unable to run" box when no main window exists yet (answers 0); ends the program at once
// otherwise.
int ReportStartupFailure();
// Called when an allocation fails; returning asks for another try.
void OutOfMemoryHandler();
// Offers `msg` to the open modeless windows; true when one of them took it.
bool PreTranslateDialogMessage(MSG* msg);
// One message of the main loop, taken from the queue: modeless windows, accelerators, then
// translation and dispatch.
void DispatchLoopMessage(MSG* msg);
// The main loop: runs keystroke programs in idle time, sleeps otherwise. Answers the quit code.
int RunMessageLoop();
// Shows the splash window, topmost, unless the program starts minimised.
void ShowSplash(int cmdShow);
// Registers the four window classes; false when one cannot be registered.
bool RegisterWindowClasses();

// The main window's WM_DESTROY work: saves everything and posts the quit message.
void ShutDown(HWND hwnd);

// --- The main window ------------------------------------------------------------------------

// The main window's procedure (the platform's procedure type already has the name WNDPROC).
LRESULT MAINWNDPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The common end of every key road: focus, click, ProcessKey, viewers.
void PressKey(HWND button, int code);
// A running program's key: processed at once while the program runs, posted otherwise, dropped
// while an error is shown.
void FeedKey(int16_t key);
// The block a second copy of the program hands the first in WM_COPYDATA: the absolute path of a
// data file named on its command line, with its terminating zero. The main window opens it as
// File / Open does, once the message has been answered, then comes to the front.
constexpr uintptr_t kCopyDataOpenFile = 0x4F50454E;  // "OPEN"
// Posts WM_CLOSE to the main window (the Off key).
void RequestClose();
void RefreshIntlSettings();
void SetTopmost(HWND hwnd, bool on);
// Installs the engine host that drives the display window and the main window.
void InstallWindowHost();

// --- Settings file --------------------------------------------------------------------------

// Works out ProgramDir, reads the settings into the options and `saved`, and loads the state
// file (and the tape's file beside it, while the tape is kept between runs).
void ReadSettings(Placement* saved);
// Writes the placement of `mainWindow`, the options and the fonts, then the state file (with the
// retry box while it cannot be written) and the tape's file.
void WriteSettings(HWND mainWindow);
// The tape's file beside the state file: written (while the tape is kept between runs) whenever
// the state file is; deleted when the option is turned off. Failures are not reported: the tape
// is a record, not the calculator.
void SaveTapeFile();
void DeleteTapeFile();
// From BeginSettingsBatch to EndSettingsBatch every write to NUMIRA.INI (WriteSettings, the help
// window keeping its place as it closes) changes a copy, and the file is replaced once, at the
// end.
void BeginSettingsBatch();
void EndSettingsBatch();
// The full path of the state file NUMIRA.FIN.
void StateFilePath(char* out, int size);
// The directory of the last data file opened or saved ("" when none was), as NUMIRA.INI keeps
// it; RememberDataFileDirectory keeps the directory of `filePath` there at once.
void ReadDataFileDirectory(char* out, int size);
void RememberDataFileDirectory(const char* filePath);

// --- Data files -----------------------------------------------------------------------------

// Reads a data file into the calculator; reports a foreign or damaged file in a message box.
bool LoadDataFile(const char* path);
// File / Open and File / Save As. OpenCommand answers whether a file was loaded.
bool OpenCommand(HWND owner);
void SaveAsCommand(HWND owner);
// Writes the calculator to `path` until it succeeds or the user cancels the retry box, which
// names the file as `shownName`. True when the file was written.
bool WriteDataFileWithRetry(const char* path, const char* shownName);

// --- Clipboard ------------------------------------------------------------------------------

// Edit / Copy: x as text ("%.*LG", 15 digits) with the decimal character of the moment.
void CopyX(HWND hwnd);
// True when the clipboard holds a number Paste accepts; `value` (optional) gets it, or 0.
bool ClipboardNumber(HWND hwnd, Real* value);
// Edit / Paste: pushes the clipboard's number onto the stack.
void PasteX(HWND hwnd);

// --- Key click, conversion calculator ---------------------------------------------------------

// The click as it is kept: a discardable copy of the sound resource, and sndPlaySound once found.
using PlaySoundProc = BOOL (*)(const void* sound, UINT flags);
struct KeyClickState {
  HGLOBAL ClickBlock;  // 0 until the first click; may be discarded, and is then loaded again
  PlaySoundProc PlaySoundEntry = nullptr;
  bool Settled = false;  // SettleKeyClicks has decided
};
extern KeyClickState keyClick;
// True when the sound system can play clicks: a sound server answers (none is started).
bool SoundAvailable();
// Once the answer is wanted (the Options menu opens): without a sound server Key Clicks is
// turned off and taken out of the menu. Only the first call decides; until then a click that
// cannot be played turns the option off as it fails.
void SettleKeyClicks();
// Plays the click without waiting for it; false when it could not be started.
bool PlayKeyClick();
// Stops a sound still playing (nothing before the first click).
void StopSound();

// The conversion calculator's file name in ProgramDir.
constexpr char kConversionCalculator[] = "numira-conv";
bool ConversionCalculatorExists();
// Starts it with the main window's handle as its only argument; the "Unable to run" box when it
// cannot be started.
void StartConversionCalculator();

// --- Help -----------------------------------------------------------------------------------

// The help file numira.hlp: beside the program, else in the installed data directory
// (../share/numira/ from the program's directory). `out` gets the path found, or the one beside
// the program when there is none; the answer says whether the file exists.
bool HelpFilePath(char* out, int size);
bool HelpFileExists();
// Turns context-help mode on and shows the help cursor.
void StartHelpMode();
// Closes the help window, if it is open (shut-down).
void QuitHelp();
// The main window's messages of help: WM_KEYDOWN (F1 opens the index, Shift+F1 starts
// context-help mode; nothing without the help file), WM_SETCURSOR (true when the help cursor was
// shown), WM_INITMENU, WM_MENUSELECT (remembers the item highlighted) and WM_ENTERIDLE (F1 in an
// open menu closes it and explains the item).
LRESULT HelpKeyDown(HWND hwnd, WPARAM wParam, LPARAM lParam);
bool HelpSetCursor(HWND hwnd, LPARAM lParam);
void HelpInitMenu();
void HelpMenuSelect(WPARAM wParam, LPARAM lParam);
LRESULT HelpEnterIdle(HWND hwnd, WPARAM wParam, LPARAM lParam);
