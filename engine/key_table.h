// The key table: the one place that says what a key is. Each row holds a key's code, the
// string-table numbers of its labels, the names people type for it, its digit value, what it
// does without a prefix, after f and after g, how program mode records it and the keystrokes
// that press it. The dispatcher, the key-name reader, the program recorder, the face (its
// buttons, labels and places) and the accelerator table all read this table.
#pragma once

#include <cstdint>

// A key code is the row-and-column number of a key (10..49; 46 does not exist).
using KeyCode = int16_t;

constexpr KeyCode kKeyDivide = 10;
constexpr KeyCode kKeyN = 11;
constexpr KeyCode kKeyI = 12;
constexpr KeyCode kKeyPV = 13;
constexpr KeyCode kKeyPMT = 14;
constexpr KeyCode kKeyFV = 15;
constexpr KeyCode kKeyCHS = 16;
constexpr KeyCode kKey7 = 17;
constexpr KeyCode kKey8 = 18;
constexpr KeyCode kKey9 = 19;
constexpr KeyCode kKeyMultiply = 20;
constexpr KeyCode kKeyPower = 21;
constexpr KeyCode kKeyReciprocal = 22;
constexpr KeyCode kKeyPercentTotal = 23;
constexpr KeyCode kKeyPercentDiff = 24;
constexpr KeyCode kKeyPercent = 25;
constexpr KeyCode kKeyEEX = 26;
constexpr KeyCode kKey4 = 27;
constexpr KeyCode kKey5 = 28;
constexpr KeyCode kKey6 = 29;
constexpr KeyCode kKeySubtract = 30;
constexpr KeyCode kKeyRunStop = 31;
constexpr KeyCode kKeySST = 32;
constexpr KeyCode kKeyRollDown = 33;
constexpr KeyCode kKeyExchange = 34;
constexpr KeyCode kKeyCLx = 35;
constexpr KeyCode kKeyEnter = 36;
constexpr KeyCode kKey1 = 37;
constexpr KeyCode kKey2 = 38;
constexpr KeyCode kKey3 = 39;
constexpr KeyCode kKeyAdd = 40;
constexpr KeyCode kKeyOn = 41;
constexpr KeyCode kKeyF = 42;
constexpr KeyCode kKeyG = 43;
constexpr KeyCode kKeySto = 44;
constexpr KeyCode kKeyRcl = 45;
constexpr KeyCode kKey0 = 47;
constexpr KeyCode kKeyPoint = 48;
constexpr KeyCode kKeySigma = 49;

// The highest key code; codes above it (menu commands, the erase command) are never keys.
constexpr KeyCode kLastKeyCode = kKeySigma;

// A key's work for one prefix; false when the key ends without the display refresh.
using KeyAction = bool (*)(KeyCode);

// How program mode records a key (or acts on it instead of recording it).
enum class StepRule : uint8_t {
  Plain,       // one step of the pending prefix and the key
  Digit,       // completes a STO, RCL or GTO, else a step of its own
  Operator,    // + - x ÷: the operator of STO op n, else a step
  Financial,   // n i PV PMT FV: completes a STO or RCL, else a step
  WithoutF,    // CHS, EEX, Σ+: f has no function and is not recorded
  RunStop,     // f P/R leaves program mode
  SingleStep,  // SST moves on, g BST moves back, f SST is a step
  RollDown,    // f CLEAR PRGM, g GTO nn
  Enter,       // f ENTER is not recorded
  Prefix,      // f or g
  Register,    // STO or RCL waits for its register
  Point,       // the dotted registers, GTO . nn, or a step
  Off,         // ON leaves program mode and closes the calculator
};

// One key of the face. Labels are string-table numbers: the face label is text `code`, the f
// label text 4200 + code and the g label text 4300 + code, 0 where the key has none. A name is
// nullptr where the key has no function under that prefix.
//
// The keystrokes that press the key are named as people read them on the keyboard, the first
// being the one a tool tip shows: a single letter is that key of the keyboard ("N"), any other
// single character the character typed ("5", "%"), "keypad 5" and "keypad +" the numeric
// keypad's keys, "Enter", "Delete" and "Down" those keys, each with "Ctrl+" and "Shift+" before
// it for the modifiers held. The window program's accelerator table is made from them.
struct KeyInfo {
  KeyCode code;
  int16_t fLabel;
  int16_t gLabel;
  const char* name;   // the face label as people type it
  const char* fName;  // the yellow function after f
  const char* gName;  // the blue function after g
  int8_t digit;       // 0..9, or -1
  KeyAction plain, withF, withG;
  StepRule stepRule;
  const char* keystrokes;  // "N, Shift+N": the names with ", " between them; "" for none
};
constexpr int kKeyCount = 39;
// Rows of the face, left to right.
extern const KeyInfo kKeyTable[kKeyCount];
// The entry of a key code, or nullptr for a code that is not a key.
const KeyInfo* FindKey(int code);

// Where a key sits on the face: its code's tens digit is the row (1..4), its units digit the
// column, 0 standing for the tenth.
struct KeyPlace {
  int row, column;
};
constexpr KeyPlace PlaceOfKey(int code) {
  return {code / 10, code % 10 == 0 ? 10 : code % 10};
}

int DigitOf(int code);  // 0..9, or -1 for a key without digit value
KeyCode KeyOfDigit(int digit);
bool IsDigitKey(int code);
