/*
 * Checks the lookup of exchange rates by date and the passing of a currency into stored default
 * units. The rate tests run once for SQLite and once for MariaDB on a CurrPool table with
 * overlapping periods, so both engines must pick the same row. The unit tests change a CB22D table
 * in a test folder and read its rows again after the call to see which units moved.
 */
#include "common/declaration/ExchangeRates.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class ExchangeRateTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be tested here
    // before db is used.
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("CurrPool"));
    Table pool("CurrPool");
    pool.Open();
    AddRate(pool, "USD", EncodeDate(2026, 12, 1), EncodeDate(2026, 12, 31), 30.5, 30.25);
    AddRate(pool, "USD", EncodeDate(2026, 12, 11), EncodeDate(2026, 12, 20), 31.125, 30.875);
    AddRate(pool, "JPY", EncodeDate(2026, 11, 1), EncodeDate(2026, 11, 30), 0.21, 0.2);
  }
  static void AddRate(Table& pool, const char* currency, TDateTime from, TDateTime to, double selling,
                      double buying) {
    test::AppendRow(pool, {{"Currency", currency},
                           {"SDate", Variant::Date(from)},
                           {"EDate", Variant::Date(to)},
                           {"SellingRate", selling},
                           {"BuyingRate", buying}});
  }
};

TEST_P(ExchangeRateTest, LatestCoveringRowGivesTheRate) {
  // Two rows cover 12/13; the one starting later wins.
  EXPECT_EQ(ExchangeRateOnDate("I", "USD", EncodeDate(2026, 12, 13)), "31.125");
  EXPECT_EQ(ExchangeRateOnDate("E", "USD", EncodeDate(2026, 12, 13)), "30.875");
  // Start and end dates count.
  EXPECT_EQ(ExchangeRateOnDate("I", "USD", EncodeDate(2026, 12, 21)), "30.5");
  EXPECT_EQ(ExchangeRateOnDate("T", "USD", EncodeDate(2026, 12, 1)), "30.25");
  EXPECT_EQ(ExchangeRateOnDate("I", "USD", EncodeDate(2027, 1, 1)), "");
  EXPECT_EQ(ExchangeRateOnDate("I", "EUR", EncodeDate(2026, 12, 13)), "");
}

TEST_P(ExchangeRateTest, TypedDatesAreReadFirst) {
  // The typed year counts from 1911: 115/11/15 is 15 November 2026, inside the JPY period.
  EXPECT_EQ(LookupExchangeRate("115/11/15", "I", "JPY"), "0.21");
  EXPECT_EQ(LookupExchangeRate("not a date", "I", "JPY"), "");
  // A currency code is a value, never SQL.
  EXPECT_EQ(LookupExchangeRate("115/11/15", "I", "JPY') or ('1'='1"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, ExchangeRateTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

class DefaultUnitTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkDataPath = Folder();
    TableDef def;
    def.Name = "CB22D";
    def.Field("Type", FieldKind::String, 1)
        .Field("FieldNo", FieldKind::Integer)
        .Field("UnitLength", FieldKind::Integer)
        .Field("UnitPosition", FieldKind::String, 1)
        .Field("DefaultUnit", FieldKind::String, 5)
        .PrimaryKey("Type;FieldNo");
    test::CreateWorkTable(Folder(), def);
    cb22d.SetTableName("CB22D");
    cb22d.SetDatabaseName(Folder());
    cb22d.Open();
    for (const auto& [type, no, position] : std::vector<std::tuple<const char*, int, const char*>>{
             {"T", 1, "L"}, {"T", 2, "R"}, {"T", 3, "l"}, {"I", 7, "L"}, {"S", 7, "R"}, {"X", 7, "l"}})
      test::AppendRow(cb22d,
                      {{"Type", type}, {"FieldNo", no}, {"UnitPosition", position}, {"DefaultUnit", "OLD"}});
  }
  std::string Unit(const char* type, int no) {
    // The refresh is needed because SetTypeTDefaultUnit is given no table and so cannot write
    // through cb22d. A missing row gives ?, which cannot be mistaken for an empty unit.
    cb22d.Refresh();
    return cb22d.Locate("Type;FieldNo", {Variant(type), Variant(no)})
               ? cb22d.FieldByName("DefaultUnit").AsString()
               : "?";
  }
  Table cb22d;
};

TEST_F(DefaultUnitTest, UnitsLeftOfTheNumberTakeTheCurrency) {
  SetTypeTDefaultUnit("USD");
  EXPECT_EQ(Unit("T", 1), "USD");
  EXPECT_EQ(Unit("T", 2), "OLD");
  EXPECT_EQ(Unit("T", 3), "USD");

  // Field 7 exists under types I, S and X. Rows with unit position L or l change whatever the
  // type, while S keeps OLD because of its R.
  SetFieldDefaultUnit(cb22d, "F7", "JPY");
  EXPECT_EQ(Unit("I", 7), "JPY");
  EXPECT_EQ(Unit("S", 7), "OLD");
  EXPECT_EQ(Unit("X", 7), "JPY");
  EXPECT_EQ(Unit("T", 1), "USD");

  // None of these codes holds a positive field number, so no row may change; F-7 in particular
  // must not be read as 7.
  for (const char* code : {"F0", "Fx", "", "F-7"}) SetFieldDefaultUnit(cb22d, code, "EUR");
  EXPECT_EQ(Unit("I", 7), "JPY");
}

}  // namespace
}  // namespace vyr
