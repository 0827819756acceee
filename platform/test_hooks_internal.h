// Private side of the test hooks: what the services read of them.
#pragma once

#include "platform/types.h"

namespace platform_internal {

int ScreenCapsOverride(int index);  // 0 when not overridden
DWORD WinFlagsOverride();           // 0 when not overridden
DWORD FreeSpaceOverride();          // 0 when not overridden

}  // namespace platform_internal
