#include "editors/body/RefWriteBack.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/RoleFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/RefLookup.h"
#include "editors/body/RefTableSetup.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using RefRow = std::vector<std::pair<std::string, Variant>>;

// Items F1 item number, F2 part code, F3 name lines, F4 quantity, F5 price,
// F6 a second name; reference tables PARTS and GOODS in the main database.
class RefWriteBackTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    test::UseLocalMainDatabase(Folder());
    TableDef parts;
    parts.Name = "PARTS";
    parts.Field("Code", FieldKind::String, 12)
        .Field("CName", FieldKind::String, 40)
        .Field("Spec", FieldKind::Memo)
        .Field("Qty", FieldKind::Integer)
        .Field("Price", FieldKind::Float)
        .PrimaryKey("Code");
    FindDatabase("")->CreateTable(parts);
    TableDef goods;
    goods.Name = "GOODS";
    goods.Field("Customer", FieldKind::String, 10)
        .Field("ItemCode", FieldKind::String, 12)
        .Field("CName", FieldKind::String, 40);
    FindDatabase("")->CreateTable(goods);
    *Global.Roles.TextRole("IV00") = "F1";
    *Global.Roles.TextRole("IV16") = "F2";
    *Global.Roles.NumberRole("EY93") = 10093;
    for (int n = 1; n <= 12; ++n)
      test::AppendRow(*cb22, {{"Type", "I"}, {"FieldNo", n}, {"LookupMode", "N"}});
    Global.CanDBase = true;
    editor->ColumnTitle = [](const std::string& field) { return field == "F2" ? "料號"_b5 : std::string(); };
    editor->CurFieldName = "F2";
  }
  void DefineLookup(int fieldNo, const std::string& table, const std::string& key,
                    const std::vector<std::pair<std::string, int>>& pairs) {
    test::SetLookup(*cb22, fieldNo, table, key, pairs);
  }
  void Fill(const std::string& table, const std::vector<RefRow>& rows) {
    Table t(table);
    t.Open();
    for (const RefRow& row : rows) test::AppendRow(t, row);
  }
  // The named columns of the record whose column holds the key, "|"-joined;
  // "(none)" when there is no such record.
  std::string Record(const std::string& table, const std::string& keyColumn, const std::string& key,
                     const std::vector<std::string>& columns) {
    Table t(table);
    t.Open();
    if (!t.Locate(keyColumn, {Variant(key)})) return "(none)";
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i)
      text += (i > 0 ? "|" : "") + t.FieldByName(columns[i]).AsString();
    return text;
  }
  int Count(const std::string& table) {
    Table t(table);
    t.Open();
    return t.RecordCount();
  }
};

// Text columns get the item's lines joined by blanks, memos one a line,
// integers the first number cut, floats the first number; a missing record
// is added when the user agrees, and the command says so by the column's
// title.
TEST_F(RefWriteBackTest, TheItemFillsTheRecordByColumnKind) {
  DefineLookup(2, "PARTS", "Code", {{"CName", 3}, {"Spec", 3}, {"Qty", 4}, {"Price", 5}, {"NoSuch", 6}});
  AddRows({{"1", "K1", "A", "12.9 PCS", "3.5"}, {"", "", ""}, {"", "", "B"}, {"2", "K2", "other"}});
  item->SetRecNo(2);
  ui->Answer(mrYes);
  EXPECT_EQ(WriteBackToRefDB(*editor, true), 1);
  EXPECT_EQ(Record("PARTS", "Code", "K1", {"CName", "Spec", "Qty", "Price"}), "A B|A\r\nB|12|3.5");
  EXPECT_EQ(Count("PARTS"), 1);
  EXPECT_EQ(item->RecNo(), 2);
  const auto texts = ui->Texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "[料號] 新增此筆資料 (K1) ?");
  EXPECT_EQ(texts[1], "[料號](K1) 新增完成。");

  // The record now exists: overwriting is asked, No keeps it.
  item->SetRecNo(1);
  item->Edit();
  item->FieldByName("F3").SetAsString("C");
  item->Post();
  ui->Answer(mrNo);
  EXPECT_EQ(WriteBackToRefDB(*editor, true), 0);
  EXPECT_EQ(Record("PARTS", "Code", "K1", {"CName"}), "A B");
}

// Over all items YesToAll or NoToAll answers every later question of its
// kind; an empty key is named by the title, quietly with GoodsRestoreMode.
TEST_F(RefWriteBackTest, AnswersForAllHoldOverTheItems) {
  DefineLookup(2, "PARTS", "Code", {{"CName", 3}});
  Fill("PARTS", {{{"Code", "K1"}, {"CName", "old1"}}, {{"Code", "K2"}, {"CName", "old2"}}});
  AddRows({{"1", "K1", "n1"}, {"2", "K2", "n2"}, {"3", "K3", "n3"}, {"4", "K4", "n4"}, {"5", "", "n5"}});
  ui->Answer(mrNoToAll);  // K1 exists: none overwritten
  ui->Answer(mrYes);      // K3 added
  ui->Answer(mrNo);       // K4 not
  EXPECT_EQ(WriteBackToRefDB(*editor, false), 1);
  EXPECT_EQ(Record("PARTS", "Code", "K1", {"CName"}), "old1");
  EXPECT_EQ(Record("PARTS", "Code", "K2", {"CName"}), "old2");
  EXPECT_EQ(Record("PARTS", "Code", "K3", {"CName"}), "n3");
  EXPECT_EQ(Record("PARTS", "Code", "K4", {"CName"}), "(none)");
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "[料號] 必須有值。");
  const std::size_t shown = ui->Texts().size();

  Global.Settings.Switches["GoodsRestoreMode"] = true;
  ui->Answer(mrYesToAll);  // K1: every existing one overwritten
  ui->Answer(mrYesToAll);  // K4: every missing one added
  EXPECT_EQ(WriteBackToRefDB(*editor, false), 4);
  EXPECT_EQ(Record("PARTS", "Code", "K2", {"CName"}), "n2");
  EXPECT_EQ(Record("PARTS", "Code", "K4", {"CName"}), "n4");
  EXPECT_EQ(ui->Texts().size(), shown + 2);
}

// A customer's goods: the record kept for every customer is overwritten
// when the customer has none of its own; a new one carries the customer.
// Two pairs feeding one column with different values warn, the later wins.
TEST_F(RefWriteBackTest, CustomerGoodsAndConflictingPairs) {
  DefineLookup(2, "GOODS", "ItemCode", {{"CName", 3}, {"CNAME", 6}});
  SetEntry(10093, "ACME");
  Fill("GOODS", {{{"Customer", ""}, {"ItemCode", "G1"}, {"CName", "shared"}}});
  AddRows({{"1", "G1", "first", "", "", "second"}, {"2", "G2", "same", "", "", "same"}});
  ui->Answer(mrYes);
  EXPECT_EQ(WriteBackToRefDB(*editor, true), 1);
  EXPECT_EQ(Count("GOODS"), 1);
  EXPECT_EQ(Record("GOODS", "ItemCode", "G1", {"Customer", "CName"}), "|second");
  ASSERT_GE(ui->Texts().size(), 2u);
  EXPECT_EQ(
      ui->Texts()[1],
      "回寫至資料庫時，發現有不同資料要回寫至同一欄位 !\r\n\r\nF3[first] 至 CName\r\nF6[second] 至 CName");

  item->SetRecNo(2);
  ui->Answer(mrYes);
  EXPECT_EQ(WriteBackToRefDB(*editor, true), 1);
  EXPECT_EQ(Record("GOODS", "ItemCode", "G2", {"Customer", "CName"}), "ACME|same");
}

// A field without pairs writes through the item's data number; without the
// database right nothing is written.
TEST_F(RefWriteBackTest, DataNumberFallbackAndTheRight) {
  DefineLookup(2, "PARTS", "Code", {{"CName", 3}});
  AddRows({{"1", "K1", "n1"}});
  editor->CurFieldName = "F3";
  ui->Answer(mrYes);
  EXPECT_EQ(WriteBackToRefDB(*editor, true), 1);
  EXPECT_EQ(Record("PARTS", "Code", "K1", {"CName"}), "n1");

  Global.CanDBase = false;
  EXPECT_EQ(WriteBackToRefDB(*editor, true), 0);
  EXPECT_EQ(ui->Texts().back(), "目前您沒有修改參考資料庫的權限 !");
}

// The editor's menu command goes through the installed write-back.
TEST_F(RefWriteBackTest, TheToolHookWritesBack) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::LookupRefDB, nullptr);
  hooks.Install(&BodyToolHooks::WriteBackToRefDB, nullptr);
  InstallBodyLookupHooks();
  DefineLookup(2, "PARTS", "Code", {{"CName", 3}});
  AddRows({{"1", "K1", "n1"}, {"2", "K2", "n2"}});
  ui->Answer(mrYesToAll);
  InstalledBodyToolHooks().WriteBackToRefDB(*editor, true);
  EXPECT_EQ(Count("PARTS"), 2);
}

}  // namespace
}  // namespace vyr
