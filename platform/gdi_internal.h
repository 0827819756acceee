// Private side of GDI: the drawing objects (brushes, pens, fonts, bitmaps), device contexts and
// their state, the window and printer contexts, and the text drawing shared with fonts.cpp.
#pragma once

#include <QColor>
#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRawFont>
#include <QRegion>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/handle_table.h"
#include "platform/windows.h"

namespace platform_internal {
struct WindowRecord;
struct PrinterJob;
}  // namespace platform_internal

namespace platform_internal {

enum class GdiKind { Brush, Pen, Font, Bitmap };
struct FontData {
  LOGFONT request;
  QString family;  // the face serving it
  BYTE charSet = ANSI_CHARSET;
  // The toolkit's font. A request for a cell height is fitted at the first use, not when the font
  // is made: fitting loads the face's file, and most fonts made are only selected and deleted or
  // asked for their face's name.
  const QFont& qfont() const;
  // The screen metrics and text widths, measured once and shared by every font made from the
  // same request.
  struct Metrics {
    QFont qfont;
    int cellHeight = 0;  // the cell height still to fit qfont's pixel size to, 0 once fitted
    bool measured = false;
    TEXTMETRIC tm;
    std::unordered_map<QString, int> widths;  // bounded: starts afresh when full
    // Whole-pixel advances of the characters a number is written with, 0 where a character's
    // advance is not a whole pixel; measured at the first text of such characters.
    bool advancesMeasured = false;
    std::array<int16_t, 128> advances{};
    std::array<quint32, 128> glyphs{};  // their glyphs in the raw font, for drawing
    std::array<QRectF, 128> inks{};     // and the bounds of the glyphs' ink at the pen position
    std::shared_ptr<QRawFont> raw;
  };
  std::shared_ptr<Metrics> screenMetrics = std::make_shared<Metrics>();
};
// The number of requests realised through fontconfig so far (the same request is realised once).
int FontRealisations();
// The number of fonts fitted to a cell height so far, and how many of them measured the sizes
// they tried on raw copies of the face rather than on toolkit fonts.
int FontFittings();
int RawFontFittings();
// The pixel size, within two of `guess`, whose cell (cellAt) comes closest to `cellHeight`: the
// smaller cell on a tie and the smaller size among equal cells. Cells must not shrink as the
// size grows.
int FitPixelSize(int cellHeight, int guess, const std::function<int(int)>& cellAt);
// The number of faces matched through fontconfig so far.
int FamilyMatches();
// The advance on the screen of `count` bytes of the ANSI character set that are all characters
// a number is written with, -1 for any other text.
int NumberWidth(const FontData& font, const char* text, int count);
// The advance of a text on the screen in a font, measured once per font request and text. A text
// of digits and separators alone is the sum of its characters' advances, with no shaping.
int ScreenTextWidth(const FontData& font, const QString& text);
// The glyphs of a text of digits and separators, placed by their advances from the pen position
// at the origin; false for any other text, which is drawn through shaping. Given an `area` (in
// the run's coordinates), the glyphs whose ink lies wholly outside it are left out: they would
// draw nothing there.
bool NumberGlyphs(const FontData& font, const QString& text, QGlyphRun* run,
                  const QRect* area = nullptr);
struct GdiObject {
  GdiKind kind;
  bool stock = false;
  int selected = 0;  // number of device contexts holding it
  // Brushes.
  enum class BrushStyle { Solid, Hatch, Pattern, Null } brushStyle = BrushStyle::Solid;
  int hatch = 0;
  COLORREF color = 0;  // brushes and pens
  QImage pattern;      // pattern brushes
  // Pens.
  int penStyle = PS_SOLID;
  int penWidth = 0;
  // Fonts.
  FontData font;
  // Bitmaps.
  QImage image;
};
HandleTable<GdiObject>& GdiObjects();
GdiObject* Gdi(uint16_t id);
HFONT MakeFont(const LOGFONT& request, bool stock);
// The font a window draws with (WM_SETFONT's, else the system font).
HFONT WindowFont(WindowRecord* w);
FontData* FontOf(HFONT font);
// Device context of the kinds the layer makes.
enum class DcKind { Window, Memory, Printer, Info };
struct PrinterJob;
struct DcState {
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  HBITMAP bitmap;
  COLORREF textColor = RGB(0, 0, 0);
  COLORREF bkColor = RGB(255, 255, 255);
  int bkMode = OPAQUE;
  UINT textAlign = TA_LEFT | TA_TOP;
  int mapMode = MM_TEXT;
  QPoint windowOrg, windowExt{1, 1}, viewportOrg, viewportExt{1, 1};
  QPoint position;
  QPoint brushOrg;
};
// Where a device context draws, found at its first drawing call and kept while the context
// lives: the surface, the offset of the context's origin in it, the clip, and one painter on it
// for every call (making a painter per call costs more than most of the calls it serves). Window
// contexts draw into their top-level window's image.
struct DcCanvas {
  bool resolved = false;
  bool ok = false;
  QImage* image = nullptr;
  QPainter* printerPainter = nullptr;
  std::unique_ptr<QPainter> painter;  // on `image`, begun by the first call that draws
  uint16_t bitmap = 0;                // memory contexts: the bitmap the surface is
  QPoint origin;
  QRegion clip;
  QRect clipBounds;
  bool clipped = false;
  bool clipChanged = false;        // the painter's clip is not `clip` since a text call set its own
  HWND top;                        // window contexts: the top-level window whose image it is
  QPoint screenOrigin;             // the surface's (0, 0) on the screen, for brush alignment,
  bool screenOriginKnown = false;  // found at the first hatch or pattern drawn
};
struct DeviceContext {
  DcKind kind = DcKind::Window;
  HWND hwnd;
  bool paint = false;
  QRegion paintRegion;  // client coordinates: what BeginPaint opened
  std::shared_ptr<PrinterJob> printer;
  DcState state;
  std::vector<DcState> saved;
  DcCanvas canvas;
};
HandleTable<DeviceContext>& DeviceContexts();
DeviceContext* Dc(HDC hdc);
// Sets one point of a context's state (an origin, an extent, the pen position) and answers the
// old one packed as x in the low word and y in the high word; 0 for no context. An extent is
// left alone in MM_TEXT and when x or y is 0.
DWORD SetStatePoint(HDC hdc, QPoint DcState::*field, int x, int y, bool extent = false);

// --- The GDI service's bookkeeping --------------------------------------------------------------
struct GdiService {
  HandleTable<GdiObject> objects{0x0010};
  HandleTable<DeviceContext> contexts{0x0010};
  uint16_t stock[17] = {};
  HBITMAP defaultBitmap;
  // An image takes one painter at a time: the context whose painter is on it.
  std::unordered_map<const QImage*, uint16_t> painting;
  // The painter of the last window context to end, left begun on its window's image for the
  // next context there: a running program's display is painted by a new context between every
  // two slices, and beginning and ending a painter cost more than most of its paint. It is the
  // image's one painter, ended before any other is begun there and before the image goes, and
  // taken again only while the image keeps the pixels it was begun on, shared with no copy (Qt
  // copies an image being painted on deeply).
  struct Parked {
    const QImage* image = nullptr;
    const uchar* bits = nullptr;
    std::unique_ptr<QPainter> painter;
  } parked;
  int paintersBegun = 0;  // taken by a context, begun or parked
  int paintersMade = 0;   // begun on an image
  // Contexts still open when the program ends keep their painters: the images under them may
  // already be gone, and nothing paints any more.
  ~GdiService();
};
GdiService& GdiState();
uint16_t AddObject(std::unique_ptr<GdiObject> o);
// Makes the stock objects on first use.
void MakeStockObjects();
// A new context's attributes: the black pen, the white brush, the system font.
DcState DefaultState();
// Counts a context's hold on an object (a selected object is not deleted).
void Hold(uint16_t id, int delta);
void HoldState(const DcState& st, int delta);
// a * b / c rounded to the nearest (0 when c is 0).
int MulDivRound(int a, int b, int c);
// Logical to device coordinates by a context's mapping mode, and back; a logical rectangle to the
// device pixels it covers.
QPoint MapPoint(const DcState& s, int x, int y);
QPoint UnmapPoint(const DcState& s, int x, int y);
QRect MapRect(const DcState& s, int l, int t, int r, int b);
HDC MakeWindowDc(HWND hwnd, bool paint, const QRegion& region);
// Ends a context's painter and forgets its surface (found again at its next drawing call): its
// bitmap changed, or the image it draws on is about to be replaced or destroyed.
void ForgetCanvas(DeviceContext* dc);
// The same for every context drawing on `image` or on the window `hwnd` (either may be null).
void ForgetCanvasesOn(const QImage* image, HWND hwnd);
// How many painters device contexts have taken so far, and how many of them were begun afresh
// (the others were parked).
int PaintersBegun();
int PaintersMade();
// Ends the parked painter (on `image` only, when given).
void EndParkedPainter(const QImage* image = nullptr);
HDC MakePrinterDc(std::shared_ptr<PrinterJob> job);
void FillWithBrush(HDC hdc, const QRect& deviceRect, HBRUSH brush);
// Font metrics of a font on a device context's device (the printer's resolution for a printer).
TEXTMETRIC MetricsOf(HFONT font, HDC hdc);
const QFont& QtFontFor(HFONT font, HDC hdc);
// The drawing half of TextOut and DrawText (fonts.cpp lays the lines out): text in the selected
// font and colours at a logical point, aligned by the text alignment; lines in a logical
// rectangle, aligned by the DrawText format.
bool DrawTextAt(HDC hdc, int x, int y, const QString& text);
bool DrawTextLines(HDC hdc, const QRect& logicalRect, bool clip, UINT format,
                   const std::vector<QString>& lines, const std::vector<int>& underlines,
                   int lineHeight);
// The colour Qt should use for a COLORREF.
inline QColor ToQColor(COLORREF c) {
  return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

}  // namespace platform_internal
