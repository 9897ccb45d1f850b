// The header and item engines of the database export over small data files
// loaded into the load folder: records per file, per "[多行]" line, per body
// row and per item, with the filters, the report and the registry count.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <stdexcept>

#include <unistd.h>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/WorkTables.h"
#include "common/datafile/DataFileLocks.h"
#include "common/files/FileHelpers.h"
#include "exchange/dbexport/DbExportFormatRun.h"
#include "exchange/dbexport/DbExportSelection.h"
#include "exchange/dbexport/HeaderDbExport.h"
#include "exchange/dbexport/ItemDbExport.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/ServerOutage.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// Tests fill this by position, so the member order is part of every row list: type, source, name,
// field type, then length, note, line and key where the defaults do not do. The sequence number is
// missing because AddFormat takes it from the row's place in the list.
struct FormatRow {
  std::string DataType, DataFrom, FieldName, FieldType;
  int FieldLength = 10;
  std::string Note{};
  int Line = 0;
  bool Key = false;
};

// One fixture data file: header entries and Item rows (F1 the mark, F2 the
// description, F3 the quantity).
struct FixtureFile {
  // Keyed by header entry number. A number left out gives no row in the Entry table at all, which
  // is not the same as a row with empty data.
  std::map<int, std::string> Entries;
  // Cell i of a row goes to column F(i+1), so a short row leaves the later columns unset. A tariff
  // number has to be the ninth cell to land in F9.
  std::vector<std::vector<std::string>> Items;
};

// Prepares one export request whose loader serves fixtures from memory instead of real data files.
// A test adds format rows and files, runs an engine on the request and reads the written target
// back. The format code given to AddFormat and to Format must be the same, since it joins the rows
// to the format.
class DbExportEnginesTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    db->CreateCataloguedTables();
    *Global.Roles.TextRole("IV00") = "F1";
    *Global.Roles.TextRole("IV01") = "F3";
    request.LoadFolder = Folder() + "DataX/";
    request.Target = Folder() + "out/T.CSV";
    // The request borrows the fixture's clock, so a date column has a fixed value: the DDATE field
    // of the header test comes out as 261213.
    request.RunClock = clock.get();
    std::filesystem::create_directories(ToFsPath(request.LoadFolder));
    // The lambda looks the path up at the time of the call, so files added or erased after SetUp
    // count. An unknown path returns false before any table is created, which the engines report
    // as an unreadable file.
    request.LoadDataFile = [this](const std::string& path, const std::string& folder) {
      const auto found = files.find(path);
      if (found == files.end()) return false;
      CreateEntry(folder);
      CreateBody(folder, "Item", 9);
      Table entry("Entry", folder);
      entry.Open();
      for (const auto& [no, data] : found->second.Entries)
        AppendRow(entry, {{"EntryNo", Variant(no)}, {"Data", Variant(data)}});
      Table item("Item", folder);
      item.Open();
      for (const auto& cells : found->second.Items) {
        std::vector<std::pair<std::string, Variant>> values;
        // Columns are numbered from 1 and cells from 0: the third cell, i = 2, goes to F3.
        for (std::size_t i = 0; i < cells.size(); ++i)
          values.push_back({"F" + std::to_string(i + 1), Variant(cells[i])});
        AppendRow(item, values);
      }
      return true;
    };
  }

  // Appends the rows of one format to JRWForm (header engine) or JRWBody (item engine). SEQ runs
  // from 1 in list order, and the exported columns follow that order, so the first row listed is
  // the first CSV column.
  void AddFormat(const std::string& table, const std::string& code, const std::vector<FormatRow>& rows) {
    Table format(table);
    format.Open();
    int seq = 0;
    for (const FormatRow& row : rows) {
      format.Append();
      format.FieldByName("Code").SetAsString(code);
      format.FieldByName("SEQ").SetAsInteger(++seq);
      format.FieldByName("DataType").SetAsString(row.DataType);
      format.FieldByName("DataFrom").SetAsString(row.DataFrom);
      format.FieldByName("Line").SetAsInteger(row.Line);
      format.FieldByName("FieldName").SetAsString(row.FieldName);
      format.FieldByName("FieldType").SetAsString(row.FieldType);
      format.FieldByName("FieldLength").SetAsInteger(row.FieldLength);
      format.FieldByName("Key").SetAsBoolean(row.Key);
      format.FieldByName("Note").SetAsString(row.Note);
      format.Post();
    }
  }

  // A registered data file: its fixture and its FileMgr row.
  DbExportFileRow AddFile(const std::string& name, FixtureFile fixture, const std::string& appType = "G1") {
    const std::string folder = Folder() + "files/";
    // The key must be the exact path the engine asks for: folder, name and the ending .DBD. A
    // mismatch would look like an unreadable file, not like a broken fixture.
    files[folder + name + ".DBD"] = std::move(fixture);
    Table registry("FileMgr");
    registry.Open();
    // Times starts at 1 rather than 0, so a test can tell an untouched count from one the run has
    // raised.
    AppendRow(registry, {{"FilePath", Variant(folder)},
                         {"FileName", Variant(name)},
                         {"OPName", Variant("OP")},
                         {"Times", Variant(1)}});
    // The declaration type lives only in this returned row and is not written to FileMgr. The
    // engines called directly by these tests therefore filter on what request.Files says.
    return {folder, name, "OP", "CUST", "E", "AA11223333BBBB", appType, "", "FileMgr"};
  }

  // Reads the count back through a fresh query, so it shows what the run really stored. It finds
  // the row by name alone, which needs file names to be unique within a test.
  int TimesOf(const std::string& name) {
    Query query("");
    query.SetSQL("Select `Times` From `FileMgr` Where `FileName` = :Name");
    query.ParamByName("Name").SetAsString(name);
    query.Open();
    return static_cast<int>(query.FieldByName("Times").AsInteger());
  }

  // Splits the target at CR LF and steps over both bytes, so the line end after the last record
  // adds no empty line: a head line and four records give five. Line ends inside a quoted value
  // would split too, so fixtures must not export any.
  std::vector<std::string> CsvLines() {
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(request.Target, bytes));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
      const std::size_t end = bytes.find("\r\n", start);
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // Returns the body type for both engines: it derives from the header entry type, so it can be
  // passed as either. The target is CSV unless the test changes DBType afterwards.
  TExportDBaseBody Format(const std::string& code) {
    TExportDBaseBody format;
    format.Code = code;
    format.DBType = static_cast<int>(ExportTargetKind::Csv);
    return format;
  }

  // Full path to fixture, read by the loader. Erasing an entry while keeping its FileMgr row turns
  // a registered file into an unreadable one.
  std::map<std::string, FixtureFile> files;
  DbExportRunRequest request;
};

// Four files go in and two come out: SKIP has the wrong type and MISSING cannot be loaded. ONE
// repeats for the three lines of entry 30 and TWO has no entry 30 but still gives one record, so 3
// + 1 = 4 are written.
TEST_F(DbExportEnginesTest, HeaderRecordsPerFileAndPerRepeatedLine) {
  // The constant with quotes and a comma tests the CSV quoting, where inner quotes are doubled.
  // The sequence field gives the file's place in the request, not a count of exported files: ONE
  // is 2 and TWO is 4, because the skipped and the unreadable file use up their numbers.
  AddFormat("JRWForm", "H1",
            {{"E", "12", "NAME", "A"},
             {"E", "30", "PORT", "A", 10, "[多行]"_b5},
             {"F", "序號"_b5, "SEQ", "A"},
             {"S", "He said \"hi\", ok", "NOTE", "A"},
             {"D", "0", "DDATE", "A", 6}});
  TExportDBaseBody format = Format("H1");
  format.ByAppType = "G1";
  // The format names a declaration type, so a file also needs an item with an accepted tariff
  // number. Without this row ONE and TWO would be skipped for a reason this test is not about.
  const std::vector<std::vector<std::string>> glass = {
      {"1", "PANE", "", "", "", "", "", "", "7006.00.00.00-0"}};
  request.Files.push_back(AddFile("SKIP", {{{12, "NO"}}, glass}, "X9"));
  request.Files.push_back(AddFile("ONE", {{{12, "ACME"}, {30, "KEEL\r\nTPE\r\nKHH"}}, glass}));
  request.Files.push_back(AddFile("MISSING", {}));
  // Only the fixture goes; the registry row and the entry in request.Files stay, so the engine
  // still tries to load the file.
  files.erase(Folder() + "files/MISSING.DBD");
  request.Files.push_back(AddFile("TWO", {{{12, "BETA"}}, glass}));

  const DbExportReport report = ExportHeaderFormat(format, request);

  EXPECT_TRUE(report.TargetOpened);
  EXPECT_EQ(report.Written, 4);
  EXPECT_EQ(report.Skipped, 1);
  EXPECT_EQ(report.Unreadable, 1) << "an unreadable file is counted and the run goes on";
  const std::vector<std::string> lines = CsvLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "\"NAME\",\"PORT\",\"SEQ\",\"NOTE\",\"DDATE\"");
  EXPECT_EQ(lines[1], "\"ACME\",\"KEEL\",\"2\",\"He said \"\"hi\"\", ok\",\"261213\"");
  EXPECT_EQ(lines[2], "\"ACME\",\"TPE\",\"2\",\"He said \"\"hi\"\", ok\",\"261213\"");
  EXPECT_EQ(lines[3], "\"ACME\",\"KHH\",\"2\",\"He said \"\"hi\"\", ok\",\"261213\"");
  EXPECT_EQ(lines[4], "\"BETA\",\"\",\"4\",\"He said \"\"hi\"\", ok\",\"261213\"");
  // The count rises by 100 once for the file, from 1 to 101, although ONE gave three records. The
  // skipped file keeps its 1.
  EXPECT_EQ(TimesOf("ONE"), 101);
  EXPECT_EQ(TimesOf("SKIP"), 1);

  // A second run appends under the single head line.
  request.Files = {request.Files[3]};
  // The target still exists from the first run, so TWO adds one record to the five lines and no
  // second head line: 6.
  ExportHeaderFormat(format, request);
  EXPECT_EQ(CsvLines().size(), 6u);
  EXPECT_EQ(CsvLines()[0], lines[0]);
}

TEST_F(DbExportEnginesTest, RowEngineMarksLinesAndMandatoryRows) {
  AddFormat("JRWBody", "R1",
            {{"B", "", "ITEM", "A", 3}, {"L", "", "LINE", "A", 3}, {"I", "2", "DESC", "A", 10, "[M]"}});
  FixtureFile fixture;
  // Row 2 has an empty description and the format marks that field "[M]", so the record is dropped
  // although the row has an item number.
  fixture.Items = {{"B", "HEADING"}, {"1", "WIDGET"}, {"", "BLUE"}, {"", ""},
                   {"", "RED"},      {"S", "SUB"},    {"2", ""},    {"T", "TOTAL"}};
  request.Files.push_back(AddFile("ROWS", fixture));
  TExportDBaseBody format = Format("R1");
  format.DBBMark = true;

  const DbExportReport report = ExportItemFormat(format, request);

  const std::vector<std::string> lines = CsvLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[1], "\"0\",\"0\",\"HEADING\"") << "a heading before the first item";
  EXPECT_EQ(lines[2], "\"1\",\"1\",\"WIDGET\"");
  EXPECT_EQ(lines[3], "\"1\",\"2\",\"BLUE\"");
  EXPECT_EQ(lines[4], "\"1\",\"3\",\"RED\"")
      << "the blank row, subtotal, total and the item without a description go";
  EXPECT_EQ(report.Written, 4);
}

// One record per item: the rows of a block are joined into one description and counted. The second
// part calls the range function directly, for items split by quantity instead of by number.
TEST_F(DbExportEnginesTest, ItemEngineByNumberAndByQuantityWithCarriedValues) {
  AddFormat("JRWBody", "I1",
            {{"B", "", "ITEM", "A", 3},
             {"L", "", "ROWS", "A", 3},
             {"C", "2", "DESC", "A"},
             {"I", "4", "ORIGIN", "A", 10, "[COPY]"}});
  FixtureFile fixture;
  // Item 1 covers two rows and gives "A B". Item 2 covers the heading, C and D, so its row count
  // is 3, yet HEAD stays out of the description. The total row belongs to neither. The origin cell
  // of item 2 is unset, and "[COPY]" fills in TW from item 1.
  fixture.Items = {{"1", "A", "", "TW"}, {"", "B"}, {"B", "HEAD"}, {"2", "C"}, {"", "D"}, {"T", "TOTAL"}};
  request.Files.push_back(AddFile("ITEMS", fixture));
  TExportDBaseBody format = Format("I1");
  // This switches ExportItemFormat from a record per row to a record per item.
  format.DBData = 1;

  ExportItemFormat(format, request);

  std::vector<std::string> lines = CsvLines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], "\"1\",\"2\",\"A B\",\"TW\"");
  EXPECT_EQ(lines[2], "\"2\",\"3\",\"C D\",\"TW\"") << "the heading row starts the block; origin carried";

  const std::vector<std::string> marks = {"1", "", "", ""};
  // The first cell is a text with "@", not a plain number, and does not end the range: the first
  // item runs on to row 2 with its 5.
  const std::vector<std::string> quantities = {"@10", "", "5", "7"};
  const auto first = NextItemRangeByQuantity(marks, quantities, 0);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->EndRow, 2);
  // The search goes on at the row after the last end, 2 + 1 = 3. The 7 there is an item by itself
  // although its mark is empty, so start and end are both row 3.
  const auto second = NextItemRangeByQuantity(marks, quantities, 3);
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->ItemRow, 3);
  EXPECT_EQ(second->EndRow, 3);
}

// Covers two failures at different levels: a record the target refuses costs just that record,
// while a target that cannot be opened stops the export and leaves its reason in Problems.
TEST_F(DbExportEnginesTest, RefusedRecordsAndUnopenableTargetsAreReported) {
  AddFormat("JRWBody", "S1", {{"B", "", "ITEM", "A", 1}});
  FixtureFile fixture;
  // Items 1 to 9 fit a field of one character and "10" does not, which gives 9 written and 1
  // refused.
  for (int i = 1; i <= 10; ++i) fixture.Items.push_back({std::to_string(i), "X"});
  request.Files.push_back(AddFile("MANY", fixture));
  TExportDBaseBody format = Format("S1");
  format.DBType = static_cast<int>(ExportTargetKind::Dbase);
  format.DBData = 1;
  request.Target = Folder() + "out/ITEMS";

  DbExportReport report = ExportItemFormat(format, request);
  EXPECT_EQ(report.Written, 9);
  EXPECT_EQ(report.Refused, 1) << "item 10 does not fit a field of one character";
  // The request named the target without an ending; the dBase target has added it.
  EXPECT_TRUE(LocalFileExists(Folder() + "out/ITEMS.DBF"));

  // T.CSV is created as a plain file on the next line, so nothing can be opened beneath it. This
  // fails whatever rights the test runs with, unlike a folder without write permission.
  request.Target = Folder() + "out/T.CSV/inside.CSV";
  ASSERT_TRUE(WriteFileAtomically(Folder() + "out/T.CSV", "x").Ok);
  report = ExportItemFormat(format, request);
  EXPECT_FALSE(report.TargetOpened);
  EXPECT_FALSE(report.Problems.empty());
}

// The user lock on the open data file must be gone while the engine loads files and be back
// afterwards, even when loading throws.
TEST_F(DbExportEnginesTest, TheEditorsLockIsReleasedForTheRunAndSetAgainAfterAnError) {
  Global.SetDBDToReadOnly = Global.RecordLoginUser = true;
  Global.OPName = "OP";
  Global.OpenDataFolder = Folder();
  Global.OpenDataName = "OPEN.DBD";
  ASSERT_TRUE(WriteFileAtomically(Folder() + "OPEN.DBD", "x").Ok);
  CreateDataFileUserLock();
  const std::string userFile = DataFileUserFile(Folder() + "OPEN.DBD");
  // Without this check a lock that was never created would pass as one released during the run.
  ASSERT_TRUE(LocalFileExists(userFile));
  AddFormat("JRWForm", "H1", {{"S", "X", "NAME", "A"}});
  request.Files.push_back(AddFile("ONE", {}));
  bool releasedDuringRun = false;
  // Replaces the fixture's loader. It looks for the lock file at the moment the engine loads and
  // then throws; the exception must end up as one unreadable file and not leave
  // ExportHeaderFormat.
  request.LoadDataFile = [&](const std::string&, const std::string&) -> bool {
    releasedDuringRun = !LocalFileExists(userFile);
    throw std::runtime_error("disk gone");
  };

  const DbExportReport report = ExportHeaderFormat(Format("H1"), request);

  EXPECT_TRUE(releasedDuringRun);
  EXPECT_EQ(report.Unreadable, 1);
  EXPECT_TRUE(LocalFileExists(userFile)) << "the lock is set again after the failed file";
}

// Starts from a format open to all users and directions and asks for types in and out of its list
// "G1 G5". Switching DBAuto off then turns the accepted G5 into a refusal, so the flag alone
// decides.
TEST_F(DbExportEnginesTest, SaveSelectsFormatsByTheEnginesRule) {
  TExportDBaseEntry format;
  format.Code = "A1";
  format.DBAuto = true;
  format.LoginUser = format.ExportIE = "全部"_b5;
  format.ByAppType = "G1 G5";
  Global.ExportDBaseEntries = {format};
  Global.ExportDBaseEntryCount = 1;
  EXPECT_TRUE(AnyAutoExportFormatTakes("G5"));
  EXPECT_FALSE(AnyAutoExportFormatTakes(""))
      << "a declaration without a type is not taken, as the engines skip it";
  EXPECT_FALSE(AnyAutoExportFormatTakes("X9"));
  Global.ExportDBaseEntries[0].DBAuto = false;
  EXPECT_FALSE(AnyAutoExportFormatTakes("G5"));
}

// A format with declaration kinds exports, by its header engine and its row
// engine, only data files with an item of one of the two tariff numbers
// (written with or without their marks); without kinds every file goes.
TEST_F(DbExportEnginesTest, DeclarationKindsAlsoDemandOneOfTheTwoTariffNumbers) {
  AddFormat("JRWForm", "H1", {{"E", "12", "NAME", "A"}});
  AddFormat("JRWBody", "R1", {{"I", "2", "DESC", "A", 10}});
  FixtureFile glass{{{12, "GLASS"}}, {{"1", "PANE", "", "", "", "", "", "", "7006.00.00.00-0"}}};
  // The type of both files is G1, so the type filter lets STEEL through as well. Only its tariff
  // number can be the reason for its being skipped.
  FixtureFile steel{{{12, "STEEL"}}, {{"1", "BAR", "", "", "", "", "", "", "7214.10.00.00-1"}}};
  const std::vector<DbExportFileRow> rows = {AddFile("GLASS", glass), AddFile("STEEL", steel)};
  TExportDBaseBody header = Format("H1");
  TExportDBaseBody body = Format("R1");
  for (const std::string kinds : {"G1", ""}) {
    header.ByAppType = body.ByAppType = kinds;
    // Assigning the body to the entry list keeps just its header part, which is all the header
    // engine needs. The count is kept beside the list and has to be set with it.
    Global.ExportDBaseEntries = {header};
    Global.ExportDBaseEntryCount = 1;
    Global.ExportDBaseBodies = {body};
    Global.ExportDBaseBodyCount = 1;
    for (bool items : {false, true}) {
      // An existing CSV target is appended to, so records of the previous round would spoil the
      // line counts.
      std::filesystem::remove(ToFsPath(request.Target));
      request.Files = rows;
      DbExportLogin login;
      // The flag picks the list and the engine, false for header and true for items; the index 0
      // is the single format in either list.
      const DbExportFormatResult result = RunDbExportFormat(items, 0, request.Target, request, false, login);
      EXPECT_EQ(result.Report.Skipped, kinds.empty() ? 0 : 1) << items << kinds;
      const std::vector<std::string> lines = CsvLines();
      ASSERT_EQ(lines.size(), kinds.empty() ? 3u : 2u) << items << kinds;
      EXPECT_EQ(lines[1], items ? "\"PANE\"" : "\"GLASS\"");
    }
  }
}

// A database that does not answer is offered again until the user gives up;
// giving up leaves the format unexported without a further message. Each
// retry asks the server anew, whether nothing listens at its socket or the
// socket's path is past what the system allows.
TEST_F(DbExportEnginesTest, AnUnreachableDatabaseIsOfferedAgainUntilTheUserGivesUp) {
  AddFormat("JRWForm", "H1", {{"E", "12", "NAME", "A"}});
  // This local list hides the fixture's map of the same name; AddFile still fills the map.
  const std::vector<DbExportFileRow> files = {AddFile("A", FixtureFile{{{12, "ACME"}}, {}})};
  // The process number keeps test programs running at the same time from sharing a socket name.
  const std::string shortSocket = "/tmp/vyr-nothing-listens-" + std::to_string(::getpid()) + ".sock";
  // The second path is longer than a Unix socket address can hold, so it fails before any server
  // could be reached. It must still count as a connection attempt and ask the same question.
  for (const std::string& socket : {shortSocket, Folder() + std::string(120, 'd') + "/no-server.sock"}) {
    SCOPED_TRACE(socket);
    DatabaseParams params;
    params.Engine = DatabaseParams::EngineKind::MariaDB;
    params.Socket = socket;
    params.DatabaseName = "jrw";
    params.User = "broker";
    RegisterDatabase("JRWGONE", params);
    TExportDBaseBody format = Format("H1");
    format.DBType = static_cast<int>(ExportTargetKind::MariaDb);
    format.DBAlias = "JRWGONE";
    Global.ExportDBaseEntries = {format};
    Global.ExportDBaseEntryCount = 1;
    request.Files = files;
    // Messages pile up over both rounds of the loop, so the comparison below starts from here.
    const std::size_t shown = ui->Texts().size();
    // Yes after the first failure leads to a second try and No after that one ends it: two
    // questions and two connection attempts.
    ui->Answer(mrYes);
    ui->Answer(mrNo);
    DbExportLogin login;
    const ServerUseCounts before = CurrentServerUseCounts();
    const DbExportFormatResult result = RunDbExportFormat(false, 0, "OUT", request, false, login);
    EXPECT_EQ(CurrentServerUseCounts().ConnectTries - before.ConnectTries, 2u);
    const std::string question = "匯出資料至資料庫時，\r\n連接至資料庫 [JRWGONE] 失敗 !\r\n\r\n是否要重試 ?";
    const std::vector<std::string> texts = ui->Texts();
    EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<std::ptrdiff_t>(shown), texts.end()),
              (std::vector<std::string>{question, question}));
    EXPECT_FALSE(result.Report.TargetOpened);
    EXPECT_TRUE(result.Report.Problems.empty());

    // The automatic export (quiet, as after a save) asks nothing and keeps
    // the reason.
    DbExportFormatResult automatic;
    {
      // The quiet guard lasts to the end of this block, so it covers just the automatic run.
      const QuietSharedDatabaseReport quiet;
      automatic = RunDbExportFormat(false, 0, "OUT", request, true, login);
    }
    UnregisterDatabase("JRWGONE");
    // The alias is registered again in the next round, so both the registration and the remembered
    // outage are cleared first.
    ForgetServerOutage(params);
    // Still the two questions of the interactive run: the automatic one has shown nothing.
    EXPECT_EQ(ui->Texts().size(), shown + 2);
    EXPECT_FALSE(automatic.Report.Problems.empty());
  }
}

}  // namespace
}  // namespace vyr::test
