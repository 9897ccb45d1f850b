// The blank-row and copy-by-number dialogs of the line-item editor
// offscreen, filled in as a user would and run on the editor's items.
#include "editors/body/ui/ItemCopyFrms.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/StarterWork.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ItemCopyFormsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    mark = Global.Roles.BodyField("IV00");
    test::AddStarterItems({"1", "", "2"});
    hooks.Install(&BodyToolHooks::BlankRows, RunSpaceRowForm);
    hooks.Install(&BodyToolHooks::ItemCopies, RunCopyDataByNoForm);
  }
  // Fills the next modal dialog of the name, then presses its button.
  static void WhenShown(const char* name, std::function<void(QWidget&)> fill, const char* button) {
    QTimer::singleShot(0, [name, fill, button] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      ASSERT_EQ(dialog->objectName(), name);
      fill(*dialog);
      dialog->findChild<QPushButton*>(button)->click();
    });
  }
  std::vector<std::string> Marks(TEditBodyFrm& form) {
    std::vector<std::string> marks;
    Table* body = form.Tables().Body();
    for (body->First(); !body->Eof(); body->Next()) marks.push_back(Trim(body->FieldByName(mark).AsString()));
    return marks;
  }

  test::ScopedHooks hooks;
  std::string mark;
};

// "B" rows before each item; then two copies of item 1 (its blank
// continuation row left out) before the current row; Cancel changes nothing.
TEST_F(ItemCopyFormsTest, BlankRowsAndCopiesThroughTheirDialogs) {
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  WhenShown(
      "SpaceRowFrm",
      [](QWidget& dialog) {
        dialog.findChild<QRadioButton*>("DoWithBRBtn")->setChecked(true);
        dialog.findChild<QLineEdit*>("Do1Edit")->setText("1");
      },
      "OKBtn");
  form.findChild<QAction*>("SpaceB1MenuItem")->trigger();
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"B", "1", "", "B", "2"}));

  form.Tables().Body()->SetRecNo(4);
  WhenShown(
      "CopyDataByNoFrm",
      [](QWidget& dialog) {
        dialog.findChild<QLineEdit*>("F1Edit")->setText("1");
        dialog.findChild<QLineEdit*>("T1Edit")->setText("1");
        dialog.findChild<QLineEdit*>("N1Edit")->setText("2");
        dialog.findChild<QCheckBox*>("ExcludeSpaceLineCBox")->setChecked(true);
      },
      "OKBtn");
  // The hourglass shows while the copies are made, and goes after.
  bool busy = false;
  form.Tables().Body()->Events.AfterInsert = [&busy](DataSet&) {
    const QCursor* cursor = QApplication::overrideCursor();
    busy = busy || (cursor != nullptr && cursor->shape() == Qt::WaitCursor);
  };
  form.findChild<QAction*>("CopyByNoMenuItem")->trigger();
  form.Tables().Body()->Events.AfterInsert = nullptr;
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"B", "1", "", "1", "1", "B", "2"}));
  EXPECT_TRUE(busy);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  WhenShown(
      "SpaceRowFrm",
      [](QWidget& dialog) { dialog.findChild<QRadioButton*>("DelAllRowsRBtn")->setChecked(true); },
      "CancelBtn");
  form.findChild<QAction*>("SpaceB1MenuItem")->trigger();
  EXPECT_EQ(Marks(form).size(), 7u);
  Global.WorkFileSlots[0].Modified = false;  // closing asks nothing
  form.close();
}

// Each choice shows the panel of its own count; deleting every blank row has
// none. The counts read from the panels.
TEST_F(ItemCopyFormsTest, TheBlankRowChoiceShowsItsCountPanel) {
  TSpaceRowFrm dialog;
  dialog.show();
  const auto shown = [&dialog] {
    std::string panels;
    for (const char* name : {"Do1Panel", "Do2Panel", "Do3Panel"})
      if (dialog.findChild<QWidget*>(name)->isVisible()) panels += name;
    return panels;
  };
  EXPECT_EQ(shown(), "Do1Panel");
  const std::pair<const char*, const char*> cases[] = {{"DoWithoutBRBtn", "Do2Panel"},
                                                       {"DelRowsRBtn", "Do3Panel"},
                                                       {"DelAllRowsRBtn", ""},
                                                       {"DoWithBRBtn", "Do1Panel"}};
  for (const auto& [button, panel] : cases) {
    dialog.findChild<QRadioButton*>(button)->click();
    EXPECT_EQ(shown(), panel) << button;
  }
  EXPECT_EQ(dialog.findChild<QLineEdit*>("Do3Edit")->parentWidget()->objectName(), "Do3Panel");
  dialog.findChild<QRadioButton*>("DelRowsRBtn")->click();
  dialog.findChild<QLineEdit*>("Do3Edit")->setText("2");
  const BlankRowDialog result = dialog.Result();
  EXPECT_EQ(result.Choice, 3);
  EXPECT_EQ(result.Counts[2], 2);
}

// The by-number dialog: a first item alone copies that item, a range that
// runs backwards is dropped, an empty "to" takes the "from" when entered,
// and an item number that is no number keeps the dialog open.
TEST_F(ItemCopyFormsTest, TheByNumberDialogReadsItsLinesAsTheUserMeantThem) {
  TCopyDataByNoFrm dialog;
  dialog.show();
  const auto edit = [&dialog](const char* name) { return dialog.findChild<QLineEdit*>(name); };
  edit("F1Edit")->setText("3");
  edit("F2Edit")->setText("5");
  edit("T2Edit")->setText("2");
  edit("F3Edit")->setText("7");
  const auto enter = [](QLineEdit* target) {
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(target, &in);
  };
  enter(edit("T3Edit"));
  EXPECT_EQ(edit("T3Edit")->text(), "7");
  enter(edit("N3Edit"));
  EXPECT_EQ(edit("N3Edit")->text(), "1");
  const ItemCopyDialog result = dialog.Result();
  ASSERT_EQ(result.Lines.size(), 12u);
  const int expected[][3] = {{3, 3, 1}, {0, 0, 1}, {7, 7, 1}, {0, 0, 1}};
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    EXPECT_EQ(result.Lines[i].First, expected[i][0]) << i;
    EXPECT_EQ(result.Lines[i].Last, expected[i][1]) << i;
    EXPECT_EQ(result.Lines[i].Copies, expected[i][2]) << i;
  }
  edit("T4Edit")->setText("x");
  dialog.OKBtnClick();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "項次號碼錯誤 !");
  EXPECT_TRUE(dialog.isVisible());
  dialog.findChild<QPushButton*>("ClearBtn")->click();
  EXPECT_TRUE(edit("F1Edit")->text().isEmpty() && edit("T4Edit")->text().isEmpty());
  dialog.OKBtnClick();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

// Ctrl+N inserts a blank row at the current row and Ctrl+Y deletes it.
TEST_F(ItemCopyFormsTest, TheRowKeys) {
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  form.Tables().Body()->SetRecNo(3);
  grid->DataChanged();
  QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"1", "", "", "2"}));
  form.Tables().Body()->SetRecNo(3);
  grid->DataChanged();
  QTest::keyClick(grid, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"1", "", "2"}));
  Global.WorkFileSlots[0].Modified = false;  // closing asks nothing
  form.close();
}

}  // namespace
}  // namespace vyr
