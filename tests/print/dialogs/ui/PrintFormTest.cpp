#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <fstream>

#include "common/Global.h"
#include "common/printing/BatchPrintLists.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Table.h"
#include "print/composer/ComposerFixture.h"
#include "print/dialogs/PrintableForms.h"
#include "print/dialogs/ui/FormPickerGrids.h"
#include "print/dialogs/ui/PrintBatchForm.h"
#include "print/dialogs/ui/PrintForm.h"

namespace vyr {
namespace {

using test::ColumnValues;

// Printable forms INVOICE (class 商業) and PACK drawing on library EXTRA of
// sub-forms PL1 (printed) and PL2 (not); HIDDEN is not printable.
class PrintFormTest : public test::ComposerTest {
 protected:
  void SetUp() override {
    ComposerTest::SetUp();
    Global.WorkMainPath = master;
    Global.WorkLibraryPath = SubFolder("libwork");
    AddForm(1, "INVOICE", {{"Class", Variant(std::string("A"))}});
    AddForm(2, "PACK",
            {{"LibraryName", Variant(std::string("EXTRA"))}, {"Class", Variant(std::string("B"))}});
    AddForm(3, "HIDDEN", {{"PrintForm", Variant(false)}});
    const std::string folder = SubFolder("library");
    CreateDBLTables(folder);
    Table forms("CB20L", folder);
    forms.Open();
    for (const auto& [name, printed] : {std::pair{"PL1", true}, std::pair{"PL2", false}}) {
      forms.Append();
      forms.FieldByName("FormName").SetAsString(name);
      forms.FieldByName("FormNo").SetAsInteger(1);
      forms.FieldByName("PrintForm").SetAsBoolean(printed);
      forms.Post();
    }
    forms.Close();
    Global.LibraryFileDate = Global.LibraryFormatDate;
    ASSERT_TRUE(SaveDBLFile(folder, Folder() + "EXTRA.DBL"));
  }
};

TEST_F(PrintFormTest, PrintableFormsByClassAndTheSubFormsOfTheirLibrary) {
  const std::vector<PrintableForm> all = ListPrintableForms(master, "CB20");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].FormName, "INVOICE");
  EXPECT_EQ(all[1].LibraryName, "EXTRA");
  EXPECT_EQ(ListPrintableForms(master, "CB20", "B").size(), 1u);
  EXPECT_EQ(PrintableFormClasses(all), (std::vector<std::string>{"A", "B"}));
  // A name that is not one of the form tables reads nothing.
  EXPECT_TRUE(ListPrintableForms(master, "CB23").empty());

  TPrintForm form;
  form.show();
  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  auto* subGrid = form.findChild<QTableWidget*>("SubFormDBGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_FALSE(subGrid->isVisibleTo(&form));
  EXPECT_EQ(form.FormList(), std::vector<std::string>{"INVOICE"});
  // A form on a library shows its printed sub-forms; the sub-form chosen
  // there joins the reference.
  grid->setCurrentCell(1, 0);
  ASSERT_TRUE(subGrid->isVisibleTo(&form));
  ASSERT_EQ(subGrid->rowCount(), 1);
  EXPECT_EQ(form.FormList(), std::vector<std::string>{"PACK"});
  emit subGrid->cellClicked(0, 0);
  EXPECT_EQ(form.FormList(), std::vector<std::string>{"PACK.PL1"});
  // An empty batch list composes nothing and says so.
  form.SetBatchMode(true);
  form.PreviewSBtnClick();
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"沒有設定批次表單"});
  form.close();
}

// Choosing a class follows the library of the form the cursor lands on, also
// when the cursor stays on row 0: from INVOICE (no library) to class B, and
// from ALIB with sub-form PL1 picked to class A.
TEST_F(PrintFormTest, ChoosingAClassFollowsTheLibraryOfTheFormOnRowZero) {
  AddForm(4, "ALIB", {{"LibraryName", Variant(std::string("EXTRA"))}, {"Class", Variant(std::string("B"))}});
  struct Case {
    std::string First, Class;
    bool PickSubForm;
    std::vector<std::string> List;
    bool SubGridShown;
  };
  for (const Case& c :
       {Case{"INVOICE", "B", false, {"ALIB"}, true}, Case{"ALIB", "A", true, {"INVOICE"}, false}}) {
    SCOPED_TRACE(c.Class);
    Global.EditFormClass.clear();
    TPrintForm form;
    form.show();
    auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
    auto* subGrid = form.findChild<QTableWidget*>("SubFormDBGrid");
    auto* classes = form.findChild<QComboBox*>("ClassCBox");
    // The listed order puts ALIB first unless the class hides it.
    if (c.First == "INVOICE") {
      const int a = classes->findText("A");
      classes->setCurrentIndex(a);
      emit classes->activated(a);
    }
    ASSERT_EQ(grid->currentRow(), 0);
    ASSERT_EQ(form.FormList(), std::vector<std::string>{c.First});
    if (c.PickSubForm) {
      emit subGrid->cellClicked(0, 0);
      ASSERT_EQ(form.FormList(), std::vector<std::string>{"ALIB.PL1"});
    }
    const int chosen = classes->findText(QString::fromStdString(c.Class));
    classes->setCurrentIndex(chosen);
    emit classes->activated(chosen);
    EXPECT_EQ(form.FormList(), c.List);
    EXPECT_EQ(subGrid->isVisibleTo(&form), c.SubGridShown);
    form.close();
  }
}

// Alt with an arrow moves between the grids (the sub-form grid only while
// shown); leaving remembers the form under the cursor only when it is a
// master form.
TEST_F(PrintFormTest, AltWithArrowsFocusesTheGridsAndLeavingRemembersOnlyAMasterForm) {
  Table forms("CB20", master);
  forms.Open();
  ASSERT_TRUE(forms.Locate("FormNo", {Variant(std::int64_t{1})}));
  forms.Edit();
  forms.FieldByName("MasterForm").SetAsBoolean(true);
  forms.Post();
  forms.Close();
  const struct {
    int Row;
    std::int32_t Remembered;
  } cases[] = {{0, 1}, {1, 77}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Row);
    Global.WorkFormNo = 77;
    TPrintForm form;
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
    auto* subGrid = form.findChild<QTableWidget*>("SubFormDBGrid");
    grid->setCurrentCell(c.Row, 0);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), c.Row == 1 ? subGrid : grid);
    EXPECT_EQ(grid->currentRow(), c.Row);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid);
    form.findChild<QPushButton*>("ExitSBtn")->click();
    EXPECT_EQ(Global.WorkFormNo, c.Remembered);
  }
}

// The window takes Alt with an arrow before the batch list, which would
// move its line; in single mode, where the batch list's buttons hide, Alt
// with their letters still adds and deletes lines.
TEST_F(PrintFormTest, TheWindowTakesAltKeysBeforeTheBatchListAndInSingleMode) {
  TPrintForm form;
  form.show();
  form.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  auto* list = form.findChild<QListWidget*>("BatchLBox");
  ASSERT_FALSE(list->isVisibleTo(&form));
  grid->setCurrentCell(0, 0);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_A, Qt::AltModifier);
  EXPECT_EQ(list->count(), 1);
  form.SetBatchMode(true);
  grid->setCurrentCell(1, 0);
  list->setCurrentRow(-1);
  form.AddBatchBitBtnClick();
  ASSERT_EQ(list->count(), 2);
  list->setCurrentRow(1);
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Up, Qt::AltModifier);
  EXPECT_TRUE(grid->hasFocus());
  EXPECT_EQ(list->currentRow(), 1);
  form.SetBatchMode(false);
  grid->setFocus();
  QTest::keyClick(grid, Qt::Key_D, Qt::AltModifier);
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "INVOICE");
  form.close();
}

// The batch list of INVOICE, PACK and PACK.PL1: lines dragged to a row
// boundary, a line's devices, and the grids searched by typed letters.
TEST_F(PrintFormTest, BatchLinesMoveByDraggingTakeDevicesAndGridsSearchByLetters) {
  TPrintForm form;
  form.show();
  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  auto* subGrid = form.findChild<QTableWidget*>("SubFormDBGrid");
  auto* list = form.findChild<QListWidget*>("BatchLBox");
  form.SetBatchMode(true);
  form.AddBatchBitBtnClick();
  grid->setCurrentCell(1, 0);
  list->setCurrentRow(-1);  // no line selected: added at the end
  form.AddBatchBitBtnClick();
  emit subGrid->cellClicked(0, 0);
  list->setCurrentRow(-1);
  form.AddBatchBitBtnClick();
  auto lines = [list] {
    std::vector<std::string> texts;
    for (int i = 0; i < list->count(); ++i) texts.push_back(list->item(i)->text().toStdString());
    return texts;
  };
  using Lines = std::vector<std::string>;
  ASSERT_EQ(lines(), (Lines{"INVOICE", "PACK", "PACK.PL1"}));

  struct Drop {
    int from, row;
    Lines after;
    int selected;
  };
  // Boundary 0 is above the first line, 3 below the last; a line dropped on
  // either of its own boundaries stays; a row past the end appends.
  for (const Drop& drop :
       {Drop{0, 1, {"INVOICE", "PACK", "PACK.PL1"}, 0}, Drop{0, 2, {"PACK", "INVOICE", "PACK.PL1"}, 1},
        Drop{0, 3, {"INVOICE", "PACK.PL1", "PACK"}, 2}, Drop{2, 0, {"PACK", "INVOICE", "PACK.PL1"}, 0},
        Drop{1, 9, {"PACK", "PACK.PL1", "INVOICE"}, 2}, Drop{-1, 0, {"PACK", "PACK.PL1", "INVOICE"}, 2}}) {
    form.DropBatchLine(drop.from, drop.row);
    EXPECT_EQ(lines(), drop.after) << drop.from << " to " << drop.row;
    EXPECT_EQ(list->currentRow(), drop.selected) << drop.from << " to " << drop.row;
  }

  // "設定(U)" hands the selected line to the device dialog.
  InstallBatchDeviceDialogHook([](std::string& line) {
    line += ".PDF(p.pdf)";
    return true;
  });
  list->setCurrentRow(0);
  form.SetupBitBtnClick();
  InstallBatchDeviceDialogHook(nullptr);
  EXPECT_EQ(lines()[0], "PACK.PDF(p.pdf)");

  // Typed letters search the form names by their growing prefix; a letter
  // that matches nothing starts the search again from itself.
  grid->setFocus();
  grid->setCurrentCell(0, 0);
  QTest::keyClick(grid, Qt::Key_P);
  EXPECT_EQ(grid->currentRow(), 1);
  QTest::keyClick(grid, Qt::Key_X);
  EXPECT_EQ(grid->currentRow(), 1);
  QTest::keyClick(grid, Qt::Key_I);
  EXPECT_EQ(grid->currentRow(), 0);
  // The sub-form grid falls back to the master forms.
  grid->setCurrentCell(1, 0);
  ASSERT_TRUE(subGrid->isVisibleTo(&form));
  QTest::keyClick(subGrid, Qt::Key_I);
  EXPECT_EQ(grid->currentRow(), 0);
  form.close();
}

// A library work folder that cannot be made is reported and leaves the
// sub-form grid as it was.
TEST_F(PrintFormTest, ALibraryFolderThatCannotBeMadeIsReported) {
  const std::string blocker = Folder() + "blocker";
  std::ofstream(blocker) << "not a folder";
  Global.WorkLibraryPath = blocker + "/libwork/";
  TPrintForm form;
  form.show();
  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  auto* subGrid = form.findChild<QTableWidget*>("SubFormDBGrid");
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(ui->Texts(),
            std::vector<std::string>{"無法建立 " + Global.WorkLibraryPath + " 目錄(PrintFrm) !"});
  EXPECT_FALSE(subGrid->isVisibleTo(&form));
  EXPECT_EQ(form.FormList(), std::vector<std::string>{"PACK"});
  form.close();
}

// In the batch print of many data files a sub-form picked by a click stays
// chosen while the form cursor moves over forms of the same library; without
// a pick a form's own sub-form is chosen, and a form without library makes
// the form grid the source.
TEST_F(PrintFormTest, APickedSubFormStaysChosenOverFormsOfItsLibrary) {
  AddForm(4, "PACK2",
          {{"LibraryName", Variant(std::string("EXTRA"))}, {"SubFormName", Variant(std::string("PL1"))}});
  {
    const std::string folder = SubFolder("library");
    Table forms("CB20L", folder);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormName").SetAsString("PL3");
    forms.FieldByName("FormNo").SetAsInteger(3);
    forms.FieldByName("PrintForm").SetAsBoolean(true);
    forms.Post();
    forms.Close();
    ASSERT_TRUE(SaveDBLFile(folder, Folder() + "EXTRA.DBL"));
  }
  TPrintBatchForm form;
  form.show();
  auto* grid = form.findChild<QTableWidget*>("FormDBGrid");
  auto* subGrid = form.findChild<QTableWidget*>("SubFormDBGrid");
  ASSERT_EQ(grid->rowCount(), 3);  // INVOICE, PACK, PACK2
  grid->setCurrentCell(2, 0);
  EXPECT_EQ(form.Grids().FormReference(), "PACK2.PL1");  // its own sub-form
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(form.Grids().FormReference(), "PACK");
  ASSERT_EQ(subGrid->rowCount(), 2);
  QTest::mouseClick(subGrid->viewport(), Qt::LeftButton, {},
                    subGrid->visualItemRect(subGrid->item(1, 0)).center());
  EXPECT_EQ(form.Grids().FormReference(), "PACK.PL3");
  grid->setCurrentCell(2, 0);
  EXPECT_EQ(form.Grids().FormReference(), "PACK2.PL3");
  grid->setCurrentCell(0, 0);
  EXPECT_EQ(form.Grids().FormReference(), "INVOICE");
  grid->setCurrentCell(1, 0);
  EXPECT_EQ(form.Grids().FormReference(), "PACK");
  form.close();
}

}  // namespace
}  // namespace vyr
