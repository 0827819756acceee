// The decimal character of numira-conv: the one the calculator uses, so that what the converter
// copies the calculator's Paste reads as the same number. Like the calculator it takes "sDecimal"
// of the [intl] section of win.ini in the configuration directory, else the locale's, else ".".
#pragma once

#include <string>

namespace conv {

// The decimal character now in force (the file and the locale are read at each call).
char CalculatorDecimal();

// The [intl] sDecimal of the win.ini text `text`: its first character ("." for an empty value,
// as the calculator takes it), 0 when the text has no such key.
char DecimalOfWinIni(const std::string& text);

}  // namespace conv
