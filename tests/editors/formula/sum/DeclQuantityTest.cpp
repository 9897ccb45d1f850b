// The declaration fields filled from the invoice fields and the fee rows of
// the item block, over small bodies made in the test and the table Unit of
// a main database in the test folder.
#include <gtest/gtest.h>

#include <array>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumFixture.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "editors/formula/sum/SumTotals.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class DeclQuantityTest : public test::SumFixture {
 protected:
  void SetUp() override {
    SumFixture::SetUp();
    UseFolderAsMainDatabase();
  }
  void UnitTable(const std::vector<std::array<const char*, 3>>& rows) {
    TableDef def;
    def.Name = "Unit";
    def.Field("OLDUNIT", FieldKind::String, 8).Field("NEWUNIT", FieldKind::String, 8);
    def.Field("Note", FieldKind::String, 30).PrimaryKey("OLDUNIT");
    FindDatabase("")->CreateTable(def);
    Table unit("Unit", Folder());
    unit.Open();
    for (const auto& row : rows) {
      unit.Append();
      unit.FieldByName("OLDUNIT").SetAsString(row[0]);
      unit.FieldByName("NEWUNIT").SetAsString(row[1]);
      unit.FieldByName("Note").SetAsString(row[2]);
      unit.Post();
    }
  }
  void Roles(const std::vector<std::pair<const char*, const char*>>& roles) {
    for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
  }
};

// The declaration quantity by the method code: which rows fill, the unit
// table's new unit and factor, a quantity with text before its number, a
// blank invoice quantity, rows the sum leaves alone, dozens and pieces.
TEST_F(DeclQuantityTest, DeclarationQuantityFollowsTheMethodAndUnitTable) {
  Roles({{"IV01", "F2"}, {"IV09", "F3"}});
  UnitTable({{"DOZ", "PCS", " * 12"}, {"SET", "SETS", ""}, {"KG", "KGM", "*x"}});
  DefineField(2, "R", 12, 4, 0);
  DefineField(3, "R", 12, 4, 0);
  struct Case {
    int method;
    std::vector<std::string> invoice, declared, expected;
  };
  const Case cases[] = {
      {140, {"3DOZ", "2SET", "5KG", "7CTN"}, {"", "", "", ""}, {"36PCS", "2SETS", "5KGM", "7CTN"}},
      {141, {"3DOZ", "3DOZ"}, {"10PCS", ""}, {"10PCS", "36PCS"}},
      {142, {"3DOZ"}, {""}, {""}},
      {143, {"3DOZ"}, {""}, {""}},
      {144, {"ABC 12 PCS", "", "4SET"}, {"9PCS", "9PCS", "9PCS"}, {"", "", "4SETS"}},
  };
  for (const Case& c : cases) {
    item->EmptyTable();
    std::vector<std::vector<std::string>> rows;
    for (std::size_t i = 0; i < c.invoice.size(); ++i)
      rows.push_back({std::to_string(i + 1), c.invoice[i], c.declared[i]});
    AddRows(rows);
    editor->Switches.Set("FI05", c.method, true);
    sums->MakeDeclQuantity(false);
    EXPECT_EQ(Column(3), c.expected) << c.method;
  }
  // The sum's heading and total rows are left alone; the switch off leaves
  // every row, unless the command forces it.
  item->EmptyTable();
  AddRows({{"B", "3DOZ", ""}, {"1", "1DOZ", ""}, {"T", "5DOZ", ""}});
  editor->Switches.Set("FI05", 140, false);
  sums->MakeDeclQuantity(false);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"", "", ""}));
  sums->MakeDeclQuantity(true);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"", "12PCS", ""}));
  // A dozen source read without the dozen option: 5 dozens and 6 pieces
  // are 5.5 dozens, then the unit's factor: 66 pieces.
  cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{3})});
  cb22->Edit();
  cb22->FieldByName("UseDOZ").SetAsBoolean(false);
  cb22->Post();
  editor->ClearAttributeCache();
  item->EmptyTable();
  AddRows({{"1", "5-6/12DOZ", ""}});
  sums->MakeDeclQuantity(true);
  EXPECT_EQ(Column(3)[0], "66PCS");
}

// Codes 150 to 155 give the declaration quantity the decimals of the
// invoice quantity once, in the data file's definitions, and write its
// values anew; without the table Unit nothing converts and the warning
// comes once.
TEST_F(DeclQuantityTest, DecimalsAreCopiedOnceAndAMissingUnitTableWarnsOnce) {
  Roles({{"IV01", "F2"}, {"IV09", "F3"}});
  FindDatabase(Folder())->CreateTable(datafile::CB22DDefinition());
  Table cb22d("CB22D", Folder());
  cb22d.Open();
  for (const auto& [field, decimals] : {std::pair{2, 2}, std::pair{3, 0}}) {
    cb22d.Append();
    cb22d.FieldByName("Type").SetAsString("I");
    cb22d.FieldByName("FieldNo").SetAsInteger(field);
    cb22d.FieldByName("FieldLength").SetAsInteger(12);
    cb22d.FieldByName("UnitLength").SetAsInteger(4);
    cb22d.FieldByName("UnitPosition").SetAsString("R");
    cb22d.FieldByName("Attribute").SetAsString("R");
    cb22d.FieldByName("Decimal").SetAsInteger(decimals);
    cb22d.Post();
  }
  editor->FileFieldDefs = &cb22d;
  editor->Switches.Set("FI05", 151, true);
  AddRows({{"1", "3.5PCS", ""}, {"2", "4PCS", "4PCS"}});
  sums->MakeDeclQuantity(false);
  ASSERT_TRUE(cb22d.Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{3})}));
  EXPECT_EQ(cb22d.FieldByName("Decimal").AsInteger(), 2);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"", "4.00PCS"})) << "no Unit table: nothing converts";
  sums->MakeDeclQuantity(false);
  // Each pass and the command build their own computation; the editor's
  // warning still comes once.
  SumTotals(*editor).MakeDeclQuantity(true);
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"開啟 Unit 資料表時失敗 !"});

  UnitTable({});
  sums->MakeDeclQuantity(false);
  EXPECT_EQ(Column(3), (std::vector<std::string>{"3.50PCS", "4.00PCS"}));
}

// The quantity of an item counted from its vehicle numbers, and the
// declaration unit price from the F.O.C. unit price.
TEST_F(DeclQuantityTest, VehicleCountsAndUnitPrices) {
  Roles({{"IV00", "F1"}, {"IV09", "F3"}, {"IV15", "F4"}, {"IV66", "F5"}, {"IV23", "F6"}});
  DefineField(3, "R", 12, 4, 0, "SETS");
  DefineField(6, "R", 12, 0, 2);
  AddRows({{"1", "", "", "VIN1"},
           {"", "", "", "VIN2"},
           {"", "", "", "VIN3"},
           {"2", "", "9SETS", "VIN4"},
           {"3", "", "", ""},
           {"", "", "", "VIN5"}});
  editor->Switches.Set("FI55", 0, true);
  sums->VehicleCountToQuantity();
  EXPECT_EQ(Column(3), (std::vector<std::string>{"3SETS", "", "", "9SETS", "", ""}));
  editor->Switches.Set("FI55", 1, true);
  sums->VehicleCountToQuantity();
  EXPECT_EQ(Column(3)[3], "1SETS");

  item->EmptyTable();
  AddRows({{"1", "", "", "", "12.5", ""},
           {"2", "", "", "", "3", "7.00"},
           {"3", "", "", "", "", "5.00"},
           {"T", "", "", "", "9", ""}});
  editor->Switches.Set("FI37", 191, true);
  sums->MakeDeclUnitPrice(false);
  EXPECT_EQ(Column(6), (std::vector<std::string>{"12.50", "7.00", "5.00", ""}));
  editor->Switches.Set("FI37", 190, true);
  sums->MakeDeclUnitPrice(false);
  EXPECT_EQ(Column(6), (std::vector<std::string>{"12.50", "3.00", "", ""}));
}

// The full pass fills the declaration quantity and the unit price before
// it sums them.
TEST_F(DeclQuantityTest, ThePassFillsQuantitiesBeforeItSums) {
  Roles({{"IV00", "F1"}, {"IV01", "F2"}, {"IV09", "F3"}});
  UnitTable({{"DOZ", "PCS", "*12"}});
  DefineField(2, "R", 12, 4, 0);
  DefineField(3, "R", 12, 4, 0);
  cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{3})});
  cb22->Edit();
  cb22->FieldByName("SumMode").SetAsString("C");
  cb22->Post();
  editor->Switches.Set("FI05", 140, true);
  AddRows({{"1", "1DOZ"}, {"2", "2DOZ"}});
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  EXPECT_EQ(Column(3)[0], "12PCS");
  EXPECT_EQ(Column(3)[3], "36PCS");
}

class ExtraFeeTest : public DeclQuantityTest {
 protected:
  void SetUp() override {
    DeclQuantityTest::SetUp();
    Roles({{"IV00", "F1"}, {"IV04", "F3"}, {"IV08", "F5"}, {"IV58", "F6"}, {"IV67", "F7"}, {"IV72", "F8"}});
    *Global.Roles.NumberRole("EZ42") = 10142;
    for (int field : {3, 5, 7, 8}) DefineField(field, "R", 12, 0, 0);
  }
  // A fee line: the sign, the description from column 3, the amount from 34.
  static std::string Fee(const std::string& sign, const std::string& description, const std::string& amount) {
    std::string line = sign + " " + description;
    line.resize(33, ' ');
    return line + amount;
  }
  void Fees(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    WriteEntryField(*entryTable, 10142, text);
  }
  // An invoice total of 1000 from two items, with its block.
  void InvoiceBlock() {
    AddRows({{"1", "", "600", "", "", "", "6"},
             {"2", "", "400", "", "", "", "4"},
             {"T", "", "------------"},
             {"T", "", "1000", "", "", "", "10"},
             {"T", "", "vvvvvvvvvvvv"}});
  }
};

// Fees under the invoice total: each listed with its signed amount, an
// amount of 0 listed empty, a sign other than "+" or "-" adding nothing,
// then the rule, the total with the fees and the closing rule; a shorter
// list later leaves none of the longer one behind.
TEST_F(ExtraFeeTest, FeesAreListedUnderTheInvoiceTotal) {
  editor->Switches.Set("FI34", 180, true);
  InvoiceBlock();
  Fees({Fee("+", "FREIGHT", "100"), Fee("-", "DISCOUNT", "30"), Fee("*", "HANDLING", "5"),
        Fee("+", "PACKING", "0")});
  sums->GenerateExtraFeeRows();
  const std::string dashes(20, '-'), vees(20, 'v');
  EXPECT_EQ(Column(5), (std::vector<std::string>{"600", "400", "------------", "1,000", "+        100", "-30",
                                                 "*5", "", dashes, "1,070", vees}));
  EXPECT_EQ(Column(6), (std::vector<std::string>{"", "", "", "", "FREIGHT", "DISCOUNT", "HANDLING", "PACKING",
                                                 "", "", ""}));
  EXPECT_EQ(Column(1)[10], "T");
  EXPECT_EQ(Column(8), std::vector<std::string>(11, "")) << "parameter 180 leaves the F.O.C. column";

  Fees({Fee("+", "FREIGHT", "100")});
  sums->GenerateExtraFeeRows();
  EXPECT_EQ(Column(5), (std::vector<std::string>{"600", "400", "------------", "1,000", "+        100",
                                                 dashes, "1,100", vees}));
}

// Parameter 181 fills only the F.O.C. column; an empty fee list clears the
// descriptions and makes the column with fees a copy of the invoice amount
// on every row.
TEST_F(ExtraFeeTest, ParameterAndEmptyListDecideTheColumns) {
  editor->Switches.Set("FI34", 181, true);
  InvoiceBlock();
  item->SetRecNo(1);
  item->Edit();
  item->FieldByName("F5").SetAsString("599");
  item->Post();
  Fees({Fee("+", "FREIGHT", "2")});
  sums->GenerateExtraFeeRows();
  EXPECT_EQ(Column(5)[0], "599");
  EXPECT_EQ(Column(8), (std::vector<std::string>{"6", "4", "", "10", "+          2", std::string(20, '-'),
                                                 "12", std::string(20, 'v')}));

  editor->Switches.Set("FI34", 180, true);
  Fees({});
  sums->GenerateExtraFeeRows();
  EXPECT_EQ(Column(5),
            (std::vector<std::string>{"600", "400", "------------", "1,000", "vvvvvvvvvvvv", "", "", ""}));
  EXPECT_EQ(Column(6), std::vector<std::string>(Column(6).size(), ""));
}

// Below the invoice total the column with fees is emptied whatever the
// parameter, so that a fee amount of an earlier list does not stay in it;
// the descriptions are listed all the same.
TEST_F(ExtraFeeTest, TheColumnWithFeesIsEmptiedBelowTheTotal) {
  for (const int parameter : {181, 183}) {
    SCOPED_TRACE(parameter);
    item->EmptyTable();
    InvoiceBlock();
    item->SetRecNo(5);
    item->Edit();
    item->FieldByName("F5").SetAsString("+77");
    item->Post();
    editor->Switches.Set("FI34", parameter, true);
    Fees({Fee("+", "FREIGHT", "2")});
    sums->GenerateExtraFeeRows();
    EXPECT_EQ(Column(5)[4], "");
    EXPECT_EQ(Column(6)[4], "FREIGHT");
  }
}

// The pass lists the fees after it summed the block.
TEST_F(ExtraFeeTest, ThePassListsTheFees) {
  cb22->Locate("Type;FieldNo", {Variant("I"), Variant(std::int64_t{3})});
  cb22->Edit();
  cb22->FieldByName("SumMode").SetAsString("A");
  cb22->Post();
  editor->Switches.Set("FI34", 180, true);
  AddRows({{"1", "", "600"}, {"2", "", "400"}});
  Fees({Fee("+", "FREIGHT", "100"), Fee("-", "DISCOUNT", "30")});
  ASSERT_TRUE(SumTotalPass(*sums, *formula));
  const std::vector<std::string> fees = Column(5);
  ASSERT_GE(fees.size(), 8u);
  EXPECT_EQ(std::vector<std::string>(fees.begin() + 4, fees.begin() + 8),
            (std::vector<std::string>{"+        100", "-30", std::string(20, '-'), "1,070"}));
}

}  // namespace
}  // namespace vyr
