// The lists, number formats and listing texts of the field editor.
#include "exchange/export/ExportEditorChoices.h"

#include <gtest/gtest.h>

#include "support/TestServices.h"

namespace vyr::test {
namespace {

class ExportEditorChoicesTest : public ProgramTest {};

TEST_F(ExportEditorChoicesTest, ListsAndStoredCodes) {
  EXPECT_EQ(ExportAttributeEntries().size(), 35u);
  EXPECT_EQ(ExportTypeEntries().size(), 19u);
  EXPECT_EQ(ExportPartEntries().size(), 23u);
  EXPECT_EQ(ExportDecCaptions().size(), 18u);
  EXPECT_EQ(CodeEntryIndex(ExportAttributeEntries(), 'Q'), -1);
  EXPECT_EQ(CodeEntryIndex(ExportTypeEntries(), ' '), 0);
  for (const int dec : {-1, 0, 8, 101, 102, 103, 104, 105, 106, 107, 108})
    EXPECT_EQ(DecOfEntry(DecEntryIndex(dec)), dec) << dec;
  EXPECT_EQ(DecEntryIndex(106), 4);  // ".NT$" stands before "0 位"
}

TEST_F(ExportEditorChoicesTest, ListingTexts) {
  EXPECT_EQ(ListingPartText('P', 8), "8");
  EXPECT_EQ(ListingPartText('P', 0), "");
  EXPECT_EQ(ListingPartText('A', 0), "A");
  EXPECT_EQ(ListingDecText(2), "2");
  EXPECT_EQ(ListingDecText(104), "<");
  EXPECT_EQ(ListingDecText(106), "");
  EXPECT_EQ(ListingDecText(-1), "");
}

}  // namespace
}  // namespace vyr::test
