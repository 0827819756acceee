// Every row of numira-conv's unit tables against its definition, written here from other
// definitions than the table's own factors (a mile as 5280 feet, a US gallon as 231 cubic inches,
// a troy ounce as 480 grains, a rate's periods a year read from its name), so that one wrong row
// fails by name. Each quantity's list must name every unit of its table.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "conv/conversions.h"

namespace {

using conv::Quantity;

// Returns -1 for an unknown name without recording a failure. The callers assert on the index,
// inside a trace that carries the row's name.
int UnitIndex(Quantity quantity, const std::string& name) {
  const auto units = conv::InfoOf(quantity).units;
  for (size_t i = 0; i < units.size(); ++i)
    if (name == units[i].name) return static_cast<int>(i);
  return -1;
}

// A row: one unit of `name` is `inReference` of `reference`.
struct Row {
  // Must equal the table's name letter for letter, since it serves both for the lookup and for the
  // check that no unit was left out.
  std::string name;
  double inReference;
};

// Checks every row against the table and that the rows name all of the table's units.
void ExpectRows(Quantity quantity, const char* reference, const std::vector<Row>& rows,
                const conv::Options& options = {}) {
  // Gathers the names of the rows as they are checked, to be held against the whole table at the
  // end.
  std::set<std::string> named;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    named.insert(row.name);
    const int from = UnitIndex(quantity, row.name), to = UnitIndex(quantity, reference);
    ASSERT_GE(from, 0) << "not in the table";
    ASSERT_GE(to, 0);
    // Converting the value 1 yields the factor between the two units itself.
    const conv::Result r = conv::Convert(quantity, from, to, 1, options);
    ASSERT_TRUE(r.ok) << r.error;
    // The tolerance is relative, a trillionth of the expected value, because the factors lie many
    // powers of ten apart: 1e-4 may be off by 1e-16, 1e6 by 1e-6. One absolute tolerance would be
    // too loose for the small ones or too tight for the large.
    EXPECT_NEAR(r.value, row.inReference, std::abs(row.inReference) * 1e-12);
  }
  // The other direction: a unit in the table without a row fails here, so adding a unit means
  // adding its row as well.
  for (const conv::Unit& unit : conv::InfoOf(quantity).units)
    EXPECT_TRUE(named.count(unit.name)) << unit.name << " has no row here";
}

// Built up from the inch in metres: a foot is 12 × 0.0254 = 0.3048, and a mile 5280 × 0.3048 =
// 1609.344.
constexpr double kInch = 0.0254, kFoot = 12 * kInch, kYard = 3 * kFoot, kMile = 5280 * kFoot;
// In cubic metres, 231 × 0.0254^3 = 0.003785411784, hence the factor 1e3 in the rows that count in
// litres.
constexpr double kUsGallon = 231 * kInch * kInch * kInch;
// Both in kilograms, so the rows in grams multiply by 1e3. A troy ounce comes to 480 / 7000 of a
// pound, 31.1034768 g.
constexpr double kPound = 0.45359237, kGrain = kPound / 7000;

// The reference unit has a row of its own with the factor 1, since the check for completeness asks
// for it like any other unit. The same goes for the lists below.
TEST(UnitTable, LengthsInMetres) {
  ExpectRows(Quantity::Length, "Metres",
             {{"Millimetres", 1e-3},
              {"Centimetres", 1e-2},
              {"Metres", 1},
              {"Kilometres", 1e3},
              {"Inches", kInch},
              {"Feet", kFoot},
              {"Yards", kYard},
              {"Miles", kMile},
              {"Nautical miles", 1852}});
}

// Squares of the lengths above: an acre is 43560 × 0.3048^2 = 4046.8564224 square metres, and a
// square mile is 640 of those.
TEST(UnitTable, AreasInSquareMetres) {
  ExpectRows(Quantity::Area, "Square metres",
             {{"Square centimetres", 1e-4},
              {"Square metres", 1},
              {"Ares", 100},
              {"Hectares", 1e4},
              {"Square kilometres", 1e6},
              {"Square inches", kInch * kInch},
              {"Square feet", 144 * kInch * kInch},
              {"Square yards", 9 * kFoot * kFoot},
              {"Acres", 43560 * kFoot * kFoot},
              {"Square miles", 640 * 43560 * kFoot * kFoot}});
}

// The US measures are all shares or multiples of one gallon: a barrel is 42 × 3.785411784 =
// 158.987294928 litres. The imperial gallon has a definition of its own and stands apart.
TEST(UnitTable, VolumesInLitres) {
  ExpectRows(Quantity::Volume, "Litres",
             {{"Millilitres", 1e-3},
              {"Litres", 1},
              {"Cubic metres", 1e3},
              {"Cubic inches", 1e3 * kInch * kInch * kInch},
              {"Cubic feet", 1e3 * 1728 * kInch * kInch * kInch},
              {"US fluid ounces", 1e3 * kUsGallon / 128},
              {"US quarts", 1e3 * kUsGallon / 4},
              {"US gallons", 1e3 * kUsGallon},
              {"Imperial gallons", 4.54609},
              {"Barrels of oil", 1e3 * 42 * kUsGallon}});
}

TEST(UnitTable, MassesInGrams) {
  ExpectRows(Quantity::Mass, "Grams",
             {{"Milligrams", 1e-3},
              {"Grams", 1},
              {"Kilograms", 1e3},
              {"Tonnes", 1e6},
              {"Ounces", 1e3 * kPound / 16},
              {"Troy ounces", 1e3 * 480 * kGrain},
              {"Pounds", 1e3 * kPound},
              {"Stones", 1e3 * 14 * kPound},
              {"Short tons", 1e3 * 2000 * kPound},
              {"Long tons", 1e3 * 2240 * kPound}});
}

// Months, quarters and years change with the basis, days and weeks do not: a month is 365 / 12 =
// 30.4167 days or exactly 30. The first call passes no options, so it also holds the default to
// 365 days.
TEST(UnitTable, PeriodsInDaysOnBothYears) {
  const std::vector<Row> days365 = {
      {"Days", 1}, {"Weeks", 7}, {"Months", 365.0 / 12}, {"Quarters", 365.0 / 4}, {"Years", 365}};
  ExpectRows(Quantity::Period, "Days", days365);
  conv::Options options;
  options.dayBasis = conv::DayBasis::Days360;
  ExpectRows(Quantity::Period, "Days",
             {{"Days", 1}, {"Weeks", 7}, {"Months", 30}, {"Quarters", 90}, {"Years", 360}},
             options);
}

// Two points of each scale, the freezing and the boiling point of water, check its factor and
// its offset alike.
TEST(UnitTable, TemperaturesAtTheFreezingAndBoilingPointsOfWater) {
  const struct {
    const char* name;
    double freezing, boiling;
  } scales[] = {
      {"Degrees Celsius", 0, 100},
      {"Degrees Fahrenheit", 32, 212},
      {"Kelvins", 273.15, 373.15},
      {"Degrees Rankine", 491.67, 671.67},
  };
  // A temperature scale is not a plain factor, so ExpectRows does not fit and the names are
  // gathered here for the same check of completeness.
  std::set<std::string> named;
  const int kelvins = UnitIndex(Quantity::Temperature, "Kelvins");
  for (const auto& s : scales) {
    SCOPED_TRACE(s.name);
    named.insert(s.name);
    const int from = UnitIndex(Quantity::Temperature, s.name);
    ASSERT_GE(from, 0);
    EXPECT_NEAR(conv::Convert(Quantity::Temperature, from, kelvins, s.freezing).value, 273.15,
                1e-9);
    EXPECT_NEAR(conv::Convert(Quantity::Temperature, from, kelvins, s.boiling).value, 373.15, 1e-9);
  }
  for (const conv::Unit& unit : conv::InfoOf(Quantity::Temperature).units)
    EXPECT_TRUE(named.count(unit.name)) << unit.name << " has no row here";
}

// A rate unit's periods a year, read from its name: 12 % nominal compounded m times is
// (1 + 0.12 / m)^m - 1 effective, continuously e^0.12 - 1; 1 % a period is 1.01^m - 1.
TEST(UnitTable, EveryRateUnitCompoundsItsPeriodsAYear) {
  // The periods come from the unit's name and not from the day basis: the rows for 365 and 360
  // days must both hold under the same default options.
  const struct {
    const char* name;
    double periods;  // 0: continuously; for the custom units, the option's 12
  } nominal[] =
      {
          {"Nominal annual %, compounded continuously", 0},
          {"Nominal annual %, compounded daily (365)", 365},
          {"Nominal annual %, compounded daily (360)", 360},
          {"Nominal annual %, compounded weekly", 52},
          {"Nominal annual %, compounded every 2 weeks", 26},
          {"Nominal annual %, compounded twice a month", 24},
          {"Nominal annual %, compounded monthly", 12},
          {"Nominal annual %, compounded every 2 months", 6},
          {"Nominal annual %, compounded quarterly", 4},
          {"Nominal annual %, compounded semiannually", 2},
          {"Nominal annual %, compounded annually", 1},
          {"Nominal annual %, custom compounding", 12},
      },
    periodic[] = {
        {"Periodic % per day (365 a year)", 365},
        {"Periodic % per day (360 a year)", 360},
        {"Periodic % per week", 52},
        {"Periodic % per 2 weeks", 26},
        {"Periodic % per half month", 24},
        {"Periodic % per month", 12},
        {"Periodic % per 2 months", 6},
        {"Periodic % per quarter", 4},
        {"Periodic % per half year", 2},
        {"Periodic % per custom period", 12},
    };
  const int effective = UnitIndex(Quantity::InterestRate, "Effective annual %");
  ASSERT_GE(effective, 0);
  // The effective rate is the target of every row and has none of its own, so it is entered
  // beforehand; otherwise the last loop would report it as left out.
  std::set<std::string> named = {"Effective annual %"};
  // The way back starts from the expected value rather than from the result of the way there, so
  // two errors that cancel each other would still show. A failed assertion leaves only this
  // lambda, and the remaining units are still checked.
  auto expectEffective = [&](const char* name, double value, double expected) {
    SCOPED_TRACE(name);
    named.insert(name);
    const int from = UnitIndex(Quantity::InterestRate, name);
    ASSERT_GE(from, 0) << "not in the table";
    const conv::Result there = conv::Convert(Quantity::InterestRate, from, effective, value);
    ASSERT_TRUE(there.ok) << there.error;
    EXPECT_NEAR(there.value, expected, 1e-9);
    const conv::Result back = conv::Convert(Quantity::InterestRate, effective, from, expected);
    ASSERT_TRUE(back.ok) << back.error;
    EXPECT_NEAR(back.value, value, 1e-9);
  };
  // Each unit gets 12 %: quarterly gives 1.03^4 - 1, or 12.550881 %. Continuous compounding is
  // marked by 0 periods and takes the exponential instead, as 0.12 / 0 has no use here.
  for (const auto& n : nominal)
    expectEffective(n.name, 12,
                    100 * (n.periods == 0 ? std::exp(0.12) - 1
                                          : std::pow(1 + 0.12 / n.periods, n.periods) - 1));
  // Here 1 % is the rate of one period, so it is not divided: per quarter it makes 1.01^4 - 1, or
  // 4.060401 % a year.
  for (const auto& p : periodic)
    expectEffective(p.name, 1, 100 * (std::pow(1.01, p.periods) - 1));
  for (const conv::Unit& unit : conv::InfoOf(Quantity::InterestRate).units)
    EXPECT_TRUE(named.count(unit.name)) << unit.name << " has no row here";
}

}  // namespace
