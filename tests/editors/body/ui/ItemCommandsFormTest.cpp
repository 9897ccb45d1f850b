// The line-item editor's item commands offscreen over the starter import
// master form: the item keys, ESC M, the deletion and series dialogs fed
// through their hooks, the packing list's Alt+O and Alt+P, and the form
// list's F1 and combined form.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <set>
#include <vector>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/StarterWork.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/bodytools/ui/SetCartonFrm.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

constexpr int kPackingForm = 99001;

class ItemCommandsFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildStarterImportWork(Folder());
    if (HasFatalFailure()) return;
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    forms.Append();
    forms.FieldByName("FormNo").SetAsInteger(kPackingForm);
    forms.FieldByName("FormName").SetAsString("PACKING");
    forms.FieldByName("FormType").SetAsString("P");
    forms.FieldByName("MasterForm").SetAsBoolean(true);
    forms.Post();
    test::AddStarterItems({"1", "2", "3"}, "BOLTS");
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
    // The starter import form's packing list has only its item number: a
    // carton-number field is added.
    FindDatabase(Global.WorkDataPath)->AddColumns("Packing", {FieldDef{"F2", FieldKind::String, 20}});
    *Global.Roles.TextRole("PK00") = "F1";
    *Global.Roles.TextRole("PK01") = "F2";
    Global.WorkFileSlots[0].Modified = false;
    for (const char* setting : {"NewItemAndCopy", "CtrlMReplaceMode", "CopyDescription"})
      Global.Settings.Switches[setting] = false;
  }
  std::vector<std::string> Marks(TEditBodyFrm& form) {
    std::vector<std::string> marks;
    Table* body = form.Tables().Body();
    const std::string field = form.Tables().Editor()->RowMarkField();
    for (int row = 1; row <= body->RecordCount(); ++row) {
      body->SetRecNo(row);
      marks.push_back(Trim(body->FieldByName(field).AsString()));
    }
    return marks;
  }
  void GoTo(TEditBodyFrm& form, int row) {
    form.Tables().Body()->SetRecNo(row);
    grid->DataChanged();
  }
  void ShowPackingList(TEditBodyFrm& form) {
    auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
    for (int row = 0; row < list->rowCount(); ++row)
      if (list->item(row, 1)->data(Qt::UserRole).toInt() == kPackingForm) list->setCurrentCell(row, 0);
    grid->setFocus();
  }
  void ShowItemList(TEditBodyFrm& form) {
    auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
    for (int row = 0; row < list->rowCount(); ++row)
      if (list->item(row, 1)->data(Qt::UserRole).toInt() == Global.Roles.AF[0]) list->setCurrentCell(row, 0);
    grid->setFocus();
  }
  void Close(TEditBodyFrm& form) {
    Global.WorkFileSlots[0].Modified = false;  // closing asks nothing
    form.close();
  }

  // Alt+W on the items of the grid screen or of the declaration screen.
  void AltWOnTheItems(bool declarationScreen);
  TMKGrid* grid = nullptr;
};

// Alt+= numbers a new item after the current one, Alt+Enter goes to the
// next item or adds one, the deletion dialog's item range goes with Alt+-
// and the file is changed.
TEST_F(ItemCommandsFormTest, TheItemKeys) {
  test::ScopedHooks hooks;
  std::vector<std::string> bodyTypes;
  hooks.Install(&BodyToolHooks::BodyDelete, [&bodyTypes](BodyDeleteDialog& d) {
    bodyTypes.push_back(d.BodyType);
    d.DeleteItems = true;
    d.FromItem = "2";
    d.ToItem = "2";
    return kDialogOK;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  GoTo(form, 2);
  QTest::keyClick(grid, Qt::Key_Equal, Qt::AltModifier);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"1", "2", "3", "4"}));
  GoTo(form, 4);
  QTest::keyClick(grid, Qt::Key_Return, Qt::AltModifier);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 5);
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  Global.WorkFileSlots[0].Modified = false;
  QTest::keyClick(grid, Qt::Key_Minus, Qt::AltModifier);
  EXPECT_EQ(bodyTypes, std::vector<std::string>{"I"});
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"1", "3", "4", "5"}));
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  Close(form);
}

// Alt+J on the grid's new row at the end, still blank, copies the item
// above before it rather than losing the row.
TEST_F(ItemCommandsFormTest, AltJOnTheNewRowCopiesTheItemAbove) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  GoTo(form, 3);
  QTest::keyClick(grid, Qt::Key_Down);
  ASSERT_EQ(form.Tables().Body()->State(), DataSetState::Insert);
  QTest::keyClick(grid, Qt::Key_J, Qt::AltModifier);
  ASSERT_EQ(form.Tables().Body()->RecordCount(), 5);
  Table* body = form.Tables().Body();
  body->SetRecNo(4);
  EXPECT_EQ(Trim(body->FieldByName(Global.Roles.BodyField("IV03")).AsString()), "BOLTS");
  Close(form);
}

// ESC 2 M copies the description of the two rows above into two new rows;
// Alt+N writes the values the dialog gives after the last row.
TEST_F(ItemCommandsFormTest, FieldCopiesAndConsecutiveValues) {
  Global.Settings.Numbers["KeyUsage"] = 1;
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::FillSequence, [](FillSequenceDialog& d) {
    d.Start = 1;
    d.End = 2;
    d.IdCode = "NO.";
    d.IdPosition = 1;
    return kDialogOK;
  });
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(2);
    item.Edit();
    item.FieldByName("F4").SetAsString("NUTS");
    item.Post();
  }
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  int description = 0;
  while (grid->Columns()[static_cast<std::size_t>(description)].FieldName != "F4") ++description;
  GoTo(form, 3);
  grid->SetSelectedIndex(description);
  QTest::keyClick(grid, Qt::Key_Escape);
  for (const char key : {'2', 'm'}) QTest::keyClick(QApplication::focusWidget(), key);
  Table* body = form.Tables().Body();
  std::vector<std::string> descriptions;
  for (int row = 1; row <= body->RecordCount(); ++row) {
    body->SetRecNo(row);
    descriptions.push_back(Trim(body->FieldByName("F4").AsString()));
  }
  EXPECT_EQ(descriptions, (std::vector<std::string>{"BOLTS", "NUTS", "BOLTS", "NUTS", "BOLTS"}));
  QTest::keyClick(grid, Qt::Key_N, Qt::AltModifier);
  ASSERT_EQ(body->RecordCount(), 7);
  body->SetRecNo(7);
  EXPECT_EQ(Trim(body->FieldByName("F4").AsString()), "NO.2");
  Close(form);
}

// Ctrl+M with CtrlMReplaceMode on the last item: the cells of the field
// move down into a new row at the end, which the editor keeps.
TEST_F(ItemCommandsFormTest, CellCopiesAtTheEndOfTheTable) {
  Global.Settings.Switches["CtrlMReplaceMode"] = true;
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(2);
    item.Edit();
    item.FieldByName("F4").SetAsString("NUTS");
    item.Post();
  }
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  int description = 0;
  while (grid->Columns()[static_cast<std::size_t>(description)].FieldName != "F4") ++description;
  GoTo(form, 3);
  grid->SetSelectedIndex(description);
  QTest::keyClick(grid, Qt::Key_M, Qt::ControlModifier);
  Table* body = form.Tables().Body();
  std::vector<std::string> descriptions;
  for (int row = 1; row <= body->RecordCount(); ++row) {
    body->SetRecNo(row);
    descriptions.push_back(Trim(body->FieldByName("F4").AsString()));
  }
  EXPECT_EQ(descriptions, (std::vector<std::string>{"BOLTS", "NUTS", "NUTS", "BOLTS"}));
  Close(form);
}

// On the packing list Alt+O writes carton numbers and Alt+P renumbers
// them, each with its dialog's values; on the items Alt+O says that the
// summing of equal descriptions is not there yet.
TEST_F(ItemCommandsFormTest, CartonNumbersOnThePackingList) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::SetCartonNumbers, [](SetCartonDialog& d) {
    d.Start = 1;
    d.End = 6;
    d.Step = 3;
    return kDialogOK;
  });
  hooks.Install(&BodyToolHooks::RenumberCartons, [](RenumberCartonsDialog& d) {
    d.Start = 11;
    return kDialogOK;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_NE(ui->Texts()[0].find("同品名數量相加"), std::string::npos);
  ShowPackingList(form);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "P");
  QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
  QTest::keyClick(grid, Qt::Key_P, Qt::AltModifier);
  Table* body = form.Tables().Body();
  const std::string carton = Global.Roles.BodyField("PK01");
  std::vector<std::string> cartons;
  for (int row = 1; row <= body->RecordCount(); ++row) {
    body->SetRecNo(row);
    cartons.push_back(Trim(body->FieldByName(carton).AsString()));
  }
  EXPECT_EQ(cartons, (std::vector<std::string>{"11-13", "14-16"}));
  EXPECT_EQ(Marks(form), (std::vector<std::string>{"N", "N"}));
  Close(form);
}

// 資料互傳及同品名相加: the same-description sum follows a transfer that
// reports success, and only that.
TEST_F(ItemCommandsFormTest, TheTransferIsFollowedByTheSumOfEqualDescriptions) {
  test::ScopedHooks hooks;
  bool transferWorks = false;
  int transfers = 0, sums = 0;
  hooks.Install(&BodyToolHooks::TransferInvoicePacking, [&](BodyEditor&) {
    ++transfers;
    return transferWorks;
  });
  hooks.Install(&BodyToolHooks::SumDescription, [&sums](SumDescriptionOptions&, bool) {
    ++sums;
    return kDialogCancel;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  QAction* command = form.findChild<QAction*>("AltTAndAltO");
  ASSERT_TRUE(command->isEnabled());
  for (const bool works : {false, true}) {
    transferWorks = works;
    command->trigger();
  }
  EXPECT_EQ(transfers, 2);
  EXPECT_EQ(sums, 1);
  Close(form);
}

// Alt+O on the packing list through the carton-number dialog itself: the
// numbers typed there make the rows.
TEST_F(ItemCommandsFormTest, CartonNumbersThroughTheirDialog) {
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::SetCartonNumbers, RunSetCartonForm);
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  ShowPackingList(form);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "P");
  QTimer::singleShot(0, [] {
    QWidget* dialog = QApplication::activeModalWidget();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->objectName(), "SetCartonFrm");
    for (const auto& [edit, text] : {std::pair{"StartNoEdit", "1"}, {"EndNoEdit", "4"}, {"PlusNoEdit", "2"}})
      dialog->findChild<QLineEdit*>(edit)->setText(QString::fromLatin1(text));
    dialog->findChild<QPushButton*>("OKBtn")->click();
  });
  QTest::keyClick(grid, Qt::Key_O, Qt::AltModifier);
  Table* body = form.Tables().Body();
  const std::string carton = Global.Roles.BodyField("PK01");
  std::vector<std::string> cartons;
  for (int row = 1; row <= body->RecordCount(); ++row) {
    body->SetRecNo(row);
    cartons.push_back(Trim(body->FieldByName(carton).AsString()));
  }
  EXPECT_EQ(cartons, (std::vector<std::string>{"1-2", "3-4"}));
  EXPECT_TRUE(ui->Texts().empty());
  Close(form);
}

// F1 on the form list opens the form descriptions, whose choice the list
// moves to; the combined form takes the forms selected, none with one.
TEST_F(ItemCommandsFormTest, TheFormListsDescriptionsAndCombinedForm) {
  test::ScopedHooks hooks;
  FormDescriptionsDialog asked;
  hooks.Install(&BodyToolHooks::FormDescriptions, [&asked](FormDescriptionsDialog& d) {
    asked = d;
    d.ChosenFormNo = kPackingForm;
    return kDialogOK;
  });
  std::vector<std::vector<int>> combined;
  hooks.Install(&BodyToolHooks::CombineForms, [&combined](CombineFormsDialog& d) {
    combined.push_back(d.FormNos);
    return kDialogCancel;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_F1);
  EXPECT_EQ(asked.CurrentFormNo, Global.Roles.AF[0]);
  EXPECT_EQ(asked.Folder, Global.WorkMainPath);
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, kPackingForm);
  EXPECT_TRUE(ui->Messages().empty()) << "no help page instead";

  auto* combine = form.findChild<QAction*>("CombineForm");
  combine->trigger();
  EXPECT_TRUE(combined.empty()) << "one form combines nothing";
  list->selectAll();
  combine->trigger();
  ASSERT_EQ(combined.size(), 1u);
  EXPECT_EQ(static_cast<int>(combined[0].size()), list->rowCount());
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, kPackingForm) << "a cancelled combination moves nothing";
  // Forms picked from the bottom up still combine in the list's order.
  ASSERT_GE(list->rowCount(), 2);
  list->clearSelection();
  const int last = list->rowCount() - 1;
  for (const int row : {last, 0})
    list->selectionModel()->select(list->model()->index(row, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
  std::set<int> rows{0, last, list->currentRow()};
  std::vector<int> listed;
  for (const int row : rows) listed.push_back(list->item(row, 1)->data(Qt::UserRole).toInt());
  combine->trigger();
  ASSERT_EQ(combined.size(), 2u);
  EXPECT_EQ(combined[1], listed);
  Close(form);
}

// Alt+W on the items sums and opens the condensing window, on the grid
// screen and on the declaration screen alike; a master form without a
// condensed-list form (the starter form) keeps the items shown.
TEST_F(ItemCommandsFormTest, AltWMakesTheCondensedList) {
  ASSERT_EQ(Global.Roles.AF[1], 0);
  for (const bool declarationScreen : {false, true}) {
    SCOPED_TRACE(declarationScreen);
    AltWOnTheItems(declarationScreen);
  }
}

void ItemCommandsFormTest::AltWOnTheItems(bool declarationScreen) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  if (declarationScreen) {
    QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
    grid = form.findChild<TMKGrid*>("ISEditMKGrid");
    ASSERT_TRUE(grid->isVisible());
    grid->setFocus();
  }
  QTimer condense;
  QObject::connect(&condense, &QTimer::timeout, [&condense] {
    QWidget* window = QApplication::activeModalWidget();
    if (window == nullptr || window->objectName() != "CondenseFrm") return;
    condense.stop();
    window->findChild<QRadioButton*>("ItemNoRBtn")->setChecked(true);
    window->findChild<QPushButton*>("OKBtn")->click();
  });
  condense.start(10);
  QTest::keyClick(grid, Qt::Key_W, Qt::AltModifier);
  EXPECT_FALSE(condense.isActive()) << "the condensing window opened";
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, Global.Roles.AF[0]);
  EXPECT_EQ(form.Tables().Editor()->CurBodyType(), "I");
  if (declarationScreen) QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  Close(form);
}

// The popup entries follow the body shown: the same-description sum and
// the condensed list for items, the carton commands for a packing list;
// the condensed list is not offered on the declaration screen.
TEST_F(ItemCommandsFormTest, TheEntriesShownFollowTheBodyType) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  const auto shown = [&form] {
    std::vector<bool> visible;
    for (const char* name : {"SumDescription", "AltTAndAltO", "CondenseReport", "SetCartonNo",
                             "SMenuCartonNo", "BreakDownReport"})
      visible.push_back(form.findChild<QAction*>(name)->isVisible());
    return visible;
  };
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false, false, false}));
  ShowPackingList(form);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "P");
  EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true, true, true}));
  form.ReadOnlyData = true;
  form.ApplyReadOnlyState();
  EXPECT_EQ(shown(), (std::vector<bool>(6, false))) << "a read-only file offers none of them";
  form.ReadOnlyData = false;
  ShowItemList(form);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "I");
  QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
  EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, false, false, false}));
  Close(form);
}

// "跳至指定項次" asks for the item number and goes to its row.
TEST_F(ItemCommandsFormTest, JumpToAnItemAskedFor) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  QTimer answer;
  QObject::connect(&answer, &QTimer::timeout, [&answer] {
    auto* input = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
    if (input == nullptr) return;
    answer.stop();
    input->setTextValue("3");
    input->accept();
  });
  answer.start(10);
  form.findChild<QAction*>("JumpToOneItemMenuItem")->trigger();
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  Close(form);
}

// The current column hides on the grid screen only; all show again.
TEST_F(ItemCommandsFormTest, HidingTheCurrentColumn) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  int description = 0;
  while (grid->Columns()[static_cast<std::size_t>(description)].FieldName != "F4") ++description;
  grid->SetSelectedIndex(description);
  const auto shown = [&] { return grid->Columns()[static_cast<std::size_t>(description)].Visible; };
  form.DeclarationScreen = true;
  form.findChild<QAction*>("HideThisField")->trigger();
  EXPECT_TRUE(shown());
  form.DeclarationScreen = false;
  form.findChild<QAction*>("HideThisField")->trigger();
  EXPECT_FALSE(shown());
  form.findChild<QAction*>("ShowAllField")->trigger();
  EXPECT_TRUE(shown());
  Close(form);
}

// F9 on the carton numbers replaces their prefix or suffix, also on
// numbers that already have a prefix ending in a dot.
TEST_F(ItemCommandsFormTest, TheColumnFillReplacesCartonAffixes) {
  {
    Table packing("Packing", Global.WorkDataPath);
    packing.Open();
    for (const auto& [mark, cartons] : {std::pair{"1", "C/NO.1-C/NO.5"}, {"2", "1-5,7"}, {"3", "NO.12A"}}) {
      packing.Append();
      packing.FieldByName("F1").SetAsString(mark);
      packing.FieldByName("F2").SetAsString(cartons);
      packing.Post();
    }
  }
  struct Case {
    const char* text;
    bool prefix;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"CTN", true, {"CTN1-CTN5", "CTN1-CTN5,CTN7", "CTN12A"}},
      {"B", false, {"CTN1B-CTN5B", "CTN1B-CTN5B,CTN7B", "CTN12B"}},
  };
  const Case* current = nullptr;
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::FillString, [&current](FillStringDialog& d) {
    EXPECT_TRUE(d.ShowCartonBoxes);
    d.Choice.ConditionKind = ColumnFillChoice::EveryRow;
    d.Choice.Text = current->text;
    d.Choice.CartonPrefix = current->prefix;
    d.Choice.CartonSuffix = !current->prefix;
    return kDialogOK;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  ShowPackingList(form);
  ASSERT_EQ(form.Tables().Editor()->CurBodyType(), "P");
  const auto& columns = grid->Columns();
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].FieldName == "F2") grid->SetSelectedIndex(static_cast<int>(i));
  ASSERT_EQ(form.Tables().Editor()->CurFieldName, "F2");
  Table* body = form.Tables().Body();
  for (const Case& c : cases) {
    current = &c;
    QTest::keyClick(grid, Qt::Key_F9);
    std::vector<std::string> cartons;
    for (int row = 1; row <= body->RecordCount(); ++row) {
      body->SetRecNo(row);
      cartons.push_back(Trim(body->FieldByName("F2").AsString()));
    }
    EXPECT_EQ(cartons, c.expected) << c.text;
  }
  Close(form);
}

TEST(CombinedForms, AtMostThirtyFormsAndNoneForOne) {
  CombineFormsDialog dialog;
  EXPECT_FALSE(PrepareCombinedForm({101}, dialog));
  std::vector<int> forms;
  for (int i = 1; i <= 35; ++i) forms.push_back(i);
  ASSERT_TRUE(PrepareCombinedForm(forms, dialog));
  EXPECT_EQ(dialog.FormNos, std::vector<int>(forms.begin(), forms.begin() + 30));
}

}  // namespace
}  // namespace vyr
