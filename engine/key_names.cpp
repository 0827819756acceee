// The key-name reader of the console and the tests: the names of the key table, and a few
// aliases.
#include "engine/key_names.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "engine/key_table.h"

namespace {

struct KeyName {
  const char* name;
  KeyCode prefix;  // 0, kKeyF or kKeyG
  int code;
};

// Names besides those of the key table: plain spellings of the labels that are awkward to type,
// and the erase command.
constexpr KeyName kAliases[] = {
    {"\xC3\xB7", 0, kKeyDivide}, {"\xC3\x97", 0, kKeyMultiply}, {"x", 0, kKeyMultiply},
    {"RDN", 0, kKeyRollDown},    {"XY", 0, kKeyExchange},       {"SUM+", 0, kKeySigma},
    {"BKSP", 0, kEraseCommand},
};

// Calls `visit` with every name the reader knows until it answers true; returns that name.
template <typename Visit>
std::optional<KeyName> FirstName(Visit visit) {
  for (const KeyInfo& key : kKeyTable) {
    const KeyName names[] = {
        {key.name, 0, key.code}, {key.fName, kKeyF, key.code}, {key.gName, kKeyG, key.code}};
    for (const KeyName& name : names)
      if (name.name && visit(name.name)) return name;
  }
  for (const KeyName& alias : kAliases)
    if (visit(alias.name)) return alias;
  return std::nullopt;
}

bool SameIgnoringCase(const char* a, const std::string& b) {
  if (std::strlen(a) != b.size()) return false;
  for (std::size_t k = 0; k < b.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

std::optional<KeyName> FindName(const std::string& token) {
  if (auto exact = FirstName([&](const char* name) { return token == name; })) return exact;
  return FirstName([&](const char* name) { return SameIgnoringCase(name, token); });
}

bool AllDigits(const std::string& s, std::size_t from, std::size_t to) {
  if (from >= to) return false;
  for (std::size_t k = from; k < to; ++k)
    if (!std::isdigit(static_cast<unsigned char>(s[k]))) return false;
  return true;
}

void KeyDigits(const std::string& s, std::size_t from, std::size_t to, std::vector<int>& keys) {
  for (std::size_t k = from; k < to; ++k)
    keys.push_back(KeyOfDigit(s[k] - '0'));
}

// -?digits(.digits)?(e-?digits)? or .digits, keyed as a person would; the point may also be
// written as `decimalChar`.
bool NumberToKeys(const std::string& s, char decimalChar, std::vector<int>& keys) {
  std::vector<int> out;
  std::size_t pos = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) pos = 1;
  std::size_t intEnd = pos;
  while (intEnd < s.size() && std::isdigit(static_cast<unsigned char>(s[intEnd])))
    ++intEnd;
  const bool hasInteger = intEnd > pos;
  KeyDigits(s, pos, intEnd, out);
  pos = intEnd;
  // A decimal character that could be part of a number in its own right stays what it is.
  const bool otherPoint = decimalChar != '.' && std::strchr("+-eE", decimalChar) == nullptr &&
                          !std::isdigit(static_cast<unsigned char>(decimalChar));
  if (pos < s.size() && (s[pos] == '.' || (otherPoint && s[pos] == decimalChar))) {
    std::size_t fracEnd = pos + 1;
    while (fracEnd < s.size() && std::isdigit(static_cast<unsigned char>(s[fracEnd])))
      ++fracEnd;
    if (!AllDigits(s, pos + 1, fracEnd)) return false;
    if (!hasInteger && negative) return false;
    out.push_back(kKeyPoint);
    KeyDigits(s, pos + 1, fracEnd, out);
    pos = fracEnd;
  } else if (!hasInteger) {
    return false;
  }
  if (negative) out.push_back(kKeyCHS);
  if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
    ++pos;
    const bool negativeExponent = pos < s.size() && s[pos] == '-';
    if (negativeExponent) ++pos;
    if (!AllDigits(s, pos, s.size())) return false;
    out.push_back(kKeyEEX);
    KeyDigits(s, pos, s.size(), out);
    if (negativeExponent) out.push_back(kKeyCHS);
    pos = s.size();
  }
  if (pos != s.size()) return false;
  keys.insert(keys.end(), out.begin(), out.end());
  return true;
}

}  // namespace

bool TokenToKeys(const std::string& token, std::vector<int>& keys, char decimalChar) {
  // A raw code of more digits than an int holds is no code at all.
  if (token.size() > 1 && token.size() <= 10 && token[0] == '#' &&
      AllDigits(token, 1, token.size())) {
    keys.push_back(std::atoi(token.c_str() + 1));
    return true;
  }
  if (NumberToKeys(token, decimalChar, keys)) return true;
  const std::optional<KeyName> k = FindName(token);
  if (!k) return false;
  if (k->prefix) keys.push_back(k->prefix);
  keys.push_back(k->code);
  return true;
}

bool StartsComment(const std::string& token) {
  return !token.empty() && token[0] == '#' &&
         (token.size() == 1 || std::isspace(static_cast<unsigned char>(token[1])));
}

std::vector<std::string> SplitTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  for (std::size_t k = 0; k <= line.size(); ++k) {
    const char c = k < line.size() ? line[k] : ' ';
    if (current.empty() && StartsComment(line.substr(k, 2))) break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return tokens;
}
