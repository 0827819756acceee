// What the register viewers and the register editors share: the "DLGBK" background, fonts on a
// run of controls, the viewers' common messages, and the editors' error boxes and their scoped
// command handler.
#pragma once

#include "app/context.h"
#include "engine/error_scope.h"
#include "reports/core/field_values.h"
#include "reports/core/viewer_text.h"

// Sent by a viewer to itself: give the keyboard back to the main window. VIEWER_REFRESH is
// kCmdViewerRefresh of app/context.h.
constexpr WORD kCmdViewerRefocus = 123;

// Moves `dialog` to the first place beside the main window that the rule of `kind` finds room
// for; it stays where it is when there is none.
void PlaceBesideMainWindow(ViewerKind kind, HWND dialog);
// Fills the client area of `dialog` with the pattern brush of the bitmap "DLGBK".
void FillPatternBackground(HWND dialog, HDC hdc);
// Gives the controls firstId..lastId of `dialog` the font `font`.
void SetControlsFont(HWND dialog, int firstId, int lastId, HFONT font);

// One viewer: what it shows, where the shell keeps its handle, its fonts and the field width
// the stack viewer fits its values to.
struct ViewerWindow {
  ViewerKind kind;
  HWND* record;
  void (*setFonts)(HWND dialog);  // at WM_INITDIALOG, before the placement
  const int16_t* fieldChars;      // viewerFieldChars; null for the other viewers
};
// The messages every viewer handles (creation, Close and Escape, VIEWER_REFOCUS, VIEWER_REFRESH,
// the background, the static colours, destruction); FALSE for the others.
BOOL ViewerMessage(const ViewerWindow& viewer, HWND dialog, UINT message, WPARAM wParam,
                   LPARAM lParam);

// The editors' boxes (caption "Error...", owner the main window's last active pop-up): a
// calculator error's text, or "Bad Cash Flows!" for a floating-point fault.
extern const CommandErrorBoxes kEditorErrorBoxes;
// Runs an editor command under the boxed error route; false when an error abandoned it.
template <typename Command>
bool RunEditorCommand(Command&& command) {
  return RunBoxedCommand(kEditorErrorBoxes, command);
}
// The editors' painting. With the 3-D controls: theirs (the dialog is subclassed at
// WM_INITDIALOG). Otherwise WM_ERASEBKGND fills the "DLGBK" pattern, and with
// `transparentStatics` static texts on a screen of more than 2 colours are drawn transparent with
// the null brush so that the pattern shows through them. Answers the dialog procedure's answer
// to WM_INITDIALOG's part, WM_ERASEBKGND and WM_CTLCOLOR (FALSE: the default).
BOOL EditorPaintMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam,
                        bool transparentStatics);

// A value field of an editor gaining the focus: its rejected text again, or its value at 15
// digits, all of it selected.
void FocusValueField(HWND dialog, int id, const EditorField& field);
// A value field losing the focus: its text read into `field` (LeaveField), and the field shows
// the value by `shownText`, or "Error".
void LeaveValueField(HWND dialog, int id, EditorField& field, void (*shownText)(Real, char*));
// The value field that has the focus, of the fields firstId..firstId + count - 1: its text as
// if it had lost the focus, the text itself left as typed. A command of the dialog's buttons
// (which Enter or a mnemonic may press without moving the focus) then works on what is shown.
// Answers the field's index, or -1 when the focus is elsewhere.
int CommitFocusedField(HWND dialog, int firstId, EditorField* fields, int count);

// Shows the wait cursor while alive.
class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  HCURSOR previous_;
};
