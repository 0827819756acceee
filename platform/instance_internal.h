// Private side of the single-instance service: windows of a first copy of the program in another
// process.
#pragma once

#include <cstdint>

#include "platform/windows.h"

namespace platform_internal {

// Windows of a first copy of the program in another process: handles from 0xE000 up, which the
// window table never hands out.
constexpr uint16_t kFirstRemoteWindow = 0xE000;
bool IsRemote(HWND hwnd);
HWND FindRemoteWindow(const char* className, const char* title);
LRESULT SendRemote(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool RemoteIsIconic(HWND hwnd);
bool RemoteSetWindowPos(HWND hwnd, UINT flags);
WORD RemoteWindowWord(HWND hwnd, int index);

}  // namespace platform_internal
