// The background of the report dialogs: the "DLGBK" bitmap tiled over the client area, and the
// statics drawn transparently over the same pattern.
#include "app/context.h"
#include "reports/schedule_windows.h"

HBRUSH MakeDialogPatternBrush() {
  HBITMAP bitmap = LoadBitmap(startup.AppInstance, "dlgbk");
  if (!bitmap) return HBRUSH(GetStockObject(LTGRAY_BRUSH));
  HBRUSH brush = CreatePatternBrush(bitmap);
  DeleteObject(bitmap);
  return brush ? brush : HBRUSH(GetStockObject(LTGRAY_BRUSH));
}

void PaintDialogPattern(HWND dialog, HDC dc) {
  HBRUSH brush = MakeDialogPatternBrush();
  RECT r;
  GetClientRect(dialog, &r);
  FillRect(dc, &r, brush);
  DeleteObject(brush);  // a stock brush is kept
}

HBRUSH PatternStaticColor(HDC dc, HBRUSH brush) {
  SetBkMode(dc, TRANSPARENT);
  return brush;
}
