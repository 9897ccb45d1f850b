/*
 * Pins down the plain conversions behind the permit window: item range texts to numbers and back,
 * mark rows to groups and back, and the layout, agency and code type that follow from a kind. They
 * need no database or window, so the tests run without a fixture.
 */
#include "editors/entry/dialogs/permits/PermitItemNumbers.h"

#include <gtest/gtest.h>

#include "editors/entry/dialogs/permits/PermitKindLayouts.h"

namespace vyr {
namespace {

using Numbers = std::vector<int>;

TEST(PermitItemNumbersTest, RangeTextsGiveEachNumberOnceAndAreWrittenBackAsRanges) {
  // Results are ascending and free of duplicates. A reversed range, a zero, a negative or a word
  // yields nothing, and one bad part does not spoil the rest: "2-x,4" still gives 4.
  const std::pair<const char*, Numbers> cases[] = {
      {"1-3, 5 ,7-8", {1, 2, 3, 5, 7, 8}},
      {"3-1", {}},
      {"0", {}},
      {"-2", {}},
      {"abc", {}},
      {"1-3,2", {1, 2, 3}},
      {"5,3", {3, 5}},
      {"", {}},
      {"2-x,4", {4}},
  };
  for (const auto& [text, numbers] : cases) EXPECT_EQ(ParsePermitItemNumbers(text), numbers) << text;
  // The numbers need not come sorted: 8 is first here, yet 7 and 8 join as 7-8, while 5 has no
  // neighbour and stands alone.
  EXPECT_EQ(PermitItemNumbersText({8, 1, 2, 3, 5, 7}), "1-3,5,7-8");
  EXPECT_EQ(PermitItemNumbersText({4}), "4");
  EXPECT_EQ(PermitItemNumbersText({}), "");
}

TEST(PermitItemNumbersTest, MarkRowsGroupByTheirStateAndComeBackAsRows) {
  const std::vector<PermitMarkRow> rows = {{"", 0, "X", "1", "2"},  // before any state: dropped
                                           {"A", 113, "T", "1", "9"},
                                           {"", 0, "T", "10", "19"},
                                           {"B", 0, "U", "1", "5"},
                                           {"A", 0, "V", "7", "8"}};  // A again joins its group
  const std::vector<PermitMarkGroup> groups = GroupPermitMarks(rows);
  ASSERT_EQ(groups.size(), 2u);
  EXPECT_EQ(groups[0].NameCode, "A");
  ASSERT_EQ(groups[0].Ranges.size(), 3u);
  // A continuation row keeps its own empty code and 0; it does not inherit A and 113 from the row
  // that opened the group.
  EXPECT_EQ(groups[0].Ranges[1], (PermitMarkRow{"", 0, "T", "10", "19"}));
  EXPECT_EQ(groups[1].NameCode, "B");
  EXPECT_EQ(groups[1].Ranges.size(), 1u);
  const std::vector<PermitMarkRow> back = PermitMarkRows(groups);
  ASSERT_EQ(back.size(), 4u);
  EXPECT_EQ(back[0], (PermitMarkRow{"A", 113, "T", "1", "9"}));
  // This is the V row, which went in under the code A. Flattening writes the code on a group's
  // first row only, so it comes out empty.
  EXPECT_EQ(back[2].NameCode, "");
  EXPECT_EQ(back[3].NameCode, "B");
}

TEST(PermitItemNumbersTest, KindsBringTheirLayoutAndAgency) {
  // Addresses are compared: an empty or unknown kind must return the very layout object of NX5105,
  // not just an equal one.
  EXPECT_EQ(&PermitKindLayoutOf(""), &PermitKindLayoutOf("NX5105"));
  EXPECT_EQ(&PermitKindLayoutOf("NX999"), &PermitKindLayoutOf("NX5105"));
  const PermitKindLayout& nx301ax = PermitKindLayoutOf("NX301_AX");
  EXPECT_TRUE(nx301ax.Has(nx301ax.Disabled, "DeclTelNo"));
  EXPECT_TRUE(nx301ax.Has(nx301ax.Mandatory, "PreviousCode"));
  // An agency that suits the kind stays, as DH does under NX601; otherwise the kind's default
  // replaces it, so CI becomes IF there and FT becomes CI under NX301.
  const struct {
    const char* Kind;
    const char* Present;
    const char* After;
  } agencies[] = {{"NX601", "CD", "CD"}, {"NX601", "DH", "DH"},  {"NX601", "CI", "IF"}, {"NX301", "2Q", "2Q"},
                  {"NX301", "FT", "CI"}, {"NX5105", "FT", "FT"}, {"NX201_07", "", "FT"}};
  for (const auto& c : agencies)
    EXPECT_EQ(PermitAgencyAfterKindChoice(c.Kind, c.Present), c.After) << c.Kind << " " << c.Present;
  EXPECT_EQ(PermitCodeTypeOfKind("NX201_07"), "NX201");
  EXPECT_EQ(PermitCodeTypeOfKind("NX301_AX"), "NX3AX");
  EXPECT_EQ(PermitCodeTypeOfKind("NX5105"), "");
}

}  // namespace
}  // namespace vyr
