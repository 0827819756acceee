// Printing: the printer device context's escapes (abort procedure, start document, new page, end
// document) and their function forms. Pages are painted with QPainter on the printer; page size,
// resolution and font metrics come from the printer (GetDeviceCaps, GetTextMetrics).
//
//   [x] Escape: SETABORTPROC, STARTDOC, NEWFRAME, ENDDOC, ABORTDOC; SetAbortProc, StartDoc
//       (lpszDocName, lpszOutput), StartPage, EndPage, EndDoc, AbortDoc; SP_ error codes
//   [ ] the other escapes (QUERYESCSUPPORT, NEXTBAND and banding, GETPHYSPAGESIZE,
//       GETPRINTINGOFFSET, SETCOPYCOUNT); ResetDC, device modes beyond PrintDlg's block
#pragma once

#include "platform/types.h"

constexpr int NEWFRAME = 1;
constexpr int ABORTDOC = 2;
constexpr int SETABORTPROC = 9;
constexpr int STARTDOC = 10;
constexpr int ENDDOC = 11;
constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;
constexpr int SP_OUTOFDISK = -4;

// Called while a page goes out; false ends the document (the escape then answers SP_APPABORT).
using ABORTPROC = BOOL (*)(HDC, int code);

// SETABORTPROC: in = the ABORTPROC. STARTDOC: in = the document name (count bytes). NEWFRAME:
// ends the page (the abort procedure runs first). ENDDOC, ABORTDOC. Answers a positive value on
// success, an SP_ code on failure.
int Escape(HDC hdc, int escape, int count, const void* in, void* out);

struct DOCINFO {
  int cbSize = sizeof(DOCINFO);
  const char* lpszDocName = nullptr;
  const char* lpszOutput = nullptr;
};
int SetAbortProc(HDC hdc, ABORTPROC proc);
int StartDoc(HDC hdc, const DOCINFO* info);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
