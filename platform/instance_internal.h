// Private side of the single-instance service: windows of a first copy of the program in another
// process.
#pragma once

#include <cstdint>
#include <string>

#include "platform/windows.h"

namespace platform_internal {

// The largest block WM_COPYDATA carries to another copy, and the longest request line the first
// copy reads: that block in hexadecimal with its verb and numbers. A longer line ends the
// connection.
constexpr int kMaxCopyData = 65536;
constexpr int kMaxRequestLine = 2 * kMaxCopyData + 64;

// A directory only this user may enter: a real directory (not a link to one), owned by the user,
// with no rights for group or others.
bool IsPrivateDirectory(const std::string& path);
// A file this user made, or nothing: a lock or a socket of another user is never used.
bool IsOwnOrMissing(const std::string& path);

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
