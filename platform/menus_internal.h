// Private side of menus: the menu bar of a top-level window and the state of an open menu.
#pragma once

#include "platform/window_internal.h"

namespace platform_internal {

void AttachMenuBar(WindowRecord* w);
bool MenuActive();
HWND MenuOwner();
void CheckMenuClosed();
bool SystemCloseGrayed(HWND hwnd);

}  // namespace platform_internal
