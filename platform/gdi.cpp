// GDI: device contexts on a window's backing image (its top-level window's image, clipped to the
// window), on a memory bitmap and on a printer; pens, brushes (solid, hatched, pattern) and
// bitmaps; shapes with the mapping modes; bit-block transfers with raster operations; device
// capabilities. Each drawing call paints with a short-lived QPainter on the image (or with the
// printer's painter) and asks Qt to show what changed.
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPrinter>
#include <QScreen>
#include <algorithm>
#include <cmath>

#include "platform/gdi_internal.h"
#include "platform/printing_internal.h"
#include "platform/resources_internal.h"
#include "platform/test_hooks_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {
namespace {

struct GdiService {
  HandleTable<GdiObject> objects{0x0010};
  HandleTable<DeviceContext> contexts{0x0010};
  uint16_t stock[17] = {};
  HBITMAP defaultBitmap;
};

GdiService& Service() {
  static GdiService service;
  return service;
}

uint16_t AddObject(std::unique_ptr<GdiObject> o) {
  return Service().objects.Add(std::move(o));
}

void MakeStockObjects() {
  GdiService& s = Service();
  if (s.stock[WHITE_BRUSH]) return;
  auto brush = [](COLORREF c, GdiObject::BrushStyle style) {
    auto o = std::make_unique<GdiObject>();
    o->kind = GdiKind::Brush;
    o->stock = true;
    o->brushStyle = style;
    o->color = c;
    return AddObject(std::move(o));
  };
  auto pen = [](COLORREF c, int style) {
    auto o = std::make_unique<GdiObject>();
    o->kind = GdiKind::Pen;
    o->stock = true;
    o->penStyle = style;
    o->color = c;
    return AddObject(std::move(o));
  };
  using BS = GdiObject::BrushStyle;
  s.stock[WHITE_BRUSH] = brush(RGB(255, 255, 255), BS::Solid);
  s.stock[LTGRAY_BRUSH] = brush(RGB(192, 192, 192), BS::Solid);
  s.stock[GRAY_BRUSH] = brush(RGB(128, 128, 128), BS::Solid);
  s.stock[DKGRAY_BRUSH] = brush(RGB(64, 64, 64), BS::Solid);
  s.stock[BLACK_BRUSH] = brush(RGB(0, 0, 0), BS::Solid);
  s.stock[NULL_BRUSH] = brush(0, BS::Null);
  s.stock[WHITE_PEN] = pen(RGB(255, 255, 255), PS_SOLID);
  s.stock[BLACK_PEN] = pen(RGB(0, 0, 0), PS_SOLID);
  s.stock[NULL_PEN] = pen(0, PS_NULL);
  // Fonts: the system font is a bold proportional face, the fixed ones monospaced; the OEM one
  // serves code page 437 text.
  auto font = [](int height, int weight, BYTE charSet, BYTE pitch, const char* face) {
    LOGFONT lf;
    lf.lfHeight = static_cast<int16_t>(height);
    lf.lfWeight = static_cast<int16_t>(weight);
    lf.lfCharSet = charSet;
    lf.lfPitchAndFamily = pitch;
    snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face);
    return MakeFont(lf, true).id;
  };
  s.stock[SYSTEM_FONT] =
      font(16, FW_BOLD, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Liberation Sans");
  s.stock[ANSI_VAR_FONT] =
      font(13, FW_NORMAL, ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, "Liberation Sans");
  s.stock[ANSI_FIXED_FONT] =
      font(13, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Liberation Mono");
  s.stock[SYSTEM_FIXED_FONT] =
      font(15, FW_NORMAL, ANSI_CHARSET, FIXED_PITCH | FF_MODERN, "Liberation Mono");
  s.stock[OEM_FIXED_FONT] =
      font(15, FW_NORMAL, OEM_CHARSET, FIXED_PITCH | FF_MODERN, "DejaVu Sans Mono");
  s.stock[DEVICE_DEFAULT_FONT] = s.stock[SYSTEM_FONT];
  auto bitmap = std::make_unique<GdiObject>();
  bitmap->kind = GdiKind::Bitmap;
  bitmap->stock = true;
  bitmap->image = QImage(1, 1, QImage::Format_RGB32);
  bitmap->image.fill(Qt::black);
  s.defaultBitmap = HBITMAP(AddObject(std::move(bitmap)));
}

DcState DefaultState() {
  MakeStockObjects();
  DcState st;
  st.pen = HPEN(Service().stock[BLACK_PEN]);
  st.brush = HBRUSH(Service().stock[WHITE_BRUSH]);
  st.font = HFONT(Service().stock[SYSTEM_FONT]);
  return st;
}

void Hold(uint16_t id, int delta) {
  if (GdiObject* o = Gdi(id)) o->selected = std::max(0, o->selected + delta);
}

void HoldState(const DcState& st, int delta) {
  Hold(st.pen.id, delta);
  Hold(st.brush.id, delta);
  Hold(st.font.id, delta);
  Hold(st.bitmap.id, delta);
}

int MulDivRound(int a, int b, int c) {
  if (c == 0) return 0;
  double v = static_cast<double>(a) * b / c;
  return static_cast<int>(v < 0 ? std::ceil(v - 0.5) : std::floor(v + 0.5));
}

QPoint MapPoint(const DcState& s, int x, int y) {
  if (s.mapMode == MM_TEXT) {
    return QPoint(x - s.windowOrg.x() + s.viewportOrg.x(), y - s.windowOrg.y() + s.viewportOrg.y());
  }
  return QPoint(
      MulDivRound(x - s.windowOrg.x(), s.viewportExt.x(), s.windowExt.x()) + s.viewportOrg.x(),
      MulDivRound(y - s.windowOrg.y(), s.viewportExt.y(), s.windowExt.y()) + s.viewportOrg.y());
}

QPoint UnmapPoint(const DcState& s, int x, int y) {
  if (s.mapMode == MM_TEXT) {
    return QPoint(x - s.viewportOrg.x() + s.windowOrg.x(), y - s.viewportOrg.y() + s.windowOrg.y());
  }
  return QPoint(
      MulDivRound(x - s.viewportOrg.x(), s.windowExt.x(), s.viewportExt.x()) + s.windowOrg.x(),
      MulDivRound(y - s.viewportOrg.y(), s.windowExt.y(), s.viewportExt.y()) + s.windowOrg.y());
}

QRect MapRect(const DcState& s, int l, int t, int r, int b) {
  QPoint a = MapPoint(s, l, t), c = MapPoint(s, r, b);
  return QRect(QPoint(std::min(a.x(), c.x()), std::min(a.y(), c.y())),
               QPoint(std::max(a.x(), c.x()) - 1, std::max(a.y(), c.y()) - 1));
}

// Where a device context draws: the surface, the offset of the context's origin in it, and the
// clip. Window contexts draw into their top-level window's image.
struct Surface {
  QImage* image = nullptr;
  QPainter* printerPainter = nullptr;
  QPoint origin;
  QRegion clip;
  bool clipped = false;
  WindowRecord* top = nullptr;
  QPoint screenOrigin;  // the surface's (0, 0) on the screen, for brush alignment
};

bool Resolve(DeviceContext* dc, Surface* s) {
  switch (dc->kind) {
    case DcKind::Window: {
      WindowRecord* top = TopOf(dc->hwnd);
      if (!top || top->image.isNull()) return false;
      s->image = &top->image;
      s->top = top;
      s->origin = OffsetInTop(dc->hwnd);
      s->clip = VisibleRegionInTop(dc->hwnd);
      if (dc->paint) s->clip &= dc->paintRegion.translated(s->origin);
      s->clipped = true;
      if (top->widget) s->screenOrigin = top->widget->mapToGlobal(QPoint(0, 0));
      return true;
    }
    case DcKind::Memory: {
      GdiObject* b = Gdi(dc->state.bitmap.id);
      if (!b || b->image.isNull()) return false;
      s->image = &b->image;
      return true;
    }
    case DcKind::Printer:
      s->printerPainter = PrinterPainter(dc);
      return s->printerPainter != nullptr;
    case DcKind::Info:
      return false;
  }
  return false;
}

// A painter on a device context's surface for the length of one drawing call.
class DcPainter {
 public:
  explicit DcPainter(HDC hdc) : dc_(Dc(hdc)) {
    if (!dc_ || !Resolve(dc_, &s_)) return;
    if (s_.printerPainter) {
      p_ = s_.printerPainter;
      p_->save();
      saved_ = true;
    } else {
      own_ = std::make_unique<QPainter>(s_.image);
      p_ = own_.get();
    }
    if (s_.clipped) p_->setClipRegion(s_.clip);
    p_->setRenderHint(QPainter::Antialiasing, false);
    p_->setBrushOrigin(BrushOrigin());
  }
  ~DcPainter() {
    if (!p_) return;
    if (saved_) p_->restore();
    own_.reset();
    if (s_.top) RefreshTop(s_.top, s_.clip.boundingRect());
  }
  bool ok() const { return p_ != nullptr; }
  QPainter* operator->() { return p_; }
  QPainter* get() { return p_; }
  DeviceContext* dc() { return dc_; }
  const Surface& surface() const { return s_; }
  QPoint Map(int x, int y) const { return MapPoint(dc_->state, x, y) + s_.origin; }
  QRect MapR(int l, int t, int r, int b) const {
    return MapRect(dc_->state, l, t, r, b).translated(s_.origin);
  }
  QPoint BrushOrigin() const {
    // Brush origins are screen positions for window contexts, so that patterns continue from one
    // window into the next; the context's own origin for the others.
    if (dc_->kind == DcKind::Window) return dc_->state.brushOrg - s_.screenOrigin;
    return dc_->state.brushOrg;
  }

 private:
  DeviceContext* dc_;
  Surface s_;
  std::unique_ptr<QPainter> own_;
  QPainter* p_ = nullptr;
  bool saved_ = false;
};

QPen PenOf(DeviceContext* dc) {
  GdiObject* o = Gdi(dc->state.pen.id);
  if (!o || o->penStyle == PS_NULL) return QPen(Qt::NoPen);
  int width = o->penWidth;
  if (width > 1 && dc->state.mapMode != MM_TEXT && dc->state.windowExt.x() != 0) {
    width = std::abs(MulDivRound(width, dc->state.viewportExt.x(), dc->state.windowExt.x()));
  }
  QPen pen(ToQColor(o->color));
  pen.setWidth(width <= 1 ? 0 : width);
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  switch (o->penStyle) {
    case PS_DASH:
      pen.setStyle(Qt::DashLine);
      break;
    case PS_DOT:
      pen.setStyle(Qt::DotLine);
      break;
    case PS_DASHDOT:
      pen.setStyle(Qt::DashDotLine);
      break;
  }
  return pen;
}

Qt::BrushStyle HatchStyle(int hatch) {
  switch (hatch) {
    case HS_HORIZONTAL:
      return Qt::HorPattern;
    case HS_VERTICAL:
      return Qt::VerPattern;
    case HS_FDIAGONAL:
      return Qt::FDiagPattern;
    case HS_BDIAGONAL:
      return Qt::BDiagPattern;
    case HS_CROSS:
      return Qt::CrossPattern;
    default:
      return Qt::DiagCrossPattern;
  }
}

// Fills a path (or rectangle) with a brush as GDI does: hatch gaps take the background colour in
// OPAQUE mode.
void FillShape(DcPainter& p, HBRUSH brush, const QPainterPath& path) {
  GdiObject* o = Gdi(brush.id);
  if (!o || o->kind != GdiKind::Brush || o->brushStyle == GdiObject::BrushStyle::Null) return;
  switch (o->brushStyle) {
    case GdiObject::BrushStyle::Solid:
      p->fillPath(path, ToQColor(o->color));
      break;
    case GdiObject::BrushStyle::Hatch:
      if (p.dc()->state.bkMode == OPAQUE) p->fillPath(path, ToQColor(p.dc()->state.bkColor));
      p->fillPath(path, QBrush(ToQColor(o->color), HatchStyle(o->hatch)));
      break;
    case GdiObject::BrushStyle::Pattern:
      p->fillPath(path, QBrush(o->pattern));
      break;
    case GdiObject::BrushStyle::Null:
      break;
  }
}

QPainterPath RectPath(const QRect& r) {
  QPainterPath path;
  path.addRect(QRectF(r.x(), r.y(), r.width(), r.height()));
  return path;
}

QPainter::CompositionMode SourceMode(DWORD rop, bool* ok) {
  *ok = true;
  switch (rop) {
    case SRCCOPY:
      return QPainter::CompositionMode_Source;
    case SRCAND:
      return QPainter::RasterOp_SourceAndDestination;
    case SRCPAINT:
      return QPainter::RasterOp_SourceOrDestination;
    case SRCINVERT:
      return QPainter::RasterOp_SourceXorDestination;
    case NOTSRCCOPY:
      return QPainter::RasterOp_NotSource;
  }
  *ok = false;
  return QPainter::CompositionMode_Source;
}

bool PatternOperation(DcPainter& p, const QRect& r, DWORD rop) {
  QPainterPath path = RectPath(r);
  HBRUSH brush = p.dc()->state.brush;
  switch (rop) {
    case PATCOPY:
      FillShape(p, brush, path);
      return true;
    case PATINVERT:
      if (p.surface().printerPainter) return false;
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      FillShape(p, brush, path);
      return true;
    case DPa:
      if (p.surface().printerPainter) return false;
      p->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
      FillShape(p, brush, path);
      return true;
    case DSTINVERT:
      if (p.surface().printerPainter) return false;
      p->setCompositionMode(QPainter::RasterOp_NotDestination);
      p->fillRect(r, Qt::black);
      return true;
    case BLACKNESS:
      p->fillRect(r, Qt::black);
      return true;
    case WHITENESS:
      p->fillRect(r, Qt::white);
      return true;
  }
  return false;
}

// The source pixels of a blit, copied out of the source context's surface.
bool SourceImage(HDC source, int sx, int sy, int w, int h, QImage* out) {
  DeviceContext* dc = Dc(source);
  Surface s;
  if (!dc || !Resolve(dc, &s) || !s.image) return false;
  QRect r = MapRect(dc->state, sx, sy, sx + w, sy + h).translated(s.origin);
  *out = s.image->copy(r);
  return true;
}

}  // namespace

HandleTable<GdiObject>& GdiObjects() {
  return Service().objects;
}
GdiObject* Gdi(uint16_t id) {
  return id ? Service().objects.Get(id) : nullptr;
}
HandleTable<DeviceContext>& DeviceContexts() {
  return Service().contexts;
}
DeviceContext* Dc(HDC hdc) {
  return hdc ? Service().contexts.Get(hdc.id) : nullptr;
}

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
  return HDC(Service().contexts.Add(std::move(dc)));
}

HDC MakePrinterDc(std::shared_ptr<PrinterJob> job) {
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DcKind::Printer;
  dc->printer = std::move(job);
  dc->state = DefaultState();
  // The printer's own font: 10-point fixed pitch, so that text laid out in columns of spaces
  // stays in its columns.
  int dpi = dc->printer->printer ? dc->printer->printer->resolution() : 300;
  LOGFONT lf;
  lf.lfHeight = static_cast<int16_t>(-(10 * dpi + 36) / 72);
  lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "Liberation Mono");
  dc->state.font = MakeFont(lf, true);
  HoldState(dc->state, 1);
  return HDC(Service().contexts.Add(std::move(dc)));
}

bool DrawTextAt(HDC hdc, int x, int y, const QString& text) {
  DcPainter p(hdc);
  if (!p.ok()) return false;
  DcState& st = p.dc()->state;
  p->setFont(QtFontFor(st.font, hdc));
  QFontMetrics m = p->fontMetrics();
  int width = m.horizontalAdvance(text);
  QPoint at = (st.textAlign & TA_UPDATECP) ? p.Map(st.position.x(), st.position.y()) : p.Map(x, y);
  if ((st.textAlign & TA_CENTER) == TA_CENTER) {
    at.rx() -= width / 2;
  } else if (st.textAlign & TA_RIGHT) {
    at.rx() -= width;
  }
  int baseline = at.y() + m.ascent();
  if ((st.textAlign & TA_BASELINE) == TA_BASELINE) {
    baseline = at.y();
  } else if (st.textAlign & TA_BOTTOM) {
    baseline = at.y() - m.descent();
  }
  if (st.bkMode == OPAQUE) {
    p->fillRect(QRect(at.x(), baseline - m.ascent(), width, m.ascent() + m.descent()),
                ToQColor(st.bkColor));
  }
  p->setPen(ToQColor(st.textColor));
  p->drawText(QPoint(at.x(), baseline), text);
  if (st.textAlign & TA_UPDATECP) st.position.rx() += width;
  return true;
}

bool DrawTextLines(HDC hdc, const QRect& logicalRect, bool clip, UINT format,
                   const std::vector<QString>& lines, const std::vector<int>& underlines,
                   int lineHeight) {
  DcPainter p(hdc);
  if (!p.ok()) return false;
  DcState& st = p.dc()->state;
  QRect r =
      p.MapR(logicalRect.left(), logicalRect.top(), logicalRect.right(), logicalRect.bottom());
  if (clip) p->setClipRect(r, Qt::IntersectClip);
  p->setFont(QtFontFor(st.font, hdc));
  QFontMetrics m = p->fontMetrics();
  int y = r.top();
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER) {
      y = r.top() + (r.height() - lineHeight) / 2;
    } else if (format & DT_BOTTOM) {
      y = r.top() + r.height() - lineHeight;
    }
  }
  QColor text = ToQColor(st.textColor);
  for (size_t k = 0; k < lines.size(); ++k) {
    const QString& line = lines[k];
    int width = m.horizontalAdvance(line);
    int x = r.left();
    if (format & DT_CENTER) {
      x = r.left() + (r.width() - width) / 2;
    } else if (format & DT_RIGHT) {
      x = r.left() + r.width() - width;
    }
    if (st.bkMode == OPAQUE) p->fillRect(QRect(x, y, width, lineHeight), ToQColor(st.bkColor));
    p->setPen(text);
    p->drawText(QPoint(x, y + m.ascent()), line);
    int u = underlines[k];
    if (u >= 0 && u < line.size()) {
      int ux = x + m.horizontalAdvance(line.left(u));
      int uw = m.horizontalAdvance(line.mid(u, 1));
      int thickness = std::max(1, m.height() / 16);
      p->fillRect(QRect(ux, y + m.ascent() + 1, uw, thickness), text);
    }
    y += lineHeight;
  }
  return true;
}

void FillWithBrush(HDC hdc, const QRect& deviceRect, HBRUSH brush) {
  DcPainter p(hdc);
  if (!p.ok()) return;
  FillShape(p, brush, RectPath(deviceRect.translated(p.surface().origin)));
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Objects ------------------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
  MakeStockObjects();
  if (index < 0 || index > 16) return HGDIOBJ();
  return HGDIOBJ(Service().stock[index]);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Pen;
  o->penStyle = style;
  o->penWidth = std::max(0, width);
  o->color = color;
  return HPEN(AddObject(std::move(o)));
}

HBRUSH CreateSolidBrush(COLORREF color) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  o->brushStyle = GdiObject::BrushStyle::Solid;
  o->color = color;
  return HBRUSH(AddObject(std::move(o)));
}

HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
  if (hatch < HS_HORIZONTAL || hatch > HS_DIAGCROSS) return HBRUSH();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  o->brushStyle = GdiObject::BrushStyle::Hatch;
  o->hatch = hatch;
  o->color = color;
  return HBRUSH(AddObject(std::move(o)));
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GdiObject* b = Gdi(bitmap.id);
  if (!b || b->kind != GdiKind::Bitmap || b->image.isNull()) return HBRUSH();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Brush;
  o->brushStyle = GdiObject::BrushStyle::Pattern;
  o->pattern = b->image.convertToFormat(QImage::Format_RGB32);
  return HBRUSH(AddObject(std::move(o)));
}

namespace {
template <class H>
H Select(HDC hdc, H object, GdiKind kind, H DcState::*slot) {
  DeviceContext* dc = Dc(hdc);
  GdiObject* o = Gdi(object.id);
  if (!dc || !o || o->kind != kind) return H();
  if (kind == GdiKind::Bitmap && dc->kind != DcKind::Memory) return H();
  H old = dc->state.*slot;
  dc->state.*slot = object;
  Hold(object.id, 1);
  Hold(old.id, -1);
  return old;
}
}  // namespace

HBRUSH SelectObject(HDC hdc, HBRUSH brush) {
  return Select(hdc, brush, GdiKind::Brush, &DcState::brush);
}
HPEN SelectObject(HDC hdc, HPEN pen) {
  return Select(hdc, pen, GdiKind::Pen, &DcState::pen);
}
HFONT SelectObject(HDC hdc, HFONT font) {
  return Select(hdc, font, GdiKind::Font, &DcState::font);
}
HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
  return Select(hdc, bitmap, GdiKind::Bitmap, &DcState::bitmap);
}
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  GdiObject* o = Gdi(object.id);
  if (!o) return HGDIOBJ();
  switch (o->kind) {
    case GdiKind::Brush:
      return SelectObject(hdc, HBRUSH(object));
    case GdiKind::Pen:
      return SelectObject(hdc, HPEN(object));
    case GdiKind::Font:
      return SelectObject(hdc, HFONT(object));
    case GdiKind::Bitmap:
      return SelectObject(hdc, HBITMAP(object));
  }
  return HGDIOBJ();
}

BOOL DeleteObject(HGDIOBJ object) {
  GdiObject* o = Gdi(object.id);
  if (!o) return FALSE;
  if (o->stock) return TRUE;
  if (o->selected > 0) return FALSE;
  Service().objects.Remove(object.id);
  return TRUE;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0;
  QPoint old = dc->state.brushOrg;
  dc->state.brushOrg = QPoint(x, y);
  return MAKELONG(static_cast<WORD>(old.x()), static_cast<WORD>(old.y()));
}

BOOL UnrealizeObject(HBRUSH brush) {
  return Gdi(brush.id) ? TRUE : FALSE;
}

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
DC_ATTRIBUTE(int, SetBkMode, GetBkMode, bkMode)
DC_ATTRIBUTE(COLORREF, SetTextColor, GetTextColor, textColor)
DC_ATTRIBUTE(COLORREF, SetBkColor, GetBkColor, bkColor)
DC_ATTRIBUTE(UINT, SetTextAlign, GetTextAlign, textAlign)
#undef DC_ATTRIBUTE

COLORREF GetNearestColor(HDC hdc, COLORREF color) {
  int colors = GetDeviceCaps(hdc, NUMCOLORS);
  if (colors > 256) return color & 0xFFFFFF;
  if (colors <= 2) {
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
    if (d < bestDistance) bestDistance = d, best = c;
  }
  return best;
}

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
  int index = saved < 0 ? static_cast<int>(dc->saved.size()) + saved : saved - 1;
  if (index < 0 || index >= static_cast<int>(dc->saved.size())) return FALSE;
  HoldState(dc->state, -1);
  dc->state = dc->saved[index];
  for (size_t k = index + 1; k < dc->saved.size(); ++k)
    HoldState(dc->saved[k], -1);
  dc->saved.resize(index);
  return TRUE;
}

// --- Mapping ------------------------------------------------------------------------------------

int SetMapMode(HDC hdc, int mode) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || (mode != MM_TEXT && mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC)) return 0;
  int old = dc->state.mapMode;
  dc->state.mapMode = mode;
  return old;
}

int GetMapMode(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  return dc ? dc->state.mapMode : 0;
}

namespace {
DWORD SetPair(HDC hdc, QPoint DcState::*field, int x, int y, bool extent) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0;
  if (extent && (dc->state.mapMode == MM_TEXT || x == 0 || y == 0)) return 0;
  QPoint old = dc->state.*field;
  dc->state.*field = QPoint(x, y);
  return MAKELONG(static_cast<WORD>(old.x()), static_cast<WORD>(old.y()));
}
}  // namespace

DWORD SetWindowOrg(HDC hdc, int x, int y) {
  return SetPair(hdc, &DcState::windowOrg, x, y, false);
}
DWORD SetWindowExt(HDC hdc, int x, int y) {
  return SetPair(hdc, &DcState::windowExt, x, y, true);
}
DWORD SetViewportOrg(HDC hdc, int x, int y) {
  return SetPair(hdc, &DcState::viewportOrg, x, y, false);
}
DWORD SetViewportExt(HDC hdc, int x, int y) {
  return SetPair(hdc, &DcState::viewportExt, x, y, true);
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  DeviceContext* dc = Dc(hdc);
  if (!dc || !points) return FALSE;
  for (int k = 0; k < count; ++k) {
    QPoint p = MapPoint(dc->state, points[k].x, points[k].y);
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

// --- Shapes -------------------------------------------------------------------------------------

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  DcPainter p(hdc);
  if (!p.ok()) return 0;
  FillShape(p, brush, RectPath(p.MapR(rect->left, rect->top, rect->right, rect->bottom)));
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  DcPainter p(hdc);
  if (!p.ok()) return 0;
  QRect r = p.MapR(rect->left, rect->top, rect->right, rect->bottom);
  QPainterPath path = RectPath(r);
  path.addRect(QRectF(r.adjusted(1, 1, -1, -1)));
  path.setFillRule(Qt::OddEvenFill);
  FillShape(p, brush, path);
  return 1;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  QPolygon poly;
  for (int k = 0; k < count; ++k)
    poly << p.Map(points[k].x, points[k].y);
  QPainterPath path;
  path.addPolygon(QPolygonF(poly));
  path.closeSubpath();
  path.setFillRule(Qt::OddEvenFill);
  FillShape(p, p.dc()->state.brush, path);
  QPen pen = PenOf(p.dc());
  if (pen.style() != Qt::NoPen) {
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawPolygon(poly);
  }
  return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  QPen pen = PenOf(p.dc());
  if (pen.style() == Qt::NoPen) return TRUE;
  QPolygon poly;
  for (int k = 0; k < count; ++k)
    poly << p.Map(points[k].x, points[k].y);
  p->setPen(pen);
  p->drawPolyline(poly);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  POINT pts[4] = {{static_cast<int16_t>(left), static_cast<int16_t>(top)},
                  {static_cast<int16_t>(right - 1), static_cast<int16_t>(top)},
                  {static_cast<int16_t>(right - 1), static_cast<int16_t>(bottom - 1)},
                  {static_cast<int16_t>(left), static_cast<int16_t>(bottom - 1)}};
  return Polygon(hdc, pts, 4);
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  QRect r = p.MapR(left, top, right, bottom);
  QPainterPath path;
  path.addEllipse(QRectF(r.x(), r.y(), r.width(), r.height()));
  FillShape(p, p.dc()->state.brush, path);
  QPen pen = PenOf(p.dc());
  if (pen.style() != Qt::NoPen) {
    p->setPen(pen);
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1));
  }
  return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0;
  QPoint old = dc->state.position;
  dc->state.position = QPoint(x, y);
  return MAKELONG(static_cast<WORD>(old.x()), static_cast<WORD>(old.y()));
}

BOOL LineTo(HDC hdc, int x, int y) {
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  QPoint from = p.Map(p.dc()->state.position.x(), p.dc()->state.position.y());
  QPoint to = p.Map(x, y);
  p.dc()->state.position = QPoint(x, y);
  QPen pen = PenOf(p.dc());
  if (pen.style() == Qt::NoPen || from == to) return TRUE;
  // The end point itself is not drawn.
  QPoint d = to - from;
  int steps = std::max(std::abs(d.x()), std::abs(d.y()));
  QPointF end(to.x() - static_cast<double>(d.x()) / steps,
              to.y() - static_cast<double>(d.y()) / steps);
  p->setPen(pen);
  if (pen.width() <= 1) {
    p->drawLine(QPointF(from), end);
  } else {
    p->drawLine(from, to);
  }
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  DcPainter p(hdc);
  if (!p.ok()) return CLR_INVALID;
  p->fillRect(QRect(p.Map(x, y), QSize(1, 1)), ToQColor(color));
  return color;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = Dc(hdc);
  Surface s;
  if (!dc || !Resolve(dc, &s) || !s.image) return CLR_INVALID;
  QPoint d = MapPoint(dc->state, x, y) + s.origin;
  if (!s.image->rect().contains(d) || (s.clipped && !VisibleRegionInTop(dc->hwnd).contains(d))) {
    return CLR_INVALID;
  }
  QRgb c = s.image->pixel(d);
  return RGB(qRed(c), qGreen(c), qBlue(c));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
  QImage image = IconImage(icon);
  if (image.isNull()) return FALSE;
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  p->drawImage(QRect(p.Map(x, y), QSize(32, 32)), image);
  return TRUE;
}

// --- Bitmaps ------------------------------------------------------------------------------------

HBITMAP LoadBitmap(HINSTANCE, const char* name) {
  if (!name || IS_INTRESOURCE(name)) return HBITMAP();
  QImage image = LoadResourceImage("bitmaps", name);
  if (image.isNull()) return HBITMAP();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->image = image.convertToFormat(QImage::Format_RGB32);
  return HBITMAP(AddObject(std::move(o)));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return HBITMAP();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->image = QImage(width, height, QImage::Format_RGB32);
  if (o->image.isNull()) return HBITMAP();
  o->image.fill(Qt::black);
  return HBITMAP(AddObject(std::move(o)));
}

HDC CreateCompatibleDC(HDC) {
  MakeStockObjects();
  auto dc = std::make_unique<DeviceContext>();
  dc->kind = DcKind::Memory;
  dc->state = DefaultState();
  dc->state.bitmap = Service().defaultBitmap;
  HoldState(dc->state, 1);
  return HDC(Service().contexts.Add(std::move(dc)));
}

BOOL DeleteDC(HDC hdc) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return FALSE;
  HoldState(dc->state, -1);
  for (const DcState& s : dc->saved)
    HoldState(s, -1);
  Service().contexts.Remove(hdc.id);
  return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* out) {
  GdiObject* o = Gdi(object.id);
  if (!o || !out) return 0;
  if (o->kind == GdiKind::Bitmap && size >= static_cast<int>(sizeof(BITMAP))) {
    BITMAP b;
    b.bmWidth = static_cast<int16_t>(o->image.width());
    b.bmHeight = static_cast<int16_t>(o->image.height());
    b.bmWidthBytes = static_cast<int16_t>(o->image.bytesPerLine());
    *static_cast<BITMAP*>(out) = b;
    return sizeof(BITMAP);
  }
  if (o->kind == GdiKind::Font && size >= static_cast<int>(sizeof(LOGFONT))) {
    *static_cast<LOGFONT*>(out) = o->font.request;
    return sizeof(LOGFONT);
  }
  return 0;
}

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop) {
  DcPainter p(dest);
  if (!p.ok()) return FALSE;
  QRect target = p.MapR(x, y, x + width, y + height);
  bool sourceRop = false;
  QPainter::CompositionMode mode = SourceMode(rop, &sourceRop);
  if (!sourceRop) return PatternOperation(p, target, rop) ? TRUE : FALSE;
  QImage src;
  if (!SourceImage(source, sx, sy, sourceWidth, sourceHeight, &src)) return FALSE;
  if (p.surface().printerPainter) {
    if (rop != SRCCOPY && rop != SRCAND) return FALSE;
    mode = QPainter::CompositionMode_SourceOver;
  }
  p->setCompositionMode(mode);
  p->drawImage(target, src);
  return TRUE;
}

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
  bool sourceRop = false;
  SourceMode(rop, &sourceRop);
  if (!sourceRop) return PatBlt(dest, x, y, width, height, rop);
  return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  return PatternOperation(p, p.MapR(x, y, x + width, y + height), rop) ? TRUE : FALSE;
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
  return HDC(Service().contexts.Add(std::move(dc)));
}

HDC CreateDC(const char* driver, const char* device, const char* output, const void* initData) {
  return CreateIC(driver, device, output, initData);
}

BOOL GdiFlush() {
  for (HWND h : AllWindowsInOrder()) {
    WindowRecord* w = Win(h);
    if (w && !w->parent && w->widget && w->widget->isVisible()) w->widget->repaint();
  }
  return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
  DeviceContext* dc = Dc(hdc);
  if (!dc) return 0;
  if (dc->kind == DcKind::Printer) {
    QPrinter* printer = PrinterOf(dc);
    if (!printer) return 0;
    QRect page = printer->pageLayout().paintRectPixels(printer->resolution());
    switch (index) {
      case HORZRES:
        return page.width();
      case VERTRES:
        return page.height();
      case LOGPIXELSX:
      case LOGPIXELSY:
        return printer->resolution();
      case HORZSIZE:
        return page.width() * 254 / (printer->resolution() * 10);
      case VERTSIZE:
        return page.height() * 254 / (printer->resolution() * 10);
      case NUMCOLORS:
        return printer->colorMode() == QPrinter::Color ? 32767 : 2;
      case BITSPIXEL:
        return 24;
      case PLANES:
        return 1;
      case RASTERCAPS:
        return 0x0001 | 0x0800;
    }
    return 0;
  }
  QScreen* screen = QGuiApplication::primaryScreen();
  QRect geometry = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
  int dpiX = screen ? qRound(screen->logicalDotsPerInchX()) : 96;
  int dpiY = screen ? qRound(screen->logicalDotsPerInchY()) : 96;
  int depth = screen ? screen->depth() : 24;
  auto overridden = [](int value, int fallback) { return value > 0 ? value : fallback; };
  switch (index) {
    case HORZRES:
      return overridden(ScreenCapsOverride(HORZRES), geometry.width());
    case VERTRES:
      return overridden(ScreenCapsOverride(VERTRES), geometry.height());
    case LOGPIXELSX:
      return dpiX;
    case LOGPIXELSY:
      return dpiY;
    case HORZSIZE:
      return geometry.width() * 254 / (dpiX * 10);
    case VERTSIZE:
      return geometry.height() * 254 / (dpiY * 10);
    case NUMCOLORS: {
      int real = depth >= 15 ? 32767 : (1 << depth);
      return overridden(ScreenCapsOverride(NUMCOLORS), real);
    }
    case BITSPIXEL: {
      int colors = ScreenCapsOverride(NUMCOLORS);
      if (colors == 2) return 1;
      if (colors > 0 && colors <= 16) return 4;
      return depth;
    }
    case PLANES:
      return 1;
    case RASTERCAPS:
      return 0x0001 | 0x0800;
  }
  return 0;
}
