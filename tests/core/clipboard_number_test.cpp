// The number Paste takes from a clipboard block: the block's size and the display's range, each
// at its limit and one past it.
#include "core/clipboard_number.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine_fixture.h"

namespace {

class ClipboardNumberTest : public EngineTest {};

TEST_F(ClipboardNumberTest, ABlockIsLookedAtOnlyBelowAHundredBytes) {
  const std::string under = "1" + std::string(97, '0') + '\0';    // 99 bytes
  const std::string hundred = "1" + std::string(98, '0') + '\0';  // 100 bytes
  Real value = 0;
  EXPECT_TRUE(PastedNumber(under.data(), under.size(), &value));
  EXPECT_EQ(value, 1e97L);
  value = 0;
  EXPECT_FALSE(PastedNumber(hundred.data(), hundred.size(), &value));
  EXPECT_EQ(value, 0);
  // The size counts the block, not its text: a short number in a block of 100 is not read either.
  const std::string padded = "5" + std::string(99, '\0');
  EXPECT_FALSE(PastedNumber(padded.data(), padded.size(), &value));
  EXPECT_TRUE(PastedNumber(padded.data(), 99, &value));
  EXPECT_EQ(value, 5);
}

// The display reaches 9.999999999 with exponent 999, its overflow pattern: a pasted number lies
// strictly inside it.
TEST_F(ClipboardNumberTest, NumbersLieStrictlyInsideTheDisplaysRange) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {
      {"9.999999998E999", true},
      {"9.999999999E999", false},
      {"-9.999999998E999", true},
      {"-9.999999999E999", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string block = std::string(c.text) + '\0';
    Real value = 0;
    EXPECT_EQ(PastedNumber(block.data(), block.size(), &value), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(std::fabs(value), 9.999999998e999L);
    }
  }
}

}  // namespace
