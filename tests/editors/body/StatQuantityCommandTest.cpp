// Ctrl+Q and Ctrl+W: the statistical quantity from the declared quantity or
// the net weight by the unit rules, and the row written through the editor.
#include "editors/body/StatQuantityCommand.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

TEST(StatQuantityFromTest, ConvertsByTheUnitRules) {
  struct Case {
    const char* source;
    const char* stat;
    bool netWeight, useDoz;
    const char* expected;
  };
  const Case cases[] = {
      {"27 PCE", "DZN", false, true, "2.03DZN"},
      {"27 PCE", "DZN", false, false, "2.25DZN"},
      // Whole pieces first: the leftover never reads as a 12th piece.
      {"35.994 PCE", "DZN", false, true, "3DZN"},
      {"30 PCE", "0 DZN", false, true, "2.06DZN"},
      {"2.03 DZN", "PCE", false, true, "27PCE"},
      {"2.5 DZN", "PCE", false, false, "30PCE"},
      {"3 KPC", "PCE", false, true, "3000PCE"},
      {"1500 KGM", "TNE", true, true, "1.5TNE"},
      {"1500 KGM", "tnd", true, true, "1.5tnd"},
      // Tons come only from the net weight.
      {"1500 KGM", "TNE", false, true, "1500TNE"},
      // No statistical unit yet: the source's.
      {"12 SET", "", false, true, "12SET"},
      {"0 PCE", "DZN", false, true, ""},
      {"", "DZN", false, true, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StatQuantityFrom(c.source, c.stat, c.netWeight, c.useDoz, true), c.expected)
        << c.source << " -> " << c.stat;
}

class StatQuantityCommandTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    *Global.Roles.TextRole("IV09") = "F4";
    *Global.Roles.TextRole("IV24") = "F5";
    *Global.Roles.TextRole("IV27") = "F6";
    DefineField(4, "R", 12, 3, 2);
    DefineField(5, "R", 12, 3, 2);
    DefineField(6, "R", 12, 3, 2);
  }
};

TEST_F(StatQuantityCommandTest, WritesTheFormattedQuantityOfTheCurrentRow) {
  AddRows({{"1", "", "", "27 PCE", "1500 KGM", "DZN"}, {"2", "", "", "27 PCE", "1500 KGM", "TNE"}});
  ASSERT_TRUE(ConvertToStatQuantity(*editor, "IV09"));
  item->Post();
  // The field shows dozens in its own notation: 2 dozens and 3 pieces.
  EXPECT_EQ(Trim(At(1, 6)), "2-3/12DZN");
  item->SetRecNo(2);
  ASSERT_TRUE(ConvertToStatQuantity(*editor, "IV24"));
  item->Post();
  EXPECT_EQ(Trim(At(2, 6)), "1.50TNE");
}

TEST_F(StatQuantityCommandTest, RefusedOnAReadOnlyFileOrThePackingList) {
  AddRows({{"1", "", "", "27 PCE", "", "DZN"}});
  editor->ReadOnlyData = true;
  EXPECT_FALSE(ConvertToStatQuantity(*editor, "IV09"));
  editor->ReadOnlyData = false;
  editor->SetBodyTable(*item, "P", "F1");
  EXPECT_FALSE(ConvertToStatQuantity(*editor, "IV09"));
  EXPECT_EQ(At(1, 6), "DZN");
}

}  // namespace
}  // namespace vyr
