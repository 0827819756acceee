// The history's observer of the engine and the Undo and Redo commands.
#include "history/history.h"

#include "engine/engine.h"

namespace {

constexpr char kUndoName[] = "Undo";
constexpr char kRedoName[] = "Redo";

void Observe(const CompletedOperation& operation) {
  CalculatorHistory& history = History();
  history.undo.Record(*operation.before, machine);
  history.tape.AddOperation(operation);
}

MachineState& Snapshot() {
  return History().undo.Snapshot();
}

void AddDisplayLine(const char* name) {
  History().tape.AddOperation(
      CompletedOperation{name, false, ShownDisplayText(), ShownExponentText(), &machine});
}

template <typename Step>
bool TakeStep(Step step, const char* name) {
  if (machine.runState == kRunning) return false;
  CompleteOpenOperation();
  const MachineState* state = step(History().undo, machine);
  if (!state) return false;
  RestoreMachineState(*state);
  AddDisplayLine(name);
  return true;
}

// At namespace scope rather than in History(): the history is reached on every key, and a
// function's static would be checked for its first use every time.
CalculatorHistory theHistory;

}  // namespace

CalculatorHistory& History() {
  return theHistory;
}

void ResetHistory() {
  CalculatorHistory& history = History();
  history.tape = Tape{};
  history.undo.Clear();
}

void StartHistory() {
  SetSnapshotStore(Snapshot);
  AddOperationObserver(Observe);
}

void StopHistory() {
  RemoveOperationObserver(Observe);
  SetSnapshotStore(nullptr);
}

bool UndoOperation() {
  return TakeStep([](UndoRing& ring, const MachineState& now) { return ring.Undo(now); },
                  kUndoName);
}

bool RedoOperation() {
  return TakeStep([](UndoRing& ring, const MachineState& now) { return ring.Redo(now); },
                  kRedoName);
}

bool CanUndo() {
  return machine.runState != kRunning &&
         (History().undo.undoCount() > 0 || machine.entryState == EntryState::Entering);
}

bool CanRedo() {
  return machine.runState != kRunning && History().undo.redoCount() > 0;
}
