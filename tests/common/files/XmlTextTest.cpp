/*
 * Checks the XML text routines: converting entities, cutting and cleaning strings, normalising
 * lines of tags, reading values out of a reply and splitting a file into one tag per line. Replies
 * are read through Global.XMLWorkArea, where each row holds a path of tag names and receives the
 * value found, so a test fills the rows before it calls LoadXMLAppFile. The files produced are
 * compared byte for byte, since Big5 and UTF-16 input must come out as Big5 with CR LF line ends.
 */
#include "common/files/XmlText.h"

#include "common/Global.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class XmlTextTest : public test::ProgramTest {
 protected:
  // Row 0 names the root; the others are read.
  void Rows(const std::vector<std::vector<std::string>>& paths) {
    Global.XMLWorkArea.clear();
    for (const auto& path : paths) {
      TXMLWorkArea row;
      row.LevelCount = static_cast<int>(path.size());
      // A path may have at most four names, one for each level field of the row.
      std::string* levels[] = {&row.Level1, &row.Level2, &row.Level3, &row.Level4};
      for (std::size_t i = 0; i < path.size(); ++i) *levels[i] = path[i];
      Global.XMLWorkArea.push_back(row);
    }
  }
  std::string Value(std::size_t row) const { return Global.XMLWorkArea[row].Value; }
};

TEST_F(XmlTextTest, EntitiesSeparatorsAndDeletion) {
  std::string text = "a & b < c";
  // Here 2 writes entities and 1 reads them back.
  ConvertXMLEntities(text, 2, 5);
  EXPECT_EQ(text, "a &amp; b &lt; c");
  ConvertXMLEntities(text, 1, 5);
  EXPECT_EQ(text, "a & b < c");
  // The first < and the last > belong to the enclosing tag and stay; only the < between them is
  // converted.
  std::string wrapped = "<!a<b>";
  ConvertXMLEntities(wrapped, 2, 5);
  EXPECT_EQ(wrapped, "<!a&lt;b>");
  std::string greek = "&#945;&#65289;&amp;lt;";
  ConvertXMLEntities(greek, 1, 9);
  EXPECT_EQ(greek, "α）&lt;"_b5) << "a decoded & never starts a second entity";
  // Writing turns "x &lt; y" into "x &amp;lt; y", and reading undoes just that one step.
  std::string typed = "x &lt; y";
  ConvertXMLEntities(typed, 2, 5);
  ConvertXMLEntities(typed, 1, 5);
  EXPECT_EQ(typed, "x &lt; y") << "a typed entity survives writing and reading";

  std::string source = " A , B ";
  // The part before the separator is returned and the rest stays in the source, both trimmed.
  // Without a separator the whole text is returned and the source is left empty.
  EXPECT_EQ(CutTextAtSeparator(source, ",", true), "A");
  EXPECT_EQ(source, "B");
  source = " AB ";
  EXPECT_EQ(CutTextAtSeparator(source, ",", false), "AB");
  EXPECT_EQ(source, "");

  // Upper and lower case both match and the ends are trimmed, but an empty search text leaves
  // everything as it was, outer spaces included.
  EXPECT_EQ(DeleteAllOccurrences(" xXaBx ", "x"), "aB");
  EXPECT_EQ(DeleteAllOccurrences(" a ", ""), " a ");
}

TEST_F(XmlTextTest, EscapesEntitiesAndForbiddenBytesOnly) {
  struct Case {
    std::string Text, Escaped;
  };
  // Bytes XML forbids, such as nul and 0x1B, become one space each, while tab, CR and LF pass
  // through. The explicit length 8 keeps the nul from ending that string early.
  const std::vector<Case> cases = {
      {"", ""},
      {"plain", "plain"},
      {"&<>'\"", "&amp;&lt;&gt;&apos;&quot;"},
      {"a&&b", "a&amp;&amp;b"},
      {"tab\tcr\rlf\n", "tab\tcr\rlf\n"},
      {std::string("nul\0esc\x1B", 8), "nul esc "},
      // A Big5 character whose trail byte is "\\" or "|" stays whole.
      {"\xA5\x5C&\xA6\x7C", "\xA5\x5C&amp;\xA6\x7C"},
      {"\xB3\xF8\xC3\xF6", "\xB3\xF8\xC3\xF6"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EscapeXmlText(c.Text), c.Escaped) << c.Text;
    std::string line = "<T>";
    AppendEscapedXmlText(line, c.Text);
    EXPECT_EQ(line, "<T>" + c.Escaped) << c.Text;
    // The size is worked out separately from the escaping, so the two must agree for each text.
    EXPECT_EQ(EscapedXmlTextSize(c.Text), c.Escaped.size()) << c.Text;
  }
}

TEST_F(XmlTextTest, LinesAndTags) {
  std::vector<std::string> lines = {"<A><B>x</B></A>"};
  // A break goes only where one tag directly follows another, so x stays on a line with its own
  // tags.
  SplitAdjacentTags(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"<A>", "<B>x</B>", "</A>"}));

  // A line whose tag is still open takes in the next one, joined by a space. "<D" has no line
  // after it and stays open.
  lines = {"<A b=\"1\"", "c=\"2\">x", "<D"};
  JoinOpenTagLines(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"<A b=\"1\" c=\"2\">x", "<D"}));

  // Tag names lose their namespace prefix, attributes and closing slash and become upper case; the
  // text between tags keeps its case.
  lines = {"<ns:Reply id=\"1\"><Code>ab</Code></ns:Reply>", "<Reply xmlns:a='x'>", "<Item a=\"1\"/>",
           " a > b <Tag>c</Tag>"};
  NormalizeXMLTags(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"<REPLY><CODE>ab</CODE></REPLY>", "<REPLY>", "<ITEM>",
                                             "a > b <TAG>c</TAG>"}));
}

TEST_F(XmlTextTest, ReadsRepliesBySelectorsAndAttributes) {
  const std::string reply =
      "<?xml version=\"1.0\"?>\r\n<ns:Root "
      "xmlns:ns=\"u\">\r\n<Items>\r\n<Item>\r\n<Key>A1</Key>\r\n<Code>c1</Code>\r\n"
      "</Item>\r\n<Item>\r\n<Key>A2</Key>\r\n<Code kind=\"x\" "
      "No=\"7\">c2</Code>\r\n</Item>\r\n</Items>\r\n</ns:Root>\r\n";
  const std::string file = WriteFile("reply.xml", reply);
  // Levels may be skipped, as the rows without ITEMS show. KEY[A2] picks the item whose KEY holds
  // A2, so the first item's c1 is passed over, and CODE<NO> reads the attribute No whatever its
  // case.
  Rows({{"ROOT"},
        {"ROOT", "ITEMS", "ITEM", "CODE"},
        {"ROOT", "ITEM", "KEY[A2]", "CODE"},
        {"ROOT", "ITEM", "KEY[A3]", "CODE"},
        {"ROOT", "ITEM", "KEY[A2]", "CODE<NO>"},
        {"ROOT", "NONE"}});
  Global.XMLWorkArea[3].Value = "old";
  LoadXMLAppFile(file);
  EXPECT_EQ(Value(1), "c1");
  EXPECT_EQ(Value(2), "c2");
  EXPECT_EQ(Value(3), "") << "no KEY holds A3; the old value was emptied";
  EXPECT_EQ(Value(4), "7");
  EXPECT_EQ(Value(5), "");

  // Without the root tag nothing is read.
  Rows({{"OTHER"}, {"OTHER", "CODE"}});
  LoadXMLAppFile(file);
  EXPECT_EQ(Value(1), "");
}

TEST_F(XmlTextTest, SplitsFilesByTagsAndDecodesUtf16) {
  const std::u16string wide = u"<A><B>料</B></A>";
  std::string le = "\xFF\xFE", be = "\xFE\xFF";
  // Each unit is written low byte first for one file and high byte first for the other: 料 is
  // U+6599, so 99 65 and 65 99.
  for (const char16_t unit : wide) {
    le += static_cast<char>(unit & 0xFF);
    le += static_cast<char>(unit >> 8);
    be += static_cast<char>(unit >> 8);
    be += static_cast<char>(unit & 0xFF);
  }
  const std::string expected = "<A>\r\n<B>\r\n"_b5 + "料</B>\r\n"_b5 + "</A>\r\n";
  std::string bytes;
  EXPECT_TRUE(SplitXMLFileByTags(WriteFile("le.xml", le), Folder() + "le.txt", false));
  ASSERT_TRUE(ReadWholeFile(Folder() + "le.txt", bytes));
  EXPECT_EQ(bytes, expected);
  EXPECT_TRUE(SplitUnicodeXMLFileByTags(WriteFile("be.xml", be), Folder() + "be.txt"));
  ASSERT_TRUE(ReadWholeFile(Folder() + "be.txt", bytes));
  EXPECT_EQ(bytes, expected);

  // A plain file of no multiple of 1024 bytes gets nothing after its last byte.
  const std::string plain = std::string(1500, 'x') + "<A>tail";
  // False is no sign of failure by itself: the plain file is split and written all the same, while
  // UTF-16 input gives true.
  EXPECT_FALSE(SplitXMLFileByTags(WriteFile("plain.xml", plain), Folder() + "plain.txt", false));
  ASSERT_TRUE(ReadWholeFile(Folder() + "plain.txt", bytes));
  EXPECT_EQ(bytes, std::string(1500, 'x') + "<A>\r\ntail\r\n");
  EXPECT_FALSE(SplitXMLFileByTags(Folder() + "none.xml", Folder() + "none.txt", false));
}

}  // namespace
}  // namespace vyr
