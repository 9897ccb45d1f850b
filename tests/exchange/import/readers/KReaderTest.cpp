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

TEST_F(KReaderTest, ASecondBodyBlockNeverWritesIntoTheFirstBlocksLastRow) {
  // A list without "[-S-]" lines: the second block's quantity gets a row of
  // its own (whose item number goes, having no product name).
  Run("[INV]\r\nDESC1 PEN\r\nQTY01 7\r\n",
      "::BODY::\r\n<2>,DESC1,10,A\r\n::END::\r\n::BODY::\r\n<3>,QTY01,0\r\n::END::\r\n");
  EXPECT_EQ(Rows("Item"), (std::vector<std::string>{"0|PEN|", "||7"}));
}

TEST_F(KReaderTest, AValueIsCutIntoPiecesOfItsLength) {
  // "||" is text here, not a line break; each piece loses its trailing blanks.
  Run("[INV]\r\n[-S-]\r\nDESC1 AB||CDEFGH  IJ\r\n", "::BODY::\r\n<2>,DESC1,4,A\r\n::END::\r\n");
  EXPECT_EQ(Rows("Item"), (std::vector<std::string>{"1|AB|||", "|CDEF|", "|GH|", "|IJ|"}));
}

TEST_F(KReaderTest, AUnitStandsFourBlanksWideBesideItsQuantity) {
  // A quantity column of 14 with 2 decimals and a unit length of 10: the unit
  // takes its four blanks and no more, so the quantity keeps its digits.
  auto db = FindDatabase(Folder());
  db->DeleteTable("Item");
  TableDef item;
  item.Name = "Item";
  item.Field("F1", FieldKind::String, 5)
      .Field("F2", FieldKind::String, 10)
      .Field("F3", FieldKind::String, 14);
  db->CreateTable(item);
  Table cb22d("CB22D", Folder());
  cb22d.Open();
  ASSERT_TRUE(cb22d.Locate("Type;FieldNo", {std::string("I"), 3}));
  cb22d.Edit();
  cb22d.FieldByName("FieldLength").SetAsInteger(14);
  cb22d.FieldByName("UnitLength").SetAsInteger(10);
  cb22d.FieldByName("Decimal").SetAsInteger(2);
  cb22d.Post();
  cb22d.Close();
  const std::string dtx = "::BODY::\r\n<2>,DESC1,10,A\r\n<3>,QTY01,0,N\r\n<3>,UNIT1,0,U\r\n::END::\r\n";
  for (const char* lines : {"QTY01 12\r\nUNIT1 PCS\r\n", "UNIT1 PCS\r\nQTY01 12\r\n"}) {
    SCOPED_TRACE(lines);
    Table("Item", Folder()).EmptyTable();
    Run(std::string("[INV]\r\n[-S-]\r\nDESC1 PEN\r\n") + lines, dtx);
    EXPECT_EQ(test::AllColumns(Folder(), "Item"), (std::vector<std::string>{"1|PEN|  12.00PCS    "}));
  }
}

}  // namespace
}  // namespace vyr
