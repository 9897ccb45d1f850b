// Table backup files on both engines: export, restore into an emptied
// database, and the files a restore must refuse.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "shell/backup/BackupFileReader.h"
#include "shell/backup/BackupFileWriter.h"
#include "shell/backup/CopyBackup.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;
using namespace std::string_literals;

// One table with text, memo, integer, date, Boolean and byte columns, holding a full row and a
// nearly empty one, so that a round trip has to keep values as well as nulls. The tests run once
// for each engine, and Shared() picks the export function and the expected texts that differ
// between them.
class BackupFileTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // Without a database the steps below would dereference a null db.
    if (!db) return;
    folder = Folder() + "backup/";
    std::filesystem::create_directories(ToFsPath(folder));
    TableDef def;
    def.Name = "ACSVTestDB";
    def.Field("Code", FieldKind::String, 8, true)
        .Field("Name", FieldKind::String, 40)
        .Field("Note", FieldKind::Memo)
        .Field("Qty", FieldKind::Integer)
        .Field("Day", FieldKind::Date)
        .Field("Flag", FieldKind::Boolean)
        .Field("Raw", FieldKind::Bytes, 20)
        .PrimaryKey("Code")
        .Index("ByName", "Name");
    db->CreateTable(def);
    Table table("ACSVTestDB", db->Name());
    table.Open();
    // The row gathers what JSON text can spoil: quotes, a slash, a backslash, a line break, and
    // three Chinese characters whose second Big5 byte is 5C, the backslash. The raw value starts
    // with a zero byte, so its length is given explicitly; 20 fills the column and leaves out the
    // last byte of the literal.
    AddRow(table, "A1", "許功蓋 \"quoted\" a/b \\ end"_b5, "line one\r\nline two", 7,
           EncodeDate(2026, 12, 13), true,
           std::string("\x00\x5C\xA5\x5C\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F\x10\x11",
                       20));
    AddRow(table, "B2", {}, {}, 0, 0, false, {});
  }

  // Empty texts, a zero quantity and a zero day are not assigned at all, so row B2 keeps nulls in
  // Name, Note, Qty, Day and Raw. Only Code and Flag are set in each row.
  void AddRow(Table& table, const std::string& code, const std::string& name, const std::string& note,
              int qty, TDateTime day, bool flag, const std::string& raw) {
    table.Append();
    table.FieldByName("Code").SetAsString(code);
    if (!name.empty()) table.FieldByName("Name").SetAsString(name);
    if (!note.empty()) table.FieldByName("Note").SetAsString(note);
    if (qty != 0) table.FieldByName("Qty").SetAsInteger(qty);
    if (day != 0) table.FieldByName("Day").SetAsDateTime(day);
    table.FieldByName("Flag").SetAsBoolean(flag);
    if (!raw.empty()) table.FieldByName("Raw").SetAsString(raw);
    table.Post();
  }

  // Reads the table through a fresh Table object, since a restore may have replaced it since the
  // last call. A null becomes "<null>", so a null that comes back as empty text shows up as a
  // difference.
  std::vector<std::vector<std::string>> Rows() {
    Table table("ACSVTestDB", db->Name());
    table.Open();
    std::vector<std::vector<std::string>> rows;
    for (table.First(); !table.Eof(); table.Next()) {
      std::vector<std::string>& row = rows.emplace_back();
      for (int i = 0; i < table.FieldCount(); ++i)
        row.push_back(table.Fields(i).IsNull() ? "<null>" : table.Fields(i).AsString());
    }
    return rows;
  }

  BackupExportResult Export(const BackupTableFilter& filter = {}) {
    return Shared() ? ExportMySQLTables(*db, folder, filter) : ExportParadoxTables(*db, folder, filter);
  }

  // A file that does not exist gives empty text, which the filter test uses to see that nothing
  // was exported.
  std::string FileText(const std::string& table) {
    std::string bytes;
    ReadWholeFile(folder + table + ".json", bytes);
    return bytes;
  }

  std::string folder;
};

TEST_P(BackupFileTest, ExportAndRestoreGiveBackTheSameRows) {
  const auto before = Rows();
  // The pattern is in small letters and the table name is not, so this also checks that case is
  // ignored.
  const BackupExportResult exported = Export({false, "acsv*"});
  EXPECT_EQ(exported.Processed, 1);
  EXPECT_TRUE(exported.FailedTables.empty());
  const std::string text = FileText("ACSVTestDB");
  EXPECT_NE(text.find(Shared() ? "\"SourceDBase\": \"MySQL\"" : "\"SourceDBase\": \"Paradox\""),
            std::string::npos);
  // In the file the line break is four visible characters, backslash r backslash n, and not the
  // two control bytes.
  EXPECT_NE(text.find("line one\\r\\nline two"), std::string::npos);
  // Bytes are written as hexadecimal digits after "Hex$"; the row's raw value begins with 00 5C A5
  // 5C.
  EXPECT_NE(text.find("\"Hex$005CA55C"), std::string::npos);
  if (Shared()) {
    // The server's own statement for the table, on one line.
    const std::size_t ansi = text.find("\"MySQLAnsiCreateSQL\": \"CREATE TABLE `");
    ASSERT_NE(ansi, std::string::npos);
    // Takes the text up to the file's next CR LF. A lone LF left inside it would mean that the
    // server's statement, which has several lines, was not joined into one.
    const std::string line = text.substr(ansi, text.find("\r\n", ansi) - ansi);
    EXPECT_NE(line.find("PRIMARY KEY (`Code`)"), std::string::npos) << line;
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }

  // With the table gone, its definition has to come from the file as well as its rows.
  db->DeleteTable("ACSVTestDB");
  const BackupRestoreResult restored = RestoreFromBackupFiles(*db, folder, {});
  EXPECT_EQ(restored.End, RestoreEnd::Finished);
  EXPECT_TRUE(restored.ErrorLines.empty()) << Big5ToUtf8(restored.ErrorLines.front());
  auto after = Rows();
  if (Shared()) {
    // The server's column list knows a Boolean only as char(1): a table the
    // program does not define itself comes back with "T"/"F" texts.
    EXPECT_EQ(after[0][5], "T");
    // Cell 5 is Flag. Both rows get their earlier text back, so the comparison below still covers
    // the other six columns.
    after[0][5] = before[0][5];
    after[1][5] = before[1][5];
  }
  EXPECT_EQ(after, before);
  // The new table is built under this name first; finding it here would mean that it was never
  // moved into place.
  EXPECT_FALSE(db->TableExists("ACSVTestDB_Restore"));
}

TEST_P(BackupFileTest, FilterTextDecidesWhichTablesAreExported) {
  // A filter of nothing but spaces selects no table, rather than all of them. Listed still counts
  // the tables that were looked at, and the closing message shows both numbers.
  const BackupExportResult none = Export({false, "  "});
  EXPECT_EQ(none.Processed, 0);
  EXPECT_EQ(ui->Texts().back(), "總共有 " + std::to_string(none.Listed) + " 個資料表，處理了其中的 0 個。");
  EXPECT_TRUE(FileText("ACSVTestDB").empty());
}

TEST_P(BackupFileTest, AnEmptyTableWritesAnEmptyRowsArray) {
  Table table("ACSVTestDB", db->Name());
  table.Open();
  table.EmptyTable();
  table.Close();
  Export({false, "ACSVTESTDB"});
  // The closing bracket follows directly on the line after the opening one, and the file ends with
  // CR LF after the last brace.
  EXPECT_NE(FileText("ACSVTestDB").find("  \"Rows\": [\r\n  ]\r\n}\r\n"), std::string::npos);
}

TEST_P(BackupFileTest, RefusedFilesLeaveTheDatabaseAsItWas) {
  const auto before = Rows();
  Export({false, "ACSVTestDB"});
  // Each case below changes a copy of this text and writes it over the same file, so the cases do
  // not build on each other.
  const std::string good = FileText("ACSVTestDB");

  // A file cut short is reported and restores nothing.
  WriteFileAtomically(folder + "ACSVTestDB.json", good.substr(0, good.size() / 2));
  BackupRestoreResult result = RestoreFromBackupFiles(*db, folder, {});
  EXPECT_EQ(result.ErrorLines.size(), 1u);
  EXPECT_EQ(Rows(), before);

  // A table name from outside the program's tables never reaches a statement.
  std::string hostile = good;
  const std::string from = "\"TableName\": \"ACSVTestDB\"";
  // Put into a statement as it stands, this name would close the quoted identifier and begin a
  // second statement that drops the table.
  hostile.replace(hostile.find(from), from.size(), "\"TableName\": \"x`; DROP TABLE ACSVTestDB; --\"");
  WriteFileAtomically(folder + "ACSVTestDB.json", hostile);
  result = RestoreFromBackupFiles(*db, folder, {});
  ASSERT_EQ(result.ErrorLines.size(), 1u);
  EXPECT_EQ(Rows(), before);

  // A file of the other database kind ends the restore with its message.
  std::string other = good;
  const std::string source = Shared() ? "\"MySQL\"" : "\"Paradox\"";
  // 15 is the length of "SourceDBase" with its quotes, the colon and the space. With the quoted
  // "MySQL" of 7 characters, 22 are replaced; with "Paradox", 24.
  other.replace(other.find("\"SourceDBase\": " + source), 15 + source.size(),
                std::string("\"SourceDBase\": ") + (Shared() ? "\"Paradox\"" : "\"MySQL\""));
  WriteFileAtomically(folder + "ACSVTestDB.json", other);
  result = RestoreFromBackupFiles(*db, folder, {});
  // Here the restore stops with its own end code and a message, whereas the two cases above each
  // gave one error line.
  EXPECT_EQ(result.End, RestoreEnd::WrongSource);
  EXPECT_NE(ui->Texts().back().find("不提供轉換功能"), std::string::npos);
  EXPECT_EQ(Rows(), before);
}

TEST_P(BackupFileTest, RestoreKeepsTheTablesCurrentColumnsAndReportsThoseItCannotKeep) {
  // Company as the start-up upgrade leaves it: the catalogue's columns and AEONo.
  db->CreateTable(*TableCatalogue().Find("Company"));
  const auto& fields = db->Describe("Company").Fields;
  // Adds the column only where the table lacks it, so the test holds whether or not the catalogue
  // already defines AEONo.
  if (std::none_of(fields.begin(), fields.end(), [](const FieldDef& field) { return field.Name == "AEONo"; }))
    db->AddColumns("Company", {{"AEONo", FieldKind::String, 20, false}});
  {
    // The inner block ends the life of this Table object before the export reads the table and the
    // restore replaces it.
    Table company("Company", db->Name());
    company.Open();
    company.Append();
    company.FieldByName("Name").SetAsString("進口商"_b5);
    company.FieldByName("AEONo").SetAsString("AEO123");
    company.Post();
  }
  Export({false, "Company"});
  const auto companyRow = [&] {
    Table company("Company", db->Name());
    company.Open();
    return std::vector<std::string>{
        std::to_string(company.RecordCount()), company.FieldByName("Name").AsString(),
        company.FindField("AEONo") ? company.FieldByName("AEONo").AsString() : "<none>"};
  };
  const std::vector<std::string> expected{"1", "進口商"_b5, "AEO123"};

  // Over the table as it stands, and into a database that lacks it: the
  // catalogue's table with the upgrade's columns.
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop);
    if (drop) db->DeleteTable("Company");
    const BackupRestoreResult result = RestoreFromBackupFiles(*db, folder, {false, "Company"});
    EXPECT_TRUE(result.ErrorLines.empty()) << Big5ToUtf8(result.ErrorLines.front());
    EXPECT_EQ(companyRow(), expected);
    EXPECT_FALSE(db->TableExists("Company_Restore"));
    EXPECT_FALSE(db->TableExists("Company_Replaced"));
  }

  // A column the table has no place for is reported; the rest is restored.
  std::string text = FileText("Company");
  const std::string column = "\"FieldName\": \"AEONo\"";
  ASSERT_NE(text.find(column), std::string::npos);
  // Only the name in the file changes. The table still has AEONo, but the file no longer offers a
  // value for it.
  text.replace(text.find(column), column.size(), "\"FieldName\": \"Retired\"");
  WriteFileAtomically(folder + "Company.json", text);
  const BackupRestoreResult result = RestoreFromBackupFiles(*db, folder, {false, "Company"});
  ASSERT_EQ(result.ErrorLines.size(), 1u);
  EXPECT_NE(Big5ToUtf8(result.ErrorLines[0]).find("Retired"), std::string::npos);
  EXPECT_EQ(companyRow(), (std::vector<std::string>{"1", "進口商"_b5, ""}));
}

// Every table the export writes comes back, also one the program makes at run
// time (the query file's yearly tables) and knows by no list.
TEST_P(BackupFileTest, ATableOutsideTheProgramsListsIsRestoredToo) {
  TableDef def;
  def.Name = "FileBak_2025";
  def.Field("FileNo", FieldKind::String, 20, true)
      .Field("Remark", FieldKind::String, 40)
      .PrimaryKey("FileNo");
  db->CreateTable(def);
  const auto yearRows = [&] {
    Table table("FileBak_2025", db->Name());
    table.Open();
    std::vector<std::string> rows;
    for (table.First(); !table.Eof(); table.Next())
      rows.push_back(table.FieldByName("FileNo").AsString() + "|" + table.FieldByName("Remark").AsString());
    return rows;
  };
  {
    Table table("FileBak_2025", db->Name());
    table.Open();
    table.Append();
    table.FieldByName("FileNo").SetAsString("AA1140001");
    table.FieldByName("Remark").SetAsString("已結案"_b5);
    table.Post();
  }
  const std::vector<std::string> expected{"AA1140001|"s + "已結案"_b5};
  // Fatal on failure, because both rounds below restore from this one file.
  ASSERT_EQ(Export({false, "FileBak*"}).Processed, 1);

  // The row deleted from the table as it stands, then the table dropped.
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop);
    // The second round drops the table, so its columns can come only from the file; the first
    // leaves an empty table with the right columns.
    if (drop) {
      db->DeleteTable("FileBak_2025");
    } else {
      Table table("FileBak_2025", db->Name());
      table.Open();
      table.EmptyTable();
    }
    const BackupRestoreResult result = RestoreFromBackupFiles(*db, folder, {});
    EXPECT_EQ(result.End, RestoreEnd::Finished);
    EXPECT_TRUE(result.ErrorLines.empty()) << Big5ToUtf8(result.ErrorLines.front());
    EXPECT_EQ(yearRows(), expected);
    EXPECT_FALSE(db->TableExists("FileBak_2025_Restore"));
  }
}

TEST_P(BackupFileTest, ATableCanBeRestoredOverItselfAgainAndAgain) {
  // Each restore builds the table beside the old one; their index names must
  // not meet.
  const auto before = Rows();
  Export({false, "ACSVTestDB"});
  // One round would not be enough: the second has to build its table beside one that a restore has
  // made, with whatever index names that restore left.
  for (int round = 0; round < 2; ++round) {
    const BackupRestoreResult result = RestoreFromBackupFiles(*db, folder, {});
    EXPECT_TRUE(result.ErrorLines.empty()) << Big5ToUtf8(result.ErrorLines.front());
    EXPECT_EQ(Rows(), before);
  }
  const auto indexes = db->Describe("ACSVTestDB").Indexes;
  // The index must end up under its own name, not under one used only while the table was being
  // built.
  EXPECT_TRUE(std::any_of(indexes.begin(), indexes.end(),
                          [](const IndexDef& index) { return index.Name == "ByName"; }));
}

TEST_P(BackupFileTest, TheServersDumpReplacesTheLastOneOnlyWhenComplete) {
  if (!Shared()) GTEST_SKIP() << "the local tables are copied, not dumped";
  // The real dump program, found on PATH by the system launcher, against the
  // test server.
  InstallProcessLauncher(std::make_shared<SystemProcessLauncher>());
  const auto read = [](const std::string& path) {
    std::string bytes;
    ReadWholeFile(path, bytes);
    return bytes;
  };
  const std::string dump = folder + params.DatabaseName + ".sql";
  // The old text makes it possible to tell a replaced file from one that was kept.
  ASSERT_TRUE(WriteFileAtomically(dump, "last week").Ok);
  std::string error;
  ASSERT_TRUE(DumpSharedDatabase(params, folder, error)) << error;
  EXPECT_NE(read(dump).find("CREATE TABLE `ACSVTestDB`"), std::string::npos);

  // The server has no database of this name, so the dump fails, and the file already standing
  // under its name must stay as it was.
  DatabaseParams missing = params;
  missing.DatabaseName += "_missing";
  const std::string kept = folder + missing.DatabaseName + ".sql";
  ASSERT_TRUE(WriteFileAtomically(kept, "last week").Ok);
  EXPECT_FALSE(DumpSharedDatabase(missing, folder, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(read(kept), "last week");
  // Just the two .sql files. A partly written dump left behind by either call would make it three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(ToFsPath(folder)), {}), 2);
  InstallProcessLauncher(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, BackupFileTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
