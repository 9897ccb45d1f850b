/*
 * Converts between the fixed-column lines of an entry, one per item, and rows that hold a
 * declaration number with its items as ranges. The tests cover both directions, the building of
 * ranges and the checks on typed numbers.
 */
#include "editors/entry/dialogs/lists/DeclarationNumberLines.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;

class DeclarationNumberLinesTest : public test::ProgramTest {};

TEST_F(DeclarationNumberLinesTest, ItemLinesBecomeRangesPerDeclarationAndBack) {
  const std::string a = "AA  1234567890";
  const std::string b = "BB  0000000001";
  const std::string more(15, ' ');
  // The number takes 14 columns and the item ends at column 19. A line with blanks in place of the
  // number continues the declaration above it.
  const Lines entry{a + "    1", more + "   2", more + "   3", more + "   5", b + "    7"};
  const std::vector<DeclarationItems> rows = ReadDeclarationNumberLines(entry);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].AppNo, a);
  EXPECT_EQ(rows[0].ItemNo, "1-3,5");
  EXPECT_EQ(rows[1].AppNo, b);
  EXPECT_EQ(rows[1].ItemNo, "7");
  EXPECT_EQ(DeclarationNumberLines(rows), entry);
}

TEST_F(DeclarationNumberLinesTest, RangesFollowTheOrderOfTheItems) {
  // Only rising neighbours form a range, so 3, 2 stays apart. A repeated item is merged, and 0 and
  // -1 are passed over without breaking the run from 5 to 6.
  const struct {
    std::vector<int> Items;
    const char* Ranges;
  } cases[] = {
      {{3, 2}, "3,2"}, {{1, 2, 2, 3}, "1-3"},     {{5, 0, -1, 6, 9}, "5-6,9"},
      {{}, ""},        {{4, 6, 7, 1}, "4,6-7,1"},
  };
  for (const auto& c : cases) EXPECT_EQ(ItemRangesText(c.Items), c.Ranges) << c.Ranges;
}

TEST_F(DeclarationNumberLinesTest, TypedNumbersAndTheChecksOfOk) {
  EXPECT_EQ(StoredDeclarationNumber("AB1234567890"), "AB  1234567890");
  EXPECT_EQ(StoredDeclarationNumber("AB 12345 67890"), "AB  1234567890");
  // With 13 characters the number is neither padded nor cut, and the check below then refuses it.
  EXPECT_EQ(StoredDeclarationNumber("AB12345678901"), "AB12345678901");
  EXPECT_EQ(DeclarationNumbersFault({{"AB12345678901", "1"}}), "報單號碼不足 14 碼 !"_b5);
  EXPECT_EQ(DeclarationNumbersFault({{"", "1"}}), "沒有輸入報單號碼 !"_b5);
  // An empty number is a fault in the first row but not after a row that has one.
  EXPECT_EQ(DeclarationNumbersFault({{"AB  1234567890", "1"}, {"", "2"}}), "");
  EXPECT_EQ(DeclarationNumbersFault({}), "");
}

}  // namespace
}  // namespace vyr
