// Text to number in the C locale, whatever locale the process runs in.
#pragma once

#include "numeric/real.h"

// strtold of `text` with "." as the decimal point; 0 for text without a number.
Real TextToReal(const char* text);
