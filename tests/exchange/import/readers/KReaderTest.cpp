#include "exchange/import/readers/KReader.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "exchange/import/ImportTestSupport.h"
#include "formats/datafile/WorkTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class KReaderTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateSmallBodyTables(Folder(), {"I"});
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[3] = "F2";
    Global.Roles.PK[0] = "F1";
    Global.Roles.PK[2] = "F2";
    context = HeadlessImportContext(Folder());
  }
  void Run(const std::string& source, const std::string& dtx) {
    WriteFile("IN.TXT", source);
    WriteFile("IN.DTX", dtx);
    KReader reader(context);
    reader.BeginReadK();
    reader.RunReadK(Folder() + "IN.TXT", Folder() + "IN.DTX");
    reader.EndReadK();
  }
  std::vector<std::string> Rows(const char* name) { return test::FirstColumns(Folder(), name); }
  std::string Field(int no) { return test::EntryData(Folder(), no); }
  ImportContext context;
};

TEST(KRules, RulesNeedATargetAboveZeroAndTheCommaAfterTheIdentifier) {
  KRule rule;
  ASSERT_TRUE(ParseKRule("<12> name, INV01, 10, W", rule));
  EXPECT_EQ(rule.Target, 12);
  EXPECT_EQ(rule.Identifier, "INV01");
  EXPECT_EQ(rule.Length, 10);
  EXPECT_EQ(rule.Option, "W");
  ASSERT_TRUE(ParseKRule("<3>,INV01", rule));
  EXPECT_EQ(rule.Identifier, "");
  EXPECT_EQ(rule.Length, -1);
  EXPECT_FALSE(ParseKRule("<0>,A,1", rule));
  EXPECT_FALSE(ParseKRule("<X>,A,1", rule));
  EXPECT_EQ(TagSectionLines({"lead", "[HED]", "A0001 x", "[INV]", "B"}),
            (std::vector<std::string>{"lead", "[HED]", "[HED]A0001 x", "[INV]", "[INV]B"}));
}

TEST_F(KReaderTest, HeaderBlocksApplyInOrder) {
  Run("[HED]\r\nNAME  ACME\r\nNO    12\r\n",
      "::ENTRY::\r\n<5>,NAME,-1,Z\r\n<6>,NO,-1\r\n::END::\r\n::ENTRY::\r\n::DATAID::[HED]\r\n<5>,NAME,-1,"
      "Z\r\n::END::\r\n"
      "::ENTRY::\r\n::DATAID::[INV]\r\n<7>,NAME,-1\r\n::END::\r\n");
  EXPECT_EQ(Field(5), "ACME\r\nACME\r\n");
  EXPECT_EQ(Field(6), "12\r\n");
  EXPECT_EQ(Field(7), "<none>");
}

TEST_F(KReaderTest, ItemsStartAtSContinueAtBlankIdsAndHeadingsAreB) {
  context.Import.Set('X', true);
  context.Import.Set('T', true);
  Table packing("Packing", Folder());
  packing.Open();
  packing.Append();
  packing.FieldByName("F2").SetAsString("kept");
  packing.Post();
  Run("[INV]\r\n[-M-] HEADING\r\n[-S-] \r\nDESC1 A LONG PRODUCT NAME\r\nQTY01 5\r\n[   ] 7\r\nQTY   9\r\n"
      "[-S-] \r\nDESC1 PEN\r\n[-M-] \r\n",
      "::BODY::\r\n<2>,[-M-],0,A\r\n<2>,DESC1,10,W\r\n<3>,QTY01,0,N\r\n<3>,QTY,0,N\r\n::END::\r\n");
  EXPECT_EQ(Rows("Item"),
            (std::vector<std::string>{"B|HEADING|", "1|A LONG|       7", "|PRODUCT|", "|NAME|", "2|PEN|"}));
  // A three-letter identifier never matches a body rule ("QTY" is five
  // characters in the line). X and T have no sections in this format: the packing list stays as it was.
  EXPECT_EQ(Rows("Packing"), (std::vector<std::string>{"|kept|"}));
}

TEST_F(KReaderTest, AHeadingWrittenBesideTheProductNameLosesItsB) {
  // The heading goes into F3, not the product-name column F2: the row keeps
  // no item number.
  Run("[INV]\r\n[-M-] HEAD\r\n[-S-] \r\nDESC1 PEN\r\n",
      "::BODY::\r\n<3>,[-M-],0,A\r\n<2>,DESC1,10,W\r\n::END::\r\n");
  EXPECT_EQ(Rows("Item"), (std::vector<std::string>{"||HEAD", "1|PEN|"}));
}

}  // namespace
}  // namespace vyr
