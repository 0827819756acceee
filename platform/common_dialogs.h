// The common dialogs: Open and Save As (Qt's file dialog) with filters, filter index, initial
// directory, default extension, hide-read-only and overwrite prompt; Print (Qt's print dialog:
// the CUPS printers when there are any, a PDF file otherwise) returning a printer device context.
//
//   [x] GetOpenFileName, GetSaveFileName: lpstrFilter, nFilterIndex, lpstrFile and its
//       offsets, lpstrFileTitle, lpstrInitialDir, lpstrTitle, lpstrDefExt; OFN_OVERWRITEPROMPT
//   [x] PrintDlg: PD_RETURNDC, PD_RETURNIC, PD_NOPAGENUMS, PD_NOSELECTION, nCopies,
//       hDevMode and hDevNames blocks; CommDlgExtendedError
//   [ ] OFN_READONLY, OFN_NOCHANGEDIR, OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST (accepted,
//       ignored: Qt's dialog decides), lpstrCustomFilter
//   [ ] PD_SELECTION, PD_PAGENUMS, PD_COLLATE, PD_PRINTTOFILE, PD_PRINTSETUP, PD_RETURNDEFAULT,
//       PD_USEDEVMODECOPIES (accepted, ignored)
//   [ ] hook procedures and custom templates; ChooseColor, ChooseFont, Find and Replace
#pragma once

#include "platform/types.h"

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;

struct OPENFILENAME {
  DWORD lStructSize = sizeof(OPENFILENAME);
  HWND hwndOwner;
  HINSTANCE hInstance;
  // Pairs of texts, each ended by a zero byte, the list ended by a second zero: a description and
  // its patterns ("*.fin", several separated by ";").
  const char* lpstrFilter = nullptr;
  char* lpstrCustomFilter = nullptr;
  DWORD nMaxCustFilter = 0;
  DWORD nFilterIndex = 0;     // 1 for the first pair; set to the pair chosen
  char* lpstrFile = nullptr;  // in: the initial name; out: the full path chosen
  DWORD nMaxFile = 0;
  char* lpstrFileTitle = nullptr;  // out: the name without its directory
  DWORD nMaxFileTitle = 0;
  const char* lpstrInitialDir = nullptr;
  const char* lpstrTitle = nullptr;
  DWORD Flags = 0;
  WORD nFileOffset = 0;               // out: offset of the name in lpstrFile
  WORD nFileExtension = 0;            // out: offset of the extension (0 when none)
  const char* lpstrDefExt = nullptr;  // added when the name chosen has no extension
  LPARAM lCustData = 0;
};

// True when the user chose a file (whose path fits nMaxFile); false on Cancel.
BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNIC = 0x00000200;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_USEDEVMODECOPIES = 0x00040000;

// The block in hDevNames: offsets (from the block's start) of the driver, device and port names.
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};

struct PRINTDLG {
  DWORD lStructSize = sizeof(PRINTDLG);
  HWND hwndOwner;
  HGLOBAL hDevMode;   // out: a block describing the chosen settings (free with GlobalFree)
  HGLOBAL hDevNames;  // out: a DEVNAMES block (free with GlobalFree)
  HDC hDC;            // out with PD_RETURNDC: the printer device context (free with DeleteDC)
  DWORD Flags = 0;
  WORD nFromPage = 0, nToPage = 0, nMinPage = 0, nMaxPage = 0;
  WORD nCopies = 1;
  HINSTANCE hInstance;
};

BOOL PrintDlg(PRINTDLG* pd);
// 0 after success or Cancel; an error code otherwise.
DWORD CommDlgExtendedError();
