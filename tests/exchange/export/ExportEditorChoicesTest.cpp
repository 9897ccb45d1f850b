// The lists, number formats and listing texts of the field editor.
#include "exchange/export/ExportEditorChoices.h"

#include "exchange/export/ExportFormatListing.h"

#include <gtest/gtest.h>

#include "support/TestServices.h"

namespace vyr::test {
namespace {

// Pins the choice lists of the export field editor and the texts of the printed format listing.
// The list tests fix the entry counts and the mapping between stored codes and list positions,
// since a shifted entry would show or store another code. The listing tests build two field rows,
// turn them into a row source and read its columns by name.
class ExportEditorChoicesTest : public ProgramTest {};

TEST_F(ExportEditorChoicesTest, ListsAndStoredCodes) {
  EXPECT_EQ(ExportAttributeEntries().size(), 35u);
  EXPECT_EQ(ExportTypeEntries().size(), 19u);
  EXPECT_EQ(ExportPartEntries().size(), 23u);
  EXPECT_EQ(ExportDecCaptions().size(), 18u);
  // An unknown code gives -1, while the blank code is a real entry and stands first.
  EXPECT_EQ(CodeEntryIndex(ExportAttributeEntries(), 'Q'), -1);
  EXPECT_EQ(CodeEntryIndex(ExportTypeEntries(), ' '), 0);
  // Each stored value must survive the way to its list position and back, or opening and saving a
  // field would change its decimals.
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
  ExportFieldRow part;
  part.RecName = "A";
  part.Seq = 10;
  part.Length = 4;
  part.Part = 'P';
  part.Width = 8;
  part.Dec = 103;
  ExportFieldRow whole = part;
  whole.Seq = 20;
  whole.Part = 'A';
  whole.Width = 0;
  RowListSource rows = ExportFormatListingRows({part, whole});
  rows.First();
  EXPECT_EQ(rows.Value(rows.FieldIndex("Part")).Text, "8");
  EXPECT_EQ(rows.Value(rows.FieldIndex("Dec")).Text, ".00");
  rows.Next();
  EXPECT_EQ(rows.Value(rows.FieldIndex("Part")).Text, "A");
  // SPos is worked out from the rows before: the first field has length 4 and takes positions 1 to
  // 4, so the second starts at 5.
  EXPECT_EQ(rows.Value(rows.FieldIndex("SPos")).Text, "5");
  // Only the width is left blank at 0; the numbers of the field are printed.
  for (const char* field : {"FieldNo", "LineNo", "StartPos"})
    EXPECT_EQ(rows.Value(rows.FieldIndex(field)).Text, "0") << field;
  EXPECT_NE(
      BuildExportFormatListing({"INV", "Invoice", "/srv/", "*.TXT", "", true}).FindComponent("QRFixString"),
      nullptr);
}

}  // namespace
}  // namespace vyr::test
