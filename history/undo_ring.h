// The undo ring: the calculator's whole state before each operation that changed it, at most
// kUndoLevels of them, and the states undone, for Redo. Plain C++ over MachineState.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>

#include "engine/machine_state.h"

constexpr std::size_t kUndoLevels = 100;

// Whether two states hold the same calculator: stack, Last X, every register, the financial
// and statistics registers, the cash-flow counts, program memory and pc, FIX/SCI and the modes
// of the annunciators (f and g aside). Key-processing details (stack lift, the entry buffers)
// do not count.
bool SameCalculatorState(const MachineState& a, const MachineState& b);

class UndoRing {
 public:
  // Keeps `before` as the state Undo goes back to when `after` differs from it, dropping the
  // oldest beyond kUndoLevels and every redo step. Returns whether it kept it.
  bool Record(const MachineState& before, const MachineState& after);
  // The state to go back to; `current` becomes the first step Redo goes forward to. Nothing
  // when there is nothing to undo.
  std::optional<MachineState> Undo(const MachineState& current);
  // The state undone last; `current` goes back onto the undo steps.
  std::optional<MachineState> Redo(const MachineState& current);
  void Clear();

  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }

 private:
  std::deque<MachineState> undo_;
  std::deque<MachineState> redo_;
};
