#include "common/text/Big5Text.h"

#include <gtest/gtest.h>

#include "support/Big5Samples.h"

namespace vyr {
namespace {

using test::kZhong;

TEST(Big5TextTest, CountingRoutines) {
  const std::string text = "A" + kZhong + "B";  // 4 bytes, 3 characters
  EXPECT_EQ(Big5CharPos("", 1), 1);
  EXPECT_EQ(Big5CharPos(text, 1), 1);
  EXPECT_EQ(Big5CharPos(text, 2), 2);
  EXPECT_EQ(Big5CharPos(text, 3), 4);
  EXPECT_EQ(Big5CharPos(text, 4), 5);
  EXPECT_EQ(Big5CharPos(text, 0), 5);
  EXPECT_EQ(Big5LeftChars(text, 0), text);
  EXPECT_EQ(Big5LeftChars(text, 2), "A" + kZhong);
  EXPECT_EQ(Big5LeftChars(text, 9), text);
  EXPECT_EQ(Big5CopyFromChar(text, 2), kZhong + "B");
  EXPECT_EQ(Big5CharCount(text), 3);
  EXPECT_EQ(Big5ByteLength(text), 4);
  EXPECT_EQ(Big5ByteLength(""), 0);
  // A lone lead byte at the end counts as a character reaching one byte further.
  EXPECT_EQ(Big5CharCount("A\xA4"), 2);
  EXPECT_EQ(Big5ByteLength("A\xA4"), 3);
  // 0x80 starts a two-byte character for counting.
  EXPECT_EQ(Big5CharCount("\x80"
                          "AB"),
            2);
}

TEST(Big5TextTest, PaddingAndSubstrings) {
  EXPECT_EQ(PadRightSpaces("AB", 4), "AB  ");
  EXPECT_EQ(PadRightSpaces("ABCDE", 4), "ABCDE");
  EXPECT_EQ(SpaceString(3), "   ");
  EXPECT_EQ(SpaceString(-1), "");
  EXPECT_EQ(CopyToEnd("ABCDE", 3), "CDE");
  EXPECT_EQ(CopyToEnd("ABCDE", 0), "ABCDE");
  EXPECT_EQ(CopyToEnd("ABCDE", 9), "");
  EXPECT_EQ(CopyBetween("[[abc]]", 1, 6, 2), "abc");
  EXPECT_EQ(PosAfter("B", "ABAB", 2), 4);
  EXPECT_EQ(PosAfter("B", "ABAB", 1), 2);
  EXPECT_EQ(PosAfter("B", "ABAB", 0), 0);
  EXPECT_EQ(PosAfter("C", "ABAB", 1), 0);
  // A "|" that is the trail byte of 四 (A5 7C) is not a separator.
  EXPECT_EQ(PosAfter("|", "A\xA5\x7C|", 1), 4);
}

TEST(Big5TextTest, WideText) {
  EXPECT_EQ(WideStrToUTF8(u"中文"), "中文");
  EXPECT_EQ(UTF8ToWideStr("中文"), u"中文");
}

}  // namespace
}  // namespace vyr
