// Master-form files built byte by byte, field by field, without the layout
// tables of the reader and writer, so that a field out of place, a wrong
// encoding or a wrong format date in the layout shows up here.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "ContainerBytes.h"
#include "MasterFormFixtures.h"
#include "common/Global.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/system/FileSystem.h"
#include "support/Big5Samples.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using test::Bytes;

using test::kGongNeng;
using test::kMingTi;
using test::kXuKe;
using test::kYi;

class MasterFormGoldenBytesTest : public test::ProgramTest {
 protected:
  std::string Sub(const std::string& name) {
    const std::string folder = Folder() + name + "/";
    fs::create_directories(ToFsPath(folder));
    return folder;
  }
  std::string WriteFile(const std::string& name, const std::string& bytes) {
    const std::string path = Folder() + name;
    std::ofstream(ToFsPath(path), std::ios::binary) << bytes;
    return path;
  }
};

// One form, two entries (one without and one with its look-up group), one
// body field, an item that ends at the end marker, a form field written in
// full, a block and a code, at the newest format date.
std::string NewestFile() {
  Bytes b;
  b.Str("MORVEKTBL").Str("1060615");
  // CB20
  b.Int(1);
  b.Int(30100).Str(kXuKe).Str("desc").Str("A").Dbl(21.0).Dbl(29.5).Dbl(10.5);
  b.Str("1").Str("2").Str("3").Str("2").Dbl(0.5).Dbl(0.25).Dbl(1.5).Dbl(1.25);
  b.Byte(true).Byte(false).Int(30101).Str("NEXT").Dbl(8.0).Str("LIB").Str("SUB").Str("XLS").Byte(true);
  b.NullBool();                                                       // Continued
  b.NBool(true).NBool(false).NBool(true);                             // PMValue, NotSpace, AddBySEQ
  b.NBool(false).NBool(true).NBool(false);                            // AddBrand, AddModelNo, AddSpecific
  b.NBool(false).NBool(true).NBool(false);                            // AddGoodsNo, AddCountry, AddOrgName
  b.NBool(false).NBool(true);                                         // AddDeclNo, AddBondedNo
  b.NBool(false).NBool(false).NBool(false).NBool(false).NBool(true);  // CombineA..E
  b.NBool(true).NBool(false);                                         // vLinePos, AddDashLine
  b.NBool(false).NBool(true).NBool(false);                            // ToNext, SpaceLine, BSpaceLine
  b.NBool(false).NBool(true);                                         // UseDeclQty, Print1Line
  b.Int(2).Int(3).Int(1).Int(4).Int(5);                               // AddItemLineNo .. NullCondition
  b.Dbl(0.4).Byte(false).Byte(true);                                  // LineHeight, PrintTotal, PrintV
  b.Str("").Str(kMingTi).Int(12).Str("n" + kYi);
  // CB21
  b.Int(2);
  b.Int(30001).Str(kGongNeng).Str("C").Int(20).Int(1).Byte(true).Byte(false);
  b.Str("N").Str("N").Str("").Str("N");  // no look-up group
  b.Int(30002).Str("");
  b.Int(30002).Str(kYi).Str("").Int(10).Int(0).Byte(false).Byte(true);
  b.Str("").Str("").Str("").Str("L");
  b.Str("VYR125").Str("Code").Str("Name").Int(30001);
  for (int n = 2; n <= 12; ++n) b.Str("").Int(0);
  b.Int(30002).Str(kXuKe);
  // CB22
  b.Int(1);
  b.Str("X").Int(300).Str(kGongNeng).Int(10).Int(80).Int(0).Str("").Str("").Int(2).Str("N").Str("S");
  b.Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Int(7).Int(8);  // transfer group
  b.Int(300).Str("").Byte(false);                             // SourceNo, LogicCheckMode, Hide
  b.Byte(true).Byte(false).Byte(true).Byte(false);            // SubTotal, SumLine, Unicode, UseDOZ
  b.Byte(false).Byte(false).Byte(true).Byte(false).Byte(false);
  b.Byte(true).Byte(true);  // CopyClear, SumField
  b.Str("N").Str("").Str("N").Str("");
  // CB23: the reader numbers the items 10, 20, ...; the writer writes that number.
  b.Int(1);
  b.Int(30100).Int(10).Int(30001).Str(kGongNeng).Str("E").Int(0).Dbl(1.0).Dbl(2.0).Dbl(3.0).Dbl(0.5);
  b.Str("").Str("L").Byte(false).Byte(true).Byte(false).Byte(false).Byte(true).Str("_").Str("NoMore");
  // CB24
  b.Int(1);
  b.Int(30100).Int(30001).Int(10).Str("X").Int(300).Str(kXuKe).Byte(false).Dbl(1.5).Int(2).Int(3).Dbl(4.5);
  b.Int(2).Dbl(5.5).Int(6).Int(7).Byte(true).Byte(false).Byte(false).Int(8);
  b.Str("").Str("R").Byte(true).Str("B").Int(9).Str("3");
  b.Str(kMingTi).Int(10).Int(1).Int(255).Int(11).Int(12).Int(13).Str("##").Str(kGongNeng);
  // CB25
  b.Int(1);
  b.Str("B1").Int(3).Str("abc").Str("");
  // CB2F0: the description is not taken from the file, so it is written empty.
  b.Int(1);
  b.Str("ZZ01").Str("A").Str("").Str("X").Int(300).Byte(true);
  return b.Text();
}

TEST_F(MasterFormGoldenBytesTest, NewestFormatReadsIntoRowsAndWritesBackTheSameBytes) {
  const std::string bytes = NewestFile();
  const std::string file = WriteFile("GOLDEN.DBT", bytes);
  const std::string folder = Sub("golden");
  CreateDBTTables(folder);
  ASSERT_TRUE(ReadDBTFile(file, folder, false, false));
  EXPECT_EQ(Global.MasterFormFormatDate, "1060615");

  for (const char* table : {"CB20", "CB22", "CB23", "CB24", "CB25", "CB2F0"})
    EXPECT_EQ(test::RowCount(folder, table), 1) << table;
  EXPECT_EQ(test::RowCount(folder, "CB21"), 2);
  auto form = [&](const char* column) { return test::RowValue(folder, "CB20", "FormNo", {30100}, column); };
  EXPECT_EQ(form("FormName"), Variant(kXuKe));
  EXPECT_EQ(form("Class"), Variant("A"));
  EXPECT_EQ(form("FormHeight").AsFloat(), 29.5);
  EXPECT_EQ(form("BodyPrintMode"), Variant("2"));
  EXPECT_EQ(form("BVOffset").AsFloat(), 1.25);
  EXPECT_EQ(form("NextFormNo"), Variant(30101));
  EXPECT_EQ(form("ExcelDBName"), Variant("XLS"));
  EXPECT_TRUE(form("Continued").IsNull());
  EXPECT_EQ(form("AddBySEQ"), Variant(true));
  EXPECT_EQ(form("AddCountry"), Variant(true));
  EXPECT_EQ(form("AddBondedNo"), Variant(true));
  EXPECT_EQ(form("CombineD"), Variant(false));
  EXPECT_EQ(form("CombineE"), Variant(true));
  EXPECT_EQ(form("vLinePos"), Variant(true));
  EXPECT_EQ(form("SpaceLine"), Variant(true));
  EXPECT_EQ(form("Print1Line"), Variant(true));
  EXPECT_EQ(form("PrintLines"), Variant(4));
  EXPECT_EQ(form("NullCondition"), Variant(5));
  EXPECT_EQ(form("PrintTotal"), Variant(false));
  EXPECT_TRUE(form("ImageFile").IsNull());
  EXPECT_EQ(form("FontName"), Variant(kMingTi));
  EXPECT_EQ(form("FontSize"), Variant(12));
  EXPECT_EQ(form("Note"), Variant("n" + kYi));

  EXPECT_EQ(test::RowValue(folder, "CB21", "EntryNo", {30001}, "EntryName"), Variant(kGongNeng));
  EXPECT_EQ(test::RowValue(folder, "CB21", "EntryNo", {30001}, "CopyClear"), Variant(true));
  EXPECT_EQ(test::RowValue(folder, "CB21", "EntryNo", {30001}, "SourceNo"), Variant(30002));
  EXPECT_TRUE(test::RowValue(folder, "CB21", "EntryNo", {30001}, "LookupTable").IsNull());
  EXPECT_EQ(test::RowValue(folder, "CB21", "EntryNo", {30002}, "CopyDo"), Variant(true));
  EXPECT_EQ(test::RowValue(folder, "CB21", "EntryNo", {30002}, "LookupField"), Variant("Code"));
  EXPECT_EQ(test::RowValue(folder, "CB21", "EntryNo", {30002}, "ListEntryNo1"), Variant(30001));
  EXPECT_TRUE(test::RowValue(folder, "CB21", "EntryNo", {30002}, "ListEntryNo2").IsNull());
  EXPECT_EQ(test::RowValue(folder, "CB21", "EntryNo", {30002}, "Note"), Variant(kXuKe));

  auto field = [&](const char* column) {
    return test::RowValue(folder, "CB22", "Type;FieldNo", {"X", 300}, column);
  };
  EXPECT_EQ(field("FieldName"), Variant(kGongNeng));
  EXPECT_EQ(field("GridWidth"), Variant(80));
  EXPECT_EQ(field("SumMode"), Variant("S"));
  EXPECT_EQ(field("TransferNo"), Variant(1));
  EXPECT_EQ(field("ToT3rdNo"), Variant(8));
  EXPECT_EQ(field("SumLine"), Variant(false));
  EXPECT_EQ(field("Unicode"), Variant(true));
  EXPECT_EQ(field("UseDOZ"), Variant(false));
  EXPECT_EQ(field("ExitCopy"), Variant(true));
  EXPECT_EQ(field("SumField"), Variant(true));

  EXPECT_EQ(test::RowValue(folder, "CB23", "FormNo;SEQ", {30100, 10}, "Character"), Variant("_"));
  EXPECT_EQ(test::RowValue(folder, "CB23", "FormNo;SEQ", {30100, 10}, "IsM"), Variant(true));
  EXPECT_TRUE(test::RowValue(folder, "CB23", "FormNo;SEQ", {30100, 10}, "FontName").IsNull());
  auto placed = [&](const char* column) {
    return test::RowValue(folder, "CB24", "FormNo;EntryNo;SEQ", {30100, 30001, 10}, column);
  };
  EXPECT_EQ(placed("IsEdit"), Variant(false));
  EXPECT_EQ(placed("VLine"), Variant(2));
  EXPECT_EQ(placed("PrintDec"), Variant(2));
  EXPECT_EQ(placed("PrintHeight"), Variant(6));
  EXPECT_EQ(placed("WordWrap"), Variant(true));
  EXPECT_EQ(placed("Underline"), Variant(false));
  EXPECT_EQ(placed("LineWidth"), Variant(8));
  EXPECT_EQ(placed("Part"), Variant("B"));
  EXPECT_EQ(placed("Condition"), Variant("3"));
  EXPECT_EQ(placed("FontColor"), Variant(255));
  EXPECT_EQ(placed("PrintNo"), Variant(13));
  EXPECT_EQ(placed("Mask"), Variant("##"));
  EXPECT_EQ(placed("Note"), Variant(kGongNeng));
  EXPECT_EQ(test::RowValue(folder, "CB25", "BlockName", {"B1"}, "Memo"), Variant("abc"));
  EXPECT_EQ(test::RowValue(folder, "CB2F0", "Code", {"ZZ01"}, "FieldNo"), Variant(300));

  const std::string written = Folder() + "WRITTEN.DBT";
  ASSERT_TRUE(SaveDBTFile(folder, written, false));
  EXPECT_EQ(test::FileBytes(written), bytes);
}

// At 0900709 every field of a later date is missing from the records; the
// reader gives those columns their values for old files.
TEST_F(MasterFormGoldenBytesTest, OlderFormatDateLacksTheNewerFields) {
  Bytes b;
  b.Str("MORVEKTBL").Str("0900709");
  // CB20: no Class, ExcelDBName, switches after PMValue, PrintLines or PrintV.
  b.Int(1);
  b.Int(30100).Str(kXuKe).Str("desc").Dbl(21.0).Dbl(29.5).Dbl(10.5);
  b.Str("1").Str("2").Str("3").Str("").Dbl(0.5).Dbl(0.25).Dbl(1.5).Dbl(1.25);
  b.Byte(true).Byte(false).Int(0).Str("").Dbl(0).Str("").Str("SUB").Byte(true);
  b.NBool(true).NBool(true);      // Continued, PMValue
  b.Int(2).Int(3).Int(4).Int(5);  // AddItemLineNo, AddBodyLineNo, SpaceLines, NullCondition
  b.Dbl(0.4).Byte(false);         // LineHeight, PrintTotal
  b.Str("").Str(kMingTi).Int(12).Str("");
  b.Int(0);  // CB21
  // CB22: one combined transfer number; no Unicode, CopyClear or SumField.
  b.Int(1);
  b.Str("I").Int(5).Str(kGongNeng).Int(10).Int(80).Int(0).Str("").Str("").Int(2).Str("").Str("");
  b.Int(2003).Int(5).Str("").Byte(false);
  b.Byte(true).Byte(false).Byte(false);  // SubTotal, SumLine, UseDOZ
  b.Byte(false).Byte(false).Byte(false).Byte(false).Byte(false);
  b.Str("N").Str("").Str("N").Str("");
  b.Int(0);  // CB23
  // CB24: no print width block, PrintLines, FixField, Condition, picture size, PrintNo or Mask.
  b.Int(1);
  b.Int(30100).Int(30001).Int(10).Str("I").Int(4).Str(kXuKe).Byte(false).Dbl(1.5).Int(0).Int(3).Dbl(4.5);
  b.Int(2).Str("").Str("R").Str("B");
  b.Str("").Int(0).Int(0).Int(0).Str("");
  b.Int(0).Int(0);  // CB25, CB2F0
  const std::string file = WriteFile("OLD.DBT", b.Text());
  const std::string folder = Sub("old");
  CreateDBTTables(folder);
  ASSERT_TRUE(ReadDBTFile(file, folder, false, false));
  EXPECT_EQ(Global.MasterFormFormatDate, "0900709");

  auto form = [&](const char* column) { return test::RowValue(folder, "CB20", "FormNo", {30100}, column); };
  EXPECT_EQ(form("FormDesc"), Variant("desc"));
  EXPECT_EQ(form("Class"), Variant("\xbc\xd0\xb7\xc7"));  // 標準
  EXPECT_EQ(form("BodyPrintMode"), Variant("1"));
  EXPECT_EQ(form("SubFormName"), Variant("SUB"));
  EXPECT_TRUE(form("ExcelDBName").IsNull());
  EXPECT_EQ(form("Continued"), Variant(true));
  EXPECT_EQ(form("PMValue"), Variant(true));
  EXPECT_EQ(form("NotSpace"), Variant(false));
  EXPECT_EQ(form("CombineD"), Variant(true));
  EXPECT_EQ(form("AddOrgName"), Variant(false));
  EXPECT_EQ(form("SpaceLines"), Variant(4));
  EXPECT_TRUE(form("PrintLines").IsNull());
  EXPECT_EQ(form("NullCondition"), Variant(5));
  EXPECT_EQ(form("PrintTotal"), Variant(false));
  EXPECT_EQ(form("PrintV"), Variant(true));
  EXPECT_EQ(form("FontSize"), Variant(12));

  auto field = [&](const char* column) {
    return test::RowValue(folder, "CB22", "Type;FieldNo", {"I", 5}, column);
  };
  EXPECT_EQ(field("GridWidth"), Variant(80));
  EXPECT_EQ(field("TransferNo"), Variant(3));
  EXPECT_EQ(field("Transfer2ndNo"), Variant(2));
  EXPECT_TRUE(field("ToX1stNo").IsNull());
  EXPECT_EQ(field("SubTotal"), Variant(true));
  EXPECT_EQ(field("Unicode"), Variant(false));
  EXPECT_EQ(field("CopyClear"), Variant(false));
  EXPECT_EQ(field("SumField"), Variant(true));

  auto placed = [&](const char* column) {
    return test::RowValue(folder, "CB24", "FormNo;EntryNo;SEQ", {30100, 30001, 10}, column);
  };
  EXPECT_EQ(placed("VLine"), Variant(1));
  EXPECT_EQ(placed("PrintDec"), Variant(2));
  EXPECT_EQ(placed("HPos").AsFloat(), 4.5);
  EXPECT_TRUE(placed("PrintWidth").IsNull());
  EXPECT_EQ(placed("WordWrap"), Variant(false));
  EXPECT_EQ(placed("Underline"), Variant(true));
  EXPECT_EQ(placed("IsM"), Variant(false));
  EXPECT_EQ(placed("PrintLines"), Variant(true));
  EXPECT_EQ(placed("Part"), Variant("B"));
  EXPECT_TRUE(placed("FixField").IsNull());
  EXPECT_TRUE(placed("PrintNo").IsNull());
  EXPECT_TRUE(placed("Mask").IsNull());
}

// Before 0900206 the look-up group of an entry is always there, with six
// pairs and only positive entry numbers taken; up to 0940404 the ten renamed
// switches carry their former codes. A memo of 2049 bytes is two pieces.
TEST_F(MasterFormGoldenBytesTest, OldLookupGroupFormerSwitchCodesAndMemoPieces) {
  Bytes b;
  b.Str("MORVEKTBL").Str("0900101");
  b.Int(0);  // CB20
  b.Int(1);  // CB21: no CopyClear or CopyDo yet
  b.Int(30001).Str(kGongNeng).Str("C").Int(20).Int(0).Str("").Str("2").Str("#1").Str("N");
  b.Str("VYR125").Str("Code").Str("Name").Int(-5).Str("Unit").Int(30003);
  for (int n = 3; n <= 6; ++n) b.Str("").Int(0);
  b.Int(30001).Str("");    // SourceNo, Note
  b.Int(0).Int(0).Int(0);  // CB22, CB23, CB24
  b.Int(1);                // CB25
  b.Str("FORMULA1").Int(2049).Str(std::string(2048, 'm')).Str("\\").Str("");
  b.Int(1);  // CB2F0
  b.Str("FI20").Str("A").Str("old text").Str("X").Int(12).Byte(true);
  const std::string file = WriteFile("LOOKUP.DBT", b.Text());
  const std::string folder = Sub("lookup");
  CreateDBTTables(folder);
  ASSERT_TRUE(ReadDBTFile(file, folder, false, false));

  auto entry = [&](const char* column) { return test::RowValue(folder, "CB21", "EntryNo", {30001}, column); };
  EXPECT_TRUE(entry("InputHeight").IsNull());
  EXPECT_EQ(entry("CopyClear"), Variant(false));
  EXPECT_EQ(entry("CopyDo"), Variant(false));
  EXPECT_EQ(entry("FormularMode"), Variant("I"));
  EXPECT_EQ(entry("LookupTable"), Variant("VYR125"));
  EXPECT_EQ(entry("ListField1"), Variant("Name"));
  EXPECT_TRUE(entry("ListEntryNo1").IsNull());
  EXPECT_EQ(entry("ListEntryNo2"), Variant(30003));
  EXPECT_TRUE(entry("ListField7").IsNull());
  EXPECT_EQ(entry("SourceNo"), Variant(30001));
  EXPECT_EQ(test::RowValue(folder, "CB25", "BlockName", {"FORMULA1"}, "Memo"),
            Variant(std::string(2048, 'm') + "\\"));
  EXPECT_EQ(test::RowValue(folder, "CB2F0", "Code", {"FM41"}, "FieldNo"), Variant(12));
  EXPECT_EQ(test::RowValue(folder, "CB2F0", "Code", {"FI20"}, "FieldNo"), Variant("<no row>"));
}

}  // namespace
}  // namespace vyr
