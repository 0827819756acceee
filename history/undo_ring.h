// The undo ring: the calculator's whole state before each operation that changed it, at most
// kUndoLevels of them, and the states undone, for Redo. Plain C++ over MachineState.
#pragma once

#include <cstddef>
#include <memory>

#include "engine/machine_state.h"

constexpr std::size_t kUndoLevels = 100;

// Whether two states hold the same calculator: stack, Last X, every register, the financial
// and statistics registers, the cash-flow counts, program memory and pc, FIX/SCI and the modes
// of the annunciators (f and g aside). Key-processing details (stack lift, the entry buffers)
// do not count.
bool SameCalculatorState(const MachineState& a, const MachineState& b);

// A fixed store of states, the oldest overwritten once it is full: no allocation per step.
class StateStack {
 public:
  StateStack() : states_(std::make_unique<MachineState[]>(kUndoLevels)) {}
  void Push(const MachineState& state);
  // The newest state, taken off the stack; valid until the next Push. Null when empty.
  const MachineState* Pop();
  void Clear() { count_ = 0; }
  std::size_t size() const { return count_; }

 private:
  std::unique_ptr<MachineState[]> states_;
  std::size_t top_ = 0;  // where the next push goes
  std::size_t count_ = 0;
};

class UndoRing {
 public:
  // Keeps `before` as the state Undo goes back to when `after` differs from it, dropping the
  // oldest beyond kUndoLevels and every redo step. Returns whether it kept it.
  bool Record(const MachineState& before, const MachineState& after);
  // The state to go back to (valid until the ring is used again); `current` becomes the first
  // step Redo goes forward to. Null when there is nothing to undo.
  const MachineState* Undo(const MachineState& current);
  // The state undone last; `current` goes back onto the undo steps.
  const MachineState* Redo(const MachineState& current);
  void Clear();

  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }

 private:
  StateStack undo_;
  StateStack redo_;
};
