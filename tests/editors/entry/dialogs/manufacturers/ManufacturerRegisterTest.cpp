/*
 * Checks the manufacturer register, the table X101TWCO, in which rows are kept by applicant and
 * number and a blank customer marks the common ones. Rows go out to the register by name, updating
 * or numbering as needed, and come back through a pick list whose texts are parsed, read and
 * merged into a declaration's list. Each test starts by creating the table and runs once for every
 * engine named at the end.
 */
#include "editors/entry/dialogs/manufacturers/ManufacturerRegister.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;

class ManufacturerRegisterTest : public test::DbEngineTest {
 protected:
  void SetUp() override {
    DbEngineTest::SetUp();
    // A skip in the base returns from the base's SetUp alone, so this one must stop by itself
    // before it touches the database.
    if (IsSkipped()) return;
    // The definition comes from the program's own catalogue, so the test table has the same fields
    // as the real one.
    const TableDef* catalogued = TableCatalogue().Find("X101TWCO");
    ASSERT_NE(catalogued, nullptr);
    db->CreateTable(*catalogued);
  }
  // The Chinese address is filled only together with a Chinese name, the English address always.
  // Nothing is stored until Post.
  static void AddRow(const std::string& customer, int seq, const std::string& cname = {},
                     const std::string& ename = "MAKER", const std::string& code = {}) {
    Table table("X101TWCO");
    table.Open();
    table.Append();
    table.FieldByName("Customer").SetAsString(customer);
    table.FieldByName("SEQ").SetAsInteger(seq);
    table.FieldByName("CName").SetAsString(cname);
    table.FieldByName("EName").SetAsString(ename);
    table.FieldByName("CAddress").SetAsString(cname.empty() ? "" : "ADDR-C");
    table.FieldByName("EAddress").SetAsString("ADDR-E");
    table.FieldByName("Code").SetAsString(code);
    table.Post();
  }
  static std::vector<std::string> Texts(const std::vector<RegisterPickItem>& items) {
    std::vector<std::string> texts;
    for (const RegisterPickItem& item : items) texts.push_back(item.Text);
    return texts;
  }
  // The row is marked as the main manufacturer; cells not set here stay empty.
  static ManufacturerRow Maker(const std::string& ename, const std::string& code) {
    ManufacturerRow row{};
    row[kMakerEName] = ename;
    row[kMakerCode] = code;
    row[kMakerMaster] = "Y";
    return row;
  }
};

TEST_P(ManufacturerRegisterTest, TheNextNumberFollowsTheApplicantsLargest) {
  for (int seq : {10, 20, 30}) AddRow("A'1", seq);
  AddRow("B", 57);
  AddRow("", 5);
  const struct {
    const char* Customer;
    // The next number is the next multiple of ten above the applicant's largest: 30 gives 40, 57
    // gives 60 and no rows give 10. "A" must not count the rows of "A'1", and the apostrophe must
    // reach the query as plain text.
    int Next;
  } cases[] = {{"A'1", 40}, {"B", 60}, {"", 10}, {"C", 10}, {"A", 10}};
  for (const auto& c : cases) EXPECT_EQ(NextRegisterSeq(c.Customer), c.Next) << c.Customer;
}

TEST_P(ManufacturerRegisterTest, ExportUpdatesTheSameNamesAndNumbersNewOnes) {
  // Export needs this right; without it nothing would be written.
  Global.CanDBase = true;
  AddRow("A'1", 30, {}, "OLD");
  // Returns the rows written, updated and new together: OLD keeps its number 30 and NEW gets 40.
  EXPECT_EQ(ExportRowsToRegister({Maker("OLD", "C1"), Maker("NEW", "C2")}, "A'1"), 2);
  EXPECT_EQ(ExportRowsToRegister({Maker("NEW", "C3")}, "A'1"), 1);
  // A blank customer has its own numbering, so this row gets 10 and the next free number at the
  // end is 20.
  EXPECT_EQ(ExportRowsToRegister({Maker("ANY", "C4")}, ""), 1);
  Table table("X101TWCO");
  table.Open();
  // Four rows were exported and one was there before, yet three remain, because OLD and the second
  // NEW were updates.
  ASSERT_EQ(table.RecordCount(), 3);
  ASSERT_TRUE(table.Locate("Customer;SEQ", {Variant(std::string("A'1")), Variant(30)}));
  EXPECT_EQ(table.FieldByName("Code").AsString(), "C1");
  ASSERT_TRUE(table.Locate("Customer;SEQ", {Variant(std::string("A'1")), Variant(40)}));
  EXPECT_EQ(table.FieldByName("EName").AsString(), "NEW");
  EXPECT_EQ(table.FieldByName("Code").AsString(), "C3");
  table.Close();
  EXPECT_EQ(NextRegisterSeq(""), 20);
}

TEST_P(ManufacturerRegisterTest, ExportIsRefusedWithoutTheDatabaseRight) {
  Global.CanDBase = false;
  Global.Supervisor = false;
  EXPECT_EQ(ExportRowsToRegister({Maker("NEW", "C1")}, "A"), 0);
  EXPECT_EQ(ui->Messages().size(), 1u);
  Table table("X101TWCO");
  table.Open();
  EXPECT_TRUE(table.IsEmpty());
  table.Close();
  // A supervisor exports as one with the right does.
  Global.Supervisor = true;
  EXPECT_EQ(ExportRowsToRegister({Maker("NEW", "C1")}, "A"), 1);
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST_P(ManufacturerRegisterTest, ThePickerListsTheApplicantsRowsAndTheCommonOnes) {
  AddRow("A'1", 5, "甲廠"_b5);
  AddRow("B", 7, {}, "B ONLY");
  AddRow("", 120, {}, "COMMON");
  AddRow("A'1", 130, {}, {});  // no name: not listed
  // Common rows come first even with a higher number. The number is right-aligned in three places,
  // the customer stands in brackets unless blank, and the Chinese name is preferred to the English
  // one.
  EXPECT_EQ(Texts(RegisterPickList("A'1")),
            (std::vector<std::string>{"120.COMMON", "  5.[A'1]"_b5 + "甲廠"_b5}));
  EXPECT_EQ(Texts(RegisterPickList("B")), (std::vector<std::string>{"120.COMMON", "  7.[B]B ONLY"}));
  EXPECT_EQ(Texts(RegisterPickList("")), (std::vector<std::string>{"120.COMMON"}));
}

TEST_P(ManufacturerRegisterTest, PickedRowsKeepTheChosenLanguageAndMergeByName) {
  AddRow("A", 10, "甲廠"_b5, "MAKER A", "#12345675");
  AddRow("", 20, {}, "COMMON", "F1");
  std::string customer;
  int seq = 0;
  // Only brackets directly after the dot name the customer; the later [Y] is part of the name.
  // Blanks before the number are skipped.
  ASSERT_TRUE(ParseRegisterPickText(" 10.[A]X[Y]", customer, seq));
  EXPECT_EQ(customer, "A");
  EXPECT_EQ(seq, 10);
  ASSERT_TRUE(ParseRegisterPickText("20.COMMON[1]", customer, seq));
  // The brackets at the end of COMMON[1] do not count, and the customer left from the call before
  // is cleared.
  EXPECT_EQ(customer, "");
  EXPECT_FALSE(ParseRegisterPickText("COMMON", customer, seq));

  // The flags ask for the English side without the Chinese one, so the Chinese name and address
  // come back empty.
  const std::vector<ManufacturerRow> english =
      ReadPickedRegisterRows({{"A", 10, {}}, {"", 20, {}}, {"A", 99, {}}}, false, true);
  ASSERT_EQ(english.size(), 2u);  // the row deleted meanwhile is skipped
  EXPECT_EQ(english[0][kMakerCName], "");
  EXPECT_EQ(english[0][kMakerCAddress], "");
  EXPECT_EQ(english[0][kMakerEName], "MAKER A");
  EXPECT_EQ(english[0][kMakerEAddress], "ADDR-E");

  std::vector<ManufacturerRow> list{Maker("COMMON", "OLD")};
  list[0][kMakerTypeCode] = "74";
  // COMMON is already in the list and is replaced in place; MAKER A is new and goes to the end.
  MergePickedManufacturers(list, english, true);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0][kMakerCode], "F1");  // replaced, its identity type kept
  EXPECT_EQ(list[0][kMakerTypeCode], "74");
  // With the last flag set the leading # is taken off the code and the row gets type 58.
  EXPECT_EQ(list[1][kMakerCode], "12345675");
  EXPECT_EQ(list[1][kMakerTypeCode], "58");
  std::vector<ManufacturerRow> fresh;
  MergePickedManufacturers(fresh, english, true);
  // COMMON again, but with no earlier row whose type could be kept: its code without # gets 160
  // here.
  EXPECT_EQ(fresh[1][kMakerTypeCode], "160");
  std::vector<ManufacturerRow> plain;
  MergePickedManufacturers(plain, english, false);
  // Without the flag the code keeps its # and no type is filled in.
  EXPECT_EQ(plain[0][kMakerCode], "#12345675");
  EXPECT_EQ(plain[0][kMakerTypeCode], "");
}

// The TEST_P bodies above run only through this instantiation, once per engine name.
INSTANTIATE_TEST_SUITE_P(Engines, ManufacturerRegisterTest, ::testing::Values("SQLite", "MariaDB"),
                         test::EngineName);

}  // namespace
}  // namespace vyr
