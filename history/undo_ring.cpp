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

template <std::size_t N>
bool SameReals(const Real (&a)[N], const Real (&b)[N]) {
  for (std::size_t k = 0; k < N; ++k)
    if (!SameReal(a[k], b[k])) return false;
  return true;
}

// Integers without padding compare as bytes, in one call rather than element by element: most
// keys leave program memory as it was, so all of it is compared nearly every time.
template <typename T, std::size_t N>
bool SameIntegers(const T (&a)[N], const T (&b)[N]) {
  static_assert(std::is_integral_v<T> && std::has_unique_object_representations_v<T>);
  return std::memcmp(a, b, sizeof a) == 0;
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
  return a.pc == b.pc && a.displayDigits == b.displayDigits && a.sciMode == b.sciMode &&
         (a.annunciators & kModes) == (b.annunciators & kModes) && SameReals(a.reg, b.reg) &&
         SameIntegers(a.cashFlowCounts, b.cashFlowCounts) && SameIntegers(a.program, b.program);
}

MachineState& StateStack::Slot(std::size_t k) {
  if (!states_[k]) states_[k] = std::make_unique<MachineState>();
  return *states_[k];
}

std::size_t StateStack::slotsHeld() const {
  std::size_t held = 0;
  for (const auto& slot : states_)
    held += slot != nullptr;
  return held;
}

void StateStack::Push(const MachineState& state) {
  MachineState& slot = Slot(top_);
  if (&state != &slot) slot = state;
  top_ = (top_ + 1) % kSlots;
  if (count_ < kUndoLevels) ++count_;
}

const MachineState* StateStack::Pop() {
  if (count_ == 0) return nullptr;
  top_ = (top_ + kSlots - 1) % kSlots;
  --count_;
  return states_[top_].get();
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
