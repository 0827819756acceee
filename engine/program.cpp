// Program memory and execution: recording keys into steps in program mode, moving through the
// steps, and playing them back in run mode by feeding each step's keys to the dispatcher.
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/handlers.h"
#include "engine/key_table.h"
#include "engine/operations.h"
#include "strings/string_table.h"

namespace {

MachineState& m = machine;

constexpr unsigned kPauseMs = 1000;
// x=0 in a running program accepts the residue of a computation that should have given zero.
constexpr Real kZeroTolerance = 1e-99L;

// What program mode has collected of a step that takes more than one key. It lives only while
// program mode is on and starts afresh each time program mode is entered, so that a STO or GTO
// left half-keyed in an earlier session cannot swallow the keys of the next one.
struct ProgramRecorder {
  int16_t recPrefix = 0;  // the prefix pending when the current key arrived
  int16_t recStoKey = 0;  // kKeySto or kKeyRcl while a STO or RCL waits for its register
  int16_t recFirst = 0;
  int16_t recSecond = 0;
  bool recGtoPending = false;
  bool recGtoDot = false;  // g GTO . nn moves to a step instead of recording a jump
  int16_t recGtoCount = 0;
  int16_t recGtoTens = 0;
  int16_t recGtoUnits = 0;
};
ProgramRecorder rec;

// The bytes of a step: the first, second and last key.
struct StepKeys {
  int first;
  int second;
  int last;
  int count;
};

StepKeys Decode(uint32_t step) {
  StepKeys keys{static_cast<int>((step >> 16) & 0xFF), static_cast<int>((step >> 8) & 0xFF),
                static_cast<int>(step & 0xFF), 1};
  if (keys.first != 0)
    keys.count = 3;
  else if (keys.second != 0)
    keys.count = 2;
  return keys;
}

bool IsGotoStep(const StepKeys& keys) {
  return keys.first == kKeyG && keys.second == kKeyRollDown;
}

bool IsStepNumber(int k) {
  return k >= 0 && k < kProgramSize;
}

// The end of a run: by an empty step, by running off the last step, or by GTO 00.
void StopAtEnd() {
  m.runState = kStopped;
  m.liftEnabled = true;
  m.entryState = EntryState::Idle;
}

void ResetRecorder() {
  rec = ProgramRecorder{};
}

void ClearStoRecording() {
  rec.recStoKey = rec.recFirst = rec.recSecond = 0;
}

void ResetGotoRecording() {
  rec.recGtoPending = false;
  rec.recGtoDot = false;
  rec.recGtoCount = rec.recGtoTens = rec.recGtoUnits = 0;
}

void RecordStep(int a, int b, int c) {
  const uint32_t value =
      static_cast<uint32_t>(a) << 16 | static_cast<uint32_t>(b) << 8 | static_cast<uint32_t>(c);
  // f CLx would otherwise become a step that does nothing.
  if (value == (static_cast<uint32_t>(kKeyF) << 8 | static_cast<uint32_t>(kKeyCLx))) return;
  if (m.pc + 1 >= kProgramSize) {
    ShowError(kTextTooManySteps);
    LeaveProgramMode();
    return;
  }
  ++m.pc;
  m.program[m.pc] = value;
  ShowStep(m.pc);
}

void ProgramSingleStep() {
  ++m.pc;
  if (m.pc >= kProgramSize || m.program[m.pc] == 0) m.pc = 0;
  ShowStep(m.pc);
}

void ProgramBackStep() {
  --m.pc;
  if (m.pc < 0)
    m.pc = LastUsedStep();
  else if (m.pc >= kProgramSize || m.program[m.pc] == 0)
    m.pc = 0;
  ShowStep(m.pc);
}

void ClearProgramMemory() {
  m.pc = 0;
  for (uint32_t& step : m.program)
    step = 0;
  ShowStep(0);
}

void RecordOperator(KeyCode key) {
  if (rec.recStoKey != 0 && rec.recFirst == 0) {
    rec.recFirst = rec.recSecond;
    rec.recSecond = key;
  } else {
    RecordStep(0, 0, key);
  }
}

void RecordFinancialKey(KeyCode key) {
  if (rec.recStoKey == 0) {
    RecordStep(0, rec.recPrefix, key);
    return;
  }
  if (rec.recPrefix == kKeyG && (key == kKeyN || key == kKeyI) && rec.recStoKey == kKeyRcl)
    RecordStep(kKeyRcl, kKeyG, key);
  else
    RecordStep(0, rec.recStoKey, key);
  ClearStoRecording();
}

void RecordDigit(KeyCode key) {
  const int digit = DigitOf(key);
  if (rec.recGtoPending) {
    if (rec.recGtoCount == 0) {
      rec.recGtoTens = static_cast<int16_t>(digit * 10);
      rec.recGtoCount = 1;
      return;
    }
    rec.recGtoUnits = static_cast<int16_t>(digit);
    const int target = rec.recGtoTens + rec.recGtoUnits;
    if (rec.recGtoDot) {
      const int16_t last = LastUsedStep();
      m.pc = static_cast<int16_t>(target < last ? target : last);
      ShowStep(m.pc);
    } else {
      RecordStep(kKeyG, kKeyRollDown, target);
    }
    ResetGotoRecording();
  } else if (rec.recStoKey != 0) {
    RecordStep(rec.recFirst, rec.recSecond, key);
    ClearStoRecording();
  } else {
    RecordStep(0, rec.recPrefix, key);
  }
}

void RecordDecimalPoint() {
  if (rec.recStoKey != 0 && rec.recFirst == 0) {
    rec.recFirst = rec.recSecond;
    rec.recSecond = kKeyPoint;
  } else if (rec.recGtoPending) {
    rec.recGtoDot = true;
  } else {
    RecordStep(0, rec.recPrefix, kKeyPoint);
  }
}

// Feeds the keys of a step, first to last, as if they had been pressed.
void FeedStep(const StepKeys& keys) {
  if (keys.count == 3) Host().feedKey(static_cast<int16_t>(keys.first));
  if (keys.count >= 2) Host().feedKey(static_cast<int16_t>(keys.second));
  Host().feedKey(static_cast<int16_t>(keys.last));
}

// The g steps that the runner carries out itself instead of feeding: PSE and the two tests.
// Returns false for any other g step.
bool RunGStep(int last) {
  switch (last) {
    case kKeyRunStop:
      ShowX();
      Host().repaintDisplay();
      Pause(kPauseMs, true);
      return true;
    case kKeyExchange:
      if (!(m.x <= m.y)) ++m.pc;
      return true;
    case kKeyCLx:
      if (!(std::fabs(m.x) <= kZeroTolerance)) ++m.pc;
      return true;
    default:
      return false;
  }
}

// Rules of the step just taken, with pc already past it; true when its keys were fed.
bool RunStep(const StepKeys& keys) {
  if (keys.count == 1 && keys.last == kKeyRunStop) {
    m.runState = kStopped;
    return false;
  }
  if (keys.count == 2 && keys.second == kKeyG && RunGStep(keys.last)) return false;
  if (IsGotoStep(keys)) {
    m.pc = static_cast<int16_t>(keys.last);
    if (m.pc == 0) StopAtEnd();
    return false;
  }
  FeedStep(keys);
  return true;
}

}  // namespace

// --- Program mode -------------------------------------------------------------------------------

void EnterProgramMode() {
  ResetRecorder();
  SetAnnunciators(m.annunciators | kAnnPrgm);
  ClearPrefix();
  m.entryState = EntryState::ProgramMode;
  ShowStep(m.pc);
}

void LeaveProgramMode() {
  m.entryState = EntryState::Idle;
  SetAnnunciators(m.annunciators & ~kAnnPrgm);
  ShowX();
  m.pc = 0;
}

void ProgramModeKey(KeyCode key) {
  // Codes that are no key have no step to become (and would not fit a step's byte).
  const KeyInfo* info = FindKey(key);
  if (!info) return;
  if (info->stepRule == StepRule::Off) {
    LeaveProgramMode();
    Host().requestClose();
    return;
  }
  rec.recPrefix = m.prefix;
  if (m.prefix != 0 && key != kKeyF && key != kKeyG) ClearPrefix();
  const bool withF = rec.recPrefix == kKeyF;
  const bool withG = rec.recPrefix == kKeyG;

  switch (info->stepRule) {
    case StepRule::Digit:
      RecordDigit(key);
      break;
    case StepRule::Operator:
      RecordOperator(key);
      break;
    case StepRule::Financial:
      RecordFinancialKey(key);
      break;
    case StepRule::WithoutF:
      RecordStep(0, withF ? 0 : rec.recPrefix, key);
      break;
    case StepRule::RunStop:
      if (withF)
        LeaveProgramMode();
      else
        RecordStep(0, rec.recPrefix, key);
      break;
    case StepRule::SingleStep:
      if (withF)
        RecordStep(0, kKeyF, key);
      else if (withG)
        ProgramBackStep();
      else
        ProgramSingleStep();
      break;
    case StepRule::RollDown:
      if (withF) {
        ClearProgramMemory();
      } else if (withG) {
        ResetGotoRecording();
        rec.recGtoPending = true;
      } else {
        RecordStep(0, 0, key);
      }
      break;
    case StepRule::Enter:
      if (!withF) RecordStep(0, rec.recPrefix, key);
      break;
    case StepRule::Prefix:
      TogglePrefix(key);
      break;
    case StepRule::Register:
      rec.recStoKey = rec.recSecond = key;
      rec.recFirst = 0;
      break;
    case StepRule::Point:
      RecordDecimalPoint();
      break;
    case StepRule::Plain:
    case StepRule::Off:
      RecordStep(0, rec.recPrefix, key);
      break;
  }
}

void ShowStep(int16_t k) {
  if (!IsStepNumber(k)) return;
  const uint32_t step = m.program[k];
  if (step == 0) {
    SetDisplayText(StringText(kTextShowTop));
    return;
  }
  const StepKeys keys = Decode(step);
  const bool isGoto = IsGotoStep(keys);
  const int lastNumber = !isGoto && IsDigitKey(keys.last) ? DigitOf(keys.last) : keys.last;
  char text[kFormatTextSize];
  if (keys.count == 1)
    std::snprintf(text, sizeof text, StringText(kTextShowOneKey), k, lastNumber);
  else if (keys.count == 2)
    std::snprintf(text, sizeof text, StringText(kTextShowTwoKeys), k, keys.second, lastNumber);
  else if (isGoto)
    std::snprintf(text, sizeof text, StringText(kTextShowGoto), k, kKeyG, kKeyRollDown, keys.last);
  else
    std::snprintf(text, sizeof text, StringText(kTextShowThreeKeys), k, keys.first, keys.second,
                  lastNumber);
  SetDisplayText(text);
}

int16_t LastUsedStep() {
  for (int16_t k = kProgramSize - 1; k >= 1; --k)
    if (m.program[k] != 0) return k;
  return 0;
}

// --- Run mode -----------------------------------------------------------------------------------

void RunKey() {
  if (m.liftEnabled) {
    LiftStack();
    m.liftEnabled = false;
  }
  m.entryState = EntryState::Idle;
  m.runState = kRunning;
}

void PauseKey() {
  ClearPrefix();
  Pause(kPauseMs, true);
}

// Outside a run the step's keys are queued, so they are processed right after SST itself. A
// number being keyed ends as it stands first: a digit of the step starts a number of its own, as
// it does when the program runs, instead of being appended to the one at the keyboard.
void SingleStepKey() {
  if (m.entryState == EntryState::Entering) m.entryState = EntryState::Idle;
  ExecuteStep();
}

void BackStepKey() {
  ClearPrefix();
  m.pc = m.pc > 0 ? static_cast<int16_t>(m.pc - 1) : LastUsedStep();
}

void GtoKey() {
  m.entryState = EntryState::GtoPending;
  m.gtoDigitCount = 0;
  ClearPrefix();
}

bool ExecuteStep() {
  if (m.pc == 0) m.pc = 1;
  // pc is a field anyone may set; a step number outside memory has no step to run.
  if (!IsStepNumber(m.pc) || m.program[m.pc] == 0) {
    m.pc = 0;
    StopAtEnd();
    NoteRunStep();
    return false;
  }
  const StepKeys keys = Decode(m.program[m.pc]);
  ++m.pc;
  const bool goOn = RunStep(keys);
  if (!IsStepNumber(m.pc)) {
    // Beyond step 99 (the last step ran, a test skipped past it, or a jump led out of memory)
    // is the end of memory, which ends a run as an empty step does; pc goes back to the top.
    m.pc = 0;
    if (m.runState == kRunning) StopAtEnd();
    NoteRunStep();
    return false;
  }
  NoteRunStep();
  return goOn;
}

void RunProgramSlice() {
  if (m.runState != kRunning) return;
  while (ExecuteStep() && m.runState == kRunning) {
  }
}

void InterruptRun() {
  if (m.runState != kRunning) return;
  m.runState = kStopped;
  ResetKeyState();
  m.entryState = EntryState::Idle;
  ShowX();
  NoteRunStep();
  Host().restoreFocus();
}
