/*
 * Checks what happens to the customer that shares its code with a firm, on both SQLite and
 * MariaDB. Posting a firm creates the customer or renames it, and deleting a firm offers to delete
 * the customer unless a registered file still uses it. The last test covers the VANID rule, which
 * limits what users other than supervisors see and depends on the settings in Global.
 */
#include "refdata/FirmPosting.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "refdata/VanIdRestriction.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class FirmPostingTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // Stops here when the base class has skipped the test, since its skip does not end this
    // function.
    if (IsSkipped()) return;
    CreateCatalogued(*db, {"Customer", "FileMgr"});
  }
  void AddCustomer(const std::string& code, const std::string& name, const std::string& vanId = {}) {
    Table customers("Customer");
    customers.Open();
    customers.Append();
    customers.FieldByName("Code").SetAsString(code);
    customers.FieldByName("CName").SetAsString(name);
    // Left unset when no id is given, so that plain customers carry no VANID at all.
    if (!vanId.empty()) customers.FieldByName("VANID").SetAsString(vanId);
    customers.Post();
  }
  void RegisterFileOf(const std::string& customer) {
    Query insert;
    insert.SetSQL(
        "Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`, `Customer`) Values ('/d/', :F, 'OP', :C)");
    // The file name is built from the customer code, FA01 for A01, so files of different customers
    // never share a name.
    insert.ParamByName("F").SetAsString("F" + customer);
    insert.ParamByName("C").SetAsString(customer);
    insert.ExecSQL();
  }
  // Code, name, User and work plan of every customer, in key order.
  std::vector<std::string> Customers() {
    std::vector<std::string> rows;
    Query all;
    all.SetSQL("Select * From `Customer` Order By `Code`");
    all.Open();
    for (; !all.Eof(); all.Next())
      rows.push_back(all.FieldByName("Code").AsString() + "|" + all.FieldByName("CName").AsString() + "|" +
                     all.FieldByName("User").AsString() + "|" + all.FieldByName("ToDoList").AsString());
    return rows;
  }
};

TEST_P(FirmPostingTest, PostedFirmCreatesOrRenamesItsCustomer) {
  AddCustomer("A01", "舊名"_b5);
  const std::string plan = "[列印表單]\r\n\r\n[進口表單]\r\n\r\n[出口表單]\r\n\r\n[工作附記]"_b5;
  // Only the name changes: User and work plan stay empty as AddCustomer left them, whereas the
  // newly created B02 gets 全部 and the default plan.
  EXPECT_EQ(SyncCustomerOfFirm("", "A01", "新名"_b5), CustomerSync::Renamed);
  // The name now matches already, so the second call has nothing to write.
  EXPECT_EQ(SyncCustomerOfFirm("", "A01", "新名"_b5), CustomerSync::Unchanged);
  EXPECT_EQ(SyncCustomerOfFirm("", "B02", "乙公司"_b5), CustomerSync::Created);
  EXPECT_EQ(Customers(), (std::vector<std::string>{"A01|" + "新名"_b5 + "||",
                                                   "B02|" + "乙公司"_b5 + "|" + "全部"_b5 + "|" + plan}));
}

TEST_P(FirmPostingTest, CustomerOfAnotherVanIdIsNeitherSeenNorRenamed) {
  // A database that keeps customers per VAN id keys them by both.
  db->DeleteTable("Customer");
  // Works on a copy of the catalogue's definition, so the changed key stays within this test.
  TableDef perVan = *TableCatalogue().Find("Customer");
  perVan.Indexes.clear();
  perVan.PrimaryKey("VANID;Code");
  db->CreateTable(perVan);
  Global.CustomerHasVanId = true;
  Global.VANID = "VAN1";
  // The same code under VAN2. Looking only within VAN1, the call below finds no A01 and creates
  // one; with Code alone as the key the two rows could not exist side by side.
  AddCustomer("A01", "他站"_b5, "VAN2");
  EXPECT_EQ(SyncCustomerOfFirm("VAN1", "A01", "本站"_b5), CustomerSync::Created);
  Query mine;
  mine.SetSQL("Select `CName` From `Customer` Where `VANID` = 'VAN2'");
  mine.Open();
  EXPECT_EQ(mine.FieldByName("CName").AsString(), "他站"_b5);
}

TEST_P(FirmPostingTest, DeletingAFirmAsksAndKeepsACustomerInUse) {
  AddCustomer("A01", "甲"_b5);
  AddCustomer("B02", "乙"_b5);
  RegisterFileOf("A01");
  // A code that would change the statement if it were spliced in.
  RegisterFileOf("X' OR 1");
  EXPECT_TRUE(CustomerCodeInUse("A01"));
  EXPECT_FALSE(CustomerCodeInUse("B02"));
  // The stored code is X' OR 1, and codes are compared whole, so X by itself is not in use.
  EXPECT_FALSE(CustomerCodeInUse("X"));

  ui->Answer(mrNo);
  EXPECT_EQ(DeleteCustomerOfFirm("B02"), CustomerDelete::Kept);
  // Even a yes does not delete A01, because the file registered above still refers to it.
  ui->Answer(mrYes);
  EXPECT_EQ(DeleteCustomerOfFirm("A01"), CustomerDelete::InUse);
  EXPECT_NE(ui->Texts().back().find("在檔案管理員中還有資料用到 [A01] !\r\n現在不能刪除這筆資料。"),
            std::string::npos);
  ui->Answer(mrYes);
  EXPECT_EQ(DeleteCustomerOfFirm("B02"), CustomerDelete::Deleted);
  ui->Answer(mrYes);
  // No customer has this code, which is reported apart from a deletion.
  EXPECT_EQ(DeleteCustomerOfFirm("C03"), CustomerDelete::NotFound);
  EXPECT_EQ(Customers(), std::vector<std::string>{"A01|" + "甲"_b5 + "||"});
}

TEST_P(FirmPostingTest, VanIdRuleAppliesOnlyToNonSupervisorsOfPerVanTables) {
  Global.VANID = "VAN1";
  // The rule needs both a table flagged as kept per VAN id and a user who is no supervisor. TWCO
  // meets this until Supervisor is switched on below; then the filter is empty and the column is
  // shown again.
  Global.TWCOHasVanId = true;
  Global.Supervisor = false;
  const VanIdRestriction rule = VanIdRestrictionOf("TWCO");
  EXPECT_TRUE(rule.Active);
  EXPECT_EQ(VanIdFilterOf(rule).Text, "([VANID] = :VanId)");
  EXPECT_FALSE(ShowVanIdColumn("TWCO"));
  EXPECT_FALSE(VanIdRestrictionOf("UNCO").Active);  // UNCO keeps no VANID here
  Global.Supervisor = true;
  EXPECT_FALSE(VanIdRestrictionOf("TWCO").Active);
  EXPECT_TRUE(VanIdFilterOf(VanIdRestrictionOf("TWCO")).Text.empty());
  EXPECT_TRUE(ShowVanIdColumn("TWCO"));
}

INSTANTIATE_TEST_SUITE_P(Engines, FirmPostingTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
