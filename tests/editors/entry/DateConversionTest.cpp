/*
 * Reads date texts in one format, writes the resulting TDateTime in another and compares the text;
 * unreadable input must be refused.
 */
#include "editors/entry/DateConversion.h"

#include <gtest/gtest.h>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(DateConversionTest, DatesReadInOneFormatAreWrittenInAnother) {
  struct Case {
    std::string Text, In, Out, Expected;
  };
  // The year eee counts from 1911, so 115 is 2026 and 90 is 2001. The first text has no slashes
  // although its format does, and is still read.
  const Case cases[] = {
      {"1151231", "eee/mm/dd", "mmm dd, yyyy", "Dec 31, 2026"},
      {"115/12/31", "eee/mm/dd", "mmmm dd, yyyy", "December 31, 2026"},
      {"2026/03/12", "yyyy/mm/dd", "mm/dd/eee", "03/12/115"},
      {"01/12/31", "yy/mm/dd", "ddd, mmm dd, yyyy", "Mon, Dec 31, 2001"},
      {"90  12  31", "eee  mm  dd", "dddd, mmmm dd, yyyy", "Monday, December 31, 2001"},
      {"901231", "eeemmdd", "eee年mm月dd日"_b5, "90年12月31日"_b5},
      {"2001/12/31", "yyyy/mm/dd", "yyyy年mm月dd日"_b5, "2001年12月31日"_b5},
      {"2001/2/3", "yyyy/mm/dd", "mm/dd/yy", "02/03/01"},
  };
  for (const Case& c : cases) {
    TDateTime date = 0;
    ASSERT_TRUE(ReadToDateInput(c.Text, c.In, date)) << c.Text;
    EXPECT_EQ(WriteToDateOutput(date, c.Out), c.Expected) << c.Text << " " << c.Out;
  }
  // A text without figures, a month 13 and an empty text each return false.
  TDateTime date = 0;
  for (const auto& [text, format] :
       {std::pair{"xx", "yy/mm/dd"}, {"2026/13/01", "yyyy/mm/dd"}, {"", "eeemmdd"}})
    EXPECT_FALSE(ReadToDateInput(text, format, date)) << text;
  // The format is fetched by position, so reordering the list breaks this check.
  EXPECT_EQ(ToDateFormatOf(ToDateOutputFormats()[10]), "eee年mm月dd日"_b5);
}

}  // namespace
}  // namespace vyr
