/*
 * Tests the file manager's settings and the tools that work on rows of the FileMgr table. The
 * settings tests store values, read them back through the INI and check the date ranges, answers
 * and marks that follow from them. The database tests add rows, pass them to a tool by name,
 * listing or bookmarks, and read the stored columns back with a fresh query. Global carries the
 * user, the supervisor flag and the switches, and several tests change it step by step, so each
 * expectation depends on the settings made before it. The database tests run once per engine.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/registry/RowTools.h"
#include "common/system/SettingsFiles.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/DateDefaults.h"
#include "filemgr/RegistryDbTest.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace literals;
using test::EngineName;

class FileMgrSettingsTest : public test::ProgramTest {};

TEST_F(FileMgrSettingsTest, DateDefaultsAreKeptAndGiveTheFilterRanges) {
  const TDateTime today = Today();
  // Nothing set: the window leaves its edits, the button gives -3 to +1.
  EXPECT_FALSE(InitialFilterDateRange("App").Set);
  // With nothing stored the button still yields a range of its own, three days back to one day
  // ahead, while the initial range reports Set as false.
  FilterDateRange button = ButtonFilterDateRange("Gen");
  EXPECT_EQ(button.From, FormatDateByPattern("yy/mm/dd", today - 3));
  EXPECT_EQ(button.To, FormatDateByPattern("yy/mm/dd", today + 1));

  FileMgrDateDefaults v;
  // The two halves are independent: the Show fields set the range a window opens with, the Press
  // fields the one its button gives. ShowBeforeDays is stored as the text "7" and later gives a
  // From of today less 7.
  v.DoShow = v.ShowRange = true;
  v.ShowBeforeDays = 7;
  v.DoPress = v.PressToday = true;
  EXPECT_TRUE(StoreFileMgrDateDefaults("App", v));
  // The key names carry the window's name, so each window has its own defaults; "Gen" still reads
  // as unset after "App" is stored. A flag left false is written out as "No".
  EXPECT_EQ(ReadSystemINI("System", "DoShowAppDate"), "Yes");
  EXPECT_EQ(ReadSystemINI("System", "SAppDateBeforeDays"), "7");
  EXPECT_EQ(ReadSystemINI("System", "PAppDateDefaultRange"), "No");
  EXPECT_FALSE(ReadFileMgrDateDefaults("Gen").DoShow);

  const FilterDateRange shown = InitialFilterDateRange("App");
  EXPECT_TRUE(shown.Set);
  EXPECT_EQ(shown.From, DateToDisplayText(today - 7));
  // No end was set, so To stays empty and the range is open towards later dates.
  EXPECT_EQ(shown.To, "");
  Global.LocaleCountryCode = "886";
  button = ButtonFilterDateRange("App");
  // PressToday puts both ends on the same day instead of the range of -3 to +1.
  EXPECT_EQ(button.From, DateToDisplayText(today));
  EXPECT_EQ(button.To, DateToDisplayText(today));
}

TEST_F(FileMgrSettingsTest, ReloadQuestionKeepsYesToAll) {
  // A plain No is not kept, so the next call asks again; after Yes to all the third call returns
  // true without asking. Three calls therefore leave two messages.
  ui->Answer(mrNo);
  EXPECT_FALSE(AskReloadFileMgrInfo("/data/", "A1"));
  ui->Answer(mrYesToAll);
  EXPECT_TRUE(AskReloadFileMgrInfo("/data/", "A1"));
  EXPECT_TRUE(AskReloadFileMgrInfo("/data/", "A2"));
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ReadSystemINI("System", "ReloadFMInfoMode"), "");  // unforced: not before the main window
}

TEST_F(FileMgrSettingsTest, TypeComboSortTitleAndSameFile) {
  EXPECT_EQ(IETypeComboIndexOfLetter("T"), 3);
  // The same letter lands on another index once SeaAir is on and SeaEdition off, T moving from 3
  // to 6. The index must therefore be worked out from the current settings and not remembered.
  Global.FileMgrHas.SeaAir = true;
  Global.SeaEdition = false;
  EXPECT_EQ(IETypeComboIndexOfLetter("T"), 6);
  EXPECT_EQ(IETypeComboIndexOfLetter("Q"), 4);

  // Asking twice for the same column switches its mark on and then off, 128 and then 0xFFFFFF.
  // With false the unmarked title stays unmarked, and a newly chosen column starts marked.
  EXPECT_EQ(MarkSortColumnTitle("AppNo", true), 128);
  EXPECT_EQ(MarkSortColumnTitle("AppNo", true), 0xFFFFFF);
  EXPECT_EQ(MarkSortColumnTitle("AppNo", false), 0xFFFFFF);
  EXPECT_EQ(MarkSortColumnTitle("Customer", true), 128);
  // The name of the column marked last is kept in the settings.
  EXPECT_EQ(Global.Settings.Text("GlobalSortFName"), "Customer");

  // The files a and b differ only in the capitals of their names, so they need separate folders:
  // in one folder a file system that ignores case would make them a single file.
  std::filesystem::create_directories(FolderPath() / "a");
  std::filesystem::create_directories(FolderPath() / "b");
  const std::string a = WriteFile("a/DATA1.DBD"), b = WriteFile("b/data1.dbd"), c = WriteFile("DATA2.DBD");
  const auto stamp = std::filesystem::last_write_time(ToFsPath(a));
  // Files written one after another can get different times, so the stamp is copied to leave the
  // name as the one difference between a and c.
  std::filesystem::last_write_time(ToFsPath(b), stamp);
  std::filesystem::last_write_time(ToFsPath(c), stamp);
  EXPECT_TRUE(IsSameDataFile(a, b));
  EXPECT_FALSE(IsSameDataFile(a, c));
  // Now the names still agree and the time alone differs, by five seconds, which is enough for the
  // files to count as different.
  std::filesystem::last_write_time(ToFsPath(b), stamp - std::chrono::seconds(5));
  EXPECT_FALSE(IsSameDataFile(a, b));
}

class FileMgrRowToolsDbTest : public test::RegistryDbTest {
 protected:
  // Every row gets the folder "/data/", so a file name identifies a row as long as a test uses it
  // once.
  void AddRow(const std::string& name, const std::string& op, const std::string& ie, const std::string& type,
              const std::string& appNo) {
    Table table("FileMgr");
    table.Open();
    table.Append();
    table.FieldByName("FilePath").SetAsString("/data/");
    table.FieldByName("FileName").SetAsString(name);
    table.FieldByName("OPName").SetAsString(op);
    table.FieldByName("IEType").SetAsString(ie);
    table.FieldByName("AppType").SetAsString(type);
    table.FieldByName("AppNo").SetAsString(appNo);
    table.Post();
  }
  std::string Column(const std::string& name, const std::string& column) {
    Query q("");
    q.SetSQL("Select * From `FileMgr` Where `FileName` = :n");
    q.ParamByName("n").SetAsString(name);
    q.Open();
    return q.IsEmpty() ? "<none>" : q.FieldByName(column).AsString();
  }
};

TEST_P(FileMgrRowToolsDbTest, OperatorChangeBindsTheName) {
  AddRow("A1", "ANN", "I", "G1", "");
  AddRow("A2", "ANN", "I", "G1", "");
  // The quotes would end a text literal if the name were put into the SQL, so it has to come back
  // unchanged. The trailing blank in OPName does not matter: the name passed has none and no
  // message appears.
  Global.OPName = "O'B\"X ";
  EXPECT_TRUE(ChangeOPName("/data/", "A1", "O'B\"X"));
  EXPECT_EQ(Column("A1", "OPName"), "O'B\"X");
  EXPECT_EQ(Column("A2", "OPName"), "ANN");
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_P(FileMgrRowToolsDbTest, CellsShowMissingFilesSentRowsAndLockedRows) {
  const std::string folder = Folder();
  WriteFile("HERE.DBD");
  // Times packs several counters into one number: the units count EDI, the hundreds database
  // exports, the ten-thousands eTrade. 10001 is thus one EDI and one eTrade sending, and 200 two
  // exports with nothing sent.
  const struct {
    const char* path;
    const char* name;
    int times;
    const char* released;
  } rows[] = {
      {"", "HERE", 0, ""},                                    // A: on disk, never sent
      {"", "GONE", 1, ""},                                    // B: missing, sent once
      {"/nowhere/", "X", 0, ""},   {"", "HERE", 10001, "x"},  // sent through EDI and eTrade, released
      {"FTP://HOST/", "Y", 0, ""}, {"", "HERE", 200, ""}};    // exported to a database twice, never sent
  Table table("FileMgr");
  table.Open();
  for (const auto& row : rows) {
    table.Append();
    // An empty path stands for the test's own folder, known only at run time; that is where
    // HERE.DBD exists.
    table.FieldByName("FilePath").SetAsString(*row.path ? std::string(row.path) : folder);
    table.FieldByName("FileName").SetAsString(row.name);
    // OPName holds the row's index, and the listing is sorted by it, so row numbers in the
    // expectations match the array. This works for up to ten rows, since as text "10" comes before
    // "2". The loop variable must stay a reference for the subtraction to be valid.
    table.FieldByName("OPName").SetAsString(std::to_string(&row - rows));
    table.FieldByName("Times").SetAsInteger(row.times);
    if (*row.released) table.FieldByName("IEDate").SetAsDateTime(46000);
    table.Post();
  }
  // The path of row 4 is the same address in capitals. It is recognised regardless of case, so the
  // cell turns grey and not red for a missing file.
  Global.CustomerFTP = "ftp://host/";
  Global.Settings.Switches["ShowEDISentFile"] = true;
  Query listing("");
  listing.SetSQL("Select * From `FileMgr` Order By `OPName`");
  listing.Open();
  using Ink = FileMgrCellLook::Ink;
  const auto look = [&](int row, const char* field, bool selected = false) {
    return FileMgrCellLookAt(listing, row, field, selected);
  };
  EXPECT_EQ(look(0, "FileName"), (FileMgrCellLook{Ink::Normal, false}));
  // Red belongs to the cells that name the file. The Customer cell of the same row stays black,
  // yet both carry the done colour because the row was sent once.
  EXPECT_EQ(look(1, "FileName"), (FileMgrCellLook{Ink::Red, true}));
  EXPECT_EQ(look(1, "Customer"), (FileMgrCellLook{Ink::Black, true}));
  // The selection's colours win over the done colour, never over red.
  EXPECT_EQ(look(1, "FileName", true), (FileMgrCellLook{Ink::Red, false}));
  // Here the folder does not exist either, so the path cell is red along with the name.
  EXPECT_EQ(look(2, "FilePath"), (FileMgrCellLook{Ink::Red, false}));
  EXPECT_EQ(look(2, "FileName"), (FileMgrCellLook{Ink::Red, false}));
  EXPECT_EQ(look(4, "FileName"), (FileMgrCellLook{Ink::Grey, false}));
  // Each way of sending counts only with its own setting; a released sent
  // row is locked for a user who is no supervisor.
  EXPECT_EQ(look(3, "Customer"), (FileMgrCellLook{Ink::Black, true}));
  // Row 3 was sent both ways, but with the EDI switch off and the eTrade switch not yet on,
  // neither sending is shown and the row looks untouched.
  Global.Settings.Switches["ShowEDISentFile"] = false;
  EXPECT_EQ(look(3, "Customer"), (FileMgrCellLook{Ink::Normal, false}));
  // The lock does not depend on the display switches: the row turns grey while Done is still
  // false, and Done returns with the eTrade switch below.
  Global.Settings.Switches["LockAfterRelease"] = true;
  EXPECT_EQ(look(3, "Customer"), (FileMgrCellLook{Ink::Grey, false}));
  Global.Settings.Switches["ShoweTradeSentFile"] = true;
  EXPECT_EQ(look(3, "Customer"), (FileMgrCellLook{Ink::Grey, true}));
  // A supervisor is not bound by the lock, so grey gives way to the black of a done row.
  Global.Supervisor = true;
  EXPECT_EQ(look(3, "Customer"), (FileMgrCellLook{Ink::Black, true}));
  Global.Settings.Switches["ShowEDISentFile"] = true;
  // This flag turns off the red for missing files. Row 1 falls back to the look of its other
  // cells, black and done.
  Global.IsnotFileExists = true;
  EXPECT_EQ(look(1, "FileName"), (FileMgrCellLook{Ink::Black, true}));
  // The export window's grid marks the rows exported, not the rows sent.
  EXPECT_EQ(look(5, "Customer"), (FileMgrCellLook{Ink::Normal, false}));
  // The last argument switches the view to exports. Row 5 with Times 200 is then done, while rows
  // 1 and 3, sent but not exported, are not.
  const auto exported = [&](int row) {
    return FileMgrCellLookAt(listing, row, "Customer", false, true).Done;
  };
  EXPECT_TRUE(exported(5));
  EXPECT_FALSE(exported(1));
  EXPECT_FALSE(exported(3));
}

// The chosen rows go into the reply base; the status marks only the chosen
// row's file among the rows of its declaration number.
TEST_P(FileMgrRowToolsDbTest, ChosenRowsAreCopiedToTheReplyBaseAndMarked) {
  // C1 and C2 share a declaration number on purpose: if the status were set by number alone, C2
  // would be marked as well.
  AddRow("C1", "ANN", "I", "G1", "AA  1111111111");
  AddRow("C2", "ANN", "I", "G1", "AA  1111111111");
  AddRow("C3", "ANN", "E", "G5", "BB  2222222222");
  Table rows("FileMgr");
  rows.Open();
  std::vector<std::string> chosen;
  // The rows are chosen out of table order, and bookmarks carry the choice because the cursor
  // moves on with each Locate.
  for (const char* name : {"C3", "C1"}) {
    ASSERT_TRUE(rows.Locate("FileName", {Variant(name)}));
    chosen.push_back(rows.GetBookmark());
  }
  EXPECT_EQ(CopySelectedRowsToEDIBase(rows, chosen), 2);
  EXPECT_EQ(Column("C1", "Status"), "XX");
  EXPECT_EQ(Column("C2", "Status"), "");
  EXPECT_EQ(Column("C3", "Status"), "XX");
  Query edi("");
  edi.SetSQL("Select * From `EDIBase` Order By `DeclNo`");
  edi.Open();
  std::string added;
  for (edi.First(); !edi.Eof(); edi.Next())
    added += edi.FieldByName("DBDFileName").AsString() + ":" + edi.FieldByName("EDIType").AsString() + " ";
  // The sort by DeclNo puts AA before BB, whatever the order of choice. The import row gets 5105S
  // and the export row 5203S.
  EXPECT_EQ(added, "C1:5105S C3:5203S ");
}

TEST_P(FileMgrRowToolsDbTest, DeclarationTypesComeFromTheReplyBase) {
  AddRow("T1", "ANN", "E", "G1", "");                // no number: by type
  AddRow("T2", "ANN", "I", "G5", "AA  1234567890");  // the reply base says G2
  AddRow("T3", "ANN", "E", "B1", "");                // other types are never changed
  AddRow("T4", "ANN", "I", "G1", "BB  0000000001");  // not in the reply base, already right
  Table edi("EDIBase");
  edi.Open();
  edi.Append();
  edi.FieldByName("DeclNo").SetAsString("AA  1234567890");
  edi.FieldByName("DeclType").SetAsString("G2");
  edi.Post();
  std::vector<std::string> shown;
  // The result counts changed rows, T1 and T2, while the callback runs for every row looked at, so
  // four texts arrive and the last is "4/4".
  EXPECT_EQ(FixAppTypeFromEDIBase([&](const std::string& text) { shown.push_back(text); }), 2);
  // Without a reply the direction decides: export row T1 goes from G1 to G5, while import row T4
  // already fits with G1. For T2 the reply base wins over that rule.
  EXPECT_EQ(Column("T1", "AppType"), "G5");
  EXPECT_EQ(Column("T2", "AppType"), "G2");
  EXPECT_EQ(Column("T3", "AppType"), "B1");
  EXPECT_EQ(Column("T4", "AppType"), "G1");
  ASSERT_EQ(shown.size(), 4u);
  EXPECT_EQ(shown.back(), "4/4");

  Query row("");
  row.SetSQL("Select * From `FileMgr` Where `FileName` = 'T2'");
  row.Open();
  const std::string text = ExistingFileMgrRowText(row);
  EXPECT_NE(text.find("檔案名稱：[/data/T2.DBD]\r\n客戶名稱：[]\r\n進出口別：[進口]"_b5), std::string::npos);
  EXPECT_NE(text.find("接單日期：[未定]"_b5), std::string::npos);
}

// Sea or air goes into the chosen rows only; a row locked after its
// release keeps its value.
TEST_P(FileMgrRowToolsDbTest, SeaOrAirIsWrittenIntoTheChosenUnlockedRows) {
  AddRow("S1", "ANN", "I", "G1", "");
  AddRow("S2", "ANN", "I", "G1", "");
  AddRow("S3", "ANN", "I", "G1", "");
  Query setup("");
  // A sending and a release date together make S3 a locked row once the switch is on. AddRow sets
  // neither, so they are written afterwards.
  setup.SetSQL("Update `FileMgr` Set `Times` = 1, `IEDate` = :d Where `FileName` = 'S3'");
  setup.ParamByName("d").SetAsDateTime(46000);
  setup.ExecSQL();
  Global.Settings.Switches["LockAfterRelease"] = true;
  Query rows("");
  rows.SetRequestLive(true);
  rows.SetSQL("Select * From `FileMgr` Order By `FileName`");
  rows.Open();
  std::vector<std::string> chosen;
  for (const char* name : {"S1", "S3"}) {
    ASSERT_TRUE(rows.Locate("FileName", {Variant(name)}));
    chosen.push_back(rows.GetBookmark());
  }
  // Two rows are chosen but one is counted: S3 is passed over by the lock, and S2 stays empty
  // because it was not chosen.
  EXPECT_EQ(SetRowsSeaAir(rows, chosen, "A"), 1);
  EXPECT_EQ(Column("S1", "SeaAir"), "A");
  EXPECT_EQ(Column("S2", "SeaAir"), "");
  EXPECT_EQ(Column("S3", "SeaAir"), "");
}

INSTANTIATE_TEST_SUITE_P(Engines, FileMgrRowToolsDbTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr
