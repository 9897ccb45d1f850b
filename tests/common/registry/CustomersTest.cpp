/*
 * Checks how LoadCustomerList fills its list from a small Customer table and which index it
 * returns for the current code. The fixture stores four customers out of code order, and each call
 * rebuilds the list from them under another user or VANID setting. The tests run once per database
 * engine.
 */
#include "common/registry/Customers.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class CustomersTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    test::DbEngineTest::SetUp();
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("Customer"));
    Table table("Customer");
    table.Open();
    const char* rows[][4] = {{"B2", "乙公司", "王", "V1"},
                             {"A1", "甲公司", "", "V1"},
                             {"C3", "丙公司", "李", "V1"},
                             {"D4", "丁公司", "全部", "V2"}};
    for (const auto& row : rows) {
      table.Append();
      table.FieldByName("Code").SetAsString(row[0]);
      table.FieldByName("CName").SetAsString(Utf8ToBig5(row[1]));
      table.FieldByName("User").SetAsString(Utf8ToBig5(row[2]));
      table.FieldByName("VANID").SetAsString(row[3]);
      table.Post();
    }
  }
};

TEST_P(CustomersTest, ListByUserAndVanId) {
  std::vector<std::string> list;
  // 王 gets B2, A1 whose user is empty, and D4 whose user is 全部, but not C3 of 李. Sorted by code
  // behind the heading 全部, B2 is entry 2.
  EXPECT_EQ(LoadCustomerList(list, Utf8ToBig5("王"), "B2"), 2);
  ASSERT_EQ(list.size(), 4u) << Big5ToUtf8(list.back());
  EXPECT_EQ(Big5ToUtf8(list[0]), "全部");
  EXPECT_EQ(Big5ToUtf8(list[1]), "A1       甲公司");
  EXPECT_EQ(Big5ToUtf8(list[3]), "D4       丁公司");

  // With V1 required, 全部 lists A1, B2 and C3. D4 belongs to V2, so looking for it falls back to
  // entry 0.
  Global.CustomerHasVanId = true;
  Global.VANID = "V1";
  EXPECT_EQ(LoadCustomerList(list, Utf8ToBig5("全部"), "D4"), 0);
  EXPECT_EQ(list.size(), 4u);
  // A quote in the user name is a value, not SQL.
  EXPECT_EQ(LoadCustomerList(list, "x' or '1'='1", "A1"), 1);
  EXPECT_EQ(list.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomersTest, ::testing::Values("SQLite", "MariaDB"), test::EngineName);

}  // namespace
}  // namespace vyr
