// The customer-goods query of GOODS_FELMAR (IsZVNTaiwan): the writable
// open of that table is a live query of the header customer's goods of one
// item-code family, and the write-back goes through it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/RoleFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RefLookup.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/RefWriteBack.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using RefRow = std::vector<std::pair<std::string, Variant>>;

// 于 has the trail byte "_", which a LIKE pattern must not take for one.
const std::string kYu = "\xa4\x5f";

// Items F1 item number, F2 item code, F3 name; the header customer C01;
// GOODS_FELMAR in the main database of either engine, keyed on the
// customer and the code, its name unique so that a post can be refused.
class CustomerGoodsQueryTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    Global.DatabaseMode = Shared() ? 1 : 2;
    const std::string work = Folder() + "Work/";
    std::filesystem::create_directories(ToFsPath(work));
    test::SmallWorkTables tables = test::CreateSmallWorkTables(work, "Item", 4);
    item = std::move(tables.body);
    cb22 = std::move(tables.cb22);
    entryTable = std::move(tables.entry);
    test::AppendRow(*entryTable, {{"EntryNo", 10093}, {"Data", "C01"}});
    for (int n = 1; n <= 4; ++n) test::AppendRow(*cb22, {{"Type", "I"}, {"FieldNo", n}, {"LookupMode", "N"}});
    test::SetLookup(*cb22, 2, "Goods_Felmar", "ItemCode", {{"CName", 3}});
    *Global.Roles.TextRole("IV00") = "F1";
    *Global.Roles.NumberRole("EY93") = 10093;
    editor = std::make_unique<BodyEditor>(*item, "I", "F1");
    editor->FieldDefs = cb22.get();
    editor->EntryTable = entryTable.get();
    editor->ColumnTitle = [](const std::string&) { return "料號"_b5; };
    editor->CurFieldName = "F2";
    Global.Settings.Switches["IsZVNTaiwan"] = true;
    Global.CanDBase = true;

    TableDef goods;
    goods.Name = "GOODS_FELMAR";
    goods.Field("Customer", FieldKind::String, 10)
        .Field("ItemCode", FieldKind::String, 12)
        .Field("CName", FieldKind::String, 40)
        .PrimaryKey("Customer;ItemCode")
        .Index("GoodsName", "CName", false, false, true);
    db->CreateTable(goods);
  }
  void TearDown() override {
    editor.reset();
    item.reset();
    cb22.reset();
    entryTable.reset();
    DbEngineTest::TearDown();
  }

  void Fill(const std::vector<RefRow>& rows) {
    Table t("GOODS_FELMAR");
    t.Open();
    for (const RefRow& row : rows) test::AppendRow(t, row);
  }
  void SetRows(const std::vector<std::vector<std::string>>& rows) { test::ReplaceBodyRows(*item, rows); }
  // Every record as "customer/code/name", in key order.
  std::string Records() {
    Table t("GOODS_FELMAR");
    t.Open();
    std::string text;
    for (t.First(); !t.Eof(); t.Next())
      text += (text.empty() ? "" : " ") + t.FieldByName("Customer").AsString() + "/" +
              t.FieldByName("ItemCode").AsString() + "/" + t.FieldByName("CName").AsString();
    return text;
  }
  BodyLookupDefinition Definition() const {
    BodyLookupDefinition definition;
    definition.Mode = "X";
    definition.Table = "Goods_Felmar";
    definition.KeyField = "ItemCode";
    return definition;
  }
  RefLookupSession& session() { return LookupSessionOf(*editor); }
  // The item codes the goods query holds, in key order.
  std::string QueryCodes() {
    DataSet* rows = session().SlotRows(RefLookupSession::kGoodsQuerySlot);
    if (rows == nullptr) return "(closed)";
    std::vector<std::string> codes;
    for (rows->First(); !rows->Eof(); rows->Next()) codes.push_back(rows->FieldByName("ItemCode").AsString());
    std::sort(codes.begin(), codes.end());
    std::string text;
    for (const std::string& code : codes) text += (text.empty() ? "" : " ") + code;
    return text;
  }

  std::unique_ptr<Table> item, cb22, entryTable;
  std::unique_ptr<BodyEditor> editor;
};

// The query keeps the customer's codes that begin with the first five
// bytes of the current item code, taken literally ("%", "_", "!" and a
// character whose trail byte is "_"); it lives outside the ten slots, and a
// read-only open or the switch off gives an ordinary slot.
TEST_P(CustomerGoodsQueryTest, TheQueryHoldsTheCustomersCodeFamily) {
  Fill({{{"Customer", "C01"}, {"ItemCode", "AB%12-1"}},
        {{"Customer", "C01"}, {"ItemCode", "ABC12-2"}},
        {{"Customer", "C01"}, {"ItemCode", "A_C!9-1"}},
        {{"Customer", "C01"}, {"ItemCode", "AXC!9-2"}},
        {{"Customer", "C01"}, {"ItemCode", kYu + "123-1"}},
        {{"Customer", "C01"}, {"ItemCode", "Z1234"}},
        {{"Customer", "C02"}, {"ItemCode", "AB%12-9"}}});
  struct Case {
    std::string code, kept;
  } cases[] = {{"", "AB%12-1 ABC12-2 AXC!9-2 A_C!9-1 Z1234 " + kYu + "123-1"},
               {"AB%12-7", "AB%12-1"},
               {"A_C!9", "A_C!9-1"},
               {kYu + "1234", kYu + "123-1"},
               {"Z123" + kYu, "Z1234"},
               {"Q", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    session().CurrentItemCode = c.code;
    ASSERT_EQ(session().OpenRefTable(Definition(), false), RefLookupSession::kGoodsQuerySlot);
    EXPECT_EQ(QueryCodes(), c.kept);
    EXPECT_EQ(session().SlotTableName(RefLookupSession::kGoodsQuerySlot), "GOODS_FELMAR");
  }
  EXPECT_EQ(session().SlotCount(), 0);

  // The query's rows are read again by their keys like any slot's.
  session().CurrentItemCode = "AB%12";
  ASSERT_EQ(session().OpenRefTable(Definition(), false), RefLookupSession::kGoodsQuerySlot);
  DataSet* row = session().QueryRefByKeys(RefLookupSession::kGoodsQuerySlot,
                                          {{"Customer", Variant("C01")}, {"ItemCode", Variant("AB%12-1")}});
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->FieldByName("ItemCode").AsString(), "AB%12-1");

  session().ReleaseGoodsQuery();
  EXPECT_EQ(QueryCodes(), "(closed)");
  EXPECT_EQ(session().OpenRefTable(Definition(), true), 0);
  Global.Settings.Switches["IsZVNTaiwan"] = false;
  EXPECT_EQ(session().OpenRefTable(Definition(), false), 1);
  EXPECT_TRUE(ui->Messages().empty());
}

// A table the query cannot read is named in the query's own message.
TEST_P(CustomerGoodsQueryTest, AFailingQueryIsReported) {
  db->DeleteTable("GOODS_FELMAR");
  EXPECT_EQ(session().OpenRefTable(Definition(), false), -1);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0].rfind("在開啟 Goods_Felmar 時發生錯誤 !\r\n", 0), 0u) << ui->Texts()[0];
  EXPECT_EQ(QueryCodes(), "(closed)");
}

// The lookup reads the table through an ordinary slot; the record kept for
// every customer, whose blank customer the key column stores as an empty
// text, serves on both search paths when the customer has none.
TEST_P(CustomerGoodsQueryTest, TheLookupFindsTheSharedRecordInAKeyedTable) {
  Fill({{{"Customer", ""}, {"ItemCode", "G1"}, {"CName", "shared"}},
        {{"Customer", "C01"}, {"ItemCode", "G2"}, {"CName", "own"}}});
  for (const int mode : {2, 1}) {
    SCOPED_TRACE(mode == 1 ? "query path" : "cursor path");
    Global.DatabaseMode = mode;
    editor = std::make_unique<BodyEditor>(*item, "I", "F1");
    editor->FieldDefs = cb22.get();
    editor->EntryTable = entryTable.get();
    SetRows({{"1", "G1"}, {"2", "G2"}});
    item->SetRecNo(1);
    EXPECT_TRUE(session().LookupRefDB("F2", true, false));
    item->SetRecNo(2);
    EXPECT_TRUE(session().LookupRefDB("F2", true, false));
    item->SetRecNo(1);
    EXPECT_EQ(Trim(item->FieldByName("F3").AsString()), "shared");
    item->SetRecNo(2);
    EXPECT_EQ(Trim(item->FieldByName("F3").AsString()), "own");
    EXPECT_EQ(QueryCodes(), "(closed)");
  }
}

// One item written back through the query: the customer's own record is
// overwritten when the user agrees, a missing one added under the customer
// (a record kept for every customer does not count as the customer's), No
// writes nothing and a refused post is cancelled without a word. The query
// is given back after every item.
TEST_P(CustomerGoodsQueryTest, WritingOneItemBack) {
  const std::string ask = "[料號] 已有此筆資料 (G1)。\r\n要覆寫此筆資料嗎 ?";
  const std::string askAdd = "[料號] 新增此筆資料 (G1) ?";
  struct Case {
    const char* what;
    std::string customer, stored, name;
    int answer, written;
    std::vector<std::string> texts;
    std::string after;
  } cases[] = {
      {"own record overwritten",
       "C01",
       "C01",
       "new",
       mrYes,
       1,
       {ask, "[料號](G1) 覆寫完成。"},
       "/Z9/taken C01/G1/new"},
      {"shared record is not the customer's",
       "C01",
       "",
       "new",
       mrYes,
       1,
       {askAdd, "[料號](G1) 新增完成。"},
       "/G1/old /Z9/taken C01/G1/new"},
      {"no customer: the shared record",
       "",
       "",
       "new",
       mrYes,
       1,
       {ask, "[料號](G1) 覆寫完成。"},
       "/G1/new /Z9/taken"},
      {"No keeps the record", "C01", "C01", "new", mrNo, 0, {ask}, "/Z9/taken C01/G1/old"},
      {"No adds nothing", "C01", "C02", "new", mrNo, 0, {askAdd}, "/Z9/taken C02/G1/old"},
      {"refused post", "C01", "C02", "taken", mrYes, 0, {askAdd}, "/Z9/taken C02/G1/old"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      Table t("GOODS_FELMAR");
      t.Open();
      t.EmptyTable();
    }
    Fill({{{"Customer", c.stored}, {"ItemCode", "G1"}, {"CName", "old"}},
          {{"Customer", ""}, {"ItemCode", "Z9"}, {"CName", "taken"}}});
    entryTable->First();
    entryTable->Edit();
    entryTable->FieldByName("Data").SetAsString(c.customer);
    entryTable->Post();
    SetRows({{"1", "G1", c.name}});
    const std::size_t shown = ui->Texts().size();
    ui->Answer(c.answer);
    EXPECT_EQ(WriteBackToRefDB(*editor, true), c.written);
    const auto texts = ui->Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()),
              c.texts);
    EXPECT_EQ(Records(), c.after);
    EXPECT_EQ(QueryCodes(), "(closed)");
    EXPECT_EQ(session().CurrentItemCode, "G1");
  }
}

// Over all items the answers for all hold, and each item's query is run
// for its own code family: H2 of another family is found and overwritten
// without a question.
TEST_P(CustomerGoodsQueryTest, AllItemsShareTheAnswersAndRerunTheQuery) {
  Fill({{{"Customer", "C01"}, {"ItemCode", "G1"}, {"CName", "old1"}},
        {{"Customer", "C01"}, {"ItemCode", "H2"}, {"CName", "old2"}}});
  SetRows({{"1", "G1", "n1"}, {"", "", "more"}, {"2", "H2", "n2"}, {"3", "K3", "n3"}, {"4", "K4", "n4"}});
  ui->Answer(mrYesToAll);
  ui->Answer(mrYesToAll);
  EXPECT_EQ(WriteBackToRefDB(*editor, false), 4);
  EXPECT_EQ(Records(), "C01/G1/n1 more C01/H2/n2 C01/K3/n3 C01/K4/n4");
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], "[料號] 新增此筆資料 (K3) ?");
  EXPECT_EQ(session().CurrentItemCode, "K4");
}

INSTANTIATE_TEST_SUITE_P(Engines, CustomerGoodsQueryTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
