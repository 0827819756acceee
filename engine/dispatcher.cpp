// The keystroke dispatcher: every key enters the engine through ProcessKey, which settles the
// entry state, looks the key up in the key table, runs its action for the pending prefix and
// refreshes the display. Number entry and the stack keys live here too.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/handlers.h"
#include "engine/key_names.h"
#include "engine/operations.h"
#include "numeric/checked_math.h"
#include "numeric/number_text.h"
#include "strings/string_table.h"

namespace {

MachineState& m = machine;

// The key's work for the pending prefix; nullptr for a code that is not a key.
KeyAction FindAction(int code) {
  // A null result, from an unknown code or an unfilled table slot, makes ProcessKey skip the
  // action and go straight to Refresh.
  const KeyInfo* key = FindKey(code);
  if (!key) return nullptr;
  if (m.prefix == kKeyF) return key->withF;
  if (m.prefix == kKeyG) return key->withG;
  return key->plain;
}

// The override lasts for one key: it replaces the class derived from the code and is zeroed at
// once. During entry x is rebuilt from the keyed text before it is shown, so x follows each digit.
void Refresh(int code) {
  if (m.lastKeyClassOverride != 0) {
    m.lastKeyClass = m.lastKeyClassOverride;
    m.lastKeyClassOverride = 0;
  } else {
    m.lastKeyClass = code >= kKeyN && code <= kKeyFV ? 1 : 5;
  }
  // A handler such as FactorialKey can call ShowError without throwing; showing x here would wipe
  // its message.
  if (m.entryState == EntryState::ErrorShown) return;
  if (m.entryState == EntryState::Entering) {
    RebuildX();
    ShowEntry();
  } else {
    ShowX();
  }
}

bool IsSignalCodeWithText(int16_t code) {
  return code == 127 || code == 129 || code == 131 || code == 132 || code == 133;
}

// The return point of a key that ended in a trapped error.
void ReturnFromTrap(const MathError& error) {
  // Library errors and the five listed codes have texts of their own; any other code gets the
  // general math error text.
  if (error.fromLibrary() || IsSignalCodeWithText(error.code))
    ShowError(error.code);
  else
    SetDisplayText(StringText(kTextMathError));
  // Only x is put back, so a handler that may throw has to compute before it moves the stack, as
  // ArithmeticKey does.
  m.x = m.xBeforeKey;
  m.entryState = EntryState::ErrorShown;
  m.runState = kStopped;
  m.pc = 0;
}

// Collects the two digits of GTO nn in run mode; true when the key was one of them.
bool GtoDigit(int code) {
  // Digits 4 then 7 store 40 in gtoTens, then set pc to 47. A key that is no digit cancels the GTO
  // and returns false, so ProcessKey still runs it normally. The count stays at 1 afterwards, so
  // GtoPending must be entered with it at 0.
  const int digit = DigitOf(code);
  if (digit < 0) {
    m.entryState = EntryState::Idle;
    return false;
  }
  if (m.gtoDigitCount == 0) {
    m.gtoTens = static_cast<int16_t>(digit * 10);
    m.gtoDigitCount = 1;
  } else {
    m.pc = static_cast<int16_t>(m.gtoTens + digit);
    m.entryState = EntryState::Idle;
  }
  return true;
}

void StartNumber() {
  m.entryState = EntryState::Entering;
  m.exponentActive = false;
  m.integerDigits[0] = m.fractionDigits[0] = m.exponentDigits[0] = 0;
  m.pointCount = 0;
  m.mantissaSign = ' ';
  // The lift has to come before RebuildX overwrites x with the new number.
  if (m.liftEnabled) LiftStack();
  m.liftEnabled = false;
}

// The buffer needs room for limit characters plus the terminator. A refused digit beeps and leaves
// the text as it was.
bool AppendDigit(char* text, std::size_t limit, int digit) {
  const std::size_t len = std::strlen(text);
  if (len >= limit) {
    Host().beep(kBeepAsterisk);
    return false;
  }
  text[len] = static_cast<char>('0' + digit);
  text[len + 1] = 0;
  return true;
}

void RemoveLast(char* text) {
  const std::size_t len = std::strlen(text);
  if (len > 0) text[len - 1] = 0;
}

void FixKey(int digit) {
  m.sciMode = false;
  m.displayDigits = static_cast<int16_t>(digit);
  ClearPrefix();
  m.entryState = EntryState::Idle;
  m.liftEnabled = true;
}

void SetPaymentOrDateMode(uint16_t bit, bool on, bool paymentMode) {
  SetAnnunciators(on ? (m.annunciators | bit) : (m.annunciators & ~bit));
  // Keeps the class at 1, as for the keys kKeyN to kKeyFV, where Refresh would otherwise judge by
  // the key's code.
  if (paymentMode) m.lastKeyClassOverride = 1;
  m.liftEnabled = true;
  m.entryState = EntryState::Idle;
}

// The functions of the digit keys after g, by digit.
void GDigit(int digit) {
  // Cleared here for all the digits, since FactorialKey does not clear the prefix itself.
  ClearPrefix();
  switch (digit) {
    case 7:
      SetPaymentOrDateMode(kAnnBegin, true, true);
      break;
    case 8:
      SetPaymentOrDateMode(kAnnBegin, false, true);
      break;
    case 4:
      SetPaymentOrDateMode(kAnnDMY, true, false);
      break;
    case 5:
      SetPaymentOrDateMode(kAnnDMY, false, false);
      break;
    case 6:
      WeightedMeanKey();
      break;
    case 1:
      EstimateXKey();
      break;
    case 2:
      EstimateYKey();
      break;
    case 0:
      MeanKey();
      break;
    case 3:
      FactorialKey();
      break;
    default:
      break;  // g 9 has no function
  }
}

}  // namespace

void CloseCalculator() {
  Host().requestClose();
}

void FullMantissaKey() {
  ClearPrefix();
  ShowFullMantissa();
}

void SciKey() {
  ClearPrefix();
  m.sciMode = true;
  m.entryState = EntryState::Idle;
  m.liftEnabled = true;
}

namespace {

// Tells the operation tracker where a key starts and ends, whichever way the key returns.
struct KeyScope {
  explicit KeyScope(int code) { NoteKeyStart(code); }
  ~KeyScope() { NoteKeyEnd(); }
  // A copy would report the end of the same key twice.
  KeyScope(const KeyScope&) = delete;
  KeyScope& operator=(const KeyScope&) = delete;
};

}  // namespace

void ProcessKey(int code) {
  const KeyScope scope(code);
  if (m.entryState == EntryState::Startup) {
    SetAnnunciators(GetAnnunciators());
    m.entryState = EntryState::Idle;
    ShowX();
  }
  // A shown text gives way and the key still does its work, whereas a shown error uses up the key
  // that clears it.
  if (m.entryState == EntryState::TextShown) m.entryState = EntryState::Idle;
  if (m.entryState == EntryState::ErrorShown) {
    ClearError();
    return;
  }
  // Keys fed by the program itself carry kSourceProgram and pass; a key from another source stops
  // the run and is not executed.
  if (m.runState == kRunning && m.keySource != kSourceProgram) {
    InterruptRun();
    return;
  }
  if (m.entryState == EntryState::ProgramMode) {
    ProgramModeKey(static_cast<KeyCode>(code));
    return;
  }
  // Two copies, because handlers reuse xAtKeyStart: it becomes lastX, and RollDownKey and
  // ExchangeKey overwrite it. xBeforeKey stays intact for ReturnFromTrap.
  m.xBeforeKey = m.x;
  m.xAtKeyStart = m.x;
  try {
    if (m.entryState == EntryState::GtoPending && GtoDigit(code)) return;
    KeyAction action = FindAction(code);
    if (action && !action(static_cast<KeyCode>(code))) return;
    Refresh(code);
  } catch (const MathError& error) {
    ReturnFromTrap(error);
  }
}

// --- Number entry -------------------------------------------------------------------------------

void DigitKey(KeyCode key) {
  const int digit = DigitOf(key);
  if (m.entryState == EntryState::StoPending || m.entryState == EntryState::RclPending) {
    RegisterDigit(digit);
    return;
  }
  // A pending f or g makes the digit a function selector, so no number is started and the stack is
  // not lifted.
  if (m.entryState == EntryState::Idle && m.prefix == 0) StartNumber();
  if (m.prefix == kKeyF) {
    FixKey(digit);
    return;
  }
  if (m.prefix == kKeyG) {
    GDigit(digit);
    return;
  }
  // StartNumber turned the lift off; turning it on again lets the next number push this one up
  // once it is finished.
  m.liftEnabled = true;
  if (m.exponentActive) {
    AppendDigit(m.exponentDigits, kExponentTextMax, digit);
  } else if (m.pointCount != 0) {
    // pointCount is 0 without a point and 1 right after it, so 3.14 ends with 3. The entry code
    // tests it only against zero.
    if (AppendDigit(m.fractionDigits, kDigitTextMax, digit)) ++m.pointCount;
  } else {
    AppendDigit(m.integerDigits, kDigitTextMax, digit);
  }
}

void DecimalPointKey() {
  if (m.entryState == EntryState::StoPending || m.entryState == EntryState::RclPending) {
    m.registerOffset = 10;
    return;
  }
  if (m.entryState == EntryState::Idle) {
    m.entryState = EntryState::Entering;
    // The flag can outlast the previous number; left up, it would send the digits after the point
    // into the exponent.
    if (m.exponentActive) {
      m.exponentActive = false;
      ClearExponent();
      m.exponentSign = ' ';
    }
    if (m.liftEnabled) LiftStack();
    m.liftEnabled = false;
    m.mantissaSign = ' ';
    // A leading point gets a zero before it, so keying .5 gives the text 0.5.
    std::strcpy(m.integerDigits, "0");
    m.fractionDigits[0] = m.exponentDigits[0] = 0;
    m.pointCount = 0;
  }
  if (m.entryState == EntryState::Entering && m.pointCount == 0) m.pointCount = 1;
}

void ExponentKey() {
  if (m.entryState == EntryState::StoPending) {
    SetAnnunciators(m.annunciators ^ kAnnC);
    m.entryState = EntryState::Idle;
    m.liftEnabled = true;
    return;
  }
  m.exponentActive = true;
  m.exponentSign = ' ';
  // With no number begun the mantissa is 1: EEX 3 leaves the exponent digits "03", and RebuildX
  // reads 1.0E03, which is 1000.
  if (m.entryState == EntryState::Idle) {
    if (m.liftEnabled) LiftStack();
    m.liftEnabled = false;
    m.entryState = EntryState::Entering;
    std::strcpy(m.integerDigits, "1");
    std::strcpy(m.fractionDigits, "0");
    std::strcpy(m.exponentDigits, "0");
    m.mantissaSign = ' ';
    m.pointCount = 0;
  }
}

void ChangeSignKey() {
  // The exponent sign only while a number with an exponent is being keyed: once the number is
  // finished, CHS negates x even though the exponent flag is still up.
  if (m.exponentActive && m.entryState == EntryState::Entering) {
    m.exponentSign = m.exponentSign == '-' ? ' ' : '-';
    return;
  }
  // Zero keeps its sign, so no minus appears before a 0.
  if (m.x == 0) return;
  // Both change together: during entry Refresh rebuilds x from the text, which would otherwise
  // undo the negation.
  m.mantissaSign = m.mantissaSign == '-' ? ' ' : '-';
  m.x = -1 * m.x;
}

// Parses the whole keyed text each time, so erasing and sign changes need no arithmetic of their
// own. Digits 12 and 5 with exponent 3 and a minus give 12.5E-3, or 0.0125.
void RebuildX() {
  char text[64];
  if (m.exponentActive)
    std::snprintf(text, sizeof text, m.exponentSign == '-' ? "%c%s.%sE-%s" : "%c%s.%sE%s",
                  m.mantissaSign, m.integerDigits, m.fractionDigits, m.exponentDigits);
  else
    std::snprintf(text, sizeof text, "%c%s.%s", m.mantissaSign, m.integerDigits, m.fractionDigits);
  m.x = TextToReal(text);
}

// Shows the characters as keyed, not x formatted, so the trailing zero of 1.50 stays visible. The
// fraction is cut to 14 digits here, though RebuildX uses them all.
void ShowEntry() {
  char grouped[kFormatTextSize];
  Group(m.integerDigits, m.thousandsSeparator, grouped);
  char text[kFormatTextSize * 2];
  if (m.pointCount != 0)
    std::snprintf(text, sizeof text, "%c%s%c%.*s", m.mantissaSign, grouped, m.decimalChar, 14,
                  m.fractionDigits);
  else
    std::snprintf(text, sizeof text, "%c%s%c", m.mantissaSign, grouped, m.decimalChar);
  SetDisplayText(text);
  // Must follow SetDisplayText, which clears the exponent field.
  if (m.exponentActive)
    SetExponent(static_cast<int16_t>(std::atoi(m.exponentDigits)), m.exponentSign == '-');
  else
    ClearExponent();
}

// Does not pass through ProcessKey or Refresh, so the branches that change x update the display
// themselves.
void EraseLastCharacter() {
  const KeyScope scope(kEraseCommand);
  ClearPrefix();
  if (m.entryState == EntryState::ErrorShown) {
    ClearError();
    return;
  }
  if (m.runState == kRunning) {
    m.runState = kStopped;
    return;
  }
  if (m.entryState == EntryState::Idle || m.entryState == EntryState::Startup) {
    ClearXKey();
    return;
  }
  if (m.entryState != EntryState::Entering) return;
  if (m.exponentActive) {
    if (std::strlen(m.exponentDigits) > 1) {
      RemoveLast(m.exponentDigits);
      RebuildX();
      SetExponent(static_cast<int16_t>(std::atoi(m.exponentDigits)), m.exponentSign == '-');
      return;
    }
    // The last exponent digit takes the whole exponent with it, and later digits go to the
    // mantissa again.
    m.exponentDigits[0] = 0;
    m.exponentActive = false;
    m.exponentSign = ' ';
  } else if (m.pointCount != 0) {
    // The only fraction digit goes together with the point: 3.1 becomes 3, and the next digit
    // extends the integer part.
    if (std::strlen(m.fractionDigits) <= 1) {
      m.fractionDigits[0] = 0;
      m.pointCount = 0;
    } else {
      RemoveLast(m.fractionDigits);
    }
  } else if (std::strlen(m.integerDigits) >= 2) {
    RemoveLast(m.integerDigits);
  } else {
    // Erasing the only integer digit ends the entry with x at 0.
    ClearXKey();
    return;
  }
  RebuildX();
  ShowEntry();
}

// --- Stack keys ---------------------------------------------------------------------------------

void EnterKey() {
  if (m.entryState == EntryState::Entering) {
    RebuildX();
    m.entryState = EntryState::Idle;
  }
  LiftStack();
  // The next number overwrites x instead of lifting again, so 2 ENTER 3 leaves 2 in y and 3 in x.
  m.liftEnabled = false;
  m.exponentActive = false;
}

void LastXKey() {
  ClearPrefix();
  // Lifts whatever liftEnabled says, so the current x is kept even right after ENTER.
  LiftStack();
  m.x = m.lastX;
  m.liftEnabled = true;
  m.entryState = EntryState::Idle;
}

void ClearXKey() {
  m.x = 0;
  // Shown here because EraseLastCharacter also calls this, without a Refresh afterwards.
  ShowX();
  m.pointCount = 0;
  m.liftEnabled = false;
  m.entryState = EntryState::Idle;
}

void RollDownKey() {
  m.xAtKeyStart = DropStack();
  // Storing the value DropStack returned in t turns the drop into a rotation.
  m.t = m.xAtKeyStart;
  m.entryState = EntryState::Idle;
  ShowX();
  m.liftEnabled = true;
}

void ExchangeKey() {
  m.xAtKeyStart = m.x;
  m.x = m.y;
  m.y = m.xAtKeyStart;
  m.entryState = EntryState::Idle;
  ShowX();
  m.liftEnabled = true;
}
