#include "editors/entry/dialogs/manufacturers/ManufacturerRegister.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class ManufacturerRegisterTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    if (IsSkipped()) return;
    const TableDef* catalogued = TableCatalogue().Find("X101TWCO");
    ASSERT_NE(catalogued, nullptr);
    db->CreateTable(*catalogued);
  }
  static void AddRow(const std::string& customer, int seq) {
    Table table("X101TWCO");
    table.Open();
    table.Append();
    table.FieldByName("Customer").SetAsString(customer);
    table.FieldByName("SEQ").SetAsInteger(seq);
    table.FieldByName("EName").SetAsString("MAKER");
    table.Post();
  }
};

TEST_P(ManufacturerRegisterTest, TheNextNumberFollowsTheApplicantsLargest) {
  for (int seq : {10, 20, 30}) AddRow("A'1", seq);
  AddRow("B", 57);
  AddRow("", 5);
  const struct {
    const char* Customer;
    int Next;
  } cases[] = {{"A'1", 40}, {"B", 60}, {"", 10}, {"C", 10}, {"A", 10}};
  for (const auto& c : cases) EXPECT_EQ(NextRegisterSeq(c.Customer), c.Next) << c.Customer;
}

INSTANTIATE_TEST_SUITE_P(Engines, ManufacturerRegisterTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
