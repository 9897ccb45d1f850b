/*
 * Checks the conversion of dates and times to and from a double whose whole part counts days from
 * 30 December 1899 and whose fraction is the time of day.
 */
#include "platform/system/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vyr {
namespace {

TEST(DateTimeTest, DayCountsOfKnownDays) {
  struct Case {
    int year, month, day;
    double count;
    int weekday;
  };
  const Case cases[] = {
      {1899, 12, 30, 0, 7},    {1900, 1, 1, 2, 2},       {1911, 1, 1, 4019, 1},
      {2000, 2, 29, 36585, 3}, {2026, 12, 13, 46369, 1}, {1, 1, 1, -693593, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.count) << c.year;
    // The added 18 hours must not change the day. For year 1 the sum is -693592.25, which has to
    // go down to -693593; cutting towards zero would give 2 January.
    const DateParts parts = DecodeDate(c.count + 0.75);
    EXPECT_EQ(parts.Year, c.year);
    EXPECT_EQ(parts.Month, c.month);
    EXPECT_EQ(parts.Day, c.day);
    EXPECT_EQ(DayOfWeek(c.count), c.weekday) << c.year;
  }
}

TEST(DateTimeTest, DaysThatDoNotExist) {
  TDateTime date = 1;
  EXPECT_FALSE(TryEncodeDate(2023, 2, 29, date));
  EXPECT_FALSE(TryEncodeDate(2024, 13, 1, date));
  EXPECT_FALSE(TryEncodeDate(0, 1, 1, date));
  EXPECT_TRUE(TryEncodeDate(2024, 2, 29, date));
  // 1900 divides by 100 but not by 400, so it has no 29 February. The 0 returned is also the count
  // of 30 December 1899.
  EXPECT_EQ(EncodeDate(1900, 2, 29), 0);
}

TEST(DateTimeTest, DayCountsOutsideTheCalendarDecodeAsZeros) {
  // The last two lie one day outside 1 January 1 (-693593) and 31 December 9999 (2958465).
  for (const double count :
       {std::nan(""), std::numeric_limits<double>::infinity(), -1e300, 1e300, -693594.0, 2958466.0}) {
    const DateParts parts = DecodeDate(count);
    EXPECT_EQ(parts.Year, 0) << count;
    EXPECT_EQ(parts.Month, 0) << count;
    EXPECT_EQ(parts.Day, 0) << count;
  }
  EXPECT_EQ(DecodeDate(2958465.5).Year, 9999);
}

TEST(DateTimeTest, TimeOfDay) {
  const TDateTime t = EncodeTime(13, 45, 30, 250);
  const TimeParts parts = DecodeTime(46369 + t);
  EXPECT_EQ(parts.Hour, 13);
  EXPECT_EQ(parts.Minute, 45);
  EXPECT_EQ(parts.Second, 30);
  EXPECT_EQ(parts.Millisecond, 250);
  // About 9 microseconds before midnight: rounding to milliseconds must not carry the hour to 24
  // or 0.
  EXPECT_EQ(DecodeTime(46369.9999999999).Hour, 23);
}

}  // namespace
}  // namespace vyr
