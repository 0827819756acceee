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

// A fixed store of states, the oldest overwritten once it is full: no allocation per step, and
// a slot's memory taken only when the stack first reaches it (a full store is a fifth of a
// megabyte, and most runs undo little or nothing). It has one slot more than it keeps, so the
// slot the next push goes to never holds a kept state and a state can be taken into it before
// it is known whether it will be kept.
class StateStack {
 public:
  StateStack() = default;
  StateStack(const StateStack&) = delete;
  StateStack& operator=(const StateStack&) = delete;
  // Keeps `state`; a state already in Next() is kept where it is, without a copy.
  void Push(const MachineState& state);
  // The slot the next push goes to; it stays where it is for the stack's life.
  MachineState& Next() { return Slot(top_); }
  // The newest state, taken off the stack; valid until the next Push. Null when empty.
  const MachineState* Pop();
  void Clear() { count_ = 0; }
  std::size_t size() const { return count_; }
  // How many slots hold memory so far.
  std::size_t slotsHeld() const;

 private:
  static constexpr std::size_t kSlots = kUndoLevels + 1;
  MachineState& Slot(std::size_t k);
  std::unique_ptr<MachineState> states_[kSlots];
  std::size_t top_ = 0;  // where the next push goes
  std::size_t count_ = 0;
};

class UndoRing {
 public:
  // Keeps `before` as the state Undo goes back to when `after` differs from it, dropping the
  // oldest beyond kUndoLevels and every redo step. Returns whether it kept it.
  // `before` may be Snapshot(): then it is kept without a copy.
  bool Record(const MachineState& before, const MachineState& after);
  // Where the state before an operation is best taken: the slot Record keeps it in.
  MachineState& Snapshot() { return undo_.Next(); }
  // The state to go back to (valid until the ring is used again); `current` becomes the first
  // step Redo goes forward to. Null when there is nothing to undo.
  const MachineState* Undo(const MachineState& current);
  // The state undone last; `current` goes back onto the undo steps.
  const MachineState* Redo(const MachineState& current);
  void Clear();

  std::size_t undoCount() const { return undo_.size(); }
  std::size_t redoCount() const { return redo_.size(); }
  std::size_t slotsHeld() const { return undo_.slotsHeld() + redo_.slotsHeld(); }

 private:
  StateStack undo_;
  StateStack redo_;
};
