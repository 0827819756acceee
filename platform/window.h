// Windows and messages: window classes (with superclassing of the standard classes), creation and
// destruction, the message queue and loop, painting, geometry, focus, keyboard and mouse input as
// messages, cursors and icons. Message numbers and constants are those the windows of the program
// were written against. Plain declarations; the implementation is on Qt Widgets.
//
//   [x] RegisterClass, UnregisterClass, GetClassInfo, Get/SetClassWord, GetClassName;
//       CreateWindow, DestroyWindow, IsWindow, DefWindowProc, CallWindowProc
//   [x] SendMessage, PostMessage, PeekMessage, GetMessage, WaitMessage, TranslateMessage,
//       DispatchMessage, PostQuitMessage, GetMessageTime
//   [x] InvalidateRect, ValidateRect, GetUpdateRect, UpdateWindow, BeginPaint, EndPaint, GetDC,
//       ReleaseDC; ShowWindow (the SW_ values here), MoveWindow, SetWindowPos,
//       BringWindowToTop, geometry, parents, FindWindow, GetWindowWord, window texts,
//       enabling, focus, activation, capture, GetKeyState, GetAsyncKeyState, cursors, icons,
//       GetSystemMetrics
//   [x] styles WS_CHILD, WS_POPUP, WS_OVERLAPPED(WINDOW), WS_CAPTION, WS_SYSMENU, WS_THICKFRAME,
//       WS_MINIMIZEBOX, WS_MAXIMIZEBOX, WS_VISIBLE, WS_DISABLED, WS_TABSTOP, WS_GROUP; classes
//       CS_DBLCLKS, CS_HREDRAW, CS_VREDRAW
//   [x] messages sent: WM_CREATE, WM_DESTROY, WM_NCCREATE, WM_NCDESTROY, WM_PAINT,
//       WM_ERASEBKGND, WM_ICONERASEBKGND, WM_SIZE, WM_GETMINMAXINFO, WM_CLOSE, WM_SETCURSOR,
//       WM_SETFOCUS, WM_KILLFOCUS, WM_ACTIVATEAPP, WM_ENABLE, WM_KEYDOWN, WM_KEYUP, WM_CHAR,
//       WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, the left and right button messages, WM_MOUSEMOVE,
//       WM_LBUTTONDBLCLK, WM_SYSCOMMAND, WM_QUERYDRAGICON, WM_QUERYENDSESSION, WM_ENDSESSION
//   [ ] messages declared but never sent: WM_ACTIVATE, WM_MOVE, WM_SHOWWINDOW, WM_POWER,
//       WM_COMPACTING, WM_WININICHANGE (the program's handlers of them wait for nothing)
//   [ ] scroll bars (WS_HSCROLL, WS_VSCROLL on plain windows; SetScrollPos, ScrollWindow),
//       timers (SetTimer, WM_TIMER), hooks, window properties, Set/GetWindowLong,
//       SetWindowWord, MDI, WM_NCHITTEST and the other non-client messages, WM_MOUSEWHEEL,
//       WM_DROPFILES; CS_OWNDC and CS_GLOBALCLASS are accepted and ignored
#pragma once

#include "platform/types.h"

// --- Messages -----------------------------------------------------------------------------------
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUERYENDSESSION = 0x0011;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_ENDSESSION = 0x0016;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CTLCOLOR = 0x0019;
constexpr UINT WM_WININICHANGE = 0x001A;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_ICONERASEBKGND = 0x0027;
constexpr UINT WM_DRAWITEM = 0x002B;
constexpr UINT WM_SETFONT = 0x0030;
// wParam 0: changes of an owner-drawn button's state are kept, not drawn; nonzero: drawing is on
// again, and a state that differs from the face last drawn is drawn once.
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_QUERYDRAGICON = 0x0037;
constexpr UINT WM_COMPACTING = 0x0041;
constexpr UINT WM_POWER = 0x0048;
constexpr UINT WM_COPYDATA = 0x004A;
constexpr UINT WM_NCCREATE = 0x0081;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCHAR = 0x0106;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;
constexpr UINT WM_MENUSELECT = 0x011F;
constexpr UINT WM_ENTERIDLE = 0x0121;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RENDERFORMAT = 0x0305;
constexpr UINT WM_RENDERALLFORMATS = 0x0306;
constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
// A right click (or the menu key) in a list box, sent to its parent: wParam the list, lParam
// the screen point (x in the low word).
constexpr UINT WM_CONTEXTMENU = 0x007B;
constexpr UINT WM_USER = 0x0400;

// WM_SYSCOMMAND codes.
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_RESTORE = 0xF120;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// WM_POWER, WM_ENTERIDLE.
constexpr WPARAM PWR_SUSPENDREQUEST = 1;
constexpr WPARAM MSGF_DIALOGBOX = 0;
constexpr WPARAM MSGF_MENU = 2;

// WM_SETCURSOR hit-test codes (low word of lParam).
constexpr int HTERROR = -2;
constexpr int HTTRANSPARENT = -1;
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
constexpr int HTSYSMENU = 3;
constexpr int HTMENU = 5;

// Mouse message key flags (wParam).
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;

// --- Styles -------------------------------------------------------------------------------------
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_DLGFRAME = 0x00400000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr UINT CS_GLOBALCLASS = 0x4000;

// ShowWindow commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_SHOWMINNOACTIVE = 7;
constexpr int SW_SHOWNA = 8;
constexpr int SW_RESTORE = 9;

// SetWindowPos.
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
constexpr HWND HWND_TOP = HWND();
constexpr HWND HWND_BOTTOM = HWND(1);
constexpr HWND HWND_TOPMOST = HWND(0xFFFF);
constexpr HWND HWND_NOTOPMOST = HWND(0xFFFE);

// GetWindowWord / GetClassWord indexes.
constexpr int GWW_HINSTANCE = -6;
constexpr int GWW_HWNDPARENT = -8;
constexpr int GWW_ID = -12;
constexpr int GCW_HBRBACKGROUND = -10;
constexpr int GCW_HCURSOR = -12;
constexpr int GCW_HICON = -14;

// PeekMessage.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Standard cursors and icons (LoadCursor / LoadIcon with no instance).
inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCE(32515);
inline const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const char* const IDI_HAND = MAKEINTRESOURCE(32513);
inline const char* const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const char* const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const char* const IDI_ASTERISK = MAKEINTRESOURCE(32516);

// --- Virtual keys -------------------------------------------------------------------------------
constexpr WPARAM VK_LBUTTON = 0x01;
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_SHIFT = 0x10;
constexpr WPARAM VK_CONTROL = 0x11;
constexpr WPARAM VK_MENU = 0x12;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_PRIOR = 0x21;
constexpr WPARAM VK_NEXT = 0x22;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_INSERT = 0x2D;
constexpr WPARAM VK_DELETE = 0x2E;
// '0'..'9' are 0x30..0x39 and 'A'..'Z' 0x41..0x5A.
constexpr WPARAM VK_NUMPAD0 = 0x60;
constexpr WPARAM VK_NUMPAD9 = 0x69;
constexpr WPARAM VK_MULTIPLY = 0x6A;
constexpr WPARAM VK_ADD = 0x6B;
constexpr WPARAM VK_SUBTRACT = 0x6D;
constexpr WPARAM VK_DECIMAL = 0x6E;
constexpr WPARAM VK_DIVIDE = 0x6F;
constexpr WPARAM VK_F1 = 0x70;
constexpr WPARAM VK_F12 = 0x7B;
constexpr WPARAM VK_NUMLOCK = 0x90;
constexpr WPARAM VK_OEM_1 = 0xBA;       // ; :
constexpr WPARAM VK_OEM_PLUS = 0xBB;    // = +
constexpr WPARAM VK_OEM_COMMA = 0xBC;   // , <
constexpr WPARAM VK_OEM_MINUS = 0xBD;   // - _
constexpr WPARAM VK_OEM_PERIOD = 0xBE;  // . >
constexpr WPARAM VK_OEM_2 = 0xBF;       // / ?
constexpr WPARAM VK_OEM_3 = 0xC0;       // ` ~
constexpr WPARAM VK_OEM_4 = 0xDB;       // [ {
constexpr WPARAM VK_OEM_5 = 0xDC;       // \ |
constexpr WPARAM VK_OEM_6 = 0xDD;       // ] }
constexpr WPARAM VK_OEM_7 = 0xDE;       // ' "

// --- Records ------------------------------------------------------------------------------------
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName = nullptr;
  const char* lpszClassName = nullptr;
};

struct MSG {
  HWND hwnd;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  POINT pt;
};

// lParam of WM_CREATE and WM_NCCREATE.
struct CREATESTRUCT {
  void* lpCreateParams = nullptr;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int16_t cy = 0, cx = 0, y = 0, x = 0;
  DWORD style = 0;
  const char* lpszName = nullptr;
  const char* lpszClass = nullptr;
};

// lParam of WM_COPYDATA: a block of bytes handed to a window, also one of another copy of the
// program (the block is copied there); valid only while the message is being sent.
struct COPYDATASTRUCT {
  uintptr_t dwData;  // what the block is, by the sender's and the receiver's agreement
  DWORD cbData;
  const void* lpData;
};

// lParam of WM_GETMINMAXINFO: the window procedure may change the tracking limits.
struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase = FALSE;
  RECT rcPaint;
};

// --- Classes ------------------------------------------------------------------------------------
// Registers a class; fails (0) for a duplicate name or a missing procedure. The standard classes
// "BUTTON", "STATIC", "EDIT" and "LISTBOX" exist from the start. Class names match without
// regard to case.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(const char* className, HINSTANCE instance);
// Copies the attributes of a class (a standard class too, with the layer's own procedure, so a
// superclass can forward to it).
BOOL GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* out);
WORD GetClassWord(HWND hwnd, int index);
WORD SetClassWord(HWND hwnd, int index, WORD value);
int GetClassName(HWND hwnd, char* out, int size);

// --- Creation and destruction -------------------------------------------------------------------
// `menuOrId` is the menu of a top-level window or the control id of a child (HMENU(id)).
// CW_USEDEFAULT picks the position or size.
constexpr int16_t CW_USEDEFAULT = static_cast<int16_t>(0x8000);
HWND CreateWindow(const char* className, const char* title, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menuOrId, HINSTANCE instance,
                  void* param = nullptr);
// Destroys the window and its children (and the windows it owns): WM_DESTROY parent first, then
// WM_NCDESTROY children first.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// --- The message queue --------------------------------------------------------------------------
// Calls the window procedure at once and returns its answer.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Appends to the queue (first in, first out). Fails for a window that does not exist; a null
// window posts a message for the thread.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Takes the next message for `hwnd` (or any window when null) whose number lies in min..max
// (0, 0 for all). Never blocks. Order: posted messages and input in arrival order, then WM_QUIT
// once PostQuitMessage was called, then WM_PAINT for a window with an invalid area.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT min, UINT max, UINT flags);
// Like PeekMessage with PM_REMOVE, but waits; false when the message is WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT min, UINT max);
// Sleeps until input, a posted message or a paint request is there.
BOOL WaitMessage();
// Sleeps as WaitMessage does, but no longer than `milliseconds`; true when a message is there.
BOOL WaitMessageFor(DWORD milliseconds);
// Posts WM_CHAR for the characters of a WM_KEYDOWN.
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
void PostQuitMessage(int exitCode);
DWORD GetMessageTime();

// --- Painting -----------------------------------------------------------------------------------
// Adds `rect` (the whole client area when null) to the invalid area; `erase` asks for
// WM_ERASEBKGND at the next BeginPaint.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Sends WM_PAINT at once when the window has an invalid area.
BOOL UpdateWindow(HWND hwnd);
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// A device context on the window's client area, usable outside painting.
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);

// --- Showing and placing ------------------------------------------------------------------------
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
// Top-level windows in screen coordinates, children relative to the screen as well.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL GetClientRect(HWND hwnd, RECT* rect);
void ClientToScreen(HWND hwnd, POINT* point);
void ScreenToClient(HWND hwnd, POINT* point);
HWND GetDesktopWindow();
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
// The top-level window of the program whose class (and title, when given) match. Finds the
// main window of a first copy running in another process on the same display, too.
HWND FindWindow(const char* className, const char* title);
WORD GetWindowWord(HWND hwnd, int index);
int GetDlgCtrlID(HWND hwnd);
DWORD GetWindowStyle(HWND hwnd);

BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* out, int size);
int GetWindowTextLength(HWND hwnd);

// --- State, focus and input ---------------------------------------------------------------------
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// Moves the keyboard focus: WM_KILLFOCUS to the old window, then WM_SETFOCUS to the new one.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hwnd);
// The most recently active window owned by `hwnd` (itself when it owns none that is enabled).
HWND GetLastActivePopup(HWND hwnd);
// Bit 0x8000 while the key is down (as of the key message being processed), bit 1 toggled.
int16_t GetKeyState(int virtualKey);
int16_t GetAsyncKeyState(int virtualKey);
HWND SetCapture(HWND hwnd);
void ReleaseCapture();

// --- Cursors and icons --------------------------------------------------------------------------
// With a null instance: the standard arrow, wait, I-beam and cross cursors. With the program's
// instance: a cursor of the program's resources by name ("HAND", "HELP").
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL DestroyCursor(HCURSOR cursor);
BOOL GetCursorPos(POINT* point);
HICON LoadIcon(HINSTANCE instance, const char* name);

BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// --- System metrics -----------------------------------------------------------------------------
constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;
constexpr int SM_CXVSCROLL = 2;
constexpr int SM_CYCAPTION = 4;
constexpr int SM_CXBORDER = 5;
constexpr int SM_CXICON = 11;
constexpr int SM_CYICON = 12;
constexpr int SM_CYMENU = 15;
int GetSystemMetrics(int index);
