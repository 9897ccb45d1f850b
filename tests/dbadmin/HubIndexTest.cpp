// The database index as the hub keeps it: an older index gains its order,
// the shared mode's one-time pass, and registering created tables.
#include "dbadmin/HubIndex.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

// Runs the hub's index routines on a real DBIndex table and reads the outcome back as one line of
// SEQ:FilePath pairs. CreateOldIndex, where a test uses it, comes before PrepareHubIndex, which
// adds the SEQ column that Listing sorts by. The other test starts with PrepareHubIndex and then
// registers tables.
class HubIndexTest : public MainDatabaseTest {
 protected:
  // The index as an older layout kept it: no SEQ column.
  void CreateOldIndex(const std::vector<std::string>& paths) {
    TableDef old;
    old.Name = "DBIndex";
    old.Field("FilePath", FieldKind::String, 255, true)
        .Field("Description", FieldKind::String, 255)
        .Field("FieldName", FieldKind::Memo)
        .PrimaryKey("FilePath");
    db->CreateTable(old);
    Table index("DBIndex");
    index.Open();
    for (const std::string& path : paths) {
      index.Append();
      index.FieldByName("FilePath").SetAsString(path);
      index.Post();
    }
  }
  std::string Listing() {
    Table index("DBIndex");
    index.SetIndexFieldNames("SEQ");
    index.Open();
    std::string text;
    for (index.First(); !index.Eof(); index.Next())
      text += std::to_string(index.FieldByName("SEQ").AsInteger()) + ":" +
              index.FieldByName("FilePath").AsString() + " ";
    return text;
  }
};

TEST_F(HubIndexTest, AnOlderIndexGainsItsOrderAndTheSharedModeDropsDbEndings) {
  CreateOldIndex({"Company.DB", "Goods.DB", "[VYR]TWCO", "UNCO", "Zeta.DB"});
  PrepareHubIndex();
  // Numbers go up in tens in FilePath order, not in the order of adding: "[" sorts after the
  // capital letters, so [VYR]TWCO comes last with 50.
  EXPECT_EQ(Listing(), "10:Company.DB 20:Goods.DB 30:UNCO 40:Zeta.DB 50:[VYR]TWCO ");
  StripHubIndexExtensions();
  // UNCO has no ending and stops the pass, so Zeta.DB keeps its own.
  EXPECT_EQ(Listing(), "10:Company 20:Goods 30:UNCO 40:Zeta.DB 50:[VYR]TWCO ");
}

TEST_F(HubIndexTest, CreatedTablesAreRegisteredOnceAfterTheLastEntry) {
  PrepareHubIndex();
  EXPECT_EQ(RegisterHubTables({Global.DatabasePath + "Goods.DB", "/other/Old.DB"}, false), "Goods.DB");
  // The name comes back as given in this call, although the index keeps its earlier spelling
  // Goods.DB and gains no row.
  EXPECT_EQ(RegisterHubTables({"GOODS.db"}, false), "GOODS.db");
  EXPECT_EQ(Listing(), "10:Goods.DB 20:/other/Old.DB ") << "a name present in any case is not added again";
  Global.DatabaseMode = 1;
  EXPECT_EQ(RegisterHubTables({"Invoice"}, true), "INVOICE");
  // The new entry takes the last number plus ten, 20 + 10 = 30.
  EXPECT_EQ(Listing(), "10:Goods.DB 20:/other/Old.DB 30:INVOICE ");
}

}  // namespace
}  // namespace vyr::test
