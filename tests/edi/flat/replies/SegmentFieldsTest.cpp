#include "edi/flat/replies/SegmentFields.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "edi/flat/replies/SegmentLines.h"
#include "platform/system/DateTime.h"
#include "support/Big5Samples.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using test::Segment;

TEST(SegmentFieldTest, ReadsBytesTrimmedAndNeverHalfACharacter) {
  const std::string chinese = "AB" + test::kZhong + "CD";  // 中 at bytes 3-4
  const struct {
    std::string Line;
    int Position, Length;
    std::string Expected;
  } cases[] = {
      {"NAD  CB 1234", 9, 4, "1234"},
      {"NAD  CB 12", 9, 4, "12"},          // shorter line: what exists
      {"NAD  CB", 9, 4, ""},               // past the end
      {"RFF  AF \t AB1 \r", 9, 8, "AB1"},  // tabs, blanks and controls trimmed
      {chinese, 1, 3, "AB"},               // ends inside 中: its lead byte is dropped
      {chinese, 1, 4, "AB" + test::kZhong},
      {chinese, 4, 3, "CD"},  // begins inside 中
      {"X", 0, 3, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SegmentField(c.Line, c.Position, c.Length), c.Expected) << c.Line << " @" << c.Position;
  EXPECT_EQ(SegmentQualifier("GIS  8  105"), "8");
  EXPECT_EQ(SegmentNumber("12.5"), 12.5);
  EXPECT_EQ(SegmentNumber("12A"), 0);
}

TEST(ParseReplyDateTest, FormatsAndTheCenturyRule) {
  const TDateTime day = EncodeDate(2015, 12, 1);
  const struct {
    std::string Text;
    int Length;
    const char* Format;
    TDateTime Expected;
  } cases[] = {
      {"151201", 6, "101", day},
      {"981201", 6, "101", EncodeDate(1998, 12, 1)},  // a leading 9 is the 1990s
      {"20151201", 8, "102", day},
      {"1512011230", 10, "201", day + EncodeTime(12, 30, 0, 0)},
      {"151201123045", 12, "202", day + EncodeTime(12, 30, 45, 0)},
      {"20151201123045", 14, "202", day + EncodeTime(12, 30, 45, 0)},
      {"1512011230", 10, "203", 0},  // a format this reader does not know
      {"151301", 6, "101", 0},       // no 13th month
      {"1512012460", 10, "201", 0},
      {"15AB01", 6, "101", 0},
      {"", 6, "101", 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(ParseReplyDate(Segment({{9, c.Text}}), 9, c.Length, c.Format), c.Expected)
        << c.Text << " " << c.Format;
}

TEST(ParseReplyDateTest, DutyNoticeDatesReadYearMonthAndYearMonthDay) {
  EXPECT_DOUBLE_EQ(ParseDutyNoticeDate("1109"), EncodeDate(2011, 9, 1));
  EXPECT_DOUBLE_EQ(ParseDutyNoticeDate("980512"), EncodeDate(1998, 5, 12));
  EXPECT_DOUBLE_EQ(ParseDutyNoticeDate("130512"), EncodeDate(2013, 5, 12));
  EXPECT_DOUBLE_EQ(ParseDutyNoticeDate(""), 0);
  EXPECT_DOUBLE_EQ(ParseDutyNoticeDate("1113"), 0);
}

class RecentReplyFileTest : public test::ProgramTest {};

// The change time is set in the test; the clock stands at 2026-12-13 12:00,
// so the limit is 2026-12-06 00:00.
TEST_F(RecentReplyFileTest, ReadsFilesOfTheLastSevenDaysWithEveryLineEnd) {
  const std::string path = WriteFile("R.EDI", "UNB\r\nUNH\rBGM\nUNT\r\n");
  const auto setChanged = [&](TDateTime when) { test::SetFileChangeTime(FolderPath() / "R.EDI", when); };
  std::vector<std::string> lines;
  TDateTime changed = 0;
  setChanged(test::kTestNow - 6 - 23.0 / 24);
  ASSERT_TRUE(LoadRecentReplyFile(path, lines, changed));
  EXPECT_EQ(lines, (std::vector<std::string>{"UNB", "UNH", "BGM", "UNT"}));
  EXPECT_NEAR(changed, test::kTestNow - 6 - 23.0 / 24, 1.0 / 86400);

  setChanged(EncodeDate(2026, 12, 6) - 1.0 / 1440);  // one minute before the limit
  EXPECT_FALSE(LoadRecentReplyFile(path, lines, changed));
  EXPECT_TRUE(lines.empty());
  EXPECT_FALSE(LoadRecentReplyFile(Folder() + "none.EDI", lines, changed));
}

}  // namespace
}  // namespace vyr
