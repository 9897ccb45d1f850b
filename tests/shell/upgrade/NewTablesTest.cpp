// Tables the start-up adds to an older database: the customs reply tables
// are made where they are missing, and one already there is left as it is.
#include <gtest/gtest.h>

#include "UpgradeTestSupport.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "shell/upgrade/NewTables.h"

namespace vyr::test {
namespace {

class NewTablesTest : public UpgradeTest {};

TEST_P(NewTablesTest, TheCustomsReplyTablesAreMadeWhereMissing) {
  // An older duty-notice table without the optional HAWB column.
  TableDef older = *TableCatalogue().Find("MH5110");
  std::erase_if(older.Fields, [](const FieldDef& field) { return field.Name == "HAWB"; });
  MakeTable(older);
  UpgradePass pass;
  pass.Db = db;
  pass.Shared = Shared();
  CreateCustomsReplyTables(pass);
  EXPECT_FALSE(pass.Failed);
  for (const char* table : {"EDIH5204", "EDIB5204", "MH5110", "MB5110"})
    EXPECT_TRUE(db->TableExists(table)) << table;
  for (const std::string& column : Columns("MH5110")) EXPECT_NE(column.rfind("HAWB ", 0), 0u) << column;
  EXPECT_EQ(KeyOf("EDIB5204"), "AppNo;SendDateTime;RCVRefNo;Container");
}

INSTANTIATE_TEST_SUITE_P(Engines, NewTablesTest, ::testing::Values("SQLite", "MariaDB"), EngineName);

}  // namespace
}  // namespace vyr::test
