// A database an older build made, started by this one on both engines: the
// tables catalogued since are made, a column the catalogue widened since is
// widened with its rows kept, and the upgrade log says what was changed.
#include <gtest/gtest.h>

#include <algorithm>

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

INSTANTIATE_TEST_SUITE_P(Engines, CatalogueUpgradeTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
