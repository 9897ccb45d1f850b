// Renumbering the items of a small body: numbers in order, headings made
// of unmarked lead rows, marks of total, subtotal and note rows.
#include "editors/body/Renumber.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class RenumberTest : public test::BodyFixture {
 protected:
  std::string Marks() {
    std::string marks;
    for (int row = 1; row <= item->RecordCount(); ++row) marks += (row > 1 ? "|" : "") + Trim(At(row, 1));
    return marks;
  }
};

TEST_F(RenumberTest, ItemsAreNumberedAndLeadRowsBecomeHeadings) {
  DefineField(1, "R", 5, 0, 0);
  struct Case {
    std::vector<std::string> marks;
    bool noHeadings;
    const char* expected;
  };
  const Case cases[] = {
      // Unmarked rows above the first item become headings; "N" counts.
      {{"", "", "7", "", "N", "3"}, false, "B|B|1||2|3"},
      {{"", "", "7", "", "N", "3"}, true, "||1||2|3"},
      // A heading starts a new lead: the unmarked rows under it join it.
      {{"5", "B", "", "9", "-", "T", "S"}, false, "1|B|B|2|-|T|S"},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    std::vector<std::vector<std::string>> rows;
    for (const std::string& mark : c.marks) rows.push_back({mark, "x"});
    AddRows(rows);
    Global.Settings.Switches["NotAutoCreateBMark"] = c.noHeadings;
    RenumberItems(*editor, true);
    EXPECT_EQ(item->RecNo(), 1);
    EXPECT_EQ(Marks(), c.expected);
  }
  // A read-only file keeps its numbers.
  item->EmptyTable();
  AddRows({{"4", "x"}});
  editor->ReadOnlyData = true;
  RenumberItems(*editor, true);
  EXPECT_EQ(Marks(), "4");
}

}  // namespace
}  // namespace vyr
