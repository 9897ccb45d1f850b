// Data files built byte by byte, field by field, with the version gates
// written out here rather than taken from the reader, read into the working
// set and, for the layout the writer writes, written back to the same bytes.
#include <gtest/gtest.h>

#include <tuple>

#include "common/Global.h"
#include "formats/datafile/DataFileFixture.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using datafile::MakeWorkTables;
using datafile::ReadDBDFile;
using test::DbdBytes;
using TextRows = std::vector<std::vector<std::string>>;

class DataFileGoldenBytesTest : public test::DataFileTest {
 protected:
  void SetUp() override {
    DataFileTest::SetUp();
    MakeMasterForm(test::StandardFields());
    ASSERT_TRUE(MakeWorkTables(work, false, false));
  }
};

// The CB22D rows of the test master form with every flag of the newest layout.
void NewestFieldRows(DbdBytes& b) {
  b.Int(7);
  auto row = [&](const char* type, int no, const std::string& name, int length, int decimal,
                 const char* attribute) {
    b.Str(type).Int(no).Str(name).Int(length).Int(0).Str("").Str("").Int(decimal).Str(attribute);
    b.Str("X").Str("").Flag(false);                     // SumMode, LogicCheckMode, Hide
    b.Flag(false).Flag(false).Flag(true).Flag(false);   // SubTotal, SumLine, UseDOZ, SuspendFormular
    b.Flag(false).Flag(false).Flag(false).Flag(false);  // EnterCopy .. KeepBackUnit
  };
  row("I", 1, "項次"_b5, 5, 0, "A");
  row("I", 2, "貨物名稱"_b5, 20, 0, "W");
  row("I", 12, "金額"_b5, 10, 2, "R");
  row("P", 1, "箱號"_b5, 8, 0, "A");
  row("P", 2, "淨重"_b5, 10, 0, "R");
  row("T", 1, "序號"_b5, 4, 0, "A");
  row("T", 2, "備註"_b5, 30, 0, "L");
}

// The two layouts the writer writes: five named body tables when eTrade.DB
// or Body.DB holds a row, else three unnamed ones at 0900709.
TEST_F(DataFileGoldenBytesTest, WrittenLayoutsReadIntoTheWorkingSetAndWriteBackTheSameBytes) {
  // 2048 bytes are one string; 2049 bytes two, here with a Big5 character
  // whose trail byte (a backslash) starts the second string.
  const std::string exact(2048, 'a');
  const std::string longer = std::string(2047, 'b') + "\xb3\x5c";  // 許
  for (const std::string version : {"0940606", "0900709"}) {
    SCOPED_TRACE(version);
    const bool named = version == "0940606";
    DbdBytes head;
    head.Str("MORVEKDATA").Str(version);
    head.Str(" ^ ").Str("^").Str("").Str("").Str("");            // ItemJumper, PakgJumper, PK13/15/16Jumper
    head.Str("I").Str("/forms/IMPORT.DBT").Flag(true);           // DataIEType, DataTables, UseOneBigBMark
    head.Str("tester").Flag(false).Flag(true);                   // DataLoginUser, LockedByUser, LockedByEDI
    std::string bytes = head.Bytes() + std::string("886\0", 4);  // country code

    DbdBytes rest;
    NewestFieldRows(rest);
    // The value labels follow the trade terms (FOB when none is given).
    rest.Int(8);
    rest.Int(10001).Int(2048).Str(exact);
    rest.Int(10002).Int(2049).Str(std::string(2047, 'b') + "\xb3").Str("\x5c");
    rest.Int(10003).Int(4).Str("A|\xa4\x7c");                            // 弋 ends in a bar
    rest.Int(10530).Int(11).Str("\xc2\xf7 \xa9\xa4 \xbb\xf9 \xae\xe6");  // 離 岸 價 格
    rest.Int(10532).Int(9).Str("FOB Value");
    rest.Int(10986).Int(1).Str("N");
    rest.Int(10987).Int(1).Str("Y");
    rest.Int(10988).Int(1).Str("N");
    if (named) rest.Str("Item.DB");
    rest.Int(2).Int(3).Str("F1").Str("F2").Str("F12");
    rest.Str("1").Str("\xa5\x5c\xaf\xe0").Str("12.50");  // 功能
    rest.Str("2").Str("").Str("5");
    if (named) rest.Str("Packing.DB");
    rest.Int(1).Int(2).Str("F1").Str("F2").Str("P1").Str("2.5");
    // Tables without fields keep the one placeholder column of the working set.
    if (named) rest.Str("Statis.DB");
    rest.Int(0).Int(1).Str("F1");
    if (named) {
      rest.Str("eTrade.DB").Int(0).Int(1).Str("F1");
      rest.Str("Body.DB").Int(1).Int(2).Str("F1").Str("F2").Str("1").Str("note");
    }
    rest.Str("Suspend").Str("").Str("10001").Str("");
    bytes += rest.Bytes();
    // "F1" is a length of two and its two bytes.
    EXPECT_NE(bytes.find(std::string("\x02\x00\x00\x00\x03\x00\x00\x00\x02\x00"
                                     "F1",
                                     12)),
              std::string::npos);

    const std::string path = Folder() + "GOLDEN.DBD";
    PutBytes(path, bytes);
    Global.LockedByUser = true;
    Global.UseOneBigBMark = false;
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    ASSERT_TRUE(ReadDBDFile(path, work, false, false));
    EXPECT_EQ(Global.DataFileVersion, version);
    EXPECT_EQ(Global.ItemJumper, " ^ ");
    EXPECT_EQ(Global.PakgJumper, "^");
    EXPECT_TRUE(Global.UseOneBigBMark);
    EXPECT_FALSE(Global.LockedByUser);
    EXPECT_TRUE(Global.LockedByEDI);
    EXPECT_EQ(Global.DataCountryCode, "886");
    EXPECT_EQ(Global.SuspendEntry, "10001");
    EXPECT_EQ(EntryText(work, 10001), exact);
    EXPECT_EQ(EntryText(work, 10002), longer);
    EXPECT_EQ(EntryText(work, 10003), "A|\xa4\x7c");
    EXPECT_EQ(Rows(work, "Item"), (TextRows{{"1", "\xa5\x5c\xaf\xe0", "12.50"}, {"2", "", "5"}}));
    EXPECT_EQ(Rows(work, "Packing"), (TextRows{{"P1", "2.5"}}));
    EXPECT_EQ(Rows(work, "Body").size(), named ? 1u : 0u);

    const std::string written = Folder() + "WRITTEN.DBD";
    ASSERT_TRUE(WriteDataFile(work, written));
    EXPECT_EQ(FileBytes(written), bytes);
  }
}

// Old files: up to 0890401 no jumper strings; before 0890701 only the item
// and packing-list tables, unnamed. The trailer right after them shows that
// the reader took no third table.
TEST_F(DataFileGoldenBytesTest, OldVersionsHaveNoJumpersOrOnlyTwoBodyTables) {
  for (const std::string version : {"0890401", "0890630"}) {
    SCOPED_TRACE(version);
    DbdBytes b;
    b.Str("MORVEKDATA").Str(version);
    if (version == "0890630") b.Str("^ ").Str(" ^");
    // CB22D rows of that time end at Hide.
    b.Int(5);
    for (const auto& [type, no, length] :
         {std::tuple{"I", 1, 5}, {"I", 2, 20}, {"I", 12, 10}, {"P", 1, 8}, {"P", 2, 10}})
      b.Str(type).Int(no).Str("F").Int(length).Int(0).Str("").Str("").Int(0).Str("A").Str("X").Str("").Flag(
          false);
    b.Int(1).Int(10001).Int(3).Str("abc");  // Entry
    b.Int(1).Int(3).Str("F1").Str("F2").Str("F12").Str("1").Str("name").Str("5");
    b.Int(1).Int(2).Str("F1").Str("F2").Str("P1").Str("2");
    b.Str("Suspend").Str("F2").Str("").Str("");
    const std::string path = Folder() + "v" + version + ".DBD";
    PutBytes(path, b.Bytes());
    Global.ItemJumper = "x";
    Global.PakgJumper = "x";
    ASSERT_TRUE(MakeWorkTables(work, false, false));
    ASSERT_TRUE(ReadDBDFile(path, work, false, false));
    EXPECT_EQ(Global.DataFileVersion, version);
    EXPECT_EQ(Global.ItemJumper, version == "0890630" ? "^ " : "");
    EXPECT_EQ(Global.PakgJumper, version == "0890630" ? " ^" : "");
    EXPECT_EQ(EntryText(work, 10001), "abc");
    EXPECT_EQ(Rows(work, "Item"), (TextRows{{"1", "name", "5"}}));
    EXPECT_EQ(Rows(work, "Packing"), (TextRows{{"P1", "2"}}));
    EXPECT_TRUE(Rows(work, "Statis").empty());
    EXPECT_EQ(Global.SuspendBody, "F2");
  }
}

}  // namespace
}  // namespace vyr
