// Searching a master form's tables for a text, and the millimetre display
// of the raw grids.
#include <gtest/gtest.h>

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

TEST(MasterFormGridColumnsTest, MillimetresShowTwoDecimalsRoundedHalfUpAndNothingBelowZero) {
  struct Case {
    double Value;
    const char* Shown;
  };
  for (const Case& c :
       {Case{-2.5, ""}, Case{0, ""}, Case{12.345, "12.35"}, Case{7, "7.00"}, Case{0.004, "0.00"}})
    EXPECT_EQ(MillimetreGridText(c.Value), c.Shown) << c.Value;
  EXPECT_TRUE(IsMillimetreGridColumn("CB24", "HPos"));
  EXPECT_FALSE(IsMillimetreGridColumn("CB24", "VPos"));
}

}  // namespace
}  // namespace vyr
