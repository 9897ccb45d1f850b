/*
 * Checks the export of shipping instructions, as EDI 304 in several variants and as SI 95A, from
 * an open data file and a layout table to the finished file and its upload. A test builds the
 * layout, puts entries into the data file and exports at a fixed moment, so file names and bytes
 * can be compared exactly. The order of the export's steps matters: layout, options, content and
 * account can each stop it, and the tests pin down what has been saved or written by then.
 */
#include "edi/partner/ShippingInstructionExport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/system/SettingsFiles.h"
#include "common/system/VanAccounts.h"
#include "edi/flat/FlatEDIFixture.h"
#include "edi/partner/ConversionRows.h"
#include "edi/partner/EDIGenerator.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "support/FtpTestServer.h"

namespace vyr {
namespace {

using namespace literals;

// The data file, the main database's layouts and serials, and a settings
// file the options are written to.
class ShippingInstructionExportTest : public test::FlatEDITest {
 protected:
  // The base class comes first, because the data path and folder used below belong to it.
  void SetUp() override {
    FlatEDITest::SetUp();
    Global.WorkDataPath = data;
    Global.StartupComplete = Global.MainWindowReady = true;
    // Holds just the section header, so options read back later are either defaults or values an
    // export has saved.
    WriteFile("VYR.INI", "[System]\r\n");
    CreateMainTable("EDIWQSNo");
  }
  // ST*304 and the shipper's name from header field 16005.
  void MakeLayout(const std::string& table) {
    CreateMainTable(table);
    Table rows(table);
    rows.Open();
    // Serials run 10, 20 up to 50 and keep the rows in segment order.
    int serial = 0;
    // The F rows carry fixed text and the A row takes its value from the entry. With "SHIPPER" in
    // 16005 the rows give "ST*304" and "N1*SHIPPER", each ended by CR LF.
    for (const auto& [mark, shape, fix, entryNo] :
         {std::tuple{"ST", "H", "", 0}, std::tuple{"ST", "F", "ST*304", 0}, std::tuple{"N1", "H", "", 0},
          std::tuple{"N1", "F", "N1*", 0}, std::tuple{"N1", "A", "", 16005}}) {
      rows.Append();
      rows.FieldByName("SerialNo").SetAsInteger(serial += 10);
      rows.FieldByName("Mark").SetAsString(mark);
      rows.FieldByName("Mode").SetAsString("M");
      rows.FieldByName("Shape").SetAsString(shape);
      rows.FieldByName("FixStr").SetAsString(fix);
      rows.FieldByName("EntryNo").SetAsInteger(entryNo);
      // 35 is longer than the values used in these tests, so nothing gets cut.
      rows.FieldByName("MaxLen").SetAsInteger(35);
      rows.Post();
    }
  }
  // Compares raw bytes, so encoding and line ends count. A file that can't be read fails the test
  // but still returns an empty string.
  std::string Bytes(const std::string& path) {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
  }
  // 13 December 2026, 12:00:01.005, which appears in file names as 261213120001005.
  const TDateTime moment = EncodeDate(2026, 12, 13) + EncodeTime(12, 0, 1, 5);
};

TEST_F(ShippingInstructionExportTest, TheCarrierCodePicksTheLayout) {
  // Without a carrier code in the data file the first variant is used.
  EXPECT_EQ(EDI304VariantOfOpenFile(), 0);
  PutEntry(11544, "RUVU");
  EXPECT_EQ(EDI304VariantOfOpenFile(), 1);
  PutEntry(11544, "PMRK");
  // PMRK falls back to variant 0, although variant 2 has the Pemrak folder; that variant is not
  // chosen from this code.
  EXPECT_EQ(EDI304VariantOfOpenFile(), 0);
  // No folder has been stored, so these are the defaults below the program folder.
  EXPECT_EQ(ReadShippingInstructionFolder(EDI304Kind(2)), Folder() + "EDI304Pemrak");
  EXPECT_EQ(ReadShippingInstructionFolder(SI95AKind()), Folder() + "SI_95A");
  // The radio items in the order original, replacement, cancellation give
  // the segment codes 9, 5 and 1.
  EXPECT_EQ(MessageFunctionOfChoice(0), 2);
  // The result is a position, not the code itself. Positions 0, 1 and 2 stand for codes 5, 1 and
  // 9, so the second item, replacement, gives 0.
  EXPECT_EQ(MessageFunctionOfChoice(1), 0);
  EXPECT_EQ(MessageFunctionOfChoice(2), 1);
}

TEST_F(ShippingInstructionExportTest, AMissingOrEmptyLayoutIsReportedAndRemembersNothing) {
  EDI304Options options;
  options.Send = true;
  ShippingInstructionResult result = ExportEDI304(1, 2, options, moment);
  EXPECT_EQ(result.Messages, std::vector<std::string>{"尚未建立 EDI304 的對應資料庫！"_b5});
  // The table now exists but has no rows, and that is reported just like a missing one.
  CreateMainTable("EDI304Ruvo");
  result = ExportEDI304(1, 2, options, moment);
  EXPECT_EQ(result.Messages, std::vector<std::string>{"尚未建立 EDI304 的對應資料庫！"_b5});
  // Send was on in both attempts, yet nothing was saved: the layout check comes before the options
  // are stored.
  EXPECT_EQ(ReadSystemINI("System", "Ruvo304SendToFTP"), "");
  EXPECT_EQ(ExportSI95A(2, true, moment).Messages,
            std::vector<std::string>{"尚未建立 SI 95A 的對應資料庫！"_b5});
}

TEST_F(ShippingInstructionExportTest, EnglishOnlyKeepsBig5AndOtherwiseTheFileIsUtf8) {
  MakeLayout("EDI304");
  // Entries are stored as Big5, so the bytes in the output show whether a conversion took place.
  PutEntry(16005, "臺北 Shipper"_b5);
  EDI304Options options;
  options.EnglishOnly = true;
  options.UpperCase = false;
  ShippingInstructionResult result = ExportEDI304(0, 2, options, moment);
  // English only: the Chinese name stops the file.
  ASSERT_EQ(result.Messages.size(), 1u);
  EXPECT_TRUE(result.File.empty());
  // Unlike a missing layout, a refused text comes after the options are stored, so the choice is
  // remembered although no file was made.
  EXPECT_EQ(ReadSystemINI("System", "WQ304EngOnly"), "Yes");

  options.EnglishOnly = false;
  result = ExportEDI304(0, 2, options, moment);
  ASSERT_TRUE(result.Messages.empty()) << result.Messages.front();
  EXPECT_EQ(result.File, Folder() + "EDI304/EDI_FILE_261213120001005.TXT");
  // The literal is UTF-8 and the entry was Big5, so a match proves the conversion. "Shipper" keeps
  // its case because UpperCase is off.
  EXPECT_EQ(Bytes(result.File), "ST*304\r\nN1*臺北 Shipper\r\n");
  const EDI304Options saved = ReadEDI304Options(EDI304Kind(0));
  EXPECT_FALSE(saved.EnglishOnly);
  EXPECT_FALSE(saved.UpperCase);
  EXPECT_FALSE(saved.Send);
  // Untouched variants keep their defaults.
  const EDI304Options pemrak = ReadEDI304Options(EDI304Kind(2));
  // Options are kept per variant: saving those of variant 0 leaves variant 2 with upper case on
  // and the other two off.
  EXPECT_TRUE(pemrak.UpperCase);
  EXPECT_FALSE(pemrak.EnglishOnly || pemrak.Send);

  PutEntry(16005, "Shipper");
  MakeLayout("SI_95A");
  // A day counts as 1.0, so 1.0 / 86400 moves the time on by one second, to 12:00:02.005.
  result = ExportSI95A(2, true, moment + 1.0 / 86400);
  ASSERT_TRUE(result.Messages.empty()) << result.Messages.front();
  // No upper-case option is passed for SI 95A, and "Shipper" still comes out in capitals.
  EXPECT_EQ(Bytes(result.File), "ST*304\r\nN1*SHIPPER\r\n");
}

TEST_F(ShippingInstructionExportTest, SendingWithoutAnAccountWritesNoFile) {
  MakeLayout("EDI304");
  CreateMainTable("XFTPID");
  PutEntry(16005, "SHIPPER");
  // An account of the line that is not for sending does not count.
  Table accounts("XFTPID");
  accounts.Open();
  accounts.Append();
  accounts.FieldByName("VAN").SetAsString("G");
  accounts.FieldByName("XMode").SetAsString("E304");
  accounts.FieldByName("CName").SetAsString("LINE");
  // "F" keeps this row from being used for sending; the upload test below has "T" here.
  accounts.FieldByName("TX").SetAsString("F");
  accounts.Post();
  EDI304Options options;
  options.Send = true;
  const ShippingInstructionResult result = ExportEDI304(0, 2, options, moment);
  EXPECT_EQ(result.Messages, std::vector<std::string>{"找不到 FTP 帳號！"_b5});
  EXPECT_TRUE(result.File.empty());
  // The account is looked up before anything is written, so not even the output folder appears.
  EXPECT_FALSE(std::filesystem::exists(FolderPath() / "EDI304"));
  // The refused export leaves the day's serial at 1.
  EXPECT_EQ(PeekEDISerials("", "EDI304", Today()).Daily, 1);
}

// The account of the line, its password in the owner-only store, carries
// the file to a real FTP server on the loopback address.
TEST_F(ShippingInstructionExportTest, TheLinesAccountUploadsTheFile) {
  // The folder is the server's root and has to exist before the server starts on it.
  std::filesystem::create_directories(FolderPath() / "site");
  test::FtpTestServer server((FolderPath() / "site").string());
  if (!server.Available()) GTEST_SKIP() << "python3-pyftpdlib is not installed";
  MakeLayout("EDI304Pemrak");
  CreateMainTable("XFTPID");
  PutEntry(16005, "SHIPPER");
  Table accounts("XFTPID");
  accounts.Open();
  accounts.Append();
  accounts.FieldByName("VAN").SetAsString("M");
  accounts.FieldByName("XMode").SetAsString("Pemrak");
  accounts.FieldByName("CName").SetAsString("PEMRAK");
  accounts.FieldByName("LoginID").SetAsString(test::FtpTestServer::kUser);
  // Here the host comes from the account row itself.
  accounts.FieldByName("Host").SetAsString("127.0.0.1");
  accounts.FieldByName("Port").SetAsInteger(server.Port());
  accounts.FieldByName("TX").SetAsString("T");
  accounts.Post();
  // VAN and login must equal those in the row, or the lookup would not find the password for this
  // account.
  ASSERT_TRUE(WriteVanPassword("M", test::FtpTestServer::kUser, test::FtpTestServer::kPassword));
  std::string account;
  ASSERT_TRUE(FindShippingLineAccount("M", account));
  // Host, login, password and port, each closed by a semicolon, the last one included.
  EXPECT_EQ(account, "127.0.0.1;vyrftp;s3cret-pw;" + std::to_string(server.Port()) + ";");

  EDI304Options options;
  options.Send = true;
  const ShippingInstructionResult result = ExportEDI304(2, 2, options, moment);
  // A successful upload also leaves a message, so with Send on a non-empty list does not by itself
  // mean failure.
  ASSERT_EQ(result.Messages.size(), 1u);
  EXPECT_EQ(result.Messages[0], "已傳送至 FTP (127.0.0.1)。"_b5);
  // The uploaded file has the name built from the moment and the same bytes a local export would
  // give.
  EXPECT_EQ(Bytes(Folder() + "site/EDI_FILE_261213120001005.TXT"), "ST*304\r\nN1*SHIPPER\r\n");
}

}  // namespace
}  // namespace vyr
