/*
 * Checks how a data file's declaration number and the item numbers of its body rows are gathered
 * into one DeclarationItems. The number comes from a header entry, the items from the Item table,
 * and the XNoMap2 rows say which body field decides whether a row counts.
 */
#include "editors/entry/dialogs/lists/DataFileDeclarationItems.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/entry/FormulaFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"

namespace vyr {
namespace {

class DataFileDeclarationItemsTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    Global.Roles.EY[39] = 10039;
    *Global.Roles.TextRole("IV00") = "F1";
    // The certificate's items come from the Item body: X101290 names its
    // type, X101275 the field that must hold a number.
    FindDatabase("")->CreateTable(*TableCatalogue().Find("XNoMap2"));
    Table map("XNoMap2");
    map.Open();
    for (const auto& [number, field] : {std::pair{290, "I5"}, std::pair{275, "I4"}})
      test::AppendRow(map, {{"Mode", Variant(std::string("X101"))},
                            {"VYRNo", Variant(number)},
                            {"FNo", Variant(std::string(field))}});
  }
  // F1 is the item number, as role IV00 names it, and F4 is the field the X101275 mapping points
  // to.
  static void AddItem(const std::string& item, const std::string& check) {
    Table body("Item", Global.WorkDataPath);
    body.Open();
    test::AppendRow(body, {{"F1", Variant(item)}, {"F4", Variant(check)}});
  }
};

TEST_F(DataFileDeclarationItemsTest, TheDeclarationNumberWithTheItemsOfCountedRows) {
  // The flag is set only when there is a number but no body row; without a number it stays false.
  bool bodyEmpty = false;
  EXPECT_EQ(DataFileDeclarationItems(bodyEmpty).AppNo, "") << "no number: no row";
  EXPECT_FALSE(bodyEmpty);

  Put(10039, "AA  1234567890");
  EXPECT_EQ(DataFileDeclarationItems(bodyEmpty).ItemNo, "");
  EXPECT_TRUE(bodyEmpty);

  for (const auto& [item, check] : std::vector<std::pair<std::string, std::string>>{
           {"1", "5"}, {"2", "5"}, {"3", "1"}, {"4", "X"}, {"5", "2"}, {"0", "1"}, {"7", ""}, {"8", "1"}})
    AddItem(item, check);
  const DeclarationItems items = DataFileDeclarationItems(bodyEmpty);
  EXPECT_FALSE(bodyEmpty);
  EXPECT_EQ(items.AppNo, "AA  1234567890");
  // Items 4 and 7 drop out because X and an empty text are no numbers, and item 0 is no item. The
  // remaining 1, 2, 3, 5 and 8 are joined into ranges.
  EXPECT_EQ(items.ItemNo, "1-3,5,8");
}

}  // namespace
}  // namespace vyr
