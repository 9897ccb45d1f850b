/*
 * Pins the sizes of the fixed text tables and a few entries by position, so that an entry added,
 * dropped or moved is noticed.
 */
#include "common/text/TextTables.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(TextTablesTest, SizesAndTellingEntries) {
  EXPECT_EQ(ComparisonOperators().size(), 8u);
  EXPECT_EQ(ChineseDigits()[3], "參"_b5);
  // The first unit is empty because the ones place has no word of its own in a Chinese number.
  EXPECT_EQ(ChinesePlaceUnits().front(), "");
  EXPECT_EQ(ChinesePlaceUnits().back(), "億"_b5);
  EXPECT_EQ(ChequePlaceLabels().back(), "元"_b5);
  EXPECT_EQ(CertificateFieldCodes().size(), 12u);
  EXPECT_EQ(CompanyFieldLabelsWithIdentity().size(), CompanyFieldLabels().size() + 1);
  EXPECT_EQ(RoundingOptions().size(), 18u);
  EXPECT_EQ(RoundingOptions()[13], "8 位"_b5);
  EXPECT_EQ(WeekdayNames()[7], "Sun");
}

TEST(TextTablesTest, RegistryColumnTitles) {
  const auto& titles = FieldTitleTable();
  // Stops the test on a wrong size, before index 56 is read from a shorter table.
  ASSERT_EQ(titles.size(), 57u);
  EXPECT_EQ(titles[5].Field, "Customer");
  EXPECT_EQ(titles[12].Kind, "D");
  EXPECT_EQ(titles[31].Caption, "統計方式(納辦)"_b5);
  EXPECT_EQ(titles[51].Kind, "DT");
  EXPECT_EQ(titles[56].Field, "Note5");
}

}  // namespace
}  // namespace vyr
