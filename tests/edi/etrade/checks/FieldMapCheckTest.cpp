#include "edi/etrade/checks/FieldMapCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <memory>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/datafile/HeaderFields.h"
#include "edi/etrade/CheckMemo.h"
#include "edi/etrade/DeclNoTables.h"
#include "edi/etrade/TransportHooks.h"
#include "edi/etrade/checks/FieldMapCheckHook.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class FieldMapCheckTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Global.WorkDataPath = Folder() + "work/";
    Global.WorkLibraryPath = Folder() + "lib/";
    for (const std::string& folder : {Global.WorkDataPath, Global.WorkLibraryPath})
      std::filesystem::create_directories(ToFsPath(folder));
    FindDatabase(Global.WorkDataPath)->CreateTable(datafile::EntryDefinition());
    TableDef body;
    body.Name = "eTrade";
    for (int i = 1; i <= 8; ++i) body.Field("F" + std::to_string(i), FieldKind::String, 60);
    FindDatabase(Global.WorkDataPath)->CreateTable(body);
    Global.IEType = "E";
    check = std::make_unique<FieldMapCheck>(memo, Global.WorkDataPath, Global.WorkLibraryPath);
  }

  FieldMapRow& Row(const std::string& mode, int number, const std::string& fno,
                   const std::string& type = "A") {
    rows_.emplace_back();
    FieldMapRow& row = rows_.back();
    row.Mode = mode;
    row.VYRNo = number;
    row.CName = "欄位"_b5;
    row.FNo = fno;
    row.DType = type;
    return row;
  }
  void SaveRows() {
    for (FieldMapRow& row : rows_) {
      std::string error;
      ASSERT_TRUE(SaveFieldMapRow(row, 0, error)) << error;
    }
    rows_.clear();
  }
  void Header(int field, const std::string& text) {
    ASSERT_TRUE(WriteEntryFieldIn(Global.WorkDataPath, field, text));
  }
  // Rows of the body table, one vector of F1, F2 ... per row.
  void Body(const std::vector<std::vector<std::string>>& rows) {
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    for (const auto& cells : rows) {
      table.Append();
      for (std::size_t i = 0; i < cells.size(); ++i)
        table.FieldByName("F" + std::to_string(i + 1)).SetAsString(cells[i]);
      table.Post();
    }
  }
  std::vector<std::string> Column(const std::string& column) {
    Table table("eTrade", Global.WorkDataPath);
    table.Open();
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(column).AsString());
    return values;
  }
  std::string Text() const {
    std::string all;
    for (const std::string& line : memo.Lines()) all += Big5ToUtf8(line) + "\n";
    return all;
  }

  CheckMemo memo;
  std::unique_ptr<FieldMapCheck> check;

 private:
  std::vector<FieldMapRow> rows_;
};

TEST_F(FieldMapCheckTest, HeaderKeysAreReadCutAndCheckedByTheirRows) {
  Row("X101", 5, "E10").IsM = true;
  FieldMapRow& id = Row("X101", 375, "E11");
  id.StartPos = 1;
  id.DataLen = 5;
  id.MaxLen = 8;
  FieldMapRow& lines = Row("X101", 20, "E13");
  lines.MutiLine = true;
  lines.MaxLen = 3;
  FieldMapRow& variant = Row("X101", 30, "E14");
  variant.ANo[0] = "E15.I";
  variant.ANo[1] = "E16.E";
  variant.MaxLen = 2;
  SaveRows();
  Header(11, std::string(25, '7'));
  Header(13, "AB\r\nABCD\r\n\r\nXY");
  Header(14, "14");
  Header(15, "15");
  Header(16, "LONG");
  ASSERT_TRUE(check->OpenFieldMap("X101"));

  EXPECT_FALSE(check->CheckField("X101005", false));
  EXPECT_NE(Text().find("[錯誤] (X101;E10;005) 欄位\n       資料：(空白)\n       此欄位必須有資料 !"),
            std::string::npos);
  // Key X101375 is taken 20 characters long whatever its row says.
  EXPECT_TRUE(check->CheckField("X101375", true));
  EXPECT_EQ(check->Record.ValueLines, std::vector<std::string>{std::string(20, '7')});
  // Without a row the key passes unread.
  EXPECT_TRUE(check->CheckField("X101999", true));
  EXPECT_TRUE(check->Record.ValueLines.empty());
  memo.Clear();
  // Lines are checked one by one and named by their number; blank lines go.
  EXPECT_TRUE(check->CheckField("X101020", false));
  EXPECT_EQ(check->Record.ValueLines, (std::vector<std::string>{"AB", "ABCD", "XY"}));
  EXPECT_NE(
      Text().find("[警告] (X101;第2行;E13;020) 欄位\n       資料：ABCD\n       此欄位的第 2 行資料太長"),
      std::string::npos);
  // The alternative of the key's selector replaces the reference; the default selector is the file's type.
  EXPECT_TRUE(check->CheckField("X101030.I", true));
  EXPECT_EQ(check->Record.FNo, "E15");
  EXPECT_FALSE(check->CheckField("X101030", true));
  EXPECT_EQ(check->Record.FNo, "E16");
  // A line index reads that line only.
  EXPECT_TRUE(check->CheckField("X101020..2", false));
  EXPECT_EQ(check->Record.ValueLines, std::vector<std::string>{"ABCD"});
}

TEST_F(FieldMapCheckTest, PreparedValuesOfTheTypes) {
  struct Case {
    const char* Type;
    const char* Value;
    const char* Shown;  // the value line of the finding (UTF-8)
  } cases[] = {
      // A 15-character declaration number keeping 12 characters gets its two blanks back.
      {"K", "AA BB 1234 5678", "AA  BB12345678"},
      {"K", "AA BB 1234 56789", "AABB123456789"},
      {"C", "0101.21-00.00A", "0101210000A"},
  };
  Row("X201", 10, "E20", "K");
  Row("X201", 11, "E21", "C");
  SaveRows();
  TableDef codes;
  codes.Name = "VYR01";
  codes.Field("Code", FieldKind::String, 2);
  db->CreateTable(codes);
  codes.Name = "VYR02";
  codes.Field("IEType", FieldKind::String, 1);
  db->CreateTable(codes);
  const MainDeclNoCodeTables tables;
  check->Services.DeclNoTables = &tables;
  ASSERT_TRUE(check->OpenFieldMap("X201"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Value);
    memo.Clear();
    const bool declNo = std::string(c.Type) == "K";
    Header(declNo ? 20 : 21, c.Value);
    EXPECT_FALSE(check->CheckField(declNo ? "X201010" : "X201011", false));
    EXPECT_NE(Text().find(std::string("       資料：") + c.Shown + "\n"), std::string::npos) << Text();
  }
}

// Item blocks of a certificate of origin: headings and notes are marked, the
// rows after the first total row join the total block, and the blocks run
// from a heading over its item to the row before the next mark.
TEST_F(FieldMapCheckTest, ItemTableIsMarkedAndWalkedInBlocks) {
  Row("X101", 275, "X1");
  Row("X101", 280, "X3");
  Row("X101", 285, "X4");
  Row("X101", 315, "X5");
  SaveRows();
  Body({
      {"", "", "ITEM NAMES"},       // 1: heading (nothing counted, no item)
      {"1", "", "", "", "5 PCS"},   // 2: item 1
      {"", "", "", "", "3 PCS"},    // 3: note (a count without mark)
      {"B", "", "", "HEAD2"},       // 4: heading ends item 1
      {"2", "", "NAME2", "SPEC2"},  // 5: item 2
      {"T"},                        // 6: total block
      {"", "", "TOTAL"},            // 7: joins the total block
  });
  check->CertType = "09";
  ASSERT_TRUE(check->OpenFieldMap("X101"));
  ASSERT_EQ(check->PrepareItemTable("F1", "eTrade", "X101"), 0);
  EXPECT_EQ(Column("F1"), (std::vector<std::string>{"B", "1", "N", "B", "2", "T", "T"}));
  // A "09" certificate gathers the item's names into an empty heading column only.
  EXPECT_EQ(Column("F3")[3], "NAME2");
  EXPECT_EQ(Column("F4")[3], "HEAD2");

  std::vector<std::array<int, 3>> blocks;
  for (check->NextItemBlock(); check->BlockFirst != -1; check->NextItemBlock()) {
    blocks.push_back({check->BlockFirst, check->BlockItem, check->BlockLast});
    EXPECT_TRUE(check->CheckField("X101275", false));
    if (!check->MovePastBlock()) break;
  }
  EXPECT_EQ(blocks, (std::vector<std::array<int, 3>>{{1, 2, 2}, {3, 3, 3}, {4, 5, 5}}));
  EXPECT_EQ(memo.CurrentItemNo, "2");
  check->ReleaseItemTable("F1");
}

TEST_F(FieldMapCheckTest, TotalRowsAndTheLastBlock) {
  // With more than 50 rows the total block is searched from 40 rows before the end.
  std::vector<std::vector<std::string>> rows;
  for (int i = 1; i <= 60; ++i) rows.push_back({i == 55 ? "T" : (i % 2 ? std::to_string(i) : "")});
  Body(rows);
  ASSERT_TRUE(check->OpenFieldMap("X401"));
  ASSERT_EQ(check->PrepareItemTable("F1", "eTrade", "X401"), 0);
  const std::vector<std::string> marks = Column("F1");
  for (int i = 55; i <= 60; ++i) EXPECT_EQ(marks[static_cast<std::size_t>(i - 1)], "T") << i;
  EXPECT_EQ(marks[52], "53");

  // Without a total row the last item runs to the last row.
  FindDatabase(Global.WorkDataPath)->EmptyTable("eTrade");
  Body({{"1"}, {""}, {"2"}, {""}, {""}});
  ASSERT_EQ(check->PrepareItemTable("F1", "eTrade", "X401"), 0);
  check->NextItemBlock();
  ASSERT_TRUE(check->MovePastBlock());
  check->NextItemBlock();
  EXPECT_EQ((std::array<int, 3>{check->BlockFirst, check->BlockItem, check->BlockLast}),
            (std::array<int, 3>{3, 3, 5}));
  EXPECT_FALSE(check->MovePastBlock());
}

TEST_F(FieldMapCheckTest, ItemTableFailuresEndTheItemChecks) {
  ASSERT_TRUE(check->OpenFieldMap("X101"));
  ASSERT_EQ(check->PrepareItemTable("F1", "eTrade", "X101"), -1);
  EXPECT_NE(Text().find("[錯誤] (X101;表身) 貨品明細資料\n       資料：(空白)\n       沒有貨品明細資料 !"),
            std::string::npos)
      << Text();
  memo.Clear();
  EXPECT_EQ(check->PrepareItemTable("F1", "Packing", "X101"), -1);
  EXPECT_NE(Text().find("找不到 Packing 資料庫 !"), std::string::npos);
}

// An item field other than the row marks is checked on a copy without blank
// items, made in the library folder and deleted afterwards.
TEST_F(FieldMapCheckTest, ItemCopyWithoutBlankItems) {
  Body({{"1", "A"}, {"2", ""}, {"3", "C"}});
  ASSERT_TRUE(check->OpenFieldMap("X301"));
  ASSERT_EQ(check->PrepareItemTable("F2", "eTrade", "X301"), 0);
  int items = 0;
  for (check->NextItemBlock(); check->BlockFirst != -1; check->NextItemBlock()) {
    ++items;
    if (!check->MovePastBlock()) break;
  }
  EXPECT_EQ(items, 2);
  EXPECT_TRUE(FindDatabase(Global.WorkLibraryPath)->TableExists("eTrade"));
  check->ReleaseItemTable("F2");
  EXPECT_FALSE(FindDatabase(Global.WorkLibraryPath)->TableExists("eTrade"));
  EXPECT_EQ(Column("F1").size(), 3u);
}

TEST_F(FieldMapCheckTest, SmallChecksOfTheValidators) {
  EXPECT_TRUE(check->CheckDeclItemNo("N"));
  EXPECT_TRUE(check->CheckDeclItemNo("12"));
  EXPECT_FALSE(check->CheckDeclItemNo(""));
  EXPECT_NE(
      Text().find("       [項次]欄必須填上正確的報單項次號碼。\n       若確實沒有報單項次號碼，請填入 N。"),
      std::string::npos);
  EXPECT_TRUE(check->CheckIDNoByKindCode("999", "anything"));
  EXPECT_FALSE(check->CheckIDNoByKindCode("58", "12345678"));
  EXPECT_FALSE(check->CheckIDNoByKindCode("3", "123"));
  EXPECT_TRUE(memo.WarningFound);
}

// The installed hook checks a key of the open data file against the map.
TEST_F(FieldMapCheckTest, HookChecksTheOpenDataFile) {
  Row("X301", 5, "E10").IsM = true;
  SaveRows();
  InstallFieldMapCheck();
  const auto& hook = HooksOf<ETradeCheckHooks>().Installed().CheckField;
  memo.WarningFound = true;
  EXPECT_FALSE(hook("X301005", true, true, memo));
  EXPECT_TRUE(memo.ErrorFound);
  EXPECT_TRUE(memo.WarningFound);  // the flags of the running check stay
  Header(10, "ok");
  EXPECT_TRUE(hook("X301005", true, true, memo));
  InstallHook(&ETradeCheckHooks::CheckField, {});
}

}  // namespace
}  // namespace vyr::test
