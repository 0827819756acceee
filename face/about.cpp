// The splash window SPLASH and the About box ABOUTDLG: their shared look (the pattern
// background, the raised frame, the enlarged icon over its shadow, the title bitmap), the
// splash's notice in the largest font that fits its area and its least time on the screen, and
// the facts about the machine that the About box shows.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/context.h"
#include "engine/machine_state.h"
#include "face/face.h"
#include "numeric/number_format.h"
#include "strings/string_table.h"

// The records this file owns (face/face.h).
SplashState splash;
AboutState about;

namespace {

constexpr int kIconArea = 101, kTitleArea = 104, kNoticeArea = 102;
constexpr int kCoprocessorText = 1001, kMemoryText = 1003, kDiskText = 1004, kResourcesText = 1006;
constexpr int kTextNotice = 8000, kTextTitle = 11014;
constexpr int kTextGdi = 6006, kTextUser = 6007;
constexpr int kTextFree = 20004, kTextNotPresent = 20009, kTextPresent = 20010;
constexpr int kTextDrive = 20022, kTextBytes = 20023;
constexpr int kIconSize = 40;
// The notice's font starts at this height and shrinks until the notice fits.
constexpr int kNoticeStartHeight = 15;
// The search for a font stops here even if the notice is still too tall, so it ends for any text.
constexpr int kSmallestNoticeHeight = 4;

HINSTANCE Instance() {
  return startup.AppInstance;
}

// A client rectangle starts at 0, 0, so right and bottom are the width and height; if the call
// fails, both stay 0.
RECT ClientOf(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return r;
}

// --- The shared look ---------------------------------------------------------------------------

void FillPattern(HWND hwnd, HDC hdc) {
  HBITMAP pattern = LoadBitmap(Instance(), "DLGBK");
  if (!pattern) return;
  if (HBRUSH brush = CreatePatternBrush(pattern)) {
    const RECT r = ClientOf(hwnd);
    FillRect(hdc, &r, brush);
    DeleteObject(brush);
  }
  DeleteObject(pattern);
}

// Two 2-pixel bands, white along the left and top, gray along the bottom and right, meet on the
// diagonals at the lower left and upper right corners. For a 100 x 50 client area the white one
// runs (0,50), (2,48), (2,2), (98,2), (100,0), (0,0) and back.
void DrawRaisedFrame(HWND hwnd, HDC hdc) {
  const RECT r = ClientOf(hwnd);
  const int16_t w = r.right, h = r.bottom;
  // Without a pen the polygons are only filled, so no outline widens the bands.
  HPEN oldPen = SelectObject(hdc, HPEN(GetStockObject(NULL_PEN)));
  HBRUSH oldBrush = SelectObject(hdc, HBRUSH(GetStockObject(WHITE_BRUSH)));
  const POINT light[] = {{0, h}, {2, static_cast<int16_t>(h - 2)},
                         {2, 2}, {static_cast<int16_t>(w - 2), 2},
                         {w, 0}, {0, 0},
                         {0, h}};
  Polygon(hdc, light, 7);
  SelectObject(hdc, HBRUSH(GetStockObject(GRAY_BRUSH)));
  const POINT dark[] = {{0, h},
                        {2, static_cast<int16_t>(h - 2)},
                        {static_cast<int16_t>(w - 2), static_cast<int16_t>(h - 2)},
                        {static_cast<int16_t>(w - 2), 2},
                        {w, 0},
                        {w, h},
                        {0, h}};
  Polygon(hdc, dark, 7);
  SelectObject(hdc, oldBrush);
  SelectObject(hdc, oldPen);
}

// The icon drawn at 40 x 40 pixels over a shadow: the grate pattern ANDed into the control's
// area 3 pixels down and right darkens it.
void DrawEnlargedIcon(HWND control, HICON icon) {
  HDC hdc = GetDC(control);
  if (!hdc) return;
  const int s = kIconSize;
  if (HBITMAP grate = LoadBitmap(Instance(), "GRATE")) {
    if (HBRUSH brush = CreatePatternBrush(grate)) {
      HBRUSH old = SelectObject(hdc, brush);
      // 40 / 12 gives the shadow's offset of 3. It has to be drawn before the icon, which then
      // covers all but its right and lower edges.
      PatBlt(hdc, s / 12, s / 12, s, s, DPa);
      SelectObject(hdc, old);
      DeleteObject(brush);
    }
    DeleteObject(grate);
  }
  if (HDC memory = CreateCompatibleDC(hdc)) {
    if (HBITMAP canvas = CreateCompatibleBitmap(hdc, s + 1, s + 1)) {
      HBITMAP old = SelectObject(memory, canvas);
      DrawIcon(memory, 0, 0, icon);
      // The 32 x 32 icon is stretched by 1.25 to 40 x 40; the rest of the canvas is not copied.
      StretchBlt(hdc, 0, 0, s, s, memory, 0, 0, 32, 32, SRCCOPY);
      // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
      // back first.
      SelectObject(memory, old);
      DeleteObject(canvas);
    }
    DeleteDC(memory);
  }
  ReleaseDC(control, hdc);
}

// The title over the whole control; its white parts leave the background showing.
void DrawTitle(HWND control) {
  HBITMAP title = LoadBitmap(Instance(), StringText(kTextTitle));
  if (!title) return;
  HDC hdc = GetDC(control);
  HDC memory = hdc ? CreateCompatibleDC(hdc) : HDC();
  if (memory) {
    BITMAP info;
    GetObject(title, sizeof info, &info);
    HBITMAP old = SelectObject(memory, title);
    const RECT r = ClientOf(control);
    // SRCAND keeps the destination where the source is white and gives black where it is black.
    // The whole bitmap is scaled to the control, whatever its own proportions.
    StretchBlt(hdc, 0, 0, r.right, r.bottom, memory, 0, 0, info.bmWidth, info.bmHeight, SRCAND);
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  if (hdc) ReleaseDC(control, hdc);
  DeleteObject(title);
}

// Both paint handlers call this after FillPattern: the shadow and the title are ANDed into what is
// already on the screen, so the background has to be there first.
void DrawIconAndTitle(HWND hwnd) {
  DrawEnlargedIcon(GetDlgItem(hwnd, kIconArea), LoadIcon(Instance(), startup.AppBaseName));
  DrawTitle(GetDlgItem(hwnd, kTitleArea));
}

// The answer to WM_CTLCOLOR is a brush handle passed as a BOOL. The hollow brush paints nothing,
// so the pattern stays visible behind the statics; as a stock object it needs no deletion.
BOOL NullBrush() {
  return static_cast<BOOL>(HBRUSH(GetStockObject(NULL_BRUSH)).id);
}

// --- The splash window -------------------------------------------------------------------------

void DrawNotice(HWND area) {
  HDC hdc = GetDC(area);
  if (!hdc) return;
  RECT r = ClientOf(area);
  HFONT old = SelectObject(hdc, splash.warningFont);
  SetBkMode(hdc, TRANSPARENT);
  // DT_NOCLIP lets the text run past the area, which matters when even the smallest font was too
  // tall for it.
  DrawText(hdc, StringText(kTextNotice), -1, &r, DT_WORDBREAK | DT_NOCLIP);
  SelectObject(hdc, old);
  ReleaseDC(area, hdc);
}

// The program does not answer meanwhile: no message is handled, so the splash is read before
// anything else. Looking at the queue lets the windows reach the screen all the same.
void WaitBeforeClosing(DWORD ms) {
  const DWORD start = GetTickCount();
  MSG peeked;
  // The unsigned difference stays right when the tick counter wraps, and a delay of 0 skips the
  // loop.
  while (GetTickCount() - start < ms) {
    PeekMessage(&peeked, HWND(), 0, 0, PM_NOREMOVE);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

void CentreOnDesktop(HWND hwnd) {
  RECT desktop, window;
  GetWindowRect(GetDesktopWindow(), &desktop);
  GetWindowRect(hwnd, &window);
  const int width = window.right - window.left, height = window.bottom - window.top;
  // The desktop starts at 0, 0, so right and bottom are its size: a window 400 wide on a desktop
  // 1024 wide goes to 512 - 200 = 312. The zero sizes are ignored because of SWP_NOSIZE.
  SetWindowPos(hwnd, HWND(), desktop.right / 2 - width / 2, desktop.bottom / 2 - height / 2, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
}

// --- The About box -----------------------------------------------------------------------------

void InitAbout(HWND hwnd) {
  const RECT resources = ClientOf(GetDlgItem(hwnd, kResourcesText));
  // The height is 15, or less when the resources line is lower than that. The statics go on using
  // this font, so it is deleted only in WM_DESTROY.
  about.boldFont =
      CreateFont(std::min<int>(15, resources.bottom), 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0,
                 DEFAULT_QUALITY, FF_SWISS | VARIABLE_PITCH, nullptr);
  // The statics draw in the font they are given; the bold one is given to all of them.
  for (HWND child = GetWindow(hwnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessage(child, WM_SETFONT, static_cast<WPARAM>(about.boldFont), 0);

  char text[96];
  DiskFreeSpace disk;
  char config[4096];
  GetWindowsDirectory(config, sizeof config);
  // On failure the record is reset, so that no half-filled figures reach the text.
  if (!GetDiskFreeSpace(config, &disk)) disk = DiskFreeSpace{};
  DiskSpaceText(disk, text, sizeof text);
  SetDlgItemText(hwnd, kDiskText, text);

  const HMODULE modules[] = {GetModuleHandle(StringText(kTextGdi)),
                             GetModuleHandle(StringText(kTextUser))};
  ResourcesFreeText(GetHeapSpaces(modules[0]), GetHeapSpaces(modules[1]), text, sizeof text);
  SetDlgItemText(hwnd, kResourcesText, text);

  // The whole figure: the system's free space in 32 bits would stop at 4 GB.
  FreeMemoryText(GetFreeMemory(), machine.thousandsSeparator, text, sizeof text);
  SetDlgItemText(hwnd, kMemoryText, text);

  SetDlgItemText(hwnd, kCoprocessorText,
                 StringText(GetWinFlags() & WF_80x87 ? kTextPresent : kTextNotPresent));
}

}  // namespace

// Returns the tallest font, from startHeight down, in which the wrapped text is no taller than the
// given height. The caller owns the font and must delete it. The width only sets where lines
// break; a word wider than it is not rejected.
HFONT FindNoticeFont(HDC hdc, const char* text, int width, int height, int startHeight,
                     int* chosenHeight) {
  char faceName[LF_FACESIZE] = "";
  if (HFONT probe = CreateFont(startHeight, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0,
                               DEFAULT_QUALITY, FF_SWISS | VARIABLE_PITCH, nullptr)) {
    HFONT old = SelectObject(hdc, probe);
    // The probe names no face and asks which one the system chose. Each height tried below then
    // requests that face by name, which keeps the typeface from changing between sizes.
    GetTextFace(hdc, sizeof faceName, faceName);
    SelectObject(hdc, old);
    DeleteObject(probe);
  }
  for (int h = startHeight;; --h) {
    HFONT font = CreateFont(h, 0, 0, 0, FW_LIGHT, 0, 0, 0, ANSI_CHARSET, 0, 0, PROOF_QUALITY,
                            FF_SWISS | VARIABLE_PITCH, faceName);
    // This height is accepted unmeasured, and so is a starting height already at or below it.
    if (h <= kSmallestNoticeHeight) {
      if (chosenHeight) *chosenHeight = h;
      return font;
    }
    // DT_CALCRECT draws nothing and sets bottom to the height of the wrapped text. If the area is
    // 40 high and the text takes 44 at height 15 and 39 at height 14, the font of height 14 is
    // returned.
    RECT r = {0, 0, static_cast<int16_t>(width), 0};
    HFONT old = SelectObject(hdc, font);
    DrawText(hdc, text, -1, &r, DT_CALCRECT | DT_WORDBREAK);
    SelectObject(hdc, old);
    if (r.bottom <= height) {
      if (chosenHeight) *chosenHeight = h;
      return font;
    }
    // A rejected font is deleted before the next try, so one candidate at a time exists.
    DeleteObject(font);
  }
}

// Gives the milliseconds the splash still has to stay. If the least time were 3000 and 800 had
// passed, the result would be 2200; a splash that was never painted has nothing to wait for.
DWORD SplashCloseDelay(DWORD paintTime, DWORD now) {
  if (paintTime == 0) return 0;
  const DWORD shown = now - paintTime;  // unsigned: right across the counter's wrap
  return shown >= kSplashLeastMs ? 0 : kSplashLeastMs - shown;
}

void FreeMemoryText(uint64_t bytes, char separator, char* out, int size) {
  char digits[kFormatTextSize], grouped[kFormatTextSize];
  std::snprintf(digits, sizeof digits, "%" PRIu64, bytes);
  // An empty separator in the international settings means no grouping.
  if (separator)
    Group(digits, separator, grouped);
  else
    std::snprintf(grouped, sizeof grouped, "%s", digits);
  std::snprintf(out, static_cast<size_t>(size), "%s%s", grouped, StringText(kTextBytes));
}

void DiskSpaceText(const DiskFreeSpace& disk, char* out, int size) {
  char drive[8];
  std::snprintf(drive, sizeof drive, "%s", StringText(kTextDrive));
  // The table's text serves as a template whose first character is replaced by the drive letter.
  drive[0] = disk.drive;
  // The product is formed in 64 bits because 50,000,000 units times 100 already exceeds 32 bits.
  // The division rounds down, so 1 unit of 3 gives 33, and a total of 0 gives 0 instead of a
  // division by zero.
  const uint64_t percent =
      disk.totalUnits ? uint64_t{disk.availableUnits} * 100 / disk.totalUnits : 0;
  std::snprintf(out, static_cast<size_t>(size), "%s%" PRIu64 "%s", drive, percent,
                StringText(kTextFree));
}

// Each argument packs the free space in the low word and the size in the high word: 0x80004000 is
// 16384 of 32768, or 50 percent. The smaller percentage is shown, since either heap can run out
// first; a size of 0 counts as 0 percent.
void ResourcesFreeText(DWORD gdiHeap, DWORD userHeap, char* out, int size) {
  auto percent = [](DWORD heap) { return HIWORD(heap) ? LOWORD(heap) * 100 / HIWORD(heap) : 0; };
  std::snprintf(out, static_cast<size_t>(size), "%d%s",
                std::min(percent(gdiHeap), percent(userHeap)), StringText(kTextFree));
}

BOOL SPLASH(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const RECT area = ClientOf(GetDlgItem(hwnd, kNoticeArea));
      HDC hdc = GetDC(hwnd);
      // The font is chosen once, before the first paint, and kept in splash for DrawNotice until
      // WM_DESTROY.
      splash.warningFont = FindNoticeFont(hdc, StringText(kTextNotice), area.right, area.bottom,
                                          kNoticeStartHeight, &splash.warningHeight);
      ReleaseDC(hwnd, hdc);
      CentreOnDesktop(hwnd);
      return TRUE;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // This pair only marks the window as painted. The drawing then uses GetDC, which is not
      // clipped to the update region, so each paint redraws the whole window.
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      if (HDC hdc = GetDC(hwnd)) {
        FillPattern(hwnd, hdc);
        DrawRaisedFrame(hwnd, hdc);
        ReleaseDC(hwnd, hdc);
      }
      DrawIconAndTitle(hwnd);
      DrawNotice(GetDlgItem(hwnd, kNoticeArea));
      splash.paintTime = std::max<DWORD>(1, GetTickCount());  // 0 stands for never painted
      return TRUE;
    }
    case WM_ERASEBKGND:
      // Reports the background as erased, since FillPattern covers it and an erase before it would
      // flicker.
      return TRUE;
    case WM_CTLCOLOR:
      if (HIWORD(lParam) != CTLCOLOR_STATIC) return FALSE;
      // wParam carries the control's device context, and the high word of lParam the control's
      // type.
      SetBkMode(HDC(static_cast<uint16_t>(wParam)), TRANSPARENT);
      return NullBrush();
    case WM_COMMAND:
      if (wParam != IDOK && wParam != IDCANCEL) return FALSE;
      // The wait comes before the window is destroyed, so the splash stays visible for the rest of
      // its least time.
      WaitBeforeClosing(SplashCloseDelay(splash.paintTime, GetTickCount()));
      DestroyWindow(hwnd);
      return TRUE;
    case WM_DESTROY:
      if (splash.warningFont) DeleteObject(splash.warningFont);
      // The reset follows the deletion because it drops the font handle. It also returns paintTime
      // to its initial value, so a later splash does not count from this one's paint.
      splash = SplashState{};
      startup.SplashWindow = HWND();
      return TRUE;
  }
  return FALSE;
}

BOOL ABOUTDLG(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      InitAbout(hwnd);
      return TRUE;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC hdc = BeginPaint(hwnd, &ps);
      // Unlike the splash, this paints in the BeginPaint context, so the pattern and frame are
      // limited to the area that needs repainting. The icon and title follow EndPaint in contexts
      // of their own.
      FillPattern(hwnd, hdc);
      DrawRaisedFrame(hwnd, hdc);
      EndPaint(hwnd, &ps);
      DrawIconAndTitle(hwnd);
      return TRUE;
    }
    case WM_ERASEBKGND:
      return TRUE;
    case WM_CTLCOLOR: {
      if (HIWORD(lParam) != CTLCOLOR_STATIC) return FALSE;
      HDC hdc(static_cast<uint16_t>(wParam));
      SetBkMode(hdc, TRANSPARENT);
      SelectObject(hdc, about.boldFont);
      return NullBrush();
    }
    case WM_COMMAND:
      if (wParam != IDOK && wParam != IDCANCEL) return FALSE;
      // The box is ended with EndDialog, which hands the pressed button's id to whoever opened the
      // dialog.
      EndDialog(hwnd, static_cast<int>(wParam));
      return TRUE;
    case WM_DESTROY:
      if (about.boldFont) DeleteObject(about.boldFont);
      // Clearing the handle keeps a deleted font from being selected or deleted again.
      about.boldFont = HFONT();
      return TRUE;
  }
  return FALSE;
}
