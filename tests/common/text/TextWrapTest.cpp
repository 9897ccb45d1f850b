/*
 * Checks that Big5 text is cut to a width counted in bytes without parting the two bytes of a
 * character. The wrapping cases mostly go through Wrap, which gathers the lines and checks the
 * returned count. CutLineAtWidth works differently: it takes one line off the front and leaves the
 * remainder in the text it was given.
 */
#include "common/text/TextWrap.h"

#include <gtest/gtest.h>

namespace vyr {
namespace {

using Lines = std::vector<std::string>;

// The list starts empty, so the number of lines added must equal its size.
Lines Wrap(const std::string& text, int width, bool trim = false, bool punctuation = false,
           bool anywhere = false) {
  Lines lines;
  const int added = WrapTextBig5(text, width, lines, trim, punctuation, anywhere);
  EXPECT_EQ(added, static_cast<int>(lines.size()));
  return lines;
}

std::string Chinese(int characters) {
  std::string text;
  for (int i = 0; i < characters; ++i) text += "\xA4\xA4";
  return text;
}

TEST(TextWrapTest, WrapsWithoutSplittingCharacters) {
  // Width 5 holds two characters, four bytes; the fifth byte would be half of a third. Ten
  // characters therefore make five lines.
  EXPECT_EQ(Wrap(Chinese(10), 5), Lines(5, Chinese(2)));
  EXPECT_EQ(Wrap("AAA||BBB", 20), (Lines{"AAA", "BBB"}));
  // The first || ends AAA and the second ends an empty line; nothing is added after the last
  // break.
  EXPECT_EQ(Wrap("AAA||||", 20), (Lines{"AAA", ""}));
  EXPECT_EQ(Wrap("HELLO WORLD", 8), (Lines{"HELLO", "WORLD"}));
  // With anywhere set the cut falls at the full eight bytes, inside WORLD, instead of going back
  // to the blank.
  EXPECT_EQ(Wrap("HELLO WORLD", 8, false, false, true), (Lines{"HELLO WO", "RLD"}));
  EXPECT_EQ(Wrap("ABCDEFGHIJ", 4), (Lines{"ABCD", "EFGH", "IJ"}));
  EXPECT_EQ(Wrap("SHORT  ", 20), (Lines{"SHORT"}));
  EXPECT_EQ(Wrap("ABC DEF", 0), Lines{});
}

TEST(TextWrapTest, PunctuationAndContinuationTrimming) {
  EXPECT_EQ(Wrap("AB,CD EF", 4, false, true), (Lines{"AB,C", "D EF"}));
  EXPECT_EQ(Wrap("A(B)CD", 4, false, true), (Lines{"A(B)", "CD"}));
  // The first six bytes hold AAAA and two blanks. The other two blanks would begin the next line,
  // and trim removes them.
  EXPECT_EQ(Wrap("AAAA    BBBB", 6, true), (Lines{"AAAA", "BBBB"}));
}

TEST(TextWrapTest, LoneLeadByteGetsABlankTrail) {
  // "A" then 中 then a lone lead byte: the lead byte is completed by a blank.
  const Lines lines = Wrap("AB\xA4\xA4\xA4", 4);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "AB\xA4\xA4");
  EXPECT_EQ(lines[1], "\xA4");  // the appended blank is trimmed off again
}

TEST(TextWrapTest, ForcedBreakInsideACharacterIsIgnored) {
  // 四 is A5 7C: its trail byte and the next "|" do not form "||".
  EXPECT_EQ(Wrap("\xA5\x7C|ABCDEFGH", 4).front(), "\xA5\x7C|");
}

TEST(TextWrapTest, WrapLinesAndFirstLine) {
  Lines lines{"AAA BBB", "C"};
  WrapLinesBig5(lines, 4, false);
  EXPECT_EQ(lines, (Lines{"AAA", "BBB", "C"}));
  // With the third argument true the leading blanks go before measuring. Otherwise they count:
  // three blanks and HELLO fill the eight bytes exactly.
  EXPECT_EQ(FirstWrappedLine("   HELLO WORLD", 8, true, false), "HELLO");
  EXPECT_EQ(FirstWrappedLine("   HELLO WORLD", 8, false, false), "   HELLO");
  EXPECT_EQ(FirstWrappedLine("ABC", 0, false, false), "");
}

TEST(TextWrapTest, CutLineAtWidth) {
  struct Case {
    std::string text;
    int n;
    std::string line;
    std::string rest;
  };
  // A short text with no place to cut is returned whole, though longer than n, while 400 bytes
  // without a break are cut hard at n.
  const Case cases[] = {
      {"ABCD\xA4\xA4"
       "EF",
       5, "ABCD",
       "\xA4\xA4"
       "EF"},                           // byte 5 is a lead byte
      {"AB CDEFG", 5, "AB ", "CDEFG"},  // back to the blank
      {"A\xA4\xA4"
       "BCDEF",
       5, "A\xA4\xA4", "BCDEF"},        // back to the trail byte
      {"ABCDEFGH", 5, "ABCDEFGH", ""},  // no place to cut
      {std::string(400, 'X'), 50, std::string(50, 'X'), std::string(350, 'X')},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::string line;
    CutLineAtWidth(text, c.n, line);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(text, c.rest);
  }
}

TEST(TextWrapTest, LongTextsAreCutWithoutSplittingACharacter) {
  // 49 + 2 + 349 makes 400 bytes, and byte 50 is the lead byte, so the cut moves back to 49 and
  // the character opens the remainder.
  std::string text = std::string(49, 'X') + "\xA4\xA4" + std::string(349, 'Y');
  std::string line;
  CutLineAtWidth(text, 50, line);
  EXPECT_EQ(line, std::string(49, 'X'));
  EXPECT_EQ(text.substr(0, 2), "\xA4\xA4");
}

}  // namespace
}  // namespace vyr
