// The calculator's history: the tape and the undo ring, fed by the engine's operation reports,
// and the Undo and Redo commands. The window program and the console start it; the Tape window
// only shows what it holds.
#pragma once

#include "history/tape.h"
#include "history/undo_ring.h"

struct CalculatorHistory {
  Tape tape;
  UndoRing undo;
};
CalculatorHistory& History();
// An empty tape (as new: nothing added, the first generation) and no undo or redo steps. The
// history stays where it is, as the state of an operation under way is taken into it.
void ResetHistory();

// Starts and stops listening to the engine's operations (the tape and the undo ring keep what
// they hold).
void StartHistory();
void StopHistory();

// Goes back to the state before the last operation that changed the calculator (an operation
// still open, a number being keyed, completes first), or forward again; the tape gets an "Undo"
// or "Redo" line. False, changing nothing, when there is no step to take or a program runs.
bool UndoOperation();
bool RedoOperation();
bool CanUndo();
bool CanRedo();
