// Calendar arithmetic on the proleptic Gregorian calendar: day numbers (Julian Day Numbers),
// weekdays, the 30/360 count, moving a date by days or months, and the date numbers in which
// dates travel through the stack (MM.DDYYYY in M.DY mode, DD.MMYYYY in D.MY mode).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "numeric/real.h"

struct Date {
  int16_t year;
  int16_t month;
  int16_t day;
};
inline bool operator==(const Date& a, const Date& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day;
}

int16_t DaysInMonth(const Date& date);
// 1 <= month <= 12, 1 <= year <= 9999 and 1 <= day <= DaysInMonth.
bool IsValidDate(const Date& date);

int32_t DayNumber(const Date& date);
Date DateFromDayNumber(int32_t number);
// 0 = Sunday .. 6 = Saturday.
int16_t Weekday(const Date& date);

// The date `days` later (earlier when negative).
void AddDays(Date& date, int32_t days);
// Actual days from d1 to d2.
int32_t DaysBetween(const Date& d1, const Date& d2);
// Days from d1 to d2 by the 30/360 rule.
int32_t Days360(const Date& d1, const Date& d2);
// Days360 for basis 1, actual days otherwise.
int32_t DayCount(int16_t basis, const Date& d1, const Date& d2);
// Moves the date by whole calendar months, the day lowered to the end of a shorter month; returns
// the change in days. An invalid date is left alone (0 returned).
int32_t AddMonths(int32_t months, Date& date);

// The date a date number stands for, or nothing when the number does not decode to a valid date
// of the years 1582..9999.
std::optional<Date> DecodeDate(Real value, bool monthDayYear);
Real EncodeDate(const Date& date, bool monthDayYear);
// "6/15/2023 Thursday" (day first in D.MY mode), or nothing for an invalid date.
std::optional<std::string> DateText(const Date& date, bool monthDayYear);

// The DATE operation: the date `days` from the date number `start`. Nothing when the days are not
// a whole number at most 999999, the start does not decode, or the result leaves the years
// 1..9999.
std::optional<Date> DateAfterDays(Real start, Real days, bool monthDayYear);

// The days-between operation: actual and 30/360 days between two date numbers, or nothing when
// either does not decode.
struct DayCounts {
  int32_t actual;
  int32_t days360;
};
std::optional<DayCounts> DaysBetweenDates(Real from, Real to, bool monthDayYear);
