// Menus and accelerators: menus as C++ data (popups, items with "\t" accelerator text and "&"
// mnemonics, separators), the menu bar of a window, the menu messages (WM_INITMENU,
// WM_INITMENUPOPUP, WM_MENUSELECT, WM_ENTERIDLE while a menu is open), item states, and
// accelerator tables applied to key messages by TranslateAccelerator.
//
//   [x] LoadMenu, LoadMenuIndirect, CreateMenu, CreatePopupMenu, AppendMenu, DestroyMenu,
//       SetMenu, GetMenu, GetSubMenu, GetMenuItemCount, GetMenuItemID, EnableMenuItem,
//       CheckMenuItem, GetMenuState, DeleteMenu, DrawMenuBar, EndMenu, GetSystemMenu
//   [x] MF_BYCOMMAND, MF_BYPOSITION, MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_POPUP,
//       MF_SEPARATOR; WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT, WM_ENTERIDLE
//   [x] LoadAccelerators, CreateAcceleratorTable, DestroyAcceleratorTable,
//       TranslateAccelerator: FVIRTKEY with exact FSHIFT, FCONTROL and FALT, or a character
//   [ ] InsertMenu, ModifyMenu, TrackPopupMenu, bitmap and owner-drawn items, WM_MENUCHAR
//   [ ] FNOINVERT, MF_SYSMENU (declared, ignored: no menu is highlighted by an accelerator)
#pragma once

#include "platform/types.h"
#include "platform/window.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
// In a menu table: the last entry of its level.
constexpr UINT MF_END = 0x0080;
// In WM_MENUSELECT: the item is in the system menu; flags 0xFFFF with menu 0: the menu closed.
constexpr UINT MF_SYSMENU = 0x2000;

// A menu as data: entries in order; an MF_POPUP entry is followed by the entries of its popup,
// and MF_END marks the last entry of each level (the table of the menu bar ends with it too).
struct MenuEntry {
  UINT flags;
  WORD id;  // command identifier (ignored for popups and separators)
  const char* text;
};
struct MenuTemplate {
  const char* name;  // resource name, matched without regard to case
  const MenuEntry* entries;
  int count;
};

HMENU LoadMenu(HINSTANCE instance, const char* name);
HMENU LoadMenuIndirect(const MenuTemplate* menu);
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL AppendMenu(HMENU menu, UINT flags, UINT idOrPopup, const char* text);
BOOL DestroyMenu(HMENU menu);
// The menu bar of a top-level window. A menu item chosen sends WM_COMMAND (id, lParam 0).
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
UINT GetMenuItemID(HMENU menu, int position);
// Answer the previous state, or -1 when the item does not exist.
int EnableMenuItem(HMENU menu, UINT item, UINT flags);
int CheckMenuItem(HMENU menu, UINT item, UINT flags);
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL DrawMenuBar(HWND hwnd);
// Closes the open menu, if any.
void EndMenu();
// Shows `menu` as a pop-up at the screen point (x, y) and waits until it closes; the item
// chosen sends WM_COMMAND (id, lParam 0) to `owner`. `flags` and `reserved` are not used.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner,
                    const RECT* ignored);
// The window's system menu: SC_CLOSE, SC_MINIMIZE and SC_RESTORE items whose states the layer
// honours (a grayed SC_CLOSE keeps the window's close button from closing it). `revert`
// restores the defaults and answers null.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// --- Accelerators -------------------------------------------------------------------------------
constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;
// One entry: with FVIRTKEY `key` is a virtual key matched on WM_KEYDOWN with exactly the Shift,
// Ctrl and Alt states given; without it `key` is a character matched on WM_CHAR.
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};
struct AcceleratorTemplate {
  const char* name;  // a name, or MAKEINTRESOURCE(number)
  const ACCEL* entries;
  int count;
};
HACCEL LoadAccelerators(HINSTANCE instance, const char* name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// When the key message matches an entry, sends WM_COMMAND (cmd, MAKELPARAM(0, 1)) to `hwnd`
// and answers true; the message is then not to be translated or dispatched.
int TranslateAccelerator(HWND hwnd, HACCEL table, const MSG* msg);
