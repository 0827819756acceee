// GDI device contexts and mapping: the handle tables of drawing objects and contexts, window
// contexts on a window's backing image (its top-level window's image, clipped to the window),
// memory contexts on a bitmap, printer and information contexts; the drawing attributes, saving
// and restoring them, the mapping modes, and device capabilities.
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/gdi_internal.h"
#include "platform/plugins/print_plugin_internal.h"
#include "platform/printing_internal.h"
#include "platform/test_hooks_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {

// Holds the state that every drawing call shares: one service, built on first use, with the tables
// of objects and contexts, the stock objects and a single parked painter. Contexts start from
// DefaultState, take a hold on each object their state names, and enter the table, whose id
// becomes the handle. Calls look the context up by that handle and read or change its DcState, and
// MapPoint turns logical into device coordinates through it. SaveDC, RestoreDC and DeleteDC must
// keep the holds balanced with the states that exist, and a canvas must be forgotten before its
// image or context goes.
GdiService& GdiState() {
  static GdiService service;
  return service;
}

// Releases the painters without destroying them: this runs during static destruction, when Qt and
// the images they paint on may already be gone, and ending a painter then would touch both.
GdiService::~GdiService() {
  for (const auto& [id, dc] : contexts.All()) {
    (void)id;
    (void)dc->canvas.painter.release();
  }
  (void)parked.painter.release();
}

// A null image ends whatever painter is parked; otherwise only one parked on that very image is
// ended. The painter goes before the record is cleared, so the image pointer and the painter never
// disagree.
void EndParkedPainter(const QImage* image) {
  GdiService::Parked& p = GdiState().parked;
  if (!p.painter || (image && p.image != image)) return;
  p.painter.reset();
  p = GdiService::Parked();
}

// Detaches a context from its surface and leaves it an empty canvas. A window context hands its
// painter on to the parking place, while other kinds end theirs here.
void ForgetCanvas(DeviceContext* dc) {
  DcCanvas& c = dc->canvas;
  if (c.painter) {
    GdiState().painting.erase(c.image);
    // A window context's painter waits for the next context on the window's image. One still
    // parked at the end is ended while its image and Qt are there: with the application, or
    // before the layer's own records go at exit when the application outlives them.
    if (dc->kind == DcKind::Window && c.image) {
      // Registered once, on the first parking. GdiState() has already been called above, so the
      // service was built before this atexit handler was registered, and the handler therefore
      // runs before the service's destructor.
      static const bool endsInTime = [] {
        qAddPostRoutine([] { EndParkedPainter(); });
        std::atexit([] { EndParkedPainter(); });
        return true;
      }();
      (void)endsInTime;
      // There is one parking place, so the painter that holds it is ended before the new one moves
      // in.
      EndParkedPainter();
      GdiService::Parked& p = GdiState().parked;
      p.image = c.image;
      p.bits = c.image->constBits();
      p.painter = std::move(c.painter);
    }
    // Ends the painter of a memory or printer context; for a window context that was just parked,
    // the pointer is already empty and nothing happens.
    c.painter.reset();
  }
  c = DcCanvas();
}

// Either argument may be null and then matches nothing. Call it while the image still exists,
// because ending a painter touches its image.
void ForgetCanvasesOn(const QImage* image, HWND hwnd) {
  for (const auto& [id, dc] : GdiState().contexts.All()) {
    (void)id;
    if ((image && dc->canvas.image == image) || (hwnd && dc->hwnd == hwnd)) ForgetCanvas(dc.get());
  }
  // This has to follow the loop: forgetting a window context there may just have parked a painter
  // on this same image.
  if (image) EndParkedPainter(image);
}

int PaintersBegun() {
  return GdiState().paintersBegun;
}

int PaintersMade() {
  return GdiState().paintersMade;
}

// The stock objects must exist before their handles are read. The state returned holds nothing
// yet; a caller adds its own changes and then calls HoldState once.
DcState DefaultState() {
  MakeStockObjects();
  DcState st;
  st.pen = HPEN(GdiState().stock[BLACK_PEN]);
  st.brush = HBRUSH(GdiState().stock[WHITE_BRUSH]);
  st.font = HFONT(GdiState().stock[SYSTEM_FONT]);
  return st;
}

// Counts how many current and saved states name an object. A null or unknown id is ignored, and
// the count stops at zero.
void Hold(uint16_t id, int delta) {
  if (GdiObject* o = Gdi(id)) o->selected = std::max(0, o->selected + delta);
}

void HoldState(const DcState& st, int delta) {
  Hold(st.pen.id, delta);
  Hold(st.brush.id, delta);
  Hold(st.font.id, delta);
  Hold(st.bitmap.id, delta);
}

// Computes a * b / c rounded to nearest, with halves away from zero: 5 * 1 / 2 gives 3 and -5 * 1
// / 2 gives -3. The product is formed in double so that it cannot overflow an int, and a zero
// divisor answers 0.
int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  double v = static_cast<double>(a) * b / c;
  return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

// MM_TEXT only shifts and ignores the extents. In the other modes, window origin 10, window extent
// 2, viewport extent 3 and viewport origin 0 take x = 15 to 5 * 3 / 2 = 7.5, rounded to 8.
QPoint MapPoint(const DcState& s, int x, int y) {
  if (s.mapMode == MM_TEXT) {
    return QPoint(x - s.windowOrg.x() + s.viewportOrg.x(), y - s.windowOrg.y() + s.viewportOrg.y());
  }
  return QPoint(
      MulDivRound(x - s.windowOrg.x(), s.viewportExt.x(), s.windowExt.x()) + s.viewportOrg.x(),
      MulDivRound(y - s.windowOrg.y(), s.viewportExt.y(), s.windowExt.y()) + s.viewportOrg.y());
}

// The inverse of MapPoint, with the extents and origins swapped. Rounding can lose a unit when the
// viewport extent is the smaller: at 1 to 2, logical 1 maps to device 1, which comes back as 2.
QPoint UnmapPoint(const DcState& s, int x, int y) {
  if (s.mapMode == MM_TEXT) {
    return QPoint(x - s.viewportOrg.x() + s.windowOrg.x(), y - s.viewportOrg.y() + s.windowOrg.y());
  }
  return QPoint(
      MulDivRound(x - s.viewportOrg.x(), s.windowExt.x(), s.viewportExt.x()) + s.windowOrg.x(),
      MulDivRound(y - s.viewportOrg.y(), s.windowExt.y(), s.viewportExt.y()) + s.windowOrg.y());
}

// The corners are sorted because extents of opposite sign mirror the rectangle. One is taken off
// right and bottom because QRect's corner points are inclusive: 0 to 10 in MM_TEXT becomes 0 to 9,
// ten pixels wide.
QRect MapRect(const DcState& s, int l, int t, int r, int b) {
  QPoint a = MapPoint(s, l, t), c = MapPoint(s, r, b);
  return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
               QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
}

HandleTable<GdiObject>& GdiObjects() {
  return GdiState().objects;
}
GdiObject* Gdi(uint16_t id) {
  return id ? GdiState().objects.Get(id) : nullptr;
}
HandleTable<DeviceContext>& DeviceContexts() {
  return GdiState().contexts;
}
DeviceContext* Dc(HDC hdc) {
  return hdc ? GdiState().contexts.Get(hdc.id) : nullptr;
}

// A window's own font replaces the system font unless the window is of the Custom kind. The holds
// are taken after that choice, so that they count the font really selected and DeleteDC releases
// the same one.
HDC MakeWindowDc(HWND hwnd, bool paint, const QRegion& region) {
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DcKind::Window;
  dc->hwnd = hwnd;
  dc->paint = paint;
  dc->paintRegion = region;
  dc->state = DefaultState();
  if (WindowRecord* w = Win(hwnd)) {
    if (w->font && w->kind != ControlKind::Custom) dc->state.font = w->font;
  }
  HoldState(dc->state, 1);
  return HDC(GdiState().contexts.Add(std::move(dc)));
}

// The job must not be null, though its printer may be; the resolution of 300 set beforehand then
// stands.
HDC MakePrinterDc(std::shared_ptr<PrinterJob> job) {
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DcKind::Printer;
  dc->printer = std::move(job);
  dc->state = DefaultState();
  // The printer's own font: 10-point fixed pitch, so that text laid out in columns of spaces
  // stays in its columns.
  PrinterFacts facts;
  facts.resolution = 300;
  if (dc->printer->printer) Printing()->describe(dc->printer->printer, &facts);
  const int dpi = facts.resolution;
  LOGFONT lf;
  // Ten points are 10/72 inch, and adding 36 rounds to the nearest pixel: at 300 dpi, 3036 / 72
  // gives 42. The minus sign asks for a character height instead of a cell height.
  lf.lfHeight = static_cast<int16_t>(-(10 * dpi + 36) / 72);
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Liberation Mono");
  dc->state.font = MakeFont(lf, true);
  HoldState(dc->state, 1);
  return HDC(GdiState().contexts.Add(std::move(dc)));
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Attributes ---------------------------------------------------------------------------------

#define DC_ATTRIBUTE(Type, Setter, Getter, field) \
  Type Setter(HDC hdc, Type value) {              \
    DeviceContext* dc = Dc(hdc);                  \
    if (!dc) return 0;                            \
    Type old = dc->state.field;                   \
    dc->state.field = value;                      \
    return old;                                   \
  }                                               \
  Type Getter(HDC hdc) {                          \
    DeviceContext* dc = Dc(hdc);                  \
    return dc ? dc->state.field : 0;              \
  }
// Each line makes a setter that answers the old value and a getter; both answer 0 for an unknown
// context. Values are stored unchecked, and since they live in DcState, SaveDC and RestoreDC cover
// them.
DC_ATTRIBUTE(int, SetBkMode, GetBkMode, bkMode)
DC_ATTRIBUTE(COLORREF, SetTextColor, GetTextColor, textColor)
DC_ATTRIBUTE(COLORREF, SetBkColor, GetBkColor, bkColor)
DC_ATTRIBUTE(UINT, SetTextAlign, GetTextAlign, textAlign)
#undef DC_ATTRIBUTE

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  int colors = GetDeviceCaps(hdc, NUMCOLORS);
  // With more than 256 colours the request itself is the answer, less its high byte.
  if (colors > 256) return color & 0xFFFFFF;
  if (colors <= 2) {
    // The weights add up to 100, so the brightness stays within 0 to 255. Pure green gives 150 and
    // becomes white; pure red gives 76 and becomes black.
    int lum = (GetRValue(color) * 30 + GetGValue(color) * 59 + GetBValue(color) * 11) / 100;
    return lum >= 128 ? RGB(255, 255, 255) : RGB(0, 0, 0);
  }
  static const COLORREF kVga[16] = {
      RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
      RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
      RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
      RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
  COLORREF best = kVga[0];
  int bestDistance = 1 << 30;
  for (COLORREF c : kVga) {
    int dr = GetRValue(c) - GetRValue(color), dg = GetGValue(c) - GetGValue(color),
        db = GetBValue(c) - GetBValue(color);
    int d = dr * dr + dg * dg + db * db;
    // The strict comparison keeps the earlier entry on a tie: RGB(64, 0, 0) is equally far from
    // black and from RGB(128, 0, 0), and answers black.
    if (d < bestDistance) bestDistance = d, best = c;
  }
  return best;
}

// The copy takes its own holds, so an object stays held while only a saved state names it. The
// answer is the new depth, counted from 1, which RestoreDC accepts; 0 means failure.
int SaveDC(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0;
  dc->saved.push_back(dc->state);
  HoldState(dc->state, 1);
  return static_cast<int>(dc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || dc->saved.empty()) return FALSE;
  // A negative number counts back from the latest save, a positive one is a level from SaveDC.
  // With three saved, -1 picks index 2 and 2 picks index 1; 0 falls out of range and fails.
  int index = saved < 0 ? static_cast<int>(dc->saved.size()) + saved : saved - 1;
  if (index < 0 || index >= static_cast<int>(dc->saved.size())) return FALSE;
  HoldState(dc->state, -1);
  // The canvas belongs to the bitmap selected until now, so it is dropped before another bitmap
  // takes its place.
  if (dc->state.bitmap != dc->saved[index].bitmap) ForgetCanvas(dc);
  dc->state = dc->saved[index];
  // The restored state's holds pass to the current state and are not released; only the states
  // saved after it give theirs up. Restoring level 2 of 3 releases the third and leaves one saved.
  for (size_t k = index + 1; k < dc->saved.size(); ++k)
    HoldState(dc->saved[k], -1);
  dc->saved.resize(index);
  return TRUE;
}

// --- Mapping ------------------------------------------------------------------------------------

int SetMapMode(HDC hdc, int mode) {
  DeviceContext* dc = Dc(hdc);
  // An unsupported mode changes nothing and answers 0. A change of mode leaves origins and extents
  // as they are.
  if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) return 0;
  int old = dc->state.mapMode;
  dc->state.mapMode = mode;
  return old;
}

int GetMapMode(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  return dc ? dc->state.mapMode : 0;
}

DWORD platform_internal::SetStatePoint(HDC hdc, QPoint DcState::*field, int x, int y, bool extent) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0;
  // Extents are refused in MM_TEXT, so a scalable mode must be set first. Zero is refused because
  // extents serve as divisors in both mapping directions.
  if (extent && (dc->state.mapMode == MM_TEXT || x == 0 || y == 0)) return 0;
  QPoint old = dc->state.*field;
  dc->state.*field = QPoint(x, y);
  // The old x goes in the low word and y in the high word, each cut to 16 bits. An old value of
  // (0, 0) also packs to 0, so 0 does not prove failure.
  return MAKELONG(static_cast<WORD>(old.x()), static_cast<WORD>(old.y()));
}

DWORD SetWindowOrg(HDC hdc, int x, int y) {
  return SetStatePoint(hdc, &DcState::windowOrg, x, y);
}
DWORD SetWindowExt(HDC hdc, int x, int y) {
  return SetStatePoint(hdc, &DcState::windowExt, x, y, true);
}
DWORD SetViewportOrg(HDC hdc, int x, int y) {
  return SetStatePoint(hdc, &DcState::viewportOrg, x, y);
}
DWORD SetViewportExt(HDC hdc, int x, int y) {
  return SetStatePoint(hdc, &DcState::viewportExt, x, y, true);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !points) return FALSE;
  for (int k = 0; k < count; ++k) {
    QPoint p = MapPoint(dc->state, points[k].x, points[k].y);
    // Points are converted in place and narrowed to 16 bits, so a device coordinate of 40000 comes
    // back as -25536.
    points[k] = POINT{static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())};
  }
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !points) return FALSE;
  for (int k = 0; k < count; ++k) {
    QPoint p = UnmapPoint(dc->state, points[k].x, points[k].y);
    points[k] = POINT{static_cast<int16_t>(p.x()), static_cast<int16_t>(p.y())};
  }
  return TRUE;
}

// The argument is ignored. The context starts on the shared default bitmap, which it holds like
// any selected object.
HDC CreateCompatibleDC(HDC) {
  MakeStockObjects();
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DcKind::Memory;
  dc->state = DefaultState();
  dc->state.bitmap = GdiState().defaultBitmap;
  HoldState(dc->state, 1);
  return HDC(GdiState().contexts.Add(std::move(dc)));
}

// The canvas is forgotten while the context still exists, which lets a window's painter be parked
// for reuse. The holds of the current state and of every state still saved are then released; the
// objects themselves are not deleted.
BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return FALSE;
  ForgetCanvas(dc);
  HoldState(dc->state, -1);
  for (const DcState& s : dc->saved)
    HoldState(s, -1);
  GdiState().contexts.Remove(hdc.id);
  return TRUE;
}

// --- Device contexts and capabilities -----------------------------------------------------------

HDC CreateIC(const char* driver, const char*, const char*, const void*) {
  if (!driver || QString::fromLatin1(driver).compare("DISPLAY", Qt::CaseInsensitive) != 0) {
    return HDC();
  }
  if (!QGuiApplication::primaryScreen()) return HDC();
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DcKind::Info;
  dc->state = DefaultState();
  HoldState(dc->state, 1);
  return HDC(GdiState().contexts.Add(std::move(dc)));
}

HDC CreateDC(const char* driver, const char* device, const char* output, const void* initData) {
  return CreateIC(driver, device, output, initData);
}

BOOL GdiFlush() {
  PresentDrawn(true);
  return TRUE;
}

void SettleScreen() {
  SettlePresented();
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0;
  if (dc->kind == DcKind::Printer) {
    QPaintDevice* printer = PrinterOf(dc);
    if (!printer) return 0;
    PrinterFacts page;
    Printing()->describe(printer, &page);
    switch (index) {
      case HORZRES:
        return page.pageWidth;
      case VERTRES:
        return page.pageHeight;
      case LOGPIXELSX:
      case LOGPIXELSY:
        return page.resolution;
      case HORZSIZE:
        // Pixels over resolution are inches, and 254 / 10 turns them into millimetres without
        // floating point: 2400 pixels at 300 dpi give 609600 / 3000 = 203.
        return page.pageWidth * 254 / (page.resolution * 10);
      case VERTSIZE:
        return page.pageHeight * 254 / (page.resolution * 10);
      case NUMCOLORS:
        return page.color ? 32767 : 2;
      case BITSPIXEL:
        return 24;
      case PLANES:
        return 1;
      case RASTERCAPS:
        return 0x0001 | 0x0800;
    }
    return 0;
  }
  // Each answer asks the screen only for what it needs: a key's face asks for the colours as it
  // is drawn.
  QScreen* screen = QGuiApplication::primaryScreen();
  // The fixed values stand in when there is no primary screen, so the resolution used as a divisor
  // below still has a value.
  auto geometry = [screen] { return screen ? screen->geometry() : QRect(0, 0, 1024, 768); };
  auto dpiX = [screen] { return screen ? qRound(screen->logicalDotsPerInchX()) : 96; };
  auto dpiY = [screen] { return screen ? qRound(screen->logicalDotsPerInchY()) : 96; };
  auto depth = [screen] { return screen ? screen->depth() : 24; };
  // An override counts only when positive; zero or less leaves the screen's own value.
  auto overridden = [](int value, int fallback) { return value > 0 ? value : fallback; };
  switch (index) {
    case HORZRES:
      return overridden(ScreenCapsOverride(HORZRES), geometry().width());
    case VERTRES:
      return overridden(ScreenCapsOverride(VERTRES), geometry().height());
    case LOGPIXELSX:
      return dpiX();
    case LOGPIXELSY:
      return dpiY();
    case HORZSIZE:
      return geometry().width() * 254 / (dpiX() * 10);
    case VERTSIZE:
      return geometry().height() * 254 / (dpiY() * 10);
    case NUMCOLORS: {
      if (const int colours = ScreenCapsOverride(NUMCOLORS); colours > 0) return colours;
      const int bits = depth();
      // The cap keeps the answer within a signed 16-bit number, which 1 << 15 would already
      // exceed; a depth of 8 gives 256.
      return bits >= 15 ? 32767 : (1 << bits);
    }
    case BITSPIXEL: {
      // An overridden colour count must agree with the depth reported: 2 colours answer 1 bit and
      // up to 16 answer 4. A larger override, such as 256, still reports the screen's real depth.
      int colors = ScreenCapsOverride(NUMCOLORS);
      if (colors == 2) return 1;
      if (colors > 0 && colors <= 16) return 4;
      return depth();
    }
    case PLANES:
      return 1;
    case RASTERCAPS:
      return 0x0001 | 0x0800;
  }
  return 0;
}
