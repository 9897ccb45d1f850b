// The same-description options of a customer are written into its to-do
// list after the notes heading and offered again; an unknown customer keeps
// the defaults and is not written.
#include "editors/formula/SumDescriptionSettings.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

using namespace vyr::literals;

class SumDescriptionSettingsTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    test::DbEngineTest::SetUp();
    if (IsSkipped()) return;
    db->CreateTable(*TableCatalogue().Find("Customer"));
    Table customers("Customer");
    customers.Open();
    customers.Append();
    customers.FieldByName("Code").SetAsString("C1");
    customers.FieldByName("ToDoList").SetAsString("[列印表單]\r\nINV\r\n\r\n[工作附記]\r\nkeep me"_b5);
    customers.Post();
  }
};

TEST_P(SumDescriptionSettingsTest, SavedOptionsAreOfferedAgain) {
  // A customer with a list but no saved options starts without D.
  EXPECT_EQ(SumDescriptionLetters(LoadCustomerSumDescriptionOptions("C1")), "1");
  EXPECT_EQ(SumDescriptionLetters(LoadCustomerSumDescriptionOptions("NOBODY")), "1CD");

  SumDescriptionOptions options;
  options.Mode = 2;
  options.SameUnit = false;
  options.SameOrigin = true;
  ASSERT_TRUE(SaveCustomerSumDescriptionOptions("C1", options));
  EXPECT_FALSE(SaveCustomerSumDescriptionOptions("NOBODY", options));
  EXPECT_EQ(SumDescriptionLetters(LoadCustomerSumDescriptionOptions("C1")), "2I");
  Table customers("Customer");
  customers.Open();
  ASSERT_TRUE(customers.Locate("Code", {Variant(std::string("C1"))}));
  EXPECT_EQ(customers.FieldByName("ToDoList").AsString(),
            "[列印表單]\r\nINV\r\n\r\n[工作附記]\r\n同品名相加設定：2I\r\nkeep me"_b5);
}

INSTANTIATE_TEST_SUITE_P(Engines, SumDescriptionSettingsTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
