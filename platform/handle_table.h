// The handle tables of the layer: records behind 16-bit handles, one table per kind of object.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace platform_internal {

// A table of records behind 16-bit handles. Handles start at `first` and are not reused until the
// numbers run out, so a stale handle rarely names a new object.
template <class T>
class HandleTable {
 public:
  explicit HandleTable(uint16_t first, uint16_t last = 0xFFF0)
      : first_(first), last_(last), next_(first) {}
  uint16_t Add(std::unique_ptr<T> record) {
    for (int tries = 0; tries < 0x10000; ++tries) {
      uint16_t id = next_;
      next_ = (next_ >= last_) ? first_ : static_cast<uint16_t>(next_ + 1);
      if (records_.find(id) == records_.end()) {
        Forget(id);
        records_[id] = std::move(record);
        return id;
      }
    }
    return 0;
  }
  T* Get(uint16_t id) const {
    Recent& recent = recent_[id % recent_.size()];
    if (recent.record && recent.id == id) return recent.record;
    auto it = records_.find(id);
    if (it == records_.end()) return nullptr;
    recent = Recent{id, it->second.get()};
    return recent.record;
  }
  void Remove(uint16_t id) {
    Forget(id);
    records_.erase(id);
  }
  size_t Count() const { return records_.size(); }
  const std::map<uint16_t, std::unique_ptr<T>>& All() const { return records_; }

 private:
  uint16_t first_;
  uint16_t last_;
  uint16_t next_;
  // The records found last, by the low bits of their handles: a repaint asks for the same few
  // windows, contexts and objects again and again.
  struct Recent {
    uint16_t id = 0;
    T* record = nullptr;
  };
  void Forget(uint16_t id) { recent_[id % recent_.size()] = Recent(); }

  std::map<uint16_t, std::unique_ptr<T>> records_;
  mutable std::array<Recent, 32> recent_{};
};

}  // namespace platform_internal
