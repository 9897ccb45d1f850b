// The XML conversion table: value specs, the tree with its occurrence
// numbers and attributes, keyword lines, and the line error.
#include <gtest/gtest.h>

#include "common/Global.h"
#include "exchange/import/xml/DtxTree.h"
#include "platform/text/TextCodec.h"

namespace vyr::xmlimport {
namespace {

using namespace literals;

// Checks the conversion table parser from the smallest piece upwards. A value spec such as "E1,L"
// is parsed alone first; the later tests feed whole tables as lines and inspect the resulting
// tree, whose elements and attributes carry the same parsed specs. Keyword lines inside the
// leading comment fill lists and settings on the tree object itself. Failures are reported through
// a false result and an error text, so the tests assert success before they look into the tree.
TEST(DtxValueSpecTest, TargetsTypesLengthsExcludesCopiesAndFormats) {
  struct Case {
    const char* Spec;
    std::string Kind;
    int FieldNo;
    std::string Type;
    int Length, PartLength;
    std::string Exclude;
    std::vector<std::string> CopyTo;
    std::string Format;
    bool Append;
    int Slot;
  };
  const Case cases[] = {
      {"I5,NA3", "I", 5, "N", 0, 0, "", {}, "", true, 3},
      {"I5,NQ", "I", 5, "L", 0, 0, "", {}, "", false, 0},
      {"Name,Define", "Name", 0, "Define", 0, 0, "", {}, "", false, 0},
      {"I5,U", "I", 5, "u", 0, 0, "", {}, "", false, 0},
      {"E5,U", "E", 5, "U", 0, 0, "", {}, "", false, 0},
      {"I5,P,3,4", "I", 5, "P", 3, 4, "", {}, "", false, 0},
      {"I5,P,3", "I", 5, "P", 3, 0, "", {}, "", false, 0},
      {"E1,L,x,\"A,B\",E2.C,%s kg, net", "E", 1, "L", 0, 0, "A,B", {"E2.C"}, "%s kg, net", false, 0},
      {"E1,L,,NO.,[I2; P3.C]", "E", 1, "L", 0, 0, "NO.", {"I2", "P3.C"}, "", false, 0},
  };
  for (const Case& c : cases) {
    const TDTXFormatRec spec = ParseDTXValueSpec(c.Spec);
    EXPECT_EQ(spec.Kind, c.Kind) << c.Spec;
    EXPECT_EQ(spec.FieldNo, c.FieldNo) << c.Spec;
    EXPECT_EQ(spec.DataType, c.Type) << c.Spec;
    EXPECT_EQ(spec.Length, c.Length) << c.Spec;
    EXPECT_EQ(spec.PartLength, c.PartLength) << c.Spec;
    EXPECT_EQ(spec.Exclude, c.Exclude) << c.Spec;
    EXPECT_EQ(spec.CopyTo, c.CopyTo) << c.Spec;
    EXPECT_EQ(spec.Format, c.Format) << c.Spec;
    EXPECT_EQ(spec.Append, c.Append) << c.Spec;
    EXPECT_EQ(spec.AppendSlot, c.Slot) << c.Spec;
  }
  EXPECT_EQ(ParseDTXValueSpec("").Kind, "");
}

TEST(DtxTreeTest, NodesOccurrencesAttributesEntitiesAndKeywordLines) {
  std::string attributes;
  // Builds a1="E1" to a25="E25", one attribute more than an element keeps, so that the limit of 24
  // checked below is really reached.
  for (int i = 1; i <= 25; ++i) attributes += " a" + std::to_string(i) + "=\"E" + std::to_string(i) + "\"";
  const std::vector<std::string> lines = {
      "<?xml version=\"1.0\"?>",
      "<!-- ::Language::UTF-8 -->",
      "<!--",
      "::DateFormat::yyyy/mm/dd",
      "::FixEntry::E7::A||B",
      "::FixBody::P2::CTN",
      "::BeginBody::Item",
      "-->",
      "<Doc>",
      "\t<Line>E1,L</Line>",
      "  <Line>E2,",
      "L</Line>",
      "<Qty>I3,N</Qty>",
      "<Note>E4,L,,&amp;&lt;</Note>",
      "<Wide" + attributes + "/>",
      "</Doc>",
  };
  DTXTree tree;
  std::string error;
  ASSERT_TRUE(tree.ParseDTXTemplateLines(lines, error)) << error;
  // A keyword on the line that opens and closes its comment sets nothing.
  EXPECT_EQ(tree.Encoding, 0);
  EXPECT_EQ(tree.DatePattern, "yyyy/mm/dd");
  ASSERT_EQ(tree.FixEntries.size(), 1u);
  EXPECT_EQ(tree.FixEntries[0].Text, "A||B");
  // The fixed body texts are grouped by target kind: P2 lands in group 1 as field 2.
  ASSERT_EQ(tree.FixBody[1].size(), 1u);
  EXPECT_EQ(tree.FixBody[1][0].FieldNo, 2);
  EXPECT_EQ(tree.BodyElements, std::vector<std::string>{"Item"});
  EXPECT_EQ(tree.HeaderLines.size(), 8u);  // the lines before the root

  const TDTXTreeClass& root = tree.Root();
  EXPECT_EQ(root.Name(), "Doc");
  // Occurrence counts children of the same name under one parent, so the two Line elements get 1
  // and 2 while Qty starts again at 1.
  ASSERT_EQ(root.Children.size(), 5u);
  EXPECT_EQ(root.Children[0]->Occurrence, 1);
  EXPECT_EQ(root.Children[1]->Occurrence, 2);
  EXPECT_EQ(root.Children[1]->Items[0].Format.FieldNo, 2);  // an element spanning lines
  EXPECT_EQ(root.Children[2]->Occurrence, 1);
  // Entities are decoded before the spec is stored: "&amp;&lt;" becomes "&<".
  EXPECT_EQ(root.Children[3]->Items[0].Format.Exclude, "&<");
  const TDTXTreeClass& wide = *root.Children[4];
  EXPECT_EQ(wide.Name(), "Wide");
  // Items[0] holds the element's own text and the attributes start at index 1, so a24 sits at
  // Items[24] and a25 is dropped.
  ASSERT_EQ(wide.AttrCount(), 24);
  EXPECT_EQ(wide.Items[24].Name, "a24");
  EXPECT_EQ(wide.Items[24].Format.FieldNo, 24);
}

TEST(DtxTreeTest, AnEndTagBelowTheRootMustCloseItsElementAndTheLineIsNamed) {
  DTXTree tree;
  std::string error;
  // The root's end tag is not compared.
  EXPECT_TRUE(tree.ParseDTXTemplateLines({"<Doc>", "<A>E1,L</A>", "</Other>"}, error)) << error;

  DTXTree bad;
  // B is closed by C on the third line. The message carries that number and, on a new line, the
  // text of the line.
  EXPECT_FALSE(bad.ParseDTXTemplateLines({"<Doc>", "<A>", "<B>E1,L</C>", "</A>", "</Doc>"}, error));
  EXPECT_EQ(error, "DTX 格式第 3 行錯誤！"_b5 + "\r\n<B>E1,L</C>");
  DTXTree first;
  // An error on the very first line has its own wording and does not quote the line.
  EXPECT_FALSE(first.ParseDTXTemplateLines({"<A><B></C><D>"}, error));
  EXPECT_EQ(error, "第 1 行 DTX 格式錯誤！"_b5);

  // Big5 text whose trail bytes look like brackets or a backslash is text.
  DTXTree big5;
  // The second byte of 許 is 0x5C, the code of a backslash, so a byte-by-byte scan would misread
  // it. The bars after it must survive in the exclude text as well.
  ASSERT_TRUE(big5.ParseDTXTemplateLines({"<Doc>", "<稅>E1,L,,許||</稅>"_b5, "</Doc>"}, error)) << error;
  EXPECT_EQ(big5.Root().Children[0]->Name(), "稅"_b5);
  EXPECT_EQ(big5.Root().Children[0]->Items[0].Format.Exclude, "許||"_b5);
}

TEST(DtxTreeTest, ReadDataDefineAttachmentAndConditionKeywords) {
  // ReadData gives source entry, target entry, separator and length, then optionally an input and
  // an output date pattern. Quotes let a separator contain "::" itself. Define lines split at
  // their first comma, so "B, I2,N" gives key B and spec "I2,N"; a line without a comma is
  // skipped, which leaves two items.
  const std::vector<std::string> lines = {
      "<!--",
      "::ReadData::E1::E2::/::3",
      "::ReadData::E3::E4::\"a :: b\"::0::yyyymmdd::yyyy/mm/dd",
      "::ReadData::X1::E4::/",  // no entry: ignored
      "::BeginDefine::Kind::R",
      "A, E5,L",
      "B, I2,N",
      "no comma here",
      "::EndDefine::",
      "C, E6,L",  // after the block: not an item
      "::3B18::Doc::Type::Name::Body::ZIP",
      "::IF::order::type::SALE",
      "-->",
      "<Doc/>",
  };
  DTXTree tree;
  std::string error;
  ASSERT_TRUE(tree.ParseDTXTemplateLines(lines, error)) << error;
  ASSERT_EQ(tree.ReadDataTags.size(), 2u);
  EXPECT_EQ(tree.ReadDataTags[0].SourceEntry, 1);
  EXPECT_EQ(tree.ReadDataTags[0].TargetEntry, 2);
  EXPECT_EQ(tree.ReadDataTags[0].Separator, "/");
  EXPECT_EQ(tree.ReadDataTags[0].Length, 3);
  EXPECT_EQ(tree.ReadDataTags[1].Separator, "a :: b");
  EXPECT_EQ(tree.ReadDataTags[1].InPattern, "yyyymmdd");
  EXPECT_EQ(tree.ReadDataTags[1].OutPattern, "yyyy/mm/dd");
  ASSERT_EQ(tree.Defines.size(), 1u);
  EXPECT_TRUE(tree.Defines[0].Reverse);
  ASSERT_EQ(tree.Defines[0].Items.size(), 2u);
  EXPECT_EQ(tree.Defines[0].Items[1].Key, "B");
  EXPECT_EQ(tree.Defines[0].Items[1].Format.Kind, "I");
  EXPECT_EQ(tree.Defines[0].Items[1].Format.DataType, "N");
  EXPECT_EQ(tree.AttachmentState, 1);
  // Element names from the attachment and condition lines are stored in capitals: Doc becomes DOC
  // and order becomes ORDER.
  EXPECT_EQ(tree.Attachment.ContainerElement, "DOC");
  EXPECT_EQ(tree.Attachment.TestValue, "ZIP");
  EXPECT_EQ(tree.Condition.ScopeElement, "ORDER");
  EXPECT_EQ(tree.Condition.Value, "SALE");

  // A part shorter than two characters leaves the attachment off.
  DTXTree shortPart;
  // The type part "T" is the short one here. The table still parses, and just the attachment stays
  // off.
  ASSERT_TRUE(
      shortPart.ParseDTXTemplateLines({"<!--", "::3B18::Doc::T::Name::Body::ZIP", "-->", "<Doc/>"}, error));
  EXPECT_EQ(shortPart.AttachmentState, 0);
  // A second table starts from none of the first one's keywords.
  tree.InitDTXTree();
  EXPECT_TRUE(tree.Defines.empty() && tree.ReadDataTags.empty() && tree.Condition.Value.empty());
  EXPECT_EQ(tree.AttachmentState, 0);
}

TEST(DtxTreeTest, CommentsAfterTheFirstTagStayWithTheElementTheyStandBefore) {
  // Where a comment stands decides its owner: before <A> it belongs to A, before </Doc> to the end
  // comments of Doc, and after the root to the trailing lines. A comment over several lines is
  // kept as separate lines, so the end comments hold four strings, the star line included.
  const std::vector<std::string> lines = {"<Doc>",     "<!-- head -->", "<A>E1,L</A>", "* star line",  "<!--",
                                          "two lines", "-->",           "</Doc>",      "<!-- tail -->"};
  DTXTree tree;
  std::string error;
  ASSERT_TRUE(tree.ParseDTXTemplateLines(lines, error)) << error;
  ASSERT_EQ(tree.Root().Children.size(), 1u);
  EXPECT_EQ(tree.Root().Children[0]->Comments, std::vector<std::string>{"<!-- head -->"});
  EXPECT_EQ(tree.Root().EndComments, (std::vector<std::string>{"* star line", "<!--", "two lines", "-->"}));
  EXPECT_EQ(tree.TrailingLines, std::vector<std::string>{"<!-- tail -->"});
}

}  // namespace
}  // namespace vyr::xmlimport
