// The stack viewer "STACK": x, y, z, t and Last X in the system fixed-pitch font, each value fitted
// to the width of its field.
#include "reports/report_dialog.h"
#include "reports/reports.h"

namespace {

struct StackViewerState {
  // The value fields' width in characters of the fixed-pitch font, computed at opening.
  int16_t viewerFieldChars = 0;
};
StackViewerState stackViewer;

void SetFonts(HWND dialog) {
  const HFONT font(GetStockObject(SYSTEM_FIXED_FONT));
  SetControlsFont(dialog, 101, 105, font);
  SetControlsFont(dialog, 201, 205, font);
  RECT field;
  GetClientRect(GetDlgItem(dialog, 101), &field);
  HDC dc = GetDC(dialog);
  HFONT old = SelectObject(dc, font);
  const int space = LOWORD(GetTextExtent(dc, " ", 1));
  SelectObject(dc, old);
  ReleaseDC(dialog, dc);
  stackViewer.viewerFieldChars = static_cast<int16_t>(space > 0 ? field.right / space : 0);
}

const ViewerWindow kStackViewer = {ViewerKind::Stack, &viewers.StackViewer, SetFonts,
                                   &stackViewer.viewerFieldChars};

}  // namespace

BOOL STACKDLG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ViewerMessage(kStackViewer, dialog, message, wParam, lParam);
}
