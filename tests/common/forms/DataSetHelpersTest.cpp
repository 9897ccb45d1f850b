/*
 * Checks the helpers that forms use on their tables: the key violation message, company names for
 * the current account, field lookup, editable queries on one table and a fixed row of the field
 * map. The tests run once per engine, with Shared() telling which kind is in use. Each test first
 * creates the tables it needs, then calls a helper and looks at the rows, the query state or the
 * recorded messages. Global.VANID and the other Global settings steer the helpers, so they are set
 * before the call.
 */
#include "common/forms/DataSetHelpers.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class DataSetHelpersTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip inside the base SetUp returns only from that function, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
  }
  void CreateCompany(bool withVanId) {
    TableDef def;
    def.Name = "Company";
    def.Field("Code", FieldKind::String, 8, true).Field("Name", FieldKind::String, 40);
    def.Field("ShortName", FieldKind::String, 12);
    // Leaving the column out gives the tests a table that lacks a field the helpers look for.
    if (withVanId) def.Field("VANID", FieldKind::String, 10);
    def.PrimaryKey("Code");
    db->CreateTable(def);
  }
  void AddCompany(const std::string& code, const std::string& name, const std::string& shortName,
                  const std::string& vanId = {}) {
    Table table("Company");
    table.Open();
    table.Append();
    table.FieldByName("Code").SetAsString(code);
    table.FieldByName("Name").SetAsString(name);
    table.FieldByName("ShortName").SetAsString(shortName);
    // Assigned only when given, so this also works on a table created without VANID.
    if (!vanId.empty()) table.FieldByName("VANID").SetAsString(vanId);
    table.Post();
  }
};

TEST_P(DataSetHelpersTest, KeyViolationsShowOneMessageAndKeepTheRecord) {
  CreateCompany(false);
  AddCompany("C1", "甲", "甲");
  Table table("Company");
  table.Open();
  table.Append();
  table.FieldByName("Code").SetAsString("C1");
  // Starts as a value other than the expected Abort, so the check below proves that the handler
  // set it.
  DataAction action = DataAction::Fail;
  try {
    table.Post();
    FAIL() << "a second row of the same key was posted";
  } catch (const DbError& error) {
    // The engines report the same violation under different codes, and the handler has to
    // recognise both.
    EXPECT_EQ(error.Code(), Shared() ? 13059 : 9729);
    HandleKeyViolationError(table, error, action);
  }
  EXPECT_EQ(action, DataAction::Abort);
  // The refused record stays in insert state, so its values are not lost and the key can be
  // corrected.
  EXPECT_EQ(table.State(), DataSetState::Insert);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。");
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);
  table.Cancel();

  // Other engine errors go to the platform; errors that are not the engine's
  // leave the action alone.
  HandleKeyViolationError(table, DbError(DbErrorKind::RecordLocked, 10241, "locked"), action);
  EXPECT_EQ(action, DataAction::Fail);
  action = DataAction::Retry;
  HandleKeyViolationError(table, DbError(DbErrorKind::NotEditing, 0, "not editing"), action);
  EXPECT_EQ(action, DataAction::Retry);
  // A text passed by the caller replaces the standard message.
  HandleKeyViolationError(table, DbError(DbErrorKind::KeyViolation, 9729, "dup"), action, "Own message"_b5);
  EXPECT_EQ(ui->Messages().back().Text, "Own message");
}

TEST_P(DataSetHelpersTest, CompanyNamesOfTheCurrentAccount) {
  CreateCompany(true);
  // An empty table gives empty names, not an error.
  EXPECT_EQ(GetCompanyShortName(), "");
  EXPECT_EQ(GetCompanyName(), "");
  AddCompany("C1", "甲公司"_b5, "", "VAN1");
  AddCompany("C2", "乙公司"_b5, "乙"_b5, "VAN2");
  Global.VANID = "VAN2";
  EXPECT_EQ(GetCompanyShortName(), "乙"_b5);
  EXPECT_EQ(GetCompanyName(), "乙公司"_b5);
  Global.VANID = "VAN1";
  EXPECT_EQ(GetCompanyShortName(), "");  // that account's short name is empty
  EXPECT_EQ(GetCompanyName(), "甲公司"_b5);
  // The quotes are part of the value: it is compared as a whole, and no company has such an
  // account.
  Global.VANID = "VAN1\" or \"1\" = \"1";
  EXPECT_EQ(GetCompanyName(), "");
}

TEST_P(DataSetHelpersTest, TableHasField) {
  CreateCompany(false);
  EXPECT_TRUE(TableHasField("Company", "ShortName"));
  // The .DB extension and the case of the field name make no difference.
  EXPECT_TRUE(TableHasField("Company.DB", "shortname"));
  EXPECT_FALSE(TableHasField("Company", "VANID"));
  // A table that does not exist simply lacks the field, and no message is shown.
  EXPECT_FALSE(TableHasField("NoSuchTable", "Name"));
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(DataSetHelpersTest, LiveTableQueries) {
  CreateCompany(true);
  // C2 is stored before C1, so finding C1 first below shows that the query sorts by key and does
  // not follow stored order.
  AddCompany("C2", "乙", "", "VAN1");
  AddCompany("C1", "甲", "", "VAN1");
  AddCompany("C3", "丙", "", "VAN2");
  Query query;
  // The arguments after the table are the account, a key field and its value. Empty ones add no
  // condition, so this gives both rows of VAN1 and leaves out C3.
  OpenLiveTableQuery(query, "Company", "VAN1", "", "");
  ASSERT_TRUE(query.Active());
  EXPECT_TRUE(query.CanModify());
  EXPECT_EQ(query.RecordCount(), 2);
  EXPECT_EQ(query.FieldByName("Code").AsString(), "C1");  // in key order
  query.Edit();
  query.FieldByName("Name").SetAsString("丁");
  query.Post();
  // Reading through a separate table shows that the edit reached the database and not just the
  // query's own rows.
  Table table("Company");
  table.Open();
  ASSERT_TRUE(table.FindKey({Variant("C1")}));
  EXPECT_EQ(table.FieldByName("Name").AsString(), "丁");

  // The key condition is added to the account's, which narrows two rows to one.
  OpenLiveTableQuery(query, "Company", "VAN1", "Code", "C2");
  EXPECT_EQ(query.RecordCount(), 1);
  // The whole text is taken as the key value, quotes included, so no row matches.
  OpenLiveTableQuery(query, "Company", "", "Code", "C3\") or (\"1\"=\"1");
  EXPECT_TRUE(query.IsEmpty());
  // A key field the table lacks opens nothing.
  OpenLiveTableQuery(query, "Company", "", "Code` = `Code", "x");
  EXPECT_FALSE(query.Active());

  // A table without a key has no order clause and is read in stored order.
  TableDef log;
  log.Name = "FaxLog";
  log.Field("Text", FieldKind::String, 20);
  db->CreateTable(log);
  OpenLiveTableQuery(query, "FaxLog", "VAN1", "", "");
  EXPECT_TRUE(query.Active());
  // An account was passed, but the table has no VANID field, so there is no condition either.
  EXPECT_EQ(query.SQL(), "Select * From `FaxLog`");
}

TEST_P(DataSetHelpersTest, TheCustomersItemCodeFilter) {
  TableDef def;
  def.Name = "GOODS_FAXTON";
  def.Field("ItemCode", FieldKind::String, 20, true).PrimaryKey("ItemCode");
  db->CreateTable(def);
  Table table("GOODS_FAXTON");
  table.Open();
  // Only the first five characters of the filter count: AB123XYZ lets AB12300 and AB12399 through,
  // while AB124 and A_123 stay out.
  for (const char* code : {"AB12300", "AB12399", "AB124", "A_123"}) {
    table.Append();
    table.FieldByName("ItemCode").SetAsString(code);
    table.Post();
  }
  Global.IsWelmarTaiwan = true;
  Global.GoodsItemCodeFilter = "AB123XYZ";
  Query query;
  // The name differs in case from the created table, and the filter applies all the same.
  OpenLiveTableQuery(query, "Goods_Faxton", "", "", "");
  EXPECT_EQ(query.RecordCount(), 2);
}

TEST_P(DataSetHelpersTest, DeclarationItemRowOfTheFieldMap) {
  // Without the table the helper reports false.
  EXPECT_FALSE(AddXNoMap2DeclItemRow());
  TableDef def;
  def.Name = "XNoMap2";
  def.Field("Mode", FieldKind::String, 10, true)
      .Field("VYRNo", FieldKind::Integer, 0, true)
      .Field("CName", FieldKind::String, 40)
      .Field("LogicalCheck", FieldKind::Boolean)
      .Field("FNo", FieldKind::String, 20)
      .Field("DType", FieldKind::String, 1)
      .Field("MutiLine", FieldKind::Boolean)
      .Field("IsM", FieldKind::Boolean)
      .PrimaryKey("Mode;VYRNo");
  db->CreateTable(def);
  EXPECT_TRUE(AddXNoMap2DeclItemRow());
  // The second call succeeds too but adds nothing, as the single row counted below shows.
  EXPECT_TRUE(AddXNoMap2DeclItemRow());
  Table table("XNoMap2");
  table.Open();
  ASSERT_EQ(table.RecordCount(), 1);
  EXPECT_EQ(table.FieldByName("CName").AsString(), "報單項次"_b5);
  EXPECT_TRUE(table.FieldByName("LogicalCheck").AsBoolean());
  EXPECT_TRUE(table.FieldByName("IsM").AsBoolean());
  EXPECT_EQ(table.FieldByName("FNo").AsString(), "X1");
}

INSTANTIATE_TEST_SUITE_P(Engines, DataSetHelpersTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
