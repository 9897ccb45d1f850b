/*
 * Runs formula operations such as #9 and #56 on a body table and checks what they leave in its
 * rows. SetUp assigns roles to fields and builds the formula on the fixture's editor; a test then
 * adds rows, sets switches or dialog hooks, moves the cursor and calls RunFormular, which works on
 * the current row. Rows and settings persist between runs, so later steps in a test build on
 * earlier ones.
 */
#include "editors/formula/ItemOperations.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/formula/BodyFormula.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"

namespace vyr {
namespace {

using namespace literals;
using Texts = std::vector<std::string>;

class ItemOperationsTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    const std::pair<const char*, const char*> roles[] = {
        {"IV00", "F1"}, {"IV03", "F2"},  {"IV59", "F5"},  {"IV60", "F6"},  {"IV61", "F7"}, {"IV62", "F8"},
        {"IV25", "F9"}, {"IV45", "F10"}, {"IV70", "F10"}, {"IV75", "F11"}, {"IY00", "F12"}};
    for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
    Global.IEType = "I";
    formula = std::make_unique<BodyFormula>(*editor);
  }
  void TearDown() override {
    // The formula was built on the editor, so it goes before the base class takes the fixture
    // down.
    formula.reset();
    BodyFixture::TearDown();
  }
  Texts Row(int row, int from, int to) {
    Texts values;
    for (int n = from; n <= to; ++n) values.push_back(Trim(At(row, n)));
    return values;
  }

  std::unique_ptr<BodyFormula> formula;
  test::ScopedHooks hooks;
};

TEST_F(ItemOperationsTest, FieldNumberListsExpandRanges) {
  // A part that is not a number and a range running backwards give nothing, so x and 9-8 vanish
  // while 5-7 becomes 5, 6, 7. A range as long as 1-1000 is cut to 300 entries.
  EXPECT_EQ(ParseFieldNumberList("3.5-7.x.9-8.12"), (std::vector<int>{3, 5, 6, 7, 12}));
  EXPECT_EQ(ParseFieldNumberList(""), (std::vector<int>{}));
  EXPECT_EQ(ParseFieldNumberList("1-1000").size(), 300u);
}

// An import item takes origin, price term and currency from the header into
// its empty fields whose switches are on; a row without item number is
// cleared as n1 says.
TEST_F(ItemOperationsTest, ImportTermsFillItemsAndClearOtherRows) {
  editor->Switches.Set("FI23", 0, true);
  editor->Switches.Set("FI24", 0, true);
  editor->Switches.Set("FI25", 0, false);
  formula->Params.SellerCountryCode = "US";
  formula->Params.SellerCountryName = "UNITED STATES";
  formula->Params.PriceTerm = "FOB";
  formula->Params.Currency = "USD";
  AddRows({{"1", "BOLT"},
           {"2", "NUT", "", "", "JP", "JAPAN"},
           {"N", "NOTE", "x", "", "US", "UNITED STATES", "FOB", "USD"},
           {"", "MORE", "x", "y", "US", "UNITED STATES", "FOB", "USD"},
           {"T", "", "", "", "US"}});
  formula->RunFormular("#9");
  EXPECT_EQ(Row(1, 5, 8), (Texts{"US", "UNITED STATES", "FOB", ""})) << "FI25 is off";
  item->SetRecNo(2);
  formula->RunFormular("#9");
  EXPECT_EQ(Row(2, 5, 7), (Texts{"JP", "JAPAN", "FOB"})) << "a filled origin stays";
  item->SetRecNo(3);
  // Without n1 only the fields whose switches are on are cleared, so USD stays in F8.
  formula->RunFormular("#9");
  EXPECT_EQ(Row(3, 2, 8), (Texts{"NOTE", "x", "", "", "", "", "USD"}));
  item->SetRecNo(4);
  // With n1 as 2 the list names the fields to keep: 2, 5 and 6 stay and the others are emptied,
  // the currency included although its switch is off.
  formula->RunFormular("#9(2,2.5-6)");
  EXPECT_EQ(Row(4, 1, 8), (Texts{"", "MORE", "", "", "US", "UNITED STATES", "", ""}));
  item->SetRecNo(5);
  formula->RunFormular("#9(0)");
  EXPECT_EQ(Trim(At(5, 5)), "US") << "a total row is left alone";
  Global.IEType = "E";
  // F5 was emptied by the earlier run, so it needs a new value to show that an export row is left
  // alone.
  item->SetRecNo(3);
  item->Edit();
  item->FieldByName("F5").SetAsString("DE");
  item->Post();
  formula->RunFormular("#9(0)");
  EXPECT_EQ(Trim(At(3, 5)), "DE") << "only imports, unless n1 is 2";
}

TEST_F(ItemOperationsTest, WineTaxRateIsPerDegreeForItsCategories) {
  DefineField(10, "X", 12, 0, 0);
  struct Case {
    const char* category;
    const char* tax;
    const char* degree;
    const char* rate;
  };
  // Category 2 multiplies tax by degree, 185 x 40 = 7400, while 1A takes the 185 as it is. With an
  // empty degree under category 5, or no category, the field keeps its old text.
  const Case cases[] = {{"2", "185", "40", "7400"},
                        {"1A", "185", "40", "185"},
                        {"5", "20", "", "old"},
                        {"", "185", "40", "old"}};
  for (const Case& c : cases) {
    item->EmptyTable();
    AddRows({{"1", "WINE", c.category, c.tax, c.degree, "", "", "", "", "old"}});
    formula->RunFormular("#26(3,4,5)");
    EXPECT_EQ(Trim(At(1, 10)), c.rate) << c.category;
  }
}

TEST_F(ItemOperationsTest, GoodsTaxAsksOncePerCodeAndRow) {
  TableDef def;
  def.Name = "GoodsTax";
  def.Field("CCCode", FieldKind::String, 11)
      .Field("Mode", FieldKind::String, 10)
      .Field("GoodsRate", FieldKind::Float)
      .Field("ByQTY", FieldKind::String, 1);
  FindDatabase(Folder())->CreateTable(def);
  Table goods("GoodsTax", Folder());
  goods.Open();
  goods.Append();
  goods.FieldByName("CCCode").SetAsString("87032319003");
  goods.FieldByName("Mode").SetAsString("T*");
  goods.FieldByName("GoodsRate").SetAsFloat(0);
  goods.FieldByName("ByQTY").SetAsString("T");
  goods.Post();
  // The formula holds a pointer to this local table, so it may run #29 only while the test body is
  // active.
  formula->GoodsTaxTable = &goods;
  DefineField(10, "X", 12, 0, 0);
  std::vector<GoodsTaxDialog> shown;
  // The dialog is copied before Rate is set, so shown holds what the operation filled in, not the
  // answer of 25.
  hooks.Install(&BodyToolHooks::GoodsTax, [&shown](GoodsTaxDialog& d) {
    shown.push_back(d);
    d.Rate = 25;
    return kDialogOK;
  });
  AddRows({{"1", "CAR", "", "", "", "", "", "", "8703.23.19.00-3"},
           {"2", "VAN", "", "", "", "", "", "", "1234"}});
  formula->RunFormular("#29");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].ModeText, "T* 部份進口應課徵貨物稅"_b5);
  EXPECT_TRUE(shown[0].NoTaxSelected);
  EXPECT_TRUE(shown[0].ByQuantity);
  EXPECT_EQ(Row(1, 10, 11), (Texts{"25", "Y"}));
  formula->RunFormular("#29");
  EXPECT_EQ(shown.size(), 1u) << "the same code is not asked again";
  item->SetRecNo(2);
  // The flag is global and must be put back by hand; row 2 is run with it on and then off.
  Global.SumPassRunning = true;
  formula->RunFormular("#29");
  Global.SumPassRunning = false;
  formula->RunFormular("#29");
  EXPECT_EQ(shown.size(), 1u) << "a code without goods tax asks nothing";
}

TEST_F(ItemOperationsTest, PreferenceFlagsAndLookupsOfOtherFields) {
  // Use is set where both the code in F9, compared without dots and dash, and the country in F5
  // match. The second entry differs only in its country.
  editor->OldPTSelect = {{"87032319003", "JP", false}, {"87032319003", "US", false}};
  AddRows({{"1", "CAR", "", "", "JP", "", "", "", "8703.23.19.00-3", "", "", "y"}});
  formula->RunFormular("#36");
  EXPECT_TRUE(editor->OldPTSelect[0].Use);
  EXPECT_FALSE(editor->OldPTSelect[1].Use);

  editor->Switches.Set("FI31", 4, true);
  std::vector<std::string> looked;
  // The callback records FI31 during the lookup: it is off while F7 is looked up and afterwards
  // restored together with its field number 4. The bare #55 looks up nothing.
  formula->LookupField = [&looked](BodyFormula& f, const std::string& field) {
    looked.push_back(field + (f.Editor().Switches.Get("FI31").DoIt ? " on" : " off"));
  };
  formula->RunFormular("#55(7);#55");
  EXPECT_EQ(looked, (Texts{"F7 off"}));
  EXPECT_TRUE(editor->Switches.Get("FI31").DoIt);
  EXPECT_EQ(editor->Switches.Get("FI31").FieldNo, 4);
}

// A text copied down fills the next rows, adds rows at the end and puts a
// row before a total row; more than 20 rows ask first.
TEST_F(ItemOperationsTest, TextCopiedDownOverTheNextRows) {
  AddRows({{"1", "SHIRT", "4"}, {"", ""}, {"T", ""}});
  // F3 gives the number of rows including the current one: with 4, the empty row 2 is filled and
  // two rows are inserted before T, which makes five.
  formula->RunFormular("#56(2,3)");
  EXPECT_EQ(item->RecNo(), 1);
  std::vector<std::string> column;
  for (int row = 1; row <= item->RecordCount(); ++row)
    column.push_back(Trim(At(row, 1)) + ":" + Trim(At(row, 2)));
  EXPECT_EQ(column, (Texts{"1:SHIRT", ":SHIRT", ":SHIRT", ":SHIRT", "T:"}));
  item->SetRecNo(1);
  item->Edit();
  item->FieldByName("F3").SetAsString("25");
  item->Post();
  // The answer is set up before the run, since the question comes up inside it. With No, the five
  // rows stay as they were.
  ui->Answer(mrNo);
  formula->RunFormular("#56(2,3)");
  EXPECT_EQ(item->RecordCount(), 5);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "拷貝行數大於 20，是否繼續 ?");
}

}  // namespace
}  // namespace vyr
