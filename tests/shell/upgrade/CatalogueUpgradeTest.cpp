// A database an older build made, started by this one on both engines: the
// tables catalogued since are made, a column catalogued since is added and
// one widened since is widened with the rows kept, and the upgrade log says
// what was changed and names the type and key differences it leaves; two
// workstations starting at once both come up with the column added once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <string>

#include "UpgradeTestSupport.h"
#include "common/Global.h"
#include "common/files/ErrorLogs.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "shell/upgrade/CatalogueUpgrade.h"
#include "shell/upgrade/StartupUpgrade.h"
#include "support/WorkstationProcesses.h"

namespace vyr::test {
namespace {

class CatalogueUpgradeTest : public UpgradeTest {
 protected:
  // Made by an older build: every table of today but the house waybill map
  // and the booking replies, and the format errors' kind only 10 wide, so
  // "SCHEMA ERROR" was stored as "SCHEMA ERR".
  void MakeOlderDatabase() {
    ASSERT_TRUE(RunStartupUpgrade());
    for (const char* table : {"HAWB", "KZWSOASK", "DataTool"}) db->DeleteTable(table);
    // The field mapping of the older build, without IE types.
    TableDef moveData;
    moveData.Name = "MoveData";
    moveData.Field("Type", FieldKind::String, 1)
        .Field("SrcNo", FieldKind::Integer)
        .Field("ObjNo", FieldKind::Integer);
    MakeTable(moveData, {{{"Type", "E"}, {"SrcNo", "5"}, {"ObjNo", "6"}},
                         {{"Type", "I"}, {"SrcNo", "2"}, {"ObjNo", "3"}}});
    TableDef older = *TableCatalogue().Find("X903_2nd");
    for (FieldDef& field : older.Fields)
      if (field.Name == "ErrorType") field.Size = 10;
    MakeTable(older, {{{"MsgID", "M1"}, {"SNo", "1"}, {"ErrorType", "SCHEMA ERR"}, {"Description", "tag"}},
                      {{"MsgID", "M1"}, {"SNo", "2"}, {"ErrorType", "ID ERROR"}, {"Description", "id"}}});
    db->ForgetSchema();
  }
  static bool HasColumnNamed(const std::vector<std::string>& columns, const std::string& name) {
    return std::any_of(columns.begin(), columns.end(),
                       [&](const std::string& column) { return column.rfind(name + " ", 0) == 0; });
  }
  std::string UpgradeLog() const {
    std::string text;
    ReadWholeFile(Global.WindowsPath + kUpgradeLogName, text);
    return text;
  }
};

TEST_P(CatalogueUpgradeTest, TablesAndWidthsCataloguedSinceComeWithTheNextStart) {
  MakeOlderDatabase();
  if (HasFatalFailure()) return;
  ASSERT_EQ(UpgradeLog(), "") << "a new database is made, not upgraded";
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  for (const char* table : {"HAWB", "KZWSOASK"}) EXPECT_TRUE(db->TableExists(table)) << table;
  const std::vector<std::string> columns = Columns("X903_2nd");
  EXPECT_NE(std::find(columns.begin(), columns.end(), "ErrorType 0 20"), columns.end());
  EXPECT_EQ(Rows("X903_2nd"), 2);
  EXPECT_EQ(FieldOf("X903_2nd", "ErrorType", "SNo", "2"), "ID ERROR");
  EXPECT_EQ(FieldOf("X903_2nd", "Description", "SNo", "1"), "tag");
  InsertRow("X903_2nd", {{"MsgID", "M2"}, {"SNo", "1"}, {"ErrorType", "SCHEMA ERROR"}});
  EXPECT_EQ(FieldOf("X903_2nd", "ErrorType", "MsgID", "M2"), "SCHEMA ERROR");
  // The older mapping comes into the new mapping table once for each IE type.
  EXPECT_EQ(Rows("DataTool"), 4);
  EXPECT_EQ(FieldOf("DataTool", "ObjNo", "IEType", "E"), "6");
  EXPECT_EQ(Rows("MoveData"), 2);

  const std::string log = Big5ToUtf8(UpgradeLog());
  for (const char* line : {"新增資料表 HAWB", "新增資料表 KZWSOASK", "加寬欄位 X903_2nd.ErrorType 10 -> 20"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

  // The next start finds nothing to bring and logs nothing.
  const auto schema = Schema();
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_EQ(Schema(), schema);
  EXPECT_EQ(Big5ToUtf8(UpgradeLog()), log);
}

// The column Description came with a later build: a table made before it,
// with a row, gets it at the next start, empty in that row.
void WithoutColumn(TableDef& def, const std::string& name) {
  def.Fields.erase(std::remove_if(def.Fields.begin(), def.Fields.end(),
                                  [&](const FieldDef& field) { return field.Name == name; }),
                   def.Fields.end());
}

TEST_P(CatalogueUpgradeTest, AColumnCataloguedSinceIsAddedWithTheRowsKept) {
  ASSERT_TRUE(RunStartupUpgrade());
  TableDef older = *TableCatalogue().Find("X903_2nd");
  WithoutColumn(older, "Description");
  MakeTable(older, {{{"MsgID", "M1"}, {"SNo", "1"}, {"ErrorType", "ID ERROR"}}});
  db->ForgetSchema();
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  const std::vector<std::string> columns = Columns("X903_2nd");
  EXPECT_NE(std::find(columns.begin(), columns.end(), "Description 0 255"), columns.end());
  EXPECT_EQ(Rows("X903_2nd"), 1);
  EXPECT_EQ(FieldOf("X903_2nd", "ErrorType", "SNo", "1"), "ID ERROR");
  EXPECT_EQ(FieldOf("X903_2nd", "Description", "SNo", "1"), "");
  InsertRow("X903_2nd", {{"MsgID", "M2"}, {"SNo", "1"}, {"Description", "tag"}});
  EXPECT_EQ(FieldOf("X903_2nd", "Description", "MsgID", "M2"), "tag");
  const std::string log = Big5ToUtf8(UpgradeLog());
  EXPECT_NE(log.find("新增欄位 X903_2nd.Description VARCHAR(255)"), std::string::npos) << log;
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_EQ(Big5ToUtf8(UpgradeLog()), log) << "the next start has nothing to add";
}

// A column of another type and another key are left as they are (the rows
// would need converting) and named in the log at each start; the rest of
// the table is still brought up to date.
TEST_P(CatalogueUpgradeTest, TypeAndKeyChangesTheStartCannotMakeAreNamed) {
  ASSERT_TRUE(RunStartupUpgrade());
  TableDef older = *TableCatalogue().Find("X903_2nd");
  WithoutColumn(older, "Description");
  for (FieldDef& field : older.Fields)
    if (field.Name == "SEQ") field = FieldDef{"SEQ", FieldKind::String, 8};
  older.Indexes = {};
  older.PrimaryKey("MsgID");
  MakeTable(older, {{{"MsgID", "M1"}, {"SNo", "1"}, {"SEQ", "A7"}}});
  db->ForgetSchema();
  ASSERT_TRUE(RunStartupUpgrade());
  const std::vector<std::string> columns = Columns("X903_2nd");
  EXPECT_NE(std::find(columns.begin(), columns.end(), "SEQ 0 8"), columns.end());
  EXPECT_EQ(Rows("X903_2nd"), 1);
  EXPECT_EQ(KeyOf("X903_2nd"), "MsgID");
  EXPECT_TRUE(HasColumnNamed(columns, "Description"));
  const std::string log = Big5ToUtf8(UpgradeLog());
  const std::vector<std::string> lines = {"欄位型態與本版不同，未自動變更 X903_2nd.SEQ VARCHAR(8) -> INT",
                                          "主鍵與本版不同，未自動變更 X903_2nd (MsgID) -> (無)",
                                          "新增欄位 X903_2nd.Description"};
  for (const std::string& line : lines) EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
}

// Each workstation runs the catalogue pass over the database the parent
// made, at the same moment as the other, and prints its log lines.
class CatalogueWorkstation : public ProgramTest {};

TEST_F(CatalogueWorkstation, DISABLED_Start) {
  const char* engine = std::getenv("VYR_UPGRADE_ENGINE");
  const char* where = std::getenv("VYR_UPGRADE_DATABASE");
  if (!engine || !where) GTEST_SKIP() << "started by the parent only";
  DatabaseParams params;
  if (std::string(engine) == "MariaDB") {
    ASSERT_TRUE(MariaDbTestParams(params));
    params.DatabaseName = where;
  } else {
    params.Folder = where;
  }
  UpgradePass pass;
  pass.Db = Database::Open("VYR", params);
  pass.Shared = pass.Db->IsShared();
  ASSERT_TRUE(pass.Db->TableExists("X903_2nd"));
  WaitForTheOtherWorkstations();
  for (const std::string& line : BringCataloguedStructure(pass)) std::cout << Big5ToUtf8(line) << "\n";
  for (const std::string& line : BringCataloguedColumns(pass)) std::cout << Big5ToUtf8(line) << "\n";
  EXPECT_FALSE(pass.Failed);
}

TEST_P(CatalogueUpgradeTest, TwoWorkstationsStartingAtOnceBothAddTheColumnOnce) {
  ASSERT_TRUE(RunStartupUpgrade());
  TableDef older = *TableCatalogue().Find("X903_2nd");
  WithoutColumn(older, "Description");
  MakeTable(older, {{{"MsgID", "M1"}, {"SNo", "1"}}});
  const std::string where = Shared() ? params.DatabaseName : params.Folder;
  db.reset();
  CloseAllDatabases();
  const auto runs = RunWorkstations("CatalogueWorkstation.DISABLED_Start", 2,
                                    {{"VYR_UPGRADE_ENGINE", GetParam()}, {"VYR_UPGRADE_DATABASE", where}}, 1);
  int added = 0;
  for (const WorkstationRun& run : runs) {
    EXPECT_EQ(run.ExitCode, 0) << run.Output;
    EXPECT_EQ(run.Output.find("無法"), std::string::npos) << run.Output;
    if (run.Output.find("新增欄位 X903_2nd.Description") != std::string::npos) ++added;
  }
  EXPECT_GE(added, 1);
  db = FindDatabase("");
  const std::vector<std::string> columns = Columns("X903_2nd");
  EXPECT_EQ(std::count(columns.begin(), columns.end(), "Description 0 255"), 1);
  EXPECT_EQ(Rows("X903_2nd"), 1);
}

// A server database an older build made: its registry indexes end in the
// key's columns alone, so a listing ordered by the customer and then by the
// row identity sorts the whole registry. The next start makes them again
// ending in the row identity (and makes one that is missing), leaves alone
// an index the firm changed, and the start after changes nothing.
TEST_P(CatalogueUpgradeTest, ServerIndexesOfAnOlderBuildComeToEndInTheRowIdentity) {
  if (!Shared()) GTEST_SKIP() << "the local engine's indexes end in the row identity by themselves";
  ASSERT_TRUE(RunStartupUpgrade());
  InsertRow("FileMgr", {{"FilePath", "/d/"}, {"FileName", "A1"}, {"OPName", "AMY"}, {"Customer", "C1"}});
  for (const char* change :
       {"DROP INDEX `CustomerKey`, ADD INDEX `CustomerKey` (`Customer`, `FileName`)", "DROP INDEX `OPKey`",
        "DROP INDEX `IETypeKey`, ADD INDEX `IETypeKey` (`IEType`)"})
    db->Conn().Execute(std::string("ALTER TABLE `FileMgr` ") + change);
  db->ForgetSchema();
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_TRUE(ui->Messages().empty()) << ui->Texts().front();
  std::map<std::string, std::string> indexes;
  auto read = db->Conn().Prepare(
      "SELECT INDEX_NAME, COLUMN_NAME FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = DATABASE() "
      "AND TABLE_NAME = 'FileMgr' ORDER BY INDEX_NAME, SEQ_IN_INDEX");
  while (read->Step())
    AppendListItem(indexes[std::string(read->Column(0).Bytes)], read->Column(1).Bytes, ";");
  EXPECT_EQ(indexes["CustomerKey"], "Customer;FileName;VyrRowId");
  EXPECT_EQ(indexes["OPKey"], "OPName;FileName;VyrRowId");
  EXPECT_EQ(indexes["IETypeKey"], "IEType");
  EXPECT_EQ(indexes["AppNoKey"], "AppNo;VyrRowId");
  // The program's view of an index names its own fields only.
  const std::vector<IndexDef> programView = db->Conn().Indexes("FileMgr");
  const auto customerKey = std::find_if(programView.begin(), programView.end(),
                                        [](const IndexDef& index) { return index.Name == "CustomerKey"; });
  ASSERT_NE(customerKey, programView.end());
  EXPECT_EQ(customerKey->Fields, "Customer;FileName");
  EXPECT_EQ(Rows("FileMgr"), 1);
  const std::string log = Big5ToUtf8(UpgradeLog());
  for (const char* line : {"重建索引 FileMgr.CustomerKey", "重建索引 FileMgr.OPKey"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
  EXPECT_EQ(log.find("IETypeKey"), std::string::npos) << log;

  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_EQ(Big5ToUtf8(UpgradeLog()), log);
}

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueUpgradeTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
