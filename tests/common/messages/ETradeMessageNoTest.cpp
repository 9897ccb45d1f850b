/*
 * Tests the numbering of messages against a table that keeps an area letter and the last number
 * used for each day. A message number is built from the sender's code, the date as yymmdd, the
 * area and a three-digit counter. The suite runs once for each database engine, and the dates come
 * from the test clock, so the expected texts can be written out in full.
 */
#include "common/messages/ETradeMessageNo.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class ETradeMessageNoTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp ends only that function, so without this return the lines below
    // would go on without a usable database.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    db->CreateTable(*TableCatalogue().Find(kETradeNoTable));
  }
  int StoredNumber(TDateTime day) {
    Query query;
    query.SetSQL("Select `No` From `eTradeNo` Where `CDate` = :D");
    query.ParamByName("D").SetAsDate(day);
    query.Open();
    // -1 tells a day without a row from a day whose number is 0.
    return query.IsEmpty() ? -1 : static_cast<int>(query.Fields(0).AsInteger());
  }
};

// With true the code is cut to 8 characters and followed by "SW", and dots are dropped:
// "12.345.678" gives "12345678SW". With false it is cut or filled with zeros to 10: "AB" gives
// "AB00000000". The counter belongs to the day, so it runs on from one sender to the next.
TEST_P(ETradeMessageNoTest, NumbersOfADay) {
  // An empty table starts area "A".
  EXPECT_EQ(NewETradeMessageNo("12.345.678", true), "12345678SW261213A001");
  EXPECT_EQ(NewETradeMessageNo("AB", false), "AB00000000261213A002");
  EXPECT_EQ(NewETradeMessageNo("123456789012", true), "12345678SW261213A003");
  EXPECT_EQ(NewETradeMessageNo("123456789012", false), "1234567890261213A004");
  EXPECT_EQ(StoredNumber(Today()), 4);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(ETradeMessageNoTest, ANewDayKeepsTheAreaOfTheLastDay) {
  Table table(kETradeNoTable);
  table.Open();
  table.Append();
  table.FieldByName("Area").SetAsString("B");
  table.FieldByName("CDate").SetAsDateTime(EncodeDate(2026, 12, 10));
  table.FieldByName("No").SetAsInteger(57);
  table.Post();
  table.Close();
  EXPECT_EQ(NewETradeMessageNo("X", false), "X000000000261213B001");
  // A quarter of a day past midnight is 06:00; the time must not get into the number or the stored
  // day.
  clock->Set(EncodeDate(2026, 12, 14) + 0.25);
  EXPECT_EQ(NewETradeMessageNo("X", false), "X000000000261214B001");
  EXPECT_EQ(StoredNumber(EncodeDate(2026, 12, 10)), 57);
}

// From 998 one more number fits into three digits. The refused call returns an empty string and
// leaves 999 stored, so it uses nothing up.
TEST_P(ETradeMessageNoTest, TheThousandthNumberOfADayIsRefused) {
  Table table(kETradeNoTable);
  table.Open();
  table.Append();
  table.FieldByName("Area").SetAsString("A");
  table.FieldByName("CDate").SetAsDateTime(Today());
  table.FieldByName("No").SetAsInteger(998);
  table.Post();
  table.Close();
  EXPECT_EQ(NewETradeMessageNo("X", false), "X000000000261213A999");
  EXPECT_EQ(NewETradeMessageNo("X", false), "");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "今天的訊息編號已經用完 !\r\n\r\n一天最多只能產生 999 個訊息編號。");
  EXPECT_EQ(StoredNumber(Today()), 999);
}

TEST_P(ETradeMessageNoTest, WithoutTheTableThereIsNoNumber) {
  db->DeleteTable(kETradeNoTable);
  Global.DatabasePath = "VYR";
  EXPECT_EQ(NewETradeMessageNo("X", true), "");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "Database : VYR\r\nTableName: eTradeNo\r\n\r\n這個資料庫不存在 !");
}

TEST_P(ETradeMessageNoTest, TwoWorkstationsNeverShareANumber) {
  // The other workstation takes its numbers through its own connection.
  DatabaseParams other = params;
  RegisterDatabase("VYR2", other);
  std::vector<std::string> numbers;
  for (int i = 0; i < 10; ++i) {
    // Changing the default alias before each call lets the connections take turns, so each has to
    // see what the other has just stored.
    SetDefaultDatabaseAlias(i % 2 ? "VYR2" : "VYR");
    numbers.push_back(NewETradeMessageNo("X", false));
  }
  SetDefaultDatabaseAlias("VYR");
  UnregisterDatabase("VYR2");
  EXPECT_EQ(numbers.back(), "X000000000261213A010");
  // Sorting brings equal numbers together, which std::unique needs in order to find them.
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::unique(numbers.begin(), numbers.end()), numbers.end());
}

// Each engine name runs the whole suite and becomes part of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, ETradeMessageNoTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
