// Private side of the standard controls: their window procedures, their Qt widgets, and the
// private messages the widgets post.
#pragma once

#include "platform/window_internal.h"

namespace platform_internal {

// Called when a control procedure takes a window (WM_NCCREATE): makes its Qt widget.
void MakeControlWidget(WindowRecord* w, ControlKind kind);
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);

// Private messages of the layer (above the program's WM_USER range).
constexpr UINT kMsgQtClicked = 0x7F01;  // a Qt push button was clicked
constexpr UINT kMsgEditChanged = 0x7F03;

}  // namespace platform_internal
