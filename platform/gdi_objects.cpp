// GDI objects: the stock objects, pens, brushes (solid, hatched, pattern) and bitmaps, selecting
// them into device contexts, deleting them, and reading their descriptions.
#include <QImage>
#include <algorithm>
#include <cstring>

#include "platform/gdi_internal.h"
#include "platform/resources_internal.h"

namespace platform_internal {

// Keeps brushes, pens, fonts and bitmaps as records in one shared table and hands out their 16-bit
// handles. The create functions fill a record, add it here and wrap the id in a handle type for
// its kind. Selecting swaps such a handle into a device context's state and returns the one it
// replaced, while a count of selections keeps an object in use from being deleted. Stock objects
// live in the same table, are built on the first request and survive DeleteObject.
uint16_t AddObject(std::unique_ptr<GdiObject> o) {
  return GdiState().objects.Add(std::move(o));
}

void MakeStockObjects() {
  GdiService& s = GdiState();
  // A nonzero handle in the white brush's slot marks the whole set as built, so later calls return
  // at once and stock handles stay the same.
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
  // Shares the system font's handle, so the two indexes name one object.
  s.stock[DEVICE_DEFAULT_FONT] = s.stock[SYSTEM_FONT];
  auto bitmap = std::make_unique<GdiObject>();
  bitmap->kind = GdiKind::Bitmap;
  bitmap->stock = true;
  // One black pixel, kept in its own field rather than in the stock array, so GetStockObject does
  // not reach it.
  bitmap->image = QImage(1, 1, QImage::Format_RGB32);
  bitmap->image.fill(Qt::black);
  s.defaultBitmap = HBITMAP(AddObject(std::move(bitmap)));
}

}  // namespace platform_internal

using namespace platform_internal;

// --- Objects ------------------------------------------------------------------------------------

HGDIOBJ GetStockObject(int index) {
  // Building on demand lets callers ask for a stock object without any set-up call first.
  MakeStockObjects();
  if (index < 0 || index > 16) return HGDIOBJ();
  return HGDIOBJ(GdiState().stock[index]);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Pen;
  o->penStyle = style;
  // A negative width is stored as 0: -3 becomes 0, while 3 stays 3.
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
  // Both end values are valid hatches; a number outside them gives a null handle and adds no
  // record.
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
  // The brush holds an image of its own, so deleting the bitmap afterwards leaves the pattern
  // intact.
  o->pattern = b->image.convertToFormat(QImage::Format_RGB32);
  return HBRUSH(AddObject(std::move(o)));
}

namespace {
// One body serves all four kinds: `slot` points to the member of DcState that holds the current
// handle of that kind. A bad context, a bad handle or an object of another kind returns a null
// handle before anything has changed.
template <class H>
H Select(HDC hdc, H object, GdiKind kind, H DcState::*slot) {
  DeviceContext* dc = Dc(hdc);
  GdiObject* o = Gdi(object.id);
  if (!dc || !o || o->kind != kind) return H();
  // Bitmaps can be selected into memory contexts only.
  if (kind == GdiKind::Bitmap && dc->kind != DcKind::Memory) return H();
  H old = dc->state.*slot;
  // Done while the slot still names the old bitmap; selecting the same bitmap again keeps the
  // canvas.
  if (kind == GdiKind::Bitmap && old != object) ForgetCanvas(dc);
  dc->state.*slot = object;
  // The new object is held before the old one is released, so reselecting the current object nets
  // to zero without dropping its hold in between.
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
// Looks up the kind behind the untyped handle and passes it to the matching typed overload, whose
// checks then apply.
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
  // Deleting a stock object reports success but leaves it in the table, since its handle is shared
  // by every caller.
  if (o->stock) return TRUE;
  // An object still selected must first be replaced in its context by selecting another.
  if (o->selected > 0) return FALSE;
  // Has to come before Remove, which destroys the record that holds this image.
  if (o->kind == GdiKind::Bitmap) ForgetCanvasesOn(&o->image, HWND());
  GdiState().objects.Remove(object.id);
  return TRUE;
}

DWORD SetBrushOrg(HDC hdc, int x, int y) {
  return SetStatePoint(hdc, &DcState::brushOrg, x, y);
}

BOOL UnrealizeObject(HBRUSH brush) {
  return Gdi(brush.id) ? TRUE : FALSE;
}

// --- Bitmaps ------------------------------------------------------------------------------------

HBITMAP LoadBitmap(HINSTANCE, const char* name) {
  // Bitmaps are found by name only; integer resource ids give a null handle.
  if (!name || IS_INTRESOURCE(name)) return HBITMAP();
  QImage image = LoadResourceImage("bitmaps", name);
  if (image.isNull()) return HBITMAP();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->image = image.convertToFormat(QImage::Format_RGB32);
  return HBITMAP(AddObject(std::move(o)));
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  // A side of 16384 is accepted and 16385 refused, so width and height fit the 16-bit fields that
  // GetObject fills.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return HBITMAP();
  auto o = std::make_unique<GdiObject>();
  o->kind = GdiKind::Bitmap;
  o->image = QImage(width, height, QImage::Format_RGB32);
  // QImage turns null when its pixels cannot be allocated.
  if (o->image.isNull()) return HBITMAP();
  // A new QImage has uninitialised pixels, so without this the bitmap would start with random
  // content.
  o->image.fill(Qt::black);
  return HBITMAP(AddObject(std::move(o)));
}

// Returns the number of bytes written. The result is 0, with `out` untouched, for a bad handle, a
// buffer smaller than the whole structure, or a pen or brush.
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
