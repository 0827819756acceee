// Private side of the test hooks: what the services read of them.
#pragma once

namespace platform_internal {

int ScreenCapsOverride(int index);  // 0 when not overridden

}  // namespace platform_internal
