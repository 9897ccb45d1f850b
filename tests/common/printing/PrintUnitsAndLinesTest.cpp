#include <gtest/gtest.h>

#include "common/printing/FixedPitchLines.h"
#include "common/printing/PrintUnits.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class PrintUnitsAndLinesTest : public test::ProgramTest {
 protected:
  void TearDown() override {
    InstallScreenResolution(nullptr);
    test::ProgramTest::TearDown();
  }
};

TEST_F(PrintUnitsAndLinesTest, MillimetresAndScreenPixels) {
  EXPECT_EQ(MMToPixels(25.4), 96);
  EXPECT_DOUBLE_EQ(PixelsToMM(96), 25.4);
  InstallScreenResolution([] { return 120; });
  EXPECT_EQ(MMToPixels(25.4), 120);
  EXPECT_EQ(MMToPixels(10), 47);  // 47.24, rounded
  EXPECT_DOUBLE_EQ(PixelsToMM(120), 25.4);
}

TEST_F(PrintUnitsAndLinesTest, AdjustCodes) {
  const struct {
    const char* code;
    double expected;
  } cases[] = {{"+", 12.1166667}, {"-", 7.8833333}, {"*", -1}, {"C", -2}, {"R", -3}, {"L", -4},
               {"l", -5},         {"D", -6},        {"x", 10}, {"", 10},  {"c", 10}, {"+R", 12.1166667}};
  for (const auto& c : cases) EXPECT_NEAR(AdjustCodeToHPos(c.code, 10), c.expected, 1e-6) << c.code;
}

TEST_F(PrintUnitsAndLinesTest, OverlayTextAtColumn) {
  const struct {
    const char* line;
    const char* text;
    int column;
    const char* expected;
  } cases[] = {
      {"AB", "XY", 5, "AB  XY"},  // the line is shorter than the column
      {"ABCDEFG", "x y", 2, "AxCyEFG"},
      {"ABC", "XY  ", 3, "ABXY"},  // trailing blanks of the text do not lengthen the line
      {"", "X", 1, "X"},
      {"ABCDEF", "XY", 5, "ABCDXY"},
  };
  for (const auto& c : cases) EXPECT_EQ(OverlayTextAtColumn(c.line, c.text, c.column), c.expected) << c.text;
}

TEST_F(PrintUnitsAndLinesTest, OverlayNeverLeavesHalfAChineseCharacter) {
  const std::string line = "A"_b5 + "中文"_b5 + "B";  // A, two characters over columns 2-5, B
  // X over the trail byte of 中: its lead byte becomes a blank.
  EXPECT_EQ(OverlayTextAtColumn(line, "X", 3), "A X" + "文"_b5 + "B");
  // 國 over columns 3-4 covers the second half of 中 and the first of 文.
  EXPECT_EQ(OverlayTextAtColumn(line, "國"_b5, 3), "A " + "國"_b5 + " B");
  EXPECT_EQ(OverlayTextAtColumn(line, "國"_b5, 2), "A" + "國文"_b5 + "B");
}

TEST_F(PrintUnitsAndLinesTest, StripDoubleByteChars) {
  const std::string line = "A" + "中"_b5 + "B";
  EXPECT_EQ(StripDoubleByteChars(line, false), "A  B");
  EXPECT_EQ(StripDoubleByteChars(line, true), "AB  ");
  // A lead byte in the last position stands alone.
  const std::string cut = "AB" + "中"_b5.substr(0, 1);
  EXPECT_EQ(StripDoubleByteChars(cut, false), "AB ");
  EXPECT_EQ(StripDoubleByteChars(cut, true), "AB ");
  EXPECT_EQ(StripDoubleByteChars("plain", true), "plain");
}

}  // namespace
}  // namespace vyr
