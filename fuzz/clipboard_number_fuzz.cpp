// libFuzzer target: the clipboard's number text. The first three bytes are the currency symbol,
// the thousands separator and the decimal character; the rest is the clipboard block. A block of
// 100 bytes or more is refused; an accepted number lies strictly inside the display's range, and
// the same text with its separators spelt out is accepted as the same number.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/clipboard_number.h"
#include "engine/machine_state.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  machine = MachineState{};
  machine.currencySymbol = static_cast<char>(data[0]);
  machine.thousandsSeparator = static_cast<char>(data[1]);
  machine.decimalChar = static_cast<char>(data[2]);
  const char* block = reinterpret_cast<const char*>(data + 3);
  const size_t blockSize = size - 3;
  Real value = 12345;
  const bool ok = PastedNumber(block, blockSize, &value);
  if (blockSize >= kMaxPasteBlock) Check(!ok, "a large block is refused");
  if (!ok) {
    Check(value == 12345, "a refused text leaves the value alone");
    return 0;
  }
  Check(std::isfinite(value) && std::fabs(value) < 9.999999999e999L, "range");
  // With the usual separators, the text the cleaner keeps reads as the same number.
  const unsigned char currency = data[0], thousands = data[1], decimal = data[2];
  std::string plain;
  for (size_t k = 0; k < blockSize && block[k] != 0; ++k) {
    const unsigned char c = static_cast<unsigned char>(block[k]);
    if (c >= '0' && c <= '9') {
      plain += static_cast<char>(c);
    } else if (c == currency || c == thousands || c == ' ' || (c >= '\t' && c <= '\r')) {
      continue;
    } else if (c == decimal) {
      plain += '.';
    } else {
      plain += static_cast<char>(c);
    }
  }
  machine.currencySymbol = '$';
  machine.thousandsSeparator = ',';
  machine.decimalChar = '.';
  Real again = 0;
  Check(PastedNumber(plain.c_str(), plain.size(), &again) && again == value,
        "the cleaned text reads the same");
  return 0;
}
