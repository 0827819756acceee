// GDI drawing calls: shapes and lines with the selected pen and brush, pixels, icons, text at a
// point, bit-block transfers with raster operations. Every call of a context paints with the one
// painter the context keeps on its image while it lives (or with the printer's painter), skips
// what lies wholly outside the clip, and asks Qt to show what changed.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "platform/gdi_internal.h"
#include "platform/printing_internal.h"
#include "platform/window_internal.h"

namespace platform_internal {

namespace {

// Finds the surface of a context (see DcCanvas). Window contexts draw into their top-level
// window's image, clipped to the window's visible part and the area BeginPaint opened.
bool Resolve(DeviceContext* dc, DcCanvas* s) {
  switch (dc->kind) {
    case DcKind::Window: {
      WindowRecord* top = TopOf(dc->hwnd);
      if (!top) return false;
      DrawIntoStore(top);
      if (top->image.isNull()) return false;
      s->image = &top->image;
      s->top = top->handle;
      s->origin = OffsetInTop(dc->hwnd);
      s->clip = VisibleRegionInTop(dc->hwnd);
      if (dc->paint) s->clip &= dc->paintRegion.translated(s->origin);
      s->clipBounds = s->clip.boundingRect();
      s->clipped = true;
      return true;
    }
    case DcKind::Memory: {
      GdiObject* b = Gdi(dc->state.bitmap.id);
      if (!b || b->image.isNull()) return false;
      s->image = &b->image;
      s->bitmap = dc->state.bitmap.id;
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

DcCanvas* CanvasOf(DeviceContext* dc) {
  if (!dc) return nullptr;
  DcCanvas& c = dc->canvas;
  // A printer's painter is the job's, which may change from page to page: asked for every call.
  if (!c.resolved || dc->kind == DcKind::Printer) {
    c.resolved = true;
    c.ok = Resolve(dc, &c);
  }
  return c.ok ? &c : nullptr;
}

// The context's painter, begun at its first use; another context's painter on the same image
// ends first.
QPainter* PainterOf(DeviceContext* dc, DcCanvas& c) {
  if (c.printerPainter) return c.printerPainter;
  if (c.painter) return c.painter.get();
  GdiService& g = GdiState();
  auto other = g.painting.find(c.image);
  if (other != g.painting.end()) {
    if (DeviceContext* holder = g.contexts.Get(other->second)) holder->canvas.painter.reset();
    g.painting.erase(other);
  }
  GdiService::Parked& parked = g.parked;
  if (parked.painter && parked.image == c.image && dc->kind == DcKind::Window &&
      c.image->isDetached() && c.image->constBits() == parked.bits) {
    // Every call restores what it changed: the parked painter is as begun but for the clip.
    c.painter = std::move(parked.painter);
    parked = GdiService::Parked();
    if (c.clipped) {
      c.painter->setClipRegion(c.clip);
    } else {
      c.painter->setClipping(false);
    }
  } else {
    EndParkedPainter(c.image);
    c.painter = std::make_unique<QPainter>(c.image);
    if (!c.painter->isActive()) {
      c.painter.reset();
      return nullptr;
    }
    ++g.paintersMade;
    if (c.clipped) c.painter->setClipRegion(c.clip);
    c.painter->setRenderHint(QPainter::Antialiasing, false);
  }
  ++g.paintersBegun;
  for (const auto& [id, record] : g.contexts.All()) {
    if (record.get() == dc) g.painting[c.image] = id;
  }
  return c.painter.get();
}

// One drawing call on a device context: the context's painter, its state saved at the first
// use and restored at the end of the call, so that every call starts from the same state.
class DcPainter {
 public:
  explicit DcPainter(HDC hdc) : dc_(Dc(hdc)), c_(CanvasOf(dc_)) {}
  ~DcPainter() {
    if (!p_) return;
    if (saved_) p_->restore();
    if (c_->top) RefreshTop(Win(c_->top), c_->clipBounds);
  }
  DcPainter(const DcPainter&) = delete;
  DcPainter& operator=(const DcPainter&) = delete;
  bool ok() const { return c_ != nullptr; }
  // True when nothing of a shape with these device bounds can land inside the clip: the call
  // has nothing to draw.
  bool Outside(const QRect& bounds) const {
    return c_->clipped && !bounds.intersects(c_->clipBounds);
  }
  QPainter* operator->() { return get(); }
  QPainter* get() {
    if (light_) {
      QPainter* plain = Plain();
      return plain ? plain : Idle();
    }
    if (!saved_) {
      if (!Plain()) return Idle();
      p_->save();
      saved_ = true;
      if (c_->printerPainter) p_->setRenderHint(QPainter::Antialiasing, false);
    }
    return p_;
  }
  // The painter for a call that leaves its state as it found it (a fill with a colour on a
  // window or a bitmap): saving and restoring the state costs more than such a fill. Null when
  // the surface takes no painter.
  QPainter* Plain() {
    if (!p_) {
      p_ = PainterOf(dc_, *c_);
      if (p_ && c_->clipChanged) {
        if (c_->clipped) {
          p_->setClipRegion(c_->clip);
        } else {
          p_->setClipping(false);
        }
      }
      c_->clipChanged = false;
    }
    return p_;
  }
  // For a call that changes only the clip, the pen and the font of the painter on a window or a
  // bitmap: every call that strokes or writes sets its pen and font first, so nothing is saved,
  // and a clip it sets (ClipChanged) is set back by the next call that paints.
  void ChangesOnlyClipPenAndFont() { light_ = !c_->printerPainter; }
  void ClipChanged() {
    if (light_) c_->clipChanged = true;
  }
  static QPainter* Idle() {
    static QPainter idle;  // draws nothing: a surface that takes no painter
    return &idle;
  }
  DeviceContext* dc() { return dc_; }
  const DcCanvas& surface() const { return *c_; }
  QPoint Map(int x, int y) const { return MapPoint(dc_->state, x, y) + c_->origin; }
  QRect MapR(int l, int t, int r, int b) const {
    return MapRect(dc_->state, l, t, r, b).translated(c_->origin);
  }
  // Device pixels per logical unit of the surface: above 1 on a HiDPI screen's backing image.
  qreal Ratio() const { return c_->image ? c_->image->devicePixelRatio() : 1.0; }
  // Sets `pen` for the strokes that follow. A thin pen is one logical pixel wide on a HiDPI
  // image as on any other, covering the same logical pixels (a cosmetic pen would be one device
  // pixel, a hairline there).
  void StrokeWith(QPen pen) {
    if (Ratio() > 1 && pen.width() == 0) {
      pen.setWidthF(1.0);
      pen.setCapStyle(Qt::SquareCap);
      get()->translate(0.5, 0.5);
    }
    get()->setPen(pen);
  }
  // Aligns the hatches and patterns that follow with the context's brush origin. Brush origins
  // are screen positions for window contexts, so that patterns continue from one window into the
  // next; the context's own origin for the others. Where the surface lies on the screen is asked
  // of Qt only here: solid fills and copies, nearly every call, never need it.
  void AlignBrush() {
    QPoint origin = dc_->state.brushOrg;
    if (dc_->kind == DcKind::Window) {
      if (!c_->screenOriginKnown) {
        WindowRecord* top = Win(c_->top);
        if (top && top->widget) c_->screenOrigin = top->widget->mapToGlobal(QPoint(0, 0));
        c_->screenOriginKnown = true;
      }
      origin -= c_->screenOrigin;
    }
    get()->setBrushOrigin(origin);
  }

 private:
  DeviceContext* dc_;
  DcCanvas* c_;
  QPainter* p_ = nullptr;
  bool saved_ = false;
  bool light_ = false;
};

// The device pixels a shape's fill and stroke may touch: its bounds and the pen's reach.
QRect StrokeBounds(const QRect& bounds, const QPen& pen) {
  const int reach = std::max(1, pen.width()) + 1;
  return bounds.normalized().adjusted(-reach, -reach, reach, reach);
}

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
      p.AlignBrush();
      p->fillPath(path, QBrush(ToQColor(o->color), HatchStyle(o->hatch)));
      break;
    case GdiObject::BrushStyle::Pattern:
      p.AlignBrush();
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
// The source's pixels in device pixels. Those of another image are read where they lie (a kept
// look copied onto a key); a blit within one image is copied first, since its areas may overlap,
// and so is an area reaching outside its image, which the copy fills.
bool SourceImage(HDC source, int sx, int sy, int w, int h, const QImage* dest, QImage* out) {
  DeviceContext* dc = Dc(source);
  DcCanvas s;
  if (!dc || !Resolve(dc, &s) || !s.image) return false;
  QRect r = MapRect(dc->state, sx, sy, sx + w, sy + h).translated(s.origin);
  const qreal ratio = s.image->devicePixelRatio();
  const QRect pixels((QPointF(r.topLeft()) * ratio).toPoint(), (QSizeF(r.size()) * ratio).toSize());
  const QImage& from = *s.image;
  if (from.depth() == 32 && from.rect().contains(pixels) &&
      !(dest && dest->constBits() == from.constBits()))
    *out = QImage(from.constScanLine(pixels.top()) + static_cast<size_t>(pixels.left()) * 4,
                  pixels.width(), pixels.height(), from.bytesPerLine(), from.format());
  else
    *out = from.copy(pixels);
  out->setDevicePixelRatio(ratio);
  return true;
}

}  // namespace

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
  p.ChangesOnlyClipPenAndFont();
  DcState& st = p.dc()->state;
  QRect r =
      p.MapR(logicalRect.left(), logicalRect.top(), logicalRect.right(), logicalRect.bottom());
  // Where the text can land. A clip of one rectangle stays one rectangle: Qt blends glyphs into
  // a rectangle much faster than into the spans of a clip made by intersecting two.
  const DcCanvas& surface = p.surface();
  QRect visible = surface.clipped ? surface.clipBounds : QRect();
  if (clip && surface.clipped && surface.clip.rectCount() == 1) {
    visible &= r;
    p->setClipRect(visible, Qt::ReplaceClip);
    p.ClipChanged();
  } else if (clip) {
    p->setClipRect(r, Qt::IntersectClip);
    p.ClipChanged();
    if (surface.clipped) visible &= r;
  }
  const FontData* font = p.surface().printerPainter ? nullptr : FontOf(st.font);
  // The painter's font is set, and its metrics asked, only for what needs them: the glyphs of a
  // number on the screen are drawn from the raw font and placed by the kept advances.
  std::optional<QFontMetrics> painterMetrics;
  auto m = [&]() -> const QFontMetrics& {
    if (!painterMetrics) {
      p->setFont(QtFontFor(st.font, hdc));
      painterMetrics.emplace(p->fontMetrics());
    }
    return *painterMetrics;
  };
  // Fonts are pixel-sized: on the screen the metrics kept with the font are the painter's.
  const int ascent = font ? MetricsOf(st.font, hdc).tmAscent : m().ascent();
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
    int width = font ? ScreenTextWidth(*font, line) : m().horizontalAdvance(line);
    int x = r.left();
    if (format & DT_CENTER) {
      x = r.left() + (r.width() - width) / 2;
    } else if (format & DT_RIGHT) {
      x = r.left() + r.width() - width;
    }
    if (st.bkMode == OPAQUE) p->fillRect(QRect(x, y, width, lineHeight), ToQColor(st.bkColor));
    p->setPen(text);
    QGlyphRun run;
    const QPoint origin(x, y + ascent);
    const QRect area = visible.translated(-origin);
    if (font && NumberGlyphs(*font, line, &run, surface.clipped ? &area : nullptr)) {
      if (!run.glyphIndexes().isEmpty()) p->drawGlyphRun(origin, run);
    } else {
      m();
      p->drawText(QPoint(x, y + ascent), line);
    }
    int u = underlines[k];
    if (u >= 0 && u < line.size()) {
      int ux = x + m().horizontalAdvance(line.left(u));
      int uw = m().horizontalAdvance(line.mid(u, 1));
      int thickness = std::max(1, m().height() / 16);
      p->fillRect(QRect(ux, y + m().ascent() + 1, uw, thickness), text);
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

// --- Shapes -------------------------------------------------------------------------------------

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  DcPainter p(hdc);
  if (!p.ok()) return 0;
  const QRect r = p.MapR(rect->left, rect->top, rect->right, rect->bottom);
  if (p.Outside(r)) return 1;
  GdiObject* o = Gdi(brush.id);
  if (o && o->kind == GdiKind::Brush && o->brushStyle == GdiObject::BrushStyle::Solid) {
    // The same pixels as the path, without the path. A printer's painter takes its state from
    // the call, and is saved.
    QPainter* plain = p.surface().printerPainter ? p.get() : p.Plain();
    if (plain) plain->fillRect(r, ToQColor(o->color));
    return 1;
  }
  FillShape(p, brush, RectPath(r));
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!rect) return 0;
  DcPainter p(hdc);
  if (!p.ok()) return 0;
  QRect r = p.MapR(rect->left, rect->top, rect->right, rect->bottom);
  if (p.Outside(r)) return 1;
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
  QPen pen = PenOf(p.dc());
  if (p.Outside(StrokeBounds(poly.boundingRect(), pen))) return TRUE;
  QPainterPath path;
  path.addPolygon(QPolygonF(poly));
  path.closeSubpath();
  path.setFillRule(Qt::OddEvenFill);
  FillShape(p, p.dc()->state.brush, path);
  if (pen.style() != Qt::NoPen) {
    p.StrokeWith(pen);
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
  if (p.Outside(StrokeBounds(poly.boundingRect(), pen))) return TRUE;
  p.StrokeWith(pen);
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
  QPen pen = PenOf(p.dc());
  if (p.Outside(StrokeBounds(r, pen))) return TRUE;
  QPainterPath path;
  path.addEllipse(QRectF(r.x(), r.y(), r.width(), r.height()));
  FillShape(p, p.dc()->state.brush, path);
  if (pen.style() != Qt::NoPen) {
    p.StrokeWith(pen);
    p->setBrush(Qt::NoBrush);
    p->drawEllipse(QRectF(r.x(), r.y(), r.width() - 1, r.height() - 1));
  }
  return TRUE;
}

DWORD MoveTo(HDC hdc, int x, int y) {
  return SetStatePoint(hdc, &DcState::position, x, y);
}

BOOL LineTo(HDC hdc, int x, int y) {
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  QPoint from = p.Map(p.dc()->state.position.x(), p.dc()->state.position.y());
  QPoint to = p.Map(x, y);
  p.dc()->state.position = QPoint(x, y);
  QPen pen = PenOf(p.dc());
  if (pen.style() == Qt::NoPen || from == to) return TRUE;
  if (p.Outside(StrokeBounds(QRect(from, to).normalized(), pen))) return TRUE;
  // The end point itself is not drawn.
  QPoint d = to - from;
  int steps = std::max(std::abs(d.x()), std::abs(d.y()));
  QPointF end(to.x() - static_cast<double>(d.x()) / steps,
              to.y() - static_cast<double>(d.y()) / steps);
  p.StrokeWith(pen);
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
  const QRect pixel(p.Map(x, y), QSize(1, 1));
  if (!p.Outside(pixel)) p->fillRect(pixel, ToQColor(color));
  return color;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  DeviceContext* dc = Dc(hdc);
  DcCanvas s;
  if (!dc || !Resolve(dc, &s) || !s.image) return CLR_INVALID;
  QPoint d = MapPoint(dc->state, x, y) + s.origin;
  if (!QRect(QPoint(), ImageSize(*s.image)).contains(d) ||
      (s.clipped && !VisibleRegionInTop(dc->hwnd).contains(d))) {
    return CLR_INVALID;
  }
  // A logical pixel's colour is that of its first device pixel.
  QRgb c = s.image->pixel((QPointF(d) * s.image->devicePixelRatio()).toPoint());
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

namespace {

// Copies `src` unscaled onto the image of `c` at `target`, within the clip, row by row: a plain
// copy of pixels at the surface's own resolution needs no painter, and beginning one costs more
// than the copy of a button. Answers false (nothing done) for any other blit.
bool CopyPixels(DcCanvas& c, const QRect& target, const QImage& src) {
  QImage* image = c.image;
  if (!image || c.printerPainter || image->devicePixelRatio() != 1.0 ||
      src.devicePixelRatio() != 1.0 || src.format() != image->format() ||
      image->format() != QImage::Format_RGB32 || src.size() != target.size() ||
      !image->isDetached())
    return false;
  QRegion area = QRegion(target) & QRegion(image->rect());
  if (c.clipped) area &= c.clip;
  for (const QRect& r : area) {
    const size_t bytes = static_cast<size_t>(r.width()) * 4;
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(
          image->scanLine(y) + static_cast<size_t>(r.left()) * 4,
          src.constScanLine(y - target.top()) + static_cast<size_t>(r.left() - target.left()) * 4,
          bytes);
  }
  if (c.top) RefreshTop(Win(c.top), area.boundingRect());
  return true;
}

}  // namespace

BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop) {
  DcPainter p(dest);
  if (!p.ok()) return FALSE;
  QRect target = p.MapR(x, y, x + width, y + height);
  bool sourceRop = false;
  QPainter::CompositionMode mode = SourceMode(rop, &sourceRop);
  if (!sourceRop) return PatternOperation(p, target, rop) ? TRUE : FALSE;
  QImage src;
  if (!SourceImage(source, sx, sy, sourceWidth, sourceHeight, CanvasOf(p.dc())->image, &src))
    return FALSE;
  if (rop == SRCCOPY && CopyPixels(*CanvasOf(p.dc()), target, src)) return TRUE;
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

namespace {

qreal RatioOf(HDC hdc) {
  DcCanvas* c = CanvasOf(Dc(hdc));
  return c && c->image ? c->image->devicePixelRatio() : 1.0;
}

}  // namespace

HBITMAP CreateDeviceBitmap(HDC hdc, int width, int height) {
  const qreal ratio = RatioOf(hdc);
  HBITMAP bitmap = CreateCompatibleBitmap(hdc, qCeil(width * ratio), qCeil(height * ratio));
  if (GdiObject* o = Gdi(bitmap.id)) o->image.setDevicePixelRatio(ratio);
  return bitmap;
}

int GetDeviceScale(HDC hdc) {
  return qRound(RatioOf(hdc) * 100);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  DcPainter p(hdc);
  if (!p.ok()) return FALSE;
  const QRect target = p.MapR(x, y, x + width, y + height);
  if (p.Outside(target)) return TRUE;
  return PatternOperation(p, target, rop) ? TRUE : FALSE;
}
