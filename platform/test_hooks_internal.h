// Private side of the test hooks: what the services read of them.
#pragma once

namespace platform_internal {

int ScreenCapsOverride(int index);  // 0 when not overridden
bool CoprocessorHidden();           // GetWinFlags leaves out WF_80x87

}  // namespace platform_internal
