// Global memory blocks as the clipboard and the windows use them: moveable, zero-filled and
// discardable blocks behind 16-bit handles, locked to get at their bytes.
//
//   [x] GlobalAlloc, GlobalReAlloc (GMEM_MODIFY), GlobalLock, GlobalUnlock, GlobalSize,
//       GlobalFlags, GlobalFree, GlobalDiscard, GlobalCompact; GMEM_MOVEABLE, GMEM_ZEROINIT,
//       GMEM_DISCARDABLE and the discarded state
//   [ ] GMEM_NOCOMPACT, GMEM_NODISCARD, GMEM_SHARE (accepted, ignored: one process, nothing
//       moves); local memory (LocalAlloc and its kin); selectors and far pointers
#pragma once

#include "platform/types.h"

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_NOCOMPACT = 0x0010;
constexpr UINT GMEM_NODISCARD = 0x0020;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GMEM_MODIFY = 0x0080;
constexpr UINT GMEM_DISCARDABLE = 0x0100;
constexpr UINT GMEM_SHARE = 0x2000;
constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
// GlobalFlags: the block was discarded (its handle lives on, its bytes are gone).
constexpr UINT GMEM_DISCARDED = 0x4000;
// The largest block the layer hands out (a block larger than this fails).
constexpr DWORD kGlobalMaxBlock = 0x0FFFFFFF;

// Null when the size is 0 (a block that starts discarded needs GMEM_MOVEABLE|GMEM_DISCARDABLE and
// size 0), too large, or memory is short.
HGLOBAL GlobalAlloc(UINT flags, DWORD size);
// New size (new bytes zero-filled with GMEM_ZEROINIT); size 0 with GMEM_MOVEABLE discards. With
// GMEM_MODIFY only the discardable flag changes.
HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags);
// Null for a discarded block or a bad handle. Locks nest; the pointer stays valid until the
// matching unlock (blocks do not move while locked).
void* GlobalLock(HGLOBAL block);
// True while the block is still locked.
BOOL GlobalUnlock(HGLOBAL block);
// 0 for a discarded block or a bad handle.
DWORD GlobalSize(HGLOBAL block);
UINT GlobalFlags(HGLOBAL block);
// Null on success, the handle when it fails (still locked, or bad).
HGLOBAL GlobalFree(HGLOBAL block);
HGLOBAL GlobalDiscard(HGLOBAL block);
// The largest block that could be allocated now (the free memory, capped to kGlobalMaxBlock).
DWORD GlobalCompact(DWORD minFree);
