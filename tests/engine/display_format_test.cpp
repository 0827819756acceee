// FormatReal, Group, DisplayTextOf and ShowX.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine_fixture.h"

namespace {

// Checks how numbers turn into display text, first by calling the formatting functions directly
// and then through ShowX on an engine fixture. Tables of inputs and expected texts go through
// ExpectFormats, which compares the main text and the exponent separately. The fixture tests set
// fields of the shared machine state, call ShowX and read back one joined text, so display
// settings must be in place before that call. A display text starts with a space or a minus sign,
// which is why the expected positive values begin with a blank.
struct FormatCase {
  Real value;
  int maxIntegerDigits;
  int decimals;
  const char* display;
  const char* exponent;
};

void ExpectFormats(const FormatCase& c) {
  char integer[kFormatTextSize], fraction[kFormatTextSize], exponent[kFormatTextSize];
  std::string display =
      FormatReal(c.value, c.maxIntegerDigits, c.decimals, ',', '.', integer, fraction, exponent);
  EXPECT_EQ(display, c.display) << "value " << static_cast<double>(c.value) << ", decimals "
                                << c.decimals;
  // An empty exponent means fixed point was used. For 1234567890 with 9 integer digits the main
  // text is " 1.23" and the "9" arrives only here.
  EXPECT_STREQ(exponent, c.exponent) << "value " << static_cast<double>(c.value);
}

TEST(FormatReal, FixedPoint) {
  // Rounding may add an integer digit, as 9.999 becomes 10.00. A tenth integer digit forces an
  // exponent under a limit of 9. A small value can get more decimals than requested: 0.000123 at
  // two decimals reads 0.0001, not 0.00.
  const FormatCase cases[] = {
      {1234.5678L, 9, 2, " 1,234.57", ""},
      {-0.5L, 9, 2, "-0.50", ""},
      {0, 9, 2, " 0.00", ""},
      {9.999L, 9, 2, " 10.00", ""},
      {9.7L, 9, 0, " 10.", ""},
      {0.999L, 9, 2, " 1.00", ""},
      {123456789.4L, 9, 2, " 123,456,789.40", ""},
      {1234567890, 9, 2, " 1.23", "9"},
      {0.000123L, 9, 2, " 0.0001", ""},
      {0.000123L, 9, 6, " 0.000123", ""},
      {1.5e-10L, 9, 2, " 1.50", "-10"},
      {123456789012.0L, 9, 9, " 1.234567890", "11"},
      {0.3L, 9, 0, " 0.", ""},
      {0.7L, 9, 0, " 1.", ""},
      // 15 significant digits at most in fixed point, padded to the decimals.
      {1234567.123456789L, 9, 9, " 1,234,567.123456790", ""},
      // The money columns of the schedule: 12 integer digits.
      {-98765432101.5L, 12, 2, "-98,765,432,101.50", ""},
      {1e300L, 9, 2, " 1.00", "300"}};
  for (const FormatCase& c : cases)
    ExpectFormats(c);
}

TEST(FormatReal, Scientific) {
  // A limit of one integer digit brings in the exponent for 12345, but 5 and 0.5 fit without one
  // and keep an empty exponent text.
  const FormatCase cases[] = {{12345, 1, 2, " 1.23", "4"},
                              {5, 1, 2, " 5.00", ""},
                              {0.5L, 1, 2, " 0.50", ""},
                              {-0.00042L, 1, 3, "-4.200", "-4"}};
  for (const FormatCase& c : cases)
    ExpectFormats(c);
}

// Whole numbers are formatted from their own digits; those with more digits than the display
// keeps must still be rounded (sixteen nines carry into a new digit).
TEST(FormatReal, WholeNumbersAtTheLimitsOfTheirDigits) {
  // The limit counts integer digits: fifteen nines still fit in 15, while 1000000000000000 has
  // sixteen and moves to an exponent. Negative zero must show a blank, not a minus sign.
  const FormatCase cases[] = {
      {0, 15, 2, " 0.00", ""},
      {-0.0L, 15, 0, " 0.", ""},
      {7, 15, 3, " 7.000", ""},
      {-10, 15, 2, "-10.00", ""},
      {999999999999999.0L, 15, 0, " 999,999,999,999,999.", ""},
      {999999999999999.0L, 15, 2, " 999,999,999,999,999.00", ""},
      {1000000000000000.0L, 15, 2, " 1.00", "15"},
      {9999999999999999.0L, 15, 2, " 1.00", "16"},
      {1234567890123456.0L, 9, 4, " 1.2346", "15"},
      {999999999999999999.0L, 9, 2, " 1.00", "18"},
      {1e18L, 9, 2, " 1.00", "18"},
      {123456789, 9, 0, " 123,456,789.", ""},
      {1234567890, 9, 0, " 1.", "9"},
      {9999999999.0L, 9, 2, " 1.00", "10"},
  };
  for (const FormatCase& c : cases)
    ExpectFormats(c);
}

// Whole numbers against texts built another way: grouped by hand in fixed point, and from the C
// library's rounding once they need an exponent.
TEST(FormatReal, WholeNumbersMatchTheirTextsBuiltByHand) {
  // The fixed seed gives the same numbers in each run, so a failing value can be reproduced.
  std::mt19937_64 random(25);
  for (int k = 0; k < 4000; ++k) {
    const int length = 1 + k % 18;
    // The first digit is 1 to 9, so n has exactly `length` digits. Eighteen digits at most still
    // fit in unsigned long long.
    unsigned long long n = random() % 9 + 1;
    for (int digit = 1; digit < length; ++digit)
      n = n * 10 + random() % 10;
    const int decimals = k % 4;
    std::string expected;
    std::string exponent;
    // Must match the 15 passed to ExpectFormats below; longer numbers are expected with an
    // exponent.
    if (length <= 15) {
      const std::string digits = std::to_string(n);
      for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes in where the digits left form whole groups of three: in "1234" that is
        // at i = 1, with three left. The i > 0 test keeps "123" from becoming ",123".
        if (i > 0 && (digits.size() - i) % 3 == 0) expected += ',';
        expected += digits[i];
      }
      expected = " " + expected + "." + std::string(static_cast<size_t>(decimals), '0');
    } else {
      char text[64];
      std::snprintf(text, sizeof text, "%.*Le", decimals, static_cast<Real>(n));
      const std::string scientific = text;
      const size_t e = scientific.find('e');
      expected = " " + scientific.substr(0, e);
      // With no decimals printf writes "1e+15" without a point, but the display keeps its point.
      if (decimals == 0) expected += ".";
      // Going through an integer drops the plus sign, so "+15" becomes "15" as FormatReal writes
      // it.
      exponent = std::to_string(std::stoi(scientific.substr(e + 1)));
    }
    ExpectFormats({static_cast<Real>(n), 15, decimals, expected.c_str(), exponent.c_str()});
  }
}

TEST(FormatReal, InvalidCountsGiveEmptyTexts) {
  // The buffers start non-empty so that the checks prove they were cleared, not merely left alone.
  char integer[kFormatTextSize] = "x", fraction[kFormatTextSize] = "x";
  EXPECT_STREQ(FormatReal(1, 9, -1, ',', '.', integer, fraction), "");
  EXPECT_STREQ(integer, "");
  EXPECT_STREQ(fraction, "");
  EXPECT_STREQ(FormatReal(1, 9, 30, ',', '.'), "");
  EXPECT_STREQ(FormatReal(1, 45, 2, ',', '.'), "");
  EXPECT_STREQ(FormatReal(1, -1, 2, ',', '.'), "");
}

TEST(FormatReal, ReturnsTheTextsSeparately) {
  char integer[kFormatTextSize], fraction[kFormatTextSize], exponent[kFormatTextSize];
  // A separator of 0 leaves the integer digits ungrouped. Neither the minus sign nor the decimal
  // character appears in the separate texts, and the fraction is padded to three digits.
  FormatReal(-1234.5L, 9, 3, 0, ',', integer, fraction, exponent);
  EXPECT_STREQ(integer, "1234");
  EXPECT_STREQ(fraction, "500");
  EXPECT_STREQ(exponent, "");
}

TEST(Group, InsertsSeparatorsFromTheRight) {
  struct {
    const char* digits;
    char separator;
    const char* grouped;
    bool ok;
  } cases[] = {
      {"123", ',', "123", true},
      {"1234", ',', "1,234", true},
      {"1234567", ',', "1,234,567", true},
      {"123456", '.', "123.456", true},
      {"", ',', "", true},
      {"12345678901234567890", ',', "12345678901234567890", false},
  };
  for (const auto& c : cases) {
    // Left uninitialised, so Group has to write a terminated text even when it returns false; the
    // twenty-digit case expects the digits back ungrouped.
    char out[kFormatTextSize];
    EXPECT_EQ(Group(c.digits, c.separator, out), c.ok) << c.digits;
    EXPECT_STREQ(out, c.grouped);
  }
}

class ShowXTest : public EngineTest {};

TEST_F(ShowXTest, ReplacesValuesBeyondTheDisplayRange) {
  // The out-of-range values need the wide exponent of an extended long double. The limit is stored
  // in machine.x as well as shown, and appears with nine decimals, whereas 1e999 is within range
  // and keeps the usual two.
  struct {
    Real x;
    Real replaced;
    const char* display;
  } cases[] = {
      {1e1200L, 9.999999999e999L, " 9.999999999  999"},
      {-1e-1500L, -9.999999999e-999L, "-9.999999999  -999"},
      {1e999L, 1e999L, " 1.00  999"},
  };
  for (const auto& c : cases) {
    machine.x = c.x;
    ShowX();
    EXPECT_EQ(machine.x, c.replaced);
    EXPECT_EQ(Display(), c.display);
  }
}

// Half a unit of the last decimal shown, at every setting: a hair above it rounds up, a hair
// below it rounds down. With no decimal at all a value of 0.1 to 1 becomes 1 from exactly 0.5 on.
TEST_F(ShowXTest, HalvesRoundAtEveryDisplaySetting) {
  // Values sit just beside the half because most decimal halves, such as 2.05, have no exact
  // binary form; 0.5 has one and can be tested directly. FIX also uses an exponent for ten integer
  // digits, as in 2005010000.
  struct {
    bool sci;
    int16_t digits;
    Real x;
    const char* display;
  } cases[] = {
      {false, 0, 0.5L, " 1."},
      {false, 0, -0.5L, "-1."},
      {false, 0, 0.4999999L, " 0."},
      {false, 0, 0.1L, " 0."},
      {false, 0, 0.9L, " 1."},
      {false, 0, 2.5001L, " 3."},
      {false, 0, 2.4999L, " 2."},
      {false, 1, 2.0501L, " 2.1"},
      {false, 1, 2.0499L, " 2.0"},
      {false, 2, 2.00501L, " 2.01"},
      {false, 2, 2.00499L, " 2.00"},
      {false, 3, 2.000501L, " 2.001"},
      {false, 3, 2.000499L, " 2.000"},
      {false, 4, 2.0000501L, " 2.0001"},
      {false, 4, 2.0000499L, " 2.0000"},
      {false, 5, 2.00000501L, " 2.00001"},
      {false, 5, 2.00000499L, " 2.00000"},
      {false, 6, 2.000000501L, " 2.000001"},
      {false, 6, 2.000000499L, " 2.000000"},
      {false, 7, 2.0000000501L, " 2.0000001"},
      {false, 7, 2.0000000499L, " 2.0000000"},
      {false, 8, 2.00000000501L, " 2.00000001"},
      {false, 8, 2.00000000499L, " 2.00000000"},
      {false, 9, 2.000000000501L, " 2.000000001"},
      {false, 9, 2.000000000499L, " 2.000000000"},
      // In exponent form the decimals count from the first digit.
      {false, 2, 2005010000.0L, " 2.01  009"},
      {false, 2, 2004990000.0L, " 2.00  009"},
      {true, 0, 0.5L, " 1.  000"},
      {true, 0, 0.4999999L, " 0.  000"},
      {true, 2, 2.00501L, " 2.01  000"},
      {true, 2, 2.00499L, " 2.00  000"},
      {true, 2, 200501.0L, " 2.01  005"},
      {true, 2, 200499.0L, " 2.00  005"},
  };
  for (const auto& c : cases) {
    machine.sciMode = c.sci;
    machine.displayDigits = c.digits;
    machine.x = c.x;
    ShowX();
    EXPECT_EQ(Display(), c.display)
        << (c.sci ? "SCI " : "FIX ") << c.digits << ", x " << static_cast<double>(c.x);
  }
}

TEST_F(ShowXTest, ScientificModeAlwaysShowsTheExponent) {
  machine.sciMode = true;
  machine.x = 5;
  // FormatReal gives an empty exponent text for 5, so the "000" has to be supplied on the way to
  // the display.
  ShowX();
  EXPECT_EQ(Display(), " 5.00  000");
}

TEST_F(ShowXTest, UsesTheInternationalCharacters) {
  machine.thousandsSeparator = '.';
  machine.decimalChar = ',';
  machine.x = 1234567.891L;
  ShowX();
  EXPECT_EQ(Display(), " 1.234.567,89");
}

TEST_F(ShowXTest, FullMantissaShowsAllDigitsThenTheNormalDisplay) {
  Keys("2 sqrt PREFIX");
  // An assertion that ends the test here, since the next line indexes the first pause.
  ASSERT_EQ(Shown().pauses.size(), 1u);
  // Ten significant digits of the root are followed by zeros. Both mantissas here are as long as
  // the integer digits plus twelve: 1 + 12 = 13 and, below, 8 + 12 = 20.
  EXPECT_EQ(Shown().pauses[0], "1414213562000");
  EXPECT_EQ(Display(), " 1.41");
  // Starts the record of pauses afresh, so that index 0 below is the pause of the second value.
  ResetEngine();
  Keys("12345678.9 PREFIX");
  EXPECT_EQ(Shown().pauses.at(0), "12345678900000000000");
}

}  // namespace
