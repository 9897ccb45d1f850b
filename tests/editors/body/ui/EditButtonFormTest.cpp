// The cell button of the line-item editor offscreen: a field whose formula
// names a special window shows the button in its cell editor, and a click
// opens the window; the vehicle data command opens its window too.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/SpecialWindows.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/Table.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class EditButtonFormTest : public test::ProgramTest {
 protected:
  // Opens the cell of the field's column, which must show the button, and
  // clicks its button.
  static void ClickCellButton(TMKGrid* grid, const std::string& field) {
    int column = 0;
    const auto& columns = grid->Columns();
    while (column < static_cast<int>(columns.size()) &&
           columns[static_cast<std::size_t>(column)].FieldName != field)
      ++column;
    ASSERT_LT(column, static_cast<int>(columns.size()));
    EXPECT_TRUE(columns[static_cast<std::size_t>(column)].EditButton);
    grid->SetSelectedIndex(column);
    grid->edit(grid->currentIndex());
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    auto* button = grid->InplaceEditor()->findChild<QAction*>("EditButton");
    ASSERT_NE(button, nullptr);
    button->trigger();
    QApplication::processEvents();
  }
};

TEST_F(EditButtonFormTest, TheCellButtonOpensTheWindowOfTheFormula) {
  test::BuildStarterImportWork(Folder());
  if (HasFatalFailure()) return;
  const std::string field = Global.Roles.BodyField("IV01");
  {
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    ASSERT_TRUE(cb22.Locate("Type;FieldNo", {Variant("I"), Variant(std::stoi(field.substr(1)))}));
    cb22.Edit();
    cb22.FieldByName("Formular").SetAsString("#200(1)");
    cb22.FieldByName("LookupMode").SetAsString("N");
    cb22.Post();
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.Append();
    item.FieldByName(Global.Roles.BodyField("IV00")).SetAsString("1");
    item.Post();
  }
  int opened = 0;
  test::ScopedHooks hooks;
  hooks.Install(&SpecialWindowHooks::ImportTaxWindow, [&opened](BodyEditor&) { ++opened; });
  std::vector<std::string> layouts;
  hooks.Install(&SpecialWindowHooks::CarDataWindowOf, [&layouts](const std::string& block) {
    layouts.push_back(block);
    return std::unique_ptr<CarDataWindow>();
  });

  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  ClickCellButton(grid, field);
  EXPECT_EQ(opened, 1);
  form.findChild<QAction*>("InputCarDataSBtn")->trigger();
  EXPECT_EQ(layouts, std::vector<std::string>{"CarEditor"});
  Global.WorkFileSlots[0].Modified = false;  // closing asks nothing
}

// The declaration screen's grid shows the button on a field whose formula
// names a special window, and its click opens the window.
TEST_F(EditButtonFormTest, TheDeclarationGridsCellButtonOpensTheWindow) {
  test::BuildStarterImportWork(Folder());
  if (HasFatalFailure()) return;
  {
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    ASSERT_TRUE(cb22.Locate("Type;FieldNo", {Variant("I"), Variant(4)}));
    cb22.Edit();
    cb22.FieldByName("Formular").SetAsString("#200(1)");
    cb22.Post();
  }
  test::AddStarterItems({"1"}, "BOLTS");
  int opened = 0;
  test::ScopedHooks hooks;
  hooks.Install(&SpecialWindowHooks::ImportTaxWindow, [&opened](BodyEditor&) { ++opened; });
  TEditBodyFrm form;
  TMKGrid* screenGrid = test::OpenActiveEditor(form);
  ASSERT_NE(screenGrid, nullptr);
  QTest::keyClick(screenGrid, Qt::Key_F7, Qt::ShiftModifier);
  auto* grid = form.findChild<TMKGrid*>("ISEditMKGrid");
  ASSERT_TRUE(grid != nullptr && grid->isVisible());
  grid->setFocus();
  ClickCellButton(grid, "F4");
  EXPECT_EQ(opened, 1);
  Global.WorkFileSlots[0].Modified = false;  // closing asks nothing
}

}  // namespace
}  // namespace vyr
