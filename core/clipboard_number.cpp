// The clipboard text's number: digits, signs and exponent letters kept, the currency symbol, the
// thousands separator and white space dropped, the decimal character made a point, anything else
// refused; then the standard conversion and the display's range.
#include "core/clipboard_number.h"

#include <cstring>

#include "engine/machine_state.h"
#include "numeric/number_text.h"

namespace {

// Pasted values lie strictly inside the display's range.
constexpr Real kPasteLimit = 9.999999999e999L;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Keeps digits, signs and exponent letters, drops the currency symbol, the thousands separator
// and white space, and turns the decimal character into "."; false for any other character.
bool CleanNumberText(const char* text, char* out) {
  for (; *text; ++text) {
    const char c = *text;
    if (c >= '0' && c <= '9') {
      *out++ = c;
    } else if (c == machine.currencySymbol || c == machine.thousandsSeparator || IsBlank(c)) {
      continue;
    } else if (c == machine.decimalChar) {
      *out++ = '.';
    } else if (c == '-' || c == '+' || c == 'E' || c == 'e') {
      *out++ = c;
    } else {
      return false;
    }
  }
  *out = 0;
  return true;
}

}  // namespace

bool PastedNumber(const char* bytes, size_t size, Real* value) {
  if (bytes == nullptr || size >= kMaxPasteBlock) return false;
  char text[kMaxPasteBlock] = "";
  std::memcpy(text, bytes, strnlen(bytes, size));
  char cleaned[kMaxPasteBlock];
  if (!CleanNumberText(text, cleaned)) return false;
  const Real number = TextToReal(cleaned);
  if (!(number > -kPasteLimit && number < kPasteLimit)) return false;
  *value = number;
  return true;
}
