/*
 * Checks how export formats are loaded and applied. The codes come from the database tables
 * JRWForm and JRWBody, and the settings of each code from numbered keys in JRWBase.INI, or from
 * the system settings when that file is absent. The loaders fill lists and counts in Global, which
 * the lookups then use, so each test creates its table and settings before loading. Smaller tests
 * cover container load modes, the joining of texts and the removal of old work files.
 */
#include "common/db/ExportDBaseFormats.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/system/SettingsFiles.h"
#include "platform/db/Catalogue.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;

class ExportDBaseFormatsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // Points the Windows path at the test folder, so that settings looked up there are the test's
    // own.
    Global.WindowsPath = Folder();
  }
  // Writes two rows for each code, with SEQ 10 and 11, then 20 and 21. The loaders must still make
  // one format of them.
  void CreateFormats(const char* table, std::initializer_list<const char*> codes) {
    db->CreateTable(*TableCatalogue().Find(table));
    Table rows(table, "");
    rows.Open();
    int seq = 10;
    for (const char* code : codes) {
      test::AppendRow(rows, {{"Code", Variant(std::string(code))}, {"SEQ", Variant(std::int64_t{seq})}});
      test::AppendRow(rows, {{"Code", Variant(std::string(code))}, {"SEQ", Variant(std::int64_t{seq + 1})}});
      seq += 10;
    }
  }
  void WriteINI(const std::string& utf8) {
    // The program's texts are Big5, so the UTF-8 literal is converted before it is written.
    std::string text = Utf8ToBig5(utf8);
    WriteFile("db/JRWBase.INI", text);
  }
  const TExportDBaseEntry& Entry(const char* code) {
    const int index = FindExportDBaseEntry(code);
    EXPECT_GE(index, 0) << code;
    return Global.ExportDBaseEntries[index];
  }
};

TEST_F(ExportDBaseFormatsTest, FormatsTakeTheirNumberedKeysAndCustomers) {
  // The codes go in out of order to show that the loaded list is sorted by code.
  CreateFormats("JRWForm", {"C", "A"});
  // DBCode01=A ties the keys ending in 01 to format A. DBCust01=MaxNo0002 announces two customers,
  // found under DBCust0101 and DBCust0102. B has settings but no row in the table, and the JRWBody
  // section holds another customer for A that must not be mixed in.
  WriteINI(
      "[JRWForm]\r\nMaxFormNo=2\r\nDBCode01=A\r\nDBType01=2 ; MySQL\r\nDBCust01=MaxNo0002\r\n"
      "DBCust0101=X\r\nDBCust0102=Y\r\nDBAuto01=yes\r\nLoginUser01=\r\nExportIE01=出口\r\n"
      "DBExcelDelete01=No\r\nDBCode02=B\r\nDBType02=4\r\nDBCust02=\r\n"
      "[JRWBody]\r\nMaxFormNo=1\r\nDBCode01=A\r\nDBCust01=MaxNo0001\r\nDBCust0101=Z\r\n");
  LoadExportDBaseEntries();
  ASSERT_EQ(Global.ExportDBaseEntryCount, 2);
  EXPECT_EQ(Global.ExportDBaseEntries[0].Code, "A");  // code order
  const TExportDBaseEntry& a = Entry("A");
  // The number is read from "2 ; MySQL", with the remark after it ignored.
  EXPECT_EQ(a.DBType, 2);
  EXPECT_TRUE(a.DBAuto);
  EXPECT_EQ(a.DBCust, (std::vector<std::string>{"X", "Y"}));
  // The key is there but empty, which means all users, just as the missing ExportSYS key means
  // "All".
  EXPECT_EQ(a.LoginUser, "全部"_b5);
  EXPECT_EQ(a.ExportIE, "出口"_b5);
  EXPECT_EQ(a.ExportSYS, "All");
  EXPECT_TRUE(a.DBExcelUseTemp);  // absent: on
  EXPECT_FALSE(a.DBExcelDelete);
  const TExportDBaseEntry& c = Entry("C");  // no keys: the defaults
  EXPECT_EQ(c.DBType, 0);
  EXPECT_TRUE(c.DBCust.empty());
  EXPECT_TRUE(c.DBExcelDelete);
  EXPECT_EQ(FindExportDBaseEntry("B"), -1);
  // The lookup is exact about case and returns -1 when nothing matches.
  EXPECT_EQ(FindExportDBaseEntry("a"), -1);
}

TEST_F(ExportDBaseFormatsTest, BodyFormatsReadTheirOwnSectionOnly) {
  CreateFormats("JRWBody", {"A"});
  // The form section gives A a customer X while the body section gives it none, so an X in the
  // result would mean that the wrong section was read.
  WriteINI(
      "[JRWForm]\r\nMaxFormNo=1\r\nDBCode01=A\r\nDBCust01=MaxNo0001\r\nDBCust0101=X\r\n"
      "[JRWBody]\r\nMaxFormNo=1\r\nDBCode01=A\r\nDBCust01=\r\nDBBMark01=YES\r\nDBData01=3\r\n");
  LoadExportDBaseBodies();
  ASSERT_EQ(Global.ExportDBaseBodyCount, 1);
  const TExportDBaseBody& body = Global.ExportDBaseBodies[0];
  EXPECT_TRUE(body.DBBMark);
  EXPECT_EQ(body.DBData, 3);
  EXPECT_TRUE(body.DBCust.empty());
  // A missing table loads nothing and says nothing.
  db->DeleteTable("JRWBody");
  // The reload must also reset the count from the load before; otherwise the old format would
  // still be used.
  LoadExportDBaseBodies();
  EXPECT_EQ(Global.ExportDBaseBodyCount, 0);
  EXPECT_FALSE(Global.ExportDBaseOff);
}

TEST_F(ExportDBaseFormatsTest, WithoutSettingsFileTheSystemSettingsServe) {
  CreateFormats("JRWForm", {"A", "B"});
  // No JRWBase.INI is written, so the one set of values from the System section goes to both
  // formats.
  WriteFile("VYR.INI", "[System]\r\nJRWDataName=OUT.DB\r\nJRWType=1\r\nJRWAuto=Yes\r\nJRWEntryNo=10123\r\n");
  LoadExportDBaseEntries();
  ASSERT_EQ(Global.ExportDBaseEntryCount, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(Global.ExportDBaseEntries[i].DBName, "OUT.DB");
    EXPECT_EQ(Global.ExportDBaseEntries[i].DBType, 1);
    EXPECT_TRUE(Global.ExportDBaseEntries[i].DBAuto);
    EXPECT_EQ(Global.ExportDBaseEntries[i].DBEntryNo, 10123);
  }
}

TEST_F(ExportDBaseFormatsTest, AnUnreadableTableTurnsTheExportOff) {
  // In remote desktop mode the missing table is passed over in silence and the export stays on;
  // the same failure outside that mode is reported and turns it off.
  Global.RemoteDesktopMode = true;
  LoadExportDBaseEntries();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(Global.ExportDBaseOff);
  EXPECT_FALSE(Global.SettingsReadOnly);
  Global.RemoteDesktopMode = false;
  LoadExportDBaseEntries();
  ASSERT_EQ(ui->Messages().size(), 1u);
  // Finding the text at position 0 means that the message begins with it; what the engine adds
  // afterwards is left open.
  EXPECT_EQ(ui->Texts()[0].rfind("開啟 JRWForm 失敗 !", 0), 0u) << ui->Texts()[0];
  EXPECT_TRUE(Global.ExportDBaseOff);
  // No settings file is written after that.
  EXPECT_TRUE(Global.SettingsReadOnly);
  // The write must report failure and must not create the file either.
  EXPECT_FALSE(WriteINIString(Folder() + "X.INI", "S", "K", "V"));
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(Folder() + "X.INI")));
  // Off for the rest of the run, even once the table is there.
  CreateFormats("JRWForm", {"A"});
  LoadExportDBaseEntries();
  EXPECT_EQ(Global.ExportDBaseEntryCount, 0);
}

TEST_F(ExportDBaseFormatsTest, ReloadingReusesSlotsWithoutOldSettings) {
  // Six codes do not fit in the first five slots, so a second block of five is added, making ten.
  CreateFormats("JRWForm", {"A", "B", "C", "D", "E", "F"});
  WriteINI("[JRWForm]\r\nMaxFormNo=1\r\nDBCode01=B\r\nDBExcelTemp01=T.XLS\r\n");
  LoadExportDBaseEntries();
  EXPECT_EQ(Global.ExportDBaseEntries.size(), 10u);  // grown five at a time
  EXPECT_EQ(Entry("B").DBExcelTemp, "T.XLS");
  // No numbered keys are left for B, so its slot must go back to the defaults and lose the old
  // template name.
  WriteINI("[JRWForm]\r\nMaxFormNo=0\r\n");
  LoadExportDBaseEntries();
  EXPECT_EQ(Global.ExportDBaseEntries.size(), 10u);
  EXPECT_EQ(Entry("B").DBExcelTemp, "");
  // Freeing gives up the slots as well, where a reload keeps them.
  FreeExportDBaseFormats();
  EXPECT_TRUE(Global.ExportDBaseEntries.empty());
}

TEST_F(ExportDBaseFormatsTest, EDIToDatabaseAndFileSettings) {
  // Both sections hold release settings that end in the same Global fields. DBD2File is read after
  // EDI2DBase, so its IT2 replaces IT, and its missing condition clears C1.
  WriteINI(
      "[EDI2DBase]\r\nEDI2DBaseOn=yes\r\nCustomer=Kestrane\r\nNewOracleAlias=ORA2\r\n"
      "ReleaseVYRITable=IT\r\nReleaseCondition=C1\r\n"
      "[DBD2File]\r\nDBD2FileOn=YES\r\nDBD2FilePath=/out/\r\nReleaseVYRITable=IT2\r\n");
  LoadEDIToDBaseSettings();
  EXPECT_TRUE(Global.EDI2DBaseOn);
  EXPECT_EQ(Global.DedicatedExportAlias, "ORA2");
  EXPECT_TRUE(Global.DBD2FileOn);
  EXPECT_EQ(Global.DBD2FilePath, "/out/");
  EXPECT_EQ(Global.ReleaseVYRITable, "IT2");
  EXPECT_EQ(Global.ReleaseCondition, "");  // absent in DBD2File: emptied
}

TEST_F(ExportDBaseFormatsTest, FormatAppliesByOperatorTypeAndProgram) {
  // The operator and the data type are the two values in Global that the rule compares with the
  // format's settings.
  Global.OPName = "ANN";
  Global.DataIEType = "E";
  const std::string all = "全部"_b5, out = "出口"_b5, in = "進口"_b5;
  struct Case {
    bool Enabled;
    std::string User, IE, Sys;
    bool Applies;
  };
  // A format applies when it is enabled, its user is "all" or the operator, its data type is "all"
  // or the current one, and its program is "All" or VYR. Type E goes with the export wording, so
  // the import format in the second case is refused.
  const Case cases[] = {{true, all, out, "All", true},    {true, all, in, "All", false},
                        {false, all, all, "All", false},  {true, "ANN", all, "VYR", true},
                        {true, "BOB", all, "All", false}, {true, all, all, "JRW", false}};
  for (const Case& c : cases)
    EXPECT_EQ(ExportFormatApplies(c.Enabled, c.User, c.IE, c.Sys), c.Applies) << c.User << c.Sys;
}

TEST_F(ExportDBaseFormatsTest, ContainerLoadModeByKindDigits) {
  // The entry table must exist before it is opened, and the role EZ41 must point at field 10500,
  // where the loop writes its texts.
  test::CreateEntry(Folder());
  Table entry("Entry", Folder());
  entry.Open();
  *Global.Roles.NumberRole("EZ41") = 10500;
  // Eighteen filler characters put the kind digit at the nineteenth place of each line.
  const std::string pad(18, 'x');
  // Lines with 1 and 3 give "Over" and a lone 5 gives "Part", but 5 together with 4 gives "CY".
  // The empty line after the 2 changes nothing, and a line too short to hold a digit falls back to
  // "CFS".
  const std::pair<std::string, const char*> cases[] = {{pad + "1\r\n" + pad + "3", "Over"},
                                                       {pad + "5", "Part"},
                                                       {pad + "5\r\n" + pad + "4", "CY"},
                                                       {pad + "2\r\n\r\n", "CFS"},
                                                       {"short", "CFS"}};
  for (const auto& [text, mode] : cases) {
    WriteEntryField(entry, 10500, text);
    EXPECT_EQ(GetContainerLoadMode(entry), mode) << text;
  }
}

TEST_F(ExportDBaseFormatsTest, JoinSkipOverlapAndPurge) {
  // The first text ends with the two characters that begin the second, and the joined text holds
  // them once.
  EXPECT_EQ(JoinSkipOverlap("宏文件"_b5, "文件管理報表"_b5), "宏文件管理報表"_b5);
  // Here the whole first text is also the start of the second, and nothing is left out.
  EXPECT_EQ(JoinSkipOverlap("ABC"_b5, "ABCD"), "ABCABCD");
  // Three files separate the two conditions: an old one with the _QS name, a fresh one with it,
  // and an old one without the leading underscore.
  const std::string old = WriteFile("_QS1.TMP"), fresh = WriteFile("_QS2.TMP"), other = WriteFile("QS3.TMP");
  std::filesystem::last_write_time(
      ToFsPath(old), std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 3));
  std::filesystem::last_write_time(
      ToFsPath(other), std::filesystem::file_time_type::clock::now() - std::chrono::hours(24 * 3));
  // The files' times are the file system's: the purge reads the date from
  // the same real clock.
  clock->Set(SystemClock().Now());
  // The old _QS file must go; the fresh one stays for its age and the other for its name.
  PurgeOldQSFiles(1);
  EXPECT_FALSE(std::filesystem::exists(ToFsPath(old)));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(fresh)));
  EXPECT_TRUE(std::filesystem::exists(ToFsPath(other)));
}

}  // namespace
}  // namespace vyr
