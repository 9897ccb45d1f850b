#include <gtest/gtest.h>

#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DataSetRowTextTest : public test::ProgramTest {};

// What a grid reads of the rows around the current one: stored rows without
// moving, the edited row from its buffer, and the place of an inserted row.
TEST_F(DataSetRowTextTest, ReadsRowsWithoutMovingTheCursor) {
  Table table("Lines", Folder());
  table.Definition.Name = "Lines";
  table.Definition.Field("Text", FieldKind::String, 10).Field("No", FieldKind::Integer);
  table.CreateTable();
  table.Open();
  for (const char* text : {"one", "two", "three"}) {
    table.Append();
    table.FieldByName("Text").SetAsString(text);
    table.Post();
  }
  table.SetRecNo(2);
  EXPECT_EQ(table.FieldTextAt(0, 0), "one");
  EXPECT_EQ(table.FieldTextAt(2, 0), "three");
  EXPECT_EQ(table.FieldTextAt(3, 0), "");
  EXPECT_EQ(table.FieldTextAt(0, 5), "");
  EXPECT_EQ(table.RecNo(), 2);
  EXPECT_EQ(table.InsertRow(), -1);

  table.Edit();
  table.FieldByName("Text").SetAsString("TWO");
  EXPECT_EQ(table.FieldTextAt(1, 0), "TWO");
  table.Cancel();
  EXPECT_EQ(table.FieldTextAt(1, 0), "two");

  table.Insert();
  EXPECT_EQ(table.InsertRow(), 1);
  EXPECT_EQ(table.FieldTextAt(1, 0), "two");
  table.Cancel();
  table.Append();
  EXPECT_EQ(table.InsertRow(), 3);
  table.Cancel();
}

}  // namespace
}  // namespace vyr
