// Storage registers: STO and RCL with their register number, register arithmetic, and the
// CLEAR functions.
#include <algorithm>
#include <iterator>

#include "engine/engine.h"
#include "engine/handlers.h"

namespace {
// STO and RCL take effect in two steps over the shared machine state: the key sets a pending entry
// state with offset 0, and RegisterDigit later adds the digit to the offset, moves the value and
// returns to Idle. The CLEAR functions act at once and also end in Idle. They differ in whether
// the stack lift is left enabled.
MachineState& m = machine;
}

void StoKey() {
  if (m.entryState == EntryState::StoPending) {
    Host().beep(kBeepAsterisk);
    return;
  }
  m.stoOperator = 0;
  m.registerOffset = 0;
  m.entryState = EntryState::StoPending;
  if (m.prefix != 0) ClearPrefix();
}

void RclKey() {
  if (m.entryState == EntryState::RclPending) {
    Host().beep(kBeepAsterisk);
    return;
  }
  m.registerOffset = 0;
  m.entryState = EntryState::RclPending;
  if (m.prefix != 0) ClearPrefix();
}

void RegisterDigit(int digit) {
  const int r = digit + m.registerOffset;
  if (m.entryState == EntryState::StoPending && m.stoOperator != 0) {
    m.scratch = OperatorResult(m.stoOperator, m.reg[r], m.x);
    m.reg[r] = m.scratch;
    m.stoOperator = 0;
  } else if (m.entryState == EntryState::RclPending) {
    // The lift comes before the write, or the old X would be lost; with the lift disabled X is
    // simply overwritten.
    if (m.liftEnabled) LiftStack();
    m.x = m.reg[r];
  } else {
    m.reg[r] = m.x;
  }
  m.entryState = EntryState::Idle;
  m.liftEnabled = true;
}

void ClearStatistics() {
  ClearPrefix();
  // The end is exclusive: R1 to R6 are zeroed, R0 and R7 upward stay.
  std::fill(m.reg + 1, m.reg + 7, Real(0));
  m.x = m.y = m.z = m.t = 0;
  m.liftEnabled = false;
  m.entryState = EntryState::Idle;
}

void ClearFinancial() {
  ClearPrefix();
  m.n = m.i = m.pv = m.pmt = m.fv = 0;
  m.liftEnabled = true;
  m.entryState = EntryState::Idle;
}

void ClearRegisters() {
  ClearPrefix();
  std::fill(std::begin(m.reg), std::end(m.reg), Real(0));
  m.x = m.y = m.z = m.t = m.lastX = 0;
  m.n = m.i = m.pv = m.pmt = m.fv = 0;
  std::fill(std::begin(m.cashFlowCounts), std::end(m.cashFlowCounts), int16_t(0));
  m.pc = 0;
  m.liftEnabled = true;
  m.entryState = EntryState::Idle;
}
