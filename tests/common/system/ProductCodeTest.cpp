/*
 * Checks the fixed product code and the letter given to each ten-day part of a month, read from a
 * clock the test sets.
 */
#include "common/system/ProductCode.h"

#include <gtest/gtest.h>

#include "platform/system/DateTime.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ProductCodeTest : public test::ProgramTest {};

TEST_F(ProductCodeTest, ProductCodeIsFixed) { EXPECT_EQ(ProductCode(), "DAZU"); }

TEST_F(ProductCodeTest, TenDayPeriodOfToday) {
  struct Case {
    int Month, Day;
    const char* Letter;
  };
  const Case cases[] = {{1, 1, "A"},  {1, 10, "A"}, {1, 11, "B"}, {1, 20, "B"},
                        {1, 21, "C"}, {1, 31, "C"}, {2, 29, "C"}};
  for (const Case& c : cases) {
    // The added 0.99 is shortly before midnight, so day 10 must still give A.
    clock->Set(EncodeDate(2024, c.Month, c.Day) + 0.99);
    EXPECT_EQ(TenDayPeriodLetter(), c.Letter) << c.Month << "/" << c.Day;
  }
}

}  // namespace
}  // namespace vyr
