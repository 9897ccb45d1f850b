// The line-item editor's save tidies the total block of the body shown,
// over the starter import master form, with the real data-file writer.
#include <gtest/gtest.h>

#include <QAction>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using TotalBlockSaveFormTest = test::StarterFormTest;

// A subtotal row typed after the total block becomes a total row and the
// blank rows at the end go before the file is written.
TEST_F(TotalBlockSaveFormTest, SavingClosesTheTotalBlock) {
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  Table* item = form.Tables().Body();
  ASSERT_NE(item, nullptr);
  const std::string mark = Global.Roles.BodyField("IV00");
  const std::string amount = Global.Roles.BodyField("IV32");
  const std::pair<const char*, const char*> rows[] = {{"1", "5"}, {"T", "-"}, {"", "5"}, {"T", "v"},
                                                      {"S", "x"}, {"", ""},   {"", ""}};
  for (const auto& [text, value] : rows) {
    item->Append();
    item->FieldByName(mark).SetAsString(text);
    item->FieldByName(amount).SetAsString(value);
    item->Post();
  }
  item->SetRecNo(2);
  Global.WorkFileSlots[0].Modified = true;
  ui->Answer(mrYes);
  form.findChild<QAction*>("SaveMenuItem")->trigger();
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  std::string marks;
  for (int row = 1; row <= item->RecordCount(); ++row) {
    item->SetRecNo(row);
    marks += Trim(item->FieldByName(mark).AsString()) + ";";
  }
  EXPECT_EQ(marks, "1;T;;T;T;");
  form.close();
}

}  // namespace
}  // namespace vyr
