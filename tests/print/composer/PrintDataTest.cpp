#include "print/composer/PrintData.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Table.h"
#include "print/composer/ComposerFixture.h"

namespace vyr {
namespace {

class PrintDataTest : public test::ComposerTest {};

TEST_F(PrintDataTest, RowsAreFilteredAndFieldsReadAsTheyPrint) {
  // The item number carries the addition code (F12 stands for it here);
  // the goods name takes the extra-charges text over it.
  Global.Roles.IV[14] = "F1";
  Global.Roles.IV[90] = "F12";
  Global.Roles.IV[58] = "F12";
  Global.Settings.Switches["PrintAdditionCode"] = true;
  AddItem(work, {"ABC", "GOODS NAME", "01"});
  AddItem(work, {"-", "DROPPED", ""});
  AddItem(work, {"T", "TOTAL", ""});
  PrintData data;
  ASSERT_TRUE(data.Open(work, "Item", "F1", false));
  EXPECT_EQ(data.Rows().RecordCount(), 1);
  EXPECT_EQ(data.BodyField(1), "ABC 01");
  EXPECT_EQ(data.Field("F2"), "GOODS NAME");
  data.PrintExtraCharges = true;
  EXPECT_EQ(data.Field("F2"), "01ODS NAME");
  EXPECT_EQ(data.Field("NOSUCH"), "");
  ASSERT_TRUE(data.Open(work, "Item", "F1", true));
  EXPECT_EQ(data.Rows().RecordCount(), 2);
}

}  // namespace
}  // namespace vyr
