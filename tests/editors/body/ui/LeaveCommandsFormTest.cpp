// The line-item editor's commands that throw the edits away or leave for
// another tool, offscreen over the starter import master form, with the
// real data-file writer and reader.
#include <gtest/gtest.h>

#include <QAction>
#include <QTest>

#include <string>
#include <vector>

#include "common/CurrentDataFile.h"
#include "common/Global.h"
#include "common/RoleFields.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"

namespace vyr {
namespace {

class LeaveCommandsFormTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    Global.WorkFileSlots[0].Folder = Folder();
    ASSERT_TRUE(SaveSlotWorkFileToDBD(0));
    Global.WorkFileSlots[0].Modified = false;
  }
  // An item row typed into the editor's body: the work file is changed.
  void AddItem(TEditBodyFrm& form) {
    Table* item = form.Tables().Body();
    item->Append();
    item->FieldByName(Global.Roles.BodyField("IV00")).SetAsString("1");
    item->Post();
  }
  int StoredItems() {
    Table stored("Item", Global.WorkDataPath);
    stored.Open();
    return stored.RecordCount();
  }
  QAction* Command(TEditBodyFrm& form, const char* name) { return form.findChild<QAction*>(name); }
};

// 放棄修改並離開 asks about each changed work file. Yes for the file shown
// reads it again and leaves; No keeps the edits and the editor with its
// tables; Cancel, even after a Yes, reads nothing again.
TEST_F(LeaveCommandsFormTest, AbandoningAsksPerChangedFile) {
  struct Case {
    std::vector<int> answers;
    bool otherSlotChanged;
    bool reloaded, open;
  };
  const Case cases[] = {
      {{mrYes}, false, true, false},      {{mrNo}, false, false, true},
      {{mrCancel}, false, false, true},   {{mrYes, mrCancel}, true, false, true},
      {{mrYes, mrNo}, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.answers));
    TDBDInfo& other = Global.WorkFileSlots[3];
    other.Modified = c.otherSlotChanged;
    other.Customer = "C3";
    other.Name = "B1150003";
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    form.show();
    AddItem(form);
    ASSERT_TRUE(Global.WorkFileSlots[0].Modified);
    for (const int answer : c.answers) ui->Answer(answer);
    const std::size_t before = ui->Messages().size();
    Command(form, "AbortAndExit")->trigger();
    ASSERT_EQ(ui->Messages().size(), before + c.answers.size());
    if (c.otherSlotChanged) {
      EXPECT_EQ(ui->Texts()[before + 1],
                "客戶 [C3] 的 [B1150003] 已經過修改 !\r\n是不是要放棄修改過的資料 ?");
    }
    EXPECT_EQ(form.isVisible(), c.open);
    EXPECT_EQ(form.Tables().IsOpen(), c.open);
    EXPECT_EQ(Global.WorkFileSlots[0].Modified, !c.reloaded);
    EXPECT_EQ(other.Modified, c.otherSlotChanged);
    if (c.open) {
      EXPECT_EQ(form.Tables().Body()->RecordCount(), 1);
    }
    other.Modified = Global.WorkFileSlots[0].Modified = false;
    form.close();
    EXPECT_EQ(StoredItems(), c.reloaded ? 0 : 1);
    Table item("Item", Global.WorkDataPath);
    item.EmptyTable();
  }
}

// Without changes the command just leaves, asking nothing.
TEST_F(LeaveCommandsFormTest, AbandoningAnUnchangedFileLeaves) {
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  Command(form, "AbortAndExit")->trigger();
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(form.isVisible());
}

}  // namespace
}  // namespace vyr
