// Private side of the single-instance service: windows of a first copy of the program in another
// process.
#pragma once

#include <cstdint>
#include <string>

#include "platform/windows.h"

namespace platform_internal {

// The name of the lock ("<key>.lock") and the socket ("<key>") of this program file, user and
// display.
std::string InstanceKey();
// Where they live: $XDG_RUNTIME_DIR when it is a directory of the user's own that no one else may
// enter (owner and mode checked, links not followed), else numira-<uid> under the temporary
// directory, made 0700 and checked the same way (when another user took that name first,
// numira-<uid>-1, -2 ...). Empty when there is no such place.
std::string InstanceDirectory();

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
