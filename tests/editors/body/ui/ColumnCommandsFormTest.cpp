// The line-item editor's moves and column commands offscreen over the
// starter import master form with a second form: the moves between items
// and columns, the field parameter dialog from the keys and the titles, the
// column order kept across a drag, the jumps to the form that holds a
// reported field or a search hit, the form list's typed search and the print after a save.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <filesystem>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/FieldDefinitionRow.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/EditBodyParamFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/FormSEQUpgrade.h"

namespace vyr {
namespace {

using namespace literals;

// The starter's declaration form 16000 shows the fields 1, 4, 9, 36, 5 to 8;
// the list form 16010 shows 1 and 44.
constexpr int kListForm = 16010;

class ColumnCommandsFormTest : public test::StarterFormTest {
 protected:
  void SetUp() override {
    StarterFormTest::SetUp();
    if (HasFatalFailure()) return;
    AddListForm();
    Global.ProgramPath = Folder();
    UpgradeFormSEQTable();
    Global.WorkFileSlots[0].FormNo = Global.Roles.AF[0];
    Global.WorkFileSlots[0].Modified = false;
    Global.WorkFileSlots[0].Folder = Folder();
    Global.OpenDataPath = Folder() + "A1150001.DBD";
    Global.OpenDataFolder = Folder();
    Global.OpenDataName = "A1150001.DBD";
    // Items 1, 2 and 3, the second one with a continuation row.
    test::AddStarterItems({"1", "2", "", "3"}, "BOLTS");
    hooks.Install(&BodyToolHooks::EditBodyParam, [this](EditBodyParamDialog& dialog) {
      parameterFields.push_back(dialog.FieldNo);
      return kDialogCancel;
    });
  }
  // A copy of the declaration form's list row as form 16010, "INVOICE LIST".
  void AddListForm() {
    Table forms("CB20", Global.WorkMainPath);
    forms.Open();
    ASSERT_TRUE(forms.Locate("FormNo", {Variant(static_cast<std::int64_t>(Global.Roles.AF[0]))}));
    std::vector<std::string> values;
    for (int i = 0; i < forms.FieldCount(); ++i) values.push_back(forms.Fields(i).AsString());
    forms.Append();
    for (int i = 0; i < forms.FieldCount(); ++i)
      forms.Fields(i).SetAsString(values[static_cast<std::size_t>(i)]);
    forms.FieldByName("FormNo").SetAsInteger(kListForm);
    forms.FieldByName("FormName").SetAsString("INVOICE LIST");
    forms.Post();
    Table fields("CB24", Global.WorkMainPath);
    fields.Open();
    for (const int fieldNo : {1, 44}) {
      fields.Append();
      fields.FieldByName("FormNo").SetAsInteger(kListForm);
      fields.FieldByName("Type").SetAsString("I");
      fields.FieldByName("FieldNo").SetAsInteger(fieldNo);
      fields.FieldByName("SEQ").SetAsInteger(fieldNo);
      fields.FieldByName("IsEdit").SetAsBoolean(true);
      fields.Post();
    }
  }
  std::string SelectedField() const {
    return grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName;
  }
  int ColumnOf(const std::string& field) const {
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) return static_cast<int>(i);
    return -1;
  }

  test::ScopedHooks hooks;
  std::vector<int> parameterFields;
  TMKGrid* grid = nullptr;
};

// Ctrl+Enter goes to the same column of the next item over its continuation
// row, Ctrl+Shift+Enter back; none past the last. Ctrl+Tab goes on to the
// next visible column from the row that starts the item.
TEST_F(ColumnCommandsFormTest, KeysMoveBetweenItemsAndColumns) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  DataSet& body = *form.Tables().Body();
  body.SetRecNo(2);
  grid->DataChanged();
  grid->SetSelectedIndex(ColumnOf("F4"));
  QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(body.RecNo(), 4);
  EXPECT_EQ(SelectedField(), "F4");
  QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier);
  EXPECT_EQ(body.RecNo(), 4);
  QTest::keyClick(grid, Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(body.RecNo(), 2);
  body.SetRecNo(3);
  grid->DataChanged();
  grid->SetSelectedIndex(ColumnOf("F4"));
  QTest::keyClick(grid, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(body.RecNo(), 2);
  EXPECT_EQ(SelectedField(), "F9");
  EXPECT_EQ(body.RecordCount(), 4);
  EXPECT_FALSE(Global.WorkFileSlots[0].Modified);
  form.close();
}

// With JumpWithEnterKey across, Enter on the last column begins the next
// row, a new one at the end of the table; Right there moves the caret
// within the text and the cell only from the text's end.
TEST_F(ColumnCommandsFormTest, EnterAndRightGoOnFromTheLastColumn) {
  Global.Settings.Switches["JumpWithEnterKey"] = true;
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  DataSet& body = *form.Tables().Body();
  int last = static_cast<int>(grid->Columns().size()) - 1;
  while (!grid->Columns()[static_cast<std::size_t>(last)].Visible) --last;
  const std::string lastField = grid->Columns()[static_cast<std::size_t>(last)].FieldName;
  body.SetRecNo(1);
  body.Edit();
  body.FieldByName(lastField).SetAsString("AB");
  body.Post();
  grid->DataChanged();
  grid->SetSelectedIndex(last);
  grid->edit(grid->currentIndex());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  grid->InplaceEditor()->setCursorPosition(0);
  grid->InplaceEditor()->setModified(true);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Right);
  EXPECT_EQ(grid->SelectedIndex(), last);
  EXPECT_EQ(body.RecNo(), 1);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_End);
  QTest::keyClick(grid->InplaceEditor(), Qt::Key_Right);
  EXPECT_EQ(body.RecNo(), 2);
  EXPECT_EQ(SelectedField(), "F1");

  body.Last();
  grid->DataChanged();
  grid->SetSelectedIndex(last);
  QTest::keyClick(grid, Qt::Key_Return);
  EXPECT_EQ(body.State(), DataSetState::Insert);
  EXPECT_EQ(SelectedField(), "F1");
  body.Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// With JumpWithEnterKey the cell Enter reaches is edited without its
// thousands separators, where its field holds a number; a text keeps them.
TEST_F(ColumnCommandsFormTest, EnterReachesANumberWithoutItsThousandsSeparators) {
  Global.Settings.Switches["JumpWithEnterKey"] = true;
  for (const char* attribute : {"A", "T", ""}) {
    SCOPED_TRACE(attribute);
    TEditBodyFrm probe;
    ASSERT_TRUE(probe.LoadLayoutTables());
    TMKGrid* columnsOf = probe.findChild<TMKGrid*>("DataMKGrid");
    int from = 0;
    while (!columnsOf->Columns()[static_cast<std::size_t>(from)].Visible) ++from;
    int to = from + 1;
    while (!columnsOf->Columns()[static_cast<std::size_t>(to)].Visible) ++to;
    const std::string target = columnsOf->Columns()[static_cast<std::size_t>(to)].FieldName;
    probe.close();
    FieldDefinitionRow row = ReadFieldDefinition("I", std::stoi(target.substr(1))).value();
    row.Attribute = attribute;
    ASSERT_TRUE(WriteFieldDefinition("I", std::stoi(target.substr(1)), row));

    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    DataSet& body = *form.Tables().Body();
    body.SetRecNo(1);
    body.Edit();
    body.FieldByName(target).SetAsString("1,234.50");
    body.Post();
    grid->DataChanged();
    grid->SetSelectedIndex(from);
    grid->CloseInplaceEditor();
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(SelectedField(), target);
    EXPECT_EQ(Trim(body.FieldByName(target).AsString()), attribute[0] != 0 ? "1234.50" : "1,234.50");
    if (body.State() != DataSetState::Browse) body.Cancel();
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
}

// ESC P opens the parameter dialog of the current column; a field the data
// file does not define is reported, and without the dialog the command
// says it is not there yet.
TEST_F(ColumnCommandsFormTest, TheFieldParameterDialogIsReachedFromTheKeys) {
  Global.Settings.Numbers["KeyUsage"] = 1;
  {
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    grid->SetSelectedIndex(ColumnOf("F4"));
    QTest::keyClick(grid, Qt::Key_Escape);
    QTest::keyClick(grid, Qt::Key_P);
    EXPECT_EQ(parameterFields, std::vector<int>{4});
    EXPECT_FALSE(form.EscCommandPending);
    form.EditFieldParameters("F999");
    EXPECT_EQ(parameterFields, std::vector<int>{4});
    ASSERT_FALSE(ui->Messages().empty());
    EXPECT_NE(ui->Messages().back().Text.find("不正確的欄位名稱 !"), std::string::npos);
    form.close();
  }
  hooks.Install(&BodyToolHooks::EditBodyParam, nullptr);
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  form.EditFieldParameters("F4");
  EXPECT_NE(ui->Messages().back().Text.find("尚未提供"), std::string::npos);
  form.close();
}

// A dragged column writes the form's order, which the next opening shows;
// the title click that ends the drag opens nothing, the next one the
// field's parameters.
TEST_F(ColumnCommandsFormTest, ADraggedColumnOrderIsKept) {
  {
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    const int from = ColumnOf("F9");
    ASSERT_GT(from, 1);
    grid->horizontalHeader()->moveSection(from, 1);
    EXPECT_EQ(grid->Columns()[1].FieldName, "F9");
    EXPECT_EQ(grid->horizontalHeader()->visualIndex(1), 1) << "the grid shows the layout's order";
    form.DataMKGridTitleClick(1);
    EXPECT_TRUE(parameterFields.empty());
    form.DataMKGridTitleClick(1);
    EXPECT_EQ(parameterFields, std::vector<int>{9});
    form.close();
  }
  Table orders("FormSEQ2", Folder());
  orders.Open();
  ASSERT_TRUE(
      orders.Locate("Type;FormNo", {Variant(Global.IEType), Variant(static_cast<std::int64_t>(16000))}));
  EXPECT_EQ(orders.FieldByName("FieldNo1").AsString().substr(0, 4), "1,9,");
  orders.Close();
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  EXPECT_EQ(grid->Columns()[1].FieldName, "F9");
  // "恢復本張表單預設的欄位及順序" gives the form's own order back.
  form.findChild<QAction*>("ResetCurrentFormSEQ")->trigger();
  EXPECT_EQ(grid->Columns()[1].FieldName, "F4");
  orders.Open();
  EXPECT_FALSE(
      orders.Locate("Type;FormNo", {Variant(Global.IEType), Variant(static_cast<std::int64_t>(16000))}));
  form.close();
}

// A check naming field 44 of item 3, which the form shown lacks, moves the
// list to the form that shows it, its column and item 3's row; a field no
// form shows goes to the declaration form; 100002 is the second row.
// Typing a form's first letters into the list finds it too.
TEST_F(ColumnCommandsFormTest, AReportedFieldIsFoundOnAnotherForm) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  DXSenderOutcome outcome;
  outcome.ModalResult = 6;
  outcome.JumpItemNo = 3;
  outcome.JumpFieldRef = "I44";
  outcome.JumpMode = "XEDI";
  form.FollowSenderOutcome(outcome);
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, kListForm);
  EXPECT_EQ(SelectedField(), "F44");
  EXPECT_EQ(form.Tables().Body()->RecNo(), 4);

  outcome.JumpItemNo = 100002;
  outcome.JumpFieldRef = "I43";
  form.FollowSenderOutcome(outcome);
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, Global.Roles.AF[0]);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 2);

  auto* list = form.findChild<QTableWidget*>("FormNoDBGrid");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_I);
  QTest::keyClick(list, Qt::Key_N);
  EXPECT_EQ(form.FormListSearchText, "IN");
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, kListForm);
  QTest::keyClick(list, Qt::Key_X);
  EXPECT_TRUE(form.FormListSearchText.empty());
  form.close();
}

// A search hit in field 44, which the declaration form lacks, moves the
// list to the form that edits it and selects its column on the hit row.
TEST_F(ColumnCommandsFormTest, ASearchHitIsShownOnTheFormThatEditsItsField) {
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.SetRecNo(3);
    item.Edit();
    item.FieldByName("F44").SetAsString("HEX NUTS");
    item.Post();
  }
  hooks.Install(&BodyToolHooks::BodySearch, [](BodySearchDialog& dialog) {
    dialog.Answer.Text = "nuts";
    return kDialogYes;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  ASSERT_LT(ColumnOf("F44"), 0);
  form.findChild<QAction*>("SearchData")->trigger();
  EXPECT_EQ(form.Tables().CurrentForm().FormNo, kListForm);
  EXPECT_EQ(form.Tables().Body()->RecNo(), 3);
  EXPECT_EQ(SelectedField(), "F44");
  form.close();
}

// With the item column fixed, a hit in the column that stays at the left
// selects the first column that scrolls. Here the definitions lack field 1,
// so the declaration form's first field, 4, is the fixed column.
TEST_F(ColumnCommandsFormTest, ASearchHitInTheFixedColumnSelectsTheFirstScrollingOne) {
  Global.Settings.Switches["SetFixedColumn"] = true;
  {
    Table definitions("CB22", Global.WorkMainPath);
    definitions.Open();
    ASSERT_TRUE(definitions.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{1})}));
    definitions.Delete();
    // Wider than the window: the fixed column stays at the left.
    ASSERT_TRUE(definitions.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{9})}));
    definitions.Edit();
    definitions.FieldByName("GridWidth").SetAsInteger(250);
    definitions.Post();
    Table formFields("CB24", Global.WorkMainPath);
    formFields.Open();
    while (formFields.Locate(
        "FormNo;FieldNo", {Variant(static_cast<std::int64_t>(Global.Roles.AF[0])), Variant(std::int64_t{1})}))
      formFields.Delete();
  }
  hooks.Install(&BodyToolHooks::BodySearch, [](BodySearchDialog& dialog) {
    dialog.Answer.Text = "bolts";
    return kDialogYes;
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  ASSERT_EQ(grid->FixedCol(), 1);
  ASSERT_EQ(grid->Columns()[0].FieldName, "F4");
  grid->SetSelectedIndex(ColumnOf("F6"));
  form.findChild<QAction*>("SearchData")->trigger();
  EXPECT_EQ(form.Tables().Body()->RecNo(), 1);
  EXPECT_EQ(grid->SelectedIndex(), 1);
  form.close();
}

// One "B" heading every row up to the next mark: a row left empty under the
// heading sorts with it and adds nothing to its key; an item's own row stays
// with the item.
TEST_F(ColumnCommandsFormTest, TheSortReadsTheMarksOneBHeadingLeavesEmpty) {
  hooks.Install(&BodyToolHooks::BodySort, [](BodySortDialog&) { return kDialogOK; });
  const std::vector<std::pair<const char*, const char*>> rows = {{"1", "CCC"}, {"B", "HEAD"}, {"", "ZZZ"},
                                                                 {"2", "AAA"}, {"", "AAA2"},  {"3", "BBB"}};
  const struct {
    bool oneBigBMark;
    const char* sorted;
  } cases[] = {
      {false, "BBB|CCC|HEAD|ZZZ|AAA|AAA2"},
      {true, "HEAD|ZZZ|AAA|AAA2|BBB|CCC"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.oneBigBMark);
    Global.UseOneBigBMark = c.oneBigBMark;
    {
      Table item("Item", Global.WorkDataPath);
      item.Open();
      item.EmptyTable();
      for (const auto& [mark, text] : rows) {
        item.Append();
        item.FieldByName("F1").SetAsString(mark);
        item.FieldByName("F4").SetAsString(text);
        item.Post();
      }
    }
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    grid->SetSelectedIndex(ColumnOf("F4"));
    form.findChild<QAction*>("SortField")->trigger();
    std::string sorted;
    DataSet& body = *form.Tables().Body();
    for (body.First(); !body.Eof(); body.Next())
      sorted += (sorted.empty() ? "" : "|") + Trim(body.FieldByName("F4").AsString());
    EXPECT_EQ(sorted, c.sorted);
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }
  Global.UseOneBigBMark = false;
}

// F11 saves first: a failed write keeps the edits and the changed flag and
// opens nothing; a good one opens the print forms over the editor.
TEST_F(ColumnCommandsFormTest, PrintOpensOnlyAfterAGoodSave) {
  TDBDInfo& slot = Global.WorkFileSlots[0];
  int opened = 0;
  const auto closeOpened = [&opened] {
    QTimer::singleShot(0, [&opened] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        ++opened;
        dialog->close();
      }
    });
  };
  for (const bool writable : {false, true}) {
    SCOPED_TRACE(writable ? "good save" : "failed save");
    slot.Folder = writable ? Folder() : WriteFile("notafolder") + "/";
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    DataSet& body = *form.Tables().Body();
    body.Append();
    body.FieldByName("F4").SetAsString("NUTS");
    body.Post();
    ASSERT_TRUE(slot.Modified);
    ui->Answer(mrYes);
    if (!writable) ui->Answer(mrCancel);  // the writer's offer to save elsewhere
    closeOpened();
    QTest::keyClick(grid, Qt::Key_F11);
    EXPECT_EQ(opened, writable ? 1 : 0);
    EXPECT_EQ(slot.Modified, !writable);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(std::filesystem::exists(ToFsPath(Folder() + "A1150001.DBD")), writable);
    slot.Modified = false;
    form.close();
  }
}

// For the firm Kestrane an import declaration with a deposit prints on the
// deposit form, also from the transhipment declaration's form; the form the
// editor shows comes back afterwards.
TEST_F(ColumnCommandsFormTest, ADeclarationWithADepositPrintsOnTheDepositForm) {
  Global.OwnCompanyName = "Kestrane";
  Global.IEType = "I";
  ASSERT_TRUE(WriteWorkEntryField(10053, "1500"));
  const int shown = Global.Roles.AF[0];
  struct Case {
    const char* Shown;
    int Role;
    int DepositForm;
  };
  // The transhipment case leaves the declaration role to another form.
  for (const Case& c :
       {Case{"the declaration form", 0, kListForm}, Case{"the transhipment form", 7, 16001}}) {
    SCOPED_TRACE(c.Shown);
    Global.Roles.AF[0] = c.Role == 0 ? shown : shown - 1;
    Global.Roles.AF[static_cast<std::size_t>(c.Role)] = shown;
    Global.Roles.AF[15] = c.DepositForm;
    Global.WorkFormNo = 0;
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    int printedForm = -1;
    QTimer::singleShot(0, [&printedForm] {
      printedForm = Global.WorkFormNo;
      if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    QTest::keyClick(grid, Qt::Key_F11);
    EXPECT_EQ(printedForm, c.DepositForm);
    EXPECT_EQ(Global.WorkFormNo, 0);
    form.close();
  }
}

// 強迫替換 with a new default unit rewrites the column: number and prefix
// "@" kept, a lead "+" put back in front; a text with another prefix or no
// number stays as it is.
TEST_F(ColumnCommandsFormTest, ForcedReplacementGivesTheColumnTheNewUnit) {
  FieldDefinitionRow quantity = ReadFieldDefinition("I", 5).value();
  quantity.Attribute = "R";
  quantity.Decimal = 108;
  quantity.UnitLength = 3;
  quantity.UnitPosition = "R";
  quantity.DefaultUnit = "PCS";
  ASSERT_TRUE(WriteFieldDefinition("I", 5, quantity));
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    const char* texts[] = {"10 PCS", "+4 PCS", "@2.5 PCS", "NO.5 PCS"};
    for (int row = 1; row <= 4; ++row) {
      item.SetRecNo(row);
      item.Edit();
      item.FieldByName("F5").SetAsString(texts[row - 1]);
      item.Post();
    }
  }
  hooks.Install(&BodyToolHooks::EditBodyParam, [](EditBodyParamDialog& parameters) {
    TEditBodyParamFrm dialog(parameters);
    dialog.MFieldDefautUnitDBEdit->setText("SET");
    dialog.ReplaceCBox->setChecked(true);
    dialog.OKBtn->click();
    return dialog.result() == QDialog::Rejected ? kDialogCancel : dialog.result();
  });
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  form.EditFieldParameters("F5");
  DataSet& body = *form.Tables().Body();
  const char* expected[] = {"10SET", "+4SET", "@2.5SET", "NO.5 PCS"};
  for (int row = 1; row <= 4; ++row) {
    body.SetRecNo(row);
    // The lead "+" stands in the first place of the right-aligned text.
    std::string text = Trim(body.FieldByName("F5").AsString());
    if (text.starts_with("+")) text = "+" + Trim(text.substr(1));
    EXPECT_EQ(text, expected[row - 1]) << row;
  }
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

}  // namespace
}  // namespace vyr
