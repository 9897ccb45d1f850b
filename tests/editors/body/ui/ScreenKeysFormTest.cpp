// The keys and pop-up entries of the line-item editor that work on the grid
// screen and on the declaration-style screens alike, offscreen over the
// starter import master form, writable and read-only: Ctrl+Tab and
// "移至本項的下一欄" move on the grid of the screen shown, the statistical
// quantity entries, Alt+D, and the header's net-weight options beside the
// import screen's edits.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include <string>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditButton.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/SpecialWindows.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class ScreenKeysFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    // Item 1 of two rows, item 2 of one.
    test::AddStarterItems({"1", "", "2"}, "BOLTS");
    Global.WorkFileSlots[0].Modified = false;
  }
  void TearDown() override {
    Global.WorkFileSlots[0].Modified = false;
    Global.EditBodyFixForm = false;
    Global.Settings.Switches["EditBodyFixForm"] = false;
    ProgramTest::TearDown();
  }
  // The editor opened on the screen asked for, the focus in its grid.
  TMKGrid* Open(TEditBodyFrm& form, bool declaration, bool readOnly) {
    Global.EditBodyFixForm = declaration;
    Global.Settings.Switches["EditBodyFixForm"] = declaration;
    if (test::OpenActiveEditor(form) == nullptr) return nullptr;
    form.ReadOnlyData = readOnly;
    form.ApplyReadOnlyState();
    auto* grid = form.findChild<TMKGrid*>(declaration ? "ISEditMKGrid" : "DataMKGrid");
    EXPECT_TRUE(grid->isVisible());
    grid->setFocus();
    return grid;
  }
  static void GoTo(TEditBodyFrm& form, TMKGrid* grid, int row, const std::string& field) {
    form.Tables().Body()->SetRecNo(row);
    grid->DataChanged();
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) grid->SetSelectedIndex(static_cast<int>(i));
  }
  static std::string SelectedField(TMKGrid* grid) {
    return grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName;
  }
  // The entry of the grid's pop-up menu with this caption.
  static QAction* Entry(TMKGrid* grid, const char* caption) {
    for (QAction* action : grid->actions())
      if (action->text() == QString::fromUtf8(caption)) return action;
    ADD_FAILURE() << "no entry " << caption;
    return nullptr;
  }
  static void SetText(int row, const char* field, const char* text) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(row);
    item.Edit();
    item.FieldByName(field).SetAsString(text);
    item.Post();
  }
  static std::string Text(TEditBodyFrm& form, int row, const char* field) {
    Table* body = form.Tables().Body();
    body->SetRecNo(row);
    return Trim(body->FieldByName(field).AsString());
  }
  static const char* Trace(bool declaration, bool readOnly) {
    if (declaration) return readOnly ? "declaration screen, read-only" : "declaration screen";
    return readOnly ? "grid screen, read-only" : "grid screen";
  }
};

// From the continuation row of item 1, Ctrl+Tab and "移至本項的下一欄" go to
// the item's first row and the next visible column of the screen's own
// grid; moving changes nothing, so a read-only file moves too.
TEST_F(ScreenKeysFormTest, TheNextColumnOfTheItemIsOnTheScreensGrid) {
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true})
      for (const bool byKey : {true, false}) {
        SCOPED_TRACE(std::string(Trace(declaration, readOnly)) + (byKey ? ", Ctrl+Tab" : ", pop-up entry"));
        TEditBodyFrm form;
        TMKGrid* grid = Open(form, declaration, readOnly);
        ASSERT_NE(grid, nullptr);
        GoTo(form, grid, 2, "F1");
        if (byKey)
          QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
        else if (QAction* entry = Entry(grid, "移至本項的下一欄"))
          entry->trigger();
        EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
        EXPECT_EQ(SelectedField(grid), "F4");
        EXPECT_TRUE(grid->hasFocus() || grid->isAncestorOf(QApplication::focusWidget()));
        EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
        form.close();
      }
}

// Ctrl+Enter goes to the same column of the next item, Ctrl+Shift+Enter
// back, on the grid of the screen shown.
TEST_F(ScreenKeysFormTest, TheSameColumnOfTheNextItemIsOnTheScreensGrid) {
  for (const bool declaration : {false, true}) {
    SCOPED_TRACE(Trace(declaration, false));
    TEditBodyFrm form;
    TMKGrid* grid = Open(form, declaration, false);
    ASSERT_NE(grid, nullptr);
    GoTo(form, grid, 1, "F4");
    QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
    EXPECT_EQ(SelectedField(grid), "F4");
    QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
    EXPECT_EQ(SelectedField(grid), "F4");
    form.close();
  }
}

// "拷貝數量至統計數量" turns 27 PCE into dozens, "拷貝淨重至統計數量" 1500 KGM
// into tons, on either screen; a read-only file keeps its statistical
// quantity.
TEST_F(ScreenKeysFormTest, TheStatisticalQuantityEntries) {
  *Global.Roles.TextRole("IV27") = "F36";
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(Trace(declaration, readOnly));
      SetText(1, "F5", "27 PCE");
      SetText(1, "F36", "DZN");
      SetText(3, "F8", "1500 KGM");
      SetText(3, "F36", "TNE");
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, declaration, readOnly);
      ASSERT_NE(grid, nullptr);
      GoTo(form, grid, 1, "F4");
      if (QAction* entry = Entry(grid, "拷貝數量至統計數量")) entry->trigger();
      GoTo(form, grid, 3, "F4");
      if (QAction* entry = Entry(grid, "拷貝淨重至統計數量")) entry->trigger();
      EXPECT_EQ(Text(form, 1, "F36"), readOnly ? "DZN" : "2.25DZN");
      EXPECT_EQ(Text(form, 3, "F36"), readOnly ? "TNE" : "1.5TNE");
      Global.WorkFileSlots[0].Modified = false;
      form.close();
    }
}

// Alt+D: on the grid screen the column lookup that fills empty cells, not
// on a read-only file; on the import screen the lookup of the focused
// edit, as its button "資料庫&D" does.
TEST_F(ScreenKeysFormTest, AltDLooksUpTheColumnOrTheFocusedEdit) {
  test::UseWheelTariffLookup(Folder());
  Global.CanDBase = true;
  int chosen = 0, columnLookups = 0;
  test::ScopedHooks hooks;
  hooks.Install(&EditButtonHooks::ChooseTariffRow, [&chosen](TariffRowChoice& choice) {
    ++chosen;
    choice.ChosenCode = "8708702000";
    choice.StartDate = EncodeDate(2020, 1, 1);
    return true;
  });
  hooks.Install(&BodyToolHooks::LookupRefDB, [&columnLookups](BodyEditor&, const std::string&, bool) {
    ++columnLookups;
    return true;
  });
  for (const bool declaration : {false, true})
    for (const bool readOnly : {false, true}) {
      SCOPED_TRACE(Trace(declaration, readOnly));
      SetText(1, "F4", "BOLTS");
      SetText(1, "F9", "8708");
      chosen = columnLookups = 0;
      TEditBodyFrm form;
      TMKGrid* grid = Open(form, declaration, readOnly);
      ASSERT_NE(grid, nullptr);
      GoTo(form, grid, 1, "F9");
      QWidget* focus = grid;
      if (declaration) {
        focus = form.findChild<QLineEdit*>("F9_15");
        focus->setFocus();
      }
      QTest::keyClick(focus, Qt::Key_D, Qt::AltModifier);
      // The edit's lookup writes nothing into a read-only file (it runs,
      // below); the column lookup does not run there at all.
      EXPECT_EQ(columnLookups, !declaration && !readOnly ? 1 : 0);
      EXPECT_EQ(chosen, declaration && !readOnly ? 1 : 0);
      EXPECT_EQ(Text(form, 1, "F4"), declaration && !readOnly ? "WHEEL" : "BOLTS");
      Global.WorkFileSlots[0].Modified = false;
      form.close();
    }
}

// On a read-only file Alt+D still runs the focused edit's button on the
// import screen: a field whose button opens a window of its own opens it.
TEST_F(ScreenKeysFormTest, OnAReadOnlyFileAltDStillRunsTheEditsButton) {
  {
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    test::SetLookup(defs, 9, "", "", {}, "N", "#200(1)");
  }
  int taxWindows = 0;
  test::ScopedHooks hooks;
  hooks.Install(&SpecialWindowHooks::ImportTaxWindow, [&taxWindows](BodyEditor&) { ++taxWindows; });
  TEditBodyFrm form;
  ASSERT_NE(Open(form, true, true), nullptr);
  auto* code = form.findChild<QLineEdit*>("F9_15");
  code->setFocus();
  QTest::keyClick(code, Qt::Key_D, Qt::AltModifier);
  EXPECT_EQ(taxWindows, 1);
  form.close();
}

// The header's apportioning box and total net weight beside the import
// screen's edits are read only on a read-only file, as the edits are; a
// total typed and not yet left is stored when Alt+A asks for the sum.
TEST_F(ScreenKeysFormTest, TheNetWeightOptionsOfTheImportScreen) {
  *Global.Roles.NumberRole("EY21") = 10021;
  {
    TEditBodyFrm form;
    ASSERT_NE(Open(form, true, true), nullptr);
    auto* weight = form.findChild<QLineEdit*>("INetWeightEdit");
    auto* apportion = form.findChild<QCheckBox*>("ICalNetWeightCBox");
    ASSERT_TRUE(weight != nullptr && apportion != nullptr);
    EXPECT_TRUE(weight->isReadOnly());
    EXPECT_FALSE(apportion->isEnabled());
    weight->setFocus();
    QTest::keyClicks(weight, "123.5");
    QTest::keyClick(weight, Qt::Key_A, Qt::AltModifier);
    EXPECT_EQ(weight->text(), QString());
    EXPECT_EQ(Trim(HeaderText(form.Tables().Entry(), "EY21")), "");
    form.close();
  }
  TEditBodyFrm form;
  ASSERT_NE(Open(form, true, false), nullptr);
  auto* weight = form.findChild<QLineEdit*>("INetWeightEdit");
  EXPECT_FALSE(weight->isReadOnly());
  EXPECT_TRUE(form.findChild<QCheckBox*>("ICalNetWeightCBox")->isEnabled());
  weight->setFocus();
  QTest::keyClicks(weight, "123.5");
  QTest::keyClick(weight, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(Trim(HeaderText(form.Tables().Entry(), "EY21")), "123.5");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

}  // namespace
}  // namespace vyr
