// Private side of dialogs: a dialog's bookkeeping and the dialog class's window procedure.
#pragma once

#include "platform/windows.h"

namespace platform_internal {

// A dialog's bookkeeping (kept alive by a modal loop that still runs when the window goes).
struct DialogState {
  DLGPROC proc = nullptr;
  bool modal = false;
  bool ended = false;
  int result = 0;
  HFONT font;
  int baseX = 8, baseY = 16;
  WORD defId = 1;
};
LRESULT DialogWindowProc(HWND, UINT, WPARAM, LPARAM);

}  // namespace platform_internal
