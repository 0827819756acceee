// GDI: device contexts (on a window's backing image, on a memory bitmap, on a printer, and
// information contexts), stock and created drawing objects, shapes, text, fonts, mapping modes,
// bit-block transfers with raster operations, bitmaps and device capabilities.
// Text is bytes in the character set of the selected font: Windows-1252 for ANSI fonts, code
// page 437 for OEM fonts, the symbol encoding for symbol fonts.
//
//   [x] GetDC/BeginPaint contexts, CreateCompatibleDC, CreateDC, CreateIC, DeleteDC, SaveDC,
//       RestoreDC, GdiFlush, SettleScreen, GetDeviceCaps
//   [x] stock objects, CreatePen, CreateSolidBrush, CreateHatchBrush, CreatePatternBrush,
//       CreateFont, CreateFontIndirect, LoadBitmap, CreateCompatibleBitmap, SelectObject,
//       DeleteObject, GetObject, SetBrushOrg, UnrealizeObject
//   [x] colours and modes: Set/GetBkMode, Set/GetBkColor, Set/GetTextColor, Set/GetTextAlign,
//       GetNearestColor; SetMapMode with window and viewport origins and extents, LPtoDP, DPtoLP
//   [x] FillRect, FrameRect, Rectangle, Ellipse, Polygon, Polyline, MoveTo, LineTo, SetPixel,
//       GetPixel, PatBlt, BitBlt, StretchBlt with raster operations
//   [x] TextOut, DrawText, GetTextExtent, GetTextExtentPoint, GetTextMetrics, GetTextFace
//   [ ] palettes (CreatePalette, SelectPalette, RealizePalette): the screen is true colour
//   [ ] regions and clipping calls (CreateRectRgn, SelectClipRgn, IntersectClipRect)
//   [ ] Arc, Pie, Chord, RoundRect, ExtTextOut, GrayString, DrawFocusRect, InvertRect
//   [ ] device-independent bitmaps (SetDIBits, StretchDIBits) and metafiles
#pragma once

#include "platform/types.h"

// --- Stock objects ------------------------------------------------------------------------------
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int SYSTEM_FIXED_FONT = 16;
HGDIOBJ GetStockObject(int index);

// --- Pens and brushes ---------------------------------------------------------------------------
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;
constexpr int HS_HORIZONTAL = 0;
constexpr int HS_VERTICAL = 1;
constexpr int HS_FDIAGONAL = 2;
constexpr int HS_BDIAGONAL = 3;
constexpr int HS_CROSS = 4;
constexpr int HS_DIAGCROSS = 5;

// A pen of width 0 draws one pixel wide whatever the mapping.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Hatch lines in `color`; the gaps take the background colour in OPAQUE mode.
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
// A brush that tiles the bitmap (copied: the bitmap may be deleted afterwards).
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// Each SelectObject answers the object of the same kind that was selected before.
HBRUSH SelectObject(HDC hdc, HBRUSH brush);
HPEN SelectObject(HDC hdc, HPEN pen);
HFONT SelectObject(HDC hdc, HFONT font);
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Stock objects are never deleted; deleting an object that is still selected fails.
BOOL DeleteObject(HGDIOBJ object);
// Brush origin, relative to the device context's origin; answers the old one (x low word).
DWORD SetBrushOrg(HDC hdc, int x, int y);
BOOL UnrealizeObject(HBRUSH brush);

// --- Attributes ---------------------------------------------------------------------------------
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr UINT TA_NOUPDATECP = 0;
constexpr UINT TA_UPDATECP = 1;
constexpr UINT TA_LEFT = 0;
constexpr UINT TA_RIGHT = 2;
constexpr UINT TA_CENTER = 6;
constexpr UINT TA_TOP = 0;
constexpr UINT TA_BOTTOM = 8;
constexpr UINT TA_BASELINE = 24;
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
COLORREF GetNearestColor(HDC hdc, COLORREF color);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);

// --- Mapping ------------------------------------------------------------------------------------
// device = (logical - window origin) * viewport extent / window extent + viewport origin; only
// MM_TEXT (one to one) and the two scalable modes are offered.
constexpr int MM_TEXT = 1;
constexpr int MM_ISOTROPIC = 7;
constexpr int MM_ANISOTROPIC = 8;
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
DWORD SetWindowOrg(HDC hdc, int x, int y);
DWORD SetWindowExt(HDC hdc, int x, int y);
DWORD SetViewportOrg(HDC hdc, int x, int y);
DWORD SetViewportExt(HDC hdc, int x, int y);
BOOL LPtoDP(HDC hdc, POINT* points, int count);
BOOL DPtoLP(HDC hdc, POINT* points, int count);

// --- Shapes -------------------------------------------------------------------------------------
// Rectangles exclude their right and bottom edges, as everywhere in the layer.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Outline with the pen, interior with the brush (alternate filling).
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// Answers the old position (x low word, y high word).
DWORD MoveTo(HDC hdc, int x, int y);
// Draws from the current position up to, not including, the end point.
BOOL LineTo(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
// The colour at a device point; CLR_INVALID outside the surface.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
COLORREF GetPixel(HDC hdc, int x, int y);

// --- Text ---------------------------------------------------------------------------------------
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_EXPANDTABS = 0x0040;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_EXTERNALLEADING = 0x0200;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
// Draws `count` bytes (-1: up to the terminator) at the point, aligned by SetTextAlign.
BOOL TextOut(HDC hdc, int x, int y, const char* text, int count);
// Draws text formatted in a rectangle; "&" underlines the next character ("&&" is one "&")
// unless DT_NOPREFIX. DT_CALCRECT measures only: it sets the rectangle's right and bottom.
// Answers the height of the text drawn.
int DrawText(HDC hdc, const char* text, int count, RECT* rect, UINT format);
// Width in the low word, height in the high word.
DWORD GetTextExtent(HDC hdc, const char* text, int count);
BOOL GetTextExtentPoint(HDC hdc, const char* text, int count, SIZE* size);

// --- Fonts --------------------------------------------------------------------------------------
constexpr int LF_FACESIZE = 32;
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SYMBOL_CHARSET = 2;
constexpr BYTE OEM_CHARSET = 255;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE DRAFT_QUALITY = 1;
constexpr BYTE PROOF_QUALITY = 2;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr BYTE FF_DONTCARE = 0x00;
constexpr BYTE FF_ROMAN = 0x10;
constexpr BYTE FF_SWISS = 0x20;
constexpr BYTE FF_MODERN = 0x30;
constexpr BYTE FF_SCRIPT = 0x40;
constexpr BYTE FF_DECORATIVE = 0x50;
// In tmPitchAndFamily: set for a variable-pitch font.
constexpr BYTE TMPF_FIXED_PITCH = 0x01;

// A font request. lfHeight < 0 asks for a character height of -lfHeight pixels, lfHeight > 0
// for a cell height (character plus internal leading), 0 for a default size.
struct LOGFONT {
  int16_t lfHeight = 0;
  int16_t lfWidth = 0;
  int16_t lfEscapement = 0;
  int16_t lfOrientation = 0;
  int16_t lfWeight = 0;
  BYTE lfItalic = 0;
  BYTE lfUnderline = 0;
  BYTE lfStrikeOut = 0;
  BYTE lfCharSet = 0;
  BYTE lfOutPrecision = 0;
  BYTE lfClipPrecision = 0;
  BYTE lfQuality = 0;
  BYTE lfPitchAndFamily = 0;
  char lfFaceName[LF_FACESIZE] = {};
};

struct TEXTMETRIC {
  int16_t tmHeight = 0;  // cell height: ascent + descent
  int16_t tmAscent = 0;
  int16_t tmDescent = 0;
  int16_t tmInternalLeading = 0;  // cell height - character height
  int16_t tmExternalLeading = 0;
  int16_t tmAveCharWidth = 0;
  int16_t tmMaxCharWidth = 0;
  int16_t tmWeight = 0;
  BYTE tmItalic = 0;
  BYTE tmUnderlined = 0;
  BYTE tmStruckOut = 0;
  BYTE tmFirstChar = 0;
  BYTE tmLastChar = 0;
  BYTE tmDefaultChar = 0;
  BYTE tmBreakChar = 0;
  BYTE tmPitchAndFamily = 0;
  BYTE tmCharSet = 0;
  int16_t tmOverhang = 0;
  int16_t tmDigitizedAspectX = 0;
  int16_t tmDigitizedAspectY = 0;
};

// The face is found through fontconfig ("Arial" is served by Liberation Sans, "Symbol" by a
// symbol-encoded face); a face that is not installed is replaced by the nearest one, whose name
// GetTextFace then reports. The character set served is SYMBOL_CHARSET exactly when the face
// found is symbol-encoded.
HFONT CreateFontIndirect(const LOGFONT* font);
HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                 BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision,
                 BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily, const char* face);
BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* metrics);
// Copies the name of the face actually serving the selected font; answers its length.
int GetTextFace(HDC hdc, int size, char* out);

// --- Bitmaps ------------------------------------------------------------------------------------
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;
// Destination AND pattern.
constexpr DWORD DPa = 0x00A000C9;

struct BITMAP {
  int16_t bmType = 0;
  int16_t bmWidth = 0;
  int16_t bmHeight = 0;
  int16_t bmWidthBytes = 0;
  BYTE bmPlanes = 1;
  BYTE bmBitsPixel = 32;
  void* bmBits = nullptr;
};

// A bitmap of the program's resources by name (matched without regard to case); null when none.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name);
// A bitmap of the device's format; its pixels start black.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// A bitmap of width x height units at the resolution of `hdc`'s surface (more pixels than units
// on a HiDPI screen): a picture drawn into it and copied back to `hdc` with BitBlt has the very
// pixels of the same drawing made on `hdc` itself.
HBITMAP CreateDeviceBitmap(HDC hdc, int width, int height);
// The device pixels per unit of `hdc`'s surface, in hundredths (100 but on a HiDPI screen).
int GetDeviceScale(HDC hdc);
// A memory device context; it draws on the bitmap selected into it (a 1 x 1 one at first).
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
// Fills a BITMAP (for a bitmap) or a LOGFONT (for a font); answers the bytes written.
int GetObject(HGDIOBJ object, int size, void* out);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop);
// Raster operations with the selected brush only (PATCOPY, PATINVERT, DSTINVERT, BLACKNESS,
// WHITENESS, DPa).
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);

// --- Device contexts and capabilities -----------------------------------------------------------
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMCOLORS = 24;
constexpr int RASTERCAPS = 38;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
// An information context for "DISPLAY" (capabilities and metrics, no drawing).
HDC CreateIC(const char* driver, const char* device, const char* output, const void* initData);
HDC CreateDC(const char* driver, const char* device, const char* output, const void* initData);
// Screen: size and pixels per inch of the primary screen; NUMCOLORS is the number of colours
// capped to 32767, so a true-colour screen reports more than 256 (never -1).
int GetDeviceCaps(HDC hdc, int index);

// Puts what has been drawn so far on the screen at once. Drawing otherwise reaches the screen the
// next time the program takes events, which a wait that takes none (a key shown pressed for a
// moment) would never let happen.
BOOL GdiFlush();
// Waits until the screen has taken what was put on it, so that the next drawing put on the screen
// need not wait for it: for a wait that takes no events, after what it shows is on the screen.
void SettleScreen();
