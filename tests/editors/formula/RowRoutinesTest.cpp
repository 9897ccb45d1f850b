/*
 * Checks what happens to cells of an item body when the user enters them and when a sum pass
 * starts. The fixture ties roles to fields F1 and F5 to F9 and builds a BodyFormula on the editor.
 * Each test then defines fields, sets flags and switches, adds rows, calls one routine on the
 * current row or the whole body and compares the cells. Switches and Global values stay in force
 * until they are changed, so the expectations within a test depend on their order.
 */
#include "editors/formula/RowRoutines.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "editors/BodyFixture.h"
#include "editors/formula/BodyFormula.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

class RowRoutinesTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    const std::pair<const char*, const char*> roles[] = {{"IV00", "F1"}, {"IV59", "F5"}, {"IV05", "F6"},
                                                         {"IV32", "F7"}, {"IV44", "F8"}, {"IV24", "F9"}};
    for (const auto& [code, field] : roles) *Global.Roles.TextRole(code) = field;
    formula = std::make_unique<BodyFormula>(*editor);
  }
  void TearDown() override {
    formula.reset();
    BodyFixture::TearDown();
  }
  // The field must have been defined first, since its definition row is looked up in cb22. A
  // failed ASSERT here leaves only this helper, and the test itself runs on.
  void Flag(int fieldNo, const char* column) {
    ASSERT_TRUE(cb22->Locate("Type;FieldNo", {Variant("I"), Variant(static_cast<std::int64_t>(fieldNo))}));
    cb22->Edit();
    cb22->FieldByName(column).SetAsBoolean(true);
    cb22->Post();
  }
  // Posts only when the routine left the row in Edit state. The unit it reports stays in lastUnit
  // until a later call changes it.
  std::string Enter(int row, const std::string& field) {
    item->SetRecNo(row);
    editor->CurFieldName = field;
    FillOnColEnter(*formula, lastUnit);
    if (item->State() == DataSetState::Edit) item->Post();
    return Trim(item->FieldByName(field).AsString());
  }

  std::unique_ptr<BodyFormula> formula;
  std::string lastUnit;
};

// Entering an empty origin of an item row fills the seller country; a
// heading row, a switch that is off and a continuation row take nothing.
TEST_F(RowRoutinesTest, EnteringACellFillsFromTheHeaderAndFromAbove) {
  DefineField(5, "X", 4, 0, 0);
  DefineField(3, "X", 10, 0, 0);
  Flag(3, "EnterCopy");
  DefineField(4, "R", 12, 4, 2);
  Flag(4, "KeepBackUnit");
  DefineField(10, "R", 12, 4, 2, {}, "[11]=[10]*2", "E");
  DefineField(11, "R", 12, 4, 2);
  editor->Switches.Set("FI23", 0, true);
  formula->Params.SellerCountryCode = "JP";
  AddRows({{"1", "", "BOLT", "1,234.50KGM"},
           {"3"},
           {"B"},
           {""},
           {"4", "", "", "", "", "", "", "", "", "6"},
           {"6", "", "NUT"},
           {""}});
  EXPECT_EQ(Enter(2, "F5"), "JP");
  EXPECT_EQ(Enter(3, "F5"), "");
  EXPECT_EQ(Enter(2, "F3"), "BOLT");
  EXPECT_EQ(Enter(4, "F3"), "") << "a continuation row copies nothing";
  EXPECT_EQ(Enter(7, "F3"), "");
  // Rows marked by the item above: the continuation row of item 6 copies,
  // the one below a heading does not.
  Global.UseOneBigBMark = true;
  EXPECT_EQ(Enter(4, "F3"), "");
  EXPECT_EQ(Enter(7, "F3"), "NUT");
  Global.UseOneBigBMark = false;
  EXPECT_EQ(Enter(1, "F4"), "1,234.50KGM");
  EXPECT_EQ(lastUnit, "KGM");
  // F10 already holds 6, so entering it changes nothing there but runs its formula: F11 becomes 6
  // * 2, shown with two decimals.
  EXPECT_EQ(Enter(5, "F10"), "6");
  EXPECT_EQ(Trim(At(5, 11)), "12.00");
  editor->Switches.Set("FI23", 0, false);
  EXPECT_EQ(Enter(5, "F5"), "");
}

TEST_F(RowRoutinesTest, AutoEditModeTakesTheThousandsSeparatorsOff) {
  DefineField(4, "R", 12, 4, 2);
  Flag(4, "AutoEditMode");
  AddRows({{"1", "", "", "  1,234.50KGM"}});
  editor->CurFieldName = "F4";
  std::string unit;
  // Called directly because Enter would post the row and so end the Edit state checked next.
  FillOnColEnter(*formula, unit);
  EXPECT_EQ(item->State(), DataSetState::Edit) << "left for the user to edit";
  EXPECT_EQ(item->FieldByName("F4").AsString(), "1234.50KGM");
}

// The sum pass clears what it computes anew: guarded export values only on
// rows whose guard holds something, never on a condensed row or a rule line.
TEST_F(RowRoutinesTest, TheSumPassClearsTheFieldsItComputes) {
  Global.IEType = "E";
  editor->Switches.Set("FI02", 0, true);
  editor->Switches.Set("FI06", 0, true);
  *Global.Roles.NumberRole("EY67") = 10067;
  SetEntry(10067, "5000");
  AddRows({{"1", "", "", "", "", "9", "G", "7"},
           {"2", "", "", "", "", "9", "", "7"},
           {"", "", "", "", "", "9", "", ""},
           {"S", "", "", "", "", "9", "G", "7"},
           {"T", "", "", "", "", "-----", "G", "-----"}});
  // Brings the body to 13 rows, enough for one progress report at row 10 before the closing 0, 0.
  for (int i = 0; i < 8; ++i) AddRows({{std::to_string(i + 3)}});
  std::vector<std::pair<int, int>> progress;
  editor->Progress = [&progress](int done, int total) { progress.emplace_back(done, total); };
  item->SetRecNo(2);
  ClearSumComputedFields(*formula);
  EXPECT_EQ(item->RecNo(), 2);
  std::vector<std::string> f6, f8;
  for (int row = 1; row <= 5; ++row) {
    f6.push_back(Trim(At(row, 6)));
    f8.push_back(Trim(At(row, 8)));
  }
  // Row 2 keeps its 9 in F6 because F7 is empty there, while its F8 is cleared all the same. Rows
  // S and T keep both columns.
  EXPECT_EQ(f6, (std::vector<std::string>{"", "9", "", "9", "-----"}));
  EXPECT_EQ(f8, (std::vector<std::string>{"", "", "", "7", "-----"}));
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{10, 13}, {0, 0}}));
}

}  // namespace
}  // namespace vyr
