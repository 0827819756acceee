// The financial register viewer "FINREG": n, i (as a percentage), PV, PMT, FV and the payment
// mode, in the system fixed-pitch font.
#include "reports/report_dialog.h"
#include "reports/reports.h"

namespace {

void SetFonts(HWND dialog) {
  SetControlsFont(dialog, 101, 106, HFONT(GetStockObject(SYSTEM_FIXED_FONT)));
}

const ViewerWindow kFinRegViewer = {ViewerKind::FinancialRegisters, &viewers.FinRegViewer, SetFonts,
                                    nullptr};

}  // namespace

BOOL FINREGDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ViewerMessage(kFinRegViewer, dialog, message, wParam, lParam);
}
