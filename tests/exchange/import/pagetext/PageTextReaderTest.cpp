#include <gtest/gtest.h>

#include "common/Global.h"
#include "common/text/CodeTexts.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/pagetext/PageTextReader.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

class PageTextReaderTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateBodyTable(Folder(), "Item", "I", {{5}, {12, 3}, {10}, {8}, {10}});
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[1] = "F2";
    Global.Roles.IV[3] = "F3";
    context = HeadlessImportContext(Folder());
  }
  void Run(const std::string& source, const std::string& dtx, const std::string& name = "IN.TXT") {
    WriteFile(name, source);
    WriteFile("IN.DTX", dtx);
    PageTextReader reader(context);
    reader.BeginReadText();
    EXPECT_TRUE(reader.RunReadText(Folder() + name, Folder() + "IN.DTX"));
    reader.EndReadText();
  }
  std::vector<std::string> Items() { return test::AllColumns(Folder(), "Item"); }
  ImportContext context;
};

// A line of the printout: quantity in columns 1 to 12, name from 14.
std::string PrintLine(const std::string& quantity, const std::string& name) {
  std::string line = quantity;
  line.resize(13, ' ');
  return line + name;
}

TEST_F(PageTextReaderTest, PrintoutHeaderAndItems) {
  const std::string source = "INVOICE NO: INV-001\r\nDATE 2026/01/02\r\nQTY        DESCRIPTION\r\n" +
                             PrintLine("      10 PCS", "BOLT M8 ZINC PLATED") + "\r\n" +
                             PrintLine("", "EXTRA") + "\r\n" + PrintLine("       5 SET", "NUT") + "\r\n" +
                             PrintLine("", "BRASS") + "\r\n" + "--------\r\nTOTAL\r\n";
  Run(source,
      "::ENTRY::\r\n10,1,13,10,,a\r\n11,<<DATE>>,6,10,,a\r\n::END::\r\n"
      "::ITEM::\r\n::STARTITEMMARK::QTY<<1>>\r\n::ENDITEMMARK::TOTAL\r\n2,1,12,N\r\n3,14,30,I\r\n::END::"
      "\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 10), "INV-001\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 11), "2026/01/02\r\n");
  // Long names wrap over rows of their item; a name line without a quantity
  // joins the item's name where it fits, and the dashes end the list.
  EXPECT_EQ(Items(), (std::vector<std::string>{"    1|       10PCS|BOLT M8||", "||ZINC||", "||PLATED||",
                                               "||EXTRA||", "    2|        5SET|NUT BRASS||", "||||"}));
  EXPECT_TRUE(context.DroppedRows.empty());
}

// An item's number of kind F01 fetches the document number above it and the
// origin below it; a label read only where its colon stands right behind it.
TEST_F(PageTextReaderTest, LabelValuesNeedTheirColonRightBehindTheLabel) {
  FindDatabase(Folder())->AddColumns(
      "Item", {FieldDef{"F13", FieldKind::String, 10}, FieldDef{"F900", FieldKind::String, 10}});
  const std::string source = "DOC NO   : X9\r\nQTY\r\n" + PrintLine("      10 PCS", "BOLT") +
                             "\r\nTOTAL\r\nCOUNTRY OF ORIGIN: TAIWAN\r\n";
  Run(source, "::ITEM::\r\n::STARTITEMMARK::QTY<<1>>\r\n::ENDITEMMARK::TOTAL\r\n2,1,12,NF01\r\n::END::\r\n");
  Table item("Item", Folder());
  item.Open();
  item.First();
  EXPECT_EQ(Trim(item.FieldByName("F13").AsString()), "TAIWAN");
  EXPECT_EQ(Trim(item.FieldByName("F900").AsString()), "");
}

TEST_F(PageTextReaderTest, HeaderKindsAndEmptyDataOverTwoFiles) {
  {
    Table entry("Entry", Folder());
    entry.Open();
    entry.Append();
    entry.FieldByName("EntryNo").SetAsInteger(20);
    entry.FieldByName("Data").SetAsString("old\r\n");
    entry.Post();
  }
  Run("first      AAA\r\nline2      BBB\r\nUSD 0012.50\r\n0 PCS\r\nLAST\r\n",
      "::ENTRY::\r\n::EMPTYDATA::YES\r\n20,1,1,10,,a\r\n21,1,1,3,3\r\n22,1,12,8,,I\r\n22,2,12,8,,I\r\n"
      "23,3,1,20,,N\r\n24,4,1,5,,N\r\n25,1,1,3\r\n25,1,1,3\r\n26,*,1,4,LAST\r\n::END::\r\n"
      "::ENTRY::\r\n::PAGELENGTH::2\r\n::PAGENO::-1\r\n27,1,1,4\r\n::END::\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 20), "first\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 21), "fir\r\nlin\r\nUSD\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 22), "AAA BBB\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 23), "12.5\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 24), "");
  EXPECT_EQ(test::EntryData(Folder(), 25), "fir\r\n");
  // "*" reads every line up to the end mark.
  EXPECT_EQ(test::EntryData(Folder(), 26), "firs\r\nline\r\nUSD \r\n0 PC\r\n");
  // The last page of five lines in pages of two is the third.
  EXPECT_EQ(test::EntryData(Folder(), 27), "LAST\r\n");
  // A second file of the same import adds to what the first wrote.
  Run("second\r\n", "::ENTRY::\r\n::EMPTYDATA::YES\r\n20,1,1,10,,a\r\n::END::\r\n", "IN2.TXT");
  EXPECT_EQ(test::EntryData(Folder(), 20), "first\r\nsecond\r\n");
}

TEST_F(PageTextReaderTest, HeaderKeepsStoredLinesAndBreaksValuesAtEsc) {
  {
    Table entry("Entry", Folder());
    entry.Open();
    entry.Append();
    entry.FieldByName("EntryNo").SetAsInteger(50);
    entry.FieldByName("Data").SetAsString("^^^^^^\r\nold\r\n");
    entry.Post();
  }
  Run("A*B\r\nX\x1B\x1BY\r\nC\r\n", "::ENTRY::\r\n50,1,1,3\r\n51,1,1,5,*\r\n52,2,1,10\r\n::END::\r\n");
  // The stored print mask stays in front of the added value.
  EXPECT_EQ(test::EntryData(Folder(), 50), "^^^^^^\r\nold\r\nA*B\r\n");
  // "*" as the line count reads to the last line, past a line holding "*";
  // an ESC breaks a value's line, and two of them leave an empty line.
  EXPECT_EQ(test::EntryData(Folder(), 51), "A*B\r\nX\r\n\r\nY\r\nC\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 52), "X\r\n\r\nY\r\n");
}

TEST_F(PageTextReaderTest, HeaderLastPageWithoutPageLengthIsTheOnlyPage) {
  Run("one\r\ntwo\r\n", "::ENTRY::\r\n::PAGENO::-1\r\n30,2,1,3\r\n::END::\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 30), "two\r\n");
}

TEST_F(PageTextReaderTest, HeaderBlocksBetweenStartAndEndMarks) {
  Run("HEAD x\r\nskip\r\nA1\r\nA2\r\nA3\r\nEND\r\nHEAD y\r\nskip\r\nB1\r\nEND\r\nTAG:VAL1;rest\r\n",
      "::ENTRY::\r\n::STARTENTRYMARK::HEAD<<2,2>>\r\n::ENDENTRYMARK::END\r\n40,1,1,5\r\n::END::\r\n"
      "::ENTRY::\r\n::STARTENTRYMARK::TAG:<<0,1>>\r\n::ENDENTRYMARK::;\r\n41,1,1,10\r\n::END::\r\n");
  // Two lines below each start mark, at most two lines, up to the end mark.
  EXPECT_EQ(test::EntryData(Folder(), 40), "A1\r\nA2\r\nB1\r\n");
  // A one-line block on its mark line: the text between the marks.
  EXPECT_EQ(test::EntryData(Folder(), 41), "VAL1\r\n");
}

TEST_F(PageTextReaderTest, CartonsConditionsAnchorsAndOriginalNumbers) {
  Run("1~3   BOXA  QQ\r\n5~5   BOXB        X2\r\n5-5   BOXC  RR\r\n",
      "::ITEM::\r\n::ORIGINALNO::YES\r\n4,1,5,C\r\n2,13,4,A\r\n3,7,4,A,,,2\r\n5,19,4,A,,,,[X][Y],J2\r\n"
      "::END::\r\n");
  EXPECT_EQ(Items(), (std::vector<std::string>{"|QQ|BOXA|     1-3|Y2", "|||       5|", "|RR|BOXC||"}));
}

TEST_F(PageTextReaderTest, KeywordsOfASection) {
  // A mark given before the section line is cleared by it; a YES/NO value
  // must follow its keyword directly.
  Run("A1\r\nA2\r\n", "::STARTPAGEMARK::NEVER\r\n::PASS:: YES\r\n::ITEM::\r\n2,1,2,A\r\n::END::\r\n");
  EXPECT_EQ(Items().size(), 2u);
  PageTextReader reader(context);
  reader.BeginReadText();
  WriteFile("K.DTX", "::PASS:: YES\r\n::TRIM::NO\r\n");
  reader.ReadTextFileByDTX(Folder() + "IN.TXT", Folder() + "K.DTX");
  EXPECT_FALSE(reader.Options().Pass);
  EXPECT_FALSE(reader.Options().TrimPass);
  WriteFile("K.DTX", "::PASS::YES\r\n");
  reader.ReadTextFileByDTX(Folder() + "IN.TXT", Folder() + "K.DTX");
  EXPECT_TRUE(reader.Options().Pass);
  EXPECT_FALSE(reader.RunReadText(Folder() + "IN.TXT", Folder() + "MISSING.DTX"));
}

TEST_F(PageTextReaderTest, ItemsByBlankLinesAndValuesForEveryItem) {
  Run("A1\r\nA2\r\n\r\nB1\r\n",
      "::ENTRY::\r\n30,1,1,4\r\n::END::\r\n::ITEM::\r\n::ITEMSEPARATEBYSPACELINE::1\r\n::PASSEMPTYLINE::"
      "YES\r\n"
      "::FILLEVERYITEM::30,4\r\n3,1,2,A\r\n5,2,1,A\r\n::END::\r\n");
  // A line after a blank line starts an item; the blank line's row goes.
  EXPECT_EQ(Items(), (std::vector<std::string>{"    1||A1|A1|1", "||A2|A1|2", "    2||B1|A1|1"}));
}

TEST_F(PageTextReaderTest, HeldValuesGetRowsOfTheirOwn) {
  Run("1 CN\r\n2 JP\r\n", "::ITEM::\r\n::ORIGINALNO::YES\r\n1,1,1,A\r\n4,3,2,X1\r\n::END::\r\n");
  // The value held from a line gets its own row before the next item's row,
  // or at the end.
  EXPECT_EQ(Items(), (std::vector<std::string>{"1||||", "|||CN|", "2||||", "|||JP|"}));
}

TEST_F(PageTextReaderTest, ValueKinds) {
  test::CreateBodyTable(Folder(), "Body", "T", {{5}, {12}, {20}, {12}, {10}});
  // Columns: 1 mark, 3-4 carton start, 6-7 carton end, 9-10 prefix,
  // 12-16 expression, 18-32 tariff code, 34 answer.
  Run("A 1  5  C- 2*3+1 8471.30.00.10.1 Y\r\nB 1  5     2*0   123             Y [空白]\r\n"_b5,
      "::BODY::\r\n::ORIGINALNO::YES\r\n::SAMECARTON::YES\r\n2,34,1,?,Y,YES\r\n2,36,6,A\r\n4,3,2,C\r\n4,6,2,"
      "E\r\n"
      "4,9,2,L\r\n5,12,5,n\r\n3,18,15,D\r\n::END::\r\n");
  // "?" answers for a match, "[空白]" empties, a range gets its prefix on
  // both ends (and is emptied without one), an expression of 0, like a code
  // of the wrong length, stores nothing.
  EXPECT_EQ(test::AllColumns(Folder(), "Body"),
            (std::vector<std::string>{"|YES|" + FormatCCCCode("84713000101") + "|     C-1-C-5|7", "||||"}));
}

struct BodyCase {
  const char* Name;
  std::string Source;
  std::string Statements;  // the lines of the ::ITEM:: section
  std::vector<std::string> Rows;
};

TEST_F(PageTextReaderTest, BodyRowRules) {
  const std::vector<BodyCase> cases = {
      {"replace rules apply when the plain pairs find nothing",
       "1.234,5 A-B\r\n",
       "::ORIGINALNO::YES\r\n4,1,7,A,,,,[更換.,][]\r\n5,9,3,A,,,,[A*B][Z]\r\n"_b5,
       {"|||1,234.5|Z"}},
      {"a continuation name is placed at its column",
       "1 PCS BOLT\r\n      M8\r\n",
       "2,1,5,N\r\n3,7,10,I,,5E\r\n",
       {"    1|        1PCS|BOLT M8||", "||||"}},
      {"a unit on its own line is carried up to the number above",
       "  10  KGS\r\n   5\r\n      SET\r\n",
       "2,1,4,N\r\n2,7,3,UT\r\n",
       {"    1|       10KGS|||", "    2|        5SET|||", "||||"}},
      {"names sent to the second list come before the next item's row",
       "1 BOLT\r\n  NUT\r\n2 PIN\r\n",
       "2,1,1,N\r\n3,3,6,A 2\r\n",
       {"    1|        1|||", "||||", "||BOLT||", "||NUT||", "    2|        2|||", "||PIN||"}},
      {"an item's values move up to its first row; emptied rows go",
       "1\r\n  BOLT\r\n    AA\r\n2\r\n  PIN\r\n",
       "::ALIGNITEMTOP::YES\r\n::ORIGINALNO::YES\r\n1,1,1,A\r\n3,3,4,A\r\n4,5,2,A\r\n",
       {"1||BOLT|LT|", "||  AA|AA|", "2||PIN|N|"}},
      {"a line with the mark is a heading row",
       "  STEEL ROD\r\n1 BOLT\r\n2 NUT\r\n",
       "::BIGDESCRIPTION::STEEL\r\n2,1,1,N\r\n3,3,10,A\r\n",
       {"B||STEEL ROD||", "    1|        1|BOLT||", "    2|        2|NUT||"}},
      {"a continuation row of the wrapped field is merged into the row above",
       "1 BOLT\r\n  LONG\r\n2 NUT\r\n",
       "::BLOCKWRAP::3\r\n2,1,1,N\r\n3,3,10,A\r\n",
       {"    1|        1|BOLT LONG||", "    2|        2|NUT||"}},
      {"a second value of the same row is placed at its column",
       "1 BOLT M8 X\r\n",
       "2,1,1,N\r\n3,3,4,I\r\n3,8,2,I,,8L\r\n3,11,1,I,,0R\r\n",
       {"    1|        1|BOLT   M8X||"}},
      {"an L placement after a longer text joins with a blank, and the name wraps",
       "1 BOLT M8 X\r\n",
       "2,1,1,N\r\n3,3,4,I\r\n3,8,2,I,,9E\r\n3,11,1,I,,9L5\r\n",
       {"    1|        1|BOLT    M8||", "||X||"}},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.Name);
    {
      Table item("Item", Folder());
      item.Open();
      item.EmptyTable();
    }
    Run(c.Source, "::ITEM::\r\n" + c.Statements + "::END::\r\n");
    EXPECT_EQ(Items(), c.Rows);
  }
}

TEST(PageConditionsTest, EveryPartMustHold) {
  const std::string line = "ABC 12  X";
  auto cell = [](int field) { return field == 2 ? std::string("filled") : std::string(); };
  const std::vector<std::pair<std::string, bool>> cases = {
      {"2", true},
      {"3", false},
      {"N3", true},
      {"(1.3)", true},
      {"(7.2)", false},
      {"(5.2.N)", true},
      {"(1.3.YB)", true},
      {"(1.3.NB)", false},
      {"(1.3.=ABC)", true},
      {"(1.3.!ABC)", false},
      // Parts before a comparison count as much as those after it.
      {"3;(1.3.YB)", false},
      {"2; (1.3.YB)", true},
      {"(1.3.YB);3", false},
  };
  for (const auto& [condition, expected] : cases)
    EXPECT_EQ(CheckPageConditions(condition, line, cell), expected) << condition;
}

}  // namespace
}  // namespace vyr

namespace vyr {
namespace {

TEST_F(PageTextReaderTest, PageColumnsReadAsPagesOfTheirOwn) {
  Run("TOP\r\nA1    B1\r\nA2    B2\r\nBOTTOM\r\nTOP\r\nA3    B3\r\nBOTTOM\r\n",
      "::PAGELENGTH::10\r\n::COLUMNS::2\r\n::COLUMNOFFSET::2,7\r\n"
      "::ITEM::\r\n::STARTPAGEMARK::TOP\r\n::PAGEMARK::BOTTOM\r\n::LINE1::2-3\r\n3,1,2,A\r\n::END::\r\n"
      // The columns held for that section only: the same page read again
      // without them gives its whole lines.
      "::ITEM::\r\n::STARTPAGEMARK::TOP\r\n::PAGEMARK::BOTTOM\r\n::LINE1::2\r\n3,1,8,A\r\n::END::\r\n");
  // The second page's third line is blank in both columns.
  EXPECT_EQ(Items(), (std::vector<std::string>{"||A1||", "||A2||", "||B1||", "||B2||", "||A3||", "||||",
                                               "||B3||", "||||", "||A1    B1||", "||A3    B3||"}));
}

TEST_F(PageTextReaderTest, StartMarkBeforeAngleBracketsKeepsItsBlanks) {
  Run("QTY\r\nA1\r\n  QTY\r\nB1\r\n", "::ITEM::\r\n::STARTITEMMARK:: QTY<<1>>\r\n3,1,2,A\r\n::END::\r\n");
  EXPECT_EQ(Items(), (std::vector<std::string>{"||B1||"}));
}

struct BodyKindCase {
  const char* Name;
  std::string Source;
  std::string Statements;
  std::vector<std::string> Expected;
};

TEST_F(PageTextReaderTest, UnitsAndRangeKinds) {
  const std::vector<BodyKindCase> cases = {
      // "u" gives later numbers of its field their unit.
      {"u sets the default unit",
       "UNIT SET\r\n     5\r\n     7\r\n",
       "2,6,3,u,,,(1.4.=UNIT)\r\n2,1,6,N\r\n",
       {"|SET|||", "    1|        5SET|||", "    2|        7SET|||"}},
      // A unit on the line below its number stays on its own row; "UT"
      // carries it up to the item's number.
      {"U on its own row", "     5\r\nPCS\r\n", "2,1,6,N\r\n2,1,3,U\r\n", {"    1|        5|||", "|PCS|||"}},
      {"UT carries the unit up",
       "     5\r\nPCS\r\n",
       "2,1,6,N\r\n2,1,3,UT\r\n",
       {"    1|        5PCS|||", "||||"}},
      // A unit joined to a number marked "@" counts as the item's number:
      // the next number goes on the row below it, within the same item.
      {"U on an @ number",
       "     5 PCS\r\n     3 KGS\r\n",
       "2,1,6,@\r\n2,8,3,U\r\n",
       {"    1|       @5PCS|||", "|        3KGS|||"}},
      // A prefix on a range with equal ends joins as a range does.
      {"L with start-dash-end off",
       "5-5 CT\r\n",
       "::STARTDASHEND::NO\r\n4,1,3,S\r\n4,5,2,L\r\n",
       {"|||     CT5|"}},
      {"L with start-dash-end on", "5-5 CT\r\n", "4,1,3,S\r\n4,5,2,L\r\n", {"||| CT5-CT5|"}},
  };
  for (const BodyKindCase& c : cases) {
    context.Empty.Set('I', true);
    Run(c.Source, "::ITEM::\r\n" + c.Statements + "::END::\r\n");
    EXPECT_EQ(Items(), c.Expected) << c.Name;
  }
}

}  // namespace
}  // namespace vyr
