/*
 * Checks the import of files whose lines carry a code before a colon, with a DTX table saying
 * which header entry or item field each code fills. SetUp creates the item table and the rule
 * table IN.DTX; Run writes a source file, imports it and asserts success. Results are read back
 * from the database.
 */
#include <gtest/gtest.h>

#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/linecode/LineCodeImport.h"
#include "platform/db/Table.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class LineCodeImportTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    test::CreateBodyTable(Folder(), "Item", "I", {{5}, {10}, {8}, {12}});
    context = HeadlessImportContext(Folder());
    // Code 10 goes to entry 5 and 12 to entry 6. Under code 148 the second number picks the field:
    // 1 fills F2, 2 fills F4, and 3 puts its value between N# and / in F3.
    WriteFile("IN.DTX",
              "* line codes of the partner's invoice\r\n::ITEMNO::148\r\n::CONTAINERNO::148\r\n"
              "::CONTAINERENTRY::40\r\n10:5\r\n12:6 *: empty header\r\n148 1:2\r\n148 2:4\r\n148 3:N#3/\r\n");
  }
  void Run(const std::string& source, const std::string& name) {
    WriteFile(name, source);
    LineCodeImport import(context);
    import.ResetLineCodeImport();
    EXPECT_TRUE(import.ImportLineCodeFile(Folder() + name, Folder() + "IN.DTX"));
    import.FreeLineCodeImport();
  }
  // Kept across Run calls while each call builds its own LineCodeImport, so a clear switch set
  // once can be seen to act once.
  ImportContext context;
};

TEST_F(LineCodeImportTest, TableSettingsAndRules) {
  LineCodeSettings settings;
  // A packing number that is no number leaves 148 in place. Code 0 and the sub-code x give no
  // rule, so one header rule and one body rule remain.
  ParseLineCodeDTX({"::LINECODE::$3", "::PACKINGNO::x", "::PASS===LINE::NO", "::WORDWRAPBYLINE::YES", "7:9",
                    "148 2:4", "0:5", "9 x:1"},
                   settings);
  EXPECT_EQ(settings.Separator, '\x03');
  EXPECT_EQ(settings.PackingCode, 148);
  EXPECT_FALSE(settings.PassEqualLines);
  EXPECT_TRUE(settings.WrapByLine);
  ASSERT_EQ(settings.HeaderRules.size(), 1u);
  EXPECT_EQ(settings.HeaderRules[0].Entry, 9);
  ASSERT_EQ(settings.BodyRules.size(), 1u);
  EXPECT_EQ(settings.BodyRules[0].Field, 4);
  // Wrapped field-4 values: a separator is a blank unless wrap by line is on.
  settings.WrapByLine = false;
  // The separator becomes a blank, and AB CD EF then wraps at 5 characters. The literal is split
  // because C and D would be read as hex digits of the escape.
  EXPECT_EQ(SplitLineCodeValue("AB\x03"
                               "CD EF",
                               settings, true, 5),
            (std::vector<std::string>{"AB CD", "EF"}));
  EXPECT_EQ(SplitLineCodeValue("AB\x03\x03"
                               "CD",
                               settings, false, 0),
            (std::vector<std::string>{"AB", "", "CD"}));
}

TEST_F(LineCodeImportTest, ItemsHeadingsContainersAndASecondFile) {
  {
    Table item("Item", Folder());
    item.Open();
    item.Append();
    item.FieldByName("F2").SetAsString("OLD");
    item.Post();
  }
  context.Empty.Set('I', true);
  // Each new 148 1 line starts an item. The container line sends its number to entry 40 and leaves
  // a row marked B with the seal text. X1 to X3 take three rows with the item number only on the
  // first. Code 11 has no rule, and the line without a code is skipped.
  Run("10:HEADER VALUE\r\n11:no rule\r\n12:\r\n148 1 1:A100\r\n148 2 1:BOLT\r\n148 1 1:A200\r\n"
      "148 2 1:NUT\r\n148 3 1:7\r\n148 2 1:CONTAINER NO.:ABCU1234567\x02SEAL 55\r\n"
      "148 1 1:X1\x02X2\x02X3\r\nnot a line\r\n",
      "IN1.TXT");
  EXPECT_EQ(test::EntryData(Folder(), 5), "HEADER VALUE\r\n");
  EXPECT_EQ(test::EntryData(Folder(), 6), "");
  EXPECT_EQ(test::EntryData(Folder(), 40), "ABCU1234567\r\n");
  const std::vector<std::string> first = {"1|A100||BOLT", "2|A200|N#7/|NUT", "B|||SEAL 55",
                                          "3|X1||",       "|X2||",           "|X3||"};
  EXPECT_EQ(test::AllColumns(Folder(), "Item"), first);
  // The clear switch acted once: a second file adds its items, numbered anew.
  Run("148 1 1:A300\r\n", "IN2.TXT");
  std::vector<std::string> both = first;
  both.push_back("1|A300||");
  EXPECT_EQ(test::AllColumns(Folder(), "Item"), both);
}

}  // namespace
}  // namespace vyr
