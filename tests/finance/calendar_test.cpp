// Calendar arithmetic: day numbers, weekdays, day counts, month steps, date numbers and the DATE
// and days-between operations.
#include "finance/calendar.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Expected dates, day numbers and texts are held against the calendar functions, partly from fixed
// tables and partly from loops over long spans. Day numbers come first, since the later checks of
// date differences and round trips lean on them. Dates also travel packed in one Real, which
// DecodeDate unpacks and EncodeDate builds, and DateAfterDays and DaysBetweenDates take their
// dates in that form. The two flags choose the packing: 6.152023 with the month first and
// 15.062023 with the day first are both June 15, 2023.
constexpr bool kMDY = true, kDMY = false;

TEST(DayNumber, AgreesWithADayByDayCountFromYearOne) {
  // Counted here independently: one day after another from January 1 of year 1 (day 1721426),
  // with the Gregorian leap rule written out; Sunday is the day whose number + 1 is divisible by 7.
  int32_t number = 1721426;
  // Lengths for a common year; the loop adds February's 29th day itself.
  const int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  int failures = 0;
  for (int year = 1; year <= 9999; ++year) {
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    for (int month = 1; month <= 12; ++month) {
      const int length = lengths[month - 1] + (month == 2 && leap ? 1 : 0);
      // number advances with day and is never reset, so it carries across months and years and
      // ends one past the last day, hence number - 1 below.
      for (int day = 1; day <= length; ++day, ++number) {
        const Date date{static_cast<int16_t>(year), static_cast<int16_t>(month),
                        static_cast<int16_t>(day)};
        if (DayNumber(date) != number || !(DateFromDayNumber(number) == date) ||
            Weekday(date) != (number + 1) % 7 || DaysInMonth(date) != length ||
            !IsValidDate(date)) {
          // Only the first four mismatches are reported in detail; later ones are just counted, so
          // a broken formula can't flood the output with millions of lines.
          if (++failures < 5) ADD_FAILURE() << year << "-" << month << "-" << day;
        }
      }
    }
  }
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(number - 1, 5373484);  // December 31, 9999
}

TEST(DayNumber, KnownDays) {
  EXPECT_EQ(DayNumber(Date{2000, 1, 1}), 2451545);
  EXPECT_EQ(DayNumber(Date{1, 1, 1}), 1721426);
  EXPECT_EQ(DayNumber(Date{1582, 10, 15}), 2299161);
  // By the rule used above, (2299161 + 1) % 7 = 5, with Sunday as 0.
  EXPECT_EQ(Weekday(Date{1582, 10, 15}), 5);  // Friday
  EXPECT_EQ(Weekday(Date{2023, 6, 15}), 4);   // Thursday
}

TEST(IsValidDate, LeapYearsAndRanges) {
  EXPECT_TRUE(IsValidDate(Date{2000, 2, 29}));
  // 1900 is divisible by 100 but not by 400, so it has no February 29, while 2000 has one.
  EXPECT_FALSE(IsValidDate(Date{1900, 2, 29}));
  EXPECT_FALSE(IsValidDate(Date{2023, 13, 1}));
  EXPECT_FALSE(IsValidDate(Date{0, 1, 1}));
  EXPECT_FALSE(IsValidDate(Date{10000, 1, 1}));
  EXPECT_FALSE(IsValidDate(Date{2023, 4, 31}));
}

struct DecodeCase {
  Real value;
  bool monthDayYear;
  bool valid;
  Date date;
};

// With the month first, 6.152023 reads as month 6, day 15, year 2023. A value without a year, such
// as 6.15, gives no date. Years before 1582 are refused here, although IsValidDate accepts them
// from year 1. Rows marked invalid leave the date empty because it is not compared.
const DecodeCase kDecodeCases[] = {
    {6.152023L, kMDY, true, {2023, 6, 15}},
    {15.062023L, kDMY, true, {2023, 6, 15}},
    {2.292000L, kMDY, true, {2000, 2, 29}},
    {2.291900L, kMDY, false, {}},
    {12.312023L, kMDY, true, {2023, 12, 31}},
    {13.012023L, kMDY, false, {}},
    {32.1L, kDMY, false, {}},
    {31.122023L, kDMY, true, {2023, 12, 31}},
    {31.122023L, kMDY, false, {}},
    {1.011581L, kMDY, false, {}},
    {1.011582L, kMDY, true, {1582, 1, 1}},
    {10.151582L, kMDY, true, {1582, 10, 15}},
    {6.15L, kMDY, false, {}},
    {-6.152023L, kMDY, false, {}},
    {12.319999L, kMDY, true, {9999, 12, 31}},
    {0.0000115202L, kMDY, false, {}},  // exponent form below 0.01: its digits are no date
    {0.0115202L, kDMY, false, {}},     // day 0
};

TEST(DecodeDate, ReadsTheFieldsOfTheRoundedText) {
  for (const DecodeCase& c : kDecodeCases) {
    const std::optional<Date> d = DecodeDate(c.value, c.monthDayYear);
    // ASSERT rather than EXPECT: going on after a mismatch could dereference an empty optional
    // below.
    ASSERT_EQ(d.has_value(), c.valid) << static_cast<double>(c.value);
    if (c.valid) {
      EXPECT_EQ(*d, c.date) << static_cast<double>(c.value);
    }
  }
  EXPECT_FALSE(DecodeDate(NAN, kMDY));
}

TEST(EncodeDate, IsTheInverseOfDecodeDate) {
  EXPECT_NEAR(EncodeDate(Date{2023, 6, 15}, kMDY), 6.152023L, 1e-15L);
  EXPECT_NEAR(EncodeDate(Date{2023, 6, 15}, kDMY), 15.062023L, 1e-15L);
  // Starts in 1582 because earlier years do not decode, so the round trip could not succeed for
  // them.
  for (int32_t n = DayNumber(Date{1582, 1, 1}); n <= DayNumber(Date{9999, 12, 31}); n += 97) {
    const Date d = DateFromDayNumber(n);
    for (bool mode : {kMDY, kDMY}) {
      const std::optional<Date> back = DecodeDate(EncodeDate(d, mode), mode);
      ASSERT_TRUE(back.has_value()) << n;
      EXPECT_EQ(*back, d) << n;
    }
  }
}

TEST(DateText, MonthOrDayFirstThenYearAndWeekday) {
  EXPECT_EQ(DateText(Date{2023, 6, 15}, kMDY), "6/15/2023 Thursday");
  EXPECT_EQ(DateText(Date{2023, 6, 15}, kDMY), "15/6/2023 Thursday");
  // The text is not bound to the decodable years: 1581 is written out, and only an invalid date
  // gives none.
  EXPECT_EQ(DateText(Date{1581, 12, 31}, kMDY), "12/31/1581 Thursday");
  EXPECT_FALSE(DateText(Date{2023, 2, 30}, kMDY));
}

TEST(Days360, ThirtyDayMonths) {
  EXPECT_EQ(DaysBetween(Date{2023, 1, 31}, Date{2023, 3, 31}), 59);
  // Each month counts 30 days and the day numbers are subtracted as they stand, without lowering a
  // 31st: 2 * 30 + (31 - 31) = 60, and from January 30 it is 2 * 30 + (31 - 30) = 61.
  EXPECT_EQ(Days360(Date{2023, 1, 31}, Date{2023, 3, 31}), 60);
  EXPECT_EQ(DaysBetween(Date{2023, 1, 30}, Date{2023, 3, 31}), 60);
  EXPECT_EQ(Days360(Date{2023, 1, 30}, Date{2023, 3, 31}), 61);
  EXPECT_EQ(Days360(Date{2023, 2, 28}, Date{2023, 3, 1}), 3);  // February is not special
  // Going backwards, years and months both count negatively: -360 - 60 + 0 = -420.
  EXPECT_EQ(Days360(Date{2024, 3, 31}, Date{2023, 1, 31}), -420);
  // The first argument selects the basis: 1 for 30-day months, 0 for actual days.
  EXPECT_EQ(DayCount(1, Date{2023, 1, 31}, Date{2023, 3, 31}), 60);
  EXPECT_EQ(DayCount(0, Date{2023, 1, 31}, Date{2023, 3, 31}), 59);
}

struct MonthsCase {
  Date from;
  int32_t months;
  Date to;
};

// The rows cross year ends both ways and land in shorter months, where the day is lowered to the
// last one: March 31, 2023 less 13 months is February 28, 2022.
const MonthsCase kMonthsCases[] = {
    {{2023, 7, 15}, -6, {2023, 1, 15}}, {{2023, 2, 10}, -1, {2023, 1, 10}},
    {{2023, 7, 15}, 6, {2024, 1, 15}},  {{2023, 3, 31}, -13, {2022, 2, 28}},
    {{2023, 1, 31}, 1, {2023, 2, 28}},  {{2024, 1, 31}, 1, {2024, 2, 29}},
    {{2023, 12, 5}, 25, {2026, 1, 5}},  {{2023, 1, 5}, -25, {2020, 12, 5}},
};

TEST(AddMonths, MovesByCalendarMonthsAndReturnsTheDays) {
  for (const MonthsCase& c : kMonthsCases) {
    Date d = c.from;
    // AddMonths overwrites d and returns the signed number of days moved, so the start has to be
    // taken from c.from afterwards.
    const int32_t days = AddMonths(c.months, d);
    EXPECT_EQ(d, c.to) << c.months;
    EXPECT_EQ(days, DaysBetween(c.from, c.to)) << c.months;
  }
  // Repeated steps work on the previous result, so a lowered day stays lowered.
  Date d{2023, 8, 31};
  AddMonths(-6, d);
  EXPECT_EQ(d, (Date{2023, 2, 28}));
  AddMonths(-6, d);
  EXPECT_EQ(d, (Date{2022, 8, 28}));
  // An invalid date, or no months, changes nothing.
  Date bad{2023, 2, 30};
  EXPECT_EQ(AddMonths(3, bad), 0);
  EXPECT_EQ(bad, (Date{2023, 2, 30}));
  EXPECT_EQ(AddMonths(0, d), 0);
}

TEST(DateAfterDays, TheDateOperation) {
  EXPECT_EQ(DateAfterDays(6.152023L, 30, kMDY), (Date{2023, 7, 15}));
  EXPECT_EQ(DateAfterDays(6.152023L, 0, kMDY), (Date{2023, 6, 15}));
  EXPECT_EQ(DateAfterDays(15.062023L, -365, kDMY), (Date{2022, 6, 15}));
  EXPECT_EQ(DateAfterDays(6.152023L, 999999, kMDY), (Date{4761, 5, 11}));  // a date library agrees
  // A date before the decoded years may still result.
  EXPECT_EQ(DateAfterDays(1.011583L, -1, kMDY), (Date{1582, 12, 31}));
  EXPECT_EQ(DateAfterDays(1.011583L, -366, kMDY), (Date{1581, 12, 31}));
  // The limit is on the count itself: 999999 days only reach the year 4761, so one day more is not
  // refused for passing 9999.
  EXPECT_FALSE(DateAfterDays(6.152023L, 1000000, kMDY));
  EXPECT_FALSE(DateAfterDays(6.152023L, -5.5L, kMDY));
  EXPECT_FALSE(DateAfterDays(6.15L, 1, kMDY));
  EXPECT_FALSE(DateAfterDays(12.319999L, 1, kMDY));  // past the year 9999
  // Far before year 1, however many days.
  EXPECT_FALSE(DateAfterDays(6.152023L, -1e15L, kMDY));
  // This count exceeds the range of any integer type, so it has to be rejected while still a Real;
  // converting it first would be undefined.
  EXPECT_FALSE(DateAfterDays(6.152023L, -1e4000L, kMDY));
}

TEST(DaysBetweenDates, ActualAnd360Days) {
  const std::optional<DayCounts> year = DaysBetweenDates(1.012023L, 12.312023L, kMDY);
  ASSERT_TRUE(year);
  // January 1 to December 31 is 364 actual days, but 11 * 30 + 30 = 360 on 30-day months.
  EXPECT_EQ(year->actual, 364);
  EXPECT_EQ(year->days360, 360);
  const std::optional<DayCounts> back = DaysBetweenDates(3.312023L, 1.312023L, kMDY);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->actual, -59);
  EXPECT_EQ(back->days360, -60);
  // One undecodable date on either side, here month 13 or February 30, leaves no result.
  EXPECT_FALSE(DaysBetweenDates(13.012023L, 1.012023L, kMDY));
  EXPECT_FALSE(DaysBetweenDates(1.012023L, 2.302023L, kMDY));
}

}  // namespace
