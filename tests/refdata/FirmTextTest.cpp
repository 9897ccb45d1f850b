/*
 * Checks the export of firms to a text file with fixed columns, one line for each firm. The tests
 * look at the width of a whole record, the formatting of single fields, the replacing of a firm's
 * line when it is saved again, and the behaviour when the file cannot be written. They share one
 * open TWCO table, and exporting a single firm takes its current row.
 */
#include "refdata/FirmText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class FirmTextTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    CreateCatalogued(*db, {"TWCO"});
    firms.SetTableName("TWCO");
    firms.Open();
    fileName = Folder() + "firms.txt";
  }
  void AddFirm(const std::string& code) {
    firms.Append();
    // Only the code and the date are filled in, so the rest of the exported line must be blank.
    // The new row stays current for the export.
    firms.FieldByName("Code").SetAsString(code);
    firms.FieldByName("StartDate").SetAsDateTime(EncodeDate(2024, 3, 5));
    firms.Post();
  }
  std::string FileBytes() const {
    // Binary mode keeps the line ends as they were written, which the byte counts depend on.
    std::ifstream in(ToFsPath(fileName), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  Table firms;
  std::string fileName;
};

TEST_F(FirmTextTest, RecordMatchesTheFixedLayout) {
  AddFirm("A001");
  // The fields end at byte 1459 (the note's three lines from 1160).
  EXPECT_EQ(BuildFirmExportRecord(firms).size(), 1459u);
  ASSERT_TRUE(ExportFirmToText(firms, fileName));
  const std::string bytes = FileBytes();
  // The built record has 1459 bytes, but the blanks at its end are not written. The date is the
  // last filled field, at 854 with 10 bytes, so the line is 864 bytes plus CR and LF.
  ASSERT_EQ(bytes.size(), 864u + 2);
  EXPECT_EQ(bytes.substr(0, 10), std::string(10, ' '));
  EXPECT_EQ(bytes.substr(10, 10), "A001      ");
  EXPECT_EQ(bytes.substr(20, 834), std::string(834, ' '));
  EXPECT_EQ(bytes.substr(854), "2024/03/05\r\n");
}

TEST_F(FirmTextTest, FieldsCutWholeCharactersAndKeepTheirLineCount) {
  AddFirm("A002");
  firms.Edit();
  // 1 + 5 x 2 bytes in a field of 10: the last character does not fit.
  firms.FieldByName("BusinessCode").SetAsString("1貿貿貿貿貿"_b5);
  firms.FieldByName("Note").SetAsString("one\r\ntwo\r\nthree\r\nfour");
  firms.FieldByName("StartDate").Clear();
  firms.Post();
  EXPECT_EQ(FormatFirmExportField(firms, "BusinessCode", 'A', 1, 10), "1貿貿貿貿 "_b5);
  // Three lines of 100 bytes each: the third starts at byte 200 and the fourth is dropped.
  const std::string note = FormatFirmExportField(firms, "Note", 'M', 3, 100);
  EXPECT_EQ(note.size(), 300u);
  EXPECT_EQ(note.substr(200, 5), "three");
  // An empty date, an unknown column and an unknown type all give blanks of the full width, so the
  // fields after them keep their places.
  EXPECT_EQ(FormatFirmExportField(firms, "StartDate", 'D', 1, 10), std::string(10, ' '));
  EXPECT_EQ(FormatFirmExportField(firms, "NoSuchColumn", 'A', 1, 5), std::string(5, ' '));
  EXPECT_EQ(FormatFirmExportField(firms, "Code", '?', 1, 4), std::string(4, ' '));
}

TEST_F(FirmTextTest, SavingAgainKeepsOneLinePerFirm) {
  AddFirm("A001");
  AddFirm("B002");
  ASSERT_TRUE(ExportAllFirmsToText(firms, fileName));
  ASSERT_TRUE(firms.Locate("Code", {Variant("A001")}));
  firms.Edit();
  firms.FieldByName("TelNo").SetAsString("02-1234");
  firms.Post();
  ASSERT_TRUE(ExportFirmToText(firms, fileName));
  // Saving the same firm twice must replace its line. A001 is found at byte 10, after the blank
  // first field, and nowhere later, while the line of B002 survives.
  ASSERT_TRUE(ExportFirmToText(firms, fileName));
  const std::string bytes = FileBytes();
  EXPECT_EQ(bytes.find("A001"), 10u);
  EXPECT_EQ(bytes.find("A001", 11), std::string::npos);
  EXPECT_NE(bytes.find("02-1234"), std::string::npos);
  EXPECT_NE(bytes.find("B002"), std::string::npos);
}

TEST_F(FirmTextTest, FailedWriteKeepsTheOldFileAndSaysSo) {
  AddFirm("A001");
  ASSERT_TRUE(ExportAllFirmsToText(firms, fileName));
  const std::string before = FileBytes();
  // With read permission only, both kinds of export must fail. B002 is added afterwards so that a
  // write that did get through would change the file.
  std::filesystem::permissions(ToFsPath(fileName), std::filesystem::perms::owner_read);
  AddFirm("B002");
  EXPECT_FALSE(ExportFirmToText(firms, fileName));
  EXPECT_FALSE(ExportAllFirmsToText(firms, fileName));
  EXPECT_EQ(FileBytes(), before);
  // One message for each of the two failed exports.
  ASSERT_EQ(ui->Messages().size(), 2u);
  // A folder that is not there gives no file, and a message.
  EXPECT_FALSE(ExportAllFirmsToText(firms, Folder() + "missing/firms.txt"));
  EXPECT_EQ(ui->Messages().size(), 3u);
}

}  // namespace
}  // namespace vyr::test
