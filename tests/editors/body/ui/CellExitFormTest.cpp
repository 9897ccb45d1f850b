// The field exits of the line-item editor's grid, typed offscreen into a
// small master form of the test's own: new rows and stored rows alike get
// their default units, formats and formulas, and a cell a formula changed
// shows its new value at once.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/TableRoutines.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/MKGridEditor.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RefTableSetup.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/SmallItemForm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/unittables/ui/UnitTableFrm.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class CellExitFormTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::BuildSmallItemWork(Folder());
  }

  void Type(const QString& text) {
    for (const QChar c : text) QTest::keyClicks(QApplication::focusWidget(), QString(c));
  }
  void Key(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }
  // Types the cells of a row from the item number on, Tab after each.
  void TypeRow(const std::vector<QString>& cells) {
    for (const QString& cell : cells) {
      Type(cell);
      Key(Qt::Key_Tab);
    }
  }
  // The stored text of field F<fieldNo> in row (1-based), trimmed.
  std::string Stored(int row, int fieldNo) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    if (row > item.RecordCount()) return "<no row " + std::to_string(row) + ">";
    item.SetRecNo(row);
    return Trim(item.FieldByName("F" + std::to_string(fieldNo)).AsString());
  }
  std::string Current(TEditBodyFrm& form, int fieldNo) {
    return Trim(form.Tables().Body()->FieldByName("F" + std::to_string(fieldNo)).AsString());
  }
  std::string EditorText() {
    TMKGridEditor* editor = grid->InplaceEditor();
    return editor ? Trim(editor->Big5Text()) : "<no editor>";
  }

  // Stored rows of the item body, each given as its fields' texts.
  void AddRows(const std::vector<std::vector<std::pair<const char*, std::string>>>& rows) {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const auto& row : rows) {
      item.Append();
      for (const auto& [field, text] : row) item.FieldByName(field).SetAsString(text);
      item.Post();
    }
  }
  // The editor on its grid screen, or with Shift+F7 on the import
  // declaration screen; the grid the user types into, focused.
  TMKGrid* OpenOn(TEditBodyFrm& form, const std::string& gridName) {
    grid = test::OpenActiveEditor(form);
    if (grid == nullptr || gridName == "DataMKGrid") return grid;
    QTest::keyClick(grid, Qt::Key_F7, Qt::ShiftModifier);
    grid = form.findChild<TMKGrid*>(QString::fromStdString(gridName));
    if (grid != nullptr) grid->setFocus();
    return grid;
  }
  // Selects the cell of the field in the current row and opens its editor
  // with its text selected, so that typing replaces it.
  void Retype(const std::string& field) {
    const auto& columns = grid->Columns();
    for (std::size_t i = 0; i < columns.size(); ++i)
      if (columns[i].FieldName == field) grid->SetSelectedIndex(static_cast<int>(i));
    ASSERT_EQ(grid->Columns()[static_cast<std::size_t>(grid->SelectedIndex())].FieldName, field);
    if (grid->InplaceEditor() == nullptr) grid->edit(grid->currentIndex());
    ASSERT_NE(grid->InplaceEditor(), nullptr);
    grid->InplaceEditor()->selectAll();
  }
  std::string RowText(TEditBodyFrm& form, int row, const char* field) {
    DataSet* body = form.Tables().Body();
    return Trim(body->FieldTextAt(row - 1, body->FieldByName(field).Index()));
  }
  void Close(TEditBodyFrm& form) {
    if (form.Tables().Body() != nullptr && form.Tables().Body()->State() != DataSetState::Browse)
      form.Tables().Body()->Cancel();
    Global.WorkFileSlots[0].Modified = false;
    form.close();
  }

  // Changes the data file's definition of an item field.
  static void SetDefinition(int fieldNo, const std::vector<std::pair<const char*, std::string>>& values) {
    Table defs("CB22D", Global.WorkDataPath);
    defs.Open();
    ASSERT_TRUE(defs.Locate("Type;FieldNo", {Variant("I"), Variant(static_cast<std::int64_t>(fieldNo))}));
    defs.Edit();
    for (const auto& [column, value] : values) {
      Field& field = defs.FieldByName(column);
      if (field.DataType() == FieldKind::Boolean)
        field.SetAsBoolean(value == "1");
      else
        field.SetAsString(value);
    }
    defs.Post();
  }

  TMKGrid* grid = nullptr;
};

// Rows typed into the new-row line, left by Tab past the last column and by
// Down: each cell left gets its default unit and format, and 數量 and 單價
// compute 金額, on the new row and on the row the grid stored.
TEST_F(CellExitFormTest, TypedNewRowsGetTheirUnitsFormatsAndAmounts) {
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  ASSERT_EQ(grid->Columns().size(), 7u);
  TypeRow({"1", "BOLTS", "", "10", "2.5"});
  EXPECT_EQ(Current(form, 5), "10PCS");
  EXPECT_EQ(Current(form, 7), "25.00");
  EXPECT_EQ(EditorText(), "25.00") << "the cell stood in shows the amount";
  TypeRow({"", "3"});
  ASSERT_EQ(form.Tables().Body()->State(), DataSetState::Insert) << "Tab past the last column starts a row";
  TypeRow({"2", "NUTS", "", "4", "0.5", "", "1.5"});
  // Back on the last column of the second row: Down starts the third.
  Key(Qt::Key_Backtab);
  Key(Qt::Key_Down);
  ASSERT_EQ(form.Tables().Body()->State(), DataSetState::Insert);
  // A row of a weight alone stays new until Tab past its last column.
  TypeRow({"3", "", "", "", "", ""});
  Type("2");
  EXPECT_EQ(form.Tables().Body()->State(), DataSetState::Insert);
  Key(Qt::Key_Tab);
  EXPECT_EQ(Stored(3, 8), "2.00KGM");
  for (const auto& [row, quantity, amount, weight] :
       {std::tuple{1, "10PCS", "25.00", "3.00KGM"}, std::tuple{2, "4PCS", "2.00", "1.50KGM"}}) {
    EXPECT_EQ(Stored(row, 5), quantity) << row;
    EXPECT_EQ(Stored(row, 7), amount) << row;
    EXPECT_EQ(Stored(row, 8), weight) << row;
  }
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A stored row edited again: the amount follows the new price in the cell
// the user moves into, before the row is left.
TEST_F(CellExitFormTest, AStoredRowsAmountShowsAtOnceInTheCellEntered) {
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.Append();
    for (const auto& [field, text] : {std::pair{"F1", "1"}, {"F5", "10PCS"}, {"F6", "2.5"}, {"F7", "25.00"}})
      item.FieldByName(field).SetAsString(text);
    item.Post();
  }
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  grid->SetSelectedIndex(4);
  if (grid->InplaceEditor() == nullptr) grid->edit(grid->currentIndex());
  ASSERT_NE(grid->InplaceEditor(), nullptr);
  grid->InplaceEditor()->selectAll();
  Type("3");
  Key(Qt::Key_Tab);
  EXPECT_EQ(grid->SelectedIndex(), 5);
  EXPECT_EQ(EditorText(), "30.00");
  EXPECT_EQ(Current(form, 7), "30.00");
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// A weight per unit entered in the unit table's own form reaches the items:
// the quantity's statement #5 gives the net weight from it.
TEST_F(CellExitFormTest, AQuantityToWeightRowTypedInItsFormGivesTheNetWeight) {
  test::UseLocalMainDatabase(Folder());
  FindDatabase(Global.DatabasePath)->CreateTable(*TableCatalogue().Find("Qty2NetW"));
  {
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    ASSERT_TRUE(defs.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{5})}));
    defs.Edit();
    defs.FieldByName("Formular").SetAsString("#1(5,6,7);#5(5,8)");
    defs.Post();
  }
  Global.Supervisor = true;
  {
    TQty2NetWeightFrm units;
    units.show();
    units.Rows().Append();
    units.Rows().FieldByName("QtyUnit").SetAsString("SET");
    units.Rows().FieldByName("Weight").SetAsFloat(1.5);
    ASSERT_TRUE(units.PostPending());
    units.close();
  }
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  TypeRow({"1", "BOLTS", "", "4SET", "2"});
  EXPECT_EQ(Current(form, 8), "6.00KGM");
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The wine categories of the main database reach the formulas: "1A" taxed
// per degree there gives tax × degree, where without the table it would
// give the tax alone.
TEST_F(CellExitFormTest, AWineCategoryTaxedPerDegreeInTheDatabaseMultipliesByTheDegree) {
  test::UseLocalMainDatabase(Folder());
  TableDef wine{"WineTax", {}, {}};
  wine.Field("Code", FieldKind::String, 10, true).Field("Degree", FieldKind::String, 1).PrimaryKey("Code");
  FindDatabase(Global.DatabasePath)->CreateTable(wine);
  {
    Table rows("WineTax", MainDatabaseName());
    rows.Open();
    rows.Append();
    rows.FieldByName("Code").SetAsString("1A");
    rows.FieldByName("Degree").SetAsString("Y");
    rows.Post();
    Table defs("CB22", Global.WorkMainPath);
    defs.Open();
    ASSERT_TRUE(defs.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{6})}));
    defs.Edit();
    defs.FieldByName("Formular").SetAsString("#1(5,6,7);#26(4,9,6)");
    defs.Post();
  }
  *Global.Roles.TextRole("IV70") = "F7";
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  TypeRow({"1", "1A", "185", "", "40"});
  EXPECT_EQ(Current(form, 7), "7,400.00");
  form.Tables().Body()->Cancel();
  Global.WorkFileSlots[0].Modified = false;
  form.close();
}

// The HS 2002 conversion is offered with both the map and the code names of
// the editions in the database.
TEST_F(CellExitFormTest, TheHsConversionNeedsTheMapAndTheCodeNames) {
  test::UseLocalMainDatabase(Folder());
  std::shared_ptr<Database> db = FindDatabase(Global.DatabasePath);
  TableDef map{"HS02To07", {}, {}};
  map.Field("Code2002", FieldKind::String, 11).Field("Code2007", FieldKind::String, 11);
  db->CreateTable(map);
  for (const bool names : {false, true}) {
    if (names) {
      TableDef codeNames{"HS02Map7", {}, {}};
      codeNames.Field("CCCode", FieldKind::String, 11).Field("CName", FieldKind::String, 255);
      db->CreateTable(codeNames);
    }
    TEditBodyFrm form;
    EXPECT_EQ(form.findChild<QAction*>("HS2002ToHS2007MenuItem")->isEnabled(), names);
  }
}

// A row move in the grid makes the tariff-validity warning due again.
TEST_F(CellExitFormTest, ARowMoveMakesTheTariffWarningDue) {
  {
    Table item("Item", Global.WorkDataPath);
    item.Open();
    for (const char* no : {"1", "2"}) {
      item.Append();
      item.FieldByName("F1").SetAsString(no);
      item.Post();
    }
  }
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  BodyEditor* editor = form.Tables().Editor();
  ASSERT_NE(editor, nullptr);
  editor->AfterScrollFromScroll = false;
  Key(Qt::Key_Down);
  ASSERT_EQ(form.Tables().Body()->RecNo(), 2);
  EXPECT_TRUE(editor->AfterScrollFromScroll);
  form.close();
}

// A value typed anew over the same text counts as changed: the price typed
// again computes the amount the row had wrong, on the grid screen and on
// the import declaration screen alike.
TEST_F(CellExitFormTest, APriceTypedAgainComputesTheAmountOnEveryScreen) {
  for (const std::string screen : {"DataMKGrid", "ISEditMKGrid"}) {
    AddRows({{{"F1", "1"}, {"F4", "BOLTS"}, {"F5", "10PCS"}, {"F6", "2.5"}, {"F7", "99.00"}}});
    {
      TEditBodyFrm form;
      ASSERT_NE(OpenOn(form, screen), nullptr) << screen;
      Retype("F6");
      Type("2.5");
      Key(Qt::Key_Tab);
      EXPECT_EQ(Current(form, 7), "25.00") << screen;
      Close(form);
    }
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.EmptyTable();
  }
}

// The import declaration screen's grid formats, computes and fills as the
// grid screen does; leaving it for the edits below is leaving its cell,
// and an edit left gets its unit and format too.
TEST_F(CellExitFormTest, TheDeclarationScreensGridAndEditsProcessTheirCells) {
  Global.Settings.Switches["QWXIShowQtyField"] = true;
  AddRows({{{"F1", "1"}, {"F4", "BOLTS"}, {"F6", "2.5"}}});
  TEditBodyFrm form;
  ASSERT_NE(OpenOn(form, "ISEditMKGrid"), nullptr);
  Retype("F5");
  Type("10");
  Key(Qt::Key_Tab);
  EXPECT_EQ(Current(form, 5), "10PCS");
  EXPECT_EQ(Current(form, 7), "25.00");
  Retype("F6");
  Type("3");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::ControlModifier);
  auto* weight = form.findChild<QLineEdit*>("F8_11");
  ASSERT_NE(weight, nullptr);
  ASSERT_TRUE(weight->hasFocus());
  EXPECT_EQ(Current(form, 7), "30.00") << "the cell left for the edits";
  Type("3");
  Key(Qt::Key_Tab);
  EXPECT_FALSE(weight->hasFocus());
  EXPECT_EQ(Stored(1, 8), "3.00KGM");
  EXPECT_EQ(Trim(Big5FromQt(weight->text())), "3.00KGM");
  Close(form);
}

// Typing past the end of a full description flows on into the next row
// (the field's attribute "W"), in the grid screen and in the import
// declaration screen's grid; a row with an item number is never joined.
TEST_F(CellExitFormTest, ADescriptionTypedPastItsWidthFlowsOnIntoTheNextRow) {
  std::string full;
  for (int i = 0; i < 11; ++i) full += "WORD ";
  full += "WORDS";
  ASSERT_EQ(full.size(), 60u);
  for (const auto& [screen, nextItem] : {std::pair{std::string("DataMKGrid"), ""},
                                         {std::string("ISEditMKGrid"), ""},
                                         {std::string("DataMKGrid"), "2"}}) {
    AddRows({{{"F1", "1"}, {"F4", full}}, {{"F1", nextItem}, {"F4", "NEXT"}}});
    {
      TEditBodyFrm form;
      ASSERT_NE(OpenOn(form, screen), nullptr);
      Retype("F4");
      grid->InplaceEditor()->end(false);
      Type("XY");
      const std::string moved = RowText(form, 2, "F4");
      EXPECT_EQ(RowText(form, 1, "F4").find("XY"), std::string::npos) << screen;
      EXPECT_NE(moved.find("WORDSXY"), std::string::npos) << screen << " " << nextItem;
      // Joined into the free row, or a row of its own before the numbered one.
      EXPECT_EQ(moved.find("NEXT") != std::string::npos, *nextItem == 0) << screen << " " << nextItem;
      Close(form);
    }
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.EmptyTable();
  }
}

// A symbol picked goes where the focus was in the editor: a screen's edit
// at its caret, or the cell of a screen's grid.
TEST_F(CellExitFormTest, APickedSymbolGoesToTheFocusedEditOrGrid) {
  AddRows({{{"F1", "1"}, {"F4", "BOLTS"}}});
  TEditBodyFrm form;
  ASSERT_NE(OpenOn(form, "ISEditMKGrid"), nullptr);
  auto* weight = form.findChild<QLineEdit*>("F8_11");
  ASSERT_NE(weight, nullptr);
  weight->setFocus();
  Type("7");
  Global.WorkFileSlots[0].Modified = false;
  form.InsertPickedText(QStringLiteral("#"));
  EXPECT_EQ(Big5FromQt(weight->text()), "7#");
  EXPECT_EQ(Current(form, 8), "7#");
  EXPECT_EQ(Current(form, 4), "BOLTS");
  EXPECT_TRUE(Global.WorkFileSlots[0].Modified);
  grid->setFocus();
  Retype("F4");
  grid->InplaceEditor()->end(false);
  form.InsertPickedText(QStringLiteral("#"));
  EXPECT_EQ(Current(form, 4), "BOLTS#");
  Close(form);
}

// A signed field keeps one minus in front of the number, the unit typed
// after it, when its unit is not aligned to the right.
TEST_F(CellExitFormTest, ASignedNumberKeepsOneMinus) {
  SetDefinition(8, {{"Attribute", "r"}, {"UnitPosition", "L"}});
  TEditBodyFrm form;
  ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
  TypeRow({"1", "", "", "", "", "", "-5KGS"});
  EXPECT_EQ(Stored(1, 8), "-5.00KGS");
  Close(form);
}

// A field that copies the value above on entry: a continuation row copies
// it only when the data file marks its rows by the item above.
TEST_F(CellExitFormTest, AContinuationRowCopiesFromAboveWhenMarkedByTheItemAbove) {
  SetDefinition(4, {{"EnterCopy", "1"}});
  AddRows({{{"F1", "1"}, {"F4", "BOLTS"}}, {{"F4", ""}}});
  for (const bool markedAbove : {false, true}) {
    SCOPED_TRACE(markedAbove ? "marked by the item above" : "own marks");
    Global.UseOneBigBMark = markedAbove;
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    grid->setCurrentIndex(grid->model()->index(1, 1));
    EXPECT_EQ(RowText(form, 2, "F4"), markedAbove ? "BOLTS" : "");
    Close(form);
  }
  Global.UseOneBigBMark = false;
}

// Units turn singular or plural by the shared table Complex while the
// header's EZ43 is "Y" or FI29 is on: a quantity of 1 takes the singular,
// more the plural, a typed unit too, and so does the total the sum writes
// below the items. With neither the units stay as typed.
TEST_F(CellExitFormTest, UnitsTurnSingularOrPluralByTheHeaderOrFI29) {
  test::UseLocalMainDatabase(Folder());
  FindDatabase(Global.DatabasePath)->CreateTable(*TableCatalogue().Find("Complex"));
  {
    Table units("Complex", MainDatabaseName());
    units.Open();
    units.Append();
    units.FieldByName("Unit").SetAsString("PC");
    units.FieldByName("CUnit").SetAsString("PCS");
    units.Post();
  }
  SetDefinition(5, {{"SumMode", "A"}});
  constexpr int kPluralEntry = 10943;
  *Global.Roles.NumberRole("EZ43") = kPluralEntry;
  const auto setFI29 = [](bool on) {
    Table codes("CB2F0", Global.WorkMainPath);
    codes.Open();
    if (codes.Locate("Code", {Variant("FI29")})) {
      codes.Edit();
    } else {
      codes.Append();
      codes.FieldByName("Code").SetAsString("FI29");
    }
    codes.FieldByName("DoIt").SetAsBoolean(on);
    codes.Post();
  };
  struct Case {
    const char* ez43;
    bool fi29;
    const char *one, *three, *typedSingular, *total;
  };
  const Case cases[] = {
      {"", false, "1PCS", "3PCS", "3PC", "1PCS"},
      {"Y", false, "1PC", "3PCS", "3PCS", "1PC"},
      {"", true, "1PC", "3PCS", "3PCS", "1PC"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("EZ43 ") + c.ez43 + (c.fi29 ? " FI29" : ""));
    {
      Table entry("Entry", Global.WorkDataPath);
      entry.Open();
      ASSERT_TRUE(WriteEntryField(entry, kPluralEntry, c.ez43));
    }
    setFI29(c.fi29);
    TEditBodyFrm form;
    ASSERT_NE(grid = test::OpenActiveEditor(form), nullptr);
    TypeRow({"1", "BOLTS", "", "1"});
    EXPECT_EQ(Current(form, 5), c.one);
    Retype("F5");
    Type("3");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(form, 5), c.three);
    Retype("F5");
    Type("3PC");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Current(form, 5), c.typedSingular);
    Close(form);
    // A stored plural quantity of 1 is summed into a singular total.
    Table item("Item", Global.WorkDataPath);
    item.Open();
    item.EmptyTable();
    AddRows({{{"F1", "1"}, {"F4", "BOLTS"}, {"F5", "1PCS"}}});
    TEditBodyFrm summing;
    ASSERT_NE(grid = test::OpenActiveEditor(summing), nullptr);
    summing.findChild<QAction*>("DoSumTotal")->trigger();
    std::vector<std::string> column;
    for (int row = 1; row <= summing.Tables().Body()->RecordCount(); ++row) column.push_back(Stored(row, 5));
    const auto rule = std::find_if(column.begin(), column.end(), [](const std::string& text) {
      return !text.empty() && text.find_first_not_of('-') == std::string::npos;
    });
    ASSERT_TRUE(rule != column.end() && rule + 1 != column.end()) << ::testing::PrintToString(column);
    EXPECT_EQ(rule[1], c.total) << ::testing::PrintToString(column);
    Close(summing);
    item.EmptyTable();
  }
}

}  // namespace
}  // namespace vyr
