// The line-item editor's clipboard keys, the ESC letters of the four
// operations and the description sort, the search's hit, and the field
// arithmetic dialog, offscreen over the starter import master form.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/FieldOperatorFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class ColumnToolsFormTest : public test::StarterItemsTest {
 protected:
  void SetUp() override {
    StarterItemsTest::SetUp();
    if (HasFatalFailure()) return;
    Global.Settings.Numbers["KeyUsage"] = 1;
  }
  static std::string Value(TEditBodyFrm& form, int row, const std::string& field) {
    DataSet* body = form.Tables().Body();
    body->SetRecNo(row);
    return Trim(body->FieldByName(field).AsString());
  }
  // Selects the grid's column of the field.
  void SelectField(const std::string& field) {
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) grid->SetSelectedIndex(static_cast<int>(i));
  }
  void Escape(char letter) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTest::keyClick(QApplication::focusWidget(), letter);
  }

  TMKGrid* grid = nullptr;
};

// ESC Q opens the field arithmetic dialog through its hook; the quantities
// come back multiplied by the operation typed there, and a division by 0
// empties them without a word.
TEST_F(ColumnToolsFormTest, EscQRunsTheFourOperationsOfTheDialog) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::FieldOperator, RunFieldOperatorForm);
  const std::string quantity = Global.Roles.BodyField("IV01");
  const int quantityNo = std::stoi(quantity.substr(1));
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (item.First(); !item.Eof(); item.Next()) {
      item.Edit();
      item.FieldByName(quantity).SetAsString(std::to_string(item.RecNo() * 10) + "PCE");
      item.Post();
    }
  }
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  SelectField(quantity);
  const struct {
    const char* operation;
    int tens;  // the row's quantity in tens of its number; 0 empty
  } cases[] = {{"* 3", 3}, {"/ 0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    grid->setFocus();
    bool shown = false;
    // The prefix mode's label lets events through before the dialog opens:
    // the dialog is waited for.
    QTimer wait;
    wait.setInterval(10);
    QObject::connect(&wait, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<TFieldOperatorFrm*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      wait.stop();
      shown = true;
      for (const char* list : {"SrcLBox", "ObjLBox"}) {
        auto* box = dialog->findChild<QListWidget*>(list);
        for (int i = 0; i < box->count(); ++i)
          if (box->item(i)->data(Qt::UserRole).toInt() == quantityNo) box->setCurrentRow(i);
      }
      dialog->findChild<QLineEdit*>("OPEdit")->setText(c.operation);
      dialog->findChild<QCheckBox*>("SumTotalCBox")->setChecked(false);
      dialog->findChild<QPushButton*>("OKBtn")->click();
    });
    wait.start();
    Escape('q');
    ASSERT_TRUE(shown);
    for (int row = 1; row <= 3; ++row) {
      SCOPED_TRACE(row);
      if (c.tens == 0)
        EXPECT_EQ(Value(form, row, quantity), "");
      else
        EXPECT_EQ(Value(form, row, quantity).substr(0, 2), std::to_string(row * 10 * c.tens));
    }
  }
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// ESC X sorts or searches the description column, whatever column is
// current; the search's hit brings its row and column into view.
TEST_F(ColumnToolsFormTest, EscXSearchesTheDescriptionAndShowsTheHit) {
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(2);
    item.Edit();
    item.FieldByName("F4").SetAsString("HEX NUTS");
    item.Post();
  }
  test::ScopedHooks hooks;
  std::string field;
  hooks.Install(&BodyToolHooks::BodySortAndSearch, [&field](BodySortAndSearchDialog& dialog) {
    field = dialog.Sort.FieldName;
    dialog.Search.Answer.Text = "nuts";
    return kDialogYes;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  SelectField(Global.Roles.BodyField("IV01"));
  Escape('x');
  EXPECT_EQ(field, Global.Roles.BodyField("IV03"));
  EXPECT_EQ(form.Tables().Body()->RecNo(), 2);
  EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName, "F4");
  form.close();
}

// Ctrl+C over part of an open cell leaves the copy to the cell editor
// (an outside text); Alt+L and Alt+Y cut the row to the clipboard after
// asking, Ctrl+V puts it back above the current row. The pop-up entries
// that change the file hide on a read-only one.
TEST_F(ColumnToolsFormTest, ClipboardKeys) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  form.Tables().Body()->SetRecNo(2);
  grid->DataChanged();
  SelectField("F4");
  grid->edit(grid->currentIndex());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  grid->InplaceEditor()->setFocus();
  grid->InplaceEditor()->SelectBytes(0, 3);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(form.ClipboardKind, kClipboardOther);
  grid->setFocus();

  QTest::keyClick(grid, Qt::Key_L, Qt::AltModifier);
  ui->Answer(mrYes);  // 要刪除資料至剪貼簿 ?
  QTest::keyClick(grid, Qt::Key_Y, Qt::AltModifier);
  ASSERT_EQ(form.Tables().Body()->RecordCount(), 2);
  EXPECT_EQ(form.ClipboardKind, kClipboardRows);
  EXPECT_EQ(Value(form, 2, Global.Roles.BodyField("IV00")), "3");
  form.Tables().Body()->SetRecNo(1);
  grid->DataChanged();
  QTest::keyClick(grid, Qt::Key_V, Qt::ControlModifier);
  ASSERT_EQ(form.Tables().Body()->RecordCount(), 3);
  EXPECT_EQ(Value(form, 1, Global.Roles.BodyField("IV00")), "2");

  auto* cut = form.findChild<QAction*>("SMCut");
  EXPECT_TRUE(cut->isVisible());
  form.ReadOnlyData = true;
  form.ApplyReadOnlyState();
  EXPECT_FALSE(cut->isVisible());
  EXPECT_TRUE(form.findChild<QAction*>("SMCopy")->isVisible());
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The dialog lists the body's fields with the target chosen, refuses an
// input without an operation or without fields and keeps it open, and
// hands back the operation or, copying only, the answer Yes.
TEST_F(ColumnToolsFormTest, FieldOperatorDialogChecksItsInput) {
  FieldOperatorDialog dialog;
  dialog.Fields = {{5, "數量"_b5}, {6, "單價"_b5}};
  dialog.TargetField = "F6";
  dialog.BlockMarked = true;
  TFieldOperatorFrm form;
  form.SetDialog(dialog);
  auto* target = form.findChild<QListWidget*>("ObjLBox");
  ASSERT_EQ(target->count(), 2);
  EXPECT_EQ(Big5FromQt(target->item(0)->text()), "  5 數量"_b5);
  EXPECT_EQ(target->currentRow(), 1);
  EXPECT_TRUE(form.findChild<QRadioButton*>("BlockRBox")->isChecked());

  form.OKBtnClick();
  EXPECT_EQ(form.Outcome(), kDialogCancel);
  EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"必須先輸入運算式 !"}));
  // A division by 0 is taken: it empties the targets.
  form.findChild<QLineEdit*>("OPEdit")->setText("/0");
  form.OKBtnClick();
  ASSERT_EQ(form.Outcome(), kDialogOK);
  EXPECT_EQ(form.Operation().Operator, '/');
  EXPECT_EQ(form.Operation().Operand, 0);
  EXPECT_EQ(ui->Texts().size(), 1u);

  form.findChild<QLineEdit*>("OPEdit")->setText("* 5 PCE");
  form.OKBtnClick();
  ASSERT_EQ(form.Outcome(), kDialogOK);
  EXPECT_EQ(form.Operation().Operator, '*');
  EXPECT_EQ(form.Operation().Operand, 5);
  EXPECT_EQ(form.Operation().ResultUnit, "PCE");
  EXPECT_EQ(form.Operation().SourceField, "F6");
  EXPECT_EQ(form.Operation().RowRange, 3);

  TFieldOperatorFrm copy;
  copy.SetDialog(FieldOperatorDialog{});
  copy.findChild<QCheckBox*>("CopyOnlyCBox")->setChecked(true);
  copy.OKBtnClick();
  EXPECT_EQ(copy.Outcome(), kDialogCancel) << "no field to copy";
  dialog.BlockMarked = false;
  copy.SetDialog(dialog);
  EXPECT_FALSE(copy.findChild<QRadioButton*>("BlockRBox")->isEnabled());
  copy.OKBtnClick();
  EXPECT_EQ(copy.Outcome(), kDialogYes);
  EXPECT_EQ(copy.Operation().TargetField, "F6");
}

// With the focus in the operation edit, Alt+O runs OK and Alt+X closes:
// neither letter is typed into the edit.
TEST_F(ColumnToolsFormTest, FieldOperatorDialogsAltKeysReachItsButtons) {
  FieldOperatorDialog dialog;
  dialog.Fields = {{5, "數量"_b5}, {6, "單價"_b5}};
  dialog.TargetField = "F6";
  const struct {
    Qt::Key key;
    int outcome;
  } cases[] = {{Qt::Key_O, kDialogOK}, {Qt::Key_X, kDialogCancel}};
  for (const auto& c : cases) {
    TFieldOperatorFrm form;
    form.SetDialog(dialog);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* op = form.findChild<QLineEdit*>("OPEdit");
    op->setFocus();
    QTest::keyClicks(op, "*5");
    QTest::keyClick(op, c.key, Qt::AltModifier);
    EXPECT_EQ(op->text(), "*5");
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.Outcome(), c.outcome);
  }
}

}  // namespace
}  // namespace vyr
