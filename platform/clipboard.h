// The clipboard: CF_TEXT (Windows-1252) and CF_OEMTEXT (code page 437) offered to other programs
// as text/plain, registered formats offered under a MIME type of their own ("Csv" as text/csv),
// and delayed rendering: a null handle announces a format, and a request for it (from another
// program, or from our own GetClipboardData) reaches the owner as WM_RENDERFORMAT, which answers
// with SetClipboardData. The owner gets WM_RENDERALLFORMATS before it is destroyed.
//
//   [x] OpenClipboard, CloseClipboard, EmptyClipboard, Set/GetClipboardData,
//       IsClipboardFormatAvailable, RegisterClipboardFormat, GetClipboardFormatName,
//       GetClipboardOwner, GetOpenClipboardWindow
//   [x] CF_TEXT, CF_OEMTEXT and registered formats; WM_RENDERFORMAT, WM_RENDERALLFORMATS,
//       WM_DESTROYCLIPBOARD
//   [ ] CF_BITMAP (declared, never offered or read), CF_DIB, CF_METAFILEPICT and the other
//       predefined formats
//   [ ] EnumClipboardFormats, CountClipboardFormats; clipboard viewers (SetClipboardViewer,
//       WM_DRAWCLIPBOARD, WM_CHANGECBCHAIN)
#pragma once

#include "platform/types.h"

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_OEMTEXT = 7;

// Fails while another window of the program has the clipboard open.
BOOL OpenClipboard(HWND hwnd);
BOOL CloseClipboard();
// Makes the window that opened the clipboard its owner, with no data.
BOOL EmptyClipboard();
// The clipboard takes the block (the caller must not free it). A null block announces the format
// for delayed rendering. During WM_RENDERFORMAT the clipboard need not be open.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data);
// The block of the format, owned by the clipboard. Text from another program arrives converted to
// the format's code page, as a block whose size is its length plus one.
HGLOBAL GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// A number from 0xC000 up, the same for the same name (matched without regard to case).
UINT RegisterClipboardFormat(const char* name);
int GetClipboardFormatName(UINT format, char* out, int size);
HWND GetClipboardOwner();
HWND GetOpenClipboardWindow();
