// The key table agrees with itself and with the readers of it: every row is found by its code,
// every name reads back as that row's keys, every label the face asks for exists.
#include <gtest/gtest.h>

#include <cctype>
#include <iterator>
#include <string>
#include <vector>

#include "engine/key_names.h"
#include "engine/key_table.h"
#include "strings/string_table.h"

namespace {

std::string WithCase(const char* name, int (*change)(int)) {
  std::string out = name;
  for (char& c : out)
    c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return out;
}

TEST(KeyTable, EveryRowIsFoundByItsCodeAndNothingElseIsAKey) {
  for (const KeyInfo& key : kKeyTable)
    EXPECT_EQ(FindKey(key.code), &key) << key.code;
  for (int code : {-1, 0, 9, 46, 50, 4035})
    EXPECT_EQ(FindKey(code), nullptr) << code;
}

// Read exactly, in capitals and in small letters, each name keys its own prefix and code: a
// name that another row also claims (in any case) would read as the other row's keys.
TEST(KeyTable, EveryNameReadsBackAsItsOwnKeys) {
  for (const KeyInfo& key : kKeyTable) {
    const struct {
      const char* name;
      std::vector<int> keys;
    } names[] = {
        {key.name, {key.code}}, {key.fName, {kKeyF, key.code}}, {key.gName, {kKeyG, key.code}}};
    for (const auto& [name, expected] : names) {
      if (!name) continue;
      for (const std::string& token :
           {std::string(name), WithCase(name, ::toupper), WithCase(name, ::tolower)}) {
        std::vector<int> keys;
        EXPECT_TRUE(TokenToKeys(token, keys)) << token;
        EXPECT_EQ(keys, expected) << token;
      }
    }
  }
}

TEST(KeyTable, LabelsExistAndEveryLabelledFunctionHasAName) {
  for (const KeyInfo& key : kKeyTable) {
    EXPECT_TRUE(HasString(key.code)) << key.code;
    if (key.fLabel != 0) {
      EXPECT_EQ(key.fLabel, kTextFLabelBase + key.code);
      EXPECT_TRUE(HasString(key.fLabel)) << key.code;
      EXPECT_NE(key.fName, nullptr) << key.code;
    }
    if (key.gLabel != 0) {
      EXPECT_EQ(key.gLabel, kTextGLabelBase + key.code);
      EXPECT_TRUE(HasString(key.gLabel)) << key.code;
    }
    EXPECT_EQ(key.gName != nullptr, key.gLabel != 0) << key.code;
    EXPECT_TRUE(key.plain && key.withF && key.withG) << key.code;
  }
}

// The calculator's keys as its keyboard is printed, written out here: code, face label, the
// yellow label above, the blue label below ("" where there is none) and the digit on the face.
TEST(KeyTable, EveryKeyHasThePrintedLabelsAndDigit) {
  const struct {
    int code;
    const char *face, *f, *g;
    int digit;
  } printed[] = {
      {11, "&n", "AMORT", "12 x", -1},
      {12, "&i", "INT", "12 \xF7", -1},
      {13, "&PV", "NPV", "CFo", -1},
      {14, "P&MT", "RND", "CFj", -1},
      {15, "F&V", "IRR", "Nj", -1},
      {16, "C&HS", "", "DATE", -1},
      {17, "7", "", "BEG", 7},
      {18, "8", "", "END", 8},
      {19, "9", "", "", 9},
      {10, "\xF7", "", "", -1},
      {21, "&Y^X", "PRICE", "Sq Rt", -1},
      {22, "1/&X", "YTM", "e^x", -1},
      {23, "%&T", "SL", "LN", -1},
      {24, "&D%", "SOYD", "FRAC", -1},
      {25, "&%", "DB", "INTG", -1},
      {26, "&EEX", "", "dt DYS", -1},
      {27, "4", "", "D.MY", 4},
      {28, "5", "", "M.DY", 5},
      {29, "6", "", "x w", 6},
      {20, "x", "", "", -1},
      {31, "R/S", "P/R", "PSE", -1},
      {32, "SST", "S", "BST", -1},
      {33, "do&Wn", "PRGM", "GTO", -1},
      {34, "X&<->Y", "FIN", "x<=y", -1},
      {35, "&CLx", "REG", "x=0", -1},
      {36, "ENTER", "PREFIX", "LST x", -1},
      {37, "1", "", "x, r", 1},
      {38, "2", "", "y, r", 2},
      {39, "3", "", "n!", 3},
      {30, "-", "", "", -1},
      {41, "Off", "", "", -1},
      {42, "f", "", "", -1},
      {43, "g", "", "", -1},
      {44, "&Sto", "", "", -1},
      {45, "&Rcl", "", "", -1},
      {47, "0", "", "x", 0},
      {48, "\x95", "", "s", -1},
      {49, "S+", "", "S-", -1},
      {40, "+", "", "", -1},
  };
  ASSERT_EQ(std::size(printed), static_cast<size_t>(kKeyCount));
  for (const auto& p : printed) {
    SCOPED_TRACE(p.code);
    const KeyInfo* key = FindKey(p.code);
    ASSERT_TRUE(key);
    EXPECT_STREQ(StringText(p.code), p.face);
    EXPECT_STREQ(key->fLabel ? StringText(key->fLabel) : "", p.f);
    EXPECT_STREQ(key->gLabel ? StringText(key->gLabel) : "", p.g);
    EXPECT_EQ(key->digit, p.digit);
    EXPECT_EQ(DigitOf(p.code), p.digit);
    if (p.digit >= 0) {
      EXPECT_EQ(KeyOfDigit(p.digit), p.code);
    }
  }
}

TEST(KeyTable, TheTenDigitKeysAreTheRowsWithADigit) {
  int digitRows = 0;
  for (const KeyInfo& key : kKeyTable) {
    if (key.digit < 0) continue;
    ++digitRows;
    EXPECT_EQ(KeyOfDigit(key.digit), key.code);
    EXPECT_EQ(std::string(key.name), std::string(1, static_cast<char>('0' + key.digit)));
    EXPECT_EQ(std::string(StringText(key.code)), key.name);
    EXPECT_EQ(key.stepRule, StepRule::Digit) << key.code;
  }
  EXPECT_EQ(digitRows, 10);
  for (int digit = 0; digit <= 9; ++digit)
    EXPECT_EQ(DigitOf(KeyOfDigit(digit)), digit);
  EXPECT_EQ(KeyOfDigit(10), 0);
  EXPECT_EQ(DigitOf(kKeyEnter), -1);
  EXPECT_EQ(DigitOf(46), -1);
}

}  // namespace
