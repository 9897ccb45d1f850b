// The header and row engines writing into database targets, not only into
// files: a MariaDB-kind target by its alias (on both engines of the test
// suite), and an SQL Server-kind target through unixODBC, reached with the
// SQLite ODBC driver as the system's driver list names it. Records made per
// data file and per item land in the target's table, keyed, with Big5 text
// converted at the edge.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "common/WorkTables.h"
#include "exchange/dbexport/HeaderDbExport.h"
#include "exchange/dbexport/ItemDbExport.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/OdbcTestDriver.h"

namespace vyr::test {
namespace {

using namespace literals;

constexpr const char* kEngineOutAlias = "JRWOUT";

struct TargetFixtureFile {
  std::string Name;  // header entry 12
  std::vector<std::string> Items;
};

// The format rows, the registry rows and the loader the engines read the
// fixture files through; the target is the subclass's.
class EngineTargetRun {
 public:
  explicit EngineTargetRun(const std::string& folder) : folder_(folder) {
    request.LoadFolder = folder + "DataX/";
    std::filesystem::create_directories(ToFsPath(request.LoadFolder));
    request.LoadDataFile = [this](const std::string& path, const std::string& into) {
      const auto found = files_.find(path);
      if (found == files_.end()) return false;
      CreateEntry(into);
      CreateBody(into, "Item", 4);
      Table entry("Entry", into);
      entry.Open();
      AppendRow(entry, {{"EntryNo", Variant(12)}, {"Data", Variant(found->second.Name)}});
      Table item("Item", into);
      item.Open();
      int number = 0;
      for (const std::string& description : found->second.Items)
        AppendRow(item, {{"F1", Variant(std::to_string(++number))}, {"F2", Variant(description)}});
      return true;
    };
  }

  static void AddFormatRows(
      const std::string& table, const std::string& code,
      const std::vector<std::tuple<std::string, std::string, std::string, bool>>& rows) {
    Table format(table);
    format.Open();
    int seq = 0;
    for (const auto& [type, from, name, key] : rows) {
      format.Append();
      format.FieldByName("Code").SetAsString(code);
      format.FieldByName("SEQ").SetAsInteger(++seq);
      format.FieldByName("DataType").SetAsString(type);
      format.FieldByName("DataFrom").SetAsString(from);
      format.FieldByName("FieldName").SetAsString(name);
      format.FieldByName("FieldType").SetAsString(type == "F" ? "I" : "A");
      format.FieldByName("FieldLength").SetAsInteger(type == "F" ? 0 : 12);
      format.FieldByName("Key").SetAsBoolean(key);
      format.Post();
    }
  }

  void AddFile(const std::string& file, TargetFixtureFile fixture) {
    files_[folder_ + "files/" + file + ".DBD"] = std::move(fixture);
    Table registry("FileMgr");
    registry.Open();
    AppendRow(registry, {{"FilePath", Variant(folder_ + "files/")},
                         {"FileName", Variant(file)},
                         {"OPName", Variant("OP")},
                         {"Times", Variant(1)}});
    request.Files.push_back(
        {folder_ + "files/", file, "OP", "CUST", "E", "AA11223333BBBB", "G1", "", "FileMgr"});
  }

  DbExportRunRequest request;

 private:
  std::string folder_;
  std::map<std::string, TargetFixtureFile> files_;
};

// "|"-joined columns of every row of a table, in key order.
std::vector<std::string> TargetTableRows(const std::string& alias, const std::string& table,
                                         const std::vector<std::string>& columns) {
  Query query(alias);
  std::string order;
  for (const std::string& column : columns) order += (order.empty() ? "`" : ", `") + column + "`";
  query.SetSQL("SELECT * FROM `" + table + "` ORDER BY " + order);
  query.Open();
  std::vector<std::string> rows;
  for (; !query.Eof(); query.Next()) {
    std::string row;
    for (const std::string& column : columns)
      row += (row.empty() ? "" : "|") + query.FieldByName(column).AsString();
    rows.push_back(row);
  }
  return rows;
}

void AddFixtureFormatsAndFiles(EngineTargetRun& run) {
  EngineTargetRun::AddFormatRows("JRWForm", "H1",
                                 {{"E", "12", "NAME", true}, {"F", "序號"_b5, "SEQ", false}});
  EngineTargetRun::AddFormatRows(
      "JRWBody", "R1", {{"E", "12", "NAME", true}, {"I", "1", "ITEMNO", true}, {"I", "2", "DESC", false}});
  run.AddFile("F1", {"報關行甲"_b5, {"螺絲"_b5, "NUTS"}});
  run.AddFile("F2", {"ACME", {"BOLTS"}});
}

// Runs the header format into HEADS and the item format into ITEMS of the
// target (kind and alias of format) and checks the records each table holds.
void ExportAndCheckBothEngines(EngineTargetRun& run, TExportDBaseBody format) {
  format.Code = "H1";
  run.request.Target = "HEADS";
  const DbExportReport header = ExportHeaderFormat(format, run.request);
  EXPECT_TRUE(header.TargetOpened) << (header.Problems.empty() ? "" : Big5ToUtf8(header.Problems[0]));
  EXPECT_EQ(header.Written, 2);
  EXPECT_EQ(TargetTableRows(kEngineOutAlias, "HEADS", {"NAME", "SEQ"}),
            (std::vector<std::string>{"ACME|2", "報關行甲"_b5 + "|1"}));

  format.Code = "R1";
  run.request.Target = "ITEMS";
  const DbExportReport items = ExportItemFormat(format, run.request);
  EXPECT_EQ(items.Written, 3) << (items.Problems.empty() ? "" : Big5ToUtf8(items.Problems[0]));
  EXPECT_EQ(TargetTableRows(kEngineOutAlias, "ITEMS", {"NAME", "ITEMNO", "DESC"}),
            (std::vector<std::string>{"ACME|1|BOLTS", "報關行甲"_b5 + "|1|" + "螺絲"_b5,
                                      "報關行甲"_b5 + "|2|NUTS"}));
}

class DbExportEngineTargetsTest : public DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    for (const char* table : {"JRWForm", "JRWBody", "FileMgr"})
      db->CreateTable(*TableCatalogue().Find(table));
    RegisterDatabase(kEngineOutAlias, params);
  }
  void TearDown() override {
    if (!IsSkipped()) UnregisterDatabase(kEngineOutAlias);
    DbEngineTest::TearDown();
  }
};

TEST_P(DbExportEngineTargetsTest, TheEnginesFillTablesOfADatabaseByItsAlias) {
  if (IsSkipped()) return;
  EngineTargetRun run(Folder());
  AddFixtureFormatsAndFiles(run);
  TExportDBaseBody format;
  format.DBType = static_cast<int>(ExportTargetKind::MariaDb);
  format.DBAlias = kEngineOutAlias;

  ExportAndCheckBothEngines(run, format);

  // A second run finds each record by its key and updates it in place.
  format.Code = "H1";
  run.request.Target = "HEADS";
  EXPECT_EQ(ExportHeaderFormat(format, run.request).Written, 2);
  EXPECT_EQ(TargetTableRows(kEngineOutAlias, "HEADS", {"NAME", "SEQ"}).size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Engines, DbExportEngineTargetsTest, ::testing::Values("SQLite", "MariaDB"),
                         EngineName);

// The SQL Server kind goes through the ODBC engine; no SQL Server runs here,
// so the tables of the target stand ready in a SQLite file behind the
// driver, as a database administrator sets them up for such an export.
class DbExportOdbcTargetTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* table : {"JRWForm", "JRWBody", "FileMgr"})
      db->CreateTable(*TableCatalogue().Find(table));
    if (!RegisterSqliteOdbcDatabase(kEngineOutAlias, FolderPath() / "OUT.db"))
      GTEST_SKIP() << kNoSqliteOdbcDriver;
    registered = true;
    for (const char* sql :
         {"CREATE TABLE [HEADS] ([NAME] VARCHAR(12) NOT NULL, [SEQ] INT, [NOTE] VARCHAR(12), "
          "PRIMARY KEY ([NAME]))",
          "CREATE TABLE [ITEMS] ([NAME] VARCHAR(12) NOT NULL, [ITEMNO] VARCHAR(12) NOT NULL, "
          "[DESC] VARCHAR(12), PRIMARY KEY ([NAME], [ITEMNO]))"}) {
      Query create(kEngineOutAlias);
      create.SetSQL(sql);
      create.ExecSQL();
    }
  }
  void TearDown() override {
    if (registered) UnregisterDatabase(kEngineOutAlias);
    MainDatabaseTest::TearDown();
  }
  bool registered = false;
};

TEST_F(DbExportOdbcTargetTest, TheEnginesWriteThroughTheDriver) {
  EngineTargetRun run(Folder());
  AddFixtureFormatsAndFiles(run);
  run.request.SqlServerOn = true;
  TExportDBaseBody format;
  format.DBType = static_cast<int>(ExportTargetKind::MSSQL);
  format.DBAlias = kEngineOutAlias;
  Query earlier(kEngineOutAlias);
  earlier.SetSQL("INSERT INTO [HEADS] ([NAME], [SEQ], [NOTE]) VALUES ('ACME', 9, 'OLD')");
  earlier.ExecSQL();

  ExportAndCheckBothEngines(run, format);
  // An SQL Server row of the record's key is replaced whole: deleted, then
  // the record appended, so a column the record does not name is emptied.
  EXPECT_EQ(TargetTableRows(kEngineOutAlias, "HEADS", {"NAME", "NOTE"}),
            (std::vector<std::string>{"ACME|", "報關行甲|"_b5}));
}

}  // namespace
}  // namespace vyr::test
