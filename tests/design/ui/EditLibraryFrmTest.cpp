// The library editor imports sub-forms from another library into the one it
// edits, shows them at once, and writes them into the library file at close.
#include "design/ui/EditLibraryFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <functional>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "design/LibraryTransfer.h"
#include "design/MasterFormCodeLists.h"
#include "design/ui/EditLIBGridFrm.h"
#include "design/ui/FormOptionList.h"
#include "design/ui/LibraryTransferFrms.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/sublibrary/SubLibraryWriter.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/render/QtText.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

// Each test starts from two library files built on disk, one of them already read into the working
// folder and set as current, and then drives the editor or the grid view through its buttons, its
// keys and its sheet tables. The paths in Global and the tables in those folders are the shared
// state, so rows a test needs beforehand are written before it constructs the dialog. Results are
// read from the dialog's tables, from the working folder, or from the library file unpacked into a
// separate folder, which tells an edit held in the folder from one written to the file.
class EditLibraryFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder() + "main/";
    Global.WorkLibraryPath = Folder() + "lib/";
    Global.WorkSourcePath = Folder() + "source/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    CreateDBTTables(Global.WorkMainPath);
    // The two libraries share no sub-form name, so an import from SRC.DBL into OWN.DBL meets no
    // name it already holds.
    WriteLibrary("SRC.DBL", {"INV", "PKL"});
    WriteLibrary("OWN.DBL", {"ABC"});
    ASSERT_TRUE(ReadLibraryIntoFolder(Folder() + "OWN.DBL", Global.WorkLibraryPath));
    SetCurrentLibrary(Folder() + "OWN.DBL");
  }
  void WriteLibrary(const std::string& name, const std::vector<std::string>& forms) {
    const std::string folder = Folder() + "make/";
    // Both libraries are built in this one folder, so it has to start empty on each call: rows
    // left from SRC.DBL would otherwise be packed into OWN.DBL too.
    PrepareLibraryFolder(folder);
    Table table("CB20L", folder);
    table.Open();
    for (const std::string& form : forms) {
      table.Append();
      table.FieldByName("FormName").SetAsString(form);
      // The number is 101 whatever the name, so these rows differ by FormName alone, and
      // AddOwnItem can rely on 101 for ABC.
      table.FieldByName("FormNo").SetAsInteger(101);
      table.Post();
    }
    Global.LibraryFileDate = Global.LibraryFormatDate;
    // ASSERT_TRUE works only in a function returning void, and a failure leaves this helper, not
    // its caller.
    ASSERT_TRUE(SaveDBLFile(folder, Folder() + name));
  }
  // Item 5 of the own library's sub-form ABC.
  static void AddOwnItem() {
    // The item goes into the working folder and not into OWN.DBL, so a test calls this before it
    // opens the dialog that should show it.
    Table items("CB23L", Global.WorkLibraryPath);
    items.Open();
    items.Append();
    items.FieldByName("FormName").SetAsString("ABC");
    items.FieldByName("FormNo").SetAsInteger(101);
    items.FieldByName("SEQ").SetAsInteger(1);
    items.FieldByName("EntryNo").SetAsInteger(5);
    items.Post();
  }
  // The names keep the order ListSubForms gives, so the comparisons below check the order as well
  // as the content.
  std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const ListedForm& form : ListSubForms(folder)) names.push_back(form.FormName);
    return names;
  }
};

TEST_F(EditLibraryFrmTest, ImportedSubFormsShowAtOnceAndAreWrittenAtClose) {
  TEditLibraryFrm editor;
  bool hidden = false;
  // The click below opens a modal dialog and does not return until it closes, so the work on the
  // dialog is queued first and runs inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    auto* form = qobject_cast<TImportLibraryFrm*>(QApplication::activeModalWidget());
    if (form == nullptr) return;
    // isVisibleTo asks whether the box would show with its form, so it tells a box hidden on
    // purpose from one whose window is not up yet.
    hidden = !form->ObjLibraryEdit->isVisibleTo(form);
    form->SourceEdit->setText(QtFromBig5(Folder() + "SRC.DBL"));
    // The first OK goes with the source named, the second with all its sub-forms ticked; the
    // dialog needs both steps before it accepts.
    form->OKBtnClick();
    form->AllCBox->setChecked(true);
    form->OKBtnClick();
    // A dialog still open here would keep the click from returning, so it is closed and the
    // expectations after the click report the failure.
    if (form->result() != QDialog::Accepted) form->close();
  });
  editor.findChild<QPushButton*>("ImportFormSBtn")->click();
  EXPECT_TRUE(hidden) << "the edited library is the receiving one";
  EXPECT_TRUE(editor.LibraryChanged);
  // ABC plus the imported INV and PKL makes 1 + 2 = 3 rows, counted while the editor is still
  // open.
  EXPECT_EQ(editor.SheetTable(TEditLibraryFrm::FormSheet).RecordCount(), 3);
  editor.ExitBtnClick();
  // A folder of its own makes sure the names come from the file and not from the working folder,
  // which held them before the close.
  const std::string check = Folder() + "check/";
  ASSERT_TRUE(ReadLibraryIntoFolder(Folder() + "OWN.DBL", check));
  EXPECT_EQ(Names(check), (std::vector<std::string>{"ABC", "INV", "PKL"}));
}

TEST_F(EditLibraryFrmTest, F4LeavesTheLibraryAsItsFileHoldsIt) {
  TEditLibraryFrm editor;
  Table& forms = editor.SheetTable(TEditLibraryFrm::FormSheet);
  forms.First();
  ui->Answer(mrYes);  // 確定要刪除這筆資料嗎 ?
  // The deletion is made on the table itself, yet it asks the question and marks the library, so
  // the editor's rules hang on the table and not on a button.
  forms.Delete();
  ASSERT_TRUE(editor.LibraryChanged);
  ui->Answer(mrNo);  // 確定要放棄修改的內容，直接離開嗎 ?
  QTest::keyClick(&editor, Qt::Key_F4);
  EXPECT_TRUE(editor.LibraryChanged) << "No keeps the edit";
  ui->Answer(mrYes);
  QTest::keyClick(&editor, Qt::Key_F4);
  EXPECT_FALSE(editor.LibraryChanged);
  // Both places are checked: the deleted ABC is back in the working folder, and the file never
  // received the deletion.
  EXPECT_EQ(Names(Global.WorkLibraryPath), std::vector<std::string>{"ABC"});
  const std::string check = Folder() + "check/";
  ASSERT_TRUE(ReadLibraryIntoFolder(Folder() + "OWN.DBL", check));
  EXPECT_EQ(Names(check), std::vector<std::string>{"ABC"});
}

// The grid view shows lengths rounded to two places, deletes a sub-form row
// without the editor's cascades, and only a changed row marks the library.
TEST_F(EditLibraryFrmTest, GridViewDeletesOnlyTheRowAndReportsAChange) {
  {
    // The block closes this table again before the view opens the same rows.
    Table forms("CB20L", Global.WorkLibraryPath);
    forms.Open();
    forms.First();
    forms.Edit();
    forms.FieldByName("FormWidth").SetAsFloat(12.345);
    forms.FieldByName("FormHeight").SetAsFloat(7);
    forms.Post();
    AddOwnItem();
  }
  TEditLIBGridFrm view;
  TMKGrid* grid = view.SheetGrid(TEditLIBGridFrm::FormSheet);
  std::vector<QString> shown;
  // The outer loop runs over the field names, so the values come in this order whatever the order
  // of the grid's columns; a missing column would leave fewer than three values.
  for (const char* field : {"FormWidth", "FormHeight", "BodyHeight"})
    for (std::size_t i = 0; i < grid->Columns().size(); ++i)
      if (grid->Columns()[i].FieldName == field)
        shown.push_back(grid->GridModel()
                            ->data(grid->GridModel()->index(0, static_cast<int>(i)), Qt::DisplayRole)
                            .toString());
  // BodyHeight was given no value in this row, so it shows blank and not 0.00.
  EXPECT_EQ(shown, (std::vector<QString>{"12.35", "7.00", ""}));
  view.findChild<QPushButton*>("CB21Btn")->click();
  EXPECT_EQ(view.Shown(), TEditLIBGridFrm::EntrySheet);
  EXPECT_FALSE(view.Changed) << "moving between tables changes nothing";

  // The sub-form table is brought to the front again first, as the delete button works on the
  // table shown.
  view.findChild<QPushButton*>("CB20LBtn")->click();
  view.findChild<QPushButton*>("DeleteBtn")->click();
  view.ExitBtnClick();
  EXPECT_EQ(view.result(), QDialog::Accepted);
  EXPECT_EQ(view.SheetTable(TEditLIBGridFrm::FormSheet).RecordCount(), 0);
  EXPECT_EQ(view.SheetTable(TEditLIBGridFrm::FormEntrySheet).RecordCount(), 1)
      << "the grid view deletes the one row only";
}

TEST_F(EditLibraryFrmTest, ANewNumberOfASubFormKeepsItsItemsAndFields) {
  {
    // Form 102 is put among the master forms before the editor opens, so the number ABC changes to
    // is one the main tables hold.
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(102);
    forms.FieldByName("FormName").SetAsString("INVOICE");
    forms.Post();
    AddOwnItem();
  }
  TEditLibraryFrm editor;
  Table& forms = editor.SheetTable(TEditLibraryFrm::FormSheet);
  forms.First();
  forms.Edit();
  forms.FieldByName("FormNo").SetAsInteger(102);
  // Posting the sub-form takes its item from 101 to 102. An item left at 101 would drop out of the
  // list, which goes by name and number, and the count would be 0.
  forms.Post();
  Table& items = editor.SheetTable(TEditLibraryFrm::FormEntrySheet);
  ASSERT_EQ(items.RecordCount(), 1);
  EXPECT_EQ(items.FieldByName("FormNo").AsInteger(), 102);
  EXPECT_TRUE(editor.LibraryChanged);
}

// The navigator moves over the sub-forms to the last and back to the first.
TEST_F(EditLibraryFrmTest, TheNavigatorMovesOverTheSubForms) {
  // Two sub-forms are needed for the last row to differ from the first.
  WriteLibrary("TWO.DBL", {"ABC", "XYZ"});
  ASSERT_TRUE(ReadLibraryIntoFolder(Folder() + "TWO.DBL", Global.WorkLibraryPath));
  TEditLibraryFrm editor;
  Table& forms = editor.SheetTable(TEditLibraryFrm::FormSheet);
  editor.findChild<QToolButton*>("NavLast")->click();
  EXPECT_EQ(forms.FieldByName("FormName").AsString(), "XYZ");
  editor.findChild<QToolButton*>("NavFirst")->click();
  EXPECT_EQ(forms.FieldByName("FormName").AsString(), "ABC");
}

// Picking a body print mode on the 表單 page makes the options that mode
// allows available at once; a sub-form's list lacks the master-form items.
TEST_F(EditLibraryFrmTest, PickedPrintModeRulesTheSubFormOptions) {
  TEditLibraryFrm editor;
  ASSERT_NE(editor.OptionCListBox, nullptr);
  EXPECT_EQ(editor.OptionCListBox->count(), 26);
  auto* mode = editor.findChild<QComboBox*>("FormBodyPrintModeCBox");
  ASSERT_NE(mode, nullptr);
  // The codes are looked up under the master form's table, CB20, as the sub-form's box offers the
  // same list.
  const MasterFormCodeList& codes = MasterFormCodes("CB20", "BodyPrintMode");
  const auto pick = [&](const char* code) {
    const int item = MasterFormCodeItem(codes, code);
    ASSERT_GE(item, 0) << code;
    // Setting the index does not emit activated, which Qt keeps for a user's pick, so the signal
    // is sent by hand.
    mode->setCurrentIndex(item);
    emit mode->activated(item);
  };
  const auto available = [&](int item) {
    return (editor.OptionCListBox->item(item)->flags() & Qt::ItemIsEnabled) != 0;
  };
  pick("1");
  EXPECT_TRUE(available(1)) << "表身資料為空白行時則該行不印 with 多行";
  pick("3");
  EXPECT_FALSE(available(1));
  // The row holds the code "3" itself and not the position of its item in the box.
  EXPECT_EQ(editor.SheetTable(TEditLibraryFrm::FormSheet).FieldByName("BodyPrintMode").AsString(), "3");
}

}  // namespace
}  // namespace vyr
