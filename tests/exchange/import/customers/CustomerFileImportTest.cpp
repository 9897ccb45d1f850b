/*
 * Runs two customer imports on small source files and checks their results: fixed-column invoice
 * and packing texts, and a shipment file holding several delivery notes. The fixtures write the
 * sources below the test folder, run the import, and then compare the returned count, the messages
 * in ui, the saved .DBD files and the rows of FileMgr. The count and the registry are separate
 * results, since a file that is saved but not registered still counts. Each SetUp calls the base
 * SetUp first, because the master form goes to a path set there. Smaller tests cover column
 * cutting and the file name check on their own.
 */
#include <gtest/gtest.h>

#include <QLineEdit>

#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/system/SettingsFiles.h"
#include "edi/singlewindow/shipment/ShipmentXml.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/customers/BrevanImport.h"
#include "exchange/import/customers/CustomerDataFiles.h"
#include "exchange/import/customers/CustomerImportFixture.h"
#include "exchange/import/customers/PlenImport.h"
#include "exchange/import/ui/ImportPlenFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

// A fixed-column line: each text put at its 1-based column.
std::string FixedLine(const std::vector<std::pair<std::size_t, std::string>>& fields) {
  // A text that overlaps an earlier one overwrites it, and nothing is padded after the last text.
  // Columns must be 1 or more: with 0 the unsigned column - 1 wraps round and resize throws.
  std::string line;
  for (const auto& [column, text] : fields) {
    if (line.size() < column - 1) line.resize(column - 1, ' ');
    // After the padding the position is at most the line's length, where replace may still append.
    // "INV0001" fills 7 characters, so a text for column 11 pads the line to 10 and then starts at
    // index 10.
    line.replace(column - 1, text.size(), text);
  }
  return line;
}

TEST(FixedColumnsTest, FieldsAreCutByColumnAndTrimmed) {
  // The numbers are the first and the last column, both included: 3 and 5 give three characters,
  // not five.
  EXPECT_EQ(exchange::FixedColumns("ABCDEFGHIJKL", 3, 5), "CDE");
  EXPECT_EQ(exchange::FixedColumns("AB  CD", 1, 4), "AB");
  EXPECT_EQ(exchange::FixedColumns("ABC", 2, 10), "BC") << "a line ending inside the range";
  EXPECT_EQ(exchange::FixedColumns("ABC", 5, 10), "");
  // The blank just before the text turns into "!", so the width stays the same: four blanks and
  // "12" become three blanks, "!" and "12". Without a leading blank nothing changes.
  EXPECT_EQ(exchange::MarkLeadingBlank("    12"), "   !12");
  EXPECT_EQ(exchange::MarkLeadingBlank("12"), "12");
  EXPECT_EQ(exchange::MarkLeadingBlank(""), "");
}

// The name check reports through ui, which is why it runs on the program fixture and not as a
// plain TEST.
class ImportedFileNameTest : public ProgramTest {};

TEST_F(ImportedFileNameTest, NamesThatLeaveTheFolderAreRefused) {
  // In Big5 the second byte of 許, 功 and 蓋 is 0x5C, the code of the backslash. The check must go by
  // whole characters, or these valid names would be refused like "A\B" below.
  for (const std::string& name : {std::string("INV0001"), std::string("A-1.2"), "發票01"_b5, "許功蓋"_b5})
    EXPECT_TRUE(exchange::CheckImportedFileName(name)) << name;
  EXPECT_TRUE(ui->Texts().empty());
  for (const char* name : {"../A1", "..", "A/B", "A\\B", "C:X", "A*", "A?", "", "A|B"})
    EXPECT_FALSE(exchange::CheckImportedFileName(name)) << name;
  // One message for each of the nine refused names, the empty one included; the accepted names
  // above added none.
  EXPECT_EQ(ui->Texts().size(), 9u);
}

// Source texts for two invoices, one with a name that must be refused, and a packing list with one
// line that fits the invoice detail and one that does not.
class BrevanTest : public CustomerImportTest {
 protected:
  void SetUp() override {
    CustomerImportTest::SetUp();
    // The lengths and decimals given here shape the expected values below. A field of length 12
    // with 2 decimals turns 12.5 into "12.50" behind seven blanks, and the packing text field 16
    // of length 10 wraps longer texts.
    MakeMasterForm({{"I", 1, 5, "T"},     {"I", 2, 20, "X"},    {"I", 4, 20, "W"},    {"I", 5, 8, "R"},
                    {"I", 6, 12, "R", 2}, {"I", 7, 12, "R", 2}, {"I", 14, 2, "X"},    {"I", 998, 10, "X"},
                    {"P", 1, 5, "T"},     {"P", 2, 15, "X"},    {"P", 3, 20, "X"},    {"P", 4, 20, "W"},
                    {"P", 5, 8, "R"},     {"P", 6, 10, "R", 2}, {"P", 8, 10, "R", 2}, {"P", 9, 20, "X"},
                    {"P", 16, 10, "X"},   {"P", 19, 30, "X"},   {"P", 50, 20, "X"},   {"P", 64, 12, "R", 2},
                    {"P", 91, 30, "X"},   {"P", 995, 2, "X"},   {"P", 998, 10, "X"}});
    settings.SourceFolder = Sub("texts/");
    settings.DataFolder = Sub("out/");
    // "PK0001" in column 100 ties the invoice to the packing lines that begin with the same
    // number.
    const std::string invoice =
        FixedLine({{1, "INV0001"}, {11, "20261201"}, {19, "AAA"}, {27, "C001"}, {31, "SE"}, {100, "PK0001"}});
    const std::string evil = FixedLine({{1, "../A1"}, {27, "C002"}});
    const std::string detail = FixedLine({{1, "INV0001"},
                                          {19, "PO-1"},
                                          {59, "PART-A"},
                                          {79, "RED WIDGET"},
                                          {129, "10"},
                                          {136, "12.5"},
                                          {151, "125"},
                                          {216, "TW"}});
    const std::string packed = FixedLine({{1, "PK0001"},
                                          {13, "PO-1"},
                                          {43, "MARKS"},
                                          {73, "1-2"},
                                          {108, "PART-A"},
                                          {128, "AAAA BBBB CCCC"},
                                          {192, "10"},
                                          {214, "3.5"},
                                          {244, "4"}});
    // Its order and part, PO-9 and PART-Z, match no detail line, so the import has to cope with a
    // packing line that finds no price.
    const std::string stray = FixedLine({{1, "PK0001"}, {13, "PO-9"}, {108, "PART-Z"}, {192, "1"}});
    std::string error;
    ASSERT_TRUE(SaveTextLines({invoice, evil}, settings.SourceFolder + "Invoice.txt", error));
    ASSERT_TRUE(SaveTextLines({detail}, settings.SourceFolder + "InvoiceDetail.txt", error));
    ASSERT_TRUE(SaveTextLines({packed, stray}, settings.SourceFolder + "PackingDetail.txt", error));
  }
  exchange::BrevanSettings settings;
};

TEST_F(BrevanTest, EachInvoiceBecomesARegisteredDataFile) {
  // Two invoice lines are read, but the refused one is not counted and does not stop the other.
  EXPECT_EQ(exchange::ImportBrevanFiles(settings), 1);
  EXPECT_EQ(ui->Texts().front(), "資料檔名稱錯誤，不能轉入 !\r\n../A1");
  EXPECT_EQ(ui->Texts().back(), "匯入完成");
  // "../A1" put behind the data folder out/ would land here, one level up.
  EXPECT_FALSE(LocalFileExists(Folder() + "A1.DBD"));
  const std::string path = settings.DataFolder + "INV0001.DBD";
  ASSERT_TRUE(LocalFileExists(path));
  // The saved file is read back into a fresh work set, so the checks see what was really stored
  // and not what the import left in its own tables.
  const std::string folder = NewWorkSet("check");
  ASSERT_TRUE(datasave::ReadDBDToFolder(path, folder, false, false));
  EXPECT_EQ(ReadEntryFieldIn(folder, 11142), "INV0001");
  // The date 20261201 is written with the year of the Republic of China calendar: 2026 - 1911 =
  // 115.
  EXPECT_EQ(EntryData(folder, 16020), "^__  ^_  ^_\r\n115  12  01");
  EXPECT_EQ(ReadEntryFieldIn(folder, 13090), "C001");
  EXPECT_EQ(Column(folder, "Item", 1), (std::vector<std::string>{"B", "   1", "", ""}));
  // One detail line spreads over three rows, order number, part and description, below a heading
  // row. The item number and the price stand on the order row, which is why the price is looked up
  // at index 1 below.
  EXPECT_EQ(Column(folder, "Item", 4),
            (std::vector<std::string>{"---IN---", "ORDER NO. PO-1", "PART-A", "RED WIDGET"}));
  EXPECT_EQ(Column(folder, "Item", 6)[1], "       12.50");
  // The first packing line takes three rows and the stray one two; the number stands on the first
  // row of each.
  EXPECT_EQ(Column(folder, "Packing", 1), (std::vector<std::string>{"   1", "", "", "   2", ""}));
  EXPECT_EQ(Column(folder, "Packing", 5), (std::vector<std::string>{"     !10", "", "", "      !1", ""}));
  // The price is not in the packing file, which has 3.5 there. It comes from the invoice detail
  // with the same order and part, so the stray line's rows stay blank.
  EXPECT_EQ(Column(folder, "Packing", 64), (std::vector<std::string>{"       12.50", "", "", "", ""}));
  EXPECT_EQ(Column(folder, "Packing", 998), (std::vector<std::string>{"INV0001", "", "", "", ""}));
  EXPECT_EQ(Column(folder, "Packing", 16), (std::vector<std::string>{"AAAA BBBB", "CCCC", "", "", ""}));
  Table fileMgr("FileMgr");
  fileMgr.Open();
  ASSERT_EQ(fileMgr.RecordCount(), 1);
  EXPECT_EQ(fileMgr.FieldByName("FileName").AsString(), "INV0001");
  EXPECT_EQ(fileMgr.FieldByName("Customer").AsString(), "C001");
  EXPECT_EQ(fileMgr.FieldByName("IEType").AsString(), "E");

  // A second run rebuilds the bodies and finds the registry row again.
  EXPECT_EQ(exchange::ImportBrevanFiles(settings), 1);
  EXPECT_EQ(FileMgrRows(), 1);
}

// A data file that cannot be saved, or a registry that cannot take it, is
// named in the closing message instead of "匯入完成".
TEST_F(BrevanTest, TheClosingMessageNamesFilesNotSavedOrNotRegistered) {
  // A folder in the place of the file makes the save fail without touching access rights.
  const std::string path = settings.DataFolder + "INV0001.DBD";
  // A folder that bears the data file's name.
  std::filesystem::create_directories(ToFsPath(path));
  // A file that was not saved must get no registry row either, or the registry would point to
  // nothing.
  EXPECT_EQ(exchange::ImportBrevanFiles(settings), 0);
  std::string closing = ui->Texts().back();
  // The settings hold the path in Big5 while ui gives its texts in UTF-8, so the path is converted
  // before the comparison.
  EXPECT_EQ(closing, "下列發票的資料檔無法儲存，沒有匯入：\r\n" + Big5ToUtf8(path));
  EXPECT_EQ(ui->Messages().back().DialogType, mtWarning);
  EXPECT_EQ(FileMgrRows(), 0);

  // The empty folder has to go first, so that this time the save succeeds and the registry is what
  // fails.
  std::filesystem::remove(ToFsPath(path));
  db->DeleteTable("FileMgr");
  // The result counts saved files, so it is 1 although no row could be written.
  EXPECT_EQ(exchange::ImportBrevanFiles(settings), 1);
  EXPECT_TRUE(LocalFileExists(path));
  closing = ui->Texts().back();
  EXPECT_EQ(closing, "下列資料檔已儲存，但無法登錄到檔案管理：\r\n" + Big5ToUtf8(path));
  EXPECT_EQ(ui->Messages().back().DialogType, mtWarning);
}

// Replaces the shipment reader by one that makes up its delivery notes, so the loop over the notes
// can be tested without real XML.
class PlenTest : public CustomerImportTest {
 protected:
  void SetUp() override {
    CustomerImportTest::SetUp();
    MakeMasterForm({{"I", 1, 5, "T"}, {"I", 4, 20, "W"}});
    settings.XmlFile = WriteFile("SHIP.XML", "<Shipment/>");
    settings.DataFolder = Sub("out/");
  }
  // The importer asks for one note at a time by a 1-based index and learns the total from
  // reading.Count. The list must hold at least count numbers; a count of 0 makes the reader fail.
  void Reader(int count, std::vector<std::string> numbers) {
    hooks.Install(&exchange::CustomerImportHooks::ReadShipmentDeliveryNote,
                  [this, count, numbers](const std::string& folder, const std::string&, int index,
                                         exchange::DeliveryNoteReading& reading) {
                    // Counted before the failing return, so that a failed reading shows up in
                    // calls too.
                    ++calls;
                    if (count == 0) return false;
                    reading.Count = count;
                    reading.Number = numbers[static_cast<std::size_t>(index - 1)];
                    WriteEntryFieldIn(folder, 13090, "PLEN");
                    AddRow(folder, "Item", {{1, "    1"}, {4, reading.Number}});
                    return true;
                  });
  }
  exchange::PlenSettings settings;
  ScopedHooks hooks;
  int calls = 0;
};

TEST_F(PlenTest, OneDataFilePerDeliveryNoteAndAgainInPlace) {
  Reader(3, {"DN1", "DN2", "DN3"});
  EXPECT_EQ(exchange::ImportPlenFile(settings), 3);
  for (const char* name : {"DN1", "DN2", "DN3"})
    EXPECT_TRUE(LocalFileExists(settings.DataFolder + name + ".DBD"));
  EXPECT_EQ(FileMgrRows(), 3);
  // The second run meets its own data files and registry rows.
  EXPECT_EQ(exchange::ImportPlenFile(settings), 3);
  EXPECT_EQ(FileMgrRows(), 3) << "rows are updated, not added";
}

// The data files are written but the file registry cannot take them: the
// closing message names them instead of saying the import is complete.
TEST_F(PlenTest, DataFilesTheRegistryCouldNotTakeAreNamed) {
  Reader(2, {"DN1", "DN2"});
  db->DeleteTable("FileMgr");
  EXPECT_EQ(exchange::ImportPlenFile(settings), 2);
  for (const char* name : {"DN1", "DN2"}) EXPECT_TRUE(LocalFileExists(settings.DataFolder + name + ".DBD"));
  ASSERT_FALSE(ui->Messages().empty());
  const std::string text = ui->Texts().back();
  EXPECT_EQ(text.find("匯入完成"), std::string::npos) << text;
  EXPECT_NE(text.find("下列資料檔已儲存，但無法登錄到檔案管理："), std::string::npos) << text;
  // Looking for the second file shows that the list goes on after the first failure.
  EXPECT_NE(text.find(settings.DataFolder + "DN2.DBD"), std::string::npos) << text;
  EXPECT_EQ(ui->Messages().back().DialogType, mtWarning);
}

TEST_F(PlenTest, AnUnreadableFileEndsTheLoopWithItsMessage) {
  Reader(0, {});
  EXPECT_EQ(exchange::ImportPlenFile(settings), 0);
  // The total is unknown after a failed first reading, so the loop must stop instead of asking for
  // the next index.
  EXPECT_EQ(calls, 1);
  EXPECT_NE(ui->Texts().front().find("SHIP.XML"), std::string::npos);
  EXPECT_EQ(FileMgrRows(), 0);
}

TEST_F(PlenTest, ADeliveryNoteNumberThatLeavesTheFolderIsRefused) {
  Reader(2, {"../DN1", "DN2"});
  // The refused note is skipped and the loop goes on with the next one.
  EXPECT_EQ(exchange::ImportPlenFile(settings), 1);
  EXPECT_FALSE(LocalFileExists(Folder() + "DN1.DBD"));
  EXPECT_TRUE(LocalFileExists(settings.DataFolder + "DN2.DBD"));
}

// Through the form and the single window's shipment reader: a value with a
// character outside Big5 is named in the closing message after its
// delivery note, and a data file that cannot be saved is named there instead
// of "匯入完成".
TEST_F(PlenTest, TheClosingMessageNamesReplacedValuesAndUnsavedNotes) {
  // Puts the single window's own reader in place, so the names of replaced values come from real
  // XML.
  hooks.Install(&exchange::CustomerImportHooks::ReadShipmentDeliveryNote, ReadShipmentDeliveryNote);
  settings.XmlFile = WriteFile("SHIP.XML", R"(<?xml version="1.0" encoding="UTF-8"?>
<Shipment>
  <Consignee><Name>𠀀 TRADING</Name></Consignee>
  <DNInfos>
    <DNInfo><DNNO>DN1</DNNO></DNInfo>
    <DNInfo><DNNO>DN2</DNNO></DNInfo>
  </DNInfos>
</Shipment>
)");
  // A folder that bears the data file's name.
  std::filesystem::create_directories(ToFsPath(settings.DataFolder + "DN2.DBD"));
  TImportPlenFrm form;
  // The edit fields hold Qt strings, so the Big5 paths are converted on the way in.
  form.XMLSrcEdit->setText(QtFromBig5(settings.XmlFile));
  form.DBDPathEdit->setText(QtFromBig5(settings.DataFolder));
  form.OkBtnClick();
  EXPECT_TRUE(LocalFileExists(settings.DataFolder + "DN1.DBD"));
  ASSERT_FALSE(ui->Texts().empty());
  const std::string closing = ui->Texts().back();
  EXPECT_EQ(closing.find("匯入完成"), std::string::npos) << closing;
  EXPECT_NE(closing.find(Big5ToUtf8(settings.DataFolder) + "DN2.DBD"), std::string::npos) << closing;
  EXPECT_NE(closing.find("DN1 Consignee/Name: ? TRADING"), std::string::npos) << closing;
  // The consignee belongs to the whole shipment and is read again for each note, so both notes
  // name the replaced character, even DN2, which is not saved.
  EXPECT_NE(closing.find("DN2 Consignee/Name: ? TRADING"), std::string::npos) << closing;
  EXPECT_EQ(FileMgrRows(), 1);
}

}  // namespace
}  // namespace vyr::test
