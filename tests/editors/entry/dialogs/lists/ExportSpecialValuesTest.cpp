/*
 * Checks two values kept as text lines in export entries: the copy counts per sheet, and a request
 * line that is added or removed according to a Y or N answer.
 */
#include "editors/entry/dialogs/lists/ExportSpecialValues.h"

#include <gtest/gtest.h>

#include "editors/entry/FormulaFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class ExportSpecialValuesTest : public test::FormulaFixture {};

TEST_F(ExportSpecialValuesTest, CopyCountsOfSheetsThreeAndFive) {
  const std::string text = SheetCopiesText({" 2 ", "", "1", "", ""});
  // The first cell stands for sheet 3 and the third for sheet 5. Counts are trimmed, and empty
  // cells get no line.
  EXPECT_EQ(text, "^     ^\r\n3     2\r\n5     1");
  EXPECT_EQ(ReadSheetCopies(text), (SheetCopies{"2", "", "1", "", ""}));
  EXPECT_EQ(SheetCopiesText({}), "");
  // The caret line is not needed for reading, and sheet 9 has no cell and is passed over.
  EXPECT_EQ(ReadSheetCopies("9     4\r\n4     12"), (SheetCopies{"", "12", "", "", ""}));
}

TEST_F(ExportSpecialValuesTest, TheCopyRequestLineFollowsTheAnswer) {
  Global.Roles.EY[90] = 10990;
  const std::string request = "申請核發報單副本"_b5;
  FollowCopyRequest("Y");
  EXPECT_EQ(Data(10990), request + "\r\n");
  Put(10990, "OTHER\r\n" + request + "\r\n");
  FollowCopyRequest("Y");
  EXPECT_EQ(Data(10990), "OTHER\r\n" + request + "\r\n");
  // Answers other than Y and N leave the entry alone.
  FollowCopyRequest("X");
  FollowCopyRequest("");
  EXPECT_EQ(Data(10990), "OTHER\r\n" + request + "\r\n");
  FollowCopyRequest("N");
  EXPECT_EQ(Data(10990), "OTHER\r\n");
  FollowCopyRequest("N");
  EXPECT_EQ(Data(10990), "OTHER\r\n");
}

}  // namespace
}  // namespace vyr
