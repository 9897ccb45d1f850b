/*
 * Checks several converters and prompts: captions and filters for the declaration type, grid
 * columns, field values fitted to a length, CSV text, check messages and questions about read-only
 * files. The caption, filter and prompt tests also depend on flags in Global that change from step
 * to step, so the order within a test matters. Program texts are Big5, which is why literals are
 * converted before comparing, but the message texts recorded by ui are UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/FieldValueConversion.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/declaration/IETypeCaptions.h"
#include "common/files/FileTests.h"
#include "common/forms/GridColumns.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class IETypeCaptionsTest : public test::ProgramTest {
 protected:
  // A registry row with the given type and side, in edit mode.
  Table& Row(const std::string& type, const std::string& side) {
    // The table is made on the first call; later calls overwrite the same record, so a reference
    // from an earlier call shows the newest values.
    if (!row_.Active()) {
      TableDef def;
      def.Name = "Reg";
      def.Field("IEType", FieldKind::String, 1).Field("SeaAir", FieldKind::String, 1);
      test::CreateWorkTable(Folder(), def);
      row_.SetTableName("Reg");
      row_.SetDatabaseName(Folder());
      row_.Open();
      row_.Append();
    }
    row_.FieldByName("IEType").SetAsString(type);
    row_.FieldByName("SeaAir").SetAsString(side);
    return row_;
  }
  Table row_;
};

TEST_F(IETypeCaptionsTest, Captions) {
  const std::pair<const char*, const char*> plain[] = {{"I", "進口"},     {"E", "出口"},     {"T", "轉運"},
                                                       {"Y", "進口快遞"}, {"X", "出口快遞"}, {"Q", "(Q)"},
                                                       {"", ""}};
  for (const auto& [code, caption] : plain) EXPECT_EQ(IETypeCaption(code), Utf8ToBig5(caption)) << code;
  // The old express setting shortens X to 快遞, but once sea and air are kept apart it no longer
  // affects this caption.
  Global.OldExpressType = true;
  EXPECT_EQ(IETypeCaption("X"), "快遞"_b5);

  Global.FileMgrHas.SeaAir = true;
  EXPECT_EQ(IETypeCaption("X"), "出口快遞"_b5);
  Global.OldExpressType = false;
  // The side is put in front of the type. An empty side leaves the plain caption, and an unknown
  // type or side gives the raw side text, as Q with S gives S.
  const std::tuple<const char*, const char*, const char*> split[] = {
      {"I", "S", "海運進口"}, {"T", "A", "空運轉運"}, {"Y", "S", "海進快遞"}, {"X", "A", "空出快遞"},
      {"E", "", "出口"},      {"Q", "S", "S"},        {"I", "Z", "Z"},
  };
  for (const auto& [type, side, caption] : split)
    EXPECT_EQ(SeaAirIETypeCaption(Row(type, side)), Utf8ToBig5(caption)) << type << side;

  SetIETypeFromCaption("空運出口"_b5, Row("", ""));
  EXPECT_EQ(row_.FieldByName("IEType").AsString(), "E");
  EXPECT_EQ(row_.FieldByName("SeaAir").AsString(), "A");
  // A bare code works in lower case too, and the side A left by the previous caption is cleared.
  // 海運快遞 names a side but neither import nor export, so the type ends empty.
  SetIETypeFromCaption("y", row_);
  EXPECT_EQ(row_.FieldByName("IEType").AsString(), "Y");
  EXPECT_EQ(row_.FieldByName("SeaAir").AsString(), "");
  SetIETypeFromCaption("海運快遞"_b5, row_);
  EXPECT_EQ(row_.FieldByName("IEType").AsString(), "");
  EXPECT_EQ(row_.FieldByName("SeaAir").AsString(), "S");
}

TEST_F(IETypeCaptionsTest, FilterIndexesAndConditions) {
  Global.FileMgrHas.SeaAir = true;
  Global.IEType = "E";
  // Index 4 means air import here, whatever the user's own type E. The condition also admits rows
  // whose side is null or equals iNoSeaAir, so records without a side are not lost.
  const IETypeCondition air = IETypeSqlCondition(4);
  EXPECT_EQ(
      air.Text,
      "  and (`IEType` = :iIETypeCond and ((`SeaAir` = :iSeaAirCond) or (`SeaAir` Is Null) or (`SeaAir` = "
      ":iNoSeaAir)))");
  EXPECT_EQ(air.Params[0].second, "I");
  EXPECT_EQ(air.Params[1].second, "A");
  EXPECT_TRUE(IETypeSqlCondition(0).Text.empty());
  Global.DataIEType = "T";
  Global.AirEdition = true;
  EXPECT_EQ(CurrentIETypeIndex(), 6);

  Global.FileMgrHas.SeaAir = false;
  Global.AirEdition = false;
  Global.OldExpressType = true;
  EXPECT_EQ(IETypeOfIndex(4, "I"), "X");
  EXPECT_EQ(IETypeSqlCondition(4).Params[0].second, "X");
  Global.DataIEType = "X";
  EXPECT_EQ(CurrentIETypeIndex(), 4);
  Global.DataIEType = "";
  EXPECT_EQ(CurrentIETypeIndex(), 2);  // the user's default type

  std::vector<std::string> combo;
  GridColumns columns{{"IEType", "", 64, 'L', {}}, {"OPName", "", 64, 'L', {}}};
  SetIETypePickList(&columns, &combo);
  EXPECT_EQ(combo, (std::vector<std::string>{"全部"_b5, "進口"_b5, "出口"_b5, "轉運"_b5, "快遞"_b5}));
  // 全部 is a filter choice and not a value for a row, so the column list leaves it out: 5 entries
  // become 4.
  EXPECT_EQ(columns[0].PickList.size(), 4u);
  const std::vector<std::string> operators{"全部"_b5, "ANN", "BOB"};
  SetOperatorPickList(&columns, &operators);
  EXPECT_EQ(columns[1].PickList, (std::vector<std::string>{"ANN", "BOB"}));
  EXPECT_EQ(IndexOfEDIMessage("E", {"NX5105 import", "NX5203 export"}, 0), 1);
  EXPECT_EQ(IndexOfEDIMessage("T", {"NX5105 import"}, 0), 0);
}

TEST(GridColumnsTest, TitlesAndWidths) {
  GridColumns columns{{"AppNo", "", 64, 'L', {}}, {"Note", "", 64, 'L', {}}};
  SetGridColumnTitle(columns, true, "AppNo", true, "R", "ABCDE");
  EXPECT_EQ(columns[0].Width, 48);
  EXPECT_EQ(columns[0].Alignment, 'R');
  SetGridColumnTitle(columns, true, "Note", true, "X", "ABCD");
  EXPECT_EQ(columns[1].Width, 64);
  EXPECT_EQ(columns[1].Title, "ABCD");
  DeleteGridColumnUnless(columns, false, "Note");
  EXPECT_EQ(FindGridColumn(columns, "Note"), -1);

  GridColumns wide{{"A", "", 300, 'L', {}}, {"B", "", 100, 'L', {}}};
  FitGridColumnWidths(350, wide);
  EXPECT_EQ(wide[0].Width, 214);  // 350 - 100 - 36
  EXPECT_EQ(wide[1].Width, 100);
  std::vector<std::string> fields{"AppNo", "NOTE"};
  DropDatasetField(fields, false, "note");
  EXPECT_EQ(fields, std::vector<std::string>{"AppNo"});
}

TEST(FieldValuesTest, ConvertValueForFieldType) {
  struct Case {
    const char* value;
    const char* type;
    const char* unitPosition;
    int length;
    int unitLength;
    const char* expected;
  };
  // Type A keeps the last 5 characters or pads on the left, and D turns 2026 into 2026 - 1911 =
  // 115. For R with a unit on the right, the unit takes 3 of the 12 places and the number is
  // right-aligned in the other 9, with a minus sign moved to the far left. ABC 12 under R is
  // passed on unchanged.
  const Case cases[] = {
      {"ABCDEFG", "A", "", 5, 0, "CDEFG"},
      {"AB", "A", "", 5, 0, "   AB"},
      {"  ab", "L", "", 5, 0, "ab"},
      {"ab", "C", "", 6, 0, "  ab"},
      {"2026/03/05", "D", "", 9, 0, "115/03/05"},
      {"12.5 KGS", "R", "R", 12, 3, "    12.50KGS"},
      {"-12.5 KGS", "R", "R", 12, 3, "-   12.50KGS"},
      {"ABC 12", "R", "", 10, 0, "ABC 12"},
      {"none", "R", "", 10, 0, "none"},
  };
  for (const Case& c : cases) {
    std::string result;
    ConvertValueForFieldType(c.value, c.type, c.unitPosition, "F5", "F1", c.length, c.unitLength, 2, false,
                             result);
    EXPECT_EQ(result, c.expected) << c.value << " " << c.type;
  }
  std::string mark;
  // With two equal field codes the value passes untouched; otherwise type A with length 5 would
  // pad T with four blanks.
  ConvertValueForFieldType("T", "A", "", "F1", "F1", 5, 0, 0, false, mark);
  EXPECT_EQ(mark, "T");
}

TEST(FieldValuesTest, CsvAndQuotes) {
  std::string result;
  CsvEscapeValue("00123", true, result);
  EXPECT_EQ(result, "'00123");
  CsvEscapeValue("0.5A", true, result);
  EXPECT_EQ(result, "0.5A");
  CsvEscapeValue("12\" pipe", false, result);
  EXPECT_EQ(result, "12\"\" pipe");
  // Positions count from 1: the semicolon inside the quotes is skipped and the one at 6 is found.
  // A result of 0 means none.
  EXPECT_EQ(PosOutsideQuotes(";", "\"a;b\";c"), 6);
  EXPECT_EQ(PosOutsideQuotes(";", "\"a;b\""), 0);
}

TEST(FieldValuesTest, CheckMessageAtCaret) {
  const std::vector<std::string> lines{"[錯誤] 稅則錯誤 (報單;第3項;CCCode)"_b5, "  details",
                                       "[警告] 金額 (報單;E10010;報單號碼)"_b5, "[警告] 件數 (裝箱;表身)"_b5,
                                       "[錯誤] 行 (報單;第2行;F5)"_b5};
  int item = 0, entry = 0;
  std::string part, field;
  EXPECT_EQ(ParseCheckMessageAtCaret(lines, 1, item, entry, part, field), mrYes);
  EXPECT_EQ(item, 3);
  EXPECT_EQ(part, "報單"_b5);
  EXPECT_EQ(field, "CCCode");
  EXPECT_EQ(ParseCheckMessageAtCaret(lines, 2, item, entry, part, field), mrYes);
  EXPECT_EQ(entry, 10010);
  EXPECT_EQ(ParseCheckMessageAtCaret(lines, 3, item, entry, part, field), mrYes);
  EXPECT_EQ(item, 1);
  EXPECT_EQ(field, "X1");
  EXPECT_EQ(ParseCheckMessageAtCaret(lines, 4, item, entry, part, field), mrYes);
  EXPECT_EQ(item, 100002);
  EXPECT_EQ(ParseCheckMessageAtCaret({"plain"}, 0, item, entry, part, field), 0);
}

class ReadOnlyPromptsTest : public test::ProgramTest {};

TEST_F(ReadOnlyPromptsTest, QuestionsForAReadOnlyFile) {
  const std::string path = WriteFile("A.DBD", std::string(10, 'x'));
  EXPECT_EQ(FileByteSize(path), 10);
  EXPECT_EQ(FileByteSize(Folder() + "none.DBD"), -1);
  int answer = 0;
  // A writable file needs no question: the result is false and the answer is mrCancel.
  EXPECT_FALSE(AskReadOnlyDataFileMode(path, answer));
  EXPECT_EQ(answer, mrCancel);
  EXPECT_FALSE(StopOnReadOnlyDataFile(Folder(), "A", 0));

  std::filesystem::permissions(ToFsPath(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::remove);
  WriteFile("A.User", "Computer=PC1\r\nUserName=BOB\r\n");
  EXPECT_EQ(ReadOnlyUserText(path), "是 BOB "_b5);
  // The name in the question comes from A.User beside the data file. The two calls read the answer
  // in opposite ways: StopOnReadOnlyDataFile returns true for mrNo, AskReadOnlyDataFileMode for
  // mrYes.
  ui->Answer(mrNo);
  EXPECT_TRUE(StopOnReadOnlyDataFile(Folder(), "A", 0));
  EXPECT_EQ(ui->Texts().back(),
            "檔案：" + Big5ToUtf8(path) + "\r\n此檔是唯讀的，可能是 BOB 正在使用。\r\n是否繼續讀入此檔 ?");
  ui->Answer(mrYes);
  EXPECT_TRUE(AskReadOnlyDataFileMode(path, answer));
  EXPECT_EQ(answer, mrYes);

  bool exists = false;
  EXPECT_FALSE(WarnReadOnlyDataFile(path, false, exists));
  EXPECT_TRUE(exists);
  Global.CanntGetReadOnly = true;
  EXPECT_TRUE(WarnReadOnlyDataFile(path, false, exists));
  // Write permission is given back because Windows refuses to delete a read-only file. A failed
  // EXPECT does not end the test, so this line is still reached.
  std::filesystem::permissions(ToFsPath(path), std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::add);
}

}  // namespace
}  // namespace vyr
