/*
 * Writes work tables to a .DBD file with WriteDataFile, reads the file back into a second folder
 * and compares tables, settings and in places the bytes themselves. The fixture fills the folder
 * work from the standard master form, while other starts without tables, so a test calls
 * MakeWorkTables on it before reading. The form in force at that call decides what the file's
 * definitions are merged with, which some tests use by changing the form between writing and
 * reading.
 */
#include <filesystem>

#include "common/Global.h"
#include "formats/datafile/DataFileContentWriter.h"
#include "formats/datafile/DataFileFixture.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using datafile::MakeWorkTables;
using datafile::ReadDBDFile;
using TextRows = std::vector<std::vector<std::string>>;

class DataFileRoundTripTest : public test::DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    MakeMasterForm(test::StandardFields());
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    other = SubFolder("other");
  }
  // A declaration with header texts, items over two rows and a packing row.
  void FillDeclaration() {
    // The second item row has no item number and so continues item 1. The settings below are part
    // of the declaration as well, since the writer stores them in the file's options.
    PutEntry(work, 10001, "台北市"_b5);
    PutEntry(work, 10016, "EXW");
    PutEntry(work, 16004, "AA  BB12345678");
    PutEntry(work, 10900, "line one\r\nline two\r\n");
    AppendRow(work, "Item", {"1", "電腦主機板"_b5, "1,234.50"});
    AppendRow(work, "Item", {"", "MODEL X-1", ""});
    AppendRow(work, "Item", {"2", "螢幕"_b5, "99.00"});
    AppendRow(work, "Packing", {"1-2", "12.5"});
    Global.ItemJumper = " ^ ";
    Global.PakgJumper = "^";
    Global.UseOneBigBMark = true;
    Global.LockedByEDI = true;
    Global.SuspendEntry = "10001,10002";
  }
  std::string other;
};

TEST_F(DataFileRoundTripTest, ReadingAWrittenFileGivesBackTheTablesAndWritingAgainTheSameBytes) {
  FillDeclaration();
  AppendRow(work, "Body", {"1", "note for other forms"});
  const std::string first = Folder() + "A1234.DBD";
  ASSERT_TRUE(WriteDataFile(work, first));

  // These settings are turned to other values than those written, so that the checks below cannot
  // pass on what was left in Global. DataTables and DataLoginUser must likewise be replaced and
  // not added to.
  Global.UseOneBigBMark = false;
  Global.LockedByEDI = false;
  Global.LockedByUser = true;
  Global.SuspendEntry.clear();
  Global.DataTables = {"kept"};
  Global.DataLoginUser = "someone";
  ASSERT_TRUE(MakeWorkTables(other, false, false));
  ASSERT_TRUE(ReadDBDFile(first, other, false, false));
  EXPECT_EQ(Global.DataFileVersion, "0940606");
  EXPECT_EQ(Global.ItemJumper, " ^ ");
  // StatJumper is not set anywhere in this test, yet it is expected to come back equal to
  // ItemJumper.
  EXPECT_EQ(Global.StatJumper, " ^ ");
  EXPECT_EQ(Global.PakgJumper, "^");
  EXPECT_TRUE(Global.UseOneBigBMark);
  EXPECT_TRUE(Global.LockedByEDI);
  EXPECT_FALSE(Global.LockedByUser);
  EXPECT_EQ(Global.DataTables, std::vector<std::string>{"/forms/IMPORT.DBT"});
  EXPECT_EQ(Global.DataLoginUser, "tester");
  EXPECT_EQ(Global.SuspendEntry, "10001,10002");
  EXPECT_EQ(Global.DataEntry16004, "AA  BB12345678");
  EXPECT_EQ(EntryText(other, 10001), "台北市"_b5);
  EXPECT_EQ(EntryText(other, 10900), "line one\r\nline two\r\n");
  // The labels follow the trade terms; the underline options were added.
  EXPECT_EQ(EntryText(other, 10530), "出 廠 價 格"_b5);
  EXPECT_EQ(EntryText(other, 10532), "EXW Value");
  EXPECT_EQ(EntryText(other, 10987), "Y");
  EXPECT_EQ(Rows(other, "Item"),
            (TextRows{{"1", "電腦主機板"_b5, "1,234.50"}, {"", "MODEL X-1", ""}, {"2", "螢幕"_b5, "99.00"}}));
  EXPECT_EQ(Rows(other, "Packing"), (TextRows{{"1-2", "12.5"}}));
  EXPECT_EQ(Rows(other, "Body"), (TextRows{{"1", "note for other forms"}}));
  const std::string nameFile = FileBytes(other + "DataName.SYS");
  // The name file holds the path, the type and the form path, one to a line.
  EXPECT_EQ(nameFile, first + "\r\nI\r\n/forms/IMPORT.DBT\r\n");

  const std::string second = Folder() + "second.DBD";
  // The second file is written from what was read, so equal bytes prove that nothing was lost or
  // changed on the way. That includes entries such as 10530 and 10987, which FillDeclaration never
  // set.
  ASSERT_TRUE(WriteDataFile(other, second));
  EXPECT_EQ(FileBytes(second), FileBytes(first));
}

// The Body row with nothing but a number is dropped, which leaves no reason for the newer layout.
// The writer then uses version 0900709, where the bodies have no names.
TEST_F(DataFileRoundTripTest, WithoutTradeOrOtherFormRowsTheOlderLayoutIsWritten) {
  FillDeclaration();
  // Rows that hold nothing but an item number do not count and are removed.
  AppendRow(work, "Body", {"1", ""});
  AppendRow(work, "Item", {"3", "", ""});
  AppendRow(work, "Item", {"", "", ""});
  const std::string path = Folder() + "old.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  // The rows are gone from the work table itself, not just from the file: of five item rows the
  // three with content remain, including the one without an item number.
  EXPECT_EQ(Rows(work, "Item").size(), 3u);
  EXPECT_TRUE(Rows(work, "Body").empty());
  const std::string bytes = FileBytes(path);
  // Two strings with two-byte lengths: 2 + 10 + 2 + 7 = 21 bytes. The literal is split before the
  // version because \x00 would otherwise take the digits after it into the escape.
  EXPECT_EQ(bytes.substr(0, 21), std::string("\x0a\x00MORVEKDATA\x07\x00"
                                             "0900709",
                                             21));
  EXPECT_EQ(bytes.find("Item.DB"), std::string::npos);

  ASSERT_TRUE(MakeWorkTables(other, false, false));
  ASSERT_TRUE(ReadDBDFile(path, other, false, false));
  EXPECT_EQ(Rows(other, "Item").size(), 3u);
  EXPECT_EQ(Rows(other, "Packing"), (TextRows{{"1-2", "12.5"}}));
}

// The code is changed in the table and not in the form, so 191 is what the writer meets. The file
// holds 3 in its place, and that is what the second folder gets.
TEST_F(DataFileRoundTripTest, DecimalCode191IsStoredAs3) {
  Table cb22d("CB22D", work);
  cb22d.Open();
  ASSERT_TRUE(cb22d.FindKey({Variant("I"), Variant(12)}));
  cb22d.Edit();
  cb22d.FieldByName("Decimal").SetAsInteger(191);
  cb22d.Post();
  cb22d.Close();
  const std::string path = Folder() + "dec.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  ASSERT_TRUE(MakeWorkTables(other, false, false));
  ASSERT_TRUE(ReadDBDFile(path, other, false, false));
  Table read("CB22D", other);
  read.Open();
  ASSERT_TRUE(read.FindKey({Variant("I"), Variant(12)}));
  EXPECT_EQ(read.FieldByName("Decimal").AsInteger(), 3);
}

// Entry 1 fills one piece of 2048 bytes exactly and entry 2 needs a second piece for a single
// byte. In entry 3 the lone CR and the lone LF become blanks while the CR LF pair stays; entry 4,
// with a lone CR and no other break, comes back unchanged.
TEST_F(DataFileRoundTripTest, HeaderTextsArePiecedAndTheirLoneLineBreaksBlanked) {
  PutEntry(work, 1, std::string(2048, 'a'));
  PutEntry(work, 2, std::string(2049, 'b'));
  PutEntry(work, 3, "a\rb\r\nc\nd");
  PutEntry(work, 4, "a\rb");
  const std::string path = Folder() + "pieces.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  const std::string bytes = FileBytes(path);
  // Entry 2: its length, then a string of 2048 and one of 1 byte.
  const std::string entry2 = std::string("\x02\x00\x00\x00\x01\x08\x00\x00\x00\x08", 10);
  const std::size_t at = bytes.find(entry2);
  ASSERT_NE(at, std::string::npos);
  // Past these 10 bytes and the 2048 of the first piece come the length 1, the last b and the
  // start of entry number 3, so nothing stands between two entries.
  EXPECT_EQ(bytes.substr(at + 10 + 2048, 5), std::string("\x01\x00"
                                                         "b\x03\x00",
                                                         5));

  ASSERT_TRUE(MakeWorkTables(other, false, false));
  ASSERT_TRUE(ReadDBDFile(path, other, false, false));
  EXPECT_EQ(EntryText(other, 1), std::string(2048, 'a'));
  EXPECT_EQ(EntryText(other, 2), std::string(2049, 'b'));
  EXPECT_EQ(EntryText(other, 3), "a b\r\nc d");
  EXPECT_EQ(EntryText(other, 4), "a\rb");
}

TEST_F(DataFileRoundTripTest, Big5TextFillsItsFieldToTheLastByte) {
  // Twenty bytes of Chinese in the 20-byte name, forty in the caption.
  const std::string name = "一二三四五六七八九十"_b5;
  const std::string caption = std::string(20, 'x') + "一二三四五六七八九十"_b5;
  ASSERT_EQ(name.size(), 20u);
  Table cb22d("CB22D", work);
  cb22d.Open();
  ASSERT_TRUE(cb22d.FindKey({Variant("I"), Variant(2)}));
  cb22d.Edit();
  cb22d.FieldByName("FieldName").SetAsString(caption);
  cb22d.Post();
  cb22d.Close();
  AppendRow(work, "Item", {"1", name, "1"});
  const std::string path = Folder() + "big5.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));

  // Read with a master form whose name field lost a byte: the name wraps
  // before the last Chinese character instead of cutting it in half.
  auto fields = test::StandardFields();
  // Nine characters take 18 of the 19 bytes. The tenth would need bytes 19 and 20, so it moves
  // whole to a new row that has no item number.
  fields[1].Length = 19;
  MakeMasterForm(fields);
  ASSERT_TRUE(MakeWorkTables(other, false, false));
  ASSERT_TRUE(ReadDBDFile(path, other, false, false));
  EXPECT_EQ(Rows(other, "Item"), (TextRows{{"1", "一二三四五六七八九"_b5, "1"}, {"", "十"_b5, ""}}));
  // The master form's caption wins for a known field.
  Table read("CB22D", other);
  read.Open();
  ASSERT_TRUE(read.FindKey({Variant("I"), Variant(2)}));
  EXPECT_EQ(read.FieldByName("FieldName").AsString(), "貨物名稱"_b5);
  EXPECT_EQ(read.FieldByName("FieldLength").AsInteger(), 19);
}

// The form has no field 250 when the file is read, so its caption and length come from the file.
// The new column must go before F999 and FA, which stay last, and the row's fourth value has to
// arrive in it.
TEST_F(DataFileRoundTripTest, AFieldOnlyTheFileKnowsAddsItsColumnBeforeTheHousekeepingColumns) {
  auto fields = test::StandardFields();
  fields.push_back({'I', 250, "新欄位"_b5, 12, "L"});
  MakeMasterForm(fields);
  ASSERT_TRUE(MakeWorkTables(work, false, false));
  AppendRow(work, "Item", {"1", "A", "1", "extra value"});
  const std::string path = Folder() + "extra.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));

  MakeMasterForm(test::StandardFields());
  ASSERT_TRUE(MakeWorkTables(other, false, false));
  ASSERT_TRUE(ReadDBDFile(path, other, false, false));
  EXPECT_EQ(Columns(other, "Item"), (std::vector<std::string>{"F1", "F2", "F12", "F250", "F999", "FA"}));
  EXPECT_EQ(Rows(other, "Item"), (TextRows{{"1", "A", "1", "extra value"}}));
  Table read("CB22D", other);
  read.Open();
  ASSERT_TRUE(read.FindKey({Variant("I"), Variant(250)}));
  EXPECT_EQ(read.FieldByName("FieldName").AsString(), "新欄位"_b5);
  EXPECT_EQ(read.FieldByName("FieldLength").AsInteger(), 12);
}

}  // namespace
}  // namespace vyr
