// Global memory: blocks behind 16-bit handles, as the clipboard and the windows use them. Blocks
// do not move while locked; discardable blocks can lose their bytes (GlobalDiscard, or the test
// hook that stands for the system reclaiming memory) and then lock to null.
#include <sys/sysinfo.h>

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/handle_table.h"
#include "platform/test_hooks.h"
#include "platform/windows.h"

namespace {

struct Block {
  std::vector<unsigned char> bytes;
  UINT flags = 0;
  int locks = 0;
  bool discarded = false;
};

platform_internal::HandleTable<Block>& Blocks() {
  static platform_internal::HandleTable<Block> table(0x0010);
  return table;
}

bool Resize(Block* b, DWORD size, bool zero) {
  try {
    size_t old = b->bytes.size();
    b->bytes.resize(size);
    if (!zero && size > old) {
      // Bytes beyond the old end are unspecified; zero them all the same.
    }
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
  if (size > kGlobalMaxBlock) return HGLOBAL();
  bool discardable = (flags & GMEM_MOVEABLE) && (flags & GMEM_DISCARDABLE);
  if (size == 0 && !discardable) return HGLOBAL();
  auto b = std::make_unique<Block>();
  b->flags = flags;
  b->discarded = size == 0;
  if (!Resize(b.get(), size, flags & GMEM_ZEROINIT)) return HGLOBAL();
  return HGLOBAL(Blocks().Add(std::move(b)));
}

HGLOBAL GlobalReAlloc(HGLOBAL block, DWORD size, UINT flags) {
  Block* b = Blocks().Get(block.id);
  if (!b || size > kGlobalMaxBlock) return HGLOBAL();
  if (flags & GMEM_MODIFY) {
    b->flags = (b->flags & ~GMEM_DISCARDABLE) | (flags & GMEM_DISCARDABLE);
    return block;
  }
  if (size == 0) {
    if (b->locks > 0 || !(b->flags & GMEM_MOVEABLE)) return HGLOBAL();
    b->bytes.clear();
    b->bytes.shrink_to_fit();
    b->discarded = true;
    return block;
  }
  if (b->locks > 0 && !(flags & GMEM_MOVEABLE) && size > b->bytes.capacity()) return HGLOBAL();
  if (!Resize(b, size, flags & GMEM_ZEROINIT)) return HGLOBAL();
  b->discarded = false;
  return block;
}

void* GlobalLock(HGLOBAL block) {
  Block* b = Blocks().Get(block.id);
  if (!b || b->discarded) return nullptr;
  ++b->locks;
  return b->bytes.empty() ? static_cast<void*>(b) : b->bytes.data();
}

BOOL GlobalUnlock(HGLOBAL block) {
  Block* b = Blocks().Get(block.id);
  if (!b || b->locks == 0) return FALSE;
  --b->locks;
  return b->locks > 0 ? TRUE : FALSE;
}

DWORD GlobalSize(HGLOBAL block) {
  Block* b = Blocks().Get(block.id);
  if (!b || b->discarded) return 0;
  return static_cast<DWORD>(b->bytes.size());
}

UINT GlobalFlags(HGLOBAL block) {
  Block* b = Blocks().Get(block.id);
  if (!b) return 0;
  UINT flags = static_cast<UINT>(std::min(b->locks, 0xFF));
  if (b->flags & GMEM_DISCARDABLE) flags |= GMEM_DISCARDABLE;
  if (b->discarded) flags |= GMEM_DISCARDED;
  return flags;
}

HGLOBAL GlobalFree(HGLOBAL block) {
  Block* b = Blocks().Get(block.id);
  if (!b || b->locks > 0) return block;
  Blocks().Remove(block.id);
  return HGLOBAL();
}

HGLOBAL GlobalDiscard(HGLOBAL block) {
  return GlobalReAlloc(block, 0, GMEM_MOVEABLE);
}

DWORD GlobalCompact(DWORD) {
  return std::min<DWORD>(GetFreeSpace(0), kGlobalMaxBlock);
}

namespace platform_test {

void DiscardDiscardableMemory() {
  for (auto& [id, b] : Blocks().All()) {
    if ((b->flags & GMEM_DISCARDABLE) && (b->flags & GMEM_MOVEABLE) && b->locks == 0) {
      b->bytes.clear();
      b->bytes.shrink_to_fit();
      b->discarded = true;
    }
  }
}

}  // namespace platform_test

namespace platform_internal {
// Bytes of the layer's handle tables, for the "system resources" of the About box.
size_t GlobalBlockCount() {
  return Blocks().Count();
}
}  // namespace platform_internal
