// The conversions of numira-conv against values worked out independently of the code: published
// definitions of the units and the textbook rate relations.
#include "conv/conversions.h"
#include "conv/decimal_mark.h"

#include <gtest/gtest.h>

#include "file_fixtures.h"

#include <clocale>
#include <cstring>
#include <filesystem>
#include <limits>
#include <string>

namespace {

using conv::Quantity;

// Names are compared letter for letter. A miss records a failure without ending the test and
// returns -1, an index that Convert refuses, so the caller still gets a defined outcome.
int UnitIndex(Quantity quantity, const char* name) {
  const auto units = conv::InfoOf(quantity).units;
  for (size_t i = 0; i < units.size(); ++i) {
    if (std::strcmp(units[i].name, name) == 0) return static_cast<int>(i);
  }
  ADD_FAILURE() << "no unit " << name;
  return -1;
}

// The tolerance is absolute and follows the digits that the expected value carries; 0 asks for an
// exact result. The basis comes last with a default, so that rows which do not depend on it can
// leave it out.
struct Case {
  Quantity quantity;
  const char* from;
  const char* to;
  double value;
  double expected;
  double tolerance;
  conv::DayBasis basis = conv::DayBasis::Days365;
};

// The three lists of cases below, Rates, Periods and Units, all run through the one test body of
// this suite.
class ConversionTable : public testing::TestWithParam<Case> {};

TEST_P(ConversionTable, GivesTheIndependentValue) {
  const Case& c = GetParam();
  conv::Options options;
  options.dayBasis = c.basis;
  conv::Result r = conv::Convert(c.quantity, UnitIndex(c.quantity, c.from),
                                 UnitIndex(c.quantity, c.to), c.value, options);
  // The assertion ends the case here, so that the value of a refused conversion is never compared.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_NEAR(r.value, c.expected, c.tolerance) << c.from << " -> " << c.to;
}

// Short names for the rows below. The strings must equal the unit table's names exactly, because
// UnitIndex looks them up by their text.
constexpr Quantity R = Quantity::InterestRate;
constexpr const char* kEff = "Effective annual %";
constexpr const char* kNomMonthly = "Nominal annual %, compounded monthly";
constexpr const char* kNomCont = "Nominal annual %, compounded continuously";

// Rates go in and come out as percentages, not fractions: 12 nominal, compounded monthly, is 1 % a
// month, and 1.01^12 = 1.126825 comes out as 12.6825. Likewise 6 compounded semiannually is 6 / 2
// = 3 per half year.
INSTANTIATE_TEST_SUITE_P(
    Rates, ConversionTable,
    testing::Values(
        // (1 + 0.12/12)^12 - 1
        Case{R, kNomMonthly, kEff, 12, 12.682503013197, 1e-9},
        // e^0.1 - 1
        Case{R, kNomCont, kEff, 10, 10.517091807565, 1e-9},
        // ln(1.10517091807565) back to 10 %
        Case{R, kEff, kNomCont, 10.517091807565, 10, 1e-9},
        // 4 × (1.08^(1/4) - 1)
        Case{R, kEff, "Nominal annual %, compounded quarterly", 8, 7.7706188, 1e-6},
        Case{R, "Nominal annual %, compounded semiannually", "Periodic % per half year", 6, 3,
             1e-12},
        Case{R, "Periodic % per month", kEff, 1, 12.682503013197, 1e-9},
        // 1.05^(1/12) - 1
        Case{R, kEff, "Periodic % per month", 5, 0.40741237836483, 1e-10},
        // 365 × ((1 + 0.12/12)^(12/365) - 1)
        Case{R, kNomMonthly, "Nominal annual %, compounded daily (365)", 12, 11.9423503, 1e-6},
        // a negative rate: (1 - 0.02/4)^4 - 1
        Case{R, "Nominal annual %, compounded quarterly", kEff, -2, -1.98505, 1e-5}));

// The day basis sets the length of a year, and months and quarters are shares of it: 6 months are
// 6 × 365 / 12 = 182.5 days, while 90 days make one quarter only in a year of 360. A week stays at
// 7 days.
INSTANTIATE_TEST_SUITE_P(
    Periods, ConversionTable,
    testing::Values(Case{Quantity::Period, "Years", "Days", 1, 365, 0},
                    Case{Quantity::Period, "Years", "Days", 1, 360, 0, conv::DayBasis::Days360},
                    Case{Quantity::Period, "Days", "Quarters", 90, 1, 1e-12,
                         conv::DayBasis::Days360},
                    Case{Quantity::Period, "Months", "Days", 6, 182.5, 1e-12},
                    Case{Quantity::Period, "Weeks", "Days", 2, 14, 0},
                    Case{Quantity::Period, "Quarters", "Months", 3, 9, 1e-12},
                    Case{Quantity::Period, "Days", "Weeks", 365, 52.142857142857, 1e-9}));

// Temperatures need an offset besides a factor: 100 °F is (100 - 32) × 5 / 9 = 37.7778 °C. At -40
// both scales read the same, and 0 K must be accepted although it lies on the limit.
INSTANTIATE_TEST_SUITE_P(
    Units, ConversionTable,
    testing::Values(
        Case{Quantity::Length, "Miles", "Metres", 1, 1609.344, 1e-9},
        Case{Quantity::Length, "Feet", "Inches", 1, 12, 1e-12},
        Case{Quantity::Length, "Nautical miles", "Kilometres", 1, 1.852, 1e-12},
        Case{Quantity::Area, "Acres", "Square feet", 1, 43560, 1e-8},
        Case{Quantity::Area, "Square miles", "Acres", 1, 640, 1e-9},
        Case{Quantity::Area, "Hectares", "Square metres", 1, 10000, 0},
        Case{Quantity::Volume, "US gallons", "Cubic inches", 1, 231, 1e-9},
        Case{Quantity::Volume, "Imperial gallons", "Litres", 1, 4.54609, 1e-12},
        Case{Quantity::Volume, "Barrels of oil", "US gallons", 1, 42, 1e-12},
        Case{Quantity::Mass, "Pounds", "Ounces", 1, 16, 1e-12},
        Case{Quantity::Mass, "Troy ounces", "Grams", 1, 31.1034768, 1e-10},
        Case{Quantity::Mass, "Stones", "Pounds", 1, 14, 1e-12},
        Case{Quantity::Temperature, "Degrees Fahrenheit", "Degrees Celsius", 100, 37.7778, 1e-4},
        Case{Quantity::Temperature, "Degrees Celsius", "Degrees Fahrenheit", -40, -40, 1e-12},
        Case{Quantity::Temperature, "Kelvins", "Degrees Celsius", 0, -273.15, 1e-12},
        Case{Quantity::Temperature, "Degrees Celsius", "Degrees Rankine", 0, 491.67, 1e-9}));

TEST(Conversions, EveryUnitRoundTripsThroughEveryOther) {
  for (const conv::QuantityInfo& info : conv::Quantities()) {
    const int n = static_cast<int>(info.units.size());
    for (int a = 0; a < n; ++a) {
      for (int b = 0; b < n; ++b) {
        conv::Result there = conv::Convert(info.quantity, a, b, 7.25);
        // The way back starts from this result, so a refusal has to stop the test here.
        ASSERT_TRUE(there.ok) << info.units[a].name << " -> " << info.units[b].name;
        conv::Result back = conv::Convert(info.quantity, b, a, there.value);
        ASSERT_TRUE(back.ok);
        EXPECT_NEAR(back.value, 7.25, 1e-9) << info.units[a].name << " <-> " << info.units[b].name;
      }
    }
  }
}

// The custom unit takes its periods a year from the options. With 12 it must agree with monthly
// compounding; with 3, each period bears 12 / 3 = 4 %, and 1.04^3 = 1.124864 gives 12.4864.
TEST(Conversions, CustomCompoundingFollowsTheOption) {
  conv::Options options;
  options.customPeriodsPerYear = 12;
  const int custom = UnitIndex(R, "Nominal annual %, custom compounding");
  conv::Result r = conv::Convert(R, custom, UnitIndex(R, kEff), 12, options);
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.value, 12.682503013197, 1e-9);
  options.customPeriodsPerYear = 3;  // (1.04)^3 - 1
  r = conv::Convert(R, custom, UnitIndex(R, kEff), 12, options);
  ASSERT_TRUE(r.ok);
  EXPECT_NEAR(r.value, 12.4864, 1e-9);
  // Zero periods a year would mean a division by zero, so the conversion has to be refused.
  options.customPeriodsPerYear = 0;
  EXPECT_FALSE(conv::Convert(R, custom, UnitIndex(R, kEff), 12, options).ok);
}

// Covers rates that leave nothing or less than nothing, results too large for a double,
// temperatures below absolute zero, indexes outside the table and infinite input. For example,
// -1200 % a year is -1200 / 12 = -100 % a month, a growth factor of 0.
TEST(Conversions, RefusesWhatHasNoAnswer) {
  struct Bad {
    Quantity quantity;
    int from, to;
    double value;
  };
  const int eff = UnitIndex(R, kEff), monthly = UnitIndex(R, kNomMonthly);
  const int celsius = UnitIndex(Quantity::Temperature, "Degrees Celsius");
  const int kelvin = UnitIndex(Quantity::Temperature, "Kelvins");
  const Bad cases[] = {
      {R, monthly, eff, -1200},  // -100 % a month
      {R, eff, monthly, -100},   // nothing left at the end of the year
      {R, UnitIndex(R, "Periodic % per month"), eff, -150},
      {R, UnitIndex(R, kNomCont), eff, 1e6},  // overflows
      {Quantity::Temperature, celsius, kelvin, -273.16},
      {Quantity::Length, 0, 99, 1},  // no such unit
      {Quantity::Length, -1, 0, 1},
      {Quantity::Mass, 0, 1, std::numeric_limits<double>::infinity()},
  };
  for (const Bad& c : cases) {
    conv::Result r = conv::Convert(c.quantity, c.from, c.to, c.value);
    EXPECT_FALSE(r.ok) << c.value;
    // A refusal must bring a message along, not just a false flag.
    EXPECT_STRNE(r.error, "");
  }
}

// Spaces around the number are allowed, but the rest must be one decimal number to its end.
// Hexadecimal, "inf" and "nan" are refused although strtod would read them, and so is "1e999",
// which exceeds the range of a double.
TEST(Conversions, ParsesOnlyPlainNumbers) {
  EXPECT_EQ(conv::ParseNumber(" 12.5 "), 12.5);
  EXPECT_EQ(conv::ParseNumber("-1e3"), -1000);
  EXPECT_EQ(conv::ParseNumber(".5"), 0.5);
  for (const char* bad :
       {"", "  ", "12,5", "1,000", "abc", "1.2.3", "0x10", "inf", "nan", "1e999", "12 5", "--1"}) {
    EXPECT_FALSE(conv::ParseNumber(bad).has_value()) << bad;
  }
}

// At most 15 significant digits are shown and trailing zeros are dropped: 12.682503013197023
// rounds to 12.6825030131970 and loses its last 0. Minus zero loses its sign, and an exponent is
// written with a capital E, a sign and at least two digits.
TEST(Conversions, FormatsAsThePasteReadsIt) {
  EXPECT_EQ(conv::FormatNumber(12.682503013197023), "12.682503013197");
  EXPECT_EQ(conv::FormatNumber(1609.344), "1609.344");
  EXPECT_EQ(conv::FormatNumber(-0.0), "0");
  EXPECT_EQ(conv::FormatNumber(1e20), "1E+20");
  EXPECT_EQ(conv::FormatNumber(2.5e-7), "2.5E-07");
}

// The decimal character is the calculator's, whatever the C library's locale says.
TEST(Conversions, ReadsAndWritesTheGivenDecimalCharacter) {
  // Under a German locale the C library's own number functions use a comma, so the checks for
  // "37.5" would fail if the code relied on them. Without such a locale on the machine the same
  // checks run in the current one.
  GermanLocaleScope german;
  if (german.Available()) {
    ASSERT_TRUE(setlocale(LC_ALL, german.Name()));
  }
  EXPECT_EQ(conv::FormatNumber(37.5), "37.5");
  EXPECT_EQ(conv::ParseNumber("37.5"), 37.5);
  EXPECT_FALSE(conv::ParseNumber("37,5").has_value());
  EXPECT_EQ(conv::FormatNumber(6.16778118644996, ','), "6,16778118644996");
  EXPECT_EQ(conv::FormatNumber(2.5e-7, ','), "2,5E-07");
  EXPECT_EQ(conv::ParseNumber(" 1234,5 ", ','), 1234.5);
  EXPECT_EQ(conv::ParseNumber("-1,5e3", ','), -1500);
  EXPECT_FALSE(conv::ParseNumber("1234.5", ',').has_value());  // "." groups there
  EXPECT_FALSE(conv::ParseNumber("1.234,5", ',').has_value());
  // The locale belongs to the whole process, so it is put back for the tests that follow. The
  // checks above do not end the test when they fail, so this line is still reached.
  setlocale(LC_ALL, "C");
}

// Results as shown: the exact decimal answers, not the last bits of the binary arithmetic.
TEST(Conversions, TemperaturesShowTheirDecimalAnswers) {
  // The comparison is made on the formatted text. Rounding to significant digits hides an error in
  // the last bits of 33.8, but not one next to zero: a leftover of 1e-14 would be shown in full,
  // so the rows that expect "0" need the conversion itself to end at zero.
  const struct {
    const char* from;
    const char* to;
    double value;
    const char* shown;
  } cases[] = {
      {"Degrees Celsius", "Degrees Fahrenheit", 1, "33.8"},
      {"Degrees Celsius", "Degrees Fahrenheit", -40, "-40"},
      {"Degrees Celsius", "Degrees Fahrenheit", 37, "98.6"},
      {"Degrees Fahrenheit", "Degrees Celsius", 98.6, "37"},
      {"Degrees Fahrenheit", "Degrees Celsius", 212, "100"},
      {"Degrees Celsius", "Kelvins", 100, "373.15"},
      {"Degrees Celsius", "Kelvins", 0.1, "273.25"},
      {"Kelvins", "Degrees Fahrenheit", 0, "-459.67"},
      {"Degrees Fahrenheit", "Kelvins", -459.67, "0"},
      {"Degrees Fahrenheit", "Degrees Rankine", -459.67, "0"},
      {"Kelvins", "Degrees Rankine", 0, "0"},
      {"Degrees Rankine", "Degrees Celsius", 0, "-273.15"},
      {"Kelvins", "Degrees Rankine", 300, "540"},
  };
  const Quantity T = Quantity::Temperature;
  for (const auto& c : cases) {
    conv::Result r = conv::Convert(T, UnitIndex(T, c.from), UnitIndex(T, c.to), c.value);
    ASSERT_TRUE(r.ok) << c.from << " " << c.value;
    EXPECT_EQ(conv::FormatNumber(r.value), c.shown) << c.from << " -> " << c.to << " " << c.value;
  }
}

// Absolute zero itself converts in every scale; a hair below it does not.
TEST(Conversions, AbsoluteZeroIsTheLimitInEveryScale) {
  const Quantity T = Quantity::Temperature;
  const int celsius = UnitIndex(T, "Degrees Celsius");
  const struct {
    const char* unit;
    double zero;
  } scales[] = {{"Degrees Celsius", -273.15},
                {"Degrees Fahrenheit", -459.67},
                {"Kelvins", 0},
                {"Degrees Rankine", 0}};
  // All scales convert to Celsius, so only the source unit's limit varies. A step of 1e-9 is far
  // larger than the spacing of doubles near 459.67, about 6e-14, so the value really falls below
  // the limit and must be refused.
  for (const auto& s : scales) {
    const int unit = UnitIndex(T, s.unit);
    EXPECT_TRUE(conv::Convert(T, unit, celsius, s.zero).ok) << s.unit;
    EXPECT_FALSE(conv::Convert(T, unit, celsius, s.zero - 1e-9).ok) << s.unit;
  }
}

// Section and key are matched without regard to case or to spaces around them, and a line starting
// with ";" is a comment. The result 0 means that no setting was found, which differs from an empty
// setting: that one yields ".".
TEST(DecimalMark, TakesTheIntlSettingOfWinIni) {
  EXPECT_EQ(conv::DecimalOfWinIni("[intl]\nsThousand=.\nsDecimal=,\n"), ',');
  EXPECT_EQ(conv::DecimalOfWinIni("[Other]\nsDecimal=;\n [ INTL ] \r\n  SDECIMAL = , \r\n"), ',');
  EXPECT_EQ(conv::DecimalOfWinIni("[intl]\nsDecimal=\n"), '.');  // the calculator's default
  EXPECT_EQ(conv::DecimalOfWinIni("[intl]\n;sDecimal=,\nsThousand=,\n"), 0);
  EXPECT_EQ(conv::DecimalOfWinIni("[other]\nsDecimal=,\n"), 0);
  EXPECT_EQ(conv::DecimalOfWinIni(""), 0);
}

// The file wins over the locale, the locale over "."; a mark that is part of a number's text
// is not taken.
TEST(DecimalMark, FollowsTheCalculatorsSettingsElseTheLocale) {
  // The scratch directory keeps the user's own win.ini out of the test. LC_ALL and LC_NUMERIC take
  // precedence over LANG, so both must be gone before LANG can choose the locale.
  ScratchDirectory config;
  setenv("XDG_CONFIG_HOME", config.Path().c_str(), 1);
  unsetenv("LC_ALL");
  unsetenv("LC_NUMERIC");
  setenv("LANG", "C", 1);
  EXPECT_EQ(conv::CalculatorDecimal(), '.');
  GermanLocaleScope german;
  if (german.Available()) {
    setenv("LANG", german.Name(), 1);
    EXPECT_EQ(conv::CalculatorDecimal(), ',');
  }
  // The locale checks come first, while there is no win.ini to override them. The directory is
  // made only now because the file written below needs it.
  std::filesystem::create_directory(config.File("numira"));
  // LANG still names the German locale where there is one, so the first row shows the file winning
  // over its comma. A digit or a minus sign in the file then gives ".", not the locale's mark,
  // while "/" is taken as it stands.
  const std::pair<const char*, char> files[] = {{"[intl]\nsDecimal=.\n", '.'},
                                                {"[intl]\nsDecimal=/\n", '/'},
                                                {"[intl]\nsDecimal=5\n", '.'},
                                                {"[intl]\nsDecimal=-\n", '.'}};
  for (const auto& [text, mark] : files) {
    WriteWholeFile(config.File("numira/win.ini"), text);
    EXPECT_EQ(conv::CalculatorDecimal(), mark) << text;
  }
  // Environment variables outlast a test, so these are removed lest later tests in the same
  // process look into the scratch directory.
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("LANG");
}

}  // namespace
