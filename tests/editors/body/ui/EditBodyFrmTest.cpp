// The line-item editor offscreen over the starter import master form and a
// working set built from it: the user's column order, the form list, the
// status line, the rows the grid appends on Tab, the shared slots that
// loading another file closes, and the main window's I command.
#include "editors/body/ui/EditBodyFrm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

#include "common/Global.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/RoleFields.h"
#include "common/db/TableRepair.h"
#include "common/declaration/TariffNotes.h"
#include "common/files/FileHelpers.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyCommands.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/RefLookup.h"
#include "editors/body/SpecialWindows.h"
#include "editors/body/ui/ActiveEditor.h"
#include "formats/datafile/WorkTables.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/interaction/ui/QtClipboard.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "session/FormSEQUpgrade.h"
#include "session/datafile/DataFileLoading.h"
#include "session/workfiles/WorkFileHooks.h"
#include "shell/startup/StartupSettings.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class EditBodyFrmTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    FormClassFilter().clear();
    ProgramTest::TearDown();
  }
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    itemForm = Global.Roles.AF[0];
    ASSERT_GT(itemForm, 0);
  }

  void AddItems(int count) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    const std::string mark = Global.Roles.BodyField("IV00");
    for (int i = 1; i <= count; ++i) {
      item.Append();
      item.FieldByName(mark).SetAsString(std::to_string(i));
      item.Post();
    }
  }
  int StoredItemRows() {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    return item.RecordCount();
  }
  std::vector<std::string> GridFields(TEditBodyFrm& form) {
    std::vector<std::string> fields;
    for (const TMKGridColumn& column : form.findChild<TMKGrid*>("DataMKGrid")->Columns())
      fields.push_back(column.FieldName);
    return fields;
  }

  int itemForm = 0;
};

TEST_F(EditBodyFrmTest, TheStarterItemFormOpensInTheUsersColumnOrder) {
  UpgradeFormSEQTable();
  {
    Table seq("FormSEQ2", FormSEQFolder());
    seq.Open();
    seq.Append();
    seq.FieldByName("Type").SetAsString("I");
    seq.FieldByName("FormNo").SetAsInteger(itemForm);
    seq.FieldByName("FieldNo1").SetAsString("9,4,9,x,");
    seq.Post();
  }
  AddItems(3);
  Global.WorkFileSlots[0].FormNo = itemForm;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  ASSERT_EQ(form.Tables().CurrentForm().FormNo, itemForm);
  EXPECT_EQ(form.Tables().CurrentForm().BodyType, "I");
  const std::vector<std::string> fields = GridFields(form);
  ASSERT_GE(fields.size(), 3u);
  EXPECT_EQ(fields[0], "F9");
  EXPECT_EQ(fields[1], "F4");
  EXPECT_EQ(fields[2], "F1") << "a repeated field is shown once, then the form's others";

  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  ASSERT_GE(list->rowCount(), 1);
  EXPECT_EQ(list->item(list->currentRow(), 1)->text().toInt(), itemForm);
  EXPECT_FALSE(form.findChild<QComboBox*>("ClassCBox")->currentText().isEmpty());
  const QString status = form.findChild<QLabel*>("MessageLabel")->text();
  EXPECT_TRUE(status.startsWith(QStringLiteral("(第 1 行 / 共有 3 行) OVR (共有 "))) << status.toStdString();
}

// Insert in the grid switches the editor between overwriting and inserting,
// and the status line says which at once.
TEST_F(EditBodyFrmTest, InsertInTheGridShowsTheModeInTheStatusLine) {
  AddItems(1);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  auto* status = form.findChild<QLabel*>("MessageLabel");
  for (const char* mode : {" INS ", " OVR "}) {
    SCOPED_TRACE(mode);
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_TRUE(status->text().contains(QString::fromLatin1(mode))) << status->text().toStdString();
  }
}

TEST_F(EditBodyFrmTest, TabPastTheLastColumnWithFixedColumnsStoresNoEmptyRow) {
  Global.Settings.Switches["SetFixedColumn"] = true;
  AddItems(1);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  ASSERT_FALSE(form.ReadOnlyData);
  form.show();
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  EXPECT_EQ(form.focusWidget(), grid) << "typing goes to the items as the editor opens";
  ASSERT_EQ(grid->FixedCol(), 1);
  // Tab from the last column appends a row; Tab through the new, untouched
  // row and past its last column again.
  int last = static_cast<int>(grid->Columns().size()) - 1;
  while (last > 0 && !grid->Columns()[static_cast<std::size_t>(last)].Visible) --last;
  for (int pass = 0; pass < 2; ++pass) {
    grid->SetSelectedIndex(last);
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(form.Tables().Body()->State(), DataSetState::Insert) << pass;
  }
  QTest::keyClick(grid, Qt::Key_Up);
  EXPECT_EQ(StoredItemRows(), 1);
  EXPECT_TRUE(Global.WorkFileSaved) << "a dropped row is no change";
  form.close();
}

// A place found in the items goes to the declaration form when it shows the
// field, else to form 11200 when that one does; a field no form shows
// leaves the editor on the form and row it opened on.
TEST_F(EditBodyFrmTest, AJumpToAFieldTheItemFormLacksOpensForm11200) {
  AddItems(3);
  // An item field the declaration form does not show.
  int fieldNo = 0;
  {
    Table definitions("CB22", Global.WorkMainPath);
    Table formFields("CB24", Global.WorkMainPath);
    definitions.Open();
    formFields.Open();
    for (definitions.First(); !definitions.Eof() && fieldNo == 0; definitions.Next()) {
      const std::int64_t n = definitions.FieldByName("FieldNo").AsInteger();
      if (Trim(definitions.FieldByName("Type").AsString()) == "I" && n > 1 &&
          !formFields.Locate("FormNo;Type;FieldNo",
                             {Variant(static_cast<std::int64_t>(itemForm)), Variant("I"), Variant(n)}))
        fieldNo = static_cast<int>(n);
    }
    ASSERT_GT(fieldNo, 0);
    test::AddListedForm(11200, "FULL", "I");
    for (const int n : {1, fieldNo}) {
      formFields.Append();
      formFields.FieldByName("FormNo").SetAsInteger(11200);
      formFields.FieldByName("Type").SetAsString("I");
      formFields.FieldByName("FieldNo").SetAsInteger(n);
      formFields.FieldByName("SEQ").SetAsInteger(n == 1 ? 1 : 2);
      formFields.FieldByName("IsEdit").SetAsBoolean(true);
      formFields.Post();
    }
  }
  for (const bool held : {true, false}) {
    SCOPED_TRACE(held);
    TEditBodyFrm form;
    form.JumpBodyKind = 2;
    form.JumpRecNo = 2;
    form.JumpFieldNo = held ? fieldNo : 999;
    ASSERT_TRUE(form.LoadLayoutTables());
    const int openedForm = form.Tables().CurrentForm().FormNo;
    const int openedRow = form.Tables().Body()->RecNo();
    form.show();
    EXPECT_EQ(form.Tables().CurrentForm().FormNo, held ? 11200 : openedForm);
    EXPECT_EQ(form.Tables().Body()->RecNo(), held ? 2 : openedRow);
    auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
    if (held) {
      EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName,
                "F" + std::to_string(fieldNo));
    }
    form.close();
  }
}

// F7 hides the form list and names the form in the caption after the
// editor's name; F7 again shows the list and gives the caption back whole.
TEST_F(EditBodyFrmTest, HidingTheFormListNamesTheFormInTheCaption) {
  AddItems(1);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  const QString caption = form.windowTitle();
  ASSERT_TRUE(caption.startsWith(QString::fromUtf8("編輯表身資料 ("))) << caption.toStdString();
  auto* toggle = form.findChild<QAction*>("DoShowAndHideForm");
  ASSERT_NE(toggle, nullptr);
  toggle->trigger();
  EXPECT_FALSE(form.findChild<QWidget*>("BodyDBGridPanel")->isVisible());
  const QString named = QString::fromUtf8("編輯表身資料 [") + QString::number(itemForm) + " " +
                        QtFromBig5(Trim(form.Tables().CurrentForm().FormName)) + "]" + caption.mid(6);
  EXPECT_EQ(form.windowTitle(), named);
  toggle->trigger();
  EXPECT_TRUE(form.findChild<QWidget*>("BodyDBGridPanel")->isVisible());
  EXPECT_EQ(form.windowTitle(), caption);
  form.close();
}

// With SetFixedColumn the item column stays at the left only while the
// form's columns are wider than the grid.
TEST_F(EditBodyFrmTest, TheItemColumnIsFixedOnlyWhenTheColumnsDoNotFit) {
  Global.Settings.Switches["SetFixedColumn"] = true;
  AddItems(1);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  const int shown = form.Tables().CurrentForm().FormNo;
  for (const bool wide : {true, false}) {
    SCOPED_TRACE(wide);
    form.resize(wide ? form.ColumnsWidth() + 600 : 400, 500);
    QApplication::processEvents();
    ASSERT_TRUE(form.ShowForm(shown));
    EXPECT_EQ(grid->width() >= form.ColumnsWidth(), wide);
    EXPECT_EQ(grid->FixedCol(), wide ? 0 : 1);
  }
  form.close();
}

// A file the user may not change: the caption says so and no cell takes
// typing.
// Each body type keeps the row it was left on while the editor is open.
TEST_F(EditBodyFrmTest, ItemThenPackingThenItemComesBackToTheItemRow) {
  AddItems(4);
  const int packingForm = 99001;
  {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(packingForm);
    forms.FieldByName("FormName").SetAsString("PACKING");
    forms.FieldByName("FormType").SetAsString("P");
    forms.FieldByName("MasterForm").SetAsBoolean(true);
    forms.Post();
  }
  ASSERT_TRUE(TableExistsIn("Packing", Global.WorkDataPath));
  EditorTables tables;
  tables.Open();
  ASSERT_TRUE(tables.ShowForm(itemForm));
  tables.Body()->SetRecNo(3);
  ASSERT_TRUE(tables.ShowForm(packingForm));
  EXPECT_EQ(tables.Editor()->CurBodyType(), "P");
  EXPECT_EQ(tables.Editor()->RowMarkField(), Global.Roles.BodyField("PK00"));
  ASSERT_TRUE(tables.ShowForm(itemForm));
  EXPECT_EQ(tables.Editor()->CurBodyType(), "I");
  EXPECT_EQ(tables.Body()->RecNo(), 3);
}

// Reloading the tables (after the header editor or the file manager) keeps
// the body type and the row each body was left on; a form no longer listed
// gives way to the first listed form of the body type shown.
TEST_F(EditBodyFrmTest, AReloadKeepsTheBodyTypeAndTheRowOfEachBody) {
  const int packingForm = 99001;
  test::AddListedForm(packingForm, "ZZZ PACKING", "P");
  test::AddListedForm(99002, "AAA ITEMS", "I");
  AddItems(4);
  {
    Table packing("Packing", Global.WorkDataPath);
    packing.Open();
    for (int i = 1; i <= 3; ++i) {
      packing.Append();
      packing.FieldByName("F1").SetAsString(std::to_string(i));
      packing.Post();
    }
  }
  Global.WorkFileSlots[0].FormNo = itemForm;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  const auto show = [list](int formNo) {
    for (int row = 0; row < list->rowCount(); ++row)
      if (list->item(row, 1)->data(Qt::UserRole).toInt() == formNo) return list->setCurrentCell(row, 0);
    FAIL() << "form " << formNo << " is not listed";
  };
  show(packingForm);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "P");
  form.Tables().Body()->SetRecNo(2);
  show(itemForm);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "I");
  form.Tables().Body()->SetRecNo(3);
  show(packingForm);
  ASSERT_EQ(form.Tables().Body()->RecNo(), 2);
  ASSERT_NE(list->item(0, 1)->data(Qt::UserRole).toInt(), packingForm)
      << "the packing form is not listed first";

  Global.WorkFileSlots[0].FormNo = 99999;
  ASSERT_TRUE(form.LoadLayoutTables());
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, packingForm);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 2);
  show(itemForm);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
}

// A click on the form list's titles turns it between name first in name
// order and number first in number order; the form shown stays selected.
TEST_F(EditBodyFrmTest, TheFormListTitleTurnsBetweenNameAndNumberOrder) {
  test::AddListedForm(99901, "ZZZ", "I");
  test::AddListedForm(99902, "AAA", "I");
  AddItems(1);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  const auto rowOf = [list](int formNo) {
    for (int row = 0; row < list->rowCount(); ++row)
      if (list->item(row, 1)->data(Qt::UserRole).toInt() == formNo) return row;
    return -1;
  };
  const auto numbersAscending = [list] {
    for (int row = 1; row < list->rowCount(); ++row)
      if (list->item(row - 1, 1)->data(Qt::UserRole).toInt() > list->item(row, 1)->data(Qt::UserRole).toInt())
        return false;
    return true;
  };
  const int shown = form.Tables().CurrentForm().FormNo;
  EXPECT_LT(rowOf(99902), rowOf(99901)) << "AAA before ZZZ by name";
  EXPECT_EQ(list->horizontalHeader()->visualIndex(0), 0);
  list->horizontalHeader()->sectionClicked(0);
  EXPECT_GT(rowOf(99902), rowOf(99901));
  EXPECT_TRUE(numbersAscending());
  EXPECT_EQ(list->horizontalHeader()->visualIndex(1), 0) << "the number comes first";
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, shown);
  EXPECT_EQ(list->item(list->currentRow(), 1)->data(Qt::UserRole).toInt(), shown);
  list->horizontalHeader()->sectionClicked(1);
  EXPECT_LT(rowOf(99902), rowOf(99901));
  EXPECT_EQ(list->horizontalHeader()->visualIndex(0), 0);
}

// The switch pairs come from the master form's codes: a missing code is
// off with parameter -1, a suspended one is not active.
TEST_F(EditBodyFrmTest, TheSwitchPairsAreReadWhenTheTablesOpen) {
  test::SetStarterSwitch("FI23", 7, true);
  if (HasFatalFailure()) return;
  EditorTables tables;
  tables.Open();
  EXPECT_EQ(tables.Switches().Parameter("FI23"), 7);
  EXPECT_TRUE(tables.Switches().Active("FI23"));
  EXPECT_EQ(tables.Switches().Parameter("FI99X"), -1);
  EXPECT_FALSE(tables.Switches().Active("FI99X"));
  Global.SuspendFormular = "FI23";
  EXPECT_FALSE(tables.Switches().Active("FI23"));
  ASSERT_TRUE(tables.ShowForm(itemForm));
  EXPECT_EQ(tables.Editor()->Switches.Parameter("FI23"), 7);
}

// Hiding a column writes the Hide flags of the form's fields into the data
// file's definitions; showing all clears them; the fixed item column may
// not be hidden.
TEST_F(EditBodyFrmTest, HidingAColumnIsKeptInTheFilesFieldDefinitions) {
  AddItems(2);
  EditorTables tables;
  tables.Open();
  ASSERT_TRUE(tables.ShowForm(itemForm));
  tables.Body()->SetRecNo(2);
  ASSERT_GE(tables.Columns().size(), 4u);
  const LayoutColumn hidden = tables.Columns()[2];
  EXPECT_EQ(tables.HideFieldColumn(hidden.Field, 0), "");
  EXPECT_TRUE(tables.Columns()[2].Hidden);
  EXPECT_EQ(tables.Body()->RecNo(), 1);
  auto hideFlag = [](int fieldNo) {
    Table cb22d("CB22D", Global.WorkDataPath);
    cb22d.Open();
    if (!cb22d.Locate("Type;FieldNo", {Variant("I"), Variant(static_cast<std::int64_t>(fieldNo))})) return -1;
    return cb22d.FieldByName("Hide").AsBoolean() ? 1 : 0;
  };
  EXPECT_EQ(hideFlag(hidden.FieldNo), 1);
  EXPECT_EQ(hideFlag(tables.Columns()[3].FieldNo), 0);
  // The next layout of the form keeps the column hidden.
  ASSERT_TRUE(tables.ShowForm(itemForm));
  EXPECT_TRUE(tables.Columns()[2].Hidden);
  EXPECT_EQ(tables.HideFieldColumn("", 99), "");
  EXPECT_EQ(hideFlag(hidden.FieldNo), 0);
  tables.FixedColumn = true;
  ASSERT_TRUE(tables.ShowForm(itemForm));
  EXPECT_FALSE(tables.HideFieldColumn("F1", 0).empty());
  EXPECT_EQ(tables.Columns()[1].Field, "F1");
  EXPECT_FALSE(tables.Columns()[1].Hidden);
  // Hiding stops at three columns shown, and so does showing them all by a
  // count; the menu's "show all" (mode 99) is never refused.
  std::string refusal;
  for (std::size_t i = 2; i < tables.Columns().size() && refusal.empty(); ++i)
    refusal = tables.HideFieldColumn(tables.Columns()[i].Field, 0);
  EXPECT_EQ(refusal, "固定項次時可顯示的欄位不可少於 3 個 !"_b5);
  EXPECT_EQ(tables.HideFieldColumn("", 1), refusal);
  EXPECT_EQ(tables.HideFieldColumn("", 99), "");
  EXPECT_FALSE(tables.Columns().back().Hidden);
  EXPECT_TRUE(tables.Columns().front().Hidden) << "the fixed copy of the item column";
}

// With the columns hidden per form, a hidden column is written into the
// user's order of the form and stays hidden at the next layout; showing
// them all clears it.
TEST_F(EditBodyFrmTest, WithHidingPerFormAHiddenColumnStaysHidden) {
  UpgradeFormSEQTable();
  AddItems(1);
  EditorTables tables;
  tables.Open();
  tables.HideByForm = true;
  ASSERT_TRUE(tables.ShowForm(itemForm));
  ASSERT_GE(tables.Columns().size(), 4u);
  const LayoutColumn hidden = tables.Columns()[2];
  EXPECT_EQ(tables.HideFieldColumn(hidden.Field, 0), "");
  {
    Table seq("FormSEQ2", FormSEQFolder());
    seq.Open();
    ASSERT_TRUE(seq.Locate("Type;FormNo", {Variant("I"), Variant(static_cast<std::int64_t>(itemForm))}));
    EXPECT_EQ(seq.FieldByName("HideNo1").AsString(), std::to_string(hidden.FieldNo) + ",");
  }
  ASSERT_TRUE(tables.ShowForm(itemForm));
  EXPECT_TRUE(tables.Columns()[2].Hidden);
  EXPECT_EQ(tables.HideFieldColumn("", 99), "");
  ASSERT_TRUE(tables.ShowForm(itemForm));
  EXPECT_FALSE(tables.Columns()[2].Hidden);
}

// The settings of the editor: the font chosen in its dialog, the paste
// option, the Enter direction on the status line, the ESC label and the
// progress bar that a long command drives through the core editor.
TEST_F(EditBodyFrmTest, FontPasteOptionEnterDirectionEscLabelAndProgress) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::ChooseFont, [](FontDialog& d) {
    d.Name = "DejaVu Sans Mono";
    d.Size = 16;
    return kDialogOK;
  });
  Global.Settings.Switches["JumpWithEnterKey"] = true;
  AddItems(12);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  form.findChild<QPushButton*>("SelectFontBtn")->click();
  EXPECT_EQ(grid->font().family(), QStringLiteral("DejaVu Sans Mono"));
  EXPECT_EQ(grid->font().pointSize(), 12) << "the size is cut to 12";
  ASSERT_FALSE(form.findChildren<QLineEdit*>().isEmpty());
  for (const QLineEdit* edit : form.findChildren<QLineEdit*>()) {
    EXPECT_EQ(edit->font().family(), QStringLiteral("DejaVu Sans Mono")) << edit->objectName().toStdString();
    EXPECT_EQ(edit->font().pointSize(), 12) << edit->objectName().toStdString();
  }

  auto* copyNotWrap = form.findChild<QAction*>("CopyNotWrapMenuItem");
  ASSERT_NE(copyNotWrap, nullptr);
  copyNotWrap->trigger();
  EXPECT_TRUE(Global.Settings.On("CopyNotWrap"));
  EXPECT_TRUE(copyNotWrap->isChecked());

  auto* status = form.findChild<QLabel*>("MessageLabel");
  EXPECT_TRUE(status->text().endsWith(QStringLiteral(" [水平]"))) << status->text().toStdString();
  QTest::mouseClick(status, Qt::LeftButton);
  EXPECT_TRUE(status->text().endsWith(QStringLiteral(" [垂直]"))) << status->text().toStdString();

  auto* esc = form.findChild<QLabel*>("ESCCmdLabel");
  form.show();
  form.EscCommandPending = true;
  form.EscCount = 3;
  form.ShowEscCommandKey('D');
  EXPECT_TRUE(esc->isVisible());
  EXPECT_EQ(esc->text(), QStringLiteral("ESC 3 D "));
  form.EscCommandPending = false;
  form.ShowEscCommandKey();
  EXPECT_FALSE(esc->isVisible());

  auto* bar = form.findChild<QProgressBar*>("ProgressBar");
  form.Tables().Editor()->ShowProgress(5, 20);
  EXPECT_TRUE(bar->isVisible());
  EXPECT_FALSE(status->isVisible());
  EXPECT_EQ(bar->value(), 5);
  form.Tables().Editor()->ShowProgress(0, 0);
  EXPECT_FALSE(bar->isVisible());
  EXPECT_TRUE(status->isVisible());
  form.close();
}

// A class chosen before that lists no form any more is forgotten; loading
// another data file re-arms the editor's reminders.
TEST_F(EditBodyFrmTest, AClassThatListsNoFormIsForgottenAndNewFilesRemindAgain) {
  AddItems(1);
  FormClassFilter() = "NO SUCH CLASS";
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  EXPECT_EQ(FormClassFilter(), "");
  EXPECT_EQ(form.findChild<QComboBox*>("ClassCBox")->currentIndex(), 0);
  EXPECT_GE(form.findChild<QTableWidget*>("FormNoDBGrid")->rowCount(), 1);

  test::ScopedHooks hooks;
  hooks.Install(&WorkFileHooks::OpenBodyEditor, nullptr);
  hooks.Install(&DataFileLoadingHooks::RearmItemEditorReminders, nullptr);
  hooks.Install(&BodyToolHooks::ShowMemo, nullptr);
  // Everything the installer below sets goes back to its default afterwards.
  hooks.Install(&BodyToolHooks::LookupRefDB, nullptr);
  hooks.Install(&BodyToolHooks::BlankRows, nullptr);
  hooks.Install(&BodyToolHooks::ItemCopies, nullptr);
  hooks.Install(&BodyToolHooks::OpenEntryEditor, nullptr);
  hooks.Install(&BodyToolHooks::OpenLogicalCheck, nullptr);
  hooks.Install(&BodyLookupHooks::PickReference, nullptr);
  InstallEditBodyForms();
  TariffNotes().LastCode = "8703231900";
  InstalledDataFileLoadingHooks().RearmItemEditorReminders();
  EXPECT_EQ(TariffNotes().LastCode, "");
  // Long lists of problems open the memo viewer.
  std::string shown;
  QTimer::singleShot(0, [&shown] {
    if (QWidget* dialog = QApplication::activeModalWidget()) {
      shown = dialog->windowTitle().toStdString();
      dialog->close();
    }
  });
  ShowRequiredFieldProblems(std::vector<std::string>(13, "F3"));
  EXPECT_EQ(shown, "有問題的必要欄位");
}

// Hiding the fixed item column is refused with a message; another column
// hides and the focus moves on to the next one shown. Showing them all from
// the menu drops a marked field block (a row block stays) and goes to the
// first column, or with the item column fixed leaves the cursor where it was.
TEST_F(EditBodyFrmTest, HidingColumnsInTheGrid) {
  AddItems(2);
  struct Case {
    bool fixedColumn;
    int blockMode;
    bool blockKept;
    int selectedAfter;  // -1: the column selected before
  } cases[] = {
      {true, 1, false, -1},
      {true, 0, true, -1},
      {false, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fixedColumn) + " block mode " + std::to_string(c.blockMode));
    Global.Settings.Switches["SetFixedColumn"] = c.fixedColumn;
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
    ASSERT_GE(grid->Columns().size(), 5u);
    if (c.fixedColumn) {
      const std::size_t shown = ui->Messages().size();
      form.HideFieldColumn("F1", 0);
      ASSERT_EQ(ui->Messages().size(), shown + 1);
      EXPECT_EQ(ui->Texts().back(), "固定項次時不可隱藏第一欄 !");
    }
    const std::string hidden = grid->Columns()[2].FieldName;
    grid->SetSelectedIndex(2);
    form.HideFieldColumn(hidden, 0);
    EXPECT_FALSE(grid->Columns()[2].Visible);
    EXPECT_EQ(grid->SelectedIndex(), 3);
    BodyEditor& editor = *form.Tables().Editor();
    editor.BlockStart = 1;
    editor.BlockEnd = 2;
    editor.BlockMode = c.blockMode;
    editor.BlockFields = {grid->Columns()[3].FieldName, grid->Columns()[4].FieldName};
    grid->SetSelectedIndex(4);
    form.findChild<QAction*>("ShowAllField")->trigger();
    EXPECT_TRUE(grid->Columns()[2].Visible);
    EXPECT_EQ(editor.BlockStart, c.blockKept ? 1 : -1);
    EXPECT_EQ(editor.BlockMode, c.blockKept ? c.blockMode : 0);
    EXPECT_EQ(grid->SelectedIndex(), c.selectedAfter < 0 ? 4 : c.selectedAfter);
  }
}

// The advanced transfer works on copies in the source folder: cancelled it
// leaves the work tables as they were, on OK the copies come back.
TEST_F(EditBodyFrmTest, TheAdvancedTransferWorksOnCopiesOfTheBodies) {
  Global.WorkSourcePath = Folder() + "source/";
  std::filesystem::create_directories(ToFsPath(Global.WorkSourcePath));
  AddItems(2);
  EditorTables tables;
  tables.Open();
  ASSERT_TRUE(tables.ShowForm(itemForm));
  tables.Body()->SetRecNo(2);
  test::ScopedHooks hooks;
  const std::string mark = Global.Roles.BodyField("IV00");
  bool accept = false;
  hooks.Install(&BodyToolHooks::AdvancedTransfer, [&](AdvancedTransferDialog& d) {
    Table copy("Item", d.SourceFolder);
    copy.Open();
    copy.Append();
    copy.FieldByName(mark).SetAsString("3");
    copy.Post();
    return accept ? kDialogOK : kDialogCancel;
  });
  Global.WorkFileSlots[0].Modified = false;
  EXPECT_FALSE(tables.AdvancedTransfer());
  EXPECT_EQ(StoredItemRows(), 2);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  EXPECT_FALSE(TableExistsIn("Item", Global.WorkSourcePath)) << "the source folder is emptied";
  accept = true;
  EXPECT_TRUE(tables.AdvancedTransfer());
  EXPECT_EQ(tables.Body()->RecordCount(), 3);
  EXPECT_EQ(tables.Body()->RecNo(), 2);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
}

// The grid's commands reach the installed tools with the editor.
TEST_F(EditBodyFrmTest, TheGridsCommandsReachTheirTools) {
  AddItems(1);
  test::ScopedHooks hooks;
  std::vector<std::string> calls;
  hooks.Install(&BodyToolHooks::WriteBackToRefDB,
                [&calls](BodyEditor&, bool all) { calls.push_back(all ? "write all" : "write row"); });
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.findChild<QAction*>("WriteBackupMenuItem")->trigger();
  form.findChild<QAction*>("BatchWriteBackupMenuItem")->trigger();
  EXPECT_EQ(calls, (std::vector<std::string>{"write row", "write all"}));
  form.findChild<QAction*>("PartLookUp_Ctrl_D")->trigger();
  EXPECT_TRUE(ui->Messages().empty()) << "no lookup installed, nothing said";
}

// The required-field check of the menu reads the body the editor shows: the
// other forms' body with its own rows, and the item body with the value
// just typed into the current row.
TEST_F(EditBodyFrmTest, TheRequiredFieldCheckReadsTheBodyShown) {
  const int otherForm = 99003;
  test::AddListedForm(otherForm, "OTHER", "T");
  {
    Table cb24("CB24", Global.WorkMainPath);
    cb24.Open();
    for (const int fieldNo : {1, 4}) {
      cb24.Append();
      cb24.FieldByName("FormNo").SetAsInteger(otherForm);
      cb24.FieldByName("Type").SetAsString("T");
      cb24.FieldByName("FieldNo").SetAsInteger(fieldNo);
      cb24.FieldByName("SEQ").SetAsInteger(fieldNo);
      cb24.FieldByName("FieldName").SetAsString(fieldNo == 4 ? "品名"_b5 : "項次"_b5);
      cb24.FieldByName("IsM").SetAsBoolean(fieldNo == 4);
      cb24.Post();
    }
    ASSERT_TRUE(cb24.Locate("FormNo;Type;FieldNo", {Variant(static_cast<std::int64_t>(itemForm)),
                                                    Variant("I"), Variant(std::int64_t{4})}));
    cb24.Edit();
    cb24.FieldByName("IsM").SetAsBoolean(true);
    cb24.FieldByName("FieldName").SetAsString("品名"_b5);
    cb24.Post();
  }
  {
    // The other forms' body gets an item and a description column.
    Table cb22("CB22", Global.WorkMainPath);
    cb22.Open();
    for (const int fieldNo : {1, 4}) {
      cb22.Append();
      cb22.FieldByName("Type").SetAsString("T");
      cb22.FieldByName("FieldNo").SetAsInteger(fieldNo);
      cb22.FieldByName("FieldName").SetAsString(fieldNo == 4 ? "品名"_b5 : "項次"_b5);
      cb22.FieldByName("FieldLength").SetAsInteger(20);
      cb22.FieldByName("Attribute").SetAsString("X");
      cb22.Post();
    }
  }
  ASSERT_TRUE(datafile::BuildWorkTables(Global.WorkDataPath, Global.WorkMainPath, false, false));
  AddItems(1);
  {
    Table other("Body", Global.WorkDataPath);
    other.Open();
    for (const auto& [mark, description] : {std::pair{"7", "NUTS"}, std::pair{"8", ""}}) {
      other.Append();
      other.FieldByName("F1").SetAsString(mark);
      other.FieldByName("F4").SetAsString(description);
      other.Post();
    }
  }
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  ASSERT_TRUE(form.ShowForm(otherForm));
  form.findChild<QAction*>("CheckMustFieldMenuItem")->trigger();
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_EQ(ui->Texts().back(), "表身第 8 項 [品名] 必須要有資料。");

  ASSERT_TRUE(form.ShowForm(itemForm));
  form.Tables().Body()->SetRecNo(1);
  form.Tables().Body()->Edit();
  form.Tables().Body()->FieldByName("F4").SetAsString("BOLTS");
  form.findChild<QAction*>("CheckMustFieldMenuItem")->trigger();
  EXPECT_EQ(ui->Texts().back(), "檢查完畢，必要欄位沒有問題。");
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// Commands whose windows are not installed are greyed with the reason in
// their hint, and their keys say it; installed, they are there to use.
TEST_F(EditBodyFrmTest, CommandsWithoutTheirWindowsAreGreyedWithTheReason) {
  AddItems(1);
  const std::pair<const char*, const char*> commands[] = {
      {"pMenuDoIPTransfer", "資料互傳"},
      {"pMenuAdvanceIPTransfer", "進階資料互傳"},
      {"InputCarNoMenuItem", "車輛車身號碼"},
      {"InputCarDataSBtn", "車輛報單資料"},
      {"DoSwitchDBD", "開啟及關閉副檔"},
      {"SelectFontMenuItem", "選擇編輯區的字體"},
      {"DispatchNetWeightMenuItem", "分攤報單淨重"},
      {"AddNetWToApp", "相加裝箱單淨重至報單"},
      {"PakgCNo2ECFA", "傳裝箱單箱號至產證"},
      {"DispatchCCCodeMenuItem", "設定報單細項稅則"},
      {"DeleteItem", "刪除資料視窗"},
      {"FillSEQ", "產生連續數值"},
      {"SetCartonNo", "產生連續箱號"},
      {"SMenuCartonNo", "重編箱號"},
      {"BreakDownReport", "製作 Break Down"},
      {"CombineForm", "合併"},
  };
  {
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    for (const auto& [name, caption] : commands) {
      const QAction* action = form.findChild<QAction*>(name);
      ASSERT_NE(action, nullptr) << name;
      EXPECT_FALSE(action->isEnabled()) << name;
      EXPECT_EQ(action->toolTip().toStdString(), std::string("「") + caption + "」尚未提供，目前不能使用。");
    }
    const QPushButton* font = form.findChild<QPushButton*>("SelectFontBtn");
    EXPECT_FALSE(font->isEnabled());
    EXPECT_EQ(font->toolTip().toStdString(), "「字體」尚未提供，目前不能使用。");
    form.findChild<QAction*>("TransferKeyAltT")->trigger();
    form.findChild<QAction*>("DoSwitchDBDKey")->trigger();
    EXPECT_EQ(ui->Texts(), (std::vector<std::string>{"「資料互傳」尚未提供，目前不能使用。",
                                                     "「開啟及關閉副檔」尚未提供，目前不能使用。"}));
  }
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::TransferInvoicePacking, [](BodyEditor&) { return true; });
  hooks.Install(&BodyToolHooks::AdvancedTransfer, [](AdvancedTransferDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::VehicleNumbers, [](VehicleNumbersDialog&) { return kDialogCancel; });
  hooks.Install(&SpecialWindowHooks::CarDataWindowOf,
                [](const std::string&) { return std::unique_ptr<CarDataWindow>(); });
  hooks.Install(&BodyToolHooks::ChooseWorkFileSlot, [] { return -1; });
  hooks.Install(&BodyToolHooks::ChooseFont, [](FontDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::DispatchNetWeight, [](NetWeightApportionDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::SumNetWeight, [](PackingToolDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::TransPakgCNo2ECFA, [](PackingToolDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::DispatchCCCode, [](DetailTariffDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::BodyDelete, [](BodyDeleteDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::FillSequence, [](FillSequenceDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::SetCartonNumbers, [](SetCartonDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::RenumberCartons, [](RenumberCartonsDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::BreakDown, [](BreakDownDialog&) { return kDialogCancel; });
  hooks.Install(&BodyToolHooks::CombineForms, [](CombineFormsDialog&) { return kDialogCancel; });
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  // The carton commands are the packing list's: on the item body they are
  // hidden, and so not to be triggered, though installed.
  for (const auto& [name, caption] : commands) {
    const QAction* action = form.findChild<QAction*>(name);
    EXPECT_FALSE(IsCommandUnbuilt(action)) << name;
    EXPECT_EQ(action->isEnabled(), action->isVisible()) << name;
  }
  EXPECT_FALSE(form.findChild<QAction*>("SetCartonNo")->isVisible());
  EXPECT_TRUE(form.findChild<QPushButton*>("SelectFontBtn")->isEnabled());
}

// Every change of the body marks the file changed and, by FI43, the sum
// needed before saving.
TEST_F(EditBodyFrmTest, ChangesOfTheBodyAskForTheSumByFI43) {
  test::SetStarterSwitch("FI43", 61, true);
  if (HasFatalFailure()) return;
  AddItems(1);
  EditorTables tables;
  tables.Open();
  ASSERT_TRUE(tables.ShowForm(itemForm));
  Global.WorkFileSlots[0].Modified = false;
  EXPECT_FALSE(tables.SumNeeded);
  tables.Editor()->SetFieldText(Global.Roles.BodyField("IV00"), "7");
  EXPECT_TRUE(tables.SumNeeded);
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
}

// The form takes the desktop's clipboard text as its own clipboard when it
// opens.
TEST_F(EditBodyFrmTest, TheClipboardTextBecomesTheEditorsOwn) {
  InstallClipboard(std::make_shared<QtClipboard>());
  QApplication::clipboard()->setText(QStringLiteral("A\tB\nC"));
  TEditBodyFrm form;
  EXPECT_EQ(form.ClipboardKind, 3);
  EXPECT_EQ(form.OwnClipboard, (std::vector<std::string>{"A\tB", "C"}));
  EXPECT_EQ(form.ClipboardTextLength, 8);
  QApplication::clipboard()->clear();
  InstallClipboard(nullptr);
}

// The description column titles itself with the file's jumper ruler.
TEST_F(EditBodyFrmTest, TheJumperRulerOfTheDescriptionColumn) {
  AddItems(1);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  const std::string description = Global.Roles.BodyField("IV03");
  int column = -1;
  for (std::size_t i = 0; i < grid->Columns().size(); ++i)
    if (grid->Columns()[i].FieldName == description) column = static_cast<int>(i);
  ASSERT_GE(column, 0);
  const std::string title = grid->Columns()[static_cast<std::size_t>(column)].Title;
  grid->SetSelectedIndex(column);
  Global.WorkFileSlots[0].Modified = false;
  EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(column)].TitleAlignment, Qt::AlignHCenter);
  form.ToggleJumperAtCursor(4);
  EXPECT_EQ(TrimRight(grid->Columns()[static_cast<std::size_t>(column)].Title), "   ^");
  EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(column)].TitleAlignment, Qt::AlignLeft)
      << "the ruler is shown from the left";
  EXPECT_EQ(Global.ItemJumper.substr(0, 5), "   ^ ");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  form.ToggleJumperAtCursor(4);
  EXPECT_EQ(grid->Columns()[static_cast<std::size_t>(column)].Title, title);
}

TEST_F(EditBodyFrmTest, TheTotalBlocksRuleLinesShowEmptyOnTheDeclarationScreens) {
  const std::string mark = Global.Roles.BodyField("IV00");
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    const int size = item.FieldByName("F8").Size();
    ASSERT_GT(size, 0);
    for (const char* rowMark : {"1", "T", "S"}) {
      item.Append();
      item.FieldByName(mark).SetAsString(rowMark);
      item.FieldByName("F8").SetAsString(std::string(static_cast<std::size_t>(size), '-'));
      item.Post();
    }
    item.Append();  // a total row whose amount is no rule line
    item.FieldByName(mark).SetAsString("T");
    item.FieldByName("F8").SetAsString("12");
    item.Post();
  }
  Global.EditBodyFixForm = true;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  ASSERT_TRUE(form.DeclarationScreen);
  ASSERT_TRUE(form.Tables().ShowsTotalRowDisplay("F8"));
  EXPECT_FALSE(form.Tables().ShowsTotalRowDisplay(mark));
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  int column = -1;
  for (std::size_t i = 0; i < grid->Columns().size(); ++i)
    if (grid->Columns()[i].FieldName == "F8") column = static_cast<int>(i);
  ASSERT_GE(column, 0);
  std::vector<std::string> shown;
  for (int row = 0; row < 4; ++row)
    shown.push_back(
        TrimRight(Utf16ToBig5(grid->model()->index(row, column).data().toString().toStdU16String())));
  EXPECT_FALSE(shown[0].empty()) << "an item row shows its dashes";
  EXPECT_EQ(shown[1], "");
  EXPECT_EQ(shown[2], "");
  EXPECT_EQ(shown[3], "12");
  // The plain grid shows every rule line.
  form.DeclarationScreen = false;
  EXPECT_FALSE(Utf16ToBig5(grid->model()->index(1, column).data().toString().toStdU16String()).empty());
}

TEST_F(EditBodyFrmTest, TheSchemesColoursAndTheButtonPanelWidths) {
  Global.BodyFormGridColor = 0x0000FF;  // platform colour numbers: blue, green, red bytes reversed
  Global.BodyDataGridColor = 0x00FF00;
  Global.BodyHasItemNoColor = 0xFF0000;
  Global.BodyBaseColor = 0x808080;
  Global.BodyButtonColor = 0x00FFFF;
  Global.SysHintColor = 0xFFFF00;
  Global.SysEditColor = 0xFF00FF;
  {
    TEditBodyFrm form;
    for (const char* panel : {"TopPanel", "CCCodePanel"})
      EXPECT_EQ(form.findChild<QWidget*>(panel)->palette().color(QPalette::Window), QColor(Qt::blue))
          << panel;
    EXPECT_EQ(form.findChild<QWidget*>("CCCodeHintPanel")->palette().color(QPalette::Window),
              QColor(Qt::cyan));
    for (const char* control : {"CCCode01Edit", "HintLBox", "CCCodeHintLBox"})
      EXPECT_EQ(form.findChild<QWidget*>(control)->palette().color(QPalette::Base), QColor(Qt::magenta))
          << control;
    EXPECT_EQ(form.findChild<QWidget*>("PreviewSBtn")->palette().color(QPalette::Button), QColor(Qt::yellow));
    EXPECT_EQ(form.findChild<QTableWidget*>("FormNoDBGrid")->palette().color(QPalette::Base),
              QColor(Qt::red));
    EXPECT_EQ(form.findChild<TMKGrid*>("DataMKGrid")->palette().color(QPalette::Base), QColor(Qt::green));
    auto* listPanel = form.findChild<QWidget*>("BodyDBGridPanel");
    EXPECT_EQ(listPanel->palette().color(QPalette::Window), QColor(Qt::blue));
    EXPECT_TRUE(listPanel->autoFillBackground());
    EXPECT_EQ(form.findChild<QWidget*>("MessagePanel")->palette().color(QPalette::Window),
              QColor(0x80, 0x80, 0x80));
    auto* exit = form.findChild<QPushButton*>("ExitSBtn");
    EXPECT_EQ(exit->text(), QStringLiteral("回主選單"));
    EXPECT_EQ(exit->width(), 70);
  }
  // With the file manager's button the panels are narrower and the captions shorter.
  Global.Settings.Switches["DataEditFileMgr"] = true;
  TEditBodyFrm form;
  auto* exit = form.findChild<QPushButton*>("ExitSBtn");
  EXPECT_EQ(exit->text(), QStringLiteral("主選單"));
  EXPECT_EQ(exit->width(), 51);
}

TEST_F(EditBodyFrmTest, AReadOnlyFileShowsReadOnly) {
  Global.WorkFileSlots[0].ReadOnlySetting = true;
  AddItems(1);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  EXPECT_TRUE(form.ReadOnlyData);
  EXPECT_TRUE(form.windowTitle().contains(QStringLiteral("<設定唯讀>"))) << form.windowTitle().toStdString();
  auto* grid = form.findChild<TMKGrid*>("DataMKGrid");
  for (const TMKGridColumn& column : grid->Columns()) EXPECT_TRUE(column.ReadOnly) << column.FieldName;
  EXPECT_TRUE(form.Tables().Editor()->ReadOnlyData);
}

// The grid screen's navigator: the four moves always; Delete, Post and
// Refresh besides on a writable file on a screen wider than 800 pixels. The
// symbol button is greyed on a read-only file.
TEST_F(EditBodyFrmTest, TheGridScreensNavigatorAndSymbolButton) {
  AddItems(3);
  struct Case {
    bool readOnly;
    int screenWidth;
    bool extras;
  } cases[] = {{false, 1024, true}, {false, 800, false}, {true, 1024, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.readOnly << " " << c.screenWidth);
    InstallScreenWidthHook([width = c.screenWidth] { return width; });
    Global.WorkFileSlots[0].ReadOnlySetting = c.readOnly;
    TEditBodyFrm form;
    ASSERT_TRUE(form.LoadLayoutTables());
    auto* navigator = form.findChild<QWidget*>("DataNavigator");
    ASSERT_NE(navigator, nullptr);
    const auto shown = [navigator](const char* name) {
      const auto* button = navigator->findChild<QPushButton*>(name);
      return button != nullptr && !button->isHidden();
    };
    for (const char* move : {"NavFirst", "NavPrior", "NavNext", "NavLast"}) EXPECT_TRUE(shown(move)) << move;
    for (const char* extra : {"NavDelete", "NavPost", "NavRefresh"})
      EXPECT_EQ(shown(extra), c.extras) << extra;
    EXPECT_EQ(form.findChild<QPushButton*>("CharMapSBtn")->isEnabled(), !c.readOnly);
    if (!c.extras) continue;
    DataSet* body = form.Tables().Body();
    navigator->findChild<QPushButton*>("NavNext")->click();
    EXPECT_EQ(body->RecNo(), 2);
    navigator->findChild<QPushButton*>("NavLast")->click();
    EXPECT_EQ(body->RecNo(), 3);
    ui->Answer(mrYes);
    navigator->findChild<QPushButton*>("NavDelete")->click();
    EXPECT_EQ(body->RecordCount(), 2);
    Global.WorkFileSlots[0].Modified = false;
  }
  InstallScreenWidthHook({});
}

TEST_F(EditBodyFrmTest, LoadingAnotherFileClosesTheEditorsDatasets) {
  AddItems(2);
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  ASSERT_TRUE(form.Tables().Body()->Active());
  EXPECT_TRUE(Global.SharedEditorDatasets[0]);
  CloseSharedTables();
  EXPECT_FALSE(form.Tables().Body()->Active());
  EXPECT_FALSE(form.Tables().Entry()->Active());
  // Closing the editor afterwards empties the slots again.
  form.close();
  for (const auto& slot : Global.SharedEditorDatasets) EXPECT_FALSE(slot);
}

// Cancel keeps the editor open; Yes saves, closes it and keeps its place
// for the next opening.
TEST_F(EditBodyFrmTest, TheExitButtonAsksAndRemembersThePlace) {
  test::ScopedHooks hooks;
  hooks.Install(&DataFileHooks::WriteDBDFile, [](const std::string&, const std::string&, bool, bool, bool,
                                                 bool, bool, bool) { return true; });
  AddItems(3);
  Global.WorkFileSlots[0].Modified = true;
  TEditBodyFrm form;
  ASSERT_TRUE(form.LoadLayoutTables());
  form.show();
  form.Tables().Body()->SetRecNo(2);
  ui->Answer(mrCancel);
  form.ExitSBtnClick();
  EXPECT_TRUE(form.isVisible());
  ui->Answer(mrYes);
  // The items hold nothing but their numbers: the save names them first.
  ui->Answer(mrYes);
  form.ExitSBtnClick();
  EXPECT_NE(ui->Texts().back().find("Item 第 3 行，項次 3"), std::string::npos) << ui->Texts().back();
  EXPECT_FALSE(form.isVisible());
  EXPECT_TRUE(form.ReturnToMainMenu);
  EXPECT_EQ(Global.WorkFileSlots[0].FormNo, itemForm);
  EXPECT_EQ(Global.WorkFileSlots[0].BodyRow, 2);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
}

TEST_F(EditBodyFrmTest, ButtonIOpensTheEditorForTheOpenDataFile) {
  test::ScopedHooks hooks;
  hooks.Install(&WorkFileHooks::OpenBodyEditor,
                [](int kind, int row, int field) { RunEditBodyForm(kind, row, field); });
  AddItems(1);
  TVYRFrm window;
  window.State().TableNameLabel = "VYRIStarter";
  Global.OpenDataBareName = "A1";
  Global.LoggedIn = true;
  window.DrawState();
  // The editor closes itself as soon as it shows; its caption is kept.
  std::vector<std::string> shown;
  const auto closeWhenShown = [&shown] {
    QTimer::singleShot(0, [&shown] {
      QWidget* dialog = QApplication::activeModalWidget();
      if (dialog == nullptr || dialog->objectName() != "EditBodyFrm") return;
      shown.push_back(dialog->windowTitle().toStdString());
      dialog->close();
    });
  };
  auto* button = window.findChild<QToolButton*>("I_Btn");
  ASSERT_TRUE(button->isEnabled());
  closeWhenShown();
  QTest::mouseClick(button, Qt::LeftButton);
  closeWhenShown();
  window.MenuEntry("MenuEditBody")->trigger();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("編輯表身資料"), std::string::npos) << shown[0];
}

}  // namespace
}  // namespace vyr
