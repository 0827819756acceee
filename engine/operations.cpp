// The open operation and its observers: the state taken before an operation's first key, the
// name its keys make, and the report once the machine has settled (no prefix, no number or
// register pending, no program running).
#include "engine/operations.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/key_names.h"

namespace {

constexpr int kMaxObservers = 4;
// Program keys nest inside the key that started the run (a fed step in the console); deeper
// levels than this are counted but not named.
constexpr int kMaxDepth = 8;

struct KeyStart {
  int code;
  EntryState entryState;
  int16_t prefix;
  int16_t runState;
};

struct OpenOperation {
  bool open = false;
  bool silent = false;  // a key of program mode: recorded, not shown
  MachineState* before = nullptr;
  char name[kOperationNameSize] = "";
  std::size_t nameLength = 0;
};

struct OperationTracker {
  OperationObserver observers[kMaxObservers] = {};
  int observerCount = 0;
  int depth = 0;
  KeyStart starts[kMaxDepth] = {};
  OpenOperation operation;
  SnapshotStore store = nullptr;
  MachineState ownSnapshot;
  char displayText[kOperationTextSize] = "";
  char exponentText[16] = "";
};
OperationTracker tracker;

void Open() {
  OpenOperation& op = tracker.operation;
  op.open = true;
  op.silent = false;
  op.before = tracker.store ? &tracker.store() : &tracker.ownSnapshot;
  *op.before = machine;
  op.name[0] = 0;
  op.nameLength = 0;
}

void Complete() {
  OpenOperation& op = tracker.operation;
  if (!op.open) return;
  op.open = false;
  const CompletedOperation report{op.silent ? "" : op.name,
                                  machine.entryState == EntryState::ErrorShown, tracker.displayText,
                                  tracker.exponentText, op.before};
  for (int k = 0; k < tracker.observerCount; ++k)
    tracker.observers[k](report);
}

bool Settled() {
  if (machine.prefix != 0 || machine.runState == kRunning) return false;
  switch (machine.entryState) {
    case EntryState::Entering:
    case EntryState::StoPending:
    case EntryState::RclPending:
    case EntryState::GtoPending:
      return false;
    default:
      return true;
  }
}

void Settle() {
  if (tracker.operation.open && tracker.depth == 0 && Settled()) Complete();
}

// A digit after another digit or a point of the same operation belongs to it: "STO .1",
// "g GTO 05".
void AppendToken(const char* token) {
  char* name = tracker.operation.name;
  std::size_t& length = tracker.operation.nameLength;
  const bool digit = token[0] >= '0' && token[0] <= '9' && token[1] == 0;
  const bool glue =
      digit && length > 0 &&
      ((name[length - 1] >= '0' && name[length - 1] <= '9') || name[length - 1] == '.');
  if (length > 0 && !glue && length + 1 < kOperationNameSize) name[length++] = ' ';
  const std::size_t room = kOperationNameSize - 1 - length;
  const std::size_t add = std::min(std::strlen(token), room);
  std::memcpy(name + length, token, add);
  length += add;
  name[length] = 0;
}

// The name of `code` under the prefix that was pending; a prefix without a function of the
// key's own is dropped, as the key drops it.
void AppendKeyName(int code, int16_t prefix) {
  if (code == kEraseCommand) {
    AppendToken("CLx");
    return;
  }
  const KeyInfo* key = FindKey(code);
  if (!key) return;
  const char* shifted = prefix == kKeyF ? key->fName : prefix == kKeyG ? key->gName : nullptr;
  if (shifted) {
    AppendToken(prefix == kKeyF ? "f" : "g");
    AppendToken(shifted);
  } else {
    AppendToken(key->name);
  }
}

bool IsEntryKey(int code) {
  return IsDigitKey(code) || code == kKeyPoint || code == kKeyCHS || code == kKeyEEX ||
         code == kEraseCommand;
}

bool StartsOrContinuesNumber(const KeyStart& start) {
  switch (start.entryState) {
    case EntryState::Idle:
    case EntryState::Entering:
    case EntryState::Startup:
    case EntryState::TextShown:
      return start.prefix == 0 && IsEntryKey(start.code) &&
             machine.entryState == EntryState::Entering;
    default:
      return false;
  }
}

void NameKey(const KeyStart& start) {
  OpenOperation& op = tracker.operation;
  if (start.runState == kRunning) return;  // a program's step, or the key that stopped it
  if (start.entryState == EntryState::ProgramMode ||
      machine.entryState == EntryState::ProgramMode) {
    op.silent = true;
    return;
  }
  if (start.entryState == EntryState::ErrorShown) return;  // it only clears the error
  if (start.code == kKeyF || start.code == kKeyG) return;  // read as the next key's prefix
  if (start.code == kEraseCommand && start.entryState == EntryState::Entering) return;
  if (StartsOrContinuesNumber(start)) return;
  AppendKeyName(start.code, start.prefix);
}

}  // namespace

void AddOperationObserver(OperationObserver observer) {
  auto* end = tracker.observers + tracker.observerCount;
  if (std::find(tracker.observers, end, observer) != end || tracker.observerCount == kMaxObservers)
    return;
  tracker.observers[tracker.observerCount++] = observer;
}

void RemoveOperationObserver(OperationObserver observer) {
  auto* end = tracker.observers + tracker.observerCount;
  auto* found = std::find(tracker.observers, end, observer);
  if (found == end) return;
  std::copy(found + 1, end, found);
  --tracker.observerCount;
  if (tracker.observerCount == 0) tracker.operation.open = false;
}

void SetSnapshotStore(SnapshotStore store) {
  tracker.store = store;
}

void BeginCommand() {
  if (tracker.observerCount == 0) return;
  CompleteOpenOperation();
  Open();
}

void EndCommand(const char* name) {
  if (!tracker.operation.open) return;
  const int written = std::snprintf(tracker.operation.name, kOperationNameSize, "%s", name);
  tracker.operation.nameLength = std::min<std::size_t>(written, kOperationNameSize - 1);
  tracker.operation.silent = false;
  Complete();
}

void CompleteOpenOperation() {
  Complete();
}

void RestoreMachineState(const MachineState& snapshot) {
  // The settings of the moment, not of the snapshot.
  const int16_t maxIntegerDigits = machine.maxIntegerDigits;
  const char thousandsSeparator = machine.thousandsSeparator;
  const char decimalChar = machine.decimalChar;
  const char currencySymbol = machine.currencySymbol;
  const int16_t keySource = machine.keySource;
  machine = snapshot;
  machine.maxIntegerDigits = maxIntegerDigits;
  machine.thousandsSeparator = thousandsSeparator;
  machine.decimalChar = decimalChar;
  machine.currencySymbol = currencySymbol;
  machine.keySource = keySource;
  machine.prefix = 0;
  machine.annunciators &= static_cast<uint16_t>(~(kAnnF | kAnnG));
  if (machine.entryState != EntryState::ProgramMode) machine.entryState = EntryState::Idle;
  machine.exponentActive = false;
  machine.pointCount = 0;
  if (machine.runState == kRunning) machine.runState = kStopped;
  SetAnnunciators(machine.annunciators);
  if (machine.entryState == EntryState::ProgramMode)
    ShowStep(machine.pc);
  else
    ShowX();
}

void NoteKeyStart(int code) {
  if (tracker.observerCount > 0 && !tracker.operation.open) Open();
  if (tracker.depth < kMaxDepth)
    tracker.starts[tracker.depth] = {code, machine.entryState, machine.prefix, machine.runState};
  ++tracker.depth;
}

void NoteKeyEnd() {
  --tracker.depth;
  if (tracker.operation.open && tracker.depth < kMaxDepth) NameKey(tracker.starts[tracker.depth]);
  Settle();
}

void NoteRunStep() {
  Settle();
}

const char* ShownDisplayText() {
  return tracker.displayText;
}

const char* ShownExponentText() {
  return tracker.exponentText;
}

void NoteDisplayText(const char* text) {
  const std::size_t length = strnlen(text, sizeof tracker.displayText - 1);
  std::memcpy(tracker.displayText, text, length);
  tracker.displayText[length] = 0;
}

void NoteExponent(int value, bool negative, bool shown) {
  if (!shown)
    tracker.exponentText[0] = 0;
  else
    std::snprintf(tracker.exponentText, sizeof tracker.exponentText, "%s%.3d", negative ? "-" : "",
                  value);
}
