// The number Paste takes from the clipboard's text: the cleaning of the text (the current
// currency symbol, thousands separator and decimal character of `machine`) and the range test.
// Plain C++; no Qt, so that it is fuzzed on its own.
#pragma once

#include <cstddef>

#include "numeric/real.h"

// The clipboard block must be smaller than this to be looked at.
constexpr size_t kMaxPasteBlock = 100;

// Whether the clipboard block `bytes` of `size` bytes (its text ends at the first zero byte or at
// the end of the block) holds a number Paste accepts: a block smaller than kMaxPasteBlock whose
// text, once cleaned, converts to a value strictly inside the display's range. `value` gets the
// number when the answer is true.
bool PastedNumber(const char* bytes, size_t size, Real* value);
