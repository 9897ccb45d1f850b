// Carton-number renumbering of a packing list: F1 the item number, F2 the
// carton number.
#include "editors/body/CartonRenumber.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/BodyFixture.h"
#include "editors/body/ItemCommandDialogs.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using Texts = std::vector<std::string>;

class CartonRenumberTest : public test::BodyFixture {
 protected:
  void SetUp() override {
    BodyFixture::SetUp();
    // The new editor is of body type "P" over the same item table. It starts without the old one's
    // settings, so FieldDefs is handed over again.
    editor = std::make_unique<BodyEditor>(*item, "P", "F1");
    editor->FieldDefs = cb22.get();
    *Global.Roles.TextRole("PK00") = "F1";
    *Global.Roles.TextRole("PK01") = "F2";
  }
  // Builds a fresh body for each case, so no case sees the numbers left by the one before. A row
  // without a given mark gets its position as item number; only a case with other kinds of rows
  // has to pass marks.
  Texts Renumber(const Texts& cartons, const RenumberCartonsDialog& choices, const Texts& marks = {}) {
    item->EmptyTable();
    for (std::size_t i = 0; i < cartons.size(); ++i)
      AddRows({{i < marks.size() ? marks[i] : std::to_string(i + 1), cartons[i]}});
    RenumberCartons(*editor, choices);
    Texts after;
    for (int row = 1; row <= item->RecordCount(); ++row) after.push_back(Trim(At(row, 2)));
    return after;
  }
};

TEST_F(CartonRenumberTest, CartonsAreCountedOn) {
  RenumberCartonsDialog plain;
  plain.RestartOnNewExpression = false;
  plain.RestartAtNo = false;
  RenumberCartonsDialog restart;
  // RestartOnNewExpression keeps its default here. A1-A3 keeps 1 to 3, then the new prefix B
  // starts at 10, and a range of two cartons gives B10-B11.
  restart.RestartStart = 10;
  restart.RestartAtNo = false;
  RenumberCartonsDialog atNo = plain;
  atNo.RestartAtNo = true;
  // After 1-2 the single carton 5 becomes 3. 6/NO starts again at NoStart, giving 1/NO, and 7
  // counts on from there as 2.
  atNo.NoStart = 1;
  RenumberCartonsDialog fromThree = plain;
  // The leading 10 is the same at both ends of 10A1-10A5, so the five cartons are counted on the
  // part after the A: 3 to 7.
  fromThree.Start = 3;
  RenumberCartonsDialog fixed = plain;
  // B5 neither changes nor uses up a number, so A9 follows A5 as A2.
  fixed.FixedAffixesOnly = true;
  fixed.Prefix = "A";
  struct Case {
    const char* name;
    Texts before;
    RenumberCartonsDialog choices;
    Texts after;
  };
  const Case cases[] = {
      {"ranges keep their sizes", {"1-3", "4", "7-9"}, plain, {"1-3", "4", "5-7"}},
      {"another expression restarts", {"A1-A3", "B1-B2"}, restart, {"A1-A3", "B10-B11"}},
      {"without the restart it counts on", {"A1-A3", "B1-B2"}, plain, {"A1-A3", "B4-B5"}},
      {"a /NO carton restarts in the middle of a run",
       {"1-2", "5", "6/NO", "7"},
       atNo,
       {"1-2", "3", "1/NO", "2"}},
      {"the same number counts on the suffixes", {"10A1-10A5"}, fromThree, {"10A3-10A7"}},
      {"a carton without a number stays", {"1-2", "ABC", "7"}, plain, {"1-2", "ABC", "3"}},
      {"only the given prefix", {"A5", "B5", "A9"}, fixed, {"A1", "B5", "A2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Renumber(c.before, c.choices), c.after) << c.name;
  // Total, heading and subtotal rows are passed over.
  EXPECT_EQ(Renumber({"4", "9", "5", "6"}, plain, {"1", "T", "B", "2"}), (Texts{"1", "9", "5", "2"}));
}

TEST_F(CartonRenumberTest, OnlyTheBlockWhenAsked) {
  RenumberCartonsDialog choices;
  choices.BlockOnly = true;
  EXPECT_EQ(Renumber({"5", "6"}, choices), (Texts{"5", "6"})) << "no block marked";
  // The block is row 2 alone. Counting begins at 1 inside it, whatever row 1 holds.
  editor->BlockStart = editor->BlockEnd = 2;
  EXPECT_EQ(Renumber({"5", "6"}, choices), (Texts{"5", "1"}));
  editor->ReadOnlyData = true;
  // With the whole body in scope again, the read-only flag is what keeps 5 and 6. Renumber still
  // fills the table, since it writes to it directly.
  choices.BlockOnly = false;
  EXPECT_EQ(Renumber({"5", "6"}, choices), (Texts{"5", "6"}));
}

}  // namespace
}  // namespace vyr
