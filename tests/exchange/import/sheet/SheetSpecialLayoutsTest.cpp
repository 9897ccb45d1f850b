// The layouts the sheet reader serves in particular ways: the C1 item list
// found from its densest line with its brand lines folded into the items,
// the reference file a rule column reads from, and the packing marks moved
// up to their item.
#include <gtest/gtest.h>

#include <xlsxwriter.h>
#include <filesystem>

#include "common/Global.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/dispatch/ImportDispatcher.h"
#include "exchange/import/sheet/SheetReader.h"
#include "exchange/import/sheet/SheetSpecialLayouts.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "support/ScopedHooks.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Runs the sheet reader through the import dispatcher: ImportItems writes a CSV text and a
// conversion table, imports them and hands the Item rows back as text to compare. The two packing
// tests build their own Packing table instead, one moving the marks directly and one through a
// whole import.
class SheetSpecialLayoutsTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[1] = "F2";
    Global.Roles.IV[3] = "F4";
    Global.Roles.IV[29] = "F10";
    // Both hooks are emptied before InstallSheetReader runs; clearing them afterwards would take
    // away whatever it had just installed.
    hooks.Install(&ImportReaderHooks::ReadSheet, {});
    hooks.Install(&SheetReferenceHooks::AskReferenceFile, {});
    InstallSheetReader();
  }
  // Imports the CSV text by the conversion table into a fresh folder whose
  // Item table has 17 fields; the rows with the listed fields trimmed.
  std::vector<std::string> ImportItems(const std::string& csv, const std::string& dtx,
                                       const std::vector<int>& fields) {
    // The counter gives each call its own folder (run1/, run2/ and so on), so a test that imports
    // several times never finds the rows of an earlier import.
    const std::string folder = Folder() + "run" + std::to_string(++runs_) + "/";
    std::filesystem::create_directories(ToFsPath(folder));
    std::vector<test::TestBodyField> defs(17, test::TestBodyField{14});
    // Index 4 is field 5, which holds a quantity with its unit: 10 and PCS are read back as 10PCS.
    defs[4].UnitLength = 3;
    test::CreateBodyTable(folder, "Item", "I", defs);
    ImportContext context = HeadlessImportContext(folder);
    ImportRequest request{WriteFile("L.CSV", csv), WriteFile("L.DTX", dtx), true, "", -1};
    std::string message;
    // A fatal ASSERT cannot be used in a function that returns a value, so a failed import is only
    // recorded here and the rows are still read.
    EXPECT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << message;
    std::vector<std::string> rows;
    Table item("Item", folder);
    item.Open();
    for (item.First(); !item.Eof(); item.Next()) {
      std::string row;
      // The bar is put in only once the row holds some text: S1 with an empty second field gives
      // "S1|".
      for (int f : fields)
        row += (row.empty() ? "" : "|") + Trim(item.FieldByName("F" + std::to_string(f)).AsString());
      rows.push_back(row);
    }
    return rows;
  }
  test::ScopedHooks hooks;
  int runs_ = 0;
};

// The conversion table names only target fields, with no source columns, so the reader has to work
// out the columns from the sheet. Seven source lines give two rows, as the titles and the blank
// line are left out and each brand line goes into field 10 of the item above it, whatever the case
// of the keyword and with or without a space after the colon.
TEST_F(SheetSpecialLayoutsTest, AC1SheetFindsItsColumnsAndFoldsTheBrandLinesIntoTheItems) {
  const std::string csv =
      "ACME TRADING,,\r\n"
      "PACKING LIST,,\r\n"
      ",,\r\n"
      "1,WIDGET,CN,10,PCS,x,2.5,x,3.5\r\n"
      ",BRAND: ACME\r\n"
      "2,GADGET,TW,4,SET,,1,,2\r\n"
      ",brand:ZETA\r\n";
  // The entries take the found columns in turn: 1, 2 and 3 go to fields 1, 4 and 9, columns 4 and
  // 5 together to field 5, and columns 7 and 9 to fields 6 and 7. The x columns 6 and 8 reach no
  // field.
  const std::string dtx =
      "::TYPE::C\r\n::DATAMODE::C1\r\n::ITEM::\r\n1,,A\r\n4,,A\r\n9,,A\r\n5,,N\r\n5,,U\r\n6,,N\r\n7,,N\r\n"
      "::END::\r\n";
  // Fields 1, 4, 9, 5, 6, 7 and the brand field 10.
  EXPECT_EQ(ImportItems(csv, dtx, {1, 4, 9, 5, 6, 7, 10}),
            (std::vector<std::string>{"1|WIDGET|CN|10PCS|2.5|3.5|ACME", "2|GADGET|TW|4SET|1|2|ZETA"}));

  const SheetC1Layout layout = AnalyzeC1Layout(SplitCsvText(csv, false));
  // Lines count from 0 and positions from 1. The WIDGET line has all nine fields filled against
  // seven on the GADGET line, so it is the densest, and the line of bare commas just above it is
  // the blank one.
  EXPECT_EQ(layout.DensestLine, 3);
  EXPECT_EQ(layout.BlankLine, 2);
  EXPECT_EQ(layout.Positions, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Only filled fields count: a, the quoted "b,c" as one, and d. Neither the quoted nor the bare
  // empty field adds to the three.
  EXPECT_EQ(CountCSVFields("a,\"\",\"b,c\",,d"), 3);
}

TEST_F(SheetSpecialLayoutsTest, ARuleColumnReadsTheReferenceLineMatchingItsKeys) {
  // Keys from the first source line: key 1 its field 3, key 2 its field 2;
  // each line is matched by its field 3.
  const std::string csv = "HDR,B2,A1\r\nS1,x,7\r\nS2,x,8\r\nS3,x,9\r\n";
  const std::string dtx = "::TYPE::C\r\n::ITEM::\r\n::LINE::2-\r\n" + std::string("::Ulvar海灣::YES\r\n"_b5) +
                          "2,1,F\r\n5,R4\r\n::END::\r\n";
  // The middle line agrees on key 1 but has ZZ for key 2, so source value 8 must pass it over and
  // take "eight". Nothing carries 9, which leaves S3 empty.
  const std::string reference = WriteFile("REF.CSV", "A1,B2,7,seven\r\nA1,ZZ,8,wrong\r\nA1,B2,8,eight\r\n");
  const std::string book = Folder() + "REF.xlsx";
  lxw_workbook* workbook = workbook_new(ToFsPath(book).string().c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(workbook, nullptr);
  // Columns count from 0 here, so 3, 17 and 18 are fields 4, 18 and 19. 7.2 rounds to 7 and
  // matches S1, 8.6 rounds to 9 and matches S3, and S2 with its 8 finds nothing.
  for (int row = 0; row < 2; ++row) {
    worksheet_write_string(sheet, row, 3, row == 0 ? "wb-seven" : "wb-nine", nullptr);
    worksheet_write_string(sheet, row, 17, "A1", nullptr);
    worksheet_write_number(sheet, row, 18, row == 0 ? 7.2 : 8.6, nullptr);
  }
  // Closing writes the file and frees the workbook with its sheet, so neither pointer may be used
  // after this.
  ASSERT_EQ(workbook_close(workbook), LXW_NO_ERROR);
  struct Case {
    const char* Name;
    std::string File;  // empty: the user cancels
    std::vector<std::string> Rows;
  };
  const Case cases[] = {
      {"a CSV reference matches fields 1, 2 and 3", reference, {"S1|seven", "S2|eight", "S3|"}},
      {"a workbook matches field 18 and field 19 rounded", book, {"S1|wb-seven", "S2|", "S3|wb-nine"}},
      {"cancelled, the reference columns stay empty", "", {"S1|", "S2|", "S3|"}},
  };
  for (const Case& c : cases) {
    hooks.Install(&SheetReferenceHooks::AskReferenceFile, [&c](std::string& name) {
      name = c.File;
      return !c.File.empty();
    });
    EXPECT_EQ(ImportItems(csv, dtx, {2, 5}), c.Rows) << c.Name;
  }
  // Without the dialog the user is told why the columns stay empty.
  hooks.Install(&SheetReferenceHooks::AskReferenceFile, {});
  EXPECT_EQ(ImportItems(csv, dtx, {2, 5}), (std::vector<std::string>{"S1|", "S2|", "S3|"}));
  // One message for the whole import, not one for each of the three rows; the cancelled case
  // before it added none.
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].Text.find("TRefFileNameFrm"), std::string::npos);
}

TEST_F(SheetSpecialLayoutsTest, APackingMarkGetsItsAtAndTheValueBelowMovesUpToTheItem) {
  test::CreateBodyTable(Folder(), "Packing", "P", {{5}, {10}, {10}, {10}, {10}, {10}});
  Table packing("Packing", Folder());
  packing.Open();
  for (const auto& [item, mark] : std::vector<std::pair<std::string, std::string>>{
           {"1", "CTN 12"}, {"", ""}, {"", "PLT 3"}, {"2", "BOX"}, {"", "LOOSE"}}) {
    packing.Append();
    packing.FieldByName("F1").SetAsString(item);
    packing.FieldByName("F6").SetAsString(mark);
    packing.Post();
  }
  // Record numbers count from 1, so these are the two rows that carry an item number. In row 1 the
  // space of CTN 12 becomes an @, and PLT 3 goes from row 3 into the empty row 2, leaving row 3
  // empty.
  for (int row : {1, 4}) {
    packing.SetRecNo(row);
    MoveMarkValueUp(packing, "F6");
  }
  std::vector<std::string> marks;
  for (packing.First(); !packing.Eof(); packing.Next()) marks.push_back(packing.FieldByName("F6").AsString());
  // Item 2 has no empty row after it, so its LOOSE stays.
  EXPECT_EQ(marks, (std::vector<std::string>{"CTN@12", "PLT 3", "", "BOX", "LOOSE"}));
}

// The same move as above, but reached through the conversion table's ::UlvarPAKG:: switch instead
// of a direct call. The source line with nothing but a comma still makes a row, and that row is
// where PLT 3 ends up.
TEST_F(SheetSpecialLayoutsTest, ThePackingKeywordMovesTheMarksAfterThePackingSection) {
  Global.Roles.PK[0] = "F1";
  Global.Roles.PK[1] = "F2";
  Global.Roles.PK[2] = "F3";
  const std::string folder = Folder() + "p/";
  std::filesystem::create_directories(ToFsPath(folder));
  test::CreateBodyTable(folder, "Packing", "P", std::vector<test::TestBodyField>(8, test::TestBodyField{10}));
  ImportContext context = HeadlessImportContext(folder);
  ImportRequest request{WriteFile("P.CSV", "A,CTN 12\r\n,\r\n,PLT 3\r\n"),
                        WriteFile("P.DTX",
                                  "::TYPE::C\r\n::PACKING::\r\n::UlvarPAKG::YES\r\n2,1,F\r\n6,2\r\n"
                                  "::END::\r\n"),
                        true, "", -1};
  std::string message;
  ASSERT_TRUE(ImportByDTXType(context, CheckDTXOptions(request.DtxFile), request, message)) << message;
  std::vector<std::string> marks;
  Table packing("Packing", folder);
  packing.Open();
  for (packing.First(); !packing.Eof(); packing.Next()) marks.push_back(packing.FieldByName("F6").AsString());
  EXPECT_EQ(marks, (std::vector<std::string>{"CTN@12", "PLT 3", ""}));
}

}  // namespace
}  // namespace vyr
