// The calculator's decimal character, read the way the calculator reads it: win.ini's [intl]
// sDecimal (sections and keys without regard to case, blanks around them ignored), else the
// locale's radix character when it is one byte, else ".".
#include "conv/decimal_mark.h"

#include <langinfo.h>
#include <locale.h>
#include <pwd.h>
#include <unistd.h>

#include <strings.h>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string_view>

namespace conv {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
    s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

std::string WinIniPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  std::string base;
  if (xdg != nullptr && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
      const passwd* entry = getpwuid(getuid());
      home = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : ".";
    }
    base = std::string(home) + "/.config";
  }
  return base + "/numira/win.ini";
}

char LocaleDecimal() {
  locale_t locale = newlocale(LC_NUMERIC_MASK, "", static_cast<locale_t>(0));
  if (locale == static_cast<locale_t>(0)) return '.';
  const char* radix = nl_langinfo_l(RADIXCHAR, locale);
  const char mark = radix[0] != '\0' && radix[1] == '\0' ? radix[0] : '.';
  freelocale(locale);
  return mark;
}

}  // namespace

char DecimalOfWinIni(const std::string& text) {
  std::istringstream lines(text);
  bool inIntl = false;
  for (std::string line; std::getline(lines, line);) {
    const std::string_view trimmed = Trim(line);
    if (!trimmed.empty() && trimmed.front() == ';') continue;
    if (!trimmed.empty() && trimmed.front() == '[') {
      const size_t close = trimmed.find(']');
      inIntl =
          close != std::string_view::npos && SameName(Trim(trimmed.substr(1, close - 1)), "intl");
      continue;
    }
    const size_t equals = trimmed.find('=');
    if (!inIntl || equals == std::string_view::npos) continue;
    if (!SameName(Trim(trimmed.substr(0, equals)), "sDecimal")) continue;
    // An empty value is the calculator's default, not the locale's.
    const std::string_view value = Trim(trimmed.substr(equals + 1));
    return value.empty() ? '.' : value.front();
  }
  return 0;
}

char CalculatorDecimal() {
  char mark = 0;
  if (std::ifstream in(WinIniPath(), std::ios::binary); in) {
    std::ostringstream text;
    text << in.rdbuf();
    mark = DecimalOfWinIni(text.str());
  }
  if (mark == 0) mark = LocaleDecimal();
  // A mark that is part of a number's own text could not be told apart from it.
  const bool usable = mark > ' ' && mark < 0x7F &&
                      !std::isdigit(static_cast<unsigned char>(mark)) &&
                      std::strchr("+-eE", mark) == nullptr;
  return usable ? mark : '.';
}

}  // namespace conv
