// The undo ring and the comparison that tells an operation that changed nothing.
#include "history/undo_ring.h"

#include <cstring>
#include <limits>
#include <type_traits>

namespace {

// The same bits: -0 is not 0 (the display shows the sign), and a value compares with itself
// even when it is not a number. The 80-bit format fills the first ten bytes of a Real; the
// rest is padding.
constexpr std::size_t kRealBytes = 10;
static_assert(std::numeric_limits<Real>::digits == 64 && sizeof(Real) >= kRealBytes);

bool SameReal(const Real& a, const Real& b) {
  return std::memcmp(&a, &b, kRealBytes) == 0;
}

template <typename T, std::size_t N>
bool SameArray(const T (&a)[N], const T (&b)[N]) {
  for (std::size_t k = 0; k < N; ++k) {
    if constexpr (std::is_same_v<T, Real>) {
      if (!SameReal(a[k], b[k])) return false;
    } else if (a[k] != b[k]) {
      return false;
    }
  }
  return true;
}

constexpr Real MachineState::*kRealFields[] = {
    &MachineState::x, &MachineState::y, &MachineState::z,  &MachineState::t,   &MachineState::lastX,
    &MachineState::n, &MachineState::i, &MachineState::pv, &MachineState::pmt, &MachineState::fv,
};

}  // namespace

bool SameCalculatorState(const MachineState& a, const MachineState& b) {
  for (Real MachineState::*field : kRealFields)
    if (!SameReal(a.*field, b.*field)) return false;
  constexpr uint16_t kModes = static_cast<uint16_t>(~(kAnnF | kAnnG));
  return SameArray(a.reg, b.reg) && SameArray(a.cashFlowCounts, b.cashFlowCounts) &&
         SameArray(a.program, b.program) && a.pc == b.pc && a.displayDigits == b.displayDigits &&
         a.sciMode == b.sciMode && (a.annunciators & kModes) == (b.annunciators & kModes);
}

void StateStack::Push(const MachineState& state) {
  states_[top_] = state;
  top_ = (top_ + 1) % kUndoLevels;
  if (count_ < kUndoLevels) ++count_;
}

const MachineState* StateStack::Pop() {
  if (count_ == 0) return nullptr;
  top_ = (top_ + kUndoLevels - 1) % kUndoLevels;
  --count_;
  return &states_[top_];
}

bool UndoRing::Record(const MachineState& before, const MachineState& after) {
  if (SameCalculatorState(before, after)) return false;
  undo_.Push(before);
  redo_.Clear();
  return true;
}

// The popped slot stays whole until the next push into the same stack, and each step pushes
// into the other one.
const MachineState* UndoRing::Undo(const MachineState& current) {
  const MachineState* back = undo_.Pop();
  if (back) redo_.Push(current);
  return back;
}

const MachineState* UndoRing::Redo(const MachineState& current) {
  const MachineState* forward = redo_.Pop();
  if (forward) undo_.Push(current);
  return forward;
}

void UndoRing::Clear() {
  undo_.Clear();
  redo_.Clear();
}
