// A database an older build made, started by this one on both engines: the
// tables catalogued since are made, a column the catalogue widened since is
// widened with its rows kept, and the upgrade log says what was changed.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "shell/upgrade/StartupUpgrade.h"

namespace vyr::test {
namespace {

class CatalogueUpgradeTest : public UpgradeTest {
 protected:
  // Made by an older build: every table of today but the house waybill map
  // and the booking replies, and the format errors' kind only 10 wide, so
  // "SCHEMA ERROR" was stored as "SCHEMA ERR".
  void MakeOlderDatabase() {
    ASSERT_TRUE(RunStartupUpgrade());
    for (const char* table : {"HAWB", "KZWSOASK"}) db->DeleteTable(table);
    TableDef older = *TableCatalogue().Find("X903_2nd");
    for (FieldDef& field : older.Fields)
      if (field.Name == "ErrorType") field.Size = 10;
    MakeTable(older, {{{"MsgID", "M1"}, {"SNo", "1"}, {"ErrorType", "SCHEMA ERR"}, {"Description", "tag"}},
                      {{"MsgID", "M1"}, {"SNo", "2"}, {"ErrorType", "ID ERROR"}, {"Description", "id"}}});
    db->ForgetSchema();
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

  const std::string log = Big5ToUtf8(UpgradeLog());
  for (const char* line : {"新增資料表 HAWB", "新增資料表 KZWSOASK", "加寬欄位 X903_2nd.ErrorType 10 -> 20"})
    EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;

  // The next start finds nothing to bring and logs nothing.
  const auto schema = Schema();
  ASSERT_TRUE(RunStartupUpgrade());
  EXPECT_EQ(Schema(), schema);
  EXPECT_EQ(Big5ToUtf8(UpgradeLog()), log);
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
