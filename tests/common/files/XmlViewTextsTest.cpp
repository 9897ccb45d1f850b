/*
 * Checks the routines that prepare a reply for viewing: bytes as hex, UTF-16 as UTF-8, loading
 * lines and indenting nested elements. IndentXmlLines works on the lines in place, and its two
 * flags turn on indenting and the conversion from UTF-8 to Big5 separately.
 */
#include "common/files/XmlViewTexts.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

TEST(XmlViewTextsTest, HexAndUtf16) {
  EXPECT_EQ(BytesToHexText(std::string("\x00\x41\xFE", 3)), "00 41 FE");
  EXPECT_EQ(BytesToHexText(""), "");
  EXPECT_EQ(Utf16ToUtf8Text(std::string("\xFF\xFE\x41\x00", 4), false), "A");
  // The byte order mark is skipped and the odd seventh byte, half a unit, is dropped.
  EXPECT_EQ(Utf16ToUtf8Text(std::string("\xFE\xFF\x4E\x2D\x00\xE9\x00", 7), true), "中é");
  EXPECT_EQ(Utf16ToUtf8Text(std::string("\x3D\xD8\x00\xDE", 4), false), "\xED\xA0\xBD\xED\xB8\x80");
  EXPECT_EQ(Utf16ToUtf8Text("", true), "");
}

class LineReaderTest : public test::ProgramTest {};

TEST_F(LineReaderTest, KeepsLoneLineFeeds) {
  // CR or CR LF ends a line, so "\r\r\n" leaves an empty one. A lone LF stays inside its line as
  // 0x1B.
  const std::string file = WriteFile("reply.txt", "one\r\ntwo\nmore\rthree\r\r\nlast");
  std::vector<std::string> lines{"old"};
  ASSERT_TRUE(LoadLinesKeepLoneLF(file, lines));
  EXPECT_EQ(lines, (std::vector<std::string>{"one", "two\x1Bmore", "three", ""}));
  EXPECT_FALSE(LoadLinesKeepLoneLF(Folder() + "missing.txt", lines));
  // A failed load also empties the lines left from the call before.
  EXPECT_TRUE(lines.empty());
}

TEST(XmlViewTextsTest, IndentsNestedElements) {
  std::vector<std::string> lines{
      "<?xml version=\"1.0\"?>", "<a>",  "<b>x</b>", "  <c attr=\"1\">", "text", "more</c>", "<!-- note",
      "still note -->",          "</a>",
  };
  // Each level adds four spaces, replacing the old indent. Text in an open element lines up after
  // its tag, 4 + 12 = 16 spaces for c, and a comment's second line after "<!-- ", 4 + 5 = 9.
  IndentXmlLines(lines, true, false);
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "<?xml version=\"1.0\"?>",
                       "<a>",
                       "    <b>x</b>",
                       "    <c attr=\"1\">",
                       "                text",
                       "                more</c>",
                       "    <!-- note",
                       "         still note -->",
                       "</a>",
                   }));
}

TEST(XmlViewTextsTest, ConvertsUtf8UntilBig5LacksACharacter) {
  std::vector<std::string> lines{"<a>中文</a>", "<b>한국어</b>", "<c>中</c>"};
  IndentXmlLines(lines, false, true);
  EXPECT_EQ(lines[0], "<a>中文</a>"_b5);
  EXPECT_EQ(lines[1], "<b>한국어</b>");
  EXPECT_EQ(lines[2], "<c>中</c>");  // stays UTF-8 after the first line Big5 cannot show
}

}  // namespace
}  // namespace vyr
