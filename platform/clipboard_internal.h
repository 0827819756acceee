// Private side of the clipboard: what the window service tells it.
#pragma once

#include "platform/types.h"

namespace platform_internal {

// The window is being destroyed: if it owns delayed formats, it renders them now.
void ClipboardOwnerDestroyed(HWND hwnd);

}  // namespace platform_internal
