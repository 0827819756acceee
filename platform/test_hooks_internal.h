// Private side of the test hooks: what the services read of them.
#pragma once

#include <QRegion>
#include <cstdint>

#include "platform/types.h"

namespace platform_internal {

int ScreenCapsOverride(int index);  // 0 when not overridden
DWORD WinFlagsOverride();           // 0 when not overridden
uint64_t FreeSpaceOverride();       // 0 when not overridden
// A part of a top-level window's image reached the screen (kept while the tests record it),
// `repainted` when Qt repainted the window's widgets for it.
void NoteShown(HWND top, const QRegion& region, bool repainted);

}  // namespace platform_internal
