// The unit tables of numira-conv and the arithmetic between them. Each quantity converts through
// one base: the effective annual rate, days, metres, square metres, cubic metres, kilograms and
// degrees Celsius. Factors are the exact definitions of the units.
#include "conv/conversions.h"

#include <locale.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace conv {
namespace {

using K = UnitKind;

// Compared with the base value in Convert, so one limit serves all the temperature scales.
constexpr double kAbsoluteZeroCelsius = -273.15;

// For nominal and periodic rates the factor is the number of compounding periods a year. Zero, for
// continuous compounding, is allowed for nominal rates only: ConvertRate divides by the factor of
// a periodic unit. The window's default pairs refer to rows by position, here and in the tables
// below.
constexpr Unit kRates[] = {
    {"Effective annual %", K::EffectiveRate, 1},
    {"Nominal annual %, compounded continuously", K::NominalRate, 0},
    {"Nominal annual %, compounded daily (365)", K::NominalRate, 365},
    {"Nominal annual %, compounded daily (360)", K::NominalRate, 360},
    {"Nominal annual %, compounded weekly", K::NominalRate, 52},
    {"Nominal annual %, compounded every 2 weeks", K::NominalRate, 26},
    {"Nominal annual %, compounded twice a month", K::NominalRate, 24},
    {"Nominal annual %, compounded monthly", K::NominalRate, 12},
    {"Nominal annual %, compounded every 2 months", K::NominalRate, 6},
    {"Nominal annual %, compounded quarterly", K::NominalRate, 4},
    {"Nominal annual %, compounded semiannually", K::NominalRate, 2},
    {"Nominal annual %, compounded annually", K::NominalRate, 1},
    {"Nominal annual %, custom compounding", K::NominalRate, kCustomPeriods},
    {"Periodic % per day (365 a year)", K::PeriodicRate, 365},
    {"Periodic % per day (360 a year)", K::PeriodicRate, 360},
    {"Periodic % per week", K::PeriodicRate, 52},
    {"Periodic % per 2 weeks", K::PeriodicRate, 26},
    {"Periodic % per half month", K::PeriodicRate, 24},
    {"Periodic % per month", K::PeriodicRate, 12},
    {"Periodic % per 2 months", K::PeriodicRate, 6},
    {"Periodic % per quarter", K::PeriodicRate, 4},
    {"Periodic % per half year", K::PeriodicRate, 2},
    {"Periodic % per custom period", K::PeriodicRate, kCustomPeriods},
};

// Days and weeks have a fixed length; the others are fractions of a year and follow the day basis.
// A month is 30 days on a 360-day year and 365/12, about 30.42, on a 365-day year.
constexpr Unit kPeriods[] = {
    {"Days", K::PeriodDays, 1},
    {"Weeks", K::PeriodDays, 7},
    {"Months", K::PeriodOfYear, 1.0 / 12},
    {"Quarters", K::PeriodOfYear, 1.0 / 4},
    {"Years", K::PeriodOfYear, 1},
};

constexpr Unit kLengths[] = {
    {"Millimetres", K::Linear, 0.001},
    {"Centimetres", K::Linear, 0.01},
    {"Metres", K::Linear, 1},
    {"Kilometres", K::Linear, 1000},
    {"Inches", K::Linear, 0.0254},
    {"Feet", K::Linear, 0.3048},
    {"Yards", K::Linear, 0.9144},
    {"Miles", K::Linear, 1609.344},
    {"Nautical miles", K::Linear, 1852},
};

constexpr Unit kAreas[] = {
    {"Square centimetres", K::Linear, 1e-4},
    {"Square metres", K::Linear, 1},
    {"Ares", K::Linear, 100},
    {"Hectares", K::Linear, 1e4},
    {"Square kilometres", K::Linear, 1e6},
    {"Square inches", K::Linear, 0.0254 * 0.0254},
    {"Square feet", K::Linear, 0.3048 * 0.3048},
    {"Square yards", K::Linear, 0.9144 * 0.9144},
    {"Acres", K::Linear, 4046.8564224},
    {"Square miles", K::Linear, 1609.344 * 1609.344},
};

// The US units are all derived from the gallon, so they stay consistent with each other: 128 fluid
// ounces or 4 quarts make one gallon, and 42 gallons one barrel.
constexpr Unit kVolumes[] = {
    {"Millilitres", K::Linear, 1e-6},
    {"Litres", K::Linear, 1e-3},
    {"Cubic metres", K::Linear, 1},
    {"Cubic inches", K::Linear, 0.0254 * 0.0254 * 0.0254},
    {"Cubic feet", K::Linear, 0.3048 * 0.3048 * 0.3048},
    {"US fluid ounces", K::Linear, 3.785411784e-3 / 128},
    {"US quarts", K::Linear, 3.785411784e-3 / 4},
    {"US gallons", K::Linear, 3.785411784e-3},
    {"Imperial gallons", K::Linear, 4.54609e-3},
    {"Barrels of oil", K::Linear, 3.785411784e-3 * 42},
};

constexpr Unit kMasses[] = {
    {"Milligrams", K::Linear, 1e-6},
    {"Grams", K::Linear, 1e-3},
    {"Kilograms", K::Linear, 1},
    {"Tonnes", K::Linear, 1000},
    {"Ounces", K::Linear, 0.45359237 / 16},
    {"Troy ounces", K::Linear, 0.0311034768},
    {"Pounds", K::Linear, 0.45359237},
    {"Stones", K::Linear, 0.45359237 * 14},
    {"Short tons", K::Linear, 0.45359237 * 2000},
    {"Long tons", K::Linear, 0.45359237 * 2240},
};

// The last two numbers are degrees per kelvin and the reading at 0 °C: 100 °C is 100 × 1.8 + 32 =
// 212 °F.
constexpr Unit kTemperatures[] = {
    {"Degrees Celsius", K::Temperature, 1, 0},
    {"Degrees Fahrenheit", K::Temperature, 1.8, 32},
    {"Kelvins", K::Temperature, 1, 273.15},
    {"Degrees Rankine", K::Temperature, 1.8, 491.67},
};

constexpr QuantityInfo kQuantities[] = {
    {Quantity::InterestRate, "Interest rate", kRates},
    {Quantity::Period, "Period", kPeriods},
    {Quantity::Length, "Length", kLengths},
    {Quantity::Area, "Area", kAreas},
    {Quantity::Volume, "Volume", kVolumes},
    {Quantity::Mass, "Mass", kMasses},
    {Quantity::Temperature, "Temperature", kTemperatures},
};

Result Fail(const char* why) {
  return Result{false, 0, why};
}

// The compounding periods a year of a rate unit, or a negative number when the custom number is
// not usable.
double PeriodsOf(const Unit& unit, const Options& options) {
  if (unit.factor != kCustomPeriods) return unit.factor;
  // Infinity, NaN, zero and negative numbers all become -1. Zero must not pass, since as a period
  // count it would mean continuous compounding.
  double n = options.customPeriodsPerYear;
  return std::isfinite(n) && n > 0 ? n : -1;
}

Result ConvertRate(const Unit& from, const Unit& to, double value, const Options& options) {
  const double m = PeriodsOf(from, options), n = PeriodsOf(to, options);
  if (m < 0 || n < 0) return Fail("The custom number of periods must be above 0");
  // A rate of -100 % of its period or below wipes out the capital: no effective rate exists.
  constexpr const char* kTooLow = "The rate must be above -100 % of its period";
  // Every rate goes through the effective annual rate: the first switch brings `value` there, the
  // second takes it to the target unit.
  double effective = 0;
  switch (from.kind) {
    case K::EffectiveRate:
      effective = value;
      break;
    case K::NominalRate:
      // The limit applies to one period: compounded semiannually, -200 % is refused, while -150 %
      // loses 75 % twice and gives -93.75 %. Continuous compounding has no such limit, and the
      // test of `m` also avoids dividing by zero.
      if (m > 0 && value / m <= -100) return Fail(kTooLow);
      effective = EffectiveFromNominal(value, m);
      break;
    default:  // periodic
      if (value <= -100) return Fail(kTooLow);
      effective = std::expm1(m * std::log1p(value / 100)) * 100;
      break;
  }
  if (!std::isfinite(effective)) return Fail("The result is too large");
  // A rate above its limit can still round to -100 here: nominal -1199 % compounded monthly leaves
  // about 1e-37 of the capital, which vanishes beside 1. The logarithms below would then be
  // infinite.
  if (effective <= -100) return Fail(kTooLow);
  switch (to.kind) {
    case K::EffectiveRate:
      return Result{true, effective};
    case K::NominalRate:
      return Result{true, NominalFromEffective(effective, n)};
    default:
      return Result{true, std::expm1(std::log1p(effective / 100) / n) * 100};
  }
}

// a + b, rounded to the 15 significant digits of the larger term: the offsets of the temperature
// scales are decimal numbers that binary fractions only approach, and the last bits of the
// difference of nearly equal terms (0 K in °R) would otherwise show as digits of the result.
double SumOfDigits(double a, double b) {
  const double sum = a + b;
  const double scale = std::max(std::fabs(a), std::fabs(b));
  // A scale of zero has no logarithm to take its digits from, and an infinite sum is passed on for
  // Convert to refuse.
  if (scale == 0 || !std::isfinite(sum)) return sum;
  // The quantum is one unit in the 15th digit of the larger term. For 0 K in °R that term is about
  // 491.67, so the quantum is 1e-12 and a leftover below half of it becomes 0.
  const double quantum = std::pow(10.0, std::floor(std::log10(scale)) - 14);
  return std::round(sum / quantum) * quantum;
}

double InBase(const Unit& unit, double value, const Options& options) {
  switch (unit.kind) {
    case K::Temperature:
      // 212 °F gives (212 - 32) / 1.8 = 100 °C. The offset is removed before the division because
      // it is counted in the unit's own degrees.
      return SumOfDigits(value, -unit.offset) / unit.factor;
    case K::PeriodOfYear:
      // Six months are 6 × 1/12 × 360 = 180 days, or 182.5 on a 365-day year. FromBase must use
      // the same basis for the way back.
      return value * unit.factor * (options.dayBasis == DayBasis::Days360 ? 360 : 365);
    default:
      return value * unit.factor;
  }
}

double FromBase(const Unit& unit, double base, const Options& options) {
  switch (unit.kind) {
    case K::Temperature:
      return SumOfDigits(base * unit.factor, unit.offset);
    case K::PeriodOfYear:
      return base / (unit.factor * (options.dayBasis == DayBasis::Days360 ? 360 : 365));
    default:
      return base / unit.factor;
  }
}

locale_t CLocale() {
  // Created at the first call and kept until the process ends; callers share it and must not free
  // it.
  static locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

}  // namespace

std::span<const QuantityInfo> Quantities() {
  return kQuantities;
}

const QuantityInfo& InfoOf(Quantity quantity) {
  for (const QuantityInfo& info : kQuantities) {
    if (info.quantity == quantity) return info;
  }
  // A value outside the table gets the first quantity, so the returned reference is valid for any
  // argument.
  return kQuantities[0];
}

double EffectiveFromNominal(double nominalPercent, double periodsPerYear) {
  const double j = nominalPercent / 100;
  // Continuous compounding is the limit of the formula below, which would divide by zero here.
  if (periodsPerYear == 0) return std::expm1(j) * 100;
  // Compounds as (1 + j/n)^n - 1: nominal 10 % semiannually is 1.05 × 1.05 - 1 = 10.25 %. log1p
  // and expm1 keep the digits of small rates that adding 1 and subtracting it again would lose.
  return std::expm1(periodsPerYear * std::log1p(j / periodsPerYear)) * 100;
}

double NominalFromEffective(double effectivePercent, double periodsPerYear) {
  // The inverse of EffectiveFromNominal: 10.25 % at two periods a year has the growth factor 1.05
  // per period, so 2 × 5 % = 10 %. The rate must be above -100 %, which ConvertRate makes sure of
  // before it calls this.
  const double growth = std::log1p(effectivePercent / 100);
  if (periodsPerYear == 0) return growth * 100;
  return periodsPerYear * std::expm1(growth / periodsPerYear) * 100;
}

Result Convert(Quantity quantity, int from, int to, double value, const Options& options) {
  const std::span<const Unit> units = InfoOf(quantity).units;
  if (from < 0 || to < 0 || static_cast<size_t>(from) >= units.size() ||
      static_cast<size_t>(to) >= units.size()) {
    return Fail("No such unit");
  }
  if (!std::isfinite(value)) return Fail("Not a number");
  const Unit& a = units[static_cast<size_t>(from)];
  const Unit& b = units[static_cast<size_t>(to)];
  Result result;
  if (quantity == Quantity::InterestRate) {
    result = ConvertRate(a, b, value, options);
  } else {
    const double base = InBase(a, value, options);
    // Tested in the base, whatever the source scale: -500 °F is about -295.6 °C and is refused. A
    // base equal to the limit passes.
    if (a.kind == K::Temperature && base < kAbsoluteZeroCelsius) return Fail("Below absolute zero");
    result = Result{true, FromBase(b, base, options)};
  }
  if (!result.ok) return result;
  // Finite input can still overflow on the way. The same-unit shortcut comes after all the checks,
  // so an impossible value fails even when both units are the same.
  if (!std::isfinite(result.value)) return Fail("The result is too large");
  // A unit into itself gives the value back exactly, not through the base and back.
  if (from == to) result.value = value;
  return result;
}

std::optional<double> ParseNumber(std::string_view text, char decimal) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
    text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  // strtod alone would also take hexadecimal numbers, "inf" and "nan".
  std::string copy;
  for (char c : text) {
    const bool allowed =
        (c >= '0' && c <= '9') || c == decimal || c == '+' || c == '-' || c == 'e' || c == 'E';
    if (!allowed) return std::nullopt;
    // With a comma as the mark, "1,5" becomes "1.5" for strtod, and a typed "." has already been
    // refused above.
    copy += c == decimal ? '.' : c;
  }
  char* end = nullptr;
  // Read in the "C" locale, because plain strtod expects the decimal mark of the program's current
  // locale.
  const double value = strtod_l(copy.c_str(), &end, CLocale());
  // The filter lets through characters in any order, so strtod must also have used the whole text:
  // "1e", "+" and "1-2" fail here. "1e400" overflows to infinity and is refused too.
  if (end != copy.c_str() + copy.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string FormatNumber(double value, char decimal) {
  if (value == 0) value = 0;  // no "-0"
  char text[40];
  // uselocale switches this thread only, and the previous locale is put back right after printing.
  // In the "C" locale the text has at most one ".", which is then replaced by the mark: 1234567.5
  // becomes "1234567,5" with a comma.
  locale_t previous = uselocale(CLocale());
  std::snprintf(text, sizeof text, "%.15G", value);
  uselocale(previous);
  std::string out = text;
  for (char& c : out)
    if (c == '.') c = decimal;
  return out;
}

}  // namespace conv
