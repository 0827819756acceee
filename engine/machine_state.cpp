// The key table, the one MachineState and the stack primitives.
#include "engine/machine_state.h"

#include "engine/engine.h"

MachineState machine;
uint16_t pendingAnnunciators = 0;

// Rows of the face, left to right; label numbers are 0 where a key has no shifted label.
const KeyInfo kKeyTable[kKeyCount] = {
    {11, 4211, 4311}, {12, 4212, 4312}, {13, 4213, 4313}, {14, 4214, 4314}, {15, 4215, 4315},
    {16, 0, 4316},    {17, 0, 4317},    {18, 0, 4318},    {19, 0, 0},       {10, 0, 0},
    {21, 4221, 4321}, {22, 4222, 4322}, {23, 4223, 4323}, {24, 4224, 4324}, {25, 4225, 4325},
    {26, 0, 4326},    {27, 0, 4327},    {28, 0, 4328},    {29, 0, 4329},    {20, 0, 0},
    {31, 4231, 4331}, {32, 4232, 4332}, {33, 4233, 4333}, {34, 4234, 4334}, {35, 4235, 4335},
    {36, 4236, 4336}, {37, 0, 4337},    {38, 0, 4338},    {39, 0, 4339},    {30, 0, 0},
    {41, 0, 0},       {42, 0, 0},       {43, 0, 0},       {44, 0, 0},       {45, 0, 0},
    {47, 0, 4347},    {48, 0, 4348},    {49, 0, 4349},    {40, 0, 0},
};

const KeyInfo* FindKey(int code) {
  for (const KeyInfo& k : kKeyTable)
    if (k.code == code) return &k;
  return nullptr;
}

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
  machine.t = DropStack();
}

void ClearPrefix() {
  SetAnnunciators(machine.annunciators & ~(kAnnF | kAnnG));
  machine.prefix = 0;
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

void ResetKeyState() {
  machine.lastKeyClassOverride = 0;
  machine.stoOperator = 0;
  machine.liftEnabled = true;
  machine.lastKeyClass = 5;
  machine.registerOffset = 0;
  machine.entryState = EntryState::Idle;
}

int DigitOf(int code) {
  switch (code) {
    case 47:
      return 0;
    case 37:
    case 38:
    case 39:
      return code - 36;
    case 27:
    case 28:
    case 29:
      return code - 23;
    case 17:
    case 18:
    case 19:
      return code - 10;
    default:
      return -1;
  }
}

KeyCode KeyOfDigit(int digit) {
  if (digit == 0) return 47;
  if (digit >= 1 && digit <= 3) return static_cast<KeyCode>(36 + digit);
  if (digit >= 4 && digit <= 6) return static_cast<KeyCode>(23 + digit);
  if (digit >= 7 && digit <= 9) return static_cast<KeyCode>(10 + digit);
  return 0;
}

bool IsDigitKey(int code) {
  return DigitOf(code) >= 0;
}
