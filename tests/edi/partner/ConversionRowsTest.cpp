/*
 * Checks the helpers behind an editor for conversion rows: turning mode and shape letters into
 * list positions and back, choosing which edits and labels a shape shows, and numbering a new row.
 * They are called as plain functions on values, so the tests need no fixture and no database.
 */
#include "edi/partner/ConversionRows.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;
using C = EDIColumn;

TEST(EDIConversionRowsTest, ModeAndShapeLettersAndTheirListItems) {
  EXPECT_EQ(ModeItemIndex("O"), 1);
  // -1 stands for no list item. Going back from -1 gives "O" for the mode but an empty letter for
  // the shape, so an empty mode does not survive the round trip.
  EXPECT_EQ(ModeItemIndex(""), -1);
  EXPECT_EQ(ModeLetterOfItem(0), "M");
  EXPECT_EQ(ModeLetterOfItem(2), "X");
  EXPECT_EQ(ModeLetterOfItem(-1), "O");
  EXPECT_EQ(ShapeItems().size(), 25u);
  // A shape item starts with its letter and holds Big5 text, hence the _b5 literal.
  EXPECT_EQ(ShapeItems()[ShapeItemIndex("2")], "2 Y屬性的超長資料"_b5);
  EXPECT_EQ(ShapeItemIndex("Q"), -1);
  EXPECT_EQ(ShapeLetterOfItem(ShapeItemIndex("Y")), "Y");
  EXPECT_EQ(ShapeLetterOfItem(-1), "");
}

// The same columns carry different meanings by shape, so labels are checked as well as visibility.
// IntLen, for example, is a fixed width for Y and a place of receipt label for L.
TEST(EDIConversionRowsTest, LayoutsByShape) {
  const EDIEditorLayout fold = LayoutForShape("Y", "10", "");
  EXPECT_EQ(fold.LabelOf(C::IntLen), "固定寬度"_b5);
  EXPECT_EQ(fold.LabelOf(C::DecLen), "  * 個數"_b5);
  EXPECT_FALSE(fold.Shows(C::FixStr));
  EXPECT_FALSE(fold.Shows(C::ReadSPos));

  const EDIEditorLayout movement = LayoutForShape("L", "", "");
  EXPECT_EQ(movement.LabelOf(C::IntLen), "Recript");
  EXPECT_EQ(movement.LabelOf(C::DecLen), "Loading");
  EXPECT_EQ(movement.LabelOf(C::ReadSPos), "Delivery");
  EXPECT_EQ(movement.LabelOf(C::ReadLen), "Discharge");

  const EDIEditorLayout header = LayoutForShape("H", "5", "PORTS");
  EXPECT_TRUE(header.IsLoopShown);
  EXPECT_TRUE(header.NoteShown);
  EXPECT_TRUE(header.FormatOneLetter);
  EXPECT_FALSE(header.LookupDBShown);  // segment headers never look up
  EXPECT_FALSE(header.Shows(C::MaxLen));

  // A letter outside the list: the last layout, nothing to read by position.
  const EDIEditorLayout unknown = LayoutForShape("Q", "", "");
  EXPECT_FALSE(unknown.Shows(C::IntLen));
  EXPECT_FALSE(unknown.Shows(C::ReadLen));
  EXPECT_TRUE(unknown.Shows(C::EntryNo));
  EXPECT_FALSE(unknown.IsLoopShown);

  // Lookup edits: the table first, key and result once a table is named.
  const EDIEditorLayout text = LayoutForShape("A", "12", "");
  EXPECT_TRUE(text.LookupDBShown);
  EXPECT_FALSE(text.LookupKeyShown || text.ResultFieldShown);
  EXPECT_TRUE(LayoutForShape("A", "12", "PORTS").ResultFieldShown);
  // Naming a table is not enough: with the second argument empty, the lookup table edit stays
  // hidden.
  EXPECT_FALSE(LayoutForShape("A", "", "PORTS").LookupDBShown);
}

// Without a last row numbering starts at 0. Otherwise ten is added, 120 to 130, and the mark is
// carried over so that the new row stays in the same group.
TEST(EDIConversionRowsTest, ANewRowFollowsTheLastByTen) {
  EXPECT_EQ(NextConversionRow(nullptr).SerialNo, 0);
  TReadDataRec last;
  last.SerialNo = 120;
  last.Mark = "N1";
  const NewConversionRow next = NextConversionRow(&last);
  EXPECT_EQ(next.SerialNo, 130);
  EXPECT_EQ(next.Mark, "N1");
}

}  // namespace
}  // namespace vyr
