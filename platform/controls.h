// The standard control classes: "BUTTON" (push, default push, owner-drawn, group box), "STATIC"
// (left, right, centred, frames and rectangles), "EDIT" (single line) and "LISTBOX". They report
// to their parent with WM_COMMAND (control id in wParam, the control in the low word of lParam,
// the notification in the high word), ask it for colours with WM_CTLCOLOR and, when owner-drawn,
// for their picture with WM_DRAWITEM.
//
//   [x] BUTTON: BS_PUSHBUTTON, BS_DEFPUSHBUTTON, BS_GROUPBOX, BS_OWNERDRAW; BM_GETSTATE,
//       BM_SETSTATE, BM_SETSTYLE; BN_CLICKED
//   [x] STATIC: SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE, SS_LEFTNOWORDWRAP, SS_NOPREFIX,
//       SS_ICON, the black, grey and white rectangles and frames
//   [x] EDIT (one line): ES_LEFT, ES_CENTER, ES_RIGHT, ES_READONLY; EM_GETSEL, EM_SETSEL,
//       EM_LIMITTEXT; EN_SETFOCUS, EN_KILLFOCUS, EN_CHANGE
//   [x] LISTBOX: LBS_SORT; LB_ADDSTRING, LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT,
//       LB_SETCURSEL, LB_GETCURSEL, LB_GETTEXT, LB_GETTEXTLEN, LB_GETCOUNT
//   [x] WM_CTLCOLOR for buttons, statics, edits, list boxes and dialogs; WM_DRAWITEM
//   [ ] check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX are drawn as push buttons; BM_GETCHECK and
//       BM_SETCHECK answer 0), radio buttons, BS_3STATE; BN_DOUBLECLICKED
//   [ ] ES_UPPERCASE, ES_AUTOHSCROLL (declared, ignored), multi-line edits, EM_REPLACESEL,
//       EM_UNDO, EM_GETLINE, WM_CUT/WM_COPY/WM_PASTE/WM_CLEAR as messages, EN_MAXTEXT
//   [ ] LBS_NOTIFY (declared, ignored): no LBN_SELCHANGE or LBN_DBLCLK; multiple selection,
//       LB_FINDSTRING, LB_SELECTSTRING, LB_SETTOPINDEX
//   [ ] COMBOBOX and SCROLLBAR classes; ODS_GRAYED and ODS_CHECKED are never set
#pragma once

#include "platform/types.h"
#include "platform/window.h"

// --- Buttons ------------------------------------------------------------------------------------
constexpr DWORD BS_PUSHBUTTON = 0x00;
constexpr DWORD BS_DEFPUSHBUTTON = 0x01;
constexpr DWORD BS_CHECKBOX = 0x02;
constexpr DWORD BS_AUTOCHECKBOX = 0x03;
constexpr DWORD BS_GROUPBOX = 0x07;
constexpr DWORD BS_OWNERDRAW = 0x0B;
constexpr UINT BM_GETCHECK = WM_USER + 0;
constexpr UINT BM_SETCHECK = WM_USER + 1;
constexpr UINT BM_GETSTATE = WM_USER + 2;
// wParam nonzero: show the button pressed (an owner-drawn button gets WM_DRAWITEM, ODA_SELECT).
constexpr UINT BM_SETSTATE = WM_USER + 3;
// wParam the new style (BS_PUSHBUTTON or BS_DEFPUSHBUTTON), lParam nonzero to redraw.
constexpr UINT BM_SETSTYLE = WM_USER + 4;
constexpr WORD BN_CLICKED = 0;
// Answer bit of BM_GETSTATE while pressed.
constexpr LRESULT BST_PUSHED = 0x0004;
constexpr LRESULT BST_FOCUS = 0x0008;

// --- Owner drawing ------------------------------------------------------------------------------
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_GRAYED = 0x0002;
constexpr UINT ODS_DISABLED = 0x0004;
constexpr UINT ODS_CHECKED = 0x0008;
constexpr UINT ODS_FOCUS = 0x0010;
// lParam of WM_DRAWITEM. hDC draws on the button only, in its client coordinates.
struct DRAWITEMSTRUCT {
  UINT CtlType = 0;
  UINT CtlID = 0;
  UINT itemID = 0;
  UINT itemAction = 0;
  UINT itemState = 0;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  DWORD itemData = 0;
};

// --- Statics ------------------------------------------------------------------------------------
constexpr DWORD SS_LEFT = 0x00;
constexpr DWORD SS_CENTER = 0x01;
constexpr DWORD SS_RIGHT = 0x02;
constexpr DWORD SS_ICON = 0x03;
constexpr DWORD SS_BLACKRECT = 0x04;
constexpr DWORD SS_GRAYRECT = 0x05;
constexpr DWORD SS_WHITERECT = 0x06;
constexpr DWORD SS_BLACKFRAME = 0x07;
constexpr DWORD SS_GRAYFRAME = 0x08;
constexpr DWORD SS_WHITEFRAME = 0x09;
constexpr DWORD SS_SIMPLE = 0x0B;
constexpr DWORD SS_LEFTNOWORDWRAP = 0x0C;
constexpr DWORD SS_NOPREFIX = 0x80;

// --- Edit fields --------------------------------------------------------------------------------
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_CENTER = 0x0001;
constexpr DWORD ES_RIGHT = 0x0002;
constexpr DWORD ES_UPPERCASE = 0x0008;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr DWORD ES_READONLY = 0x0800;
// lParam: start in the low word, end in the high word (end 0xFFFF or -1: to the end).
constexpr UINT EM_GETSEL = WM_USER + 0;
constexpr UINT EM_SETSEL = WM_USER + 1;
// wParam the greatest number of characters (0: the largest the field takes).
constexpr UINT EM_LIMITTEXT = WM_USER + 21;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
constexpr WORD EN_MAXTEXT = 0x0501;

// --- List boxes ---------------------------------------------------------------------------------
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// Several lines may be selected: a click selects one, Shift and Ctrl extend the selection.
constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
constexpr DWORD LBS_STANDARD = 0x00A00003;
// lParam a text; answers the index of the new line, LB_ERR or LB_ERRSPACE. A list holds at most
// 32767 lines, so that every index fits the 16-bit answers.
constexpr UINT LB_ADDSTRING = WM_USER + 1;
constexpr UINT LB_INSERTSTRING = WM_USER + 2;
constexpr UINT LB_DELETESTRING = WM_USER + 3;
constexpr UINT LB_RESETCONTENT = WM_USER + 5;
constexpr UINT LB_SETCURSEL = WM_USER + 7;
constexpr UINT LB_GETCURSEL = WM_USER + 9;
constexpr UINT LB_GETTEXT = WM_USER + 10;
constexpr UINT LB_GETTEXTLEN = WM_USER + 11;
constexpr UINT LB_GETCOUNT = WM_USER + 12;
// wParam TRUE to select, FALSE to deselect, lParam the line or -1 for every line.
constexpr UINT LB_SETSEL = WM_USER + 6;
constexpr UINT LB_GETSELCOUNT = WM_USER + 17;
// wParam the room of the array, lParam an int16_t array: the selected lines in order; answers
// how many were written.
constexpr UINT LB_GETSELITEMS = WM_USER + 18;
// Scrolls so that line wParam is at the top, or as near as the list allows.
constexpr UINT LB_SETTOPINDEX = WM_USER + 24;
constexpr LRESULT LB_OKAY = 0;
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
constexpr int kListBoxMaxLines = 32767;

// --- Colours ------------------------------------------------------------------------------------
// High word of WM_CTLCOLOR's lParam (the low word is the control, wParam its device context).
// The parent answers a brush for the background and may set the text colour, background colour
// and mode in the device context; 0 asks for the default colours.
constexpr WORD CTLCOLOR_MSGBOX = 0;
constexpr WORD CTLCOLOR_EDIT = 1;
constexpr WORD CTLCOLOR_LISTBOX = 2;
constexpr WORD CTLCOLOR_BTN = 3;
constexpr WORD CTLCOLOR_DLG = 4;
constexpr WORD CTLCOLOR_SCROLLBAR = 5;
constexpr WORD CTLCOLOR_STATIC = 6;
