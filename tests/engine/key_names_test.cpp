// The key-name table and the token reader.
#include <gtest/gtest.h>

#include "engine/key_names.h"

namespace {

// Checks how typed text becomes key codes. SplitTokens cuts a line into tokens and drops comments,
// and TokenToKeys appends the keys of one token, which is either a number or a key name. KeysOf
// wraps the latter for tokens that must be known; tests of refused tokens call TokenToKeys
// directly.
std::vector<int> KeysOf(const std::string& token) {
  std::vector<int> keys;
  EXPECT_TRUE(TokenToKeys(token, keys)) << token;
  return keys;
}

TEST(KeyNames, NumbersAreKeyedDigitByDigit) {
  EXPECT_EQ(KeysOf("56"), (std::vector<int>{28, 29}));
  // The sign is keyed after the digits, as CHS (16).
  EXPECT_EQ(KeysOf("-1.5"), (std::vector<int>{37, 48, 28, 16}));
  EXPECT_EQ(KeysOf(".25"), (std::vector<int>{48, 38, 28}));
  EXPECT_EQ(KeysOf("2e-3"), (std::vector<int>{38, 26, 39, 16}));
  // The mantissa's CHS must come before EEX (26); after the exponent digits it would change the
  // exponent's sign, as in 2e-3 above.
  EXPECT_EQ(KeysOf("-7E12"), (std::vector<int>{17, 16, 26, 37, 38}));
}

TEST(KeyNames, ANumberMayUseTheDecimalCharacterItIsGiven) {
  const std::vector<int> oneAndAHalf = {37, 48, 28};
  const struct {
    const char* token;
    // The point is accepted as well when a comma is given.
    char decimal;
    bool known;
  } cases[] = {
      {"1,5", ',', true},  {"1.5", ',', true},  {"1,5", '.', false},
      {"1'5", '\'', true}, {"1,5", '-', false}, {"1,2,3", ',', false},
  };
  for (const auto& c : cases) {
    std::vector<int> keys;
    EXPECT_EQ(TokenToKeys(c.token, keys, c.decimal), c.known) << c.token << " " << c.decimal;
    if (c.known) {
      EXPECT_EQ(keys, oneAndAHalf) << c.token;
    }
  }
  // A key name with a comma in it keeps its meaning.
  std::vector<int> keys;
  ASSERT_TRUE(TokenToKeys("x,r", keys, ','));
  EXPECT_EQ(keys, KeysOf("x,r"));
}

TEST(KeyNames, NamesAliasesAndShiftedFunctions) {
  EXPECT_EQ(KeysOf("PMT"), (std::vector<int>{14}));
  EXPECT_EQ(KeysOf("pmt"), (std::vector<int>{14}));
  EXPECT_EQ(KeysOf("x"), (std::vector<int>{20}));
  EXPECT_EQ(KeysOf("\xC3\xB7"), (std::vector<int>{10}));
  EXPECT_EQ(KeysOf("RDN"), (std::vector<int>{33}));
  // A shifted function reads as two keys, the prefix 42 or 43 and then the key that carries it.
  EXPECT_EQ(KeysOf("IRR"), (std::vector<int>{42, 15}));
  EXPECT_EQ(KeysOf("12/"), (std::vector<int>{43, 12}));
  EXPECT_EQ(KeysOf("FIX4"), (std::vector<int>{42, 27}));
  EXPECT_EQ(KeysOf("n!"), (std::vector<int>{43, 39}));
  EXPECT_EQ(KeysOf("s"), (std::vector<int>{43, 48}));
  EXPECT_EQ(KeysOf("S"), (std::vector<int>{43, 48}));
  // A number sign followed by a number gives that code directly, even though 46 has no row in the
  // key table.
  EXPECT_EQ(KeysOf("#46"), (std::vector<int>{46}));
  EXPECT_EQ(KeysOf("BKSP"), (std::vector<int>{kEraseCommand}));
}

TEST(KeyNames, UnknownTokensAddNothing) {
  for (const char* token :
       {"PVV", "1.2.3", "--5", "1e", "e5", "-.5", "#", "#x1", "#note", "#12345678901"}) {
    // The entry already present shows that a token failing midway, such as 1.2.3, leaves no keys
    // behind.
    std::vector<int> keys{1};
    EXPECT_FALSE(TokenToKeys(token, keys)) << token;
    EXPECT_EQ(keys.size(), 1u) << token;
  }
}

TEST(KeyNames, SplitTokensDropsComments) {
  using Tokens = std::vector<std::string>;
  EXPECT_EQ(SplitTokens("  1 ENTER\t2 + # add them\n"), (Tokens{"1", "ENTER", "2", "+"}));
  // Here #46 is a token, while the lone # at the end counts as a comment.
  EXPECT_EQ(SplitTokens("#46 #"), (Tokens{"#46"}));
  EXPECT_EQ(SplitTokens("#\t1 2"), (Tokens{}));
  // Only "#" and white space starts a comment: the rest are tokens, unknown ones among them.
  EXPECT_EQ(SplitTokens("1 #note 2 a#b"), (Tokens{"1", "#note", "2", "a#b"}));
  EXPECT_EQ(SplitTokens("1 ##"), (Tokens{"1", "##"}));
  EXPECT_TRUE(StartsComment("#"));
  EXPECT_TRUE(StartsComment("# why"));
  EXPECT_FALSE(StartsComment("#why"));
  EXPECT_FALSE(StartsComment("#12"));
}

}  // namespace
