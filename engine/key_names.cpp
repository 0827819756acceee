// The key-name table of the console and the tests.
#include "engine/key_names.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/machine_state.h"

namespace {

struct KeyName {
  const char* name;
  int prefix;  // 0, kKeyF or kKeyG
  int code;
};

const KeyName kKeyNames[] = {
    // The face labels, and plain aliases for the ones that are awkward to type.
    {"n", 0, 11},
    {"i", 0, 12},
    {"PV", 0, 13},
    {"PMT", 0, 14},
    {"FV", 0, 15},
    {"CHS", 0, 16},
    {"7", 0, 17},
    {"8", 0, 18},
    {"9", 0, 19},
    {"/", 0, 10},
    {"\xC3\xB7", 0, 10},
    {"y^x", 0, 21},
    {"1/x", 0, 22},
    {"%T", 0, 23},
    {"D%", 0, 24},
    {"%", 0, 25},
    {"EEX", 0, 26},
    {"4", 0, 27},
    {"5", 0, 28},
    {"6", 0, 29},
    {"*", 0, 20},
    {"\xC3\x97", 0, 20},
    {"x", 0, 20},
    {"R/S", 0, 31},
    {"SST", 0, 32},
    {"Rv", 0, 33},
    {"RDN", 0, 33},
    {"x<>y", 0, 34},
    {"XY", 0, 34},
    {"CLx", 0, 35},
    {"ENTER", 0, 36},
    {"1", 0, 37},
    {"2", 0, 38},
    {"3", 0, 39},
    {"-", 0, 30},
    {"ON", 0, 41},
    {"f", 0, 42},
    {"g", 0, 43},
    {"STO", 0, 44},
    {"RCL", 0, 45},
    {"0", 0, 47},
    {".", 0, 48},
    {"S+", 0, 49},
    {"SUM+", 0, 49},
    {"+", 0, 40},
    // The yellow functions.
    {"AMORT", 42, 11},
    {"INT", 42, 12},
    {"NPV", 42, 13},
    {"RND", 42, 14},
    {"IRR", 42, 15},
    {"PRICE", 42, 21},
    {"YTM", 42, 22},
    {"SL", 42, 23},
    {"SOYD", 42, 24},
    {"DB", 42, 25},
    {"P/R", 42, 31},
    {"CLEAR-S", 42, 32},
    {"CLEAR-PRGM", 42, 33},
    {"CLEAR-FIN", 42, 34},
    {"CLEAR-REG", 42, 35},
    {"PREFIX", 42, 36},
    {"SCI", 42, 48},
    {"FIX0", 42, 47},
    {"FIX1", 42, 37},
    {"FIX2", 42, 38},
    {"FIX3", 42, 39},
    {"FIX4", 42, 27},
    {"FIX5", 42, 28},
    {"FIX6", 42, 29},
    {"FIX7", 42, 17},
    {"FIX8", 42, 18},
    {"FIX9", 42, 19},
    // The blue functions.
    {"12x", 43, 11},
    {"12/", 43, 12},
    {"CF0", 43, 13},
    {"CFj", 43, 14},
    {"Nj", 43, 15},
    {"DATE", 43, 16},
    {"BEG", 43, 17},
    {"END", 43, 18},
    {"sqrt", 43, 21},
    {"e^x", 43, 22},
    {"LN", 43, 23},
    {"FRAC", 43, 24},
    {"INTG", 43, 25},
    {"dDYS", 43, 26},
    {"D.MY", 43, 27},
    {"M.DY", 43, 28},
    {"xw", 43, 29},
    {"PSE", 43, 31},
    {"BST", 43, 32},
    {"GTO", 43, 33},
    {"x<=y", 43, 34},
    {"x=0", 43, 35},
    {"LSTx", 43, 36},
    {"x,r", 43, 37},
    {"y,r", 43, 38},
    {"n!", 43, 39},
    {"mean", 43, 47},
    {"s", 43, 48},
    {"S-", 43, 49},
    // The erase command.
    {"BKSP", 0, kEraseCommand},
};

bool SameIgnoringCase(const char* a, const std::string& b) {
  if (std::strlen(a) != b.size()) return false;
  for (std::size_t k = 0; k < b.size(); ++k)
    if (std::tolower(static_cast<unsigned char>(a[k])) !=
        std::tolower(static_cast<unsigned char>(b[k])))
      return false;
  return true;
}

const KeyName* FindName(const std::string& token) {
  for (const KeyName& k : kKeyNames)
    if (token == k.name) return &k;
  for (const KeyName& k : kKeyNames)
    if (SameIgnoringCase(k.name, token)) return &k;
  return nullptr;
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

// -?digits(.digits)?(e-?digits)? or .digits, keyed as a person would.
bool NumberToKeys(const std::string& s, std::vector<int>& keys) {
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
  if (pos < s.size() && s[pos] == '.') {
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

bool TokenToKeys(const std::string& token, std::vector<int>& keys) {
  if (token.size() > 1 && token[0] == '#' && AllDigits(token, 1, token.size())) {
    keys.push_back(std::atoi(token.c_str() + 1));
    return true;
  }
  if (NumberToKeys(token, keys)) return true;
  const KeyName* k = FindName(token);
  if (!k) return false;
  if (k->prefix) keys.push_back(k->prefix);
  keys.push_back(k->code);
  return true;
}

std::vector<std::string> SplitTokens(const std::string& line) {
  std::vector<std::string> tokens;
  std::string current;
  for (std::size_t k = 0; k <= line.size(); ++k) {
    const char c = k < line.size() ? line[k] : ' ';
    const bool comment =
        c == '#' && current.empty() &&
        !(k + 1 < line.size() && std::isdigit(static_cast<unsigned char>(line[k + 1])));
    if (comment) break;
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!current.empty()) tokens.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  return tokens;
}
