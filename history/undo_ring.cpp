// The undo ring and the comparison that tells an operation that changed nothing.
#include "history/undo_ring.h"

#include <cmath>

namespace {

bool SameReal(Real a, Real b) {
  if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
  return a == b && std::signbit(a) == std::signbit(b);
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

void Push(std::deque<MachineState>& steps, const MachineState& state) {
  steps.push_back(state);
  if (steps.size() > kUndoLevels) steps.pop_front();
}

}  // namespace

bool SameCalculatorState(const MachineState& a, const MachineState& b) {
  for (Real MachineState::*field : kRealFields)
    if (!SameReal(a.*field, b.*field)) return false;
  constexpr uint16_t kModes = static_cast<uint16_t>(~(kAnnF | kAnnG));
  return SameArray(a.reg, b.reg) && SameArray(a.cashFlowCounts, b.cashFlowCounts) &&
         SameArray(a.program, b.program) && a.pc == b.pc && a.displayDigits == b.displayDigits &&
         a.sciMode == b.sciMode && (a.annunciators & kModes) == (b.annunciators & kModes);
}

bool UndoRing::Record(const MachineState& before, const MachineState& after) {
  if (SameCalculatorState(before, after)) return false;
  Push(undo_, before);
  redo_.clear();
  return true;
}

std::optional<MachineState> UndoRing::Undo(const MachineState& current) {
  if (undo_.empty()) return std::nullopt;
  MachineState back = undo_.back();
  undo_.pop_back();
  Push(redo_, current);
  return back;
}

std::optional<MachineState> UndoRing::Redo(const MachineState& current) {
  if (redo_.empty()) return std::nullopt;
  MachineState forward = redo_.back();
  redo_.pop_back();
  Push(undo_, current);
  return forward;
}

void UndoRing::Clear() {
  undo_.clear();
  redo_.clear();
}
