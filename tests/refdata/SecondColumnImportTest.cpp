/*
 * Checks the import of second-column duty rates, first in memory and then against the database
 * engines. Fixed-column lines are parsed and added to SecondColumnRows, which joins countries with
 * equal terms and separates rows that would start on the same day. ImportSecondColumnFile then
 * stores the rows in CCCode2d with a closing marker row, and copies Panama's rates into the
 * matching CCCode periods. The order of the lines matters, as it sets the order of the countries
 * and which row is moved by a day.
 */
#include "refdata/SecondColumnImport.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "refdata/RefdataTestSupport.h"
#include "refdata/TariffRecords.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// code, country, end, start, quantity (5 decimals), price (3 decimals),
// temporary end, start, quantity and price.
std::string SecondLine(const std::string& code, const std::string& country, const std::string& end,
                       const std::string& start, const std::string& qty, const std::string& price,
                       const std::string& floatEnd = "", const std::string& floatStart = "",
                       const std::string& floatQty = "", const std::string& floatPrice = "") {
  // The empty text at column 83 writes nothing but pads the line to 82 characters. Without it a
  // line with blank temporary rates would end at column 72, ahead of the last price column.
  return ColumnLine({{1, code},
                     {9, country},
                     {11, end},
                     {19, start},
                     {27, qty},
                     {37, price},
                     {47, floatEnd},
                     {55, floatStart},
                     {63, floatQty},
                     {73, floatPrice},
                     {83, ""}});
}

// Feeds the lines in order, as the import would see them; those the parser rejects are left out.
SecondColumnRows Build(const std::vector<std::string>& lines) {
  SecondColumnRows rows;
  for (const std::string& text : lines) {
    SecondColumnLine line;
    if (ParseSecondColumnLine(text, line)) rows.Add(line);
  }
  return rows;
}

TEST(SecondColumnRows, CountriesShareRowsAndSkippedOnesChangeNothing) {
  // The four lines share code, dates and rate, so they end in one row with the countries joined in
  // line order. SV is skipped, and must neither appear in the list nor split the row.
  const SecondColumnRows rows = Build({
      SecondLine("01012100", "JP", "99999999", "20260101", "", "5000"),
      SecondLine("01012100", "SV", "99999999", "20260101", "", "5000"),
      SecondLine("01012100", "US", "99999999", "20260101", "", "5000"),
      SecondLine("01012100", "KR", "99999999", "20260101", "", "5000"),
  });
  ASSERT_EQ(rows.Rows().size(), 1u);
  const SecondColumnRow& row = rows.Rows()[0];
  EXPECT_EQ(row.LowCountry, "JP/US/KR/");
  // Prices carry three decimals, so "5000" is 5. The blank quantity is no value at all, which
  // differs from a rate of 0.
  EXPECT_EQ(row.PriceRate, 5);
  EXPECT_FALSE(row.QtyRate.has_value());
  EXPECT_EQ(row.EndDate, 0);  // "99999999": the open end
  EXPECT_EQ(row.Mode, "N");
  EXPECT_EQ(rows.Countries(), (std::vector<std::string>{"JP", "US", "KR"}));
}

TEST(SecondColumnRows, SameDayTieBreakAndTemporaryRows) {
  const SecondColumnRows rows = Build({
      SecondLine("01012100", "JP", "20261231", "20260101", "150000", "0"),
      SecondLine("01012100", "US", "20261231", "20260101", "250000", "0"),
      // Temporary rates from the same day at the same price but another quantity rate.
      SecondLine("01022900", "PA", "", "20260301", "100000", "2500", "20260601", "20260301", "50000", "2500"),
      // Temporary dates in the wrong order are put right.
      SecondLine("01023900", "PA", "", "20260101", "", "1000", "20260301", "20260501", "", "500"),
  });
  // The first two lines give one row each. The other two give an ordinary and a temporary row
  // each, so four lines make six rows.
  ASSERT_EQ(rows.Rows().size(), 6u);
  EXPECT_EQ(rows.Rows()[0].StartDate, Day(2026, 1, 1));
  EXPECT_EQ(*rows.Rows()[0].QtyRate, 1.5);
  // Both lines start on 1 January, but 1.5 and 2.5 cannot share a row. The later one moves to 2
  // January and keeps its end date.
  EXPECT_EQ(rows.Rows()[1].StartDate, Day(2026, 1, 2));  // one day later
  EXPECT_EQ(*rows.Rows()[1].QtyRate, 2.5);
  EXPECT_EQ(rows.Rows()[1].EndDate, Day(2026, 12, 31));
  EXPECT_EQ(rows.Rows()[3].Mode, "F");
  // The temporary row would start on 1 March like its ordinary row. The price is 2.5 in both, but
  // the quantity rate is 0.5 against 1, so it remains a row of its own and starts a day later.
  EXPECT_EQ(rows.Rows()[3].StartDate, Day(2026, 3, 2));
  EXPECT_EQ(rows.Rows()[3].EndDate, Day(2026, 6, 1));
  EXPECT_EQ(rows.Rows()[3].PriceRate, 2.5);
  EXPECT_EQ(rows.Rows()[5].StartDate, Day(2026, 3, 1));
  EXPECT_EQ(rows.Rows()[5].EndDate, Day(2026, 5, 1));
  EXPECT_EQ(rows.Rows()[5].PriceRate, 0.5);
}

TEST(SecondColumnRows, AtMostSeventyCountries) {
  std::vector<std::string> lines;
  for (int i = 0; i < 75; ++i) {
    // Gives 75 different codes from "AA" to "CW", so the limit and not a duplicate cuts the list.
    const std::string country{static_cast<char>('A' + i / 26), static_cast<char>('A' + i % 26)};
    lines.push_back(SecondLine("01012100", country, "99999999", "20260101", "", "5000"));
  }
  EXPECT_EQ(Build(lines).Countries().size(), 70u);
}

class SecondColumnImportTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp only returns from that function, so this one has to stop by itself
    // before it uses the database.
    if (IsSkipped()) return;
    CreateCatalogued(*db, {"CCCode", "CCCode2d"});
    Table table("CCCode");
    table.Open();
    auto add = [&](const std::string& code, TDateTime start, TDateTime end, const char* unit) {
      table.Append();
      table.FieldByName("CCCode").SetAsString(code);
      table.FieldByName("StartDate").SetAsDateTime(start);
      if (end) table.FieldByName("EndDate").SetAsDateTime(end);
      table.FieldByName("QUnit").SetAsString(unit);
      table.Post();
    };
    // The first eight digits are the heading that the import lines name: the first three rows
    // belong to 01012100 and the last to 01012900, the only one with a quantity unit.
    add(ValidTariffCode("0101210010"), Day(2026, 1, 1), 0, "");
    add(ValidTariffCode("0101210020"), Day(2025, 1, 1), Day(2025, 12, 31), "");
    add(ValidTariffCode("0101210020"), Day(2026, 1, 1), 0, "");
    add(ValidTariffCode("0101290000"), Day(2026, 1, 1), 0, "KGM");
    // A unit emptied by hand is stored as an empty text.
    db->Conn().Execute("UPDATE `CCCode` SET `QUnit` = '' WHERE `QUnit` IS NULL");
  }
  const TDateTime today = Day(2026, 12, 13);
};

TEST_P(SecondColumnImportTest, PanamaRatesOnlyUnderTheirHeading) {
  const TariffImportReport report =
      ImportSecondColumnFile(db,
                             {SecondLine("01012100", "PA", "99999999", "20260101", "", "5000"),
                              SecondLine("01012900", "JP", "99999999", "20260101", "", "0"),
                              SecondLine("01012100", "KR", "99999999", "20260101", "", "0"), "short"},
                             today);
  ASSERT_TRUE(report.Done) << report.Error;
  // Only "short" cannot be read as a line.
  EXPECT_EQ(report.Failed.size(), 1u);
  Query rows;
  rows.SetSQL("SELECT * FROM `CCCode` ORDER BY `CCCode`, `StartDate`");
  rows.Open();
  std::vector<std::string> second;
  for (; !rows.Eof(); rows.Next())
    second.push_back(
        rows.FieldByName("SecondPriceDutyRate").IsNull()
            ? "-"
            : std::to_string(static_cast<int>(rows.FieldByName("SecondPriceDutyRate").AsFloat())));
  // The 2025 period of the second code ended before the line's start.
  EXPECT_EQ(second, (std::vector<std::string>{"5", "-", "5", "-"}));

  Table table("CCCode2d");
  table.Open();
  // Three rate rows and the marker. KR shares its heading and dates with PA but has another rate,
  // so it gets its own row.
  ASSERT_EQ(table.RecordCount(), 4);
  ASSERT_TRUE(table.Locate("CCCode", {Variant("01012900")}));
  // The heading 01012900 is measured in KGM, so a zero price rate is stored with a zero quantity
  // rate and not with an empty one.
  EXPECT_EQ(table.FieldByName("QtyDutyRate").AsFloat(), 0);  // duty-free by quantity
  EXPECT_FALSE(table.FieldByName("QtyDutyRate").IsNull());
  // A heading whose quantity unit is an empty text levies no quantity duty.
  ASSERT_TRUE(table.Locate("CCCode;PriceDutyRate", {Variant("01012100"), Variant(0.0)}));
  EXPECT_TRUE(table.FieldByName("QtyDutyRate").IsNull());
  table.Last();
  // The marker holds the import day as its start date and every country of the file in order of
  // appearance.
  EXPECT_EQ(table.FieldByName("CCCode").AsString(), "000VDate");
  EXPECT_EQ(table.FieldByName("LowCountry").AsString(), "PA/JP/KR/");
  EXPECT_EQ(table.FieldByName("StartDate").AsDateTime(), today);
  // Closed before the next import and opened again after it, so that Locate looks at the rows that
  // import left.
  table.Close();

  // The shared database leaves the quantity rate of a duty-free row empty.
  Global.DatabaseMode = 1;
  const TariffImportReport shared =
      ImportSecondColumnFile(db, {SecondLine("01012900", "JP", "99999999", "20260101", "", "0")}, today);
  // The mode is global, so it is put back before the assertions: a failing ASSERT leaves the test
  // at once and would carry mode 1 into the tests that follow.
  Global.DatabaseMode = 2;
  ASSERT_TRUE(shared.Done) << shared.Error;
  table.Open();
  ASSERT_TRUE(table.Locate("CCCode", {Variant("01012900")}));
  EXPECT_TRUE(table.FieldByName("QtyDutyRate").IsNull());
}

INSTANTIATE_TEST_SUITE_P(Engines, SecondColumnImportTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

TEST(SecondColumnRows, LowCountrySplitsIntoCountries) {
  // A country counts only when a slash ends it, which is why "KR" alone gives nothing.
  EXPECT_EQ(SplitLowCountry("JP/US/"), (std::vector<std::string>{"JP", "US"}));
  EXPECT_EQ(SplitLowCountry(""), std::vector<std::string>{});
  EXPECT_EQ(SplitLowCountry("KR"), std::vector<std::string>{});
}

}  // namespace
}  // namespace vyr::test
