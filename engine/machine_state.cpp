// The one MachineState, the stack primitives and the prefix primitives.
#include "engine/machine_state.h"

#include "engine/engine.h"

// Key handlers share this one record. The prefix functions keep machine.prefix and the f and g
// bits in step, and pass their bit changes through SetAnnunciators, which hands the word to the
// host and derives the three mode flags from it.
MachineState machine;
// The last word the host did not accept; 0 once one is accepted.
uint16_t pendingAnnunciators = 0;

const char* EntryStateName(EntryState state) {
  switch (state) {
    case EntryState::Idle:
      return "Idle";
    case EntryState::Entering:
      return "Entering";
    case EntryState::Startup:
      return "Startup";
    case EntryState::ErrorShown:
      return "ErrorShown";
    case EntryState::StoPending:
      return "StoPending";
    case EntryState::RclPending:
      return "RclPending";
    case EntryState::TextShown:
      return "TextShown";
    case EntryState::ProgramMode:
      return "ProgramMode";
    case EntryState::GtoPending:
      return "GtoPending";
  }
  return "";
}

void LiftStack() {
  // Copied from the top down, so each register is read before it is overwritten.
  machine.t = machine.z;
  machine.z = machine.y;
  machine.y = machine.x;
}

Real DropStack() {
  Real old = machine.x;
  machine.x = machine.y;
  machine.y = machine.z;
  machine.z = machine.t;
  return old;
}

void RollDown() {
  // With x, y, z, t = 1, 2, 3, 4 the drop leaves 2, 3, 4, 4 and returns 1, giving 2, 3, 4, 1.
  machine.t = DropStack();
}

void ClearPrefix() {
  SetAnnunciators(machine.annunciators & ~(kAnnF | kAnnG));
  machine.prefix = 0;
}

void TogglePrefix(KeyCode key) {
  const uint16_t bit = key == kKeyF ? kAnnF : kAnnG;
  if (machine.prefix == key) {
    machine.prefix = 0;
    SetAnnunciators(machine.annunciators & ~bit);
  } else {
    machine.prefix = key;
    // Clearing both bits first lets g replace a pending f without both showing.
    SetAnnunciators((machine.annunciators & ~(kAnnF | kAnnG)) | bit);
  }
}

void SetAnnunciators(uint16_t word) {
  machine.annunciators = word;
  if (Host().setAnnunciators(word))
    pendingAnnunciators = 0;
  else
    pendingAnnunciators = word;
  machine.beginMode = (word & kAnnBegin) != 0;
  machine.monthDayYear = (word & kAnnDMY) == 0;
  machine.compoundOddPeriod = (word & kAnnC) != 0;
}

// Leaves the pending prefix, annunciators and runState alone.
void ResetKeyState() {
  machine.lastKeyClassOverride = 0;
  machine.stoOperator = 0;
  machine.liftEnabled = true;
  machine.lastKeyClass = 5;
  machine.registerOffset = 0;
  machine.entryState = EntryState::Idle;
}
