// The storage register editor "EDITREG": R0..R9 and R.0..R.9 in two columns of edit fields over a
// working copy that OK writes back to the registers.
#include <optional>

#include "engine/engine.h"
#include "reports/report_dialog.h"
#include "reports/reports.h"

namespace {

constexpr int kFirstField = 200;  // field 200 + j edits register j

struct RegisterEditorState {
  std::optional<RegisterWork> work;  // while the dialog is open
};
RegisterEditorState registerEditor;

bool IsValueField(int id) {
  return id >= kFirstField && id < kFirstField + kRegisterCount;
}

void Open(HWND dialog) {
  registerEditor.work = OpenRegisterWork();
  for (int j = 0; j < kRegisterCount; ++j) {
    SendDlgItemMessage(dialog, kFirstField + j, EM_LIMITTEXT, kFieldTextLimit, 0);
    char text[kFieldTextSize];
    FieldShownText(registerEditor.work->field[j].value, text);
    SetDlgItemText(dialog, kFirstField + j, text);
  }
}

void Command(HWND dialog, WORD id, WORD code) {
  RegisterWork& work = *registerEditor.work;
  if (IsValueField(id)) {
    EditorField& field = work.field[id - kFirstField];
    if (code == EN_SETFOCUS) FocusValueField(dialog, id, field);
    if (code == EN_KILLFOCUS) LeaveValueField(dialog, id, field, FieldShownText);
    return;
  }
  if (id == IDOK) {
    CommitFocusedField(dialog, kFirstField, work.field, kRegisterCount);
    ApplyRegisterWork(work);
    EndDialog(dialog, IDOK);
  } else if (id == IDCANCEL) {
    EndDialog(dialog, IDCANCEL);
  }
}

}  // namespace

BOOL EDITREG(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      EditorPaintMessage(dialog, message, wParam, lParam, true);
      Open(dialog);
      return TRUE;
    case WM_COMMAND:
      // A focus notification may still come while the dialog is taken down.
      if (registerEditor.work)
        RunEditorCommand([&] { Command(dialog, static_cast<WORD>(wParam), HIWORD(lParam)); });
      return TRUE;
    case WM_DESTROY:
      registerEditor.work.reset();
      return FALSE;
  }
  return EditorPaintMessage(dialog, message, wParam, lParam, true);
}
