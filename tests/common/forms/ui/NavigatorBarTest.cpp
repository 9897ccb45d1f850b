/*
 * Drives a navigator bar through its real tool buttons, against a table of three rows numbered 1
 * to 3, and reads the effect from the table's current row. Each test builds the bar itself,
 * because the action list has to be altered before it is handed over. A counter raised by the
 * follow-up callback shows which clicks got as far as running it.
 */
#include "common/forms/ui/NavigatorBar.h"

#include <gtest/gtest.h>

#include <QToolButton>

#include <memory>
#include <string>

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class NavigatorBarTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    table = std::make_unique<Table>("Rows", Folder());
    table->Definition.Name = "Rows";
    table->Definition.Field("No", FieldKind::Integer);
    table->CreateTable();
    table->Open();
    for (int no = 1; no <= 3; ++no) {
      table->Append();
      table->FieldByName("No").SetAsInteger(no);
      table->Post();
    }
    table->First();
  }
  // Needs bar to be built already and a name that belongs to a button, since findChild returns
  // null for a name it cannot find.
  void Click(const char* name) { bar->findChild<QToolButton*>(QStringLiteral("Nav") + name)->click(); }
  int Current() { return static_cast<int>(table->FieldByName("No").AsInteger()); }

  std::unique_ptr<Table> table;
  QWidget parent;
  QWidget* bar = nullptr;
  int followUps = 0;
};

TEST_F(NavigatorBarTest, ButtonsMoveTheRowsAndAFormsOwnActionsReplaceTheStandardOnes) {
  std::vector<NavigatorAction> actions = StandardNavigatorActions(*table);
  int deletes = 0;
  ReplaceNavigatorAction(actions, "Delete", [&] { ++deletes; });
  bar = NavigatorBar(&parent, "RowsNavigator", *table, nullptr, actions, [this] { ++followUps; });
  EXPECT_EQ(bar->objectName(), "RowsNavigator");
  EXPECT_EQ(bar->findChildren<QToolButton*>().size(), 8);

  Click("Last");
  EXPECT_EQ(Current(), 3);
  Click("Prior");
  EXPECT_EQ(Current(), 2);
  Click("Delete");
  EXPECT_EQ(deletes, 1);
  // Still three rows: the replacement ran instead of the standard delete, not in addition to it.
  EXPECT_EQ(table->RecordCount(), 3);
  Click("First");
  EXPECT_EQ(Current(), 1);
  // Last, Prior, Delete and First make four clicks, so a replaced action is followed up like a
  // standard one.
  EXPECT_EQ(followUps, 4);

  // A closed data set ignores the buttons, follow-up included.
  table->Close();
  Click("Next");
  EXPECT_EQ(followUps, 4);
}

TEST_F(NavigatorBarTest, ADatabaseErrorIsShownAndTheFollowUpStillRuns) {
  std::vector<NavigatorAction> actions = StandardNavigatorActions(*table);
  ReplaceNavigatorAction(actions, "Post", [] { throw DbError(DbErrorKind::KeyViolation, 0, "Rows"); });
  bar = NavigatorBar(&parent, "RowsNavigator", *table, nullptr, actions, [this] { ++followUps; });
  Click("Post");
  EXPECT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(followUps, 1);
}

}  // namespace
}  // namespace vyr
