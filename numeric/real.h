// Real: the 80-bit extended-precision value every register and intermediate result is held in.
#pragma once

#include <cfloat>

using Real = long double;

static_assert(LDBL_MANT_DIG == 64, "Real must be the 80-bit extended format (64-bit mantissa)");
static_assert(LDBL_MAX_EXP == 16384, "Real must have the 15-bit exponent of the extended format");
