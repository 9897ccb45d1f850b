// The condensed list put into the order of its item numbers: the headings
// stay on top, the total block at the end, summaries are numbered.
#include "editors/body/CondensedOrder.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/BodyFixture.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class CondensedOrderTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    editor = std::make_unique<BodyEditor>(*item, "S", "F1");
    editor->FieldDefs = cb22.get();
    *Global.Roles.TextRole("ST20") = "F1";
    *Global.Roles.TextRole("ST21") = "F2";
  }
  // Gives each row as "mark|text", so one comparison checks both the order and the rewritten
  // texts.
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= item->RecordCount(); ++row)
      rows.push_back(Trim(At(row, 1)) + "|" + Trim(At(row, 2)));
    return rows;
  }
};

TEST_F(CondensedOrderTest, HeadingsStayOnTopAndSummariesAreNumbered) {
  AddRows({{"B", "HEAD 1"},
           {"B", "HEAD 2"},
           {"3", "SUMMARY N, 9 PCS"},
           {"", "M8"},
           {"1", "BOLTS"},
           {"2", "SUMMARY B, 5 PCS"},
           {"T", "TOTAL"}});
  // The items come as 3, 1, 2 and leave as 1, 2, 3, with the unmarked M8 row following item 3.
  // Summaries are numbered in the new order: item 2 gets SUMMARY1 in place of its letter B, and
  // item 3 gets SUMMARY2.
  OrderCondensedListByItems(*editor);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B|HEAD 1", "B|HEAD 2", "1|BOLTS", "2|SUMMARY1, 5 PCS",
                                              "3|SUMMARY2, 9 PCS", "|M8", "T|TOTAL"}));
  editor->ReadOnlyData = true;
  // Row 3 is item 1, so deleting it moves item 2 up to index 2. The read-only call then leaves
  // that row as it was.
  item->SetRecNo(3);
  item->Delete();
  OrderCondensedListByItems(*editor);
  EXPECT_EQ(Rows()[2], "2|SUMMARY1, 5 PCS");
}

}  // namespace
}  // namespace vyr
