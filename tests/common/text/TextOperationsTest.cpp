/*
 * Checks the general text helpers: search and replace, width conversion, quoting, cutting, tabs
 * and underline marks. Big5 texts recur because a trail byte can equal an ASCII character, and a
 * bytewise search would split the character. Tests that depend on Global use the program fixture.
 */
#include "common/text/TextOperations.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

TEST(TextOperationsTest, ReplacementsStayOnCharacterBoundaries) {
  // The trail byte of 功 (A5 5C) is a backslash; of 許 (B3 5C) too.
  const std::string text = "功能\\許"_b5;
  // The two characters before the real backslash take four bytes, so it is at 5; a bytewise search
  // would stop at 2.
  EXPECT_EQ(PosDBCS("\\", text), 5);
  EXPECT_EQ(SubstituteText(text, "\\", "/"), "功能/許"_b5);
  EXPECT_EQ(RemoveAllOf("a-b-c", "-"), "abc");
  EXPECT_EQ(RemoveAllOf("abc", ""), "abc");
  EXPECT_EQ(PosDBCS("", "abc"), 0);
  // Replaced text is not searched again.
  EXPECT_EQ(SubstituteTextDBCS("aaa", "a", "aa"), "aaaaaa");
  EXPECT_EQ(SubstituteTextDBCS("x\036\036\036y", "\036\036\036", "|"), "x|y");
  // This special search text swaps points and commas, and the replacement is not used.
  EXPECT_EQ(SubstituteText("1.234,50", "更換.,"_b5, ""), "1,234.50");
}

TEST(TextOperationsTest, FullWidthToHalfWidth) {
  EXPECT_EQ(FullWidthToHalfWidth("ＡＢＣ１２３ｘ（）"_b5), "ABC123x()");
  EXPECT_EQ(FullWidthToHalfWidth("‧．，’”〔〕︿～"_b5), "..,'\"[]^~");
  // The question mark goes the other way: the half-width one becomes full-width.
  EXPECT_EQ(FullWidthToHalfWidth("a?？中"_b5), "a？？中"_b5);
}

TEST(TextOperationsTest, QuotesAndBlanks) {
  EXPECT_EQ(RemoveUnquotedBlanks("a b \"c d\" e"), "ab\"c d\"e");
  EXPECT_EQ(UnquoteCsvValue("\"say \"\"hi\"\"\""), "say \"hi\"");
  EXPECT_EQ(UnquoteCsvValue("\"open"), "\"open");
}

class QuoteSqlTextTest : public test::ProgramTest {};

TEST_F(QuoteSqlTextTest, DoublesQuotesOnlyInSharedMode) {
  Global.DatabaseMode = 2;
  EXPECT_EQ(QuoteSQLText("O'Neil"), "O'Neil");
  Global.DatabaseMode = 1;
  EXPECT_EQ(QuoteSQLText("O'Neil"), "O''Neil");
}

TEST(TextOperationsTest, LeftRightAndTabs) {
  EXPECT_EQ(RightChars("ABCDEF", 2), "EF");
  EXPECT_EQ(RightChars("AB", 5), "AB");
  EXPECT_EQ(LeftChars("ABCDEF", 2), "AB");
  EXPECT_EQ(LeftChars("ABCDEF", 0), "");
  // Tab stops lie every eight columns: after seven characters a tab is one blank, after eight it
  // is eight.
  std::vector<std::string> lines{"\tx", "1234567\tx", "12345678\tx", "plain"};
  ExpandTabs(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"        x", "1234567 x", "12345678        x", "plain"}));
}

class UnderlineMarksTest : public test::ProgramTest {};

TEST_F(UnderlineMarksTest, StripsMarksWhilePrintingUnderlines) {
  EXPECT_EQ(StripUnderlineMarks("_ABC_"), "ABC");
  EXPECT_EQ(StripUnderlineMarks("A_ _B"), "A_B");
  // The outer marks go and the inner "_ _" becomes one "_", leaving "_X".
  EXPECT_EQ(StripUnderlineMarks("__ _X_"), "_X");
  // 北 (A5 5F) ends in the byte "_": no closing mark.
  EXPECT_EQ(StripUnderlineMarks("_台北"_b5), "_台北"_b5);
  Global.PrintUnderLine = false;
  EXPECT_EQ(StripUnderlineMarks("_ABC_"), "_ABC_");
}

}  // namespace
}  // namespace vyr
