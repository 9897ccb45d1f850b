/*
 * Checks the RTF reader and writer as functions between a string and a RichDocument, without
 * files. One test reads a handwritten page and compares its paragraphs and runs, one writes a
 * document and reads it back, and one feeds damaged input. Chinese text in the runs is Big5, which
 * is why the expected values carry the _b5 suffix.
 */
#include "shell/help/RichText.h"

#include <gtest/gtest.h>

#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(RichTextTest, ASmallPageReadsIntoParagraphsAndRuns) {
  // The sample mixes what the reader must use with what it must skip. The font name is given as
  // escaped Big5 bytes, the colour table begins with an empty entry so that \cf1 means red, and
  // the generator and info groups must leave no text behind.
  const std::string rtf =
      "{\\rtf1\\ansi\\ansicpg950\\deff0{\\fonttbl{\\f0\\fnil\\fcharset136 \\'b2\\'d3\\'a9\\'fa\\'c5\\'e9;}"
      "{\\f1\\fswiss Arial;}}\r\n"
      "{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Writer 1.0;}{\\info{\\title skip me}}\r\n"
      "\\pard\\qc\\f1\\fs32\\b Title\\b0\\par\r\n"
      "\\pard\\f0\\fs24 \\'b5\\'6e\\'a4\\'4a {\\cf1\\ul red}\\ulnone  a\\{b\\}c\\\\d\\tab e\\par\r\n"
      "\\u8220?quoted\\u8221? {\\i it}\\line x}";
  const RichDocument document = ReadRtf(rtf);
  // Two \par marks end the first two paragraphs. \line also starts a new one, and the closing "x"
  // counts although no \par follows it, which makes four.
  ASSERT_EQ(document.Paragraphs.size(), 4u);

  const RichParagraph& title = document.Paragraphs[0];
  EXPECT_EQ(title.Alignment, RichAlignment::Center);
  ASSERT_EQ(title.Runs.size(), 1u);
  EXPECT_EQ(title.Runs[0].Text, "Title");
  EXPECT_EQ(title.Runs[0].Font, "Arial");
  // RTF gives font sizes in half points, so \fs32 is 16 points and is stored as 32.
  EXPECT_EQ(title.Runs[0].HalfPoints, 32);
  EXPECT_TRUE(title.Runs[0].Bold);

  const RichParagraph& second = document.Paragraphs[1];
  EXPECT_EQ(second.Alignment, RichAlignment::Left);
  // A new run begins where the formatting changes: before the group in red and after it.
  ASSERT_EQ(second.Runs.size(), 3u);
  EXPECT_EQ(second.Runs[0].Text, "登入 "_b5);
  EXPECT_EQ(second.Runs[0].Font, "細明體"_b5);
  EXPECT_FALSE(second.Runs[0].Bold);
  EXPECT_EQ(second.Runs[1].Text, "red");
  EXPECT_EQ(second.Runs[1].Color, 0xFF0000);
  EXPECT_TRUE(second.Runs[1].Underline);
  EXPECT_EQ(second.Runs[2].Text, " a{b}c\\d\te");
  EXPECT_EQ(second.Runs[2].Color, 0);

  EXPECT_EQ(RichPlainText(document), "Title\r\n登入 red a{b}c\\d\te\r\n“quoted” it\r\nx"_b5);
}

TEST(RichTextTest, WrittenPagesReadBackTheSame) {
  RichDocument document;
  RichParagraph heading;
  heading.Alignment = RichAlignment::Right;
  // Braces and the backslash are RTF syntax, so the writer has to escape them for this text to
  // survive.
  heading.Runs.push_back({"報關 {1}\\"_b5, "標楷體"_b5, 28, 0x000080, true, false, false});
  document.Paragraphs.push_back(heading);
  RichParagraph body;
  body.Runs.push_back({"plain\ttext", "", 24, 0, false, true, true});
  body.Runs.push_back({"第二段"_b5, "", 20, 0x00FF00, false, false, false});
  document.Paragraphs.push_back(body);
  document.Paragraphs.push_back(RichParagraph{});

  const RichDocument back = ReadRtf(WriteRtf(document));
  ASSERT_EQ(back.Paragraphs.size(), 3u);
  // Stops before the third paragraph, which has no runs; the check after the loop proves that an
  // empty paragraph at the end is kept.
  for (std::size_t p = 0; p < 2; ++p) {
    ASSERT_EQ(back.Paragraphs[p].Runs.size(), document.Paragraphs[p].Runs.size());
    EXPECT_EQ(back.Paragraphs[p].Alignment, document.Paragraphs[p].Alignment);
    for (std::size_t r = 0; r < back.Paragraphs[p].Runs.size(); ++r) {
      const RichRun& a = document.Paragraphs[p].Runs[r];
      const RichRun& b = back.Paragraphs[p].Runs[r];
      EXPECT_EQ(b.Text, a.Text);
      EXPECT_EQ(b.Font, a.Font);
      EXPECT_EQ(b.HalfPoints, a.HalfPoints);
      EXPECT_EQ(b.Color, a.Color);
      EXPECT_EQ(b.Bold, a.Bold);
      EXPECT_EQ(b.Italic, a.Italic);
      EXPECT_EQ(b.Underline, a.Underline);
    }
  }
  EXPECT_TRUE(back.Paragraphs[2].Runs.empty());
}

TEST(RichTextTest, BrokenTextStillGivesWhatItCan) {
  EXPECT_EQ(RichPlainText(ReadRtf("")), "");
  // The end of the input closes groups that are still open, and their text is kept.
  EXPECT_EQ(RichPlainText(ReadRtf("{\\rtf1 open group {\\b bold")), "open group bold");
  // Surplus closing braces are ignored. "zz" is not a hex byte, so the escape is dropped together
  // with those two characters and the "y" after them remains.
  EXPECT_EQ(RichPlainText(ReadRtf("}}}text\\'zzy")), "texty");
  EXPECT_EQ(RichPlainText(ReadRtf("plain words")), "plain words");
}

}  // namespace
}  // namespace vyr
