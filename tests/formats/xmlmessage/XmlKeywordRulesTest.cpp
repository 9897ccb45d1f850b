/*
 * Writes small templates through the XML message writer and compares the complete output, to pin
 * down how the keyword lines inside a template's comment block steer the elements below them. Two
 * tests stop after loading the template and look into the shared run instead, one at the element
 * tree and the rule lists, the other at the nesting limit. Test data has to be in the work tables
 * before the write, because the writer reads entries and rows from there. The second argument of
 * Write picks the body tables copied for the run, so a test without item groups passes an empty
 * text.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/xmlmessage/XmlMessageFixture.h"
#include "formats/xmlmessage/XmlMessageWriter.h"
#include "formats/xmlmessage/XmlTemplateReader.h"
#include "formats/xmlmessage/XmlWriterState.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {
namespace {

using namespace literals;

using Lines = std::vector<std::string>;

class XmlKeywordRulesTest : public XmlMessageTest {};

// The name key is replaced by the name of the output file with the given extension, so out.xml is
// written as out.TXT. E10001 has no entry and its element is optional, so C is left out, and Box,
// left without content, goes with it.
TEST_F(XmlKeywordRulesTest, FileNamesHeadLinesAndDroppedContainers) {
  const std::string table = Template(
      "NAMES.DTX", {"<?xml version=\"1.0\"?>", "<!DOCTYPE Message", "SYSTEM \"message.dtd\">",
                    "<!-- ::FileName::NameKey::TXT", "-->", "<!-- ::FileName::Plain -->", "<Message>",
                    "<A>NameKey</A>", "<B>Plain</B>", "<Box>", "<C>E10001,A,O</C>", "</Box>", "</Message>"});
  ASSERT_TRUE(Write(table, ""));
  // The declaration gains an encoding it does not have in the template, while the DOCTYPE lines
  // are copied as they stand. The comment blocks do not reach the output.
  const Lines expected = {"<?xml version=\"1.0\" encoding=\"Big5\"?>",
                          "<!DOCTYPE Message",
                          "SYSTEM \"message.dtd\">",
                          "<Message>",
                          "        <A>out.TXT</A>",
                          "        <B>Plain</B>",  // a one-line comment defines nothing
                          "</Message>"};
  EXPECT_EQ(OutputLines(), expected);
  pugi::xml_document document;
  EXPECT_TRUE(ParseOutput(document));
}

// Loads a template without writing it, so the parsed form can be checked directly. The run is
// taken before BeginDTXXMLWrite and used after it, which relies on both working on one shared
// object.
TEST_F(XmlKeywordRulesTest, TheTreeKeepsContainersAttributesAndKeywordLists) {
  const std::string table =
      Template("TREE.DTX", {"<!--", "::BeginItem::Item", "::BeginBody::Other", "::DateFormat::yyyy/mm/dd",
                            "::DateFormat::yyyymmdd", "::Database::CTY::Code::Name", "::Type::ignored", "-->",
                            "<Root><Group>", "<Leaf Unit=\"I6,U\" Fixed=\"abc\">I6,N,,,,,,,,%.2f</Leaf>",
                            "</Group></Root>"});
  DTXXMLRun& run = XmlRun();
  BeginDTXXMLWrite();
  // This has to be set before the load, since the load decides where group tags go. With no
  // working copy of Body, the tag of BeginBody joins the item tags, giving Item and Other there
  // and nothing in BodyTags.
  run.Bodies[0].Copied = true;  // Item has a working copy, Body has none
  LoadDTXTemplate(table, run);
  ASSERT_TRUE(run.Root);
  EXPECT_EQ(run.Root->Data.Element.Name, "Root");
  // Containers carry no reference of their own and are given the option M by the reader.
  EXPECT_EQ(run.Root->Data.Element.Format.Option, "M");
  const TDTXTreeClass& group = *run.Root->Children.at(0);
  EXPECT_EQ(group.Data.Element.Format.Option, "M");
  const TDTXTreeClass& leaf = *group.Children.at(0);
  EXPECT_EQ(leaf.Data.Element.Format.TypeCode, "N");
  EXPECT_EQ(leaf.Data.Element.Format.Pattern, "%.2f");
  // An attribute value goes through the same grammar as element text: "I6,U" becomes field 6 with
  // type U, while "abc" fits no reference and stays a constant.
  ASSERT_EQ(leaf.Data.Attributes.size(), 2u);
  EXPECT_EQ(leaf.Data.Attributes[0].Name, "Unit");
  EXPECT_EQ(leaf.Data.Attributes[0].Format.TypeCode, "U");
  EXPECT_EQ(leaf.Data.Attributes[0].Format.FieldNo, 6);
  EXPECT_TRUE(leaf.Data.Attributes[1].Format.IsConstant());
  EXPECT_EQ(run.Rules.ItemTags, (Lines{"Item", "Other"}));
  EXPECT_TRUE(run.Rules.BodyTags.empty());
  // A repeated DateFormat adds to the list in template order and does not replace the earlier one.
  EXPECT_EQ(run.Rules.DateFormats, (Lines{"yyyy/mm/dd", "yyyymmdd"}));
  ASSERT_EQ(run.Rules.Databases.size(), 1u);
  EXPECT_EQ(run.Rules.Databases[0].ResultColumn, "Name");
  // Type is no declared item, unlike a free name such as Stamp or Qty in the tests below, so its
  // line leaves no trace.
  EXPECT_TRUE(run.Rules.Declared.empty());
}

TEST_F(XmlKeywordRulesTest, ElementsNestedTooDeepAreATemplateError) {
  // A template nested this deep once ran the tree's walk out of stack.
  Lines lines(100000, "<A>");
  // The end tags balance the start tags, so the depth is the only thing wrong with this template.
  lines.insert(lines.end(), 100000, "</A>");
  const std::string table = Template("DEEP.DTX", lines);
  DTXXMLRun& run = XmlRun();
  BeginDTXXMLWrite();
  LoadDTXTemplate(table, run);
  // The message says that XML elements are nested more than 64 levels deep. It comes once,
  // although nearly all of the 100000 elements lie beyond the limit.
  EXPECT_EQ(run.TemplateErrors, Lines{"XML 元素層層套疊超過 64 層"_b5});
  // The walk is a loop down the first children, so the test needs no deep stack itself. The outer
  // 64 levels stay in the tree and the deeper ones are not added.
  int depth = 0;
  for (const TDTXTreeClass* node = run.Root.get(); node != nullptr;
       node = node->Children.empty() ? nullptr : node->Children.front().get())
    ++depth;
  EXPECT_EQ(depth, 64);
  EndDTXXMLWrite();
}

// Covers the ways one template element becomes several: a loop over an entry, a sub-loop inside
// it, and the types M and S that repeat by themselves.
TEST_F(XmlKeywordRulesTest, LoopsSubLoopsAndRepeatedLines) {
  // Indented lines belong to the line above, so these six lines make three Line elements. The
  // sub-loop then writes each line of its own group: two Extra elements for GOODS A, one for GOODS
  // B and three for GOODS C.
  PutEntry(work, 10005, "GOODS A\r\n  more a\r\nGOODS B\r\nGOODS C\r\n  more c1\r\n  more c2");
  // Type M with length 10 splits the 15 letters into 10 and 5, passes over the "~" line and then
  // writes XYZ, which makes three Desc elements.
  PutEntry(work, 10006, "ABCDEFGHIJKLMNO\r\n~\r\nXYZ");
  PutEntry(work, 10007, "RED GREEN");
  Item("1", "APPLE");
  // A row with an empty mark continues the item above, so both rows form one item with the name
  // APPLE GREEN.
  Item("", "GREEN");
  const std::string table =
      Template("LOOP.DTX",
               {"<!--", "::BeginLoop::Line::E10005", "::BeginSubLoop::Extra::E10005::1::2",
                "::BeginLoop::Row::I2", "::BeginItem::Item", "-->", "<Message>", "<Line>",
                "<Text>E10005,A</Text>", "<Extra>E10005,A</Extra>", "</Line>", "<Desc>E10006,M,,,10</Desc>",
                "<Word>E10007,S</Word>", "<Item>", "<Row>I2,A</Row>", "</Item>", "</Message>"});
  ASSERT_TRUE(Write(table));
  const Lines expected = {
      "<?xml version=\"1.0\" encoding=\"Big5\"?>",
      "<Message>",
      "        <Line>",
      "                <Text>GOODS A</Text>",
      "                <Extra>GOODS A</Extra>",
      "                <Extra>more a</Extra>",
      "        </Line>",
      "        <Line>",
      "                <Text>GOODS B</Text>",
      "                <Extra>GOODS B</Extra>",
      "        </Line>",
      "        <Line>",
      "                <Text>GOODS C</Text>",
      "                <Extra>GOODS C</Extra>",
      "                <Extra>more c1</Extra>",
      "                <Extra>more c2</Extra>",
      "        </Line>",
      "        <Desc>ABCDEFGHIJ</Desc>",
      "        <Desc>KLMNO</Desc>",
      "        <Desc>XYZ</Desc>",
      "        <Word>RED</Word>",
      "        <Word>GREEN</Word>",
      "        <Item>",
      "                <Row>APPLE GREEN</Row>",  // a loop over a body field writes once
      "        </Item>",
      "</Message>",
  };
  EXPECT_EQ(OutputLines(), expected);
}

// Each rule is named in the third place of a reference, where M or O would otherwise stand, or is
// the whole text of an element.
TEST_F(XmlKeywordRulesTest, CheckEntryCheckValueIfRulesAndDeclaredItems) {
  // E10010 equals the Y of the NoFee rule, so Fee is left out although E10014 has a value. E10011
  // equals 01, so Kind gets General in place of SPECIAL.
  PutEntry(work, 10010, "Y");
  PutEntry(work, 10011, "01");
  // The trailing blank does not spoil the comparison with OK. E10013 has no entry, so the Opt rule
  // takes its second text, Empty.
  PutEntry(work, 10012, "OK ");
  PutEntry(work, 10014, "FEE 100");
  PutEntry(work, 10015, "SPECIAL");
  const std::string table = Template(
      "RULES.DTX",
      {"<!--", "::CheckEntry::NoFee::E10010::Y", "::CheckValue::Kind::E10011::01::General",
       "::IFItem::Status::E10012::OK::Passed::Failed", "::IFIValue::Opt::E10013::Filled::Empty",
       "::Stamp::yyyymmdd", "-->", "<Message>", "<Fee>E10014,A,NoFee</Fee>", "<Kind>E10015,A,Kind</Kind>",
       "<Status>Status</Status>", "<Opt>E10016,A,Opt</Opt>", "<Stamp>Stamp</Stamp>", "</Message>"});
  ASSERT_TRUE(Write(table, ""));
  // Stamp is declared by a date pattern alone and comes out as a date, so this line depends on the
  // day the writer sees.
  const Lines expected = {"<?xml version=\"1.0\" encoding=\"Big5\"?>",
                          "<Message>",
                          "        <Kind>General</Kind>",
                          "        <Status>Passed</Status>",
                          "        <Opt>Empty</Opt>",
                          "        <Stamp>20261213</Stamp>",
                          "</Message>"};
  EXPECT_EQ(OutputLines(), expected);
}

// A body field outside an item group cannot be read: "a" gives a blank and
// "n" gives 0, with no rule, prefix or suffix. A group whose rows are all
// blank is read: the types give what they give for an empty text.
TEST_F(XmlKeywordRulesTest, UnreadFieldsAndBlankGroups) {
  // The row has a name but no quantity, so I3 is blank inside the group too. There E falls back to
  // its pattern NONE, F pads to four blanks and the percentage gives 0.00. Note is missing from
  // the output although I2 is filled, because its rule is not applied outside a group.
  Item("1", "APPLE");
  const std::string table = Template(
      "BLANK.DTX", {"<!--", "::BeginItem::Item", "::IFIValue::Opt::I2::Filled::Empty", "-->", "<Message>",
                    "<Count>I3,n</Count>", "<Sum>I3,n,,,,,USD</Sum>", "<Weight>I3,a,,,,,,KG</Weight>",
                    "<Note>I3,A,Opt</Note>", "<Item>", "<Mark>I3,E,,,,,,,,NONE</Mark>",
                    "<Fill>I3,F,,,4</Fill>", "<Rate>I3,%,,,,,,,,%.2f</Rate>", "</Item>", "</Message>"});
  ASSERT_TRUE(Write(table));
  const Lines expected = {"<?xml version=\"1.0\" encoding=\"Big5\"?>",
                          "<Message>",
                          "        <Count>0</Count>",
                          "        <Sum>0</Sum>",
                          "        <Weight> </Weight>",
                          "        <Item>",
                          "                <Mark>NONE</Mark>",
                          "                <Fill>    </Fill>",
                          "                <Rate>0.00</Rate>",
                          "        </Item>",
                          "</Message>"};
  EXPECT_EQ(OutputLines(), expected);
}

// The filter drops item rows whose I2 is empty, here the second one even though it has a quantity.
// The packing rows form their own groups and are not touched by it.
TEST_F(XmlKeywordRulesTest, FilteredItemsAndGroupsOfAnotherTable) {
  Item("1", "APPLE");
  Item("2", "", "4 PCS");  // no name: filtered out
  Item("3", "PEAR");
  AppendRow(work, "Packing", {"1", "ABCU1234567"});
  AppendRow(work, "Packing", {"2", "XYZU7654321"});
  const Lines lines = {"<!--",
                       "::BeginItem::Item",
                       "::BeginPacking::Pack",
                       "::FilterBody::I2",
                       "-->",
                       "<Message><Item><Name>I2,A</Name></Item><Pack>P2,P,,,,A</Pack></Message>"};
  ASSERT_TRUE(Write(Template("FILTER.DTX", lines)));
  const Lines expected = {"<?xml version=\"1.0\" encoding=\"Big5\"?>",
                          "<Message>",
                          "        <Item>",
                          "                <Name>APPLE</Name>",
                          "        </Item>",
                          "        <Item>",
                          "                <Name>PEAR</Name>",
                          "        </Item>",
                          "        <Pack>ABCU</Pack>",
                          "        <Pack>XYZU</Pack>",
                          "</Message>"};
  EXPECT_EQ(OutputLines(), expected);
  EXPECT_EQ(Rows(work, "Item").size(), 3u);  // the data file's own items stay

  // With only the items copied, the packing groups are taken from the items.
  ASSERT_TRUE(Write(Template("FILTER.DTX", lines), "I"));
  EXPECT_EQ(OutputLines()[8], "        <Pack/>");
}

// A declared name may stand where the start position belongs. Qty sets no limits, so Whole gets
// the full text, while the length 4 in the reference itself cuts Short to 1234.
TEST_F(XmlKeywordRulesTest, DeclaredFieldsGiveTheSliceOfTheirDefinition) {
  Item("1", "APPLE", "1234567890 PIECES");
  const std::string table =
      Template("SLICE.DTX", {"<!--", "::Qty::I3", "::BeginItem::Item", "-->",
                             "<Item><Whole>I3,A,,Qty</Whole><Short>I3,A,,Qty,4</Short></Item>"});
  ASSERT_TRUE(Write(table));
  const Lines expected = {"<?xml version=\"1.0\" encoding=\"Big5\"?>", "<Item>",
                          "        <Whole>1234567890 PIECES</Whole>", "        <Short>1234</Short>",
                          "</Item>"};
  EXPECT_EQ(OutputLines(), expected);
}

}  // namespace
}  // namespace vyr::test
