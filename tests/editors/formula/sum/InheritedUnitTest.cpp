// The unit a formula value without one takes from the rows above, while the
// formula rerun walks down the rows and after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editors/formula/sum/SumFixture.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class InheritedUnitTest : public test::SumFixture {};

// [5]=[3]*2 keeps the unit [5] has; a row without one takes the unit of the
// nearest row above with one: across a skipped row, past a zero and a "<"
// prefix, from rows the rerun itself has just written, and a new unit half-way
// down takes over from its row on.
TEST_F(InheritedUnitTest, RerunTakesTheNearestUnitAboveAsItChanges) {
  DefineField(5, "R", 14, 4, 2, {}, "[5]=[3]*2", "X");
  AddRows({{"1", "", "1", "", "10KGS"},
           {"2", "", "2", "", ""},
           {"B", "", "", "", "7SETS"},
           {"3", "", "3", "", ""},
           {"4", "", "0", "", "0PCS"},
           {"5", "", "4", "", ""},
           {"6", "", "5", "", "5PCS"},
           {"7", "", "6", "", ""},
           {"8", "", "", "", "<9DOZ"},
           {"9", "", "7", "", ""}});
  RecalcAllFormulas(*formula);
  const std::vector<std::string> expected = {"2.00KGS",  "4.00KGS",  "7SETS",    "6.00SETS", "0PCS",
                                             "8.00SETS", "10.00PCS", "12.00PCS", "<9DOZ",    "14.00PCS"};
  EXPECT_EQ(Column(5), expected);
  // After the rerun a change above is seen at once.
  item->SetRecNo(1);
  item->Edit();
  item->FieldByName("F5").SetAsString("10.00SETS");
  item->Post();
  item->SetRecNo(2);
  EXPECT_EQ(Trim(editor->FormatFieldText("2", "F5")), "2.00SETS");
}

}  // namespace
}  // namespace vyr
