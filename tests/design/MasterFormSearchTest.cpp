// Searching a master form's tables for a text, and the millimetre display
// of the raw grids.
#include <gtest/gtest.h>

#include <utility>

#include "design/MasterFormFixture.h"
#include "design/MasterFormGridColumns.h"
#include "design/MasterFormSearch.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class MasterFormSearchTest : public test::MasterFormFixture {};

TEST_F(MasterFormSearchTest, EachMatchingColumnGivesALineUnderItsRowsKeys) {
  AddRow("CB20", {{"FormNo", 1}, {"FormName", "INV"}, {"FormDesc", "發票CB"_b5}});
  AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "品名"_b5}, {"Formular", "A\r\nB\r\nxCBy"}});
  AddRow("CB22", {{"Type", "I"}, {"FieldNo", 7}, {"FieldName", "數量"_b5}});
  const std::vector<std::string> found = MasterFormSearchLines(Work(), "/m/VYRI.DBT", "CB");
  const std::vector<std::string> expected = {
      "/m/VYRI.DBT 包含 [CB] 的設定"_b5,
      "",
      "表單總表(CB20)  1 INV      發票CB  表單說明(FormDesc) 資料：發票CB"_b5,
      "欄位總表(CB22)  I   6 品名  公式(Formular) 資料：xCBy"_b5,
  };
  EXPECT_EQ(found, expected);
  EXPECT_EQ(MasterFormSearchLines(Work(), "/m/VYRI.DBT", "ZZZ").size(), 2u);
}

TEST(MasterFormGridColumnsTest, MillimetresShowTwoDecimalsRoundedHalfUpAndOnlyZeroBlank) {
  struct Case {
    const char* Table;
    const char* Column;
    double Value;
    const char* Shown;
  };
  for (const Case& c : {Case{"CB20", "HOffset", -1.5, "-1.50"}, Case{"CB20", "HOffset", 0, ""},
                        Case{"CB23", "VPos", 12.345, "12.35"}, Case{"CB23", "PrintWidth", 7, "7.00"},
                        Case{"CB23", "HPos", 0.004, "0.00"}, Case{"CB24", "PrintWidth", 12, "12"},
                        Case{"CB24L", "PrintWidth", 12.5, "12.50"}, Case{"CB24", "PrintWidth", 0, ""}})
    EXPECT_EQ(MillimetreGridText(c.Table, c.Column, c.Value), c.Shown) << c.Table << "." << c.Column;
  for (const auto& [table, column] : {std::pair{"CB20", "LineHeight"},
                                      {"CB23", "ImageWidth"},
                                      {"CB23", "ImageHeight"},
                                      {"CB23", "HOffset"},
                                      {"CB24", "VPos"},
                                      {"CB24", "HPos"}})
    EXPECT_TRUE(IsMillimetreGridColumn(table, column)) << table << "." << column;
  EXPECT_FALSE(IsMillimetreGridColumn("CB24", "ImageWidth"));
  EXPECT_FALSE(IsMillimetreGridColumn("CB23", "LineHeight"));
}

}  // namespace
}  // namespace vyr
