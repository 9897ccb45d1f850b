/*
 * Checks how date and time texts in several layouts turn into one TDateTime value, and how a text
 * is cut down to its digits. A table pairs each text with the value it must give, with 0 standing
 * for a text that yields no date.
 */
#include "common/dates/DateTimeTexts.h"

#include <gtest/gtest.h>

#include "platform/system/DateTime.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DateTimeTextsTest : public test::ProgramTest {};

TEST_F(DateTimeTextsTest, RepliesAndFlatFileForms) {
  // ROC years count from 1911, so "1130105" is year 113 + 1911 = 2024 and names this same day.
  const TDateTime day = EncodeDate(2024, 1, 5);
  const std::pair<const char*, TDateTime> cases[] = {
      {"2024/01/05 12:30", day + EncodeTime(12, 30, 0, 0)},
      {"20240105123015", day + EncodeTime(12, 30, 15, 0)},
      {"2024-01-05T12:30:15", day + EncodeTime(12, 30, 15, 0)},
      {"1130105", day},
      {"1130105123015", day + EncodeTime(12, 30, 15, 0)},
      {"202401051230", day + EncodeTime(12, 30, 0, 0)},
      {"240105123015", day + EncodeTime(12, 30, 15, 0)},
      {"11301051230", day + EncodeTime(12, 30, 0, 0)},
      {"2401051230", day + EncodeTime(12, 30, 0, 0)},
      {"2024/01/05 25:30", day},  // the time cannot be read: the date alone
      {"20240105253015", 0},      // an impossible time in a digit form
      {"2024/13/05", 0},
      {"2024/01/05 x", day},
      {"ABC", 0},
      {"", 0},
  };
  // The time is a binary fraction of a day, so the sums are compared with a small rounding
  // tolerance.
  for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(DateTimeTextToValue(text), value) << text;
  EXPECT_EQ(DateTimeDigitsOnly(" 2024-01-05T12:30:15.5 "), "202401051230155");
}

}  // namespace
}  // namespace vyr
