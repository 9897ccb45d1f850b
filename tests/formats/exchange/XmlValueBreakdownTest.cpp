/*
 * Checks how a single value is broken down into XML lines, and the helpers beneath that.
 * WriteXMLValueBreakdown writes the original text and, where the value fits its kind, further
 * elements with its parts; DataKindOf picks the kind from type, number and name. Global.IEType can
 * change that choice, so the test of the kinds sets it before asking.
 */
#include <gtest/gtest.h>

#include "common/Global.h"
#include "formats/exchange/VYRXml.h"
#include "support/TestServices.h"

namespace vyr::exchange {
namespace {

using Lines = std::vector<std::string>;

class XmlValueBreakdownTest : public test::ProgramTest {
 protected:
  // The 2 is the indentation, which is why the expected lines start with two blanks.
  static Lines Breakdown(const std::string& type, int number, const std::string& value,
                         const std::string& name = {}) {
    Lines lines;
    WriteXMLValueBreakdown(lines, type, number, value, 2, name);
    return lines;
  }
};

TEST_F(XmlValueBreakdownTest, ValuesGetTheBreakdownOfTheirKind) {
  struct Case {
    std::string Type;
    int Number;
    std::string Value, Name;
    Lines Expected;
  };
  // Worked values: 12.5% is stored as 12.5 / 100 = 0.125. AA1234567890 has 12 characters, and two
  // blanks after the second make 14; with 13 characters no DeclNo is written. The date is
  // recognised with the help of its entry name.
  const Case cases[] = {
      {"E",
       1,
       "USD1234.5",
       "",
       {"  <OriginData>USD1234.5</OriginData>", "  <LeadingData>USD</LeadingData>",
        "  <Value>1234.5</Value>"}},
      {"E",
       1,
       "12.5%",
       "",
       {"  <OriginData>12.5%</OriginData>", "  <Value>0.125</Value>", "  <TailingData>%</TailingData>"}},
      // A lead of one or two letters is no amount.
      {"E", 1, "NT100", "", {"  <OriginData>NT100</OriginData>"}},
      // The declaration number (EY39) in its 14-character form.
      {"E",
       16004,
       "AA1234567890",
       "",
       {"  <OriginData>AA1234567890</OriginData>", "  <DeclNo>AA  1234567890</DeclNo>"}},
      {"E", 16004, "AA12345678901", "", {"  <OriginData>AA12345678901</OriginData>"}},
      {"E",
       1,
       "2026/12/13",
       "INVOICE DATE",
       {"  <OriginData>2026/12/13</OriginData>", "  <Date>2026/12/13</Date>"}},
      {"E", 1, "A&B <C>", "", {"  <OriginData>A&amp;B &lt;C&gt;</OriginData>"}},
      {"E", 1, "  ", "", {"  <OriginData/>"}},
      // Print marks go before anything is written.
      {"E", 1, "~_ABC DEF_", "", {"  <OriginData>ABC DEF</OriginData>"}},
  };
  // Whole lists are compared, so a surplus element fails as well as a missing one.
  for (const Case& c : cases) EXPECT_EQ(Breakdown(c.Type, c.Number, c.Value, c.Name), c.Expected) << c.Value;
}

// Entry 16138 changes its kind with Global.IEType. Names count regardless of case, but in the last
// check "DATE" gives no kind to a number of type "I".
TEST_F(XmlValueBreakdownTest, KindsComeFromTheBuiltInDefinitionsThenFromTheEntryName) {
  Global.IEType = "E";
  EXPECT_EQ(DataKindOf("E", 16138, ""), "A");
  Global.IEType = "I";
  EXPECT_EQ(DataKindOf("E", 16138, ""), "N");
  EXPECT_EQ(DataKindOf("E", 16004, ""), "C");
  EXPECT_EQ(DataKindOf("E", 1, "shipping date"), "D");
  EXPECT_EQ(DataKindOf("E", 1, "Port Code"), "A");
  EXPECT_EQ(DataKindOf("E", 1, "something"), "");
  EXPECT_EQ(DataKindOf("I", 999, "DATE"), "");
}

// Only one underscore goes from each end, so "__A__" keeps its inner pair. StripTags leaves
// entities undecoded and the blank inside the element in place.
TEST_F(XmlValueBreakdownTest, TextHelpers) {
  EXPECT_EQ(TrimPrintMarks("~_A_"), "A");
  EXPECT_EQ(TrimPrintMarks("__A__"), "_A_");
  EXPECT_EQ(StripTags("  <DBDFileName> A&amp;B</DBDFileName>  "), " A&amp;B");
  Lines lines;
  // "]]>" is divided as "]]" and ">" between two sections. Only the first line is indented,
  // because blanks inside CDATA would become part of the value.
  AddCDataElement(lines, 4, "OriginData", {"a]]>b", "", "c"});
  EXPECT_EQ(lines, (Lines{"    <OriginData><![CDATA[a]]]]><![CDATA[>b", "", "c]]></OriginData>"}));
}

}  // namespace
}  // namespace vyr::exchange
