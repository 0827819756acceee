// The key table and the lookups by code and by digit.
#include "engine/key_table.h"

#include "engine/handlers.h"
#include "strings/string_table.h"

namespace {

// Adapters that give every handler the shape of a KeyAction.
template <void (*F)()>
bool Call(KeyCode) {
  F();
  // True asks the dispatcher to refresh the display once the key is done; WithoutRefresh answers
  // false.
  return true;
}
// Passes the key code on, so that one handler can serve several rows: PowerKey tells y^x from 1/x
// by it, and FinancialKey derives its register index from it.
template <void (*F)(KeyCode)>
bool Key(KeyCode key) {
  F(key);
  return true;
}
// For handlers whose display must stand as they left it. DateKey, for one, writes the date text
// itself, and a refresh would replace it.
template <void (*F)()>
bool WithoutRefresh(KeyCode) {
  F();
  return false;
}
// The shifted key has no function of its own: the prefix is dropped and the key acts unshifted.
template <void (*F)()>
bool Dropped(KeyCode) {
  // The prefix goes before the handler runs, so the handler finds the state of an unshifted press:
  // f CHS acts as CHS does.
  ClearPrefix();
  F();
  return true;
}

bool Nothing(KeyCode) {
  ClearPrefix();
  return true;
}
// Unlike Nothing, this also sets entryState to Idle, so a pending STO or RCL is over after g x<>y
// or g CLx.
bool NothingButIdle(KeyCode) {
  ClearPrefix();
  machine.entryState = EntryState::Idle;
  return true;
}

// The decimal point ends without refresh when it chooses the dotted registers after STO/RCL.
bool PointAction(KeyCode) {
  // Read before the call, because DecimalPointKey may change entryState and the answer depends on
  // the state the key found.
  const bool registerPoint =
      machine.entryState == EntryState::StoPending || machine.entryState == EntryState::RclPending;
  DecimalPointKey();
  return !registerPoint;
}

// SigmaKey takes a bool, which neither Call nor Key can supply, so this and SigmaMinus fix the
// argument themselves.
bool SigmaPlus(KeyCode) {
  SigmaKey(false);
  return true;
}
bool SigmaMinus(KeyCode) {
  SigmaKey(true);
  return true;
}

// The string id of a key's f label is a fixed base plus the key code, so a new key code also needs
// its string at that offset. Rows that have no such label carry 0 instead.
constexpr int16_t F(KeyCode code) {
  return static_cast<int16_t>(kTextFLabelBase + code);
}
constexpr int16_t G(KeyCode code) {
  return static_cast<int16_t>(kTextGLabelBase + code);
}

// These four fill all three action columns of their rows, so any difference a prefix makes is
// settled in the handler. FinancialKey, for example, reads machine.prefix and clears it before it
// runs the shifted function.
constexpr KeyAction kDigit = Key<DigitKey>;
constexpr KeyAction kArithmetic = Key<ArithmeticKey>;
constexpr KeyAction kFinancial = Key<FinancialKey>;
constexpr KeyAction kPrefix = Key<TogglePrefix>;
using R = StepRule;

}  // namespace

// Lookups by code do not depend on the row order, since BuildRowIndex records where each code
// stands. The name reader does: it takes the first match from the top, and within a row the plain,
// f and g names in that order, so a repeated name would never reach its later key. A null name is
// skipped there.
constexpr KeyInfo kKeyTable[kKeyCount] = {
    // code, f label, g label, name, f name, g name, digit, plain, after f, after g, step rule,
    // keystrokes
    {kKeyN, F(kKeyN), G(kKeyN), "n", "AMORT", "12x", -1, kFinancial, kFinancial, kFinancial,
     R::Financial, "N, Shift+N"},
    {kKeyI, F(kKeyI), G(kKeyI), "i", "INT", "12/", -1, kFinancial, kFinancial, kFinancial,
     R::Financial, "I, Shift+I"},
    {kKeyPV, F(kKeyPV), G(kKeyPV), "PV", "NPV", "CF0", -1, kFinancial, kFinancial, kFinancial,
     R::Financial, "P, Shift+P"},
    {kKeyPMT, F(kKeyPMT), G(kKeyPMT), "PMT", "RND", "CFj", -1, kFinancial, kFinancial, kFinancial,
     R::Financial, "M, Shift+M"},
    {kKeyFV, F(kKeyFV), G(kKeyFV), "FV", "IRR", "Nj", -1, kFinancial, kFinancial, kFinancial,
     R::Financial, "V, Shift+V"},
    {kKeyCHS, 0, G(kKeyCHS), "CHS", nullptr, "DATE", -1, Call<ChangeSignKey>,
     Dropped<ChangeSignKey>, WithoutRefresh<DateKey>, R::WithoutF, "H, Shift+H"},
    {kKey7, 0, G(kKey7), "7", "FIX7", "BEG", 7, kDigit, kDigit, kDigit, R::Digit, "7, keypad 7"},
    {kKey8, 0, G(kKey8), "8", "FIX8", "END", 8, kDigit, kDigit, kDigit, R::Digit, "8, keypad 8"},
    {kKey9, 0, 0, "9", "FIX9", nullptr, 9, kDigit, kDigit, kDigit, R::Digit, "9, keypad 9"},
    {kKeyDivide, 0, 0, "/", nullptr, nullptr, -1, kArithmetic, kArithmetic, kArithmetic,
     R::Operator, "/, keypad /"},

    {kKeyPower, F(kKeyPower), G(kKeyPower), "y^x", "PRICE", "sqrt", -1, Key<PowerKey>,
     Key<BondOrPowerKey>, Call<SquareRootKey>, R::Plain, "Y, Shift+Y"},
    {kKeyReciprocal, F(kKeyReciprocal), G(kKeyReciprocal), "1/x", "YTM", "e^x", -1, Key<PowerKey>,
     Key<BondOrPowerKey>, Call<ExponentialKey>, R::Plain, "X, Shift+X"},
    {kKeyPercentTotal, F(kKeyPercentTotal), G(kKeyPercentTotal), "%T", "SL", "LN", -1,
     Key<PercentKey>, Key<DepreciationKey>, Call<NaturalLogKey>, R::Plain, "T, Shift+T"},
    {kKeyPercentDiff, F(kKeyPercentDiff), G(kKeyPercentDiff), "D%", "SOYD", "FRAC", -1,
     Key<PercentKey>, Key<DepreciationKey>, Call<FractionKey>, R::Plain, "D, Shift+D"},
    {kKeyPercent, F(kKeyPercent), G(kKeyPercent), "%", "DB", "INTG", -1, Key<PercentKey>,
     Key<DepreciationKey>, Call<IntegerKey>, R::Plain, "%"},
    {kKeyEEX, 0, G(kKeyEEX), "EEX", nullptr, "dDYS", -1, Call<ExponentKey>, Dropped<ExponentKey>,
     Call<DaysBetweenKey>, R::WithoutF, "E, Shift+E"},
    {kKey4, 0, G(kKey4), "4", "FIX4", "D.MY", 4, kDigit, kDigit, kDigit, R::Digit, "4, keypad 4"},
    {kKey5, 0, G(kKey5), "5", "FIX5", "M.DY", 5, kDigit, kDigit, kDigit, R::Digit, "5, keypad 5"},
    {kKey6, 0, G(kKey6), "6", "FIX6", "xw", 6, kDigit, kDigit, kDigit, R::Digit, "6, keypad 6"},
    {kKeyMultiply, 0, 0, "*", nullptr, nullptr, -1, kArithmetic, kArithmetic, kArithmetic,
     R::Operator, "*, keypad *"},

    {kKeyRunStop, F(kKeyRunStop), G(kKeyRunStop), "R/S", "P/R", "PSE", -1, Call<RunKey>,
     WithoutRefresh<EnterProgramMode>, Call<PauseKey>, R::RunStop, "Ctrl+R, Ctrl+Shift+R"},
    {kKeySST, F(kKeySST), G(kKeySST), "SST", "CLEAR-S", "BST", -1, Call<SingleStepKey>,
     Call<ClearStatistics>, Call<BackStepKey>, R::SingleStep, "Ctrl+S"},
    {kKeyRollDown, F(kKeyRollDown), G(kKeyRollDown), "Rv", "CLEAR-PRGM", "GTO", -1,
     Call<RollDownKey>, Nothing, Call<GtoKey>, R::RollDown, "Down, Shift+W"},
    {kKeyExchange, F(kKeyExchange), G(kKeyExchange), "x<>y", "CLEAR-FIN", "x<=y", -1,
     Call<ExchangeKey>, Call<ClearFinancial>, NothingButIdle, R::Plain, "<"},
    {kKeyCLx, F(kKeyCLx), G(kKeyCLx), "CLx", "CLEAR-REG", "x=0", -1, Call<ClearXKey>,
     Call<ClearRegisters>, NothingButIdle, R::Plain, "C, Shift+C, Delete"},
    {kKeyEnter, F(kKeyEnter), G(kKeyEnter), "ENTER", "PREFIX", "LSTx", -1, Call<EnterKey>,
     Call<FullMantissaKey>, Call<LastXKey>, R::Enter, "Enter"},
    {kKey1, 0, G(kKey1), "1", "FIX1", "x,r", 1, kDigit, kDigit, kDigit, R::Digit, "1, keypad 1"},
    {kKey2, 0, G(kKey2), "2", "FIX2", "y,r", 2, kDigit, kDigit, kDigit, R::Digit, "2, keypad 2"},
    {kKey3, 0, G(kKey3), "3", "FIX3", "n!", 3, kDigit, kDigit, kDigit, R::Digit, "3, keypad 3"},
    {kKeySubtract, 0, 0, "-", nullptr, nullptr, -1, kArithmetic, kArithmetic, kArithmetic,
     R::Operator, "-, keypad -"},

    {kKeyOn, 0, 0, "ON", nullptr, nullptr, -1, WithoutRefresh<CloseCalculator>,
     WithoutRefresh<CloseCalculator>, WithoutRefresh<CloseCalculator>, R::Off, ""},
    {kKeyF, 0, 0, "f", nullptr, nullptr, -1, kPrefix, kPrefix, kPrefix, R::Prefix, "F, Shift+F"},
    {kKeyG, 0, 0, "g", nullptr, nullptr, -1, kPrefix, kPrefix, kPrefix, R::Prefix, "G, Shift+G"},
    {kKeySto, 0, 0, "STO", nullptr, nullptr, -1, WithoutRefresh<StoKey>, WithoutRefresh<StoKey>,
     WithoutRefresh<StoKey>, R::Register, "S, Shift+S"},
    {kKeyRcl, 0, 0, "RCL", nullptr, nullptr, -1, WithoutRefresh<RclKey>, WithoutRefresh<RclKey>,
     WithoutRefresh<RclKey>, R::Register, "R, Shift+R"},
    {kKey0, 0, G(kKey0), "0", "FIX0", "mean", 0, kDigit, kDigit, kDigit, R::Digit, "0, keypad 0"},
    {kKeyPoint, 0, G(kKeyPoint), ".", "SCI", "s", -1, PointAction, Call<SciKey>, Call<StdDevKey>,
     R::Point, "., keypad ."},
    {kKeySigma, 0, G(kKeySigma), "S+", nullptr, "S-", -1, SigmaPlus, Nothing, SigmaMinus,
     R::WithoutF, "U, Shift+U, Ctrl+keypad +"},
    {kKeyAdd, 0, 0, "+", nullptr, nullptr, -1, kArithmetic, kArithmetic, kArithmetic, R::Operator,
     "+, keypad +"},
};

namespace {

// The row of every code 0..kLastKeyCode, -1 for codes that are not keys: the dispatcher looks a
// key up on every keystroke.
struct RowIndex {
  // Signed, because -1 marks a code without a key; row numbers must therefore stay at 127 or
  // below.
  int8_t row[kLastKeyCode + 1];
};
constexpr RowIndex BuildRowIndex() {
  RowIndex index{};
  // The zeros of index{} would point every unused code at row 0, the n key, so all entries start
  // as -1.
  for (int code = 0; code <= kLastKeyCode; ++code)
    index.row[code] = -1;
  // If two rows shared a code, the later one would win. A code outside 0..kLastKeyCode stops the
  // build, because constant evaluation rejects an index beyond the array.
  for (int k = 0; k < kKeyCount; ++k)
    index.row[kKeyTable[k].code] = static_cast<int8_t>(k);
  return index;
}
constexpr RowIndex kRowIndex = BuildRowIndex();

// Position is the digit, and it must agree with the digit column of the table so that DigitOf
// undoes KeyOfDigit.
constexpr KeyCode kDigitKeys[10] = {kKey0, kKey1, kKey2, kKey3, kKey4,
                                    kKey5, kKey6, kKey7, kKey8, kKey9};

}  // namespace

const KeyInfo* FindKey(int code) {
  // Codes can come from typed text: "#999999999" passes TokenToKeys as a raw code, so the range is
  // tested before the array is indexed.
  if (code < 0 || code > kLastKeyCode) return nullptr;
  const int row = kRowIndex.row[code];
  return row < 0 ? nullptr : &kKeyTable[row];
}

// A code that is no key and a key that is no digit both give -1, so callers cannot tell them apart
// here.
int DigitOf(int code) {
  const KeyInfo* key = FindKey(code);
  return key ? key->digit : -1;
}

KeyCode KeyOfDigit(int digit) {
  // Any number outside 0..9 gives 0, which callers must not take for the 0 key; that key is kKey0.
  return digit >= 0 && digit <= 9 ? kDigitKeys[digit] : 0;
}

bool IsDigitKey(int code) {
  // The comparison includes 0 because the 0 key has digit 0.
  return DigitOf(code) >= 0;
}
