// The statistics register viewer "STAT": R1..R6 as n, the sums of x, x squared, y, y squared and
// xy. The labels' sigma and raised 2 exist only in the OEM character set, so the labels take the
// OEM fixed-pitch font; the values keep the dialog's font.
#include "reports/report_dialog.h"
#include "reports/reports.h"

namespace {

void SetFonts(HWND dialog) {
  SetControlsFont(dialog, 201, 206, HFONT(GetStockObject(OEM_FIXED_FONT)));
}

const ViewerWindow kStatViewer = {ViewerKind::StatisticsRegisters, &viewers.StatViewer, SetFonts,
                                  nullptr};

}  // namespace

BOOL STATDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ViewerMessage(kStatViewer, dialog, message, wParam, lParam);
}
