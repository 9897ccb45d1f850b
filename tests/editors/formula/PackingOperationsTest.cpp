#include "editors/formula/PackingOperations.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/BodyFormula.h"
#include "editors/formula/sum/SumTotalPass.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

class PackingOperationsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    editor->SetBodyTable(*item, "P", "F1");
    Global.Roles.PK[0] = "F1";
    Global.Roles.PK[1] = "F2";
    Global.Roles.PK[3] = "F3";
    Global.Roles.PK[7] = "F7";
    Global.Roles.PK[8] = "F9";
    Global.Roles.PK[27] = "F8";
    formula = std::make_unique<BodyFormula>(*editor);
  }
  void TearDown() override {
    ForgetPerCartonChoices();
    formula.reset();
    BodyFixture::TearDown();
  }
  // Answers the per-carton dialog with the subtotal and the given choice.
  void AnswerPerCarton(bool lastNotMixed) {
    hooks.Install(&BodyToolHooks::PerCartonQuantity, [lastNotMixed](PerCartonQuantityDialog& d) {
      d.Mode = 1;
      d.WholeQuantities = true;
      d.LastCartonNotMixed = lastNotMixed;
      d.Subtotal = d.Total;
      return kDialogOK;
    });
  }
  // The weight fields F4 to F6, their subtotals F10 and F11, and the
  // header's net-net and gross parameters.
  void UseWeights() {
    Global.Roles.PK[4] = "F4";
    Global.Roles.PK[5] = "F5";
    Global.Roles.PK[6] = "F6";
    Global.Roles.PK[9] = "F10";
    Global.Roles.PK[10] = "F11";
    formula->Params.NetNetParameter = 0.5;
    formula->Params.GrossParameter = 1;
  }
  std::vector<std::string> Column(int fieldNo) {
    std::vector<std::string> values;
    for (int row = 1; row <= item->RecordCount(); ++row) values.push_back(Trim(At(row, fieldNo)));
    return values;
  }

  std::unique_ptr<BodyFormula> formula;
  test::ScopedHooks hooks;
};

using Texts = std::vector<std::string>;

TEST_F(PackingOperationsTest, PerCartonQuantityGivesTheItemTotalBelow) {
  AddRows({{"1", "1-10", "@5 PCS"}, {"2", "11-12", "@3 PCS"}});
  formula->RunFormular("#11");
  EXPECT_EQ(Column(3), (Texts{"@5 PCS", "50PCS", "@3 PCS"}));
  item->SetRecNo(3);
  formula->RunFormular("#11");
  EXPECT_EQ(Column(3), (Texts{"@5 PCS", "50PCS", "@3 PCS", "6PCS"}));
  // Only packing lists know cartons.
  editor->SetBodyTable(*item, "I", "F1");
  item->SetRecNo(1);
  formula->RunFormular("#11");
  EXPECT_EQ(item->RecordCount(), 4);
}

// The total row put before the next item moves a marked block below it and
// lengthens one around it; a total written into the item's own empty row
// moves nothing.
TEST_F(PackingOperationsTest, TheTotalRowInsertedBeforeTheNextItemMovesTheMarkedBlock) {
  struct Case {
    bool totalRowThere;
    int start, end, newStart, newEnd;
  };
  const Case cases[] = {
      {false, 2, 3, 3, 4},
      {false, 1, 2, 1, 3},
      {false, 1, 1, 1, 1},
      {true, 3, 4, 3, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end) + (c.totalRowThere ? " row" : ""));
    item->EmptyTable();
    if (c.totalRowThere)
      AddRows({{"1", "1-10", "@5 PCS"}, {"", "", ""}, {"2", "11-12", "@3 PCS"}, {"3", "13", "4 PCS"}});
    else
      AddRows({{"1", "1-10", "@5 PCS"}, {"2", "11-12", "@3 PCS"}, {"3", "13", "4 PCS"}});
    editor->BlockStart = c.start;
    editor->BlockEnd = c.end;
    item->SetRecNo(1);
    formula->RunFormular("#11");
    ASSERT_EQ(Trim(At(2, 3)), "50PCS");
    EXPECT_EQ(item->RecordCount(), 4);
    EXPECT_EQ(editor->BlockStart, c.newStart);
    EXPECT_EQ(editor->BlockEnd, c.newEnd);
  }
}

TEST_F(PackingOperationsTest, TotalOverCartonsKeepsTheRemainderInTheLastCarton) {
  AnswerPerCarton(true);
  AddRows({{"1", "1-10", "!95"}});
  formula->RunFormular("#11");
  EXPECT_EQ(Column(2), (Texts{"1-9", "", "10"}));
  EXPECT_EQ(Column(3), (Texts{"@10", "90", "5"}));

  AnswerPerCarton(false);
  AddRows({{"2", "11-20", "!95"}});
  item->SetRecNo(4);
  formula->RunFormular("#11");
  EXPECT_EQ(Column(2), (Texts{"1-9", "", "10", "11-20", "", "9999"}));
  EXPECT_EQ(Column(3), (Texts{"@10", "90", "5", "@9", "90", "5"}));
}

// A total weight over an item whose quantity is per carton: shared by
// quantity when a mixed last carton follows, else divided by the cartons.
TEST_F(PackingOperationsTest, TotalWeightFollowsTheQuantityIntoTheMixedLastCarton) {
  Global.Roles.PK[4] = "F4";
  AddRows({{"1", "1-10", "@9", "!19"}, {"", "", "90"}, {"", "9999", "5"}});
  formula->RunFormular("#12");
  EXPECT_EQ(Column(4), (Texts{"@1.8", "18", "1"}));
  item->EmptyTable();
  AddRows({{"1", "1-10", "@9", "!19"}, {"", "", "90"}});
  formula->RunFormular("#12");
  EXPECT_EQ(Column(4), (Texts{"@1.9", "19"}));
}

// A per-carton quantity is taken as its field shows it; the last carton
// holds what the decimals leave over.
TEST_F(PackingOperationsTest, TheLastCartonTakesWhatTheDecimalsLeave) {
  cb22->Append();
  cb22->FieldByName("Type").SetAsString("P");
  cb22->FieldByName("FieldNo").SetAsInteger(3);
  cb22->FieldByName("FieldLength").SetAsInteger(12);
  cb22->FieldByName("UnitLength").SetAsInteger(0);
  cb22->FieldByName("Decimal").SetAsInteger(2);
  cb22->FieldByName("Attribute").SetAsString("R");
  cb22->Post();
  hooks.Install(&BodyToolHooks::PerCartonQuantity, [](PerCartonQuantityDialog& d) {
    d.Mode = 1;
    d.WholeQuantities = false;
    d.LastCartonNotMixed = true;
    d.Subtotal = d.Total;
    return kDialogOK;
  });
  AddRows({{"1", "1-3", "!100"}});
  formula->RunFormular("#11");
  EXPECT_EQ(Column(2), (Texts{"1-2", "", "3"}));
  EXPECT_EQ(Column(3), (Texts{"@33.33", "66.66", "33.34"}));
}

// The last carton takes the item's description rows with it, or with the
// abbreviated description only the item row and the abbreviation.
TEST_F(PackingOperationsTest, TheLastCartonCarriesTheDescriptionOrItsAbbreviation) {
  Global.Roles.PK[2] = "F5";
  AnswerPerCarton(true);
  AddRows({{"1", "1-10", "!95", "", "BLUE SHIRT"}, {"", "", "", "", "COTTON"}, {"2", "11", "3", "", "CAP"}});
  formula->RunFormular("#11");
  EXPECT_EQ(Column(2), (Texts{"1-9", "", "10", "", "11"}));
  EXPECT_EQ(Column(3), (Texts{"@10", "90", "5", "", "3"}));
  EXPECT_EQ(Column(5), (Texts{"BLUE SHIRT", "COTTON", "BLUE SHIRT", "COTTON", "CAP"}));

  hooks.Install(&BodyToolHooks::PerCartonQuantity, [](PerCartonQuantityDialog& d) {
    d.Mode = 1;
    d.WholeQuantities = true;
    d.LastCartonNotMixed = true;
    d.AbbreviatedNote = true;
    d.NoteText = "DO";
    d.Subtotal = d.Total;
    return kDialogOK;
  });
  item->EmptyTable();
  AddRows({{"1", "1-10", "!95", "", "BLUE SHIRT"}, {"", "", "", "", "COTTON"}});
  formula->RunFormular("#11");
  EXPECT_EQ(Column(2), (Texts{"1-9", "", "10"}));
  EXPECT_EQ(Column(3), (Texts{"@10", "90", "5"}));
  EXPECT_EQ(Column(5), (Texts{"BLUE SHIRT", "COTTON", "DO"}));
}

TEST_F(PackingOperationsTest, DozensVolumesAndCartonSubtotals) {
  EXPECT_DOUBLE_EQ(MultiplyDozenQuantity(2.06, 3), 7.06);
  EXPECT_DOUBLE_EQ(MultiplyDozenQuantity(1.11, 2), 3.10);
  struct Case {
    const char* text;
    double product;
  };
  for (const Case& c :
       {Case{"40 X 30 X 20", 24000}, Case{"40*30*20", 24000}, Case{"40x30", 0}, Case{"a X 1 X 2", 0}})
    EXPECT_DOUBLE_EQ(DimensionProduct(c.text), c.product) << c.text;
  AddRows({{"1", "1", "", "", "", "", "", "40 X 30 X 20"}, {"2", "#3-5"}});
  formula->RunFormular("#18;#21(,1)");
  EXPECT_EQ(Trim(At(1, 7)), "0.24");
  EXPECT_EQ(Trim(At(1, 9)), "");
  item->SetRecNo(2);
  formula->RunFormular("#21");
  EXPECT_EQ(Trim(At(2, 9)), "3");
  item->SetRecNo(2);
  formula->RunFormular("#21(,2)");
  EXPECT_EQ(Trim(At(2, 9)), "");
}

TEST_F(PackingOperationsTest, WeightsFromTheNetWeightAndSubtotalsOverTheCartons) {
  UseWeights();
  AddRows({{"1", "1-4", "@2.06 DZN", "@10 KGM"}, {}, {"2", "5", "#7 PCS", "3 KGM"}});
  formula->RunFormular("#16;#17;#22;#23");
  EXPECT_EQ(Trim(At(1, 5)), "@9.5KGM");
  EXPECT_EQ(Trim(At(1, 6)), "@11KGM");
  EXPECT_EQ(Trim(At(2, 6)), "44KGM");
  EXPECT_EQ(Trim(At(1, 10)), "10DZN");  // 8 dozens and 24 pieces
  EXPECT_EQ(Trim(At(1, 11)), "40KGM");
  item->SetRecNo(3);
  formula->RunFormular("#17;#22");
  EXPECT_EQ(Trim(At(3, 6)), "4KGM");
  EXPECT_EQ(Trim(At(3, 10)), "7PCS");
}

// On an item's total row the net total takes the gross (and net-net) share of
// every carton of the item, in the recompute as well as on its own.
TEST_F(PackingOperationsTest, WeightsOnTheTotalRowCountTheItemsCartons) {
  UseWeights();
  for (const auto& [no, text] : {std::pair{5, "#16"}, std::pair{6, "#17"}}) {
    cb22->Append();
    cb22->FieldByName("Type").SetAsString("P");
    cb22->FieldByName("FieldNo").SetAsInteger(no);
    cb22->FieldByName("FieldLength").SetAsInteger(12);
    cb22->FieldByName("Decimal").SetAsInteger(0);
    cb22->FieldByName("Attribute").SetAsString("R");
    cb22->FieldByName("FormularMode").SetAsString("X");
    cb22->FieldByName("Formular").SetAsString(text);
    cb22->Post();
  }
  formula->Params.NetNetParameter = 2;
  AddRows({{"1", "1-10", "@5", "@10 KGM"}, {"", "", "50", "100 KGM"}, {"2", "11", "3", "4 KGM"}});
  RecalcAllFormulas(*formula);
  EXPECT_EQ(Column(5), (Texts{"@8KGM", "80KGM", "2KGM"}));
  EXPECT_EQ(Column(6), (Texts{"@11KGM", "110KGM", "5KGM"}));
  // Outside the recompute the total row keeps the count last remembered.
  item->SetRecNo(2);
  formula->RunFormular("#17");
  EXPECT_EQ(Trim(At(2, 6)), "101KGM");
}

// A pallet row holds no per-carton values: each operation unmarks its
// target's "@" and computes nothing; a pallet "0" counts as none only for
// the per-carton totals.
TEST_F(PackingOperationsTest, PalletRowsUnmarkThePerCartonValue) {
  UseWeights();
  Global.Roles.PK[28] = "F12";
  struct Case {
    const char* formula;
    int target;
    const char* pallet;
    const char* value;
    const char* expected;
  };
  const Case cases[] = {{"#12", 4, "P1", "@10 KGM", "10 KGM"},  {"#16", 5, "0", "@9 KGM", "9 KGM"},
                        {"#17", 6, "P1", "@11 KGM", "11 KGM"},  {"#18", 7, "P1", "@0.3", "0.3"},
                        {"#23", 11, "P1", "@40 KGM", "40 KGM"}, {"#16", 5, "#", "@9 KGM", "@9.5KGM"}};
  for (const Case& c : cases) {
    std::vector<std::string> row(12);
    row[0] = "1";
    row[1] = "1-4";
    row[3] = "@10 KGM";
    row[7] = "40 X 30 X 20";
    row[static_cast<std::size_t>(c.target - 1)] = c.value;
    row[11] = c.pallet;
    AddRows({row});
    item->Last();
    const int at = item->RecNo();
    formula->RunFormular(c.formula);
    EXPECT_EQ(Trim(At(at, c.target)), c.expected) << c.formula << " on pallet " << c.pallet;
    if (std::string(c.pallet) != "#") {
      EXPECT_EQ(item->RecordCount(), at) << c.formula << " wrote no total";
    }
  }
}

// The shoe sizes add up to the quantity: per carton with the total below,
// or a single carton's quantity.
TEST_F(PackingOperationsTest, ShoeSizesAddUpToTheQuantity) {
  Global.Roles.PK[18] = "F4";
  Global.Roles.PK[19] = "F6";
  AddRows({{"1", "1-3", "", "1", "2", "3"}, {"2", "4", "@1", "2", "2"}, {"", "", "9"}});
  formula->RunFormular("#33");
  EXPECT_EQ(Column(3), (Texts{"@6", "18", "@1", "9"}));
  item->SetRecNo(3);
  formula->RunFormular("#33");
  EXPECT_EQ(Column(3), (Texts{"@6", "18", "4", ""}));
}

// With multi-row cartons a carton number below an item does not start the
// next item, and the item's total row is not multiplied again.
TEST_F(PackingOperationsTest, MultiRowCartonsContinueOverTheItemsRows) {
  formula->Params.MultiRowCartons = true;
  AddRows({{"1", "1-10", "@5 PCS"}, {"", "11-12", ""}});
  formula->RunFormular("#11");
  EXPECT_EQ(Column(3), (Texts{"@5 PCS", "60PCS"})) << "12 cartons over the item's two rows";
  item->SetRecNo(2);
  item->Edit();
  item->FieldByName("F3").SetAsString("@2 PCS");
  item->Post();
  formula->RunFormular("#11");
  EXPECT_EQ(Column(3), (Texts{"@5 PCS", "@2 PCS"}));
  // The item's cartons are those of all its rows.
  item->SetRecNo(2);
  EXPECT_EQ(CountItemCartons(*formula), 12);
  formula->Params.MultiRowCartons = false;
  EXPECT_EQ(CountItemCartons(*formula), 2);
  item->SetRecNo(1);
  formula->RunFormular("#11");
  EXPECT_EQ(Column(3), (Texts{"@5 PCS", "50PCS", "@2 PCS"})) << "without it the carton number starts an item";
}

// The recompute of every row walks down the packing list: a row right below
// a multi-carton item is its total row and counts no cartons, where a row
// edited on its own takes the cartons of the rows above.
TEST_F(PackingOperationsTest, RecomputeCountsNoCartonsOnAnItemsTotalRow) {
  Global.Roles.PK[9] = "F10";
  cb22->Append();
  cb22->FieldByName("Type").SetAsString("P");
  cb22->FieldByName("FieldNo").SetAsInteger(10);
  cb22->FieldByName("FieldLength").SetAsInteger(12);
  cb22->FieldByName("Decimal").SetAsInteger(0);
  cb22->FieldByName("Attribute").SetAsString("R");
  cb22->FieldByName("FormularMode").SetAsString("X");
  cb22->FieldByName("Formular").SetAsString("#22");
  cb22->Post();
  AddRows({{"1", "1-10", "5"}, {"", "", "3"}, {"2", "11", "4"}, {"", "", "2"}});
  item->SetRecNo(2);
  EXPECT_EQ(CountItemCartons(*formula), 10);
  RecalcAllFormulas(*formula);
  EXPECT_EQ(Column(10), (Texts{"50", "", "4", "2"}));
  EXPECT_FALSE(formula->PackingRecompute);
  EXPECT_FALSE(formula->MemoOn);
  // A "@" quantity below the item is one more per-carton row of it.
  formula->PackingRecompute = true;
  formula->RememberedCartons = {10, 1};
  item->SetRecNo(2);
  item->Edit();
  item->FieldByName("F3").SetAsString("@3");
  item->Post();
  EXPECT_EQ(CountItemCartons(*formula), 10);
  formula->PackingRecompute = false;
}

}  // namespace
}  // namespace vyr
