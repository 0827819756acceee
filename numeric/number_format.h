// The number formatter on its own: what the display, the viewers, the editors, the schedule and
// the financial routines use to turn a value into text, without the rest of the engine.
#pragma once

#include "numeric/real.h"

// Size of every text buffer the formatter reads or writes (texts are at most 62 characters).
constexpr int kFormatTextSize = 64;

// Formats `value` with at most `maxIntegerDigits` integer digits in fixed point and `decimals`
// decimals; `separator` 0 means no grouping. Fills the optional integer, fraction and exponent
// texts (each kFormatTextSize) and returns the display text, held in a buffer of its own that
// the next call overwrites. Never fails: invalid counts give empty texts.
const char* FormatReal(Real value, int maxIntegerDigits, int decimals, char separator,
                       char decimalChar, char* integerText = nullptr, char* fractionText = nullptr,
                       char* exponentText = nullptr);
// Inserts `separator` between groups of three digits into `out` (kFormatTextSize). Returns false,
// leaving `out` a copy of the text, when the text has 20 characters or more.
bool Group(const char* digits, char separator, char* out);
