/*
 * Checks the settings, accounts and send log of the electronic trade part, from pure date and
 * search functions up to work on real tables. Tests on folders and settings files need only a test
 * folder. Those on accounts and the log run once for SQLite and once for MariaDB. Passwords take a
 * path of their own: they travel beside the record's values and end in the secret store, while the
 * table column stays empty. Several tests run an operation twice to show that the second run
 * changes nothing.
 */
#include "edi/etrade/ETradeSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/forms/DataSetHelpers.h"
#include "common/system/SecretSettings.h"
#include "common/system/SettingsFiles.h"
#include "edi/etrade/AccountEditing.h"
#include "edi/etrade/AccountPasswords.h"
#include "edi/etrade/SendLogFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

namespace fs = std::filesystem;

TEST(ETradeSettingsTest, PurgeDateIsTheEndOfTheMonthBeforeThreeMonthsBack) {
  // The day of the month plays no part. From 13 December 2026 three months back is September, and
  // the day before it starts is 31 August. From March 2026 the count crosses the year to December
  // 2025, giving 30 November. From June 2024 it reaches March, giving 29 February in a leap year.
  const std::pair<TDateTime, TDateTime> cases[] = {
      {EncodeDate(2026, 12, 13), EncodeDate(2026, 8, 31)},
      {EncodeDate(2026, 3, 15), EncodeDate(2025, 11, 30)},
      {EncodeDate(2026, 4, 1), EncodeDate(2025, 12, 31)},
      {EncodeDate(2024, 6, 30), EncodeDate(2024, 2, 29)},
  };
  for (const auto& [today, purge] : cases) EXPECT_EQ(DefaultPurgeDate(today), purge) << today;
}

class ETradeSettingsFolderTest : public ProgramTest {};

TEST_F(ETradeSettingsFolderTest, FoldersAreCheckedInOrder) {
  // Only out/ is made, so none/ below is a path that is filled in but does not exist.
  fs::create_directories(FolderPath() / "out");
  ETradeSettings settings;
  settings.VANID = "2";
  settings.DataPath = "Morvek";
  settings.DTXPath = Folder() + "out/";
  settings.ASKPath = Folder() + "out/";
  settings.JUVCPath = Folder() + "none/";
  std::string field;
  // The check stops at the first bad folder, returns its message and puts the name of its edit box
  // in field. An empty message means that the folders pass.
  EXPECT_EQ(Big5ToUtf8(CheckSettingsFolders(settings, field)), "汎宇 JUVC 所在資料夾不存在 !");
  EXPECT_EQ(field, "eTradeJUVCPathEdit");
  // With this switch on the JUVC folder is no longer looked at, though it still points to none/.
  settings.UVCByVYR = true;
  EXPECT_EQ(CheckSettingsFolders(settings, field), "");
  // The hand-over folders count only when the program does not upload.
  settings.DoKOVAPolicy = true;
  EXPECT_EQ(Big5ToUtf8(CheckSettingsFolders(settings, field)), "電子要保書匯出資料夾不可為空白 !");
  settings.SeaCargoByVYR = true;
  EXPECT_EQ(CheckSettingsFolders(settings, field), "");
  // The reply folder is needed even with both switches on.
  settings.ASKPath.clear();
  EXPECT_EQ(Big5ToUtf8(CheckSettingsFolders(settings, field)), "貿易便捷化回訊資料夾不可為空白 !");
  EXPECT_EQ(field, "eTradeASKPathEdit");
}

TEST_F(ETradeSettingsFolderTest, PurgeDeletesOldMatchingFilesOnly) {
  ETradeSettings settings;
  // One path ends in a slash and has a Chinese name, the other has no slash at its end; the
  // patterns must work for both.
  settings.DataPath = Folder() + "匯出/";
  settings.ASKPath = Folder() + "ask";
  const TDateTime lastDay = EncodeDate(2026, 8, 31);
  const auto make = [&](const fs::path& path, bool old) {
    fs::create_directories(path.parent_path());
    // A directory with an old date shows that age and place alone do not get an entry deleted.
    if (path.filename() == "folder") {
      fs::create_directories(path);
    } else {
      std::ofstream(path) << "x";
    }
    const auto when = old ? fs::file_time_type::clock::now() - std::chrono::hours(24 * 400)
                          : fs::file_time_type::clock::now();
    // Set last, because creating or writing the file would bring its time back to now. The stream
    // above is a temporary, already closed by then.
    fs::last_write_time(path, when);
  };
  const fs::path data = ToFsPath(settings.DataPath), ask = ToFsPath(settings.ASKPath);
  make(data / "Backup" / "X101A.XML", true);
  make(data / "Backup" / "x201b.xml", true);  // names match in any capitals
  make(data / "Backup" / "Y101.XML", true);   // not X*
  make(data / "Backup" / "X301.XML", false);  // too new
  make(ask / "Original" / "folder", true);    // folders stay
  make(ask / "Original" / "reply", true);
  make(ask / "Backup" / "BX001.XML", true);
  make(ask / "Other" / "BX002.XML", true);  // not a purged folder
  const auto patterns = PurgePatterns(settings, "1");
  // One pattern for the Backup folder of the data path, and one each for Original and Backup under
  // the reply path.
  ASSERT_EQ(patterns.size(), 3u);
  // Test's clock stands in December 2026; a file 400 days old is before the day.
  EXPECT_EQ(PurgeTransferFiles(patterns, lastDay), 4);
  EXPECT_TRUE(fs::exists(data / "Backup" / "Y101.XML"));
  EXPECT_TRUE(fs::exists(data / "Backup" / "X301.XML"));
  EXPECT_TRUE(fs::exists(ask / "Original" / "folder"));
  EXPECT_TRUE(fs::exists(ask / "Other" / "BX002.XML"));
  EXPECT_FALSE(fs::exists(ask / "Original" / "reply"));
  // A second run finds nothing more to delete, and what it leaves alone is not counted.
  EXPECT_EQ(PurgeTransferFiles(patterns, lastDay), 0);
  // Not every VAN has folders to purge; for "3" the list is empty.
  EXPECT_TRUE(PurgePatterns(settings, "3").empty());
}

// The defaults read the settings file: it lies in the test's folder.
TEST_F(ETradeSettingsFolderTest, NewAccountDefaultsByVan) {
  Global.WindowsPath = Folder();
  EXPECT_EQ(NewVanAccountDefaults("1").Port, "6600");
  EXPECT_EQ(NewVanAccountDefaults("2").Port, "443");
  EXPECT_EQ(NewVanAccountDefaults("4").Port, "21");
  // No port is filled in for this VAN, so the field stays empty instead of taking one from another
  // VAN.
  EXPECT_EQ(NewVanAccountDefaults("3").Port, "");
  EXPECT_EQ(NewVanAccountDefaults("M").XMode, "Pemrak");
  EXPECT_EQ(NewVanAccountDefaults("G").XMode, "E304");
  EXPECT_EQ(NewVanAccountDefaults("O").XMode, "Ruvo");
  EXPECT_EQ(NewVanAccountDefaults("1").XMode, "All");
}

class ETradeAccountsTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp returns only from that function. Without this check the lines below
    // would go on to use a database that is not there.
    if (IsSkipped()) return;
    Global.WindowsPath = Folder() + "cfg/";
    fs::create_directories(FolderPath() / "cfg");
    Global.DatabaseMode = Shared() ? 1 : 2;
    // Only these three tables exist. AddOneFieldToTable relies on that, as it needs TWCO to be
    // missing.
    for (const char* table : {"XFTPID", "GTMIDPSW", "Company"})
      db->CreateTable(*TableCatalogue().Find(table));
  }
};

// The column asked for is added, once; a missing table is reported.
TEST_P(ETradeAccountsTest, AddOneFieldToTable) {
  std::string error;
  EXPECT_FALSE(TableHasField("Company", "KOVACode"));
  ASSERT_TRUE(AddOneFieldToTable("Company", "KOVACode", 10, error)) << error;
  EXPECT_TRUE(TableHasField("Company", "KOVACode"));
  // Asking again for a column that exists counts as success and leaves the table as it is.
  ASSERT_TRUE(AddOneFieldToTable("Company", "KOVACode", 10, error)) << error;
  // A second column shows that a table already extended can be extended again.
  ASSERT_TRUE(AddOneFieldToTable("Company", "OtherCode", 4, error)) << error;
  EXPECT_TRUE(TableHasField("Company", "OtherCode"));
  EXPECT_FALSE(AddOneFieldToTable("TWCO", "KOVACode", 10, error));
  EXPECT_EQ(Big5ToUtf8(error), "開啟 TWCO 時發生錯誤 !");
}

// A password an older program left in the table moves to the owner-only store.
TEST_P(ETradeAccountsTest, PasswordsLeaveTheTables) {
  Table van("XFTPID");
  van.Open();
  van.Append();
  van.FieldByName("VAN").SetAsString("1");
  van.FieldByName("XMode").SetAsString("All");
  van.FieldByName("CName").SetAsString("Own");
  van.FieldByName("LoginID").SetAsString("user1");
  // Written straight into the column, past WriteAccountPassword, to get a row as an older program
  // left it.
  van.FieldByName("Password").SetAsString("old-secret");
  van.Post();
  // Reading also moves: the password is returned, put into the store and cleared from the row. The
  // second read below therefore has only the store to take it from.
  EXPECT_EQ(ReadAccountPassword(van), "old-secret");
  EXPECT_EQ(van.FieldByName("Password").AsString(), "");
  EXPECT_EQ(ReadAccountPassword(van), "old-secret");
  Table gtm("GTMIDPSW");
  gtm.Open();
  gtm.Append();
  gtm.FieldByName("CName").SetAsString("GTM one");
  // Called while the row is still being appended, after its name is set and before Post.
  ASSERT_TRUE(WriteAccountPassword(gtm, "p@ss"));
  gtm.Post();
  EXPECT_EQ(gtm.FieldByName("Password").AsString(), "");
  EXPECT_EQ(ReadAccountPassword(gtm), "p@ss");
  // The mask leaves just the group's read bit, which must be off.
  EXPECT_EQ(fs::status(ToFsPath(SecretSettingsPath())).permissions() & fs::perms::group_read,
            fs::perms::none);
}

// Accounts are saved one record at a time: the defaults of the VAN, a name
// another account of the VAN has is refused, a rename keeps one row, the
// password never reaches the table, and a code that is not known opens
// nothing.
TEST_P(ETradeAccountsTest, AccountsAreSavedOneAtATime) {
  // The host offered for VAN "4" comes from this global, so it is set before NewAccount.
  Global.MorvekFTPIP = "ftp.example.test";
  AccountRecord first = NewAccount("4");
  EXPECT_EQ(first.Values["Host"], "ftp.example.test");
  EXPECT_EQ(first.Values["Port"], "21");
  first.Values["CName"] = "Partner A";
  first.Values["LoginID"] = "pa";
  // Kept outside Values, so that saving the values cannot carry it into the table.
  first.Password = "secret-a";
  std::string error;
  ASSERT_TRUE(SaveAccount("4", first, error)) << error;
  AccountRecord second = NewAccount("4");
  // This record was never saved, so the same name means a second account and not a change to the
  // first.
  second.Values["CName"] = "Partner A";
  EXPECT_FALSE(SaveAccount("4", second, error));
  EXPECT_EQ(Big5ToUtf8(error), "送方(公司)名稱重複 !");
  // The same name under another VAN is another account.
  AccountRecord other = NewAccount("1");
  other.Values["CName"] = "Partner A";
  ASSERT_TRUE(SaveAccount("1", other, error)) << error;
  // The same record is saved again under a new name. The list must still have one row, and the
  // password must be found under the new name as well.
  first.Values["CName"] = "Partner B";
  first.Values["Port"] = "2121";
  ASSERT_TRUE(SaveAccount("4", first, error)) << error;
  std::vector<AccountRecord> accounts;
  ASSERT_TRUE(LoadAccounts("4", "", accounts, error)) << error;
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].StoredName, "Partner B");
  EXPECT_EQ(accounts[0].Values["Port"], "2121");
  EXPECT_EQ(accounts[0].Values["Password"], "");
  EXPECT_EQ(accounts[0].Password, "secret-a");
  ASSERT_TRUE(DeleteAccount("4", accounts[0], error)) << error;
  ASSERT_TRUE(LoadAccounts("4", "", accounts, error));
  EXPECT_TRUE(accounts.empty());
  // Deleting under VAN "4" leaves the account of VAN "1" in place.
  ASSERT_TRUE(LoadAccounts("1", "", accounts, error));
  EXPECT_EQ(accounts.size(), 1u);
  EXPECT_FALSE(LoadAccounts("1' Or '1'='1", "", accounts, error));
}

// The first UVC account opened on an empty table comes from the client's
// login file, its password into the store; opening again adds nothing.
TEST_P(ETradeAccountsTest, UvcAccountStartsFromTheClientLoginFile) {
  fs::create_directories(FolderPath() / "juvc");
  // The file names neither a server nor a company. The host has to come from the settings file and
  // the name from Global.OwnCompanyName.
  WriteFile("juvc/UVC.INI", "Login_ID=uvc01\r\nLogin_Password=pw-uvc\r\nSend_ID=S01\r\nServer_Port=8443\r\n");
  WriteFile("VYR.INI", "[System]\r\neTradeUVCHost=uvc.van.test\r\n");
  // Makes sure the settings just written are the ones the program reads; otherwise the host check
  // further down would fail for an unclear reason.
  ASSERT_EQ(Folder() + "VYR.INI", SystemINIPath());
  Global.OwnCompanyName = "Own Firm";
  std::vector<AccountRecord> accounts;
  std::string error;
  ASSERT_TRUE(LoadAccounts("2", Folder() + "juvc/", accounts, error)) << error;
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_EQ(accounts[0].Values["LoginID"], "uvc01");
  EXPECT_EQ(accounts[0].Values["CName"], "Own Firm");
  EXPECT_EQ(accounts[0].Values["Port"], "8443");
  // No server in the login file: the VAN's own server host.
  EXPECT_EQ(accounts[0].Values["Host"], "uvc.van.test");
  EXPECT_EQ(accounts[0].Values["Password"], "");
  EXPECT_EQ(accounts[0].Password, "pw-uvc");
  // The row saved by the first call is found, so the login file does not add a second one.
  ASSERT_TRUE(LoadAccounts("2", Folder() + "juvc/", accounts, error));
  EXPECT_EQ(accounts.size(), 1u);
}

// Runs each test of the suite once per engine, with EngineName supplying the ending of the test's
// name.
INSTANTIATE_TEST_SUITE_P(Engines, ETradeAccountsTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

TEST(CustomerSearchTest, PartialAndLeadingMatchesWrapOnce) {
  // The code fills 10 columns and a blank follows, so a name starts at index 11: "A001" is
  // followed by seven blanks. The 10 passed below is that code width.
  const std::vector<std::string> lines = {"A001       ACME TRADING", "B002       BETA ACME",
                                          "ACX        GAMMA"};
  // The last argument is the line to start after, so -1 begins at the top. Capitals do not matter:
  // "acme" finds "ACME".
  EXPECT_EQ(SearchCustomerLines(lines, 10, "acme", true, -1), 0);
  EXPECT_EQ(SearchCustomerLines(lines, 10, "acme", true, 0), 1);
  EXPECT_EQ(SearchCustomerLines(lines, 10, "acme", true, 1), 0);  // wrapped to the top
  // A leading match is at the start of the code or of the name.
  EXPECT_EQ(SearchCustomerLines(lines, 10, "GAMMA", false, -1), 2);
  EXPECT_EQ(SearchCustomerLines(lines, 10, "AC", false, -1), 0);
  EXPECT_EQ(SearchCustomerLines(lines, 10, "AC", false, 0), 2);
  EXPECT_EQ(SearchCustomerLines(lines, 10, "TRADING", false, -1), -1);
  // An empty text finds nothing, although it would be part of any line.
  EXPECT_EQ(SearchCustomerLines(lines, 10, "", true, -1), -1);
}

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

using namespace literals;

class FillLogCustomersTest : public SendFixture {};

// Old log rows get the customer and the issuing unit of their data files;
// rows whose file is gone, or whose customer is not decided, are left.
TEST_P(FillLogCustomersTest, FromTheDataFiles) {
  // The 8 is the entry that the reader hook below fills with the issuing unit, which the test
  // later finds in APUnit.
  MapKey("X101", 10, 8);
  const std::string scratch = Folder() + "scratch/";
  // Replaces the full set of work tables with the single Entry table that the reader hook writes
  // to.
  hooks.Install(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool, bool) {
    std::filesystem::create_directories(ToFsPath(folder));
    TableDef entry;
    entry.Name = "Entry";
    entry.Field("EntryNo", FieldKind::Integer).Field("Data", FieldKind::Memo).PrimaryKey("EntryNo");
    FindDatabase(folder)->CreateTable(entry);
    return true;
  });
  // Data files here are plain text of the form customer, bar, unit: "ACME|K1" gives ACME and K1.
  // The bar is required, since without one both parts would be the whole text. The second entry is
  // written only if the first one was.
  hooks.Install(&DataFileHooks::ReadDBDToFolder,
                [](const std::string& path, const std::string& folder, bool, bool) {
                  std::string text;
                  ReadWholeFile(path, text);
                  const std::size_t bar = text.find('|');
                  return WriteEntryFieldIn(folder, kCustomerField, text.substr(0, bar)) &&
                         WriteEntryFieldIn(folder, 8, text.substr(bar + 1));
                });
  const std::string files = Folder() + "files/";
  std::filesystem::create_directories(ToFsPath(files));
  WriteFile("files/A.DBD", "ACME|K1");
  WriteFile("files/B.DBD", "未定"_b5 + "|");
  // No file is written for GONE, so M3 is the row whose data file is missing.
  const struct {
    const char* MsgID;
    const char* Name;
  } rows[] = {{"M1", "A"}, {"M2", "B"}, {"M3", "GONE"}};
  for (const auto& row : rows) {
    // Makes the log row that the update below then completes with its date and data file.
    LogMessage(row.MsgID);
    Query set;
    set.SetSQL(
        "Update `X000Base` Set `SendDate` = :D, `DBDFilePath` = :P, `DBDFileName` = :N Where `MsgID` = :M");
    set.ParamByName("D").SetAsDate(EncodeDate(2026, 1, 5));
    set.ParamByName("P").SetAsString(files);
    // Stored without an ending; the file on disk is A.DBD.
    set.ParamByName("N").SetAsString(row.Name);
    set.ParamByName("M").SetAsString(row.MsgID);
    set.ExecSQL();
  }
  std::string error;
  // A start date that cannot be read gives -1 and a message; no progress function is needed for
  // that.
  EXPECT_EQ(FillLogCustomers("x", scratch, {}, error), -1);
  EXPECT_EQ(Big5ToUtf8(error), "開始的申請日期格式錯誤 !");
  int asked = 0;
  // The date is in the Republic of China calendar: 115 plus 1911 is 2026, so the rows of 5 January
  // 2026 fall after it. The callback is asked for each of the three rows, also for those left
  // unfilled, and its false lets the run go on. The result counts filled rows, here only M1.
  EXPECT_EQ(FillLogCustomers(
                "115/01/01", scratch,
                [&](int, int total, const std::string&) {
                  EXPECT_EQ(total, 3);
                  ++asked;
                  return false;
                },
                error),
            1);
  EXPECT_EQ(asked, 3);
  EXPECT_EQ(LogColumn("M1", "Customer"), "ACME");
  EXPECT_EQ(LogColumn("M1", "APUnit"), "K1");
  // The file of M2 was there to be read, but its customer is undecided, so the column stays empty.
  EXPECT_EQ(LogColumn("M2", "Customer"), "");
  EXPECT_EQ(LogColumn("M3", "Customer"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, FillLogCustomersTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test

namespace vyr::test {
namespace {

class ETradeSettingsFileTest : public ProgramTest {};

// A settings file that says nothing leaves the VAN TradeVan and the own
// clients and the Dorvel proposal on; the rest waits for "Yes".
TEST_F(ETradeSettingsFileTest, DefaultsAndSwitches) {
  Global.WindowsPath = Folder();
  // The values are written in differing capitals, and the keys left out show the defaults.
  WriteFile("VYR.INI", "[System]\r\neTradeTVSendMode=YES\r\nDoSeaCargo=No\r\neTradeUVCByVYR=NO\r\n");
  const ETradeSettings settings = LoadETradeSettings();
  EXPECT_EQ(settings.VANID, "1");
  EXPECT_TRUE(settings.TVSendMode);
  // True although UVCSendMode is off: for VAN "1" the answer goes by TVSendMode.
  EXPECT_TRUE(settings.SendMode());
  EXPECT_FALSE(settings.UVCSendMode);
  EXPECT_TRUE(settings.TVByVYR);
  EXPECT_FALSE(settings.UVCByVYR);
  EXPECT_FALSE(settings.DoSeaCargo);
  // Stays on although DoSeaCargo is off; the two switches are read separately.
  EXPECT_TRUE(settings.SeaCargoByVYR);
  EXPECT_FALSE(settings.DoSVTPolicy);
}

}  // namespace
}  // namespace vyr::test
