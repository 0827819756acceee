// The "STATIC" class: text, icons and filled or framed rectangles, painted by the layer into the
// window's image in the colours the parent answers to WM_CTLCOLOR.
#include "platform/controls_internal.h"
#include "platform/gdi_internal.h"

namespace platform_internal {
namespace {

// Paints a static control on demand. The window procedure answers WM_PAINT by passing its device
// context to the painter, which uses the low five style bits to choose between a plain shape, an
// icon and text on the parent's background. A new text or a change of the enabled state only
// invalidates the window, and the next paint reads both from the window record.
void PaintStatic(HWND hwnd, HDC dc) {
  WindowRecord* w = Win(hwnd);
  RECT r;
  GetClientRect(hwnd, &r);
  DWORD type = w->style & 0x1F;
  // The filled and framed shapes, by style.
  struct Shape {
    DWORD type;
    int stockBrush;
    bool framed;
  };
  static constexpr Shape kShapes[] = {
      {SS_BLACKRECT, BLACK_BRUSH, false}, {SS_GRAYRECT, GRAY_BRUSH, false},
      {SS_WHITERECT, WHITE_BRUSH, false}, {SS_BLACKFRAME, BLACK_BRUSH, true},
      {SS_GRAYFRAME, GRAY_BRUSH, true},   {SS_WHITEFRAME, WHITE_BRUSH, true},
  };
  for (const Shape& shape : kShapes) {
    if (shape.type != type) continue;
    HBRUSH brush(GetStockObject(shape.stockBrush));
    if (shape.framed)
      FrameRect(dc, &r, brush);
    else
      FillRect(dc, &r, brush);
    // A shape ends here, so the parent is not asked for colours and the window's text is not
    // drawn.
    return;
  }
  if (type == SS_ICON) {
    // An icon static keeps the name of its icon resource in the window text.
    DrawIcon(dc, 0, 0, LoadIcon(w->instance, w->text.c_str()));
    return;
  }
  HBRUSH brush(static_cast<uint16_t>(SendMessage(w->parent, WM_CTLCOLOR, static_cast<WPARAM>(dc),
                                                 MAKELPARAM(hwnd, CTLCOLOR_STATIC))));
  if (brush) FillRect(dc, &r, brush);
  HFONT old = SelectObject(dc, WindowFont(w));
  // This follows WM_CTLCOLOR because the parent may set a text colour in dc, which would replace
  // the grey.
  if (!w->enabled) SetTextColor(dc, RGB(128, 128, 128));
  UINT format = DT_EXPANDTABS;
  // Other types, such as SS_SIMPLE, match no branch and stay on unwrapped lines.
  if (type == SS_CENTER)
    format |= DT_CENTER | DT_WORDBREAK;
  else if (type == SS_RIGHT)
    format |= DT_RIGHT | DT_WORDBREAK;
  else if (type == SS_LEFT)
    format |= DT_LEFT | DT_WORDBREAK;
  if (w->style & SS_NOPREFIX) format |= DT_NOPREFIX;
  DrawText(dc, w->text.c_str(), -1, &r, format);
  SelectObject(dc, old);
}

}  // namespace

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* w = Win(hwnd);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      MakeControlWidget(w, ControlKind::Static);
      return TRUE;
    case WM_SETTEXT:
      DefWindowProc(hwnd, message, wParam, lParam);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case WM_ERASEBKGND:
      // Claims the erasing without painting, since PaintStatic fills the background itself.
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      PaintStatic(hwnd, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

}  // namespace platform_internal
