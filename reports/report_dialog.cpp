// The behaviour the register viewers and the register editors share (see report_dialog.h).
#include "reports/report_dialog.h"

#include <cstring>

namespace {

// Two families of dialog procedures rely on this code. A viewer hands its messages to
// ViewerMessage with a ViewerWindow record; creation posts two commands back to the dialog, and
// each refresh command asks for new texts and writes them to the controls. An editor leaves its
// painting to EditorPaintMessage and moves text between a control and its EditorField when the
// focus comes or goes, or when a button is pressed with the focus still in a field.
constexpr char kBackgroundBitmap[] = "DLGBK";
constexpr char kErrorCaption[] = "Error...";
constexpr char kBadCashFlows[] = "Bad Cash Flows!";
// Every kind of control the 3-D controls paint.
constexpr WORD kCtl3dAll = 0xFFFF;

// The pattern brush is made once and kept for the run: every viewer and editor erases with it.
HBRUSH PatternBrush() {
  // A failed load leaves this null, so the next call tries again. Callers must not delete the
  // brush they get.
  static HBRUSH brush;
  if (!brush) {
    if (HBITMAP bitmap = LoadBitmap(startup.AppInstance, kBackgroundBitmap)) {
      brush = CreatePatternBrush(bitmap);
      // The brush keeps its own copy of the pattern, so the bitmap can go at once.
      DeleteObject(bitmap);
    }
  }
  return brush;
}

// A dialog procedure answers WM_CTLCOLOR with the brush handle itself; a null brush becomes 0,
// which asks for the default colours.
BOOL BrushAnswer(HBRUSH brush) {
  return static_cast<BOOL>(static_cast<uint16_t>(brush));
}

bool ColourScreen() {
  return startup.ScreenColors > 2;
}

// A field whose text has not changed is left alone, so that a key repaints only what it changed.
void RefreshViewer(const ViewerWindow& viewer, HWND dialog) {
  // The width is read through the pointer at every refresh, so a changed width takes effect at the
  // next one.
  const ViewerTexts texts =
      ViewerRefreshTexts(viewer.kind, viewer.fieldChars ? *viewer.fieldChars : 0);
  for (int k = 0; k < texts.count; ++k) {
    char shown[kViewerTextSize];
    GetDlgItemText(dialog, texts.control[k], shown, sizeof shown);
    if (std::strcmp(shown, texts.text[k]) != 0)
      SetDlgItemText(dialog, texts.control[k], texts.text[k]);
  }
}

// With a modal editor open the box belongs to that editor, not to the disabled main window behind
// it.
void ErrorBox(const char* text) {
  MessageBox(GetLastActivePopup(startup.MainWindow), text, kErrorCaption, MB_OK);
}

}  // namespace

void PlaceBesideMainWindow(ViewerKind kind, HWND dialog) {
  RECT m, d, v;
  if (!GetWindowRect(startup.MainWindow, &m) || !GetWindowRect(GetDesktopWindow(), &d) ||
      !GetWindowRect(dialog, &v))
    return;
  const ViewerPosition place =
      PlaceViewer(kind, {m.left, m.top, m.right, m.bottom}, {d.left, d.top, d.right, d.bottom},
                  {v.left, v.top, v.right, v.bottom});
  // The zero size is ignored because of SWP_NOSIZE, and SWP_NOACTIVATE keeps the move from taking
  // the activation.
  if (place.moved)
    SetWindowPos(dialog, HWND(), place.left, place.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillPatternBackground(HWND dialog, HDC hdc) {
  RECT client;
  GetClientRect(dialog, &client);
  if (HBRUSH brush = PatternBrush())
    FillRect(hdc, &client, brush);
  else
    FillRect(hdc, &client, HBRUSH(GetStockObject(LTGRAY_BRUSH)));
}

void SetControlsFont(HWND dialog, int firstId, int lastId, HFONT font) {
  for (int id = firstId; id <= lastId; ++id)
    SendDlgItemMessage(dialog, id, WM_SETFONT, static_cast<WPARAM>(font), 0);
}

BOOL ViewerMessage(const ViewerWindow& viewer, HWND dialog, UINT message, WPARAM wParam,
                   LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      viewer.setFonts(dialog);
      // Both commands are posted, not sent, so they run from the message loop once this message
      // has been handled.
      PostMessage(dialog, WM_COMMAND, kCmdViewerRefocus, 0);
      PostMessage(dialog, WM_COMMAND, kCmdViewerRefresh, 0);
      PlaceBesideMainWindow(viewer.kind, dialog);
      return FALSE;  // the main window keeps the keyboard
    case WM_COMMAND:
      switch (wParam) {
        case IDOK:
        case IDCANCEL:
          DestroyWindow(dialog);
          return TRUE;
        case kCmdViewerRefocus:
          SetFocus(startup.MainWindow);
          return TRUE;
        case kCmdViewerRefresh:
          RefreshViewer(viewer, dialog);
          return TRUE;
      }
      return FALSE;
    case WM_ERASEBKGND:
      FillPatternBackground(dialog, HDC(wParam));
      return TRUE;
    case WM_CTLCOLOR:
      if (HIWORD(lParam) != CTLCOLOR_STATIC || !ColourScreen()) return FALSE;
      SetBkMode(HDC(wParam), TRANSPARENT);
      return BrushAnswer(HBRUSH(GetStockObject(LTGRAY_BRUSH)));
    case WM_DESTROY:
      *viewer.record = HWND();
      return FALSE;
  }
  return FALSE;
}

const CommandErrorBoxes kEditorErrorBoxes = {
    ErrorBox,
    [] { ErrorBox(kBadCashFlows); },
};

BOOL EditorPaintMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                        bool transparentStatics) {
  // The 3-D controls take over completely: WM_ERASEBKGND answers FALSE here, and so does
  // WM_INITDIALOG after the subclassing.
  if (startup.Ctl3dActive) {
    if (message == WM_INITDIALOG) Ctl3dSubclassDlg(dialog, kCtl3dAll);
    if (message == WM_CTLCOLOR) return BrushAnswer(Ctl3dCtlColorEx(message, wParam, lParam));
    return FALSE;
  }
  switch (message) {
    case WM_ERASEBKGND:
      FillPatternBackground(dialog, HDC(wParam));
      return TRUE;
    case WM_CTLCOLOR:
      if (!transparentStatics || HIWORD(lParam) != CTLCOLOR_STATIC || !ColourScreen()) return FALSE;
      SetBkMode(HDC(wParam), TRANSPARENT);
      return BrushAnswer(HBRUSH(GetStockObject(NULL_BRUSH)));
  }
  return FALSE;
}

void FocusValueField(HWND dialog, int id, const EditorField& field) {
  char text[kFieldTextSize];
  FocusFieldText(field, text);
  SetDlgItemText(dialog, id, text);
  SendDlgItemMessage(dialog, id, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void LeaveValueField(HWND dialog, int id, EditorField& field, void (*shownText)(Real, char*)) {
  char typed[kFieldTextSize];
  GetDlgItemText(dialog, id, typed, sizeof typed);
  char text[kFieldTextSize];
  LeaveField(field, typed, shownText, text);
  SetDlgItemText(dialog, id, text);
}

int CommitFocusedField(HWND dialog, int firstId, EditorField* fields, int count) {
  const HWND focus = GetFocus();
  if (!focus) return -1;
  // With firstId 200, focus on control 207 gives index 7. The GetDlgItem comparison rejects a
  // control with a matching id in another window.
  const int k = GetDlgCtrlID(focus) - firstId;
  if (k < 0 || k >= count || GetDlgItem(dialog, firstId + k) != focus) return -1;
  char typed[kFieldTextSize];
  GetDlgItemText(dialog, firstId + k, typed, sizeof typed);
  char ignored[kFieldTextSize];
  LeaveField(fields[k], typed, FieldShownText, ignored);
  return k;
}

// SetCursor answers the cursor it replaces, so nested objects restore their cursors in reverse
// order.
WaitCursor::WaitCursor() : previous_(SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT))) {}

WaitCursor::~WaitCursor() {
  SetCursor(previous_);
}
