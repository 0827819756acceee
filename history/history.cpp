// The history's observer of the engine and the Undo and Redo commands.
#include "history/history.h"

#include "engine/engine.h"

namespace {

constexpr char kUndoName[] = "Undo";
constexpr char kRedoName[] = "Redo";

void Observe(const CompletedOperation& operation) {
  CalculatorHistory& history = History();
  history.undo.Record(*operation.before, machine);
  TapeLine line;
  if (TapeLineOf(operation, line)) history.tape.Add(std::move(line));
}

void AddDisplayLine(const char* name) {
  const CompletedOperation shown{name, false, ShownDisplayText(), ShownExponentText(), &machine};
  TapeLine line;
  if (TapeLineOf(shown, line)) History().tape.Add(std::move(line));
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

}  // namespace

CalculatorHistory& History() {
  static CalculatorHistory history;
  return history;
}

void StartHistory() {
  AddOperationObserver(Observe);
}

void StopHistory() {
  RemoveOperationObserver(Observe);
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
