// The item net weights rewritten in KGM and the text of the total net weight
// kept for apportioning.
#include "editors/body/NetWeightOptions.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "editors/BodyFixture.h"

namespace vyr {
namespace {

// Runs the rewriting of row weights on a small body, and the total's text both as a plain
// conversion and as header writes read back by entry number. Each test sets the roles it needs
// before calling the code under test.
class NetWeightOptionsTest : public test::BodyFixture {
 protected:
  // Drops every blank, inner ones too, so the expectations don't depend on the field's padding.
  std::string Weight(int row) {
    std::string text = At(row, 5);
    std::erase(text, ' ');
    return text;
  }
};

TEST_F(NetWeightOptionsTest, PositiveNetWeightsTakeKGM) {
  *Global.Roles.TextRole("IV24") = "F5";
  DefineField(5, "R", 15, 3, 2);
  AddRows({{"1", "", "", "", "+12.5 KGS"},
           {"2", "", "", "", "0"},
           {"3", "", "", "", "NIL"},
           {"4", "", "", "", "3"}});
  // Rows 1 and 4 count: "+12.5 KGS" keeps its plus and becomes "+12.50KGM", while "0" and "NIL"
  // stay as typed.
  EXPECT_EQ(RewriteNetWeightsInKGM(*editor), 2);
  EXPECT_EQ(Weight(1), "+12.50KGM");
  EXPECT_EQ(Weight(2), "0");
  EXPECT_EQ(Weight(3), "NIL");
  EXPECT_EQ(Weight(4), "3.00KGM");
  EXPECT_EQ(editor->BatchUpdateCount(), 0);
}

TEST_F(NetWeightOptionsTest, TheTotalNetWeightTextIsMadePlain) {
  const std::pair<const char*, const char*> cases[] = {
      {"nil", "NIL"}, {"0 nil", "NIL"}, {"12.50", "12.5"}, {"+3KGM", "+3KGM"}, {"0", ""}, {"abc", ""},
  };
  for (const auto& [typed, kept] : cases) EXPECT_EQ(NormalizeDistributionNetWeight(typed), kept) << typed;
}

TEST_F(NetWeightOptionsTest, TheHeaderKeepsTheApportioningOptions) {
  *Global.Roles.NumberRole("EY82") = 10082;
  *Global.Roles.NumberRole("EY21") = 10021;
  EXPECT_TRUE(WriteNetWeightApportioning(*entryTable, true));
  // The result tells whether the header changed; the mark is already "Y".
  EXPECT_FALSE(WriteNetWeightApportioning(*entryTable, true));
  EXPECT_EQ(ReadEntryField(*entryTable, 10082), "Y");
  std::string kept;
  EXPECT_TRUE(WriteDistributionNetWeight(*entryTable, "nil", kept));
  EXPECT_EQ(kept, "NIL");
  EXPECT_EQ(ReadEntryField(*entryTable, 10021), "NIL");
  // "NIL" equals the text stored from "nil", so nothing changes.
  EXPECT_FALSE(WriteDistributionNetWeight(*entryTable, "NIL", kept));
}

}  // namespace
}  // namespace vyr
