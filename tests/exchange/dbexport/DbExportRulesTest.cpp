// The rules around the database export engines: which formats a run or a
// save goes through, the item key rules and data-name endings, the customer
// choice, the files handed on for sending, the remembered SQL Server login,
// and the automatic export of a save without any question.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/files/ErrorLogs.h"
#include "common/files/FileHelpers.h"
#include "common/system/SecretSettings.h"
#include "exchange/dbexport/CustomerChoice.h"
#include "exchange/dbexport/DbExportChoices.h"
#include "exchange/dbexport/DbExportFormatRows.h"
#include "exchange/dbexport/DbExportFormatRun.h"
#include "exchange/dbexport/ExportCompanionFiles.h"
#include "exchange/dbexport/ExportKeyRules.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;
namespace fs = std::filesystem;

// A format that every selection rule accepts: automatic, for all users and both directions, with
// no type, entry or customer limit. Tests change one member at a time, so a refusal can be traced
// to that member.
TExportDBaseEntry AutoFormat(const std::string& code) {
  TExportDBaseEntry format;
  format.Code = code;
  format.DBAuto = true;
  format.LoginUser = format.ExportIE = "全部"_b5;
  format.DBType = static_cast<int>(ExportTargetKind::Csv);
  format.DBMode = static_cast<int>(TargetNaming::Fixed);
  return format;
}

// Sets up user ANN saving an import declaration. The work folder holds the Entry table of the file
// being saved, and the global user and direction are what the selection rules compare a format
// with.
class DbExportRulesTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    Global.OPName = "ANN";
    Global.DataIEType = "I";
    work = Folder() + "work/";
    fs::create_directories(ToFsPath(work));
    CreateEntry(work);
    Table entry("Entry", work);
    entry.Open();
    AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("ACME")}});
    // Blanks only, not an empty string: the entry rule has to treat such a value as not filled in.
    AppendRow(entry, {{"EntryNo", Variant(13)}, {"Data", Variant("   ")}});
  }

  // Ends in a slash, as the table functions and AutoExportDataFile get it as a folder.
  std::string work;

  // Format H1 writing header entry 12 as NAME, and the registry row of the
  // saved file A1 in the returned folder.
  std::string AddSavedFileAndFormatRows() {
    // The SEQ and field names here fix the CSV the save tests expect: one column NAME, fed by
    // entry 12.
    Table format("JRWForm");
    format.Open();
    AppendRow(format, {{"Code", Variant("H1")},
                       {"SEQ", Variant(1)},
                       {"DataType", Variant("E")},
                       {"DataFrom", Variant("12")},
                       {"FieldName", Variant("NAME")},
                       {"FieldType", Variant("A")},
                       {"FieldLength", Variant(10)}});
    const std::string files = Folder() + "files/";
    Table registry("FileMgr");
    registry.Open();
    // The automatic export finds the saved file's customer and type through this row, so a format
    // limited to customer C9 does not match the file. No A1.DBD is written to disk; the tests
    // supply its content through LoadDataFile.
    AppendRow(registry, {{"FilePath", Variant(files)},
                         {"FileName", Variant("A1")},
                         {"OPName", Variant("ANN")},
                         {"Customer", Variant("C1")},
                         {"AppType", Variant("G1")},
                         {"Times", Variant(0)}});
    return files;
  }
};

// Every case changes a fresh accepted format, so a row of the table tests its own rule and nothing
// left from the row before.
TEST_F(DbExportRulesTest, AutomaticSelectionAsOneTable) {
  struct Case {
    const char* Name;
    // Gets the format by reference and edits it in place; the empty lambda of the first case is
    // the control that must be accepted.
    std::function<void(TExportDBaseEntry&)> Change;
    std::string AppType, Customer;
    bool Expected;
  };
  const std::vector<Case> cases = {
      {"all open", [](TExportDBaseEntry&) {}, "G1", "C1", true},
      {"not automatic", [](TExportDBaseEntry& f) { f.DBAuto = false; }, "G1", "C1", false},
      {"other user", [](TExportDBaseEntry& f) { f.LoginUser = "BOB"; }, "G1", "C1", false},
      {"own user", [](TExportDBaseEntry& f) { f.LoginUser = "ANN"; }, "G1", "C1", true},
      {"export only", [](TExportDBaseEntry& f) { f.ExportIE = "出口"_b5; }, "G1", "C1", false},
      {"import only", [](TExportDBaseEntry& f) { f.ExportIE = "進口"_b5; }, "G1", "C1", true},
      {"other program", [](TExportDBaseEntry& f) { f.ExportSYS = "PNX"; }, "G1", "C1", false},
      {"type listed", [](TExportDBaseEntry& f) { f.ByAppType = "G1 G5"; }, "G5", "C1", true},
      {"type not listed", [](TExportDBaseEntry& f) { f.ByAppType = "G1 G5"; }, "X9", "C1", false},
      {"entry 0 passes", [](TExportDBaseEntry& f) { f.DBByEntry = true; }, "G1", "C1", true},
      {"entry filled",
       [](TExportDBaseEntry& f) {
         f.DBByEntry = true;
         // Entry 12 holds ACME, so the condition is met. With DBByEntry set but the number left at
         // 0, the case before, the rule demands nothing.
         f.DBEntryNo = 12;
       },
       "G1", "C1", true},
      {"entry blank",
       [](TExportDBaseEntry& f) {
         f.DBByEntry = true;
         // Entry 13 exists but holds just blanks, which counts the same as the missing entry 99 in
         // the next case.
         f.DBEntryNo = 13;
       },
       "G1", "C1", false},
      {"entry missing",
       [](TExportDBaseEntry& f) {
         f.DBByEntry = true;
         f.DBEntryNo = 99;
       },
       "G1", "C1", false},
      {"customer listed",
       [](TExportDBaseEntry& f) {
         // The list has "C1 " and the file " C1": blanks on either side must not keep equal
         // customers apart.
         f.DBCust = {"C0", "C1 "};
       },
       "G1", " C1", true},
      {"customer not listed", [](TExportDBaseEntry& f) { f.DBCust = {"C0"}; }, "G1", "C1", false},
  };
  for (const Case& c : cases) {
    TExportDBaseEntry format = AutoFormat("A1");
    c.Change(format);
    // The type and the customer are the parts of the row that the cases vary; the header entries
    // are read from the work folder, not from the row.
    DbExportFileRow row;
    row.AppType = c.AppType;
    row.Customer = c.Customer;
    EXPECT_EQ(AutoExportSelects(format, row, work), c.Expected) << c.Name;
  }
}

// The remembered default codes are turned into list positions. A dialog is needed where a code is
// empty or unknown, except for item formats when the item choice is not shown.
TEST_F(DbExportRulesTest, RunDefaultsDecideWhetherTheDialogAsks) {
  Global.ExportDBaseEntries = {AutoFormat("H1"), AutoFormat("H2")};
  Global.ExportDBaseEntryCount = 2;
  TExportDBaseBody body;
  // AutoFormat returns a header entry, so it is assigned to the base part of the body. The members
  // a body adds keep their defaults.
  static_cast<TExportDBaseEntry&>(body) = AutoFormat("B1");
  Global.ExportDBaseBodies = {body};
  Global.ExportDBaseBodyCount = 1;
  // An index of -1 means no format found. kNoItemExport is a decision instead, made by the default
  // "NIL", so it does not raise the question.
  struct Case {
    std::string Header, Item;
    bool ItemShown;
    int HeaderIndex, ItemIndex;
    bool AskHeader, AskItem;
  };
  const std::vector<Case> cases = {
      {"H2", "B1", true, 1, 0, false, false},   {"H1", "NIL", true, 0, kNoItemExport, false, false},
      {"GONE", "B1", true, -1, 0, true, false}, {"H1", "", true, 0, -1, false, true},
      {"H1", "", false, 0, -1, false, false},   {"", "GONE", true, -1, -1, true, true},
  };
  for (const Case& c : cases) {
    // Both defaults are set in every round because planning may clear an unknown one in memory,
    // and the next case must not start from that.
    Global.Settings.Texts["JRWDefault"] = c.Header;
    Global.Settings.Texts["JRBDefault"] = c.Item;
    const DbExportRunPlan plan = PlanDbExportRun(c.ItemShown);
    EXPECT_EQ(plan.HeaderIndex, c.HeaderIndex) << c.Header << "/" << c.Item;
    EXPECT_EQ(plan.ItemIndex, c.ItemIndex) << c.Header << "/" << c.Item;
    EXPECT_EQ(plan.AskHeader, c.AskHeader) << c.Header << "/" << c.Item;
    EXPECT_EQ(plan.AskItem, c.AskItem) << c.Header << "/" << c.Item;
  }
  EXPECT_EQ(Global.Settings.Text("JRWDefault"), "") << "an unknown default is cleared in memory";
  // The dialog offers the formats of this user whether automatic or not.
  Global.ExportDBaseEntries[0].DBAuto = false;
  // H2 now belongs to another user and disappears from the offer. H1 stays although it is no
  // longer automatic, so the dialog and the automatic selection apply different rules.
  Global.ExportDBaseEntries[1].LoginUser = "BOB";
  EXPECT_EQ(SelectableDbExportCodes(false), std::vector<std::string>{"H1"});
}

// A row is the key mark and the clearing mark "T" or "F". Keys must form one run from the first
// row, clearing keys must come first in that run, and fewer keys may clear than there are keys.
// The first two rules are mended in place; breaking the last returns false with a warning.
TEST(ExportKeyRulesTest, ExitChecksAndMendsTheKeyRuns) {
  using Rows = std::vector<ExportKeyRow>;
  std::string warning;
  // Two keys of which one clears: 1 is not 2, so the rows pass as they are.
  Rows ok = {{true, "T"}, {true, "F"}, {false, "F"}};
  EXPECT_TRUE(MendKeyRunsAtExit(ok, warning));
  // Two keys and two clearing marks are equal in number. That cannot be mended without choosing
  // for the user, so the exit is refused.
  Rows same = {{true, "T"}, {true, "T"}};
  EXPECT_FALSE(MendKeyRunsAtExit(same, warning));
  EXPECT_EQ(warning, "[清空依據]的個數不可等於[鍵值]個數 !"_b5);
  // The plain row in the middle ends the run, so the third row loses both its key and its clearing
  // mark. What is left, one key and no clearing, passes.
  Rows broken = {{true, "F"}, {false, "F"}, {true, "T"}};
  EXPECT_TRUE(MendKeyRunsAtExit(broken, warning));
  EXPECT_FALSE(broken[2].Key);
  EXPECT_EQ(broken[2].DelKey, "F");
  // The three keys are an unbroken run, so all stay keys. The third has a clearing mark after a
  // key without one, and just that mark is taken away.
  Rows gap = {{true, "T"}, {true, "F"}, {true, "T"}, {false, "F"}};
  EXPECT_TRUE(MendKeyRunsAtExit(gap, warning));
  EXPECT_EQ(gap[2].DelKey, "F") << "a clearing key after a plain key is dropped";
  EXPECT_TRUE(gap[2].Key);

  // The arguments say whether there is a row above, whether that row is a key, and whether this
  // row is to be one. A key below a plain row is the one case of the three that breaks the run.
  EXPECT_TRUE(KeyMarkBreaksRun(true, false, true));
  EXPECT_FALSE(KeyMarkBreaksRun(false, false, true)) << "the first row may be a key";
  EXPECT_FALSE(KeyMarkBreaksRun(true, true, true));
}

// The ending is swapped, added or, for a server table, removed. A dot counts as the start of an
// ending only in the last path part and outside brackets.
TEST(ExportKeyRulesTest, DataNamesTakeTheKindsEnding) {
  struct Case {
    std::string Name;
    ExportTargetKind Kind;
    std::string Expected;
  };
  // "/srv/v1.2/OUT" has its dot in a folder and "OUT[yy.mm]" has it inside a pattern, so both keep
  // their text and gain .CSV. Outer blanks are trimmed, and an empty name stays empty rather than
  // becoming a bare ending.
  const std::vector<Case> cases = {
      {"ABC.TXT", ExportTargetKind::Dbase, "ABC.DBF"},
      {"ABC", ExportTargetKind::Dbase, "ABC.DBF"},
      {"ABC.DB", ExportTargetKind::MariaDb, "ABC"},
      {" /srv/out/MK.csv ", ExportTargetKind::Paradox, "/srv/out/MK.DB"},
      {"/srv/v1.2/OUT", ExportTargetKind::Csv, "/srv/v1.2/OUT.CSV"},
      {"OUT[yy.mm]", ExportTargetKind::Csv, "OUT[yy.mm].CSV"},
      {"", ExportTargetKind::Csv, ""},
      // "功" ends in the byte of "]": it is no bracket.
      {"A.功"_b5, ExportTargetKind::Paradox, "A.DB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FixDataNameExtension(c.Name, c.Kind), c.Expected) << c.Name;
}

// Covers the life of one choice: start, add, delete and hand back. An empty choice and the
// caller's item for all customers both stand for the same single item.
TEST(CustomerChoiceTest, ChoosingSearchingAndHandingBack) {
  // The 8 is the width of the code column. The code of a line is cut there and the name follows
  // after one more blank, so "C003     ZETA" splits into C003 and ZETA.
  CustomerChoice choice({std::string("AB01     ") + "大同公司"_b5, "C002     ABLE CO", "C003     ZETA"}, 8);
  choice.Start({});
  EXPECT_EQ(choice.Chosen(), std::vector<std::string>{CustomerChoice::AllItem()});
  choice.Start({CustomerChoice::AllCallerItem()});
  EXPECT_EQ(choice.Chosen(), std::vector<std::string>{CustomerChoice::AllItem()});
  // Choosing a customer replaces the item for all of them, as the two cannot stand together.
  choice.Add({2});
  EXPECT_EQ(choice.Chosen(), std::vector<std::string>{"C003"});
  // Deleting the last customer brings the item for all back, so the choice is never left empty.
  choice.DeleteCurrent();
  EXPECT_EQ(choice.Chosen(), std::vector<std::string>{CustomerChoice::AllItem()});
  EXPECT_EQ(choice.CallerItems(), std::vector<std::string>{CustomerChoice::AllCallerItem()});

  // Prefix by code, then by name; "下一個" wraps to the first match.
  EXPECT_EQ(choice.Search(" ab ", true, true, -1), 0);
  EXPECT_EQ(choice.Search("ab", true, false, 0), 1);
  EXPECT_EQ(choice.Search("ab", true, false, 1), 0);
  EXPECT_EQ(choice.Search("eta", true, true, -1), -1);
  // With the start flag off, "eta" is found inside ZETA; with it on, the call before found nothing
  // and gave -1.
  EXPECT_EQ(choice.Search("eta", false, true, -1), 2);
  // A search text of blanks gives -2, distinct from the -1 of a search without a match.
  EXPECT_EQ(choice.Search("  ", true, true, -1), -2);
  // "同" has a trail byte that reads as "P": no ASCII search finds it.
  EXPECT_EQ(choice.Search("P", false, true, -1), -1);

  // Added as 1 and 0 but handed back in list order. Callers get whole lines, while Chosen holds
  // just the codes.
  choice.Add({1, 0});
  EXPECT_EQ(choice.CallerItems(), (std::vector<std::string>{choice.Lines()[0], choice.Lines()[1]}));
  // A whole line from the caller is cut back to its code, so CallerItems can be passed to Start
  // again.
  choice.Start({"C002     ABLE CO"});
  EXPECT_EQ(choice.Chosen(), std::vector<std::string>{"C002"});
}

class CompanionFilesTest : public ProgramTest {};

TEST_F(CompanionFilesTest, TablesGoWithTheirCompanionsOnly) {
  // The content does not matter, the choice goes by name and presence. OUT.txt and B.NDX lie
  // beside the tables as files that must not be taken along.
  for (const char* name :
       {"OUT.DB", "OUT.PX", "out.mb", "OUT.txt", "T.CSV", "B.DBF", "B.DBT", "B.NDX", "W.xlsx"})
    WriteFile(name, "x");
  const std::string f = Folder();
  // The companions share the base name, and the lower-case out.mb is found as well and returned in
  // its own spelling.
  EXPECT_EQ(FilesToSendAfterExport({f + "OUT.DB"}),
            (std::vector<std::string>{f + "OUT.DB", f + "OUT.PX", f + "out.mb"}));
  // An empty name, as left by a format without a file, is passed over, and a target written by two
  // formats is sent once.
  EXPECT_EQ(FilesToSendAfterExport({f + "T.CSV", "", f + "T.CSV"}), std::vector<std::string>{f + "T.CSV"});
  EXPECT_EQ(FilesToSendAfterExport({f + "B.DBF"}), (std::vector<std::string>{f + "B.DBF", f + "B.DBT"}));
  EXPECT_EQ(FilesToSendAfterExport({"", f + "W.xlsx"}), std::vector<std::string>{f + "W.xlsx"});
  // A target that is not on disk is left out instead of failing later when it is sent.
  EXPECT_TRUE(FilesToSendAfterExport({f + "GONE.CSV"}).empty());
}

// Follows a login from the old INI entry through the question to the alias and the secret store.
// The user name leaves the shared INI file and the password must never reach it.
TEST_F(DbExportRulesTest, RememberedLoginGoesToTheSecretStoreOnly) {
  const std::string ini = WriteFile("VYR.INI", "[System]\r\nToMSSQLUserName=old\r\n");
  DatabaseParams params;
  params.Engine = DatabaseParams::EngineKind::Odbc;
  params.OdbcDriver = "FreeTDS";
  params.DatabaseName = "SALES";
  RegisterDatabase("MSOUT", params);
  DbExportLogin login;
  std::string reason;
  // No question hook is installed yet; automatic mode has to fail with a reason before it would
  // need one.
  EXPECT_FALSE(PrepareDbExportLogin("MSOUT", false, true, login, reason)) << "automatic mode never asks";
  EXPECT_FALSE(reason.empty());

  DbExportLoginAnswer asked;
  InstallHook(&DbExportLoginHooks::AskLogin, [&asked](DbExportLoginAnswer& answer) {
    // The copy is taken before the answer is filled in, so it keeps what the dialog was offered:
    // caption, database and the remembered user.
    asked = answer;
    answer.User = "sa";
    answer.Password = "pw-9";
    return true;
  });
  login.Reload();
  EXPECT_EQ(login.User, "old");
  EXPECT_TRUE(PrepareDbExportLogin("MSOUT", true, false, login, reason));
  EXPECT_EQ(asked.CaptionSuffix, " (匯出表身資料)"_b5);
  EXPECT_EQ(asked.Database, "SALES");
  EXPECT_EQ(asked.User, "old");
  DatabaseParams now;
  // The answer is put into the registered alias itself, so the connection made under that name
  // uses it.
  ASSERT_TRUE(FindDatabaseAlias("MSOUT", now));
  EXPECT_EQ(now.User, "sa");
  EXPECT_EQ(now.Password, "pw-9");
  // Storing is a separate step from asking: the login is written when it is accepted, so the file
  // checks below have to come after this.
  AcceptDbExportLogin(login);
  // The hook holds a reference to the local variable asked and must not outlive the test.
  InstallHook(&DbExportLoginHooks::AskLogin, {});
  UnregisterDatabase("MSOUT");

  std::string shared, secrets;
  ASSERT_TRUE(ReadWholeFile(ini, shared));
  ASSERT_TRUE(ReadWholeFile(SecretSettingsPath(), secrets));
  EXPECT_EQ(shared.find("pw-9"), std::string::npos);
  EXPECT_EQ(shared.find("ToMSSQLUserName"), std::string::npos);
  EXPECT_NE(secrets.find("pw-9"), std::string::npos);
  // No group or other permission bit may be set on the file that holds the password.
  EXPECT_EQ(fs::status(ToFsPath(SecretSettingsPath())).permissions() &
                (fs::perms::group_all | fs::perms::others_all),
            fs::perms::none);
}

// Of four formats the SQL Server one needs a login and is skipped, the first CSV one runs, the one
// for customer C9 is not selected, and the last is cut off by the time limit. So two results and
// two problems remain.
TEST_F(DbExportRulesTest, SaveExportsWithoutQuestionsWithinItsTime) {
  const std::string files = AddSavedFileAndFormatRows();
  TExportDBaseEntry csv = AutoFormat("H1");
  csv.DBName = Folder() + "out/AUTO";
  TExportDBaseEntry other = csv;
  other.DBCust = {"C9"};
  TExportDBaseEntry sqlServer = AutoFormat("H1");
  sqlServer.DBType = static_cast<int>(ExportTargetKind::MSSQL);
  sqlServer.DBAlias = "MSAUTO";
  sqlServer.DBName = "T1";
  // The order matters: the CSV format must come before its copy, so that the budget is used up by
  // the first and the second meets the limit.
  Global.ExportDBaseEntries = {sqlServer, csv, other, csv};
  Global.ExportDBaseEntryCount = 4;
  DatabaseParams params;
  // The alias has no user, so this export would have to ask for one, which a save may not do.
  params.Engine = DatabaseParams::EngineKind::Odbc;
  RegisterDatabase("MSAUTO", params);

  AutoDbExportOptions options;
  options.LoadFolder = Folder() + "DataX/";
  options.LimitSeconds = 60;
  int loads = 0;
  options.LoadDataFile = [&](const std::string& path, const std::string& folder) {
    EXPECT_EQ(path, files + "A1.DBD");
    CreateEntry(folder);
    Table entry("Entry", folder);
    entry.Open();
    AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant("ACME")}});
    // The clock counts in days, hence 61 seconds over 86400. That is past the limit of 60, yet the
    // format already running is finished; the limit holds back the next one.
    clock->Set(clock->Now() + 61.0 / 86400);  // a slow file: the budget is spent after it
    return ++loads > 0;
  };
  const AutoDbExportResult result = AutoExportDataFile(work, files + "A1.DBD", false, options);
  UnregisterDatabase("MSAUTO");

  ASSERT_EQ(result.Formats.size(), 2u) << "the customer's and the login's formats do not run";
  EXPECT_TRUE(result.Formats[0].Skipped);
  EXPECT_EQ(result.Formats[1].Report.Written, 1);
  ASSERT_EQ(result.Problems.size(), 2u);
  EXPECT_NE(result.Problems[0].find("MSAUTO"), std::string::npos);
  EXPECT_NE(result.Problems[1].find("時間限制"_b5), std::string::npos);
  std::string log;
  ASSERT_TRUE(ReadWholeFile(Global.WindowsPath + kErrorLogName, log));
  EXPECT_NE(log.find("MSAUTO"), std::string::npos);
  std::string csvText;
  ASSERT_TRUE(ReadWholeFile(Folder() + "out/AUTO.CSV", csvText));
  // One head line and one record. Had the repeated format run too, it would have appended a second
  // ACME to the same file.
  EXPECT_EQ(csvText, "\"NAME\"\r\n\"ACME\"\r\n");
}

// The pattern in the target name is filled from the saved file: entry 12 gives ACME and the file
// name A1, so the target becomes AUTOACME-A1.CSV.
TEST_F(DbExportRulesTest, SaveExportsNameTheirTargetByTheSavedFilesHeader) {
  const std::string files = AddSavedFileAndFormatRows();
  Global.Roles.EY[93] = 12;  // the customer's short name is header entry 12
  // An open customer filter has no single name to offer. It is set here so that a name taken from
  // the filter would show up in the target.
  Global.FileMgrFilterCustomer = "全部"_b5;
  TExportDBaseEntry csv = AutoFormat("H1");
  csv.DBMode = static_cast<int>(TargetNaming::ByPattern);
  csv.DBName = Folder() + "out/AUTO[客戶簡稱]-[檔案名稱]"_b5;
  Global.ExportDBaseEntries = {csv};
  Global.ExportDBaseEntryCount = 1;
  AutoDbExportOptions options;
  options.LoadFolder = Folder() + "DataX/";
  options.LoadDataFile = [](const std::string&, const std::string& folder) {
    // The loaded Entry table stays empty, so ACME in the target name can only come from the work
    // folder.
    CreateEntry(folder);
    return true;
  };
  const AutoDbExportResult result = AutoExportDataFile(work, files + "A1.DBD", false, options);
  ASSERT_EQ(result.Formats.size(), 1u);
  EXPECT_TRUE(result.Problems.empty());
  EXPECT_TRUE(fs::exists(ToFsPath(Folder() + "out/AUTOACME-A1.CSV"))) << "not the filter's 未定"_b5;
  // The data folder used for naming must not stay set after the run, or later exports would take
  // their names from this file.
  EXPECT_TRUE(Global.ExportNameDataFolder.empty());
}

TEST_F(DbExportRulesTest, AnOutsideDatabaseThatFailsNeitherHoldsTheSaveNorGoesUnlogged) {
  const std::string files = AddSavedFileAndFormatRows();
  TExportDBaseEntry shared = AutoFormat("H1");
  shared.DBType = static_cast<int>(ExportTargetKind::MariaDb);
  shared.DBAlias = "GONE";
  shared.DBName = "T1";
  TExportDBaseEntry csv = AutoFormat("H1");
  csv.DBName = Folder() + "out/AUTO";
  // The failing format stands first, so the CSV one shows that the run goes on after it.
  Global.ExportDBaseEntries = {shared, csv};
  Global.ExportDBaseEntryCount = 2;
  DatabaseParams params;
  params.Engine = DatabaseParams::EngineKind::MariaDB;
  params.Socket = Folder() + "no-server.sock";
  params.DatabaseName = "vyr";
  params.User = "root";
  RegisterDatabase("GONE", params);
  // The program's report of a lost server shows a message; one that comes
  // while the saved file is exported must stay quiet.
  int reports = 0;
  // Counts reports instead of showing them, which makes both the silence during the run and its
  // end visible.
  InstallSharedDatabaseReport(
      [&reports](SharedDatabaseTrouble, const std::string&, const std::string&) { ++reports; });
  AutoDbExportOptions options;
  options.LoadFolder = Folder() + "DataX/";
  options.LoadDataFile = [](const std::string&, const std::string& folder) {
    // Raised from inside the loader, so it falls within the run. The same call after the run must
    // be counted again.
    ReportSharedDatabaseTrouble(SharedDatabaseTrouble::ConnectionLost, "vyr", "Server has gone away");
    CreateEntry(folder);
    return true;
  };
  const AutoDbExportResult result = AutoExportDataFile(work, files + "A1.DBD", false, options);
  UnregisterDatabase("GONE");
  EXPECT_EQ(reports, 0);
  ReportSharedDatabaseTrouble(SharedDatabaseTrouble::ConnectionLost, "vyr", "Server has gone away");
  EXPECT_EQ(reports, 1) << "the report comes back after the run";
  // The report function holds a reference to the local counter, so it is removed before the test
  // ends.
  InstallSharedDatabaseReport(nullptr);

  ASSERT_EQ(result.Formats.size(), 2u);
  EXPECT_FALSE(result.Formats[0].Report.TargetOpened);
  EXPECT_EQ(result.Formats[1].Report.Written, 1) << "the next format still runs";
  ASSERT_FALSE(result.Problems.empty());
  std::string log;
  ASSERT_TRUE(ReadWholeFile(Global.WindowsPath + kErrorLogName, log));
  EXPECT_NE(log.find("AutoExportDataFile"), std::string::npos);
}

// The format rows on both engines: the SEQ proposal, the codes as bound
// values (a quote in a code is no SQL), copies and renames in one go.
class DbExportFormatRowsTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base SetUp ends just that function, so this one has to return by itself before
    // it uses the database.
    if (IsSkipped()) return;
    db->CreateCataloguedTables();
  }
  // Posts one new row, with the proposed SEQ when none is given. A key is posted with its clearing
  // mark on. The message is dropped, as the tests judge by the returned result.
  FormatRowPost Add(const std::string& code, const std::string& field, std::optional<int> seq,
                    bool key = false) {
    DbExportFormatRow row;
    row.SEQ = seq ? *seq : ProposeDbExportFormatSeq(true, code, std::nullopt);
    row.FieldName = field;
    row.FieldLength = 10;
    row.Key = key;
    row.DelKey = key ? "T" : "F";
    std::string message;
    return PostDbExportFormatRow(true, code, 3, std::nullopt, row, message);
  }
  // Writes each row as number, name and a star for a key, such as "10:A*", so one comparison
  // checks order, numbering and key marks together. A row without a number would show as -1.
  std::vector<std::string> Fields(const std::string& code) {
    std::vector<std::string> names;
    for (const DbExportFormatRow& row : ReadDbExportFormatRows(true, code))
      names.push_back(std::to_string(row.SEQ.value_or(-1)) + ":" + row.FieldName + (row.Key ? "*" : ""));
    return names;
  }
};

TEST_P(DbExportFormatRowsTest, RowsAreNumberedCheckedAndMovedByBoundCodes) {
  // Both kinds of quote are in the code, so a statement built by pasting it in would break on
  // either engine.
  const std::string quoted = "O'B\"1";
  EXPECT_EQ(Add(quoted, "A", std::nullopt, true), FormatRowPost::Posted);
  EXPECT_EQ(Add(quoted, "B", std::nullopt), FormatRowPost::Posted);
  EXPECT_EQ(Add(quoted, "C", std::nullopt, true), FormatRowPost::Posted) << "posted, its key mark taken back";
  // B already has 20. The row is refused, not renumbered, and D is missing from the list below.
  EXPECT_EQ(Add(quoted, "D", 20), FormatRowPost::DuplicateSeq);
  EXPECT_EQ(Add(quoted, "", std::nullopt), FormatRowPost::Dropped);
  EXPECT_EQ(Fields(quoted), (std::vector<std::string>{"10:A*", "20:B", "30:C"}));
  // The new row is to go in before 20, and the row above has 10, so the proposal is the middle,
  // 15. Without a position it is the last number plus 10, or 10 for a code without rows.
  EXPECT_EQ(ProposeDbExportFormatSeq(true, quoted, 20), 15) << "between two rows, never empty";
  EXPECT_EQ(ProposeDbExportFormatSeq(true, "NONE", std::nullopt), 10);

  ASSERT_TRUE(CopyDbExportFormatRows(true, quoted, "COPY"));
  EXPECT_FALSE(CopyDbExportFormatRows(true, quoted, "COPY")) << "a code with rows is not overwritten";
  ASSERT_TRUE(RenameDbExportFormatRows(true, quoted, "NEW"));
  EXPECT_TRUE(Fields(quoted).empty());
  EXPECT_EQ(Fields("NEW").size(), 3u) << "a renamed code keeps its rows";
  // Deletes by code: the copy made earlier has rows of its own and keeps all three.
  DeleteDbExportFormatRows(true, "NEW");
  EXPECT_TRUE(Fields("NEW").empty());
  EXPECT_EQ(Fields("COPY").size(), 3u);
}

// Runs the row test once on each engine, because quoting and bound values are handled by different
// drivers.
INSTANTIATE_TEST_SUITE_P(Engines, DbExportFormatRowsTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
