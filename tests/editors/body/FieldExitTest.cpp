#include "editors/body/FieldExit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyCommands.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;

class FieldExitTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    const std::pair<const char*, const char*> roles[] = {
        {"IV00", "F1"}, {"IV33", "F6"}, {"IV35", "F7"}, {"IV36", "F8"}};
    for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
    cells = std::make_unique<CellProcessor>(*editor);
  }
  void TearDown() override {
    cells.reset();
    BodyFixture::TearDown();
  }
  // Types the text into the cell of the row as the grid does, then leaves it.
  void TypeAndLeave(int row, int fieldNo, const std::string& text) {
    item->SetRecNo(row);
    editor->RememberRowEntryValues();
    cells->ColumnEnter("F" + std::to_string(fieldNo));
    item->Edit();
    item->FieldByName("F" + std::to_string(fieldNo)).SetAsString(text);
    cells->ColumnExit("F" + std::to_string(fieldNo));
    if (item->State() != DataSetState::Browse) item->Post();
  }
  std::string Cell(int row, int fieldNo) { return Trim(At(row, fieldNo)); }

  std::unique_ptr<CellProcessor> cells;
};

// Data typed on a heading row "B" is warned of from field 5 on; method 51
// zeroes both rates that hold a value.
TEST_F(FieldExitTest, HeadingRowWarningAndMethod51) {
  for (int n = 1; n <= 9; ++n) DefineField(n, "X", 10, 0, 0, {}, {}, "N");
  AddRows({{"B"}, {"1", "", "", "", "", "", "5", "10%"}});
  TypeAndLeave(1, 3, "TEXT");
  EXPECT_TRUE(ui->Messages().empty()) << "fields 1 to 4 may hold data";
  editor->ShowMessages = false;
  TypeAndLeave(1, 5, "TEXT");
  EXPECT_TRUE(ui->Messages().empty()) << "a caller without a window is not warned";
  editor->ShowMessages = true;
  TypeAndLeave(1, 5, "MORE");
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts().front(), "大品名的資料列不應該有其他資料 !");
  TypeAndLeave(2, 6, "51");
  EXPECT_EQ(Cell(2, 7) + "|" + Cell(2, 8), "0|0");

  // The field the trade-facilitation map gives for element X101280 takes
  // text on a heading row.
  Global.DatabasePath = Folder() + "db/";
  std::filesystem::create_directories(ToFsPath(Global.DatabasePath));
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
  FindDatabase("")->CreateTable(*TableCatalogue().Find("XNoMap2"));
  Table map("XNoMap2");
  map.Open();
  map.Append();
  map.FieldByName("Mode").SetAsString("X101");
  map.FieldByName("VYRNo").SetAsInteger(280);
  map.FieldByName("FNo").SetAsString("X9");
  map.Post();
  TypeAndLeave(1, 9, "TEXT");
  TypeAndLeave(1, 8, "TEXT");
  EXPECT_EQ(ui->Texts().size(), 2u) << "field 8 warned, field 9 not";
}

// A row stored while a cell is typed into leaves that cell first: its
// formula runs and the value typed stays; not while ExitOnPost is off, and
// the gates come back.
TEST_F(FieldExitTest, TheCellTypedIntoIsLeftBeforeThePost) {
  DefineField(2, "R", 10, 0, 0, {}, "[3]=[2]*2", "X");
  DefineField(3, "R", 10, 0, 0);
  AddRows({{"1", "4", ""}});
  for (const bool exitOnPost : {false, true}) {
    SCOPED_TRACE(exitOnPost);
    item->SetRecNo(1);
    editor->RememberRowEntryValues();
    cells->ColumnEnter("F2");
    item->Edit();
    item->FieldByName("F2").SetAsString(exitOnPost ? "6" : "5");
    editor->ExitOnPost = exitOnPost;
    cells->ExitBeforePost();
    EXPECT_EQ(editor->ExitOnPost, exitOnPost);
    EXPECT_TRUE(editor->ExitOnScroll && editor->EnterOnScroll);
    item->Post();
    EXPECT_EQ(Cell(1, 3), exitOnPost ? "12" : "");
    EXPECT_EQ(Cell(1, 2), exitOnPost ? "6" : "5");
  }
}

// Leaving a cell runs its formula only when its value changed (mode X) or
// always (mode A).
TEST_F(FieldExitTest, FormulaRunsByItsMode) {
  DefineField(2, "R", 10, 0, 0, {}, "[3]=[2]*2", "X");
  DefineField(3, "R", 10, 0, 0);
  DefineField(4, "R", 10, 0, 0, {}, "[5]=[4]+1", "A");
  DefineField(5, "R", 10, 0, 0);
  AddRows({{"1", "4", "", "7", ""}});
  TypeAndLeave(1, 2, "4");
  EXPECT_EQ(Cell(1, 3), "") << "unchanged: no formula";
  TypeAndLeave(1, 2, "6");
  EXPECT_EQ(Cell(1, 3), "12");
  TypeAndLeave(1, 4, "7");
  EXPECT_EQ(Cell(1, 5), "8") << "mode A runs on every exit";
}

// A packing quantity of an item over several cartons takes "@" (each
// carton holds it), "#" with SubTotal or when typed; one carton none; a
// suspended per-carton statement keeps the "@" off.
TEST_F(FieldExitTest, PackingPrefixesByCartonCount) {
  editor->SetBodyTable(*item, "P", "F1");
  Global.Roles.PK[0] = "F1";
  Global.Roles.PK[1] = "F2";
  cells = std::make_unique<CellProcessor>(*editor);
  cb22->EmptyTable();
  for (int n = 1; n <= 4; ++n) {
    cb22->Append();
    cb22->FieldByName("Type").SetAsString("P");
    cb22->FieldByName("FieldNo").SetAsInteger(n);
    cb22->FieldByName("FieldLength").SetAsInteger(12);
    cb22->FieldByName("Attribute").SetAsString(n >= 3 ? "R" : "X");
    cb22->FieldByName("Decimal").SetAsInteger(0);
    cb22->FieldByName("UnitLength").SetAsInteger(3);
    cb22->FieldByName("UnitPosition").SetAsString("R");
    cb22->FieldByName("FormularMode").SetAsString("N");
    cb22->FieldByName("Formular").SetAsString(n >= 3 ? "#12" : "");
    cb22->FieldByName("SubTotal").SetAsBoolean(n == 4);
    cb22->Post();
  }
  struct Case {
    const char* cartons;
    int field;
    const char* typed;
    const char* suspended;
    const char* stored;
  } cases[] = {{"1-3", 3, "5PCS", "", "@5PCS"},      {"1", 3, "5PCS", "", "5PCS"},
               {"1", 3, "@5PCS", "", "5PCS"},        {"1-3", 4, "5PCS", "", "#5PCS"},
               {"1", 3, "#5PCS", "", "#5PCS"},       {"1-3", 3, "5PCS", "~@,#12", "5PCS"},
               {"1-3", 3, "5PCS", "~@,#13", "@5PCS"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cartons) + " " + c.typed + " " + c.suspended);
    Global.SuspendBody = c.suspended;
    item->EmptyTable();
    AddRows({{"1", c.cartons}});
    TypeAndLeave(1, c.field, c.typed);
    EXPECT_EQ(Cell(1, c.field), c.stored);
  }
}

TEST(PerCartonStatementSuspendedTest, MarkerAndStatement) {
  struct Case {
    const char* formula;
    const char* list;
    bool suspended;
  } cases[] = {{"#12", "~@,#12", true},  {"#12", "#12", false},    {"#5;@14", "$14,~@", true},
               {"#12", "~@,#13", false}, {"#18", "~@,#18", false}, {"", "~@,", false}};
  for (const Case& c : cases)
    EXPECT_EQ(PerCartonStatementSuspended(c.formula, c.list), c.suspended) << c.formula << " " << c.list;
}

// The invoice quantity (IV01) converted into the declaration quantity
// (IV09) through the unit table: on leaving the cell by the method of FI05,
// and for every row by the command U; a missing unit table is warned of
// once for the editor, not once per cell left.
class DeclQuantityEntryTest : public FieldExitTest {
 protected:
  void SetUp() override {
    FieldExitTest::SetUp();
    *Global.Roles.TextRole("IV01") = "F2";
    *Global.Roles.TextRole("IV09") = "F3";
    DefineField(2, "R", 12, 4, 0);
    DefineField(3, "R", 12, 4, 0);
    Global.DatabasePath = Folder();
    DatabaseParams params;
    params.Folder = Folder();
    RegisterDatabase("VYR", params);
  }
  void MakeUnitTable() {
    TableDef def;
    def.Name = "Unit";
    def.Field("OLDUNIT", FieldKind::String, 8).Field("NEWUNIT", FieldKind::String, 8);
    def.Field("Note", FieldKind::String, 30).PrimaryKey("OLDUNIT");
    FindDatabase("")->CreateTable(def);
    Table unit("Unit", Folder());
    unit.Open();
    unit.Append();
    unit.FieldByName("OLDUNIT").SetAsString("DOZ");
    unit.FieldByName("NEWUNIT").SetAsString("PCS");
    unit.FieldByName("Note").SetAsString("*12");
    unit.Post();
  }
};

TEST_F(DeclQuantityEntryTest, LeavingTheInvoiceQuantityConvertsByTheMethod) {
  // Without the unit table nothing converts and the warning comes once.
  editor->Switches.Set("FI05", 142, true);
  AddRows({{"1", "", ""}});
  TypeAndLeave(1, 2, "3DOZ");
  TypeAndLeave(1, 2, "4DOZ");
  EXPECT_EQ(Cell(1, 3), "");
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"開啟 Unit 資料表時失敗 !"});

  MakeUnitTable();
  struct Case {
    int method;
    bool on;
    const char *declared, *expected;
  } const cases[] = {
      {142, true, "9PCS", "36PCS"}, {144, true, "", "36PCS"}, {143, true, "9PCS", "9PCS"},
      {145, true, "", "36PCS"},     {140, true, "", ""},      {141, true, "", ""},
      {142, false, "", ""},         {155, true, "", "36PCS"}, {146, true, "", ""},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    AddRows({{"1", "", c.declared}});
    editor->Switches.Set("FI05", c.method, c.on);
    cells = std::make_unique<CellProcessor>(*editor);
    TypeAndLeave(1, 2, "3DOZ");
    EXPECT_EQ(Cell(1, 3), c.expected) << c.method << " " << c.on;
  }
  // Leaving the cell unchanged converts nothing.
  editor->Switches.Set("FI05", 142, true);
  item->EmptyTable();
  AddRows({{"1", "3DOZ", "9PCS"}});
  TypeAndLeave(1, 2, "3DOZ");
  EXPECT_EQ(Cell(1, 3), "9PCS");
}

TEST_F(DeclQuantityEntryTest, CommandUFillsEveryItemRowByTheMethod) {
  MakeUnitTable();
  struct Case {
    int method;
    bool readOnly;
    const char *first, *second;
  } const cases[] = {{140, false, "36PCS", "12PCS"},
                     {141, false, "36PCS", "5PCS"},
                     {142, false, "", "5PCS"},
                     {140, true, "", "5PCS"}};
  for (const Case& c : cases) {
    item->EmptyTable();
    AddRows({{"1", "3DOZ", ""}, {"2", "1DOZ", "5PCS"}});
    editor->Switches.Set("FI05", c.method, false);  // the command runs with the switch off too
    editor->ReadOnlyData = c.readOnly;
    item->Last();
    MakeDeclQuantities(*editor);
    EXPECT_EQ(Cell(1, 3) + "|" + Cell(2, 3), std::string(c.first) + "|" + c.second)
        << c.method << " " << c.readOnly;
    if (!c.readOnly) {
      EXPECT_EQ(item->RecNo(), 1) << "ends on the first row";
    }
  }
}

}  // namespace
}  // namespace vyr
