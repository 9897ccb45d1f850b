// Sub-form libraries built byte by byte, field by field, without the layout
// tables of the reader and writer, so that a field out of place, a wrong
// encoding or a wrong format date in the layout shows up here.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "formats/masterform/ContainerBytes.h"
#include "formats/masterform/MasterFormFixtures.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/Big5Samples.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using namespace literals;
using test::Bytes;
using test::RowCount;
using test::RowValue;

using test::kGongNeng;
using test::kMingTi;
using test::kXuKe;
using test::kYi;

// Two pages of one sub-form (the second with every value empty or zero), a
// barcode item 71 wide and a body field, at the newest format date.
// With the UTF-8 signature its Chinese texts are in UTF-8.
std::string NewestLibrary(const std::string& signature = "MORVEKLIB") {
  // The UTF-8 branch re-encodes the same four texts, so both variants carry equal content and
  // differ in signature and text bytes. Both signatures are nine bytes long, so the fields right
  // after them keep their offsets.
  const bool utf8 = signature == "MKUTF8LIB";
  const std::string xuKe = utf8 ? Big5ToUtf8(kXuKe) : kXuKe;
  const std::string gongNeng = utf8 ? Big5ToUtf8(kGongNeng) : kGongNeng;
  const std::string yi = utf8 ? Big5ToUtf8(kYi) : kYi;
  const std::string mingTi = utf8 ? Big5ToUtf8(kMingTi) : kMingTi;
  Bytes b;
  // A text is stored behind a two-byte length: the signature takes 2 + 9 bytes and the date 2 + 7,
  // so the digits of the date start at byte 13 and the page count at byte 20. Tests below patch
  // the file at those offsets.
  b.Str(signature).Str("1060615");
  // CB20L
  b.Int(2);
  // Neighbouring sizes differ, here 21.0, 29.5 and 10.5, so that two columns swapped in the layout
  // show up in the value checks. The round trip alone would miss a swap, since a reader and writer
  // sharing the wrong order still give the same bytes.
  b.Str("INV").Int(1).Str(xuKe).Dbl(21.0).Dbl(29.5).Dbl(10.5).Str("1").Str("2").Str("3").Str("2");
  b.Dbl(0.5).Dbl(0.25).Dbl(1.5).Dbl(1.25).Byte(true).Int(2).Str("INV").Dbl(8.0).Str("XLS").Byte(true);
  // A null flag must come back as null and not as false, and must be written as null again; the
  // test checks Continued of this page for that.
  b.NullBool();                                                       // Continued
  b.NBool(true).NBool(false).NBool(true);                             // PMValue, NotSpace, AddBySEQ
  b.NBool(false).NBool(true).NBool(false);                            // AddBrand, AddModelNo, AddSpecific
  b.NBool(false).NBool(true).NBool(true);                             // AddGoodsNo, AddCountry, AddOrgName
  b.NBool(false).NBool(true);                                         // AddDeclNo, AddBondedNo
  b.NBool(false).NBool(false).NBool(false).NBool(false).NBool(true);  // CombineA..E
  b.NBool(true).NBool(false);                                         // vLinePos, AddDashLine
  b.NBool(false).NBool(true).NBool(false).NBool(true);  // ToNext, SpaceLine, BSpaceLine, Print1Line
  b.Int(2).Int(3).Int(1).Int(4).Int(5);                 // AddItemLineNo .. NullCondition
  b.Dbl(0.4).Byte(false).Byte(true);                    // LineHeight, PrintTotal, PrintV
  b.Str("").Str(mingTi).Int(12).Str("n" + yi);
  b.Str("INV").Int(2).Str("").Dbl(0).Dbl(0).Dbl(0).Str("").Str("").Str("").Str("1");
  b.Dbl(0).Dbl(0).Dbl(0).Dbl(0).Byte(false).Int(0).Str("").Dbl(0).Str("").Byte(false);
  b.NBool(true);
  // These are the 22 flags from PMValue to Print1Line that page 1 writes one by one; a flag added
  // to the layout has to be added to both pages.
  for (int i = 0; i < 22; ++i) b.NullBool();
  b.Int(0).Int(0).Int(0).Int(0).Int(0).Dbl(0).Byte(true).Byte(false).Str("").Str("").Int(0).Str("");
  // CB23L
  b.Int(1);
  // SEQ 10 comes before EntryNo 16004 here, while the CB24L record below stores EntryNo before
  // SEQ. The order follows the key of each table.
  b.Str("INV").Int(1).Int(10).Int(16004).Str("Barcode").Str("E").Int(30001).Dbl(1.0).Dbl(2.0).Dbl(3.0);
  b.Dbl(0.5).Str("").Str("L").Byte(false).Byte(true).Byte(false).Byte(false).Str("_").Str(mingTi);
  b.Int(10).Int(1).Int(255).Dbl(0.3).Str("logo.bmp").Dbl(71.0).Dbl(20.0).Dbl(0.75).Str("##").Str(gongNeng);
  // CB24L: the goods description keeps its stored "one line" flag.
  b.Int(1);
  b.Str("INV").Int(1).Int(30001).Int(10).Str("I").Int(4).Str(xuKe).Dbl(1.5).Int(2).Int(3).Dbl(4.5);
  b.Int(2).Dbl(5.5).Int(6).Int(7).Byte(true).Byte(false).Int(8).Str("").Str("R").Byte(false).Str("B");
  // The numbers 11, 12 and 13 stand side by side, so a PrintNo of 13 shows that the reader has not
  // slipped by a field on the way here.
  b.Int(9).Str("3").Str(mingTi).Int(10).Int(1).Int(255).Int(11).Int(12).Int(13).Str("##").Str(gongNeng);
  return b.Text();
}

// A library of format date 0900709: no ExcelDBName, no NotSpace and none of
// the later columns.
std::string OldLibrary(int vLine, int printDec, double barcodeWidth) {
  // The three parameters are the values that the reader changes. The same builder therefore gives
  // both the input, with 0, 100 and 70.0, and the bytes expected after saving, with 1, -1 and
  // 68.0.
  Bytes b;
  b.Str("MORVEKLIB").Str("0900709");
  b.Int(1);
  b.Str("OLD").Int(1).Str("desc").Dbl(21.0).Dbl(29.5).Dbl(10.5).Str("1").Str("2").Str("3").Str("2");
  // In the newest layout ExcelDBName stands between the last two values. Here the flag follows the
  // number directly, so a reader that ignored the format date would lose its place from this point
  // on.
  b.Dbl(0.5).Dbl(0.25).Dbl(1.5).Dbl(1.25).Byte(false).Int(0).Str("").Dbl(0).Byte(false);
  b.NBool(true).NBool(true);              // Continued, PMValue
  b.Int(1).Int(2).Int(3).Int(7);          // AddItemLineNo, AddBodyLineNo, SpaceLines, NullCondition
  b.Dbl(0.4).Byte(false);                 // LineHeight, PrintTotal
  b.Str("").Str(kMingTi).Int(9).Str("");  // ImageFile, FontName, FontSize, Note
  b.Int(1);
  b.Str("OLD").Int(1).Int(10).Int(16004).Str("Barcode").Str("E").Int(0).Dbl(1.0).Dbl(2.0).Dbl(3.0);
  b.Dbl(0.5).Str("").Str("").Byte(false).Byte(false).Byte(true).Str("").Str("").Int(0).Int(0).Int(0);
  b.Str("").Dbl(barcodeWidth).Dbl(20.0).Str("");
  b.Int(1);
  // This record holds no flag bytes, so the flags a test finds in an old CB24L row come from the
  // reader's defaults.
  b.Str("OLD").Int(1).Int(30001).Int(10).Str("I").Int(4).Str("goods").Int(vLine).Int(0).Dbl(4.5);
  b.Int(printDec).Str("").Str("").Str("A").Str("").Int(0).Int(0).Int(0).Str("");
  return b.Text();
}

// Gives each test its own work folder plus helpers to place a library file and read it into fresh
// tables. WorkRootPath lies apart from the folder that Put writes to, so a local copy of a library
// cannot be mistaken for its source.
class SubLibraryFileTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkRootPath = Sub("work");
  }
  // The returned path ends in a slash because callers, and the uses of WorkRootPath, append file
  // names to it directly. Calling it again for an existing folder is harmless.
  std::string Sub(const std::string& name) {
    const std::string folder = Folder() + name + "/";
    fs::create_directories(ToFsPath(folder));
    return folder;
  }
  // Binary mode keeps the bytes as built, with no line-end translation. The stream is a temporary
  // that closes at the end of the statement, so the file is complete before its path is returned.
  std::string Put(const std::string& name, const std::string& bytes) {
    const std::string path = Folder() + name;
    std::ofstream(ToFsPath(path), std::ios::binary) << bytes;
    return path;
  }
  // A fresh sub-form work folder with the library read into it.
  bool Load(const std::string& file, const std::string& folder) {
    // The tables are made anew first, so rows of an earlier load in the same folder are gone.
    // Tests that need existing rows to survive call ReadDBLFile directly instead.
    CreateDBLTables(folder);
    return ReadDBLFile(file, folder);
  }
};

// The second CreateDBLTables runs over filled tables and must empty them, not fail on them or keep
// their rows. The format date set to 0950203 beforehand must stand at the newest date afterwards.
TEST_F(SubLibraryFileTest, TablesAreMadeEmptyWithTheirKeys) {
  const std::string folder = Sub("t");
  Global.LibraryFormatDate = "0950203";
  ASSERT_TRUE(Load(Put("A.DBL", NewestLibrary()), folder));
  CreateDBLTables(folder);
  EXPECT_EQ(Global.LibraryFormatDate, "1060615");
  for (const char* table : {"CB20L", "CB23L", "CB24L"}) EXPECT_EQ(RowCount(folder, table), 0) << table;
  std::shared_ptr<Database> db = FindDatabase(folder);
  // The order of the key fields matters as well as their names: CB23L sorts by SEQ before EntryNo,
  // CB24L by EntryNo before SEQ.
  EXPECT_EQ(db->Describe("CB20L").KeyFields, (std::vector<std::string>{"FormName", "FormNo"}));
  EXPECT_EQ(db->Describe("CB23L").KeyFields,
            (std::vector<std::string>{"FormName", "FormNo", "SEQ", "EntryNo"}));
  EXPECT_EQ(db->Describe("CB24L").KeyFields,
            (std::vector<std::string>{"FormName", "FormNo", "EntryNo", "SEQ"}));
  EXPECT_TRUE(db->Describe("CB24L").Indexes.empty());
}

// The columns are checked by name first, which proves that each value landed in the right place;
// the byte comparison at the end then proves that nothing was lost, nulls and zeros included.
TEST_F(SubLibraryFileTest, NewestFormatReadsIntoRowsAndWritesBackTheSameBytes) {
  const std::string bytes = NewestLibrary();
  const std::string folder = Sub("golden");
  ASSERT_TRUE(Load(Put("GOLDEN.DBL", bytes), folder));
  EXPECT_EQ(Global.LibraryFileDate, "1060615");
  EXPECT_EQ(Global.LibraryFormatDate, "1060615");

  EXPECT_EQ(RowCount(folder, "CB20L"), 2);
  auto page = [&](int formNo, const char* column) {
    return RowValue(folder, "CB20L", "FormName;FormNo", {"INV", formNo}, column);
  };
  EXPECT_EQ(page(1, "FormDesc"), Variant(kXuKe));
  EXPECT_EQ(page(1, "FormHeight").AsFloat(), 29.5);
  EXPECT_EQ(page(1, "BodyPrintMode"), Variant("2"));
  EXPECT_EQ(page(1, "NextFormNo"), Variant(2));
  EXPECT_EQ(page(1, "ExcelDBName"), Variant("XLS"));
  EXPECT_TRUE(page(1, "Continued").IsNull());
  EXPECT_EQ(page(1, "AddOrgName"), Variant(true));
  EXPECT_EQ(page(1, "CombineE"), Variant(true));
  EXPECT_EQ(page(1, "Print1Line"), Variant(true));
  EXPECT_EQ(page(1, "NullCondition"), Variant(5));
  EXPECT_EQ(page(1, "Note"), Variant("n" + kYi));
  // Zero sizes and numbers that are set only when positive stay empty.
  EXPECT_TRUE(page(2, "FormWidth").IsNull());
  EXPECT_TRUE(page(2, "NextFormNo").IsNull());
  EXPECT_TRUE(page(2, "NullCondition").IsNull());
  // SpaceLines is stored as 0 like NullCondition on the same page, but keeps its zero where
  // NullCondition becomes null.
  EXPECT_EQ(page(2, "SpaceLines"), Variant(0));
  EXPECT_EQ(page(2, "Continued"), Variant(true));
  EXPECT_TRUE(page(2, "CombineD").IsNull());

  auto item = [&](const char* column) {
    return RowValue(folder, "CB23L", "FormName;FormNo;SEQ;EntryNo", {"INV", 1, 10, 16004}, column);
  };
  EXPECT_EQ(item("ImageWidth").AsFloat(), 71.0);
  EXPECT_EQ(item("Character"), Variant("_"));
  EXPECT_EQ(item("Mask"), Variant("##"));
  EXPECT_EQ(item("FontColor"), Variant(255));
  auto placed = [&](const char* column) {
    return RowValue(folder, "CB24L", "FormName;FormNo;EntryNo;SEQ", {"INV", 1, 30001, 10}, column);
  };
  EXPECT_EQ(placed("PrintLines"), Variant(false));
  EXPECT_EQ(placed("VLine"), Variant(2));
  EXPECT_EQ(placed("PrintDec"), Variant(2));
  EXPECT_EQ(placed("Part"), Variant("B"));
  EXPECT_EQ(placed("PrintNo"), Variant(13));
  EXPECT_EQ(placed("Note"), Variant(kGongNeng));

  const std::string written = Folder() + "WRITTEN.DBL";
  ASSERT_TRUE(SaveDBLFile(folder, written));
  // Page 2 makes this strict: a FormWidth that was read as null has to go out as the number 0
  // again, and a null flag as null.
  EXPECT_EQ(test::FileBytes(written), bytes);
  EXPECT_TRUE(ui->Messages().empty());
}

// Columns that the old format lacks are filled by the reader, and some stored values are adjusted.
// Saving in the old date then writes the adjusted values but none of the filled-in columns.
TEST_F(SubLibraryFileTest, OldFilesGetTheDefaultsOfTheirMissingColumns) {
  const std::string folder = Sub("old");
  ASSERT_TRUE(Load(Put("OLD.DBL", OldLibrary(0, 100, 70.0)), folder));
  EXPECT_EQ(Global.LibraryFileDate, "0900709");
  auto page = [&](const char* column) {
    return RowValue(folder, "CB20L", "FormName;FormNo", {"OLD", 1}, column);
  };
  EXPECT_TRUE(page("ExcelDBName").IsNull());
  EXPECT_EQ(page("PMValue"), Variant(true));
  EXPECT_EQ(page("NullCondition"), Variant(7));
  // Neither flag is in the old file; these two default to true, while the absent flags in the loop
  // below default to false.
  for (const char* flag : {"CombineD", "PrintV"}) EXPECT_EQ(page(flag), Variant(true)) << flag;
  // PrintTotal is stored as false in the old file, so the stored value stands.
  EXPECT_EQ(page("PrintTotal"), Variant(false));
  for (const char* flag : {"NotSpace", "AddOrgName", "CombineA", "ToNext", "Print1Line"})
    EXPECT_EQ(page(flag), Variant(false)) << flag;
  EXPECT_TRUE(page("PrintLines").IsNull());

  auto item = [&](const char* column) {
    return RowValue(folder, "CB23L", "FormName;FormNo;SEQ;EntryNo", {"OLD", 1, 10, 16004}, column);
  };
  EXPECT_EQ(item("Underline"), Variant(true));
  // A width of 71 in the newest library stays 71, while the 70 in this file is turned into 68.
  EXPECT_EQ(item("ImageWidth").AsFloat(), 68.0);  // the barcode placed 70 wide
  auto placed = [&](const char* column) {
    return RowValue(folder, "CB24L", "FormName;FormNo;EntryNo;SEQ", {"OLD", 1, 30001, 10}, column);
  };
  EXPECT_EQ(placed("PrintLines"), Variant(true));  // the goods description of an old file
  // The file holds a VLine of 0, which the reader raises to 1, and a PrintDec of 100, which it
  // turns into -1.
  EXPECT_EQ(placed("VLine"), Variant(1));
  EXPECT_EQ(placed("PrintDec"), Variant(-1));
  EXPECT_EQ(placed("WordWrap"), Variant(false));
  EXPECT_EQ(placed("Underline"), Variant(true));
  EXPECT_TRUE(placed("VPos").IsNull());

  // Written again in its own date, with the values as the reader left them.
  const std::string written = Folder() + "OLD2.DBL";
  ASSERT_TRUE(SaveDBLFile(folder, written));
  // Calling the builder with 1, -1 and 68.0 states the whole difference from the input; the other
  // bytes must be unchanged.
  EXPECT_EQ(test::FileBytes(written), OldLibrary(1, -1, 68.0));
}

TEST_F(SubLibraryFileTest, ADamagedFileIsAFailureAndLeavesTheTablesAsTheyWere) {
  const std::string bytes = NewestLibrary();
  const std::string folder = Sub("cut");
  CreateDBLTables(folder);
  {
    // The KEEP row is a marker: a count of 1 later shows that a failed read neither cleared the
    // table nor added a page. The block ends the life of the Table object before the reader uses
    // the folder.
    Table forms("CB20L", folder);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormName").SetAsString("KEEP");
    forms.FieldByName("FormNo").SetAsInteger(1);
    forms.Post();
  }
  std::size_t shown = 0;
  // The cuts fall before the digits of the date (13), right after them (20), in the middle, and
  // near the end. With one byte missing both pages are still complete, so a reader that posted
  // rows while reading would leave 3 rows instead of 1.
  for (std::size_t length : {std::size_t{13}, std::size_t{20}, std::size_t{24}, bytes.size() / 2,
                             bytes.size() - 4, bytes.size() - 1}) {
    SCOPED_TRACE(length);
    EXPECT_FALSE(ReadDBLFile(Put("CUT.DBL", bytes.substr(0, length)), folder));
    EXPECT_EQ(RowCount(folder, "CB20L"), 1);
    EXPECT_EQ(RowCount(folder, "CB23L") + RowCount(folder, "CB24L"), 0);
    // Counting up by one on each pass checks that a failure gives exactly one message.
    ASSERT_EQ(ui->Messages().size(), ++shown);
    EXPECT_NE(ui->Texts().back().find("副表單檔不完整或已損壞"), std::string::npos);
  }
  // A count that promises more records than the file holds.
  std::string more = bytes;
  // Byte 20 is where the page count of 2 begins. With a count of 3 the reader takes the CB23L
  // section for a third page.
  more[20] = '\3';
  EXPECT_FALSE(ReadDBLFile(Put("MORE.DBL", more), folder));
  EXPECT_EQ(RowCount(folder, "CB20L"), 1);
  EXPECT_FALSE(ReadDBLFile(Folder() + "MISSING.DBL", folder));
  // The overlong count and the missing file together add a single message.
  EXPECT_EQ(ui->Messages().size(), shown + 1);
}

TEST_F(SubLibraryFileTest, UnknownSignaturesAndNewerFormatsAreRefused) {
  const std::string folder = Sub("t");
  std::string wrong = NewestLibrary("MORVEKTBL");
  EXPECT_FALSE(Load(Put("WRONG.DBL", wrong), folder));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("副表單檔的格式錯誤"), std::string::npos);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtError);

  std::string newer = NewestLibrary();
  // The date is replaced in place at byte 13 by one just above the newest known 1060615, which
  // tests the limit itself. The rest of the file stays readable, so the refusal rests on the date
  // alone.
  newer.replace(13, 7, "1060616");
  EXPECT_FALSE(Load(Put("NEWER.DBL", newer), folder));
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_NE(ui->Texts()[1].find("副表單規格：1060616"), std::string::npos);
  EXPECT_EQ(RowCount(folder, "CB20L"), 0);
}

// The tables hold Big5 whatever the encoding of the file, so the expected values are the same
// constants as for the ordinary signature.
TEST_F(SubLibraryFileTest, Utf8VariantLoadsItsTextsInBig5) {
  const std::string folder = Sub("utf8");
  ASSERT_TRUE(Load(Put("U.DBL", NewestLibrary("MKUTF8LIB")), folder));
  EXPECT_EQ(RowValue(folder, "CB20L", "FormName;FormNo", {"INV", 1}, "FormDesc"), Variant(kXuKe));
  EXPECT_EQ(RowValue(folder, "CB20L", "FormName;FormNo", {"INV", 1}, "FontName"), Variant(kMingTi));
  EXPECT_EQ(RowValue(folder, "CB20L", "FormName;FormNo", {"INV", 1}, "TitleType"), Variant("1"));
  // Written back in Big5 under the ordinary signature.
  const std::string written = Folder() + "B.DBL";
  ASSERT_TRUE(SaveDBLFile(folder, written));
  EXPECT_EQ(test::FileBytes(written), NewestLibrary());
}

// A damaged file leaves the tables untouched, but here the file is whole and the table refuses a
// row because its key is already there. The rows posted before it remain, and the message is a
// warning that names the record.
TEST_F(SubLibraryFileTest, ARefusedRowEndsTheReadingAndKeepsWhatWasPosted) {
  Bytes b;
  b.Str("MORVEKLIB").Str("0900709");
  b.Int(0);  // no pages
  b.Int(2);  // the same item twice
  for (int i = 0; i < 2; ++i) {
    // Both rounds write the key DUP, 1, 10, 5, so the first row is accepted and the second
    // collides with it. The item has no page in CB20L, which does not stop it from being posted.
    b.Str("DUP").Int(1).Int(10).Int(5).Str("item").Str("E").Int(0).Dbl(1.0).Dbl(2.0).Dbl(0).Dbl(0);
    b.Str("").Str("").Byte(false).Byte(false).Byte(false).Str("").Str("").Int(0).Int(0).Int(0);
    b.Str("").Dbl(0).Dbl(0).Str("");
  }
  b.Int(0);
  const std::string folder = Sub("dup");
  EXPECT_FALSE(Load(Put("DUP.DBL", b.Text()), folder));
  EXPECT_EQ(RowCount(folder, "CB23L"), 1);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtWarning);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the message begins with this text.
  EXPECT_EQ(ui->Texts()[0].rfind("寫入 CB23L 時發生錯誤 !(Count=2)\r\nFileName : " + Folder() +
                                     "DUP.DBL\r\n" + "FormName : DUP\r\nFormNo : 1\r\n",
                                 0),
            0u);
  EXPECT_NE(ui->Texts()[0].find("\r\nSEQ : 10\r\nEntryNo : 5\r\nEntryName : item\r\n"), std::string::npos);
}

TEST_F(SubLibraryFileTest, TheUserChoosesTheFormatDateOfALibraryThatNeedsANewerOne) {
  const std::string folder = Sub("dates");
  ASSERT_TRUE(Load(Put("A.DBL", NewestLibrary()), folder));
  const std::string file = Folder() + "LIB.DBL";
  // Loading set the dates to those of the newest file. With both set to 0950203 the save has
  // nothing to ask and writes in that older format.
  Global.LibraryFileDate = Global.LibraryFormatDate = "0950203";
  ASSERT_TRUE(SaveDBLFile(folder, file));
  EXPECT_TRUE(ui->Messages().empty());
  ASSERT_TRUE(Load(file, Sub("again")));
  EXPECT_EQ(Global.LibraryFileDate, "0950203");
  const std::string older = test::FileBytes(file);
  EXPECT_EQ(older.substr(13, 7), "0950203");
  // AddCountry was true in the newest library. The 0950203 format does not store it, so reading
  // the file back gives the default, false.
  EXPECT_EQ(RowValue(Folder() + "again/", "CB20L", "FormName;FormNo", {"INV", 1}, "AddCountry"),
            Variant(false));

  // The designer needed 1060302; No keeps 0950203 and leaves AddCountry out.
  Global.LibraryFormatDate = "1060302";
  ui->Answer(mrNo);
  ASSERT_TRUE(SaveDBLFile(Folder() + "again/", file));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Buttons, mbYes | mbNo);
  EXPECT_NE(ui->Texts()[0].find("原來副表單檔格式的日期是：0950203\r\n改後副表單檔格式的日期是：1060302"),
            std::string::npos);
  EXPECT_EQ(test::FileBytes(file), older);
  // Answering No also puts the format date back to that of the file, which is why the test sets
  // 1060302 again before trying Yes.
  EXPECT_EQ(Global.LibraryFormatDate, "0950203");

  Global.LibraryFormatDate = "1060302";
  ui->Answer(mrYes);
  ASSERT_TRUE(SaveDBLFile(Folder() + "again/", file));
  EXPECT_EQ(test::FileBytes(file).substr(13, 7), "1060302");
  EXPECT_EQ(Global.LibraryFileDate, "1060302");

  // Nothing older than 0900709 is written.
  Global.LibraryFileDate = Global.LibraryFormatDate = "0890922";
  ASSERT_TRUE(SaveDBLFile(folder, file));
  EXPECT_EQ(test::FileBytes(file).substr(13, 7), "0900709");
}

// The new content goes to a temporary file beside the target, and the previous library has to
// survive a failure at either stage: while the temporary file is written, or when it is created.
TEST_F(SubLibraryFileTest, AFailedWriteLeavesThePreviousFileAndReportsTheFailure) {
  const std::string folder = Sub("source");
  ASSERT_TRUE(Load(Put("A.DBL", NewestLibrary()), folder));
  const std::string file = Folder() + "LIB.DBL";
  ASSERT_TRUE(SaveDBLFile(folder, file));
  const std::string good = test::FileBytes(file);
  {
    Table items("CB23L", folder);
    items.Open();
    // SEQ runs from 20 to 390, giving 38 further rows with unique keys, enough to take the file
    // past the 4096 bytes allowed below.
    for (int seq = 20; seq < 400; seq += 10) {
      items.Append();
      items.FieldByName("FormName").SetAsString("INV");
      items.FieldByName("FormNo").SetAsInteger(1);
      items.FieldByName("SEQ").SetAsInteger(seq);
      items.FieldByName("EntryNo").SetAsInteger(30001);
      items.Post();
    }
  }

  // The disk fills up half-way through the file.
  const bool saved = test::WithFileSizeLimit(4096, [&] { return SaveDBLFile(folder, file); });

  EXPECT_FALSE(saved);
  EXPECT_EQ(test::FileBytes(file), good);
  // The temporary name is the library's name with $x$ in place of the extension; a failed save
  // must not leave it behind.
  EXPECT_FALSE(fs::exists(ToFsPath(Folder() + "LIB$x$")));
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "副表單檔 " + file + "\r\n存檔沒有成功 !");

  // The temporary file cannot be made.
  fs::create_directories(ToFsPath(Folder() + "LIB$x$/inside"));
  // A folder with content now stands under the temporary name, so it can be neither opened as a
  // file nor removed by a plain delete.
  EXPECT_FALSE(SaveDBLFile(folder, file));
  EXPECT_EQ(test::FileBytes(file), good);
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_F(SubLibraryFileTest, ThePreviousFileIsKeptInTheBackupFolder) {
  const TDateTime at = EncodeDate(2024, 3, 5) + 14.0 / 24;
  // The short form packs the time into eight characters: L, then 4 for the last digit of 2024, 03
  // for the month, 05 for the day and 14 for the hour. The long form keeps the full file name and
  // the time to the second.
  EXPECT_EQ(SubLibraryBackupName("/f/LIBA.DBL", at, true), "/f/L4030514.DBL");
  EXPECT_EQ(SubLibraryBackupName("/f/LIBA.DBL", at, false), "/f/LIBA.DBL 2024-03-05 14-00-00.BAK備份"_b5);

  const std::string folder = Sub("source");
  ASSERT_TRUE(Load(Put("A.DBL", NewestLibrary()), folder));
  const std::string file = Folder() + "LIBA.DBL";
  ASSERT_TRUE(SaveDBLFile(folder, file));
  const std::string first = test::FileBytes(file);
  // The clock is set before the second save because the name of the backup is made from the
  // current time.
  clock->Set(at);
  Global.DOS83FileName = true;
  // A different format date makes the second file differ from the first, so the checks below can
  // tell the backup from the new library.
  Global.LibraryFormatDate = "0950203";
  ASSERT_TRUE(SaveDBLFile(folder, file));
  EXPECT_EQ(test::FileBytes(Folder() + "Backup/L4030514.DBL"), first);
  EXPECT_NE(test::FileBytes(file), first);

  ui->Answer(mrCancel);
  // The folder gone was not created, so the save cannot succeed; Cancel answers its one message
  // and the call returns false.
  EXPECT_FALSE(SaveDBLFile(folder, Folder() + "gone/LIBA.DBL"));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_F(SubLibraryFileTest, FilesOnASharedFolderAreReadFromALocalCopy) {
  const std::string file = Put("SHARED.DBL", NewestLibrary());
  Global.DatabaseIsShared = true;
  ASSERT_TRUE(Load(file, Sub("t")));
  EXPECT_EQ(RowCount(Folder() + "t/", "CB20L"), 2);
  // A working copy would lie in WorkRootPath under the same file name. It must be gone after
  // reading, while the shared original stays.
  EXPECT_FALSE(fs::exists(ToFsPath(Global.WorkRootPath + "SHARED.DBL")));
  EXPECT_TRUE(fs::exists(ToFsPath(file)));
}

TEST_F(SubLibraryFileTest, MainlandWordingOfLibrariesWrittenInTaiwan) {
  const std::string source = Sub("source");
  ASSERT_TRUE(Load(Put("A.DBL", NewestLibrary()), source));
  // Edit changes the row the table stands on after Open, the first one. For CB20L that is page 1,
  // the page the checks below read.
  const auto setText = [&](const char* table, const char* column, const std::string& text) {
    Table rows(table, source);
    rows.Open();
    rows.Edit();
    rows.FieldByName(column).SetAsString(text);
    rows.Post();
  };
  setText("CB20L", "Note", "列印"_b5);
  setText("CB23L", "EntryName", "存檔"_b5);
  const std::string plain = Folder() + "PLAIN.DBL";
  ASSERT_TRUE(SaveDBLFile(source, plain));
  // PLAIN.DBL was saved before this change, so the two libraries differ in FormDesc alone. That
  // text decides whether the wording of the other columns is changed.
  setText("CB20L", "FormDesc", "報關公司"_b5);
  const std::string taiwan = Folder() + "TW.DBL";
  ASSERT_TRUE(SaveDBLFile(source, taiwan));

  // The country code is set after both files are written, so it affects the reading only.
  Global.LocaleCountryCode = "86";
  const std::string target = Sub("t");
  ASSERT_TRUE(Load(taiwan, target));
  EXPECT_EQ(RowValue(target, "CB20L", "FormName;FormNo", {"INV", 1}, "Note"), Variant("打印"_b5));
  EXPECT_EQ(RowValue(target, "CB23L", "FormName;FormNo;SEQ;EntryNo", {"INV", 1, 10, 16004}, "EntryName"),
            Variant("保存"_b5));
  // Without a Taiwan word in the descriptions the texts stay.
  ASSERT_TRUE(Load(plain, target));
  EXPECT_EQ(RowValue(target, "CB20L", "FormName;FormNo", {"INV", 1}, "Note"), Variant("列印"_b5));
}

}  // namespace
}  // namespace vyr
