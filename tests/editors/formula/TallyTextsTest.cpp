#include "editors/formula/TallyTexts.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

TEST(TallyTextsTest, MultiplierAndNumbersOfTallyLines) {
  struct Case {
    const char* text;
    char separator;
    int multiplier;
    const char* numbers;
    double sum;
    int count;
  };
  for (const Case& c : {
           Case{"N.W. 10 20 30 x 2", ' ', 2, "10 20 30", 60, 3},
           Case{"  N.W.: 10 20 30 X 2CTNS", ' ', 2, "10 20 30", 60, 3},
           Case{"NO 0123 -5 .5 +1 12 13", ' ', 1, "12 13", 25, 2},  // number codes skipped
           Case{"G.W. 10+20+30*4", '+', 4, "10+20+30", 60, 3},
           Case{"10 20 x 0", ' ', 1, "10 20", 30, 2},  // a multiplier below 1 counts once
           Case{"x 3", ' ', 1, "x 3", 3, 1},           // a sign at the start is no multiplier
           Case{"SIZE M-L", ' ', 1, "", 0, 0},
       }) {
    std::string numbers;
    EXPECT_EQ(ReadTallyMultiplier(c.text, numbers, c.separator), c.multiplier) << c.text;
    EXPECT_EQ(numbers, c.numbers) << c.text;
    int count = -1;
    EXPECT_DOUBLE_EQ(SumTallyNumbers(numbers, c.separator, count), c.sum) << c.text;
    EXPECT_EQ(count, c.count) << c.text;
  }
}

TEST(TallyTextsTest, ConversionKeepsColumnsDecimalsAndTheMultiplier) {
  EXPECT_EQ(ApplyTallyArithmetic('-', "N.W.", "G.W. 10 12", 0.5), "N.W. 9.5 11.5");
  EXPECT_EQ(ApplyTallyArithmetic('+', "A", "G.W.  100  200 x 3", 5), "A     105  205 x 3");
  EXPECT_EQ(ApplyTallyArithmetic('*', "N.W.", "G.W. 1.25 0 abc 2000", 2), "N.W. 2.50      4,000");
  EXPECT_EQ(ApplyTallyArithmetic('/', "N.W.", "G.W. 9", 0), "N.W. 9");
}

TEST(TallyTextsTest, TextileWeightsAndSizeCounts) {
  TextileArrays arrays;
  LoadTextileCartonWeights(arrays, "n.w.: 100 200 300 400\r\nN.N.W.: 90 180 270 360\n", 0);
  EXPECT_EQ(arrays.SizeCount, 4);
  EXPECT_DOUBLE_EQ(arrays.NetWeight[3], 400);
  EXPECT_DOUBLE_EQ(arrays.NetNetWeight[2], 270);
  // A line of six numbers over four sizes: the first two label the sizes.
  EXPECT_EQ(ReadSizeCounts(arrays, "SIZE 28 30 1 2 3 4 x 5"), 5);
  EXPECT_EQ(arrays.Counts[0], 1);
  EXPECT_EQ(arrays.Counts[3], 4);
  EXPECT_EQ(arrays.Counts[4], 0);

  // With a difference the net weights follow the net-net weights.
  LoadTextileCartonWeights(arrays, "CARTON N.W. 1 1\nN.N.W. 90 180\nN.W. 7 7", 5);
  EXPECT_DOUBLE_EQ(arrays.NetWeight[0], 95);
  EXPECT_DOUBLE_EQ(arrays.NetWeight[1], 185);

  TextileArrays empty;
  EXPECT_EQ(ParseNumberList(empty, "3 4 99999999999", 3), 3);
  EXPECT_EQ(empty.Counts[2], 0);  // past the integer range
}

}  // namespace
}  // namespace vyr
