// The amortization graph GRAPHDLG: above, the balance falling over the periods; below, each
// payment split into its principal part (green) and its interest part (red). Both charts are
// drawn from the schedule window's rows into the two chart controls after every paint.
#include <cmath>
#include <cstdio>
#include <vector>

#include "app/context.h"
#include "engine/engine.h"
#include "reports/reports.h"
#include "reports/schedule_windows.h"

namespace {

// StartUp makes the brushes and fills the labels from the schedule window's rows, and refuses to
// open without a first period. Each WM_PAINT then leads to DrawScheduleGraph, which checks the
// data, makes two pens and draws straight into the child controls through their own device
// contexts. The brushes in `graph` serve both the chart and the colour answers for the legend
// swatches, and live until WM_DESTROY. In the rows, index k is period k, so the charts start at
// index 1 and the period count is the size less one.
constexpr int kIdPaymentChart = 2001;
constexpr int kIdBalanceChart = 2002;
constexpr int kIdPaymentTop = 101;
constexpr int kIdBalanceTop = 103;
constexpr int kIdLastPeriod = 3002;
constexpr int kIdInterestSwatch = 1001;
constexpr int kIdPrincipalSwatch = 1002;
constexpr int kIdBalanceLegend = 1003;
constexpr int kScale = 1000;  // logical height of a chart
constexpr COLORREF kCurveColour = RGB(0, 0, 180);
constexpr COLORREF kGridColour = RGB(123, 123, 123);

struct GraphState {
  HBRUSH interest, principal, background;
};
GraphState graph;

// Logical x 1..N across the chart, logical y 0..1000 from its bottom to its top.
void MapPeriods(HDC dc, int periods, const RECT& r) {
  // The mode comes first, because the extents are ignored in the fixed mapping modes.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, 1, 0);
  // Period 1 falls on the left edge and the last on the right: 360 periods give an extent of 359.
  // A single period would give 0, so callers need at least two.
  SetWindowExt(dc, periods - 1, kScale);
  // The negative height turns the y axis upward, and the origin below puts logical 0 at the bottom
  // edge.
  SetViewportExt(dc, r.right, -r.bottom);
  SetViewportOrg(dc, 0, r.bottom);
}

// Drops the sign and cuts to a whole number: 30 of 120 gives 250. `whole` must be above zero.
int16_t Scaled(Real value, Real whole) {
  return static_cast<int16_t>(std::fabs(value) * kScale / whole);
}

void DrawPaymentChart(HWND chart, const std::vector<ScheduleRow>& rows, Real total, HPEN grid) {
  int n = static_cast<int>(rows.size()) - 1;
  RECT r;
  GetClientRect(chart, &r);
  if (HDC dc = GetDC(chart)) {
    // The whole chart starts in the interest colour; the principal polygon then covers its lower
    // part, and what stays visible above it is interest.
    FillRect(dc, &r, graph.interest);
    MapPeriods(dc, n, r);
    std::vector<POINT> points;
    points.reserve(n + 2);
    for (int k = 1; k <= n; ++k) {
      int16_t y = Scaled(rows[k].principal, total);
      // A period that is all principal is lifted to 1005, just past the top edge, so that no line
      // of the interest colour remains there.
      points.push_back(POINT{static_cast<int16_t>(k), y >= kScale ? int16_t(1005) : y});
    }
    // These two points run down to the baseline and back to period 1, closing the area under the
    // curve.
    points.push_back(POINT{static_cast<int16_t>(n), 0});
    points.push_back(POINT{1, 0});
    HBRUSH oldBrush = SelectObject(dc, graph.principal);
    HPEN oldPen = SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
    Polygon(dc, points.data(), static_cast<int>(points.size()));
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    ReleaseDC(chart, dc);
  }
  // DrawGrid works in pixels, so it gets a newly obtained context, not the one mapped to periods.
  if (HDC dc = GetDC(chart)) {
    DrawGrid(dc, r.left, r.top, r.right, r.bottom, grid, 4, 4);
    ReleaseDC(chart, dc);
  }
}

void DrawBalanceChart(HWND chart, const std::vector<ScheduleRow>& rows, HPEN grid, HPEN curve) {
  int n = static_cast<int>(rows.size()) - 1;
  HDC dc = GetDC(chart);
  if (!dc) return;
  RECT r;
  GetClientRect(chart, &r);
  FillRect(dc, &r, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
  // The grid is drawn before MapPeriods, while the context still counts in pixels, and so lies
  // under the curve.
  DrawGrid(dc, r.left, r.top, r.right, r.bottom, grid, 4, 4);
  SelectObject(dc, curve);
  MapPeriods(dc, n, r);
  Real first = std::fabs(rows[1].balance);
  bool negative = rows[1].balance < 0;
  std::vector<POINT> points;
  points.reserve(n);
  for (int k = 1; k <= n; ++k) {
    // The curve ends at the first change of sign: 900, 400, -20 gives two points.
    if ((rows[k].balance < 0) != negative) break;
    int16_t y = first > 0 ? Scaled(rows[k].balance, first) : int16_t(0);
    // A balance above the first one is held at the top: 1200 against 1000 scales to 1200 and is
    // drawn at 1000.
    points.push_back(POINT{static_cast<int16_t>(k), y > kScale ? int16_t(kScale) : y});
  }
  Polyline(dc, points.data(), static_cast<int>(points.size()));
  // Selecting a stock pen frees `curve`, which DrawScheduleGraph deletes afterwards.
  SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
  ReleaseDC(chart, dc);
}

void DrawBalanceLegend(HWND legend, HPEN curve) {
  HDC dc = GetDC(legend);
  if (!dc) return;
  RECT r;
  GetClientRect(legend, &r);
  SelectObject(dc, curve);
  MoveTo(dc, 0, r.bottom / 2);
  LineTo(dc, r.right, r.bottom / 2);
  SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
  ReleaseDC(legend, dc);
}

void SetMoneyText(HWND dialog, int id, Real value) {
  SetDlgItemText(dialog, id,
                 FormatReal(value, 12, 2, machine.thousandsSeparator, machine.decimalChar));
}

// Clearing each handle makes a second call harmless.
void DeleteBrushes() {
  for (HBRUSH* b : {&graph.interest, &graph.principal, &graph.background}) {
    if (*b) DeleteObject(*b);
    *b = HBRUSH();
  }
}

BOOL StartUp(HWND dialog) {
  if (startup.ScreenColors > 2) {
    graph.interest = CreateSolidBrush(RGB(255, 0, 0));
    graph.principal = CreateSolidBrush(RGB(0, 255, 0));
  } else {
    // With two colours the parts can only be told apart by their hatching.
    graph.interest = CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0));
    graph.principal = CreateHatchBrush(HS_BDIAGONAL, RGB(0, 255, 0));
  }
  graph.background = MakeDialogPatternBrush();
  const std::vector<ScheduleRow>& rows = scheduleWindow.rows.rows;
  // Row 1 is read below. The background needs no check, since MakeDialogPatternBrush falls back to
  // a stock brush.
  if (!graph.interest || !graph.principal || rows.size() < 2) {
    EndDialog(dialog, 0);
    return FALSE;
  }
  SetMoneyText(dialog, kIdPaymentTop, rows[1].principal + rows[1].interest);
  SetMoneyText(dialog, kIdBalanceTop, machine.pv);
  char periods[24];
  std::snprintf(periods, sizeof periods, "%ld", static_cast<long>(machine.n));
  SetDlgItemText(dialog, kIdLastPeriod, periods);
  return TRUE;
}

BOOL ControlColour(HDC dc, HWND control, WORD type) {
  if (type == CTLCOLOR_DLG) return graph.background.id;
  if (type != CTLCOLOR_STATIC) return FALSE;
  switch (GetDlgCtrlID(control)) {
    case kIdInterestSwatch:
      return graph.interest.id;
    case kIdPrincipalSwatch:
      return graph.principal.id;
  }
  SetBkMode(dc, TRANSPARENT);
  return HBRUSH(GetStockObject(NULL_BRUSH)).id;
}

}  // namespace

// Positions come from the width and height alone, so 4 columns over 200 pixels give lines at 50,
// 100 and 150. The calls here pass client rectangles, whose left and top are 0.
void DrawGrid(HDC dc, int left, int top, int right, int bottom, HPEN pen, int columns, int rows) {
  SelectObject(dc, pen);
  int oldMode = SetBkMode(dc, TRANSPARENT);
  for (int i = 1; i < columns; ++i) {
    int x = (right - left) * i / columns;
    MoveTo(dc, x, top + 1);
    LineTo(dc, x, bottom);
  }
  for (int i = 1; i < rows; ++i) {
    int y = (bottom - top) * i / rows;
    MoveTo(dc, right - 1, y);
    LineTo(dc, left, y);
  }
  SetBkMode(dc, oldMode);
  SelectObject(dc, HPEN(GetStockObject(NULL_PEN)));
}

void DrawScheduleGraph(HWND window) {
  const std::vector<ScheduleRow>& rows = scheduleWindow.rows.rows;
  // Three rows mean two periods, the fewest MapPeriods can spread over a width.
  if (rows.size() < 3) return;
  Real total = std::fabs(rows[1].principal) + std::fabs(rows[1].interest);
  // The first payment is the full height of the payment chart for every period, and it is a
  // divisor.
  if (total < 1e-30L) return;
  HPEN curve = CreatePen(PS_SOLID, 0, kCurveColour);
  HPEN grid = CreatePen(PS_SOLID, 0, kGridColour);
  DrawPaymentChart(GetDlgItem(window, kIdPaymentChart), rows, total, grid);
  DrawBalanceChart(GetDlgItem(window, kIdBalanceChart), rows, grid, curve);
  DrawBalanceLegend(GetDlgItem(window, kIdBalanceLegend), curve);
  DeleteObject(curve);
  DeleteObject(grid);
}

BOOL GRAPHDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return StartUp(dialog);
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // This pair validates the dialog's region; without it Windows would keep sending WM_PAINT.
      BeginPaint(dialog, &ps);
      EndPaint(dialog, &ps);
      DrawScheduleGraph(dialog);
      return TRUE;
    }
    case WM_CTLCOLOR:
      return ControlColour(HDC(wParam), HWND(LOWORD(lParam)), HIWORD(lParam));
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndDialog(dialog, static_cast<int>(wParam));
        return TRUE;
      }
      return FALSE;
    case WM_DESTROY:
      DeleteBrushes();
      return FALSE;
  }
  return FALSE;
}
