// The key table agrees with itself and with the readers of it: every row is found by its code,
// every name reads back as that row's keys, every label the face asks for exists.
#include <gtest/gtest.h>

#include <cctype>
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
