/*
 * Checks the statements that compute packing rows from tally texts: #30 adds up the numbers of a
 * tally, #31 counts textile sizes and weighs them, and #32 converts the tally of the row above
 * before reading it. Each test defines a description field, adds rows, runs a statement on one row
 * through RunOn and compares whole columns. The kind written before the numbers picks the target:
 * N.W. goes to F4, G.W. to F6 and a tally without a kind to F3.
 */
#include "editors/formula/TallyOperations.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/formula/BodyFormula.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

// Packing rows: F1 item number, F2 cartons, F3 quantity, F4 net, F5 net-net,
// F6 gross, F8 tally description, F9 count, F10 textile description, F11
// conversion value.
class TallyOperationsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    editor->SetBodyTable(*item, "P", "F1");
    const char* const roles[][2] = {{"1", "F2"}, {"3", "F3"},  {"4", "F4"},   {"5", "F5"},
                                    {"6", "F6"}, {"16", "F8"}, {"15", "F10"}, {"17", "F11"}};
    for (const auto& role : roles) Global.Roles.PK[static_cast<std::size_t>(std::stoi(role[0]))] = role[1];
    formula = std::make_unique<BodyFormula>(*editor);
  }
  void TearDown() override {
    formula.reset();
    BodyFixture::TearDown();
  }
  // A description field of the packing list, summed per row or per item.
  void DefineDescription(int fieldNo, bool perRow) {
    cb22->Append();
    cb22->FieldByName("Type").SetAsString("P");
    cb22->FieldByName("FieldNo").SetAsInteger(fieldNo);
    cb22->FieldByName("FieldLength").SetAsInteger(20);
    cb22->FieldByName("Attribute").SetAsString("X");
    cb22->FieldByName("SumLine").SetAsBoolean(perRow);
    cb22->Post();
  }
  // Reads the row count anew on each call, because a statement may have inserted a row.
  std::vector<std::string> Column(int fieldNo) {
    std::vector<std::string> values;
    for (int row = 1; row <= item->RecordCount(); ++row) values.push_back(Trim(At(row, fieldNo)));
    return values;
  }
  void RunOn(int row, const std::string& statement) {
    item->SetRecNo(row);
    formula->RunFormular(statement);
  }

  std::unique_ptr<BodyFormula> formula;
};

using Texts = std::vector<std::string>;

TEST_F(TallyOperationsTest, PerRowTallyGivesTheKindsValueAndItsTotalBelow) {
  DefineDescription(8, true);
  AddRows({{"1", "1-2", "", "", "", "", "", "N.W. 10 20 x 2"},
           {"2", "3", "", "", "", "", "", "10 20 30", ""},
           {"T", "", "", "", "", "", "", "99"}});
  RunOn(1, "#30");
  // 10 + 20 = 30, times 2 gives 60 for one carton. Cartons 1-2 are two, so the total 120 goes into
  // a new row below, which moves item 2 to row 3.
  EXPECT_EQ(Column(4), (Texts{"@60", "120", "", ""}));
  RunOn(3, "#30(,9)");
  EXPECT_EQ(Column(3), (Texts{"", "", "60", ""}));
  EXPECT_EQ(Column(9), (Texts{"", "", "3", ""}));
  RunOn(4, "#30(,9)");  // a total row is never read
  EXPECT_EQ(Trim(At(4, 3)), "");
}

TEST_F(TallyOperationsTest, PerItemTallyAddsTheItemsRowsOnItsFirstRow) {
  DefineDescription(8, false);
  AddRows({{"1", "1", "", "", "", "", "", "10 20"},
           {"", "", "7", "", "", "", "", "5", "1"},
           {"", "", "", "", "", "", "", "G.W. 4 4"},
           {"2", "2", "", "", "", "", "", "1"}});
  RunOn(2, "#30(,9)");
  // Started on row 2, it still writes to row 1: 10 + 20 + 5 = 35 from three numbers. The old 7 and
  // 1 on row 2 are cleared.
  EXPECT_EQ(Column(3), (Texts{"35", "", "", ""}));
  EXPECT_EQ(Column(6), (Texts{"8", "", "", ""}));
  EXPECT_EQ(Column(9), (Texts{"3", "", "", ""}));
  // The whole-table recompute runs it on an item's first row only.
  formula->PackingRecompute = true;
  RunOn(3, "#30(,9)");
  EXPECT_EQ(Column(3), (Texts{"35", "", "", ""}));
  RunOn(1, "#30(,9)");
  EXPECT_EQ(Column(3), (Texts{"35", "", "", ""}));
}

TEST_F(TallyOperationsTest, ConversionRewritesTheTallyAboveAndReadsIt) {
  DefineDescription(8, true);
  AddRows(
      {{"1", "1", "", "", "", "", "", "G.W. 10 12"}, {"", "", "", "", "", "", "", "", "", "", "-0.5N.W."}});
  RunOn(2, "#32");
  // F11 holds sign, value and new kind: 0.5 is taken from both 10 and 12, and the sum 9.5 + 11.5 =
  // 21 goes to F4.
  EXPECT_EQ(Trim(At(2, 8)), "N.W. 9.5 11.5");
  EXPECT_EQ(Trim(At(2, 4)), "21");
  RunOn(1, "#32");  // never on the first row
  EXPECT_EQ(Trim(At(1, 8)), "G.W. 10 12");
}

TEST_F(TallyOperationsTest, TextileCountsWithTheHeadersWeightsPerSize) {
  Global.Roles.EY[45] = 901;
  SetEntry(901, "N.W.: 100 200\nN.N.W.: 90 180");
  DefineDescription(10, true);
  AddRows({{"1", "1-2", "", "", "", "", "", "", "", "S M 1 2 x 3"}});
  RunOn(1, "#31");
  // One S and two M, times 3, are 9 pieces in a carton. The net weight is (1 * 100 + 2 * 200) * 3
  // = 1500, divided by 1000 to give 1.5. The second row holds the totals for two cartons.
  EXPECT_EQ(Column(3), (Texts{"@9", "18"}));
  EXPECT_EQ(Column(4), (Texts{"@1.5", "3"}));
  EXPECT_EQ(Column(5), (Texts{"@1.35", "2.7"}));
}

}  // namespace
}  // namespace vyr
