/*
 * Checks the functions that split, cut and wrap text for fields of a fixed width. Widths count
 * bytes of Big5 text, where a Chinese character takes two, so many cases put a character across
 * the limit. Split and Pieces turn the results into lists that can be compared line by line.
 */
#include "exchange/import/readers/NLLayout.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// The flag starts false on each call, so a true from an earlier text cannot carry over to the next
// check.
std::vector<std::string> Split(const std::string& text, int width, bool* bars = nullptr) {
  std::vector<std::string> lines;
  bool flag = false;
  SplitTextAtWidth(text, width, lines, flag);
  if (bars != nullptr) *bars = flag;
  return lines;
}

// The width must be above zero, or the loop would not advance. The last piece may be shorter,
// which would show missing padding.
std::vector<std::string> Pieces(const std::string& laid, int width) {
  std::vector<std::string> pieces;
  for (std::size_t pos = 0; pos < laid.size(); pos += static_cast<std::size_t>(width))
    pieces.push_back(laid.substr(pos, static_cast<std::size_t>(width)));
  return pieces;
}

TEST(NLLayout, SplitTextAtWidthKeepsCharactersWhole) {
  EXPECT_EQ(Split("ABCDEF", 6), (std::vector<std::string>{"ABCDEF"}));
  // The sixth byte is the first half of the character, so the cut moves back to five.
  EXPECT_EQ(Split("ABCDE包"_b5, 6), (std::vector<std::string>{"ABCDE", "包"_b5}));
  EXPECT_EQ(Split("ABCD包Z"_b5, 6), (std::vector<std::string>{"ABCD包"_b5, "Z"}));
  EXPECT_EQ(Split("AB CDEFG", 6), (std::vector<std::string>{"AB", "CDEFG"}));
  EXPECT_EQ(Split("ABCDEF GH", 6), (std::vector<std::string>{"ABCDEF", "GH"}));
  EXPECT_EQ(Split("ABCDEFGH", 6), (std::vector<std::string>{"ABCDEF", "GH"}));
  bool bars = false;
  // A leading "||" gives an empty first line, but a trailing one adds none.
  EXPECT_EQ(Split("||AB||CD||", 6, &bars), (std::vector<std::string>{"", "AB", "CD"}));
  EXPECT_TRUE(bars);
  EXPECT_EQ(Split("", 6, &bars), (std::vector<std::string>{""}));
  EXPECT_FALSE(bars);
  // A bar as the second byte of a character breaks nothing.
  EXPECT_EQ(Split("稅|A"_b5, 6), (std::vector<std::string>{"稅|A"_b5}));
}

TEST(NLLayout, TokenWordsBeginNewLines) {
  const std::vector<std::string> tokens{"MADE", "SIZE"};
  // The text is exactly 20 long and would fit on one line, so these breaks come from the tokens
  // alone.
  EXPECT_EQ(Split(MarkTokenBreaks("BAG MADE IN X SIZE 3", tokens), 20),
            (std::vector<std::string>{"BAG", "MADE IN X", "SIZE 3"}));
}

TEST(NLLayout, CutAtWidthCutsAfterBreaksAndNeverInsideACharacter) {
  std::string rest;
  EXPECT_EQ(CutAtWidth("ABC", 5, rest), "ABC");
  EXPECT_EQ(rest, "");
  // Unlike a blank in SplitTextAtWidth, the comma stays at the end of the cut part.
  EXPECT_EQ(CutAtWidth("AB,CDEFG", 5, rest), "AB,");
  EXPECT_EQ(rest, "CDEFG");
  EXPECT_EQ(CutAtWidth("ABCD包"_b5, 5, rest), "ABCD");
  EXPECT_EQ(rest, "包"_b5);
  EXPECT_EQ(CutAtWidth("ABCDEFG", 5, rest), "ABCDE");
  EXPECT_EQ(rest, "FG");
  EXPECT_EQ(CutAtWidth("A包包"_b5, 4, rest), "A包"_b5);
}

TEST(NLLayout, WrapValueToFieldLaysPiecesOfTheFieldLength) {
  // Mode A: 40-character pieces into a field of 35; a piece first loses blanks.
  const std::string first = "AAAA  BBBB  CCCC  DDDD  EEEE  FFFF  GGGG";   // 40, six double blanks
  const std::string second = "HHHHHHHHHH IIIIIIIIII JJJJJJJJJJ KKKKKKK";  // 40, no way to shorten
  const auto pieces = Pieces(WrapValueToField("A", first + second, 40, 35, {}), 35);
  ASSERT_EQ(pieces.size(), 3u);
  // Five of the six double blanks are closed up from the left, which brings 40 characters to 35;
  // the last pair stays.
  EXPECT_EQ(pieces[0], "AAAA BBBB CCCC DDDD EEEE FFFF  GGGG");
  // With no double blanks to lose, the piece breaks at its last blank that fits, after 32
  // characters, and is padded to 35.
  EXPECT_EQ(pieces[1], "HHHHHHHHHH IIIIIIIIII JJJJJJJJJJ   ");
  EXPECT_EQ(pieces[2], "KKKKKKK" + std::string(28, ' '));
  // Other modes lay the whole text out, never splitting a character.
  const auto wrapped = Pieces(WrapValueToField("W", "ABCDE包稅"_b5, 0, 6, {}), 6);
  EXPECT_EQ(wrapped, (std::vector<std::string>{"ABCDE ", "包稅  "_b5}));
}

}  // namespace
}  // namespace vyr
