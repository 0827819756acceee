// Text to number in the C locale: the window toolkit may set the process locale to the user's,
// whose decimal point can be a comma; numbers the engine builds always use ".".
#include "numeric/number_text.h"

#include <locale.h>
#include <stdlib.h>

Real TextToReal(const char* text) {
  static locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return strtold_l(text, nullptr, cLocale);
}
