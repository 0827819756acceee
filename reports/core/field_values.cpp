// Reading the editors' value fields and writing their texts.
#include "reports/core/field_values.h"

#include <locale.h>

#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "numeric/number_text.h"

namespace {

// A text this long is refused before it is looked at.
constexpr std::size_t kRejectedLength = 40;

// Plain comparisons keep the test independent of the locale and valid for characters with negative
// codes.
bool IsWhiteSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The blank is written even when the exponent is empty. The buffer must hold kFieldTextSize
// characters.
void JoinDisplayAndExponent(const char* display, const char* exponent, char* out) {
  std::snprintf(out, kFieldTextSize, "%s %s", display, exponent);
}

}  // namespace

// Reduces the text to what TextToReal reads. With a comma for thousands "1,234.5" becomes
// "1234.5", and so does "1.234,5" when the two signs are exchanged. Only the characters are
// checked here; their order is left to TextToReal.
FieldValue ParseFieldValue(const char* text) {
  const FieldValue rejected = {false, 0};
  if (std::strlen(text) >= kRejectedLength) return rejected;
  // Each character is copied at most once, so the length test above guarantees room for 39
  // characters and the zero.
  char clean[kRejectedLength];
  std::size_t n = 0;
  for (const char* p = text; *p; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      clean[n++] = c;
    } else if (c == machine.thousandsSeparator || c == machine.currencySymbol || IsWhiteSpace(c)) {
      continue;
    } else if (c == machine.decimalChar) {
      clean[n++] = '.';
    } else if (c == '-' || c == 'E' || c == 'e' || c == '+') {
      clean[n++] = c;
    } else {
      return rejected;
    }
  }
  clean[n] = 0;
  Real value = TextToReal(clean);
  // Written as a negation so that a NaN, which fails both comparisons, is refused too. The limits
  // themselves are also refused.
  if (!(value > -kFieldValueLimit && value < kFieldValueLimit)) return rejected;
  if (value == 0) value = 0;  // no negative zero
  return {true, value};
}

// Text beyond kFieldReadChars is cut off before parsing and so cannot cause a rejection.
FieldValue FieldValueOfText(const char* fieldText) {
  char read[kFieldReadChars + 1];
  std::snprintf(read, sizeof read, "%s", fieldText);
  return ParseFieldValue(read);
}

void FieldShownText(Real value, char out[kFieldTextSize]) {
  char exponent[kFormatTextSize];
  const char* display = DisplayTextOf(value, nullptr, nullptr, exponent);
  JoinDisplayAndExponent(display, exponent, out);
}

// Has the same signature as FieldShownText, so LeaveField can take either as its shownText.
void RateFieldShownText(Real value, char out[kFieldTextSize]) {
  char exponent[kFormatTextSize];
  const char* display = FormatReal(value, 3, 5, machine.thousandsSeparator, machine.decimalChar,
                                   nullptr, nullptr, exponent);
  JoinDisplayAndExponent(display, exponent, out);
}

// Gives 15 significant digits without thousands separators, in a form ParseFieldValue accepts,
// exponent included. With a decimal comma 1234.5 becomes "1234,5".
void FieldEditText(Real value, char out[kFieldTextSize]) {
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const locale_t previous = uselocale(cLocale);
  std::snprintf(out, kFieldTextSize, "%.*LG", 15, value);
  uselocale(previous);
  // With a decimal comma the C point would read back as a thousands separator, or be refused.
  if (char* point = std::strchr(out, '.')) *point = machine.decimalChar;
}

// A refused text comes back as it was typed, so the user can correct it instead of starting again.
void FocusFieldText(const EditorField& field, char out[kFieldTextSize]) {
  if (field.fieldError)
    std::snprintf(out, kFieldTextSize, "%s", field.fieldErrorText);
  else
    FieldEditText(field.value, out);
}

// A refused text leaves field.value at the last accepted number; only the error flag and the kept
// text change. fieldText is used up before out is written, so both may be the same buffer.
bool LeaveField(EditorField& field, const char* fieldText, void (*shownText)(Real, char*),
                char out[kFieldTextSize]) {
  const FieldValue read = FieldValueOfText(fieldText);
  if (read.accepted) {
    field.value = read.value;
    field.fieldError = false;
    shownText(read.value, out);
  } else {
    std::snprintf(field.fieldErrorText, sizeof field.fieldErrorText, "%s", fieldText);
    field.fieldError = true;
    std::snprintf(out, kFieldTextSize, "%s", kFieldErrorText);
  }
  return read.accepted;
}

RegisterWork OpenRegisterWork() {
  RegisterWork work;
  for (int j = 0; j < kRegisterCount; ++j)
    work.field[j].value = machine.reg[j];
  return work;
}

// These are the same registers the cash-flow editor uses for its flows, so applying either editor
// changes what the other opens with.
void ApplyRegisterWork(const RegisterWork& work) {
  for (int j = 0; j < kRegisterCount; ++j)
    machine.reg[j] = work.field[j].value;
}
