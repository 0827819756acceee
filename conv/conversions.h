// The conversions of numira-conv: interest rates between their nominal, effective and periodic
// forms for any compounding frequency, periods of time on a 360- or 365-day year, and common units
// of length, area, volume, mass and temperature. Plain C++; the window only shows these tables.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace conv {

enum class Quantity { InterestRate, Period, Length, Area, Volume, Mass, Temperature };

// How a unit of a quantity turns into the quantity's base and back.
enum class UnitKind {
  Linear,         // base = value × factor
  Temperature,    // base (°C) = (value − offset) ÷ factor: `factor` degrees a kelvin, the unit
                  // reading `offset` at 0 °C
  EffectiveRate,  // percent a year, compounded once a year (the base of rates)
  NominalRate,    // percent a year, compounded `factor` times a year (0: continuously)
  PeriodicRate,   // percent a period, `factor` periods a year
  PeriodDays,     // base (days) = value × factor
  PeriodOfYear,   // `factor` of a year, whose days follow the day basis
};

// A factor of kCustomPeriods means "the custom number of periods a year" of Options.
constexpr double kCustomPeriods = -1;

struct Unit {
  const char* name;
  UnitKind kind;
  double factor;
  double offset = 0;
};

struct QuantityInfo {
  Quantity quantity;
  const char* name;
  std::span<const Unit> units;
};

// All quantities in the order the window lists them.
std::span<const QuantityInfo> Quantities();
const QuantityInfo& InfoOf(Quantity quantity);

enum class DayBasis { Days360, Days365 };

struct Options {
  double customPeriodsPerYear = 12;  // for the rate units whose factor is kCustomPeriods
  DayBasis dayBasis = DayBasis::Days365;
};

struct Result {
  bool ok = false;
  double value = 0;
  const char* error = "";  // why not, when !ok
};

// Converts `value` of unit `from` of `quantity` into unit `to`. Fails for an index out of range,
// a value or result that is not finite, a rate at or below -100 % of its period, a temperature
// below absolute zero, or a custom number of periods that is not positive.
Result Convert(Quantity quantity, int from, int to, double value, const Options& options = {});

// Rates in percent. `periodsPerYear` 0 means continuous compounding.
double EffectiveFromNominal(double nominalPercent, double periodsPerYear);
double NominalFromEffective(double effectivePercent, double periodsPerYear);

// A number as the user types it: digits with `decimal` as the decimal mark (no other, and no
// grouping), an optional sign and exponent, optional blanks around it. Nothing for anything
// else, "inf" and "nan" included.
std::optional<double> ParseNumber(std::string_view text, char decimal = '.');
// A result as it is shown and as the calculator's Paste takes it: rounded to 15 significant
// digits, `decimal` as the decimal mark, no grouping, an exponent as "E+nn" when needed.
std::string FormatNumber(double value, char decimal = '.');

}  // namespace conv
