// Private side of text encoding: bytes of the program's character sets to Unicode and back, at
// the Qt boundary.
#pragma once

#include <QString>
#include <cstring>
#include <string>

#include "platform/windows.h"

namespace platform_internal {

// Bytes of a character set (ANSI = Windows-1252, OEM = code page 437, SYMBOL = the symbol
// encoding) to Unicode and back; characters without a byte become "?".
QString ToUnicode(const char* bytes, int count, BYTE charSet);
std::string FromUnicode(const QString& text, BYTE charSet);
inline int TextLength(const char* text, int count) {
  return count >= 0 ? count : (text ? static_cast<int>(strlen(text)) : 0);
}

}  // namespace platform_internal
