// The declaration-style screen of the line-item editor reached as a user
// does: a new import declaration, I from the main window, Shift+F7, an item
// typed into the screen's grid and edits and summed by its button.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/entry/HeaderFormulas.h"
#include "editors/entry/ui/EditEntryFrm.h"
#include "editors/entry/ui/EntryInputFrm.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "mainwindow/ui/FirstStartFixture.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// Unlike the road fixture, this one installs just the header formula, entry input, line-item
// editor and sum services, the ones this road passes through.
class DeclarationScreenRoadTest : public test::FirstStartTest {
 protected:
  void SetUp() override {
    FirstStartTest::SetUp();
    InstallHeaderFormulaServices();
    InstallEntryInputWindows();
    InstallEditBodyForms();
    InstallSumTotalServices();
    InstallEditEntryForms();
  }
};

TEST_F(DeclarationScreenRoadTest, AnItemTypedOnTheDeclarationScreenIsSummed) {
  TVYRFrm window;
  StartADeclaration(window, DataFolder() + "A1150002.DBD");
  // A fatal failure inside StartADeclaration leaves only that helper, so the test has to stop here
  // itself before it presses keys on a window with no declaration.
  if (HasFatalFailure()) return;
  bool typed = false;
  // Queued before the keys are pressed: the editor is modal and holds the test inside its own
  // event loop, so the steps can run only from there. A failed ASSERT in here ends just the
  // lambda, and typed then stays false.
  QTimer::singleShot(0, [this, &typed] {
    auto* form = qobject_cast<TEditBodyFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    form->activateWindow();
    // The later keys go to QApplication::focusWidget(), which is null while no window of the
    // program is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    QTest::keyClick(form->findChild<TMKGrid*>("DataMKGrid"), Qt::Key_F7, Qt::ShiftModifier);
    auto* grid = form->findChild<TMKGrid*>("ISEditMKGrid");
    ASSERT_TRUE(grid->isVisible());
    grid->setFocus();
    // The first character is sent to the grid itself; after that the focus moves from cell to
    // cell, so each key goes to whichever widget holds it.
    QTest::keyClicks(grid, "1");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "BOLTS");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
    auto* weight = form->findChild<QLineEdit*>("F8_11");
    // Ctrl+Down has to leave the grid for this edit, or the weight would be typed into a cell.
    ASSERT_EQ(QApplication::focusWidget(), weight);
    QTest::keyClicks(weight, "100");
    QTest::keyClick(weight, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "7318160000");
    form->findChild<QPushButton*>("ISumTotalSBtn")->click();
    typed = true;
    form->ExitSBtnClick();
  });
  QTest::keyClick(&window, Qt::Key_I);
  QTest::keyClick(&window, Qt::Key_Return);
  // The editor is closed by the lambda's last step, so control is back here only after the whole
  // item was typed.
  ASSERT_TRUE(typed);
  EXPECT_TRUE(Global.EditBodyFixForm);
  // Read from the table in the work folder, not from the form, so this shows what was stored.
  Table item("Item", Global.WorkDataPath);
  item.Open();
  // The item first, the sum's total block after it.
  ASSERT_GT(item.RecordCount(), 1);
  item.First();
  EXPECT_EQ(Trim(item.FieldByName("F1").AsString()), "1");
  EXPECT_EQ(Trim(item.FieldByName("F4").AsString()), "BOLTS");
  // Only 100 was typed: the stored weight carries two decimals and its unit.
  EXPECT_EQ(Trim(item.FieldByName("F8").AsString()), "100.00KGM");
  EXPECT_FALSE(Trim(item.FieldByName("F9").AsString()).empty());
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
}

}  // namespace
}  // namespace vyr
