// The tree editor's outline of an XML conversion table, written back: the
// header lines unchanged, elements indented by 8 blanks a level, texts that
// read back as they were, and the comment lines where they stood.
#include <gtest/gtest.h>

#include "exchange/import/xml/DtxOutline.h"
#include "platform/text/TextCodec.h"

namespace vyr::xmlimport {
namespace {

using namespace literals;

TEST(DtxOutlineTest, ATableWrittenBackReadsAsItWasRead) {
  const std::vector<std::string> lines = {
      "<?xml version=\"1.0\"?>",
      "<!--",
      "::BeginBody::Item",
      "-->",
      "<Order no=\"E1,L\">",
      "<!-- the items -->",
      "<Item><Name>I2,L,,\"R&amp;D\",,%s &lt;稅&gt;</Name>"_b5,
      "<Empty/>",
      "</Item>",
      "* kept star line",
      "</Order>",
  };
  DTXTree tree;
  std::string error;
  ASSERT_TRUE(tree.ParseDTXTemplateLines(lines, error)) << error;
  const DtxOutlineItem outline = BuildDtxOutline(tree.Root());
  EXPECT_EQ(outline.Text, "<Order no=\"E1,L\">");
  const std::vector<std::string> written = DtxTableLines(tree.HeaderLines, outline, tree.TrailingLines);
  const std::vector<std::string> expected = {
      "<?xml version=\"1.0\"?>",  "<!--",
      "::BeginBody::Item",        "-->",
      "<Order no=\"E1,L\">",      "        <!-- the items -->",
      "        <Item>",           "                <Name>I2,L,,\"R&amp;D\",,%s &lt;稅&gt;</Name>"_b5,
      "                <Empty/>", "        </Item>",
      "        * kept star line", "</Order>",
  };
  EXPECT_EQ(written, expected);

  DTXTree again;
  ASSERT_TRUE(again.ParseDTXTemplateLines(written, error)) << error;
  const TDTXFormatRec& spec = again.Root().Children[0]->Children[0]->Items[0].Format;
  EXPECT_EQ(spec.Exclude, "R&D");
  EXPECT_EQ(spec.Format, "%s <稅>"_b5);
  EXPECT_EQ(DtxTableLines(again.HeaderLines, BuildDtxOutline(again.Root()), again.TrailingLines), expected);

  // With its root deleted the table keeps its other lines.
  EXPECT_EQ(DtxTableLines({"<!--", "-->"}, {}, {"* end"}),
            (std::vector<std::string>{"<!--", "-->", "* end"}));
}

}  // namespace
}  // namespace vyr::xmlimport
