// The calculator face: the display window, the key buttons and their layout, the key labels, and
// the shared brushes, colours and fonts they all draw with. The shell creates the face with the
// main window, lays it out on every resize and hands it WM_DRAWITEM; the engine's host drives the
// display through its messages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/windows.h"

// --- The display window ----------------------------------------------------------------------

constexpr UINT CDM_SETEXPONENT = WM_USER + 100;  // wParam exponent, lParam sign flag
constexpr UINT CDM_CLEAREXPONENT = WM_USER + 101;
constexpr UINT CDM_SETANNUNCIATORS = WM_USER + 102;  // wParam annunciator word
constexpr UINT CDM_GETANNUNCIATORS = WM_USER + 103;  // answers the word AND 0x3C
constexpr int kDisplayId = 5003;

// What the display shows; one instance, owned by the display window.
struct DisplayState {
  char shownText[128] = "";
  bool exponentVisible = false;
  int16_t shownExponent = 0;
  char shownExponentSign = ' ';
  uint16_t shownAnnunciators = 0;
};
extern DisplayState displayState;

LRESULT CALCDISPPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The display's reading for a screen reader: the shown text without its sign blank, then the
// exponent field and the annunciators that are on, as "2.  -005  [f BEGIN]".
std::string DisplayReading();
// Describes the display and the keys to assistive technology and gives each key its tool tip
// (its label, its f and g functions, its keystroke). CreateFaceWindows calls it.
void DescribeFace();
// The exponent field as the display draws it: a space, the sign character, the exponent as at
// least three digits (a negative value brings its own minus), a space.
void FormatExponentField(char* out, int size);
// Selects into `hdc` the largest font like the digit font, one unit smaller at each try, in which
// `exponent` (or null), the shown text and one space fit `room` pixels; the last try is of
// absolute height 3. Answers that font, which the display keeps for its next paints and deletes
// with the digit font it was made from (null when the digit font is under 3 units high and the
// system font stays selected). `textWidth`, when given, takes the shown text's width in the font
// answered (-1 when null is answered).
HFONT SelectDisplayFont(HDC hdc, const char* exponent, int room, int* textWidth = nullptr);

// --- Keypad ----------------------------------------------------------------------------------

// Creates the display, the labels and the key buttons as children of the main window.
bool CreateFaceWindows(HWND mainWindow);
// Places every face window for a client area of width x height pixels.
void LayoutFace(int width, int height);
// The bevel width the main window draws its frame with: min(width, height) / 60, at most 4.
int FrameWidth(int width, int height);
// Paints one key button (the main window's WM_DRAWITEM).
void DrawKeyButton(const DRAWITEMSTRUCT* item);
// Drops the kept pixels of the keys' looks (DrawKeyButton keeps each look it draws for a press or
// release); the face's brushes and fonts being made anew calls it.
void ForgetKeyLooks();
// The key button of a key code, or 0.
HWND KeyButtonFor(int code);
// The window procedure of class "OrinButton": forwards to the kept system button procedure.
LRESULT ORINBUTTONPROC(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- Labels ----------------------------------------------------------------------------------

LRESULT LABEL(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- Fonts and colours -----------------------------------------------------------------------

// The face's one record: its windows, the ten brushes, two label colours and six fonts they
// draw with, and the font names.
struct FaceResources {
  // The face's windows; 0 where no window exists. Indexes are 0-based: keyButtons[r - 1][c - 1].
  HWND keyButtons[4][10];
  HWND fLabels[3][6];
  HWND gLabels[4][9];
  HWND groupLabels[3];  // 5000 "BOND", 5001 "CLEAR", 5002 "DEPRECIATION"
  HWND displayWindow;
  // The system button procedure OrinButton forwards to; the shell sets it when it registers the
  // class.
  WNDPROC systemButtonProc = nullptr;

  HBRUSH brFaceBackground, brKeyFace, brKeyLight, brKeyDark;
  HBRUSH brFKeyFace, brFKeyLight, brFKeyDark;
  HBRUSH brGKeyFace, brGKeyLight, brGKeyDark;
  COLORREF fLabelColor = RGB(255, 255, 0);
  COLORREF gLabelColor = RGB(30, 0, 255);
  COLORREF keyTextColor = RGB(0, 0, 0);              // key texts, the display and annunciators
  COLORREF prefixKeyTextColor = RGB(255, 255, 255);  // the f and g keys on a colour screen
  HFONT fontLabel, fontAnnunciator, fontKey, fontDigit, fontKeySymbol, fontLabelSymbol;
  bool resourcesReady = false;
  bool symbolFontAvailable = false;
  // Face names (at most 31 characters): read from and written to the settings file.
  char requestedFaceName[32] = "Arial";
  char faceNameInUse[32] = "";
  char symbolFaceName[32] = "Symbol";
};
extern FaceResources face;

// A text of the face and the colour behind it, on a fine colour screen.
struct FaceTextPair {
  const char* what;
  COLORREF text, background;
};
// Every text colour of the face against its background, in the original colours or in the
// high-contrast face (options.HighContrast), from the tables the palette is made of.
std::vector<FaceTextPair> FaceTextPairs(bool highContrast);

void CreateFaceResources(HDC hdc);
void ReleaseFaceResources();
void CreateFacePalette(HDC hdc);
void DeleteFacePalette(HDC hdc);
// Remakes the six fonts for the current sizes of keys and labels; a null hdc uses the main
// window's.
void CreateFaceFonts(HDC hdc);
void DeleteFaceFonts(HDC hdc);
// The character height (negative) the key font's fitting starts from for keys `keyHeight` high.
int KeyFontStartHeight(int keyHeight);

// --- About and splash windows ----------------------------------------------------------------

// The splash window's few values: the notice's font and its height, and when it last finished
// painting (GetTickCount; 0 while it was never painted).
struct SplashState {
  HFONT warningFont;
  int warningHeight = 0;
  DWORD paintTime = 0;
};
extern SplashState splash;
// The About box's bold font, made when it opens and deleted when it closes.
struct AboutState {
  HFONT boldFont;
};
extern AboutState about;

// The splash stays this long after its last paint, however soon it is asked to close.
constexpr DWORD kSplashLeastMs = 2500;

// The procedures of the splash window (template "SPLASH") and the About box (template "About").
BOOL SPLASH(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ABOUTDLG(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The light font of the face that a Swiss bold request of `startHeight` gets, in the largest
// height from `startHeight` down at which `text`, wrapped at `width`, is not taller than
// `height`; height 4 is taken without measuring. The caller deletes it.
HFONT FindNoticeFont(HDC hdc, const char* text, int width, int height, int startHeight,
                     int* chosenHeight);
// How long a splash painted at `paintTime` must still stay at `now`, in milliseconds; 0 for one
// that was never painted.
DWORD SplashCloseDelay(DWORD paintTime, DWORD now);
// The About box's texts: free memory grouped by `separator` and " Bytes"; the drive letter, the
// free share of the disk and "% Free"; the smaller free share of the two system heaps (free
// bytes in the low word, size in the high word) and "% Free".
void FreeMemoryText(uint64_t bytes, char separator, char* out, int size);
void DiskSpaceText(const DiskFreeSpace& disk, char* out, int size);
void ResourcesFreeText(DWORD gdiHeap, DWORD userHeap, char* out, int size);
