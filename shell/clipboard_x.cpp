// The clipboard exchange of x: Copy puts x on the clipboard as text, Paste takes a number from
// the clipboard's text and pushes it onto the stack. Copy writes the decimal character of the
// international settings (no grouping), so that Paste and the spreadsheets of a comma-decimal
// locale read the number back as it was.
#include <locale.h>

#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/number_text.h"
#include "reports/reports.h"
#include "shell/app.h"

namespace {

// The clipboard block must be smaller than this to be looked at.
constexpr DWORD kMaxPasteBlock = 100;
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

bool NumberOfBlock(HGLOBAL data, Real* value) {
  DWORD size = data ? GlobalSize(data) : 0;
  if (!data || size >= kMaxPasteBlock) return false;
  const char* bytes = static_cast<const char*>(GlobalLock(data));
  if (!bytes) return false;
  char text[kMaxPasteBlock] = "";
  std::memcpy(text, bytes, strnlen(bytes, size));
  GlobalUnlock(data);
  char cleaned[kMaxPasteBlock];
  if (!CleanNumberText(text, cleaned)) return false;
  *value = TextToReal(cleaned);
  return *value > -kPasteLimit && *value < kPasteLimit;
}

}  // namespace

void CopyX(HWND hwnd) {
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  locale_t previous = uselocale(cLocale);
  char text[64];
  int len = std::snprintf(text, sizeof text, "%.*LG", 15, machine.x);
  uselocale(previous);
  if (char* point = std::strchr(text, '.'); point && machine.decimalChar)
    *point = machine.decimalChar;

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<DWORD>(len + 1));
  if (!block) return;
  char* bytes = static_cast<char*>(GlobalLock(block));
  if (!bytes) {
    GlobalFree(block);
    return;
  }
  std::memcpy(bytes, text, static_cast<size_t>(len) + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(hwnd)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
  // The clipboard no longer holds a schedule copy.
  DropPendingCopy();
}

bool ClipboardNumber(HWND hwnd, Real* value) {
  Real number = 0;
  bool ok = false;
  if (OpenClipboard(hwnd)) {
    ok = NumberOfBlock(GetClipboardData(CF_TEXT), &number);
    CloseClipboard();
  }
  if (value) *value = ok ? number : 0;
  return ok;
}

void PasteX(HWND hwnd) {
  Real number;
  if (!ClipboardNumber(hwnd, &number)) return;
  LiftStack();
  machine.x = number;
  ShowX();
}
