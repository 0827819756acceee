// Calendar arithmetic: day numbers, weekdays, day counts, month steps and date numbers.
#include "finance/calendar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "numeric/number_format.h"
#include "strings/string_table.h"

namespace {

// Turns dates into serial day numbers and back, so that shifts and differences of dates become
// integer sums. Date numbers enter through DecodeDate, which reads their digits as text and
// rejects what is not a valid date; the two stack operations at the end build on it and return
// nothing on bad input. DayNumber, Weekday and the day counts check nothing themselves, so they
// rely on a valid date.
constexpr int16_t kMonthLengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
constexpr int16_t kFirstDecodedYear = 1582;
constexpr int16_t kLastYear = 9999;
constexpr Real kMaxDateDays = 999999;
constexpr Real kWholeTolerance = 1e-30;
constexpr int kWeekdayNames = 12500;

bool IsLeapYear(int year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

// The number in `count` digits of a digit text from position `from`; missing digits read as 0.
int DigitsValue(const char* text, int from, int count) {
  int value = 0;
  // Stays set once the terminator is met, so bytes left after it never count as digits. Padding
  // keeps the place value: "202" read over four digits gives 2020.
  bool ended = false;
  for (int k = from; k < from + count; ++k) {
    if (text[k] == 0) ended = true;
    const char c = ended ? '0' : text[k];
    value = value * 10 + (c >= '0' && c <= '9' ? c - '0' : 0);
  }
  return value;
}

}  // namespace

int16_t DaysInMonth(const Date& date) {
  if (date.month < 1 || date.month > 12) return 0;
  if (date.month == 2 && IsLeapYear(date.year)) return 29;
  return kMonthLengths[date.month - 1];
}

bool IsValidDate(const Date& date) {
  return date.month >= 1 && date.month <= 12 && date.year >= 1 && date.year <= kLastYear &&
         date.day >= 1 && date.day <= DaysInMonth(date);
}

int32_t DayNumber(const Date& date) {
  // Years begin in March, so that February's length ends the year.
  int32_t m, y;
  if (date.month > 2) {
    m = date.month - 3;
    y = date.year;
  } else {
    m = date.month + 9;
    y = date.year - 1;
  }
  // 400 years have 146097 days and 4 years 1461; (153 * m + 2) / 5 is the days before month m, 31
  // for April (m = 1). For 1 January 2000, c = 19, a = 99 and m = 10 give 693960 + 36159 + 306 + 1
  // + 1721119 = 2451545.
  const int32_t c = y / 100;
  const int32_t a = y - 100 * c;
  // The divisions by 4 round down (arithmetic shift); the division by 5 truncates.
  return ((146097 * c) >> 2) + ((1461 * a) >> 2) + (153 * m + 2) / 5 + date.day + 1721119;
}

// Undoes DayNumber by peeling off centuries, years and months, each from the remainder of the
// last. 2451545 gives c = 19, y = 99, day 307 of the March-based year, then m = 10 and d = 1:
// January 2000 after the final shift.
Date DateFromDayNumber(int32_t number) {
  // Wider than the day numbers need, so that no number overflows on the way.
  int64_t j = static_cast<int64_t>(number) - 1721119;
  int64_t t = 4 * j - 1;
  const int64_t c = t / 146097;
  j = t - 146097 * c;
  int64_t d = j >> 2;
  t = 4 * d + 3;
  int64_t y = t / 1461;
  d = t - 1461 * y;
  d = (d + 4) / 4;
  t = 5 * d - 3;
  int64_t m = t / 153;
  d = t - 153 * m;
  d = (d + 5) / 5;
  y = 100 * c + y;
  if (m < 10) {
    m += 3;
  } else {
    m -= 9;
    y += 1;
  }
  return {static_cast<int16_t>(y), static_cast<int16_t>(m), static_cast<int16_t>(d)};
}

int16_t Weekday(const Date& date) {
  int m = date.month, y = date.year;
  if (m <= 2) {
    m += 12;
    y -= 1;
  }
  const int w = (date.day + 2 * m + (3 * m + 3) / 5 + y + y / 4 - y / 100 + y / 400 + 1) % 7;
  return static_cast<int16_t>(w < 0 ? w + 7 : w);
}

void AddDays(Date& date, int32_t days) {
  date = DateFromDayNumber(DayNumber(date) + days);
}

int32_t DaysBetween(const Date& d1, const Date& d2) {
  return DayNumber(d2) - DayNumber(d1);
}

int32_t Days360(const Date& d1, const Date& d2) {
  // The second 31 is lowered only when the first day is also 31: January 31 to March 31 counts 60
  // days, but January 30 to March 31 counts 61.
  const int32_t day1 = d1.day == 31 ? 30 : d1.day;
  const int32_t day2 = d2.day == 31 && d1.day == 31 ? 30 : d2.day;
  return 360 * (d2.year - d1.year) + 30 * (d2.month - d1.month) + day2 - day1;
}

int32_t DayCount(int16_t basis, const Date& d1, const Date& d2) {
  return basis == 1 ? Days360(d1, d2) : DaysBetween(d1, d2);
}

int32_t AddMonths(int32_t months, Date& date) {
  if (!IsValidDate(date) || months == 0) return 0;
  const Date start = date;
  // Months counted from January of year 0, so that the division rounds the same way both ways.
  const int64_t total = static_cast<int64_t>(date.year) * 12 + (date.month - 1) + months;
  // Rounds down for negative totals too, which keeps the month in 1..12: a total of -1 is month 12
  // of year -1.
  const int64_t year = total >= 0 ? total / 12 : -((-total + 11) / 12);
  date.year = static_cast<int16_t>(year);
  date.month = static_cast<int16_t>(total - year * 12 + 1);
  // Needs the new year and month in place, since February's length depends on both.
  const int16_t length = DaysInMonth(date);
  if (date.day > length) date.day = length;
  return DayNumber(date) - DayNumber(start);
}

std::optional<Date> DecodeDate(Real value, bool monthDayYear) {
  // Written as a negated test so that NaN is refused too.
  if (!(value >= 0 && value <= 32)) return std::nullopt;
  char integer[kFormatTextSize], fraction[kFormatTextSize], exponent[kFormatTextSize];
  FormatReal(value, 2, 12, 0, '.', integer, fraction, exponent);
  // Below 0.01 the formatter switches to exponent form, whose digits are not date fields.
  if (exponent[0] != 0) return std::nullopt;
  // 6.152023 splits into a = 6, b = 15 and y = 2023; the mode only decides which of a and b is the
  // month.
  const int a = std::atoi(integer);
  const int b = DigitsValue(fraction, 0, 2);
  const int y = DigitsValue(fraction, 2, 4);
  if (y < kFirstDecodedYear || y > kLastYear) return std::nullopt;
  Date date{static_cast<int16_t>(y), static_cast<int16_t>(monthDayYear ? a : b),
            static_cast<int16_t>(monthDayYear ? b : a)};
  if (!IsValidDate(date)) return std::nullopt;
  return date;
}

Real EncodeDate(const Date& date, bool monthDayYear) {
  const Real first = monthDayYear ? date.month : date.day;
  const Real second = monthDayYear ? date.day : date.month;
  return first + second / 100 + static_cast<Real>(date.year) / 1000000;
}

std::optional<std::string> DateText(const Date& date, bool monthDayYear) {
  if (!IsValidDate(date)) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%i/%i/%i %s", monthDayYear ? date.month : date.day,
                monthDayYear ? date.day : date.month, date.year,
                StringText(kWeekdayNames + Weekday(date)));
  return std::string(text);
}

std::optional<Date> DateAfterDays(Real start, Real days, bool monthDayYear) {
  const Real whole = std::trunc(days);
  // NaN and infinite days fail this comparison as well, because their difference from the
  // truncated value is NaN.
  if (!(std::fabs(days - whole) <= kWholeTolerance) || whole > kMaxDateDays) return std::nullopt;
  std::optional<Date> date = DecodeDate(start, monthDayYear);
  if (!date) return std::nullopt;
  // Range-checked as a day number first: there is no lower bound on the days.
  const Real target = DayNumber(*date) + whole;
  if (target < DayNumber(Date{1, 1, 1}) || target > DayNumber(Date{kLastYear, 12, 31}))
    return std::nullopt;
  // The cast cannot overflow: the check above has bounded the shift to the span of the valid
  // years.
  AddDays(*date, static_cast<int32_t>(whole));
  return date;
}

std::optional<DayCounts> DaysBetweenDates(Real from, Real to, bool monthDayYear) {
  const std::optional<Date> d1 = DecodeDate(from, monthDayYear);
  const std::optional<Date> d2 = DecodeDate(to, monthDayYear);
  if (!d1 || !d2) return std::nullopt;
  return DayCounts{DaysBetween(*d1, *d2), Days360(*d1, *d2)};
}
