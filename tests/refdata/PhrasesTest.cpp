/*
 * Checks the phrase lists from the built-in defaults to the file on disk. DistributePhraseLines
 * sorts lines into symbols, phrases and tabs, and LoadPhraseFile does the same for a file after
 * creating, completing or converting it where needed. The file tests load the same file
 * repeatedly, since each of those changes may happen only once.
 */
#include "refdata/Phrases.h"

#include <gtest/gtest.h>

#include "common/files/TextFiles.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace literals;

TEST(PhraseDefaults, CountsAndExtensionTable) {
  EXPECT_EQ(DefaultPhraseLines().size(), 55u + 376u);
  EXPECT_EQ(DefaultSymbolSections().size(), 376u);
  const std::vector<std::string> extension = Big5ExtensionCharacters();
  ASSERT_EQ(extension.size(), 487u);
  EXPECT_EQ(extension.front(), "\x97\xFB");
  EXPECT_EQ(extension.back(), "\xC8\xB2");
  for (const std::string& line : DefaultSymbolSections()) {
    // Headings hold brackets and a caption, so the two-byte limit applies to the symbols between
    // them.
    if (IsPhraseSectionLine(line)) continue;
    EXPECT_LE(line.size(), 2u) << Big5ToUtf8(line);
  }
}

TEST(SymbolListSizing, ColumnsByFontSizeAndPanelHeight) {
  const struct {
    int Width, FontSize, Columns;
  } cases[] = {{400, 12, 20}, {400, 20, 13}, {400, 9, 26},  // 9 x 1.667 is 15 pixels
               {400, 10, 23}, {10, 12, 1},   {0, 0, 1}};
  // Size 12 gives cells of 20 pixels, so 400 / 20 is 20 columns; size 9 gives 15 pixels and 26
  // whole columns. Even a width and size of 0 must give one column.
  for (const auto& c : cases)
    EXPECT_EQ(SymbolColumnCount(c.Width, c.FontSize), c.Columns) << c.Width << " " << c.FontSize;
  EXPECT_EQ(SymbolPanelHeight(600), 200);
  EXPECT_EQ(SymbolPanelHeight(300), 105);
}

TEST(PhraseLines, TwoBytesSymbolThreeBytesPhraseAndSections) {
  // Before the first heading the byte length decides: up to two bytes is a symbol, more is a
  // phrase. After a heading every line goes to its tab whatever its length, and text around the
  // double brackets is dropped.
  const PhraseLists lists = DistributePhraseLines(
      {"※"_b5, "AB", "ABC", "通關"_b5, "[[甲]]"_b5, "★"_b5, "長的辭彙"_b5, "x[[乙]]y"_b5, "z"});
  EXPECT_EQ(lists.Symbols, (std::vector<std::string>{"※"_b5, "AB"}));
  EXPECT_EQ(lists.Phrases, (std::vector<std::string>{"ABC", "通關"_b5}));
  ASSERT_EQ(lists.Tabs.size(), 2u);
  EXPECT_EQ(lists.Tabs[0].Caption, "甲"_b5);
  EXPECT_EQ(lists.Tabs[0].Items, (std::vector<std::string>{"★"_b5, "長的辭彙"_b5}));
  EXPECT_EQ(lists.Tabs[1].Caption, "乙"_b5);
  EXPECT_EQ(lists.Tabs[1].Items, std::vector<std::string>{"z"});
  // The text is 255 bytes long. Shortening it must remove the last two-byte character whole, as
  // half of it would be a broken Big5 byte.
  EXPECT_EQ(PickedPhraseText(std::string(253, 'a') + "中"_b5), std::string(253, 'a'));
}

class PhraseFileTest : public ProgramTest {};

TEST_F(PhraseFileTest, DefaultsWrittenOnceAndSectionsAppendedOnce) {
  const std::string file = Folder() + "Phrase.TXT";
  PhraseLists lists;
  ASSERT_TRUE(LoadPhraseFile(file, false, lists));
  // The 35 symbols and 20 phrases are the 55 lines ahead of the sections; with 376 section lines
  // the file has 431.
  EXPECT_EQ(lists.Symbols.size(), 35u);
  EXPECT_EQ(lists.Phrases.size(), 20u);
  EXPECT_EQ(lists.Tabs.size(), 8u);
  std::vector<std::string> lines;
  LoadTextLines(file, lines);
  EXPECT_EQ(lines.size(), 431u);

  // A file of the user's own without sections keeps its lines and gains the sections, once.
  const std::string own = WriteFile("OwnPhrase.TXT", "※\r\n我的辭彙\r\n"_b5);
  ASSERT_TRUE(LoadPhraseFile(own, false, lists));
  ASSERT_TRUE(LoadPhraseFile(own, false, lists));
  LoadTextLines(own, lines);
  EXPECT_EQ(lines.size(), 2u + 376u);
  EXPECT_EQ(lists.Symbols, std::vector<std::string>{"※"_b5});
  EXPECT_EQ(lists.Phrases, std::vector<std::string>{"我的辭彙"_b5});

  // Mainland mode converts a Big5 file to GB2312 once.
  ASSERT_TRUE(LoadPhraseFile(file, true, lists));
  LoadTextLines(file, lines);
  // Index 55 is the first line after the 55 plain ones, hence the first heading.
  EXPECT_EQ(lines[55], "[[" + Big5ToGb2312("特殊符號"_b5) + "]]");
  ASSERT_TRUE(LoadPhraseFile(file, true, lists));
  std::vector<std::string> again;
  LoadTextLines(file, again);
  EXPECT_EQ(again, lines);

  // A file that cannot be written leaves the lists empty.
  EXPECT_FALSE(LoadPhraseFile(Folder() + "missing/folder/Phrase.TXT", false, lists));
  // The lists still held the previous load's content, so a failed load has to clear them.
  EXPECT_TRUE(lists.Symbols.empty());
}

}  // namespace
}  // namespace vyr::test
