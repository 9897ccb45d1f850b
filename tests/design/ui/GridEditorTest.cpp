// The raw grid editor over a master-form work folder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTimer>

#include <QToolButton>
#include <filesystem>
#include <string>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditLIBGridFrm.h"
#include "design/ui/EditTBLGridFrm.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

class GridEditorTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    // The three offsets cover a value to be rounded, a negative one and a zero.
    AddRow("CB20",
           {{"FormNo", 1}, {"FormName", "INV"}, {"HOffset", 12.345}, {"VOffset", -2.5}, {"BHOffset", 0.0}});
  }
};

TEST_F(GridEditorTest, MillimetresShowRoundedAndSwitchingTablesStoresTheHalfEditedRow) {
  TEditTBLGridFrm editor(nullptr);
  TMKGrid* grid = editor.SheetGrid(TEditTBLGridFrm::FormSheet);
  // Reads the first row's cell through the model's display role, so it gets the formatted text and
  // not the stored number. An unknown field gives "missing", which keeps it apart from a cell that
  // is blank on purpose.
  auto shown = [grid](const char* field) {
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field)
        return grid->GridModel()
            ->data(grid->GridModel()->index(0, static_cast<int>(i)), Qt::DisplayRole)
            .toString();
    return QString("missing");
  };
  EXPECT_EQ(shown("HOffset"), "12.35");
  // A shift back shows its sign; only zero is blank.
  EXPECT_EQ(shown("VOffset"), "-2.50");
  EXPECT_EQ(shown("BHOffset"), "");
  Table& forms = editor.SheetTable(TEditTBLGridFrm::FormSheet);
  // The edit is left open without a Post; the click on the other table's button has to store it,
  // which the Browse state below confirms.
  forms.Edit();
  forms.FieldByName("FormDesc").SetAsString("Invoice");
  editor.findChild<QPushButton*>("CB21Btn")->click();
  EXPECT_EQ(editor.Shown(), TEditTBLGridFrm::EntrySheet);
  EXPECT_EQ(forms.State(), DataSetState::Browse);
  EXPECT_TRUE(editor.Changed);
  editor.findChild<QPushButton*>("ExitBtn")->click();
  // Leaving after a change ends the dialog as accepted.
  EXPECT_EQ(editor.result(), QDialog::Accepted);
}

// The grid views open modal over the editor, whatever their size.
TEST_F(GridEditorTest, TheGridViewsOpenModal) {
  Global.WorkLibraryPath = Folder() + "lib/";
  // The library folder must exist before its tables are created in it; the second view opens on
  // them.
  std::filesystem::create_directories(ToFsPath(Global.WorkLibraryPath));
  CreateDBLTables(Global.WorkLibraryPath);
  const struct {
    const char* Name;
    bool (*Open)(QWidget*);
  } views[] = {{"TEditTBLGridFrm", EditMasterFormGrids}, {"TEditLIBGridFrm", EditLibraryGrids}};
  for (const auto& view : views) {
    SCOPED_TRACE(view.Name);
    std::string modal;
    // The timer is queued before Open because Open does not return while the view is up. It fires
    // inside the view's own event loop, notes the modal window and closes the view.
    QTimer::singleShot(0, [&] {
      QWidget* shown = QApplication::activeModalWidget();
      modal = shown ? shown->objectName().toStdString() : "";
      // The view is looked up by name among all windows and not through the modal one, so a view
      // that opened without being modal is still closed and the test fails on the name.
      for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == view.Name && window->isVisible()) window->close();
    });
    view.Open(nullptr);
    EXPECT_EQ(modal, view.Name);
  }
}

// The navigator moves over the table shown, a half-edited row stored first.
TEST_F(GridEditorTest, TheNavigatorMovesOverTheTableShown) {
  AddRow("CB20", {{"FormNo", 2}, {"FormName", "PKG"}});
  AddRow("CB21", {{"EntryNo", 100}, {"EntryName", "A"}});
  AddRow("CB21", {{"EntryNo", 200}, {"EntryName", "B"}});
  TEditTBLGridFrm editor(nullptr);
  Table& forms = editor.SheetTable(TEditTBLGridFrm::FormSheet);
  forms.Edit();
  forms.FieldByName("FormDesc").SetAsString("Invoice");
  // Form 1 is still being edited here, so the move must post it first; going back to it below
  // finds the description kept.
  editor.findChild<QToolButton*>("NavLast")->click();
  EXPECT_EQ(forms.State(), DataSetState::Browse);
  EXPECT_EQ(forms.FieldByName("FormNo").AsInteger(), 2);
  editor.findChild<QToolButton*>("NavPrior")->click();
  EXPECT_EQ(forms.FieldByName("FormNo").AsInteger(), 1);
  EXPECT_EQ(forms.FieldByName("FormDesc").AsString(), "Invoice");
  editor.findChild<QPushButton*>("CB21Btn")->click();
  Table& entries = editor.SheetTable(TEditTBLGridFrm::EntrySheet);
  // The same button now acts on the entries, because the navigator follows the table shown.
  editor.findChild<QToolButton*>("NavLast")->click();
  EXPECT_EQ(entries.FieldByName("EntryNo").AsInteger(), 200);
  editor.findChild<QToolButton*>("NavFirst")->click();
  EXPECT_EQ(entries.FieldByName("EntryNo").AsInteger(), 100);
  // The form table kept its own place while the navigator moved the entries.
  EXPECT_EQ(forms.FieldByName("FormNo").AsInteger(), 1);
}

}  // namespace
}  // namespace vyr
