/*
 * Checks user report definitions and the user columns of FileXRep, for the most part on both
 * SQLite and MariaDB. A definition is imported from text lines, its items are read, export
 * positions and heading places are worked out on copies, and the Store calls write them back. User
 * columns pass CheckUserColumns before RebuildFileXRep alters the table, and the field lists of
 * custom reports then offer them. The column rules are tested without a database, since they work
 * on the rows alone.
 */
#include "filemgr/userreports/ReportDefinitionCommands.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/files/TextFiles.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/userreports/ReportDefinitionText.h"
#include "filemgr/userreports/ReportFieldLists.h"
#include "filemgr/userreports/ReportSettingsText.h"
#include "filemgr/userreports/ReportUserColumns.h"
#include "filemgr/userreports/UserReportFixture.h"
#include "filemgr/userreports/UserReportModel.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class ReportDefinitionCommandsTest : public test::UserReportRegistryTest {
 protected:
  std::vector<std::string> FileXRepColumns() {
    std::vector<std::string> names;
    // Describe may answer from a remembered schema, so that is dropped first; otherwise columns
    // added or removed by a rebuild could go unseen.
    db->ForgetSchema();
    for (const FieldDef& field : db->Describe("FileXRep").Fields) names.push_back(field.Name);
    return names;
  }
  static bool Has(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  }
};

TEST_P(ReportDefinitionCommandsTest, TheFieldListsOfferRegistryColumnsAndForCustomReportsTheUserColumns) {
  if (IsSkipped()) return;
  ASSERT_TRUE(RebuildFileXRep({{"E10012", "A", 3}, {"Total", "N", 0}, {"I4BI1S2W10", "M", 1}}).Done);
  MasterFormNames names;
  // The number after the E selects the form name: entry 10012 turns the column's caption into
  // "E10012 幣別".
  names.Entries[10012] = "幣別"_b5;
  const ReportFieldLists registry = BuildReportFieldLists(false, names);
  ASSERT_NE(registry.FindName("DetailNo"), nullptr);
  EXPECT_EQ(registry.FindName("DetailNo")->Kind, 'S');
  EXPECT_EQ(registry.FindName("AppNo")->ExportLength, kRegistryDeclNoWidth);
  EXPECT_EQ(registry.FindName("AppNo")->Kind, 'P');
  EXPECT_EQ(registry.FindName("TotalQTY")->ExportLength, 12);
  EXPECT_EQ(registry.FindName("Times"), nullptr);
  EXPECT_EQ(registry.FindName("ToDoList"), nullptr);
  // The column is in the table by now, but a list built with false leaves user columns out.
  EXPECT_EQ(registry.FindName("E10012"), nullptr);
  EXPECT_EQ(registry.FindCaption("客戶簡稱"_b5)->Name, "Customer");
  // A numeric entry is the field name, a blank and the caption. The user column Total has no
  // caption, so its entry further down is the bare name.
  EXPECT_TRUE(Has(registry.Numeric, "TotalQTY "_b5 + "總件數"_b5));

  const ReportFieldLists custom = BuildReportFieldLists(true, names);
  ASSERT_NE(custom.FindName("E10012"), nullptr);
  EXPECT_EQ(custom.FindName("E10012")->Caption, "E10012 幣別"_b5);
  EXPECT_TRUE(custom.FindName("E10012")->UserColumn);
  EXPECT_EQ(custom.FindName("I4BI1S2W10")->Kind, 'M');
  EXPECT_TRUE(Has(custom.Numeric, "Total"));
  // The item list draws pseudo fields green and user columns blue.
  EXPECT_EQ(ReportFieldInkOf(custom, "detailno"), ReportFieldInk::Pseudo);
  EXPECT_EQ(ReportFieldInkOf(custom, "E10012"), ReportFieldInk::UserColumn);
  EXPECT_EQ(ReportFieldInkOf(custom, "AppNo"), ReportFieldInk::Normal);
  EXPECT_EQ(ReportFieldInkOf(registry, "E10012"), ReportFieldInk::Normal);
}

TEST_P(ReportDefinitionCommandsTest, TheTextExportIsLaidOutSideBySideAndHeadingsArePlacedBeforeTheLayout) {
  if (IsSkipped()) return;
  const ReportFieldLists lists = BuildReportFieldLists(false, {});
  std::vector<ReportItemPlace> items(4);
  items[0].Seq = 10, items[0].FieldName = "DetailNo";
  items[1].Seq = 20, items[1].FieldName = "AppNo", items[1].Title = "報單號碼"_b5;
  items[2].Seq = 30, items[2].FieldName = "Customer", items[2].FullName = true, items[2].Title = "客戶"_b5;
  // An item of kind "2" takes no part in the export: 3 of the 4 items are laid out, and its
  // position 99 moves none of them.
  items[3].Seq = 40, items[3].FieldName = "DetailLabel", items[3].Kind = "2", items[3].ExportStartPos = 99;
  items[0].TitleLeft = 500;  // placed already: the others are not pushed past it
  const std::vector<ReportItemPlace> laid = AutoExportPositions(items, lists);
  ASSERT_EQ(laid.size(), 3u);
  // Each item starts one blank after the end of the one before. DetailNo is 5 wide and starts at
  // 1, so AppNo starts at 1 + 5 + 1 = 7, and Customer follows after AppNo's width and another
  // blank.
  EXPECT_EQ((std::vector<int>{laid[0].ExportStartPos, laid[1].ExportStartPos, laid[2].ExportStartPos}),
            (std::vector<int>{1, 7, 7 + kRegistryDeclNoWidth + 1}));
  EXPECT_EQ((std::vector<int>{laid[0].ExportDataLength, laid[1].ExportDataLength, laid[2].ExportDataLength}),
            (std::vector<int>{5, kRegistryDeclNoWidth, 40}));

  // An empty TitleLeft means not placed yet; from here on all four items are still to be placed.
  items[0].TitleLeft.reset();
  const std::vector<ReportItemPlace> placed = PlaceItemTitles(items, 80);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(*placed[0].TitleLeft, 2);  // DetailNo has no title: 11 further on
  EXPECT_EQ(*placed[1].TitleLeft, 13);
  // The title before it has four Chinese characters, which are 8 bytes in Big5 at 8 units each.
  // With 1 and the gap of 10 added, 13 + 64 + 1 + 10 gives 88.
  EXPECT_EQ(*placed[2].TitleLeft, 13 + 8 * 8 + 1 + 10);
  EXPECT_EQ(placed[2].TitleTop, 60);
  // The item of kind "2" does not continue the row of the others: it starts again at the left
  // edge, on a line of its own at the top.
  EXPECT_EQ(*placed[3].TitleLeft, 2);
  EXPECT_EQ(placed[3].TitleTop, 0);

  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("R")).Imported);
  std::vector<ReportItemPlace> stored = ReadReportItems("R");
  ASSERT_EQ(stored.size(), 4u);  // the drawn line is no item here
  std::string error;
  ASSERT_TRUE(StoreExportPositions("R", AutoExportPositions(stored, lists), error)) << error;
  // These places are worked out from the same first reading, whose items still carry the old
  // export positions. StoreTitlePlaces must therefore write the title places alone, or it would
  // undo the store before it.
  ASSERT_TRUE(StoreTitlePlaces("R", PlaceItemTitles(stored, 80), error)) << error;
  stored = ReadReportItems("R");
  EXPECT_EQ(stored[1].ExportStartPos, 7);
  // The third item is 12 wide, so with its blank the fourth starts 13 further on.
  EXPECT_EQ(stored[3].ExportStartPos, 7 + kRegistryDeclNoWidth + 1 + 13);
  EXPECT_EQ(*stored[0].TitleLeft, 2);
  EXPECT_EQ(stored[0].TitleTop, 60);
}

TEST(ReportUserColumnsTest, NamesTypesAndSizesAreCheckedBeforeAnyTableChange) {
  // The cases also fix the order of the checks. The second "Total" has a wrong type and repeats a
  // name, and the type is reported; "金額" gets the message on Chinese characters, not the one on
  // allowed characters. The limits are tried on both sides: 255 and 256 for A, 240 and 241 for M.
  const struct {
    UserColumnRow Row;
    const char* Message;  // empty: accepted
  } cases[] = {
      {{"", "A", 10}, "欄位名稱不可為空白 !"},
      {{"A2345678901234567890123456", "A", 10}, "欄位名稱的長度不可大於 25 !"},
      {{"Total", "X", 0}, "資料型別錯誤 !"},
      {{"E100", "A", 256}, "字串型態的資料長度需在 1 至 255 之間 !"},
      {{"E100", "M", 241}, "字串型態的資料長度需在 1 至 240 之間 !"},
      {{"金額", "N", 0}, "欄位名稱不可有中文字 !"},
      {{"E1;DROP", "A", 5}, "欄位名稱 [E1;DROP] 只可用英文字母、數字及底線，並以英文字母開頭 !"},
      {{"E1 X", "A", 5}, "欄位名稱 [E1 X] 只可用英文字母、數字及底線，並以英文字母開頭 !"},
      {{"E`1", "A", 5}, "欄位名稱 [E`1] 只可用英文字母、數字及底線，並以英文字母開頭 !"},
      {{"note", "A", 5}, "欄位名稱 [note] 和預設的欄位重複 !"},
      {{"E10012", "A", 255}, ""},
      {{"I4BI1S2W10", "M", 240}, ""},
  };
  for (const auto& c : cases) {
    UserColumnRow row = c.Row;
    row.Name = Utf8ToBig5(row.Name);
    // The row under test comes second, after a valid one, so a problem must name row 1; -1 means
    // that no row was refused.
    const UserColumnProblem problem = CheckUserColumns({{"Total", "N", 0}, row});
    EXPECT_EQ(Big5ToUtf8(problem.Message), c.Message) << Big5ToUtf8(row.Name);
    EXPECT_EQ(problem.Row, *c.Message ? 1 : -1);
  }
  // Names are compared without regard to capitals, and the message shows the spelling that came
  // first.
  EXPECT_EQ(CheckUserColumns({{"E100", "A", 5}, {"e100", "N", 0}}).Message, "欄位名稱 [E100] 重複 !"_b5);

  UserColumnRow memo{"M1", "", 0};
  // The type can be given as its Chinese word or as its letter in either case. The size is
  // adjusted with it: a memo without one gets 1, and a number drops its 30 to 0.
  SetUserColumnType(memo, "筆記"_b5);
  EXPECT_EQ(memo.Type, "M");
  EXPECT_EQ(memo.Size, 1);
  UserColumnRow number{"N1", "", 30};
  SetUserColumnType(number, "n");
  EXPECT_EQ(number.Type, "N");
  EXPECT_EQ(number.Size, 0);
  // An unknown type empties the field instead of keeping the old N.
  SetUserColumnType(number, "?");
  EXPECT_EQ(number.Type, "");
  EXPECT_EQ(UserColumnTypeWord("Q"), "不明"_b5);
}

TEST_P(ReportDefinitionCommandsTest, UserColumnsAreAddedChangedAndDroppedAndDataFileColumnsAskForARefill) {
  if (IsSkipped()) return;
  Query rows("");
  rows.SetSQL(
      "Insert Into `FileXRep` (`FilePath`, `FileName`, `OPName`, `LastTime`) Values ('/d/', 'F.DBD', 'A', "
      ":T)");
  // A filled LastTime marks the row as read. Whether a rebuild sets it to null shows whether the
  // row has to be filled again.
  rows.ParamByName("T").SetAsDateTime(EncodeDate(2026, 12, 1));
  rows.ExecSQL();
  const auto lastTimeIsNull = [&] {
    Query read("");
    read.SetSQL("Select `LastTime` From `FileXRep`");
    read.Open();
    return read.FieldByName("LastTime").IsNull();
  };

  const UserColumnRebuild first = RebuildFileXRep({{"Total", "N", 0}});
  ASSERT_TRUE(first.Done) << first.Error;
  EXPECT_EQ(first.Message, "增加 1 個欄位。\r\n"_b5);
  // Total is not a column filled from the data file, so adding it leaves the row's time alone.
  EXPECT_FALSE(lastTimeIsNull());

  const UserColumnRebuild second = RebuildFileXRep({{"Total", "I", 0}, {"E10022", "A", 12}});
  ASSERT_TRUE(second.Done) << second.Error;
  EXPECT_EQ(second.Message, "增加 1 個欄位。\r\n更改 1 個欄位。\r\n"_b5);
  EXPECT_TRUE(second.Refill);
  EXPECT_TRUE(lastTimeIsNull());

  // The list is the full set wanted and not a set of additions: Total is missing from it and is
  // dropped, while E10022 grows from 12 to 20.
  const UserColumnRebuild third = RebuildFileXRep({{"E10022", "A", 20}});
  ASSERT_TRUE(third.Done) << third.Error;
  EXPECT_EQ(third.Message, "更改 1 個欄位。\r\n刪除 1 個欄位。\r\n"_b5);
  EXPECT_FALSE(Has(FileXRepColumns(), "Total"));
  EXPECT_EQ(LoadUserColumns().size(), 1u);
  EXPECT_EQ(LoadUserColumns()[0].Size, 20);
  EXPECT_EQ(RebuildFileXRep({{"E10022", "A", 20}}).Message, "沒有改變資料結構。"_b5);

  // A registry column without a caption is no user column either.
  EXPECT_EQ(CheckUserColumns({{"NetWeight", "N", 0}}).Message, "欄位名稱 [NetWeight] 和預設的欄位重複 !"_b5);
  const std::vector<std::string> before = FileXRepColumns();
  // The first column is in order and the second is not. The list is refused as a whole, and the
  // table keeps exactly the columns it had.
  const UserColumnRebuild refused = RebuildFileXRep({{"E10022", "A", 20}, {"X;Y", "A", 5}});
  EXPECT_FALSE(refused.Done);
  EXPECT_EQ(refused.Problem.Row, 1);
  EXPECT_EQ(FileXRepColumns(), before);
  EXPECT_TRUE(RebuildFileXRep({}).Done);  // an empty list leaves the table
  EXPECT_EQ(FileXRepColumns(), before);
}

TEST_P(ReportDefinitionCommandsTest, AnExportedDefinitionFileImportsAgainAndCustomPaperDefaultsToA4) {
  if (IsSkipped()) return;
  ASSERT_TRUE(ImportUserReportLines(test::ListReportText("R")).Imported);
  const std::string file = Folder() + "r.txt";
  std::string error;
  ASSERT_TRUE(ExportUserReportFile("R", file, error)) << error;
  // Kept before the report is deleted, as the text to compare with. Once it is gone, the report
  // can come back only from the file.
  const std::vector<std::string> exported = ExportUserReportLines("R");
  ASSERT_TRUE(DeleteUserReport("R"));
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadTextLines(file, lines));
  ASSERT_TRUE(ImportUserReportLines(lines).Imported);
  EXPECT_EQ(ExportUserReportLines("R"), exported);
  // A report that does not exist makes the export fail.
  EXPECT_FALSE(ExportUserReportFile("Nothing", Folder() + "n.txt", error));

  // The settings have no [PaperSize] section, so the size falls back to 210x297.
  const ReportPaperMm start = ReportCustomPaper("[Formular]\r\nF000=x\r\n");
  EXPECT_EQ(PaperSizeText(start.Width) + "x" + PaperSizeText(start.Height), "210x297");
  double width = 0;
  EXPECT_FALSE(ReadPaperSizeText("abc", width));
  ASSERT_TRUE(ReadPaperSizeText(" 215.9 ", width));
  // The stored Width=1 is replaced and the missing Height added, while the [Formular] section
  // stays as it was. The blanks around " 215.9 " were already dropped when the text was read.
  const std::string settings =
      WriteCustomPaper("[Formular]\r\nF000=x\r\n[PaperSize]\r\nWidth=1\r\n", width, 279.4);
  EXPECT_EQ(settings, "[Formular]\r\nF000=x\r\n\r\n[PaperSize]\r\nWidth=215.9\r\nHeight=279.4\r\n");
  EXPECT_EQ(SettingsValue(WriteExcelPosition(settings, "TitleHRow", 3), "TitleHRow"), "3");
}

// Runs each TEST_P above once for either engine.
INSTANTIATE_TEST_SUITE_P(Engines, ReportDefinitionCommandsTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
