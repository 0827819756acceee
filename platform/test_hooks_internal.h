// Private side of the test hooks: what the services read of them.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform_internal {

int ScreenCapsOverride(int index);  // 0 when not overridden
DWORD WinFlagsOverride();           // 0 when not overridden
uint64_t FreeSpaceOverride();       // 0 when not overridden

}  // namespace platform_internal
