// Filling a field over chosen rows: by a condition field, every row, item
// numbers, fixed net weights and the affixes of carton numbers.
#include "editors/body/ColumnFill.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"

namespace vyr {
namespace {

class ColumnFillTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    *Global.Roles.TextRole("IV01") = "F3";
    *Global.Roles.TextRole("IV24") = "F5";
    DefineField(1, "R", 5, 0, 0);
    DefineField(3, "R", 12, 3, 2);
    DefineField(5, "R", 12, 3, 2);
  }
  // The field of every row without blanks, joined with "|".
  std::string Column(int fieldNo) {
    std::string values;
    for (int row = 1; row <= item->RecordCount(); ++row) {
      if (row > 1) values += "|";
      for (char c : At(row, fieldNo))
        if (c != ' ') values += c;
    }
    return values;
  }
};

TEST_F(ColumnFillTest, RowsAreChosenByConditionItemNumbersOrAll) {
  struct Case {
    int kind;
    const char* text;
    const char* items;
    const char* expected;
  };
  const Case cases[] = {
      // Only rows whose quantity holds data; headings and totals never.
      {ColumnFillChoice::WhereFieldHasData, "ABC", "", "ABC|x|ABC|x|x"},
      {ColumnFillChoice::ByItemNumbers, "ABC", "2", "x|x|ABC|x|x"},
      // An empty text over every row empties headings and totals too.
      {ColumnFillChoice::EveryRow, "", "", "||||"},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    AddRows({{"1", "x", "5PCE"}, {"", "x"}, {"2", "x", "3PCE"}, {"B", "x", "1PCE"}, {"T", "x", "9PCE"}});
    ColumnFillChoice choice;
    choice.Text = c.text;
    choice.ConditionKind = c.kind;
    choice.ConditionField = DefaultFillConditionField("I");
    choice.ItemList = c.items;
    item->SetRecNo(2);
    ASSERT_TRUE(FillColumn(*editor, "F2", choice));
    EXPECT_EQ(Column(2), c.expected) << c.kind;
  }
}

TEST_F(ColumnFillTest, NetWeightsAreMarkedFixedAndCartonAffixesReplaced) {
  AddRows({{"1", "", "", "", "2.5"}, {"2", "", "", "", ""}});
  ColumnFillChoice fixed;
  fixed.ConditionKind = ColumnFillChoice::EveryRow;
  fixed.Text = "9";
  fixed.FixedNetWeight = true;
  ASSERT_TRUE(FillColumn(*editor, "F5", fixed));
  EXPECT_EQ(Column(5), "+2.50|");

  *Global.Roles.TextRole("PK01") = "F2";
  editor->SetBodyTable(*item, "P", "F1");
  item->EmptyTable();
  AddRows({{"1", "1-5,7"}, {"2", ""}});
  ColumnFillChoice prefix;
  prefix.ConditionKind = ColumnFillChoice::EveryRow;
  prefix.Text = "C/NO.";
  prefix.CartonPrefix = true;
  ASSERT_TRUE(FillColumn(*editor, "F2", prefix));
  EXPECT_EQ(Column(2), "C/NO.1-C/NO.5,C/NO.7|");
}

}  // namespace
}  // namespace vyr
