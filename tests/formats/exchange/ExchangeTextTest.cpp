#include <gtest/gtest.h>

#include "formats/exchange/ExchangeImport.h"
#include "formats/exchange/ExchangeText.h"
#include "formats/exchange/ItemBlocks.h"

namespace vyr::exchange {
namespace {

TEST(ExchangeTextTest, TrailingSeparatorsGoInPairsAndOnlyOnCharacterBoundaries) {
  const std::pair<std::string, std::string> cases[] = {{"A||B||||", "A||B"},
                                                       {"||", ""},
                                                       {"|||", "|"},
                                                       {"|", "|"},
                                                       {"A|||", "A|"},
                                                       // "|" is also the trail byte of a Chinese character.
                                                       {"A\xA4|||", "A\xA4|"},
                                                       {"A\xA4||", "A\xA4||"}};
  for (const auto& [text, expected] : cases) EXPECT_EQ(StripTrailingBars(text), expected) << text;

  std::string rows = "\xA4|||x||";
  EXPECT_EQ(CutAtRowSeparator(rows), "\xA4|");
  EXPECT_EQ(rows, "x||");
  EXPECT_EQ(CutAtRowSeparator(rows), "x");
  EXPECT_EQ(rows, "");
  EXPECT_EQ(RowsToLines("a||b"), "a\r\nb");
}

TEST(ExchangeTextTest, NamesFromAFileBecomePlainFileNames) {
  const std::pair<std::string, std::string> cases[] = {
      {"A1234", "A1234"},
      {"../x", "x"},
      {"/etc/passwd", "passwd"},
      {"..\\..\\y", "y"},
      {"..", ""},
      {"a/..", ""},
      {" spaced ", "spaced"},
      {"?", "?"},
      {"tab\tname", "tabname"},
      // 0x5C is the trail byte of this character, not a folder separator.
      {"\xB3\x5C\xA4\x40", "\xB3\x5C\xA4\x40"},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(SafeDataFileName(name), expected) << name;
}

TEST(ExchangeTextTest, RowsAreCutIntoItemBlocksWithoutLosingAny) {
  using Blocks = std::vector<ItemBlock>;
  struct Case {
    std::vector<std::string> Marks;
    Blocks Text, Xml;
  };
  const Case cases[] = {
      {{"1", "", "2", ""}, {{0, 1}, {2, 3}}, {{0, 1}, {2, 3}}},
      // Leading rows without a number; a heading row and its rows.
      {{"", "", "1", "B", "", "2"},
       {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}},
       {{0, 1}, {2, 2}, {3, 4}, {5, 5}}},
      // Subtotal and total rows stand apart; rows after them are kept.
      {{"1", "S", "", "T"}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      // Another mark stays with its item.
      {{"1", "N", "", "2", "N"}, {{0, 2}, {3, 4}}, {{0, 2}, {3, 4}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextItemBlocks(c.Marks), c.Text) << ::testing::PrintToString(c.Marks);
    EXPECT_EQ(XmlItemBlocks(c.Marks), c.Xml) << ::testing::PrintToString(c.Marks);
  }
  EXPECT_TRUE(IsItemNumberMark("12"));
  EXPECT_FALSE(IsItemNumberMark("0"));
  EXPECT_FALSE(IsItemNumberMark("1A"));
}

}  // namespace
}  // namespace vyr::exchange
