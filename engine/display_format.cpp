// The one formatter of numbers for the display, the viewers, the editors and the schedule, and
// the operations that put x on the display.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/engine.h"
#include "engine/operations.h"
#include "strings/string_table.h"

namespace {

constexpr int kMaxTextDigits = 29;
// The point given to an infinite value: far beyond any exponent the display can show, so that
// ShowX turns it into the overflow pattern.
constexpr int kInfinitePoint = 100000;

// The decimal digits of a value rounded to a number of significant digits, with the position of
// the decimal point relative to the first digit (123.4 has point 3, 0.05 has point -1).
struct Digits {
  char text[48];
  int count;
  int point;
};

void DigitsOf(Real value, int significant, Digits& out) {
  Real magnitude = std::fabs(value);
  out.count = 0;
  out.text[0] = 0;
  if (std::isinf(magnitude) || std::isnan(magnitude)) {
    std::strcpy(out.text, "1");
    out.count = 1;
    out.point = kInfinitePoint;
    return;
  }
  if (significant <= 0) {
    // No significant digit asked for: the value rounded to a whole number of its first digit's
    // unit, which for the values that get here (0.1 .. 1) is 1 or nothing.
    out.point = 0;
    if (magnitude >= 0.5L) {
      std::strcpy(out.text, "1");
      out.count = 1;
      out.point = 1;
    }
    return;
  }
  // A whole number with no more digits than asked for needs no rounding: its digits are its
  // own, padded with zeros. A running program counting in x formats one on every step, and this
  // spares it the far dearer conversion below.
  if (magnitude < 1e18L && magnitude == std::trunc(magnitude)) {
    char whole[24];
    int length = 0;
    for (auto n = static_cast<unsigned long long>(magnitude); n != 0 || length == 0; n /= 10)
      whole[length++] = static_cast<char>('0' + n % 10);
    if (length <= significant) {
      const int count = significant < 47 ? significant : 47;
      for (int k = 0; k < count; ++k)
        out.text[k] = k < length ? whole[length - 1 - k] : '0';
      out.text[count] = 0;
      out.count = count;
      out.point = length;
      return;
    }
  }
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*Le", significant - 1, magnitude);
  const char* p = buffer;
  for (; *p && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && out.count < 47) out.text[out.count++] = *p;
  out.text[out.count] = 0;
  out.point = (*p == 'e' ? std::atoi(p + 1) : 0) + 1;
}

void CopyText(char* to, const char* from) {
  if (to) std::snprintf(to, kFormatTextSize, "%s", from);
}

void AppendZero(char* text) {
  std::size_t len = std::strlen(text);
  if (len < kMaxTextDigits) {
    text[len] = '0';
    text[len + 1] = 0;
  }
}

}  // namespace

void SetDisplayText(const char* text) {
  NoteExponent(0, false, false);
  NoteDisplayText(text);
  Host().clearExponent();
  Host().setDisplayText(text);
}

void SetExponent(int16_t value, bool negative) {
  NoteExponent(value, negative, true);
  Host().setExponent(value, negative);
}
void ClearExponent() {
  NoteExponent(0, false, false);
  Host().clearExponent();
}
uint16_t GetAnnunciators() {
  return Host().getAnnunciators();
}

const char* FormatReal(Real value, int maxIntegerDigits, int decimals, char separator,
                       char decimalChar, char* integerText, char* fractionText,
                       char* exponentText) {
  static char display[kFormatTextSize];
  char integer[kFormatTextSize] = "";
  char fraction[kFormatTextSize] = "";
  char exponent[kFormatTextSize] = "";
  display[0] = 0;

  if (decimals < 0 || maxIntegerDigits < 0 || decimals >= 30 || (2 * maxIntegerDigits) / 3 >= 30) {
    CopyText(integerText, "");
    CopyText(fractionText, "");
    CopyText(exponentText, "");
    return display;
  }

  Digits digits;
  DigitsOf(value, 15, digits);
  const int p0 = digits.point;
  bool carry = false;
  if (p0 > 0 && p0 <= maxIntegerDigits) {
    int k = p0 + decimals > 15 ? 15 - p0 : decimals;
    int n = p0 + k;
    DigitsOf(value, n, digits);
    // The rounding carried into a new leading digit (9.999 to 10.00). With decimals the lost
    // decimal place is restored below; without them the carried digits are already the answer
    // (9.7 in FIX 0 is 10): one more digit would undo the carry and show 9.7.
    if (digits.point > p0 && decimals != 0) carry = true;
  } else if (p0 < 0 && -p0 < maxIntegerDigits) {
    int n = decimals + p0;
    DigitsOf(value, n < 1 ? 1 : n, digits);
  } else {
    DigitsOf(value, p0 != 0 ? decimals + 1 : decimals, digits);
  }
  const int p = digits.point;
  const char* d = digits.text;

  if (p == 0) {
    std::strcpy(integer, "0");
    std::snprintf(fraction, kMaxTextDigits + 1, "%s", d);
  } else if (p <= -maxIntegerDigits || p > maxIntegerDigits) {
    if (p - 1 != 0) std::snprintf(exponent, sizeof exponent, "%d", p - 1);
    std::snprintf(integer, sizeof integer, "%.1s", d);
    std::snprintf(fraction, kMaxTextDigits + 1, "%s", digits.count > 0 ? d + 1 : "");
  } else if (p < 0) {
    std::strcpy(integer, "0");
    int zeros = -p < kMaxTextDigits ? -p : kMaxTextDigits;
    std::memset(fraction, '0', zeros);
    std::snprintf(fraction + zeros, kMaxTextDigits + 1 - zeros, "%s", d);
  } else {
    int take = p < digits.count ? p : digits.count;
    std::snprintf(integer, sizeof integer, "%.*s", take, d);
    // A carried value may have fewer digits than its integer part (1 with its point at 2).
    for (int k = take; k < p; ++k)
      integer[k] = '0';
    integer[p] = 0;
    std::snprintf(fraction, kMaxTextDigits + 1, "%s", d + take);
    if (carry || (p0 == 0 && decimals != 0)) AppendZero(fraction);
  }
  while (static_cast<int>(std::strlen(fraction)) < decimals)
    AppendZero(fraction);

  if (separator != 0) {
    char grouped[kFormatTextSize];
    Group(integer, separator, grouped);
    std::strcpy(integer, grouped);
  }
  std::snprintf(display, sizeof display, "%c%s%c%s", value < 0 ? '-' : ' ', integer, decimalChar,
                fraction);
  CopyText(integerText, integer);
  CopyText(fractionText, fraction);
  CopyText(exponentText, exponent);
  return display;
}

const char* DisplayTextOf(Real value, char* integerText, char* fractionText, char* exponentText) {
  if (!machine.sciMode)
    return FormatReal(value, machine.maxIntegerDigits, machine.displayDigits,
                      machine.thousandsSeparator, machine.decimalChar, integerText, fractionText,
                      exponentText);
  char exponent[kFormatTextSize];
  const char* text = FormatReal(value, 1, machine.displayDigits, 0, machine.decimalChar,
                                integerText, fractionText, exponent);
  if (exponent[0] == 0) std::strcpy(exponent, "000");
  CopyText(exponentText, exponent);
  return text;
}

void ShowX(char* integerText, char* fractionText, char* exponentText) {
  char integer[kFormatTextSize], fraction[kFormatTextSize], exponent[kFormatTextSize];
  char text[kFormatTextSize];
  std::snprintf(text, sizeof text, "%s", DisplayTextOf(machine.x, integer, fraction, exponent));
  long exponentValue = exponent[0] ? std::strtol(exponent, nullptr, 10) : 0;
  if (exponentValue > 999 || exponentValue < -999) {
    const bool negative = machine.x < 0;
    const Real magnitude = exponentValue > 999 ? 9.999999999e999L : 9.999999999e-999L;
    machine.x = negative ? -magnitude : magnitude;
    std::snprintf(text, sizeof text, "%c%s", negative ? '-' : ' ',
                  StringText(kTextOverflowMantissa));
    std::snprintf(exponent, sizeof exponent, "%s%s", exponentValue > 999 ? "" : "-",
                  StringText(kTextOverflowExponent));
    exponentValue = std::strtol(exponent, nullptr, 10);
  }
  SetDisplayText(text);
  if (exponent[0])
    SetExponent(static_cast<int16_t>(exponentValue), false);
  else
    ClearExponent();
  CopyText(integerText, integer);
  CopyText(fractionText, fraction);
  CopyText(exponentText, exponent);
}

bool Group(const char* digits, char separator, char* out) {
  const int len = static_cast<int>(std::strlen(digits));
  if (len >= 20 || len <= 3) {
    std::snprintf(out, kFormatTextSize, "%s", digits);
    return len < 20;
  }
  int o = 0;
  for (int i = 0; i < len; ++i) {
    if (i > 0 && (len - i) % 3 == 0) out[o++] = separator;
    out[o++] = digits[i];
  }
  out[o] = 0;
  return true;
}

void ShowFullMantissa() {
  char integer[kFormatTextSize], fraction[kFormatTextSize];
  FormatReal(machine.x, 9, 9, 0, machine.decimalChar, integer, fraction);
  while (std::strlen(fraction) < 12)
    AppendZero(fraction);
  char text[2 * kFormatTextSize];
  std::snprintf(text, sizeof text, "%s%s", integer, fraction);
  SetDisplayText(text);
  Host().repaintDisplay();
  Pause(1000, true);
}

void Pause(unsigned ms, bool processMessages) {
  Host().pause(ms, processMessages);
}
