/*
 * Checks how a source file becomes a list of Big5 lines for the import. Load writes the bytes to a
 * file and runs LoadSourceLines with the kind and the three rewrite flags. A UTF-8 mark decides
 * the encoding for all three kinds, and the remaining tests cover the line length limit, the flags
 * and the RTF reader.
 */
#include "exchange/import/dtx/SourceLoading.h"

#include <gtest/gtest.h>

#include "exchange/import/dtx/RtfText.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class SourceLoadingTest : public test::ProgramTest {
 protected:
  std::vector<std::string> Load(const std::string& name, const std::string& bytes, SourceKind kind,
                                bool upper = false, bool nul = false, bool unquote = false) {
    const std::string file = WriteFile(name, bytes);
    // The old entry must vanish, since loading replaces the list instead of adding to it.
    std::vector<std::string> lines{"stale"};
    EXPECT_TRUE(LoadSourceLines(file, lines, upper, nul, unquote, kind));
    return lines;
  }
};

TEST_F(SourceLoadingTest, Utf8WithAMarkReadsAsTheSameBig5Text) {
  const std::string text = "包稅 A|許\r\n年一\r\n";
  const auto big5 = Load("big5.txt", Utf8ToBig5(text), SourceKind::Plain);
  EXPECT_EQ(big5, (std::vector<std::string>{"包稅 A|許"_b5, "年一"_b5}));
  for (SourceKind kind : {SourceKind::Plain, SourceKind::Rtf, SourceKind::LineFeed})
    EXPECT_EQ(Load("utf8.txt", "\xEF\xBB\xBF" + text, kind), big5);
  // A character without a Big5 form keeps the width of two bytes.
  EXPECT_EQ(Load("u.txt",
                 "\xEF\xBB\xBF"
                 "a\xF0\x9F\x98\x80?b",
                 SourceKind::Plain),
            (std::vector<std::string>{"a???b"}));
  std::vector<std::string> lines{
      "\xEF\xBB\xBF"
      "包x",
      "\xE2\x82\xAC"};
  // The lines are converted in place and also saved under the given name, without the mark and
  // with CR LF after each line.
  ConvertUTF8Lines(true, lines, Folder() + "saved.txt");
  EXPECT_EQ(lines, (std::vector<std::string>{"包x"_b5, Utf8ToBig5("€")}));
  std::string saved;
  ASSERT_TRUE(ReadWholeFile(Folder() + "saved.txt", saved));
  EXPECT_EQ(saved, "包x\r\n"_b5 + Utf8ToBig5("€") + "\r\n");
}

TEST_F(SourceLoadingTest, LinesOverTheLimitAreTakenAsTheFileHoldsThem) {
  for (std::size_t length : {1020u, 1021u}) {
    SCOPED_TRACE(length);
    // 340 characters of three UTF-8 bytes make 680 Big5 bytes; the rest is ASCII.
    std::string utf8, big5;
    for (int i = 0; i < 340; ++i) utf8 += "包";
    for (int i = 0; i < 340; ++i) big5 += "包"_b5;
    utf8 += std::string(length - 680, 'y');
    big5 += std::string(length - 680, 'y');
    // The limit is measured on the Big5 form: 680 bytes plus 340 letters make 1020 and are
    // converted. One letter more leaves that line in raw UTF-8, mark included, and the short line
    // after it still loads.
    const auto lines = Load("long.txt", "\xEF\xBB\xBF" + utf8 + "\r\nz\r\n", SourceKind::Plain);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], length == 1020 ? big5 : "\xEF\xBB\xBF" + utf8);
  }
}

TEST_F(SourceLoadingTest, FlagsRewriteNulUpperCaseUnquoteAndExpandTabs) {
  // The length 22 is spelled out because the text holds a NUL, at which a plain literal would end.
  const std::string file =
      WriteFile("nul.txt", std::string("a\0b\r\n\"say \"\"x\"\"\"  \r\n\tz", 22) + "許a\r\n"_b5);
  std::vector<std::string> lines;
  ASSERT_TRUE(LoadSourceLines(file, lines, true, true, true, SourceKind::Plain));
  EXPECT_EQ(lines, (std::vector<std::string>{"A B", "SAY \"X\"", "        Z許A"_b5}));
  std::string bytes;
  // The NUL is replaced by a blank in the file itself, while upper case applies only to the loaded
  // lines.
  ASSERT_TRUE(ReadWholeFile(file, bytes));
  EXPECT_EQ(bytes.substr(0, 3), "a b");
  // Kind 2 breaks at LF only and drops CR; a missing file gives no lines.
  EXPECT_EQ(Load("lf.txt", "a\rb\nc", SourceKind::LineFeed), (std::vector<std::string>{"ab", "c"}));
  std::vector<std::string> none{"x"};
  EXPECT_TRUE(LoadSourceLines(Folder() + "missing.txt", none, false, false, false, SourceKind::LineFeed));
  EXPECT_TRUE(none.empty());
}

TEST_F(SourceLoadingTest, RtfGivesItsPlainTextLines) {
  // The font, colour and starred groups give no text, and the tab fills up to column 8. 21253 is
  // the code point of the same character as the bytes a5 5d, and the ? after it is only the
  // fallback, which is skipped. The last line counts although no \par closes it.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg950{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0;}{\\*\\generator x;}"
      "\\pard INV\\tab 12\\par\n"
      "\\'a5\\'5d\\'b5\\'7c \\{x\\}\\\\\\par "
      "{\\b bold}\\uc1\\u21253?\\u-3?end}";
  const auto lines = Load("a.rtf", rtf, SourceKind::Rtf);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "INV     12");
  EXPECT_EQ(lines[1], "包稅 {x}\\"_b5);
  EXPECT_EQ(lines[2], "bold" + Utf8ToBig5("包") + "?end");
  EXPECT_EQ(RtfToTextLines("{\\rtf1 a\\line b}"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace vyr
