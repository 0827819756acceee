// The vocabulary of the calculator: the key table, MachineState (the one record of
// every register, mode and flag), and the stack primitives all key handlers share.
#pragma once

#include <cstdint>

#include "engine/key_table.h"
#include "numeric/real.h"

// Annunciator bits.
constexpr uint16_t kAnnF = 0x01;
constexpr uint16_t kAnnG = 0x02;
constexpr uint16_t kAnnBegin = 0x04;
constexpr uint16_t kAnnDMY = 0x08;
constexpr uint16_t kAnnC = 0x10;
constexpr uint16_t kAnnPrgm = 0x20;

enum class EntryState : int16_t {
  Idle = 1,
  Entering = 2,
  Startup = 3,
  ErrorShown = 4,
  StoPending = 5,
  RclPending = 6,
  TextShown = 7,
  ProgramMode = 10,
  GtoPending = 11,
};
// The name of a state as the documentation gives it ("Idle", "Entering" ...).
const char* EntryStateName(EntryState state);

constexpr int kRegisterCount = 20;
constexpr int kCashFlowCount = 21;
constexpr int kProgramSize = 100;
constexpr int kDigitTextMax = 12;
constexpr int kExponentTextMax = 4;

// Run states (MachineState::runState): no program has run since start-up, a program is running
// (the main loop executes its steps in idle time), a run has ended or been stopped.
constexpr int16_t kNeverRun = 3;
constexpr int16_t kRunning = 8;
constexpr int16_t kStopped = 9;

struct MachineState {
  // Stack and result registers (x, y, z, t and lastX are saved).
  Real x = 0, y = 0, z = 0, t = 0;
  Real lastX = 0;
  Real xAtKeyStart = 0;  // x at the start of every key; Last X and the roll/exchange temporary
  Real xBeforeKey = 0;   // x put back when the key ends in a trapped error
  Real scratch = 0;      // the temporary result of the key under way

  // Storage registers R0..R9, R.0..R.9 (saved); cash flows 0..19 live here too.
  Real reg[kRegisterCount] = {};
  int16_t cashFlowCounts[kCashFlowCount] = {};  // Nj of flows 0..20 (saved)

  // Financial registers (saved); i holds percent / 100.
  Real n = 0, i = 0, pv = 0, pmt = 0, fv = 0;

  // Program memory (saved); step 0 is the fixed top line and never written.
  uint32_t program[kProgramSize] = {};
  int16_t pc = 0;

  // Display settings.
  int16_t displayDigits = 2;  // saved
  bool sciMode = false;
  int16_t maxIntegerDigits = 9;
  char thousandsSeparator = ',';
  char decimalChar = '.';
  char currencySymbol = '$';

  // Annunciators: the master copy of the modes; change it only through SetAnnunciators.
  uint16_t annunciators = 0;
  bool beginMode = false;
  bool monthDayYear = true;
  bool compoundOddPeriod = false;

  // Key processing state.
  int16_t prefix = 0;  // 0, or kKeyF / kKeyG while a prefix is pending
  EntryState entryState = EntryState::Startup;
  bool liftEnabled = true;
  bool exponentActive = false;
  int16_t pointCount = 0;
  char mantissaSign = ' ';
  char exponentSign = ' ';
  char integerDigits[kDigitTextMax + 1] = {};
  char fractionDigits[kDigitTextMax + 1] = {};
  char exponentDigits[kExponentTextMax + 1] = {};
  int16_t registerOffset = 0;
  int16_t stoOperator = 0;
  int16_t lastKeyClass = 5;
  int16_t lastKeyClassOverride = 0;
  int16_t runState = kNeverRun;
  int16_t keySource = 0;
  int16_t gtoDigitCount = 0;
  int16_t gtoTens = 0;
};

// The one MachineState of the program. Tests reset it by assigning a fresh one.
extern MachineState machine;

// Stack primitives.
void LiftStack();    // t = z, z = y, y = x; x unchanged
Real DropStack();    // x = y, y = z, z = t; t unchanged; returns the old x
void RollDown();     // DropStack, then t = the old x
void ClearPrefix();  // clears f and g in the annunciators and the pending prefix
// f or g (`key`): makes it the pending prefix, or clears it when it is pressed again.
void TogglePrefix(KeyCode key);
// Makes `word` the annunciator word: sends it to the display (or keeps it for a display that does
// not exist yet) and refreshes beginMode, monthDayYear and compoundOddPeriod.
void SetAnnunciators(uint16_t word);
void ResetKeyState();  // the key state after an interrupted run
