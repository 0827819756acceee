// The calculator's operations as observers see them: one report for each completed operation
// (a key with its prefixes, a number keyed and the key that took it, a whole program run, a
// command of the shell), with the state the machine was in before it. The tape and the undo
// history are built on these reports; nothing is reported while no observer is installed.
#pragma once

#include "engine/machine_state.h"

constexpr int kOperationNameSize = 48;
constexpr int kOperationTextSize = 128;

struct CompletedOperation {
  // The keys as their labels read ("ENTER", "f AMORT", "STO 1", "R/S") or a command's name;
  // empty when there is nothing to show (keys of program mode, a number cut short by a command).
  const char* name;
  bool error;                // the operation ends showing an error
  const char* displayText;   // the display's mantissa field at the end (the error text on error)
  const char* exponentText;  // the exponent field at the end, "" when it is not shown
  const MachineState* before;
};

using OperationObserver = void (*)(const CompletedOperation& operation);

// Adds or removes an observer (at most a few; adding one twice adds it once).
void AddOperationObserver(OperationObserver observer);
void RemoveOperationObserver(OperationObserver observer);

// Where the state before each operation is taken. An observer that keeps that state (the undo
// history) lends the place it would copy it to, so that keeping it costs no second copy; the
// place must stay valid until the operation completes. Null, the default, is the tracker's own.
using SnapshotStore = MachineState& (*)();
void SetSnapshotStore(SnapshotStore store);

// A command of the shell (File / Open, Paste, an editor's OK) as one operation: Begin completes
// any operation still open (a number being keyed) and takes the state before the command; End
// reports it under `name`. Without observers both do nothing.
void BeginCommand();
void EndCommand(const char* name);
// Completes the operation still open (a number being keyed, a STO waiting for its register) as
// it stands; Undo calls it first so that it undoes what is on the display.
void CompleteOpenOperation();

// Makes `snapshot` the calculator's state, keeping the display settings of the moment (the
// separators, the integer digits) and the key source, and shows it: the step at pc in program
// mode, else x. A pending prefix, a STO or a number entry do not survive it.
void RestoreMachineState(const MachineState& snapshot);

// Called by the engine itself around every key and after program steps (the dispatcher and the
// program runner): they keep the open operation's state and name.
void NoteKeyStart(int code);
void NoteKeyEnd();
void NoteRunStep();
// The display as the engine last set it: its mantissa field, and the exponent field ("" when
// it is not shown).
const char* ShownDisplayText();
const char* ShownExponentText();
// What the engine's display functions tell the tracker.
void NoteDisplayText(const char* text);
void NoteExponent(int value, bool negative, bool shown);
