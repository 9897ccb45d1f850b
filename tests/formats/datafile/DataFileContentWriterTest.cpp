/*
 * Checks the writer that turns a working set into a data file, together with the small text and
 * number helpers of the format. Most tests fill the tables with AppendRow and PutEntry, save
 * through WriteDataFile, and then look at the file bytes or at the tables again. Both matter,
 * since a save also changes the working set: it drops empty rows at the end of a body table and
 * adds entries. Failing saves are checked by return value, message and log.
 */
#include "formats/datafile/DataFileContentWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/Global.h"
#include "common/files/ReadWriteLog.h"
#include "formats/datafile/DataFileFixture.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datafile/DroppedBodyRows.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using datafile::WriteDBDContent;

class DataFileContentWriterTest : public test::DataFileTest {
 protected:
  // The master form has to exist before MakeWorkTables, which takes the body columns from it.
  void SetUp() override {
    DataFileTest::SetUp();
    MakeMasterForm(test::StandardFields());
    ASSERT_TRUE(datafile::MakeWorkTables(work, false, false));
  }
};

TEST(DataFileFormatTest, PrimitivesAndTextPieces) {
  test::DbdBytes bytes;
  bytes.Str("F1").Str("");
  // Each string is a two-byte length, low byte first, and then its bytes, so "F1" and "" make 4 +
  // 2 = 6. The size is passed because the text holds zero bytes, and the literal is split because
  // F would otherwise be read as part of the \x00 escape.
  EXPECT_EQ(bytes.Bytes(), std::string("\x02\x00"
                                       "F1\x00\x00",
                                       6));
  // A piece holds at most 2048 bytes: 2049 gives a second piece of one byte, and empty text gives
  // no piece.
  EXPECT_EQ(datafile::SplitEntryPieces(std::string(2048, 'a')).size(), 1u);
  const auto pieces = datafile::SplitEntryPieces(std::string(2049, 'a'));
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[1].size(), 1u);
  EXPECT_TRUE(datafile::SplitEntryPieces("").empty());
  // The first character goes into the lowest byte: '8', '8', '6' are 0x38, 0x38, 0x36, hence
  // 0x00363838. Going back, a zero byte ends the code.
  EXPECT_EQ(datafile::CountryCodeToInt("886"), 0x00363838);
  EXPECT_EQ(datafile::CountryCodeFromInt(0x00003638), "86");
  EXPECT_EQ(datafile::CleanJumperMask("^a ^\x01"), "^  ^ ");
  struct Case {
    std::string In, Out;
  };
  // A CR LF pair is kept, and a lone CR or LF beside it becomes a blank. "a\rb\r", which has no LF
  // at all, comes back unchanged.
  for (const Case& c : {Case{"a\r\nb", "a\r\nb"}, Case{"a\rb\nc\r\n", "a b c\r\n"}, Case{"a\rb\r", "a\rb\r"},
                        Case{"\n\r", "  "}}) {
    EXPECT_EQ(datafile::CleanEntryLineBreaks(c.In), c.Out) << c.In;
  }
  EXPECT_TRUE(datafile::VersionAtLeast("0900709", "0900709"));
  EXPECT_FALSE(datafile::VersionAfter("0890401", "0890401"));
  // Version strings have the same length and only digits, so plain text comparison orders them
  // correctly.
  EXPECT_LT(std::string("0900709"), std::string("0940606"));
}

TEST_F(DataFileContentWriterTest, AWriteThatFailsIsNeverReportedAsSuccess) {
  AppendRow(work, "Item", {"1", "name", "5"});
  // The disk is full: the buffered writer and the raw writer both report it.
  const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  EXPECT_FALSE(WriteDBDContent(work, datafile::kWriteBuffered, full, false, -1, "A"));
  const int fullRaw = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  // Raw mode takes its descriptor from the fifth argument and buffered mode from the third; -1
  // fills the one not in use.
  EXPECT_FALSE(WriteDBDContent(work, datafile::kWriteRaw, -1, false, fullRaw, "A"));
  ASSERT_FALSE(ui->Messages().empty());
  EXPECT_NE(ui->Texts().back().find("在儲存 DBD 資料檔時發生錯誤(3)!"), std::string::npos);
  // A handle that cannot be written at all.
  EXPECT_FALSE(WriteDBDContent(work, datafile::kWriteBuffered, -1, false, -1, "A"));
}

TEST_F(DataFileContentWriterTest, RawModeWritesTheSameBytesAsTheBufferedWriter) {
  AppendRow(work, "Item", {"1", "電腦"_b5, "5"});
  PutEntry(work, 10001, "header");
  const std::string buffered = Folder() + "b.DBD";
  ASSERT_TRUE(WriteDataFile(work, buffered));
  const std::string raw = Folder() + "r.DBD";
  const int fd = ::open(ToFsPath(raw).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  // The base name here is "r" while WriteDataFile passed "b"; equal bytes also show that the name
  // does not get into the file.
  ASSERT_TRUE(WriteDBDContent(work, datafile::kWriteRaw, -1, false, fd, "r"));
  EXPECT_EQ(FileBytes(raw), FileBytes(buffered));
}

TEST_F(DataFileContentWriterTest, TrailingEmptyRowsLeaveTheTableAndAMissingTableIsTwoZeroCounts) {
  AppendRow(work, "Item", {"1", "name", "5"});
  for (int i = 0; i < 3; ++i) AppendRow(work, "Item", {"", "", ""});
  Table("Statis", work).DeleteTable();
  const std::string path = Folder() + "trim.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  EXPECT_EQ(Rows(work, "Item").size(), 1u);
  const std::string bytes = FileBytes(path);
  // The last eight bytes are two 32-bit zeros, the row and field counts of Statis. A table that
  // exists but is empty would still list its one field, "F1".
  EXPECT_EQ(bytes.substr(bytes.size() - 8), std::string(8, '\0'));
}

// The rows named before a save are exactly the rows the writer then drops:
// a blank counts as a value, a row without an item number is not named.
TEST_F(DataFileContentWriterTest, TheRowsNamedBeforeASaveAreTheRowsTheWriterDrops) {
  AppendRow(work, "Item", {"1", "name", "5"});
  AppendRow(work, "Item", {"2", "", ""});
  AppendRow(work, "Item", {"3", " ", ""});
  // Only the rows after the last one with a value go. Row 3 holds a blank, so rows 1 to 3 stay,
  // including the bare item 2, and rows 4 to 6 are dropped.
  AppendRow(work, "Item", {"4", "", ""});
  AppendRow(work, "Item", {"", "", ""});
  AppendRow(work, "Item", {" 5 ", "", ""});
  AppendRow(work, "Packing", {"1", ""});
  const std::vector<datafile::DroppedBodyRow> named = datafile::ListRowsTheSaveDrops(work);
  ASSERT_EQ(named.size(), 3u);
  EXPECT_EQ(named[0].TableName, "Item");
  // Rows count from 1 and include the unnamed ones, so item "5" is reported as row 6; its number
  // is listed without the blanks around it.
  EXPECT_EQ(named[0].Row, 4);
  EXPECT_EQ(named[0].Item, "4");
  EXPECT_EQ(named[1].Item, "5");
  EXPECT_EQ(named[2].TableName, "Packing");
  EXPECT_EQ(Big5ToUtf8(datafile::DroppedBodyRowsText(named)),
            "Item 第 4 行，項次 4\r\nItem 第 6 行，項次 5\r\nPacking 第 1 行，項次 1\r\n");

  ASSERT_TRUE(WriteDataFile(work, Folder() + "named.DBD"));
  EXPECT_EQ(Rows(work, "Item").size(), 3u);
  EXPECT_TRUE(Rows(work, "Packing").empty());
  EXPECT_TRUE(datafile::ListRowsTheSaveDrops(work).empty());
}

TEST_F(DataFileContentWriterTest, UnderlineEntriesThatExistAreKeptAndF10ValuesCollected) {
  // Stored before the save so that it can be seen to survive although PrintUnderLine is true;
  // 10986 is not stored here and must be added by the save.
  PutEntry(work, 10987, "N");
  Global.PrintUnderLine = true;
  Global.BigBPrintUnderline = false;
  const std::string path = Folder() + "u.DBD";
  ASSERT_TRUE(WriteDataFile(work, path));
  EXPECT_EQ(EntryText(work, 10987), "N");
  EXPECT_EQ(EntryText(work, 10986), "N");
  EXPECT_EQ(EntryText(work, 10530), "離 岸 價 格"_b5);
  EXPECT_EQ(EntryText(work, 10532), "FOB Value");

  auto fields = test::StandardFields();
  fields.push_back({'I', 10, "料號"_b5, 10, "L"});
  MakeMasterForm(fields);
  ASSERT_TRUE(datafile::MakeWorkTables(work, false, false));
  // The third value lands in F10 although that field was added last to the form: body columns
  // follow the field number, not the order of definition.
  AppendRow(work, "Item", {"1", "a", "AB-1", "1"});
  AppendRow(work, "Item", {"2", "b", "AB", "1"});
  AppendRow(work, "Item", {"3", "c", "CD", "1"});
  AppendRow(work, "Item", {"4", "d", "CD", "1"});
  Global.FileMgrHasF10Value = true;
  ASSERT_TRUE(WriteDataFile(work, path));
  // Whole items: "AB" is not taken for part of "AB-1"; a repeated value once.
  EXPECT_EQ(Global.SavedF10Values, "AB-1/AB/CD");
}

TEST_F(DataFileContentWriterTest, HeaderOnlyWritingWithoutItsSideFileFails) {
  const std::string path = Folder() + "A1234.DBD";
  EXPECT_FALSE(WriteDataFile(work, path, true));
  // The writer waits nine times for the side file before it gives up, then logs the name it looked
  // for, built from the base name "A1234".
  EXPECT_EQ(clock->Waits, 9);
  EXPECT_NE(FileBytes(Folder() + kReadWriteLogName).find("HeaderA1234.BIN"), std::string::npos);
}

}  // namespace
}  // namespace vyr
