// A user's own new table: its field rows, their checks and the table made.
#include "dbadmin/NewTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Global.h"
#include "platform/db/Schema.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

// Follows a new table from typed text to its finished schema. Typed cells become type codes, sizes
// and key marks, the rows are checked, the name is resolved into a target, and CreateNewTable
// makes the table from target and rows. The target has to be resolved first, since that call fills
// in the database and table name. Questions and refusals reach the user as messages, which the
// tests read through ui.
class NewTableTest : public MainDatabaseTest {};

TEST_F(NewTableTest, TypedTypesAndKeys) {
  EXPECT_EQ(NewFieldTypeFromText("a"), "A");
  EXPECT_EQ(NewFieldTypeFromText("字串"_b5), "A");
  EXPECT_EQ(NewFieldTypeFromText("l"), "L");
  EXPECT_EQ(NewFieldTypeFromText("X"), "");
  EXPECT_EQ(NewFieldTypeCaption("Q"), "不明"_b5);
  // The size of a text is left at 0 for the row check to refuse, a memo is raised to at least 1,
  // and an integer has no size, so 40 becomes 0.
  EXPECT_EQ(NewFieldSizeForType("A", 0), 0);
  EXPECT_EQ(NewFieldSizeForType("M", -3), 1);
  EXPECT_EQ(NewFieldSizeForType("I", 40), 0);
  EXPECT_TRUE(NewFieldKeyFromText("t"));
  EXPECT_TRUE(NewFieldKeyFromText("是"_b5));
  EXPECT_FALSE(NewFieldKeyFromText("yes"));
}

TEST_F(NewTableTest, RowChecksNameTheFirstFault) {
  struct Case {
    std::vector<NewFieldRow> Rows;
    std::string Message;
    int Row;
  };
  const NewFieldRow good{"Code", "A", 10, true};
  // Row is the index, from 0, of the first row at fault, or -1 with an empty message when all
  // pass. Limits are tried on both sides for the name, 25 against 26 characters, and a repeated
  // name is reported at its second use, row 2.
  const std::vector<Case> cases = {
      {{good, {"", "A", 5, false}}, "欄位名稱不可為空白 !"_b5, 1},
      {{{std::string(25, 'F'), "I", 0, false}}, "", -1},
      {{{std::string(26, 'F'), "I", 0, false}}, "欄位名稱的長度不可大於 25 !"_b5, 0},
      {{{"F", "Q", 0, false}}, "資料型別錯誤 !"_b5, 0},
      {{{"F", "A", 0, false}}, "字串型態的資料長度需在 1 至 255 之間 !"_b5, 0},
      {{{"F", "A", 256, false}}, "字串型態的資料長度需在 1 至 255 之間 !"_b5, 0},
      {{{"F", "M", 241, false}}, "筆記型態的資料長度需在 1 至 240 之間 !"_b5, 0},
      {{{"名稱"_b5, "A", 5, false}}, "欄位名稱不可有中文字 !"_b5, 0},
      {{{"A`B", "A", 5, false}}, "欄位名稱 [A`B] 含有不可使用的字元 !"_b5, 0},
      {{good, {"Name", "A", 5, false}, {"Code", "I", 0, false}}, "欄位名稱 [Code] 重複 !"_b5, 2},
  };
  for (const Case& c : cases) {
    // The odd start value shows that the call sets row even when nothing is wrong.
    int row = 99;
    EXPECT_EQ(CheckNewTableRows(c.Rows, row), c.Message) << c.Message;
    EXPECT_EQ(row, c.Row) << c.Message;
  }
}

TEST_F(NewTableTest, TheKeyIsTheLeadingMarkedRowsAndTheTableIsMade) {
  const std::vector<NewFieldRow> rows = {
      {"Code", "A", 10, true}, {"Part", "I", 0, true},   {"Name", "A", 30, false}, {"Later", "D", 0, true},
      {"Note", "M", 0, false}, {"Price", "N", 0, false}, {"At", "T", 0, false},    {"Done", "L", 0, false}};
  NewTableTarget target;
  // The name is given without an ending: CreatedName gains .DB, while Table stays without it.
  ASSERT_TRUE(ResolveNewTableName(Global.DatabasePath + "Goods", target));
  EXPECT_EQ(target.CreatedName, Global.DatabasePath + "Goods.DB");
  EXPECT_EQ(target.DatabaseName, "") << "the database folder is the main database";
  EXPECT_EQ(target.Table, "Goods");
  ASSERT_TRUE(CreateNewTable(target, rows));
  const TableSchema schema = ReadTableSchema(*db, "Goods");
  // The key ends at the first unmarked row: Code and Part belong to it, Name stops it, and the
  // mark on Later has no effect.
  EXPECT_EQ(schema.PrimaryKey, (std::vector<std::string>{"Code", "Part"}));
  ASSERT_EQ(schema.Columns.size(), 8u);
  EXPECT_EQ(schema.Columns[2].Size, 30);
  EXPECT_EQ(schema.Columns[4].Kind, FieldKind::Memo);
  EXPECT_EQ(schema.Columns[7].Kind, FieldKind::Boolean);

  // A second time the user is asked before the table is replaced.
  ui->Answer(mrNo);
  EXPECT_FALSE(ResolveNewTableName("Goods.DB", target));
  EXPECT_EQ(ui->Messages().back().Text, "資料庫已經存在 !\r\n\r\n是否要覆寫此資料庫 ?");
}

TEST_F(NewTableTest, NamesThatCannotBeUsedAreRefused) {
  NewTableTarget target;
  EXPECT_FALSE(ResolveNewTableName("  ", target));
  EXPECT_FALSE(ResolveNewTableName(Folder() + "missing/Goods.DB", target));
  EXPECT_FALSE(ResolveNewTableName("Goods.TXT", target));
  EXPECT_FALSE(ResolveNewTableName("Go`ods.DB", target));
  // Each refused name brings exactly one message. ASSERT is needed because the lines below index
  // into the list.
  ASSERT_EQ(ui->Messages().size(), 4u);
  EXPECT_EQ(ui->Messages()[0].Text, "資料庫名稱要先輸入 !");
  // Messages are held as UTF-8 while paths are Big5, so the folder is converted before comparing.
  EXPECT_EQ(ui->Messages()[1].Text, "[" + Big5ToUtf8(Folder()) + "missing/] 資料夾不存在 !");
  EXPECT_EQ(ui->Messages()[3].Text, "資料庫名稱 [Go`ods] 含有不可使用的字元 !");

  Global.DatabaseMode = 1;
  ASSERT_TRUE(ResolveNewTableName("/data/Goods.DB", target));
  EXPECT_EQ(target.Table, "Goods");
  // In this mode the name stands without folder and ending, so both are dropped from the path and
  // from CreatedName.
  EXPECT_EQ(target.CreatedName, "Goods");
}

}  // namespace
}  // namespace vyr::test
