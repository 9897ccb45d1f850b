/*
 * Writes one tariff code into the items named by a range text and brings typed codes to their
 * dotted form. Each range case refills the same Item table, makes a single call, and then compares
 * both the returned count and the whole code column, so a code written to a wrong row shows up as
 * well as a missing one.
 */
#include "editors/bodytools/DetailTariffCodes.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class DetailTariffCodesTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The roles name F1 as the item number and F4 as the tariff code. The tests fill and read
    // these fields directly, so both must agree.
    Global.Roles.IV[0] = "F1";
    Global.Roles.IV[25] = "F4";
    test::CreateBody(Folder(), "Item", 6);
    items = std::make_unique<Table>("Item", Folder());
    items->Open();
  }
  std::vector<std::string> Codes() {
    std::vector<std::string> result;
    for (items->First(); !items->Eof(); items->Next()) result.push_back(items->FieldByName("F4").AsString());
    return result;
  }
  std::unique_ptr<Table> items;
};

TEST_F(DetailTariffCodesTest, TheCodeGoesToTheItemsOfTheRangeAndMissingOnesAreSkipped) {
  const struct {
    std::vector<const char*> itemNumbers;
    const char* range;
    std::vector<std::string> codes;
  } cases[] = {
      {{"1", "2", "3", "4", "5", "6"}, "1-3,5", {"X", "X", "X", "", "X", ""}},
      // A heading row and a row without a number between items; item 4 is missing.
      {{"B", "1", "", "2", "5", "6"}, " 2,4,6 ", {"", "", "", "X", "", "X"}},
      {{"1", "2"}, "", {"", ""}},
      {{"3", "1"}, "1,3", {"X", ""}},  // out of order: item 1 after 3 is not reached
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.range);
    // Every case starts from an empty table. Deleting shrinks the table, so the loop needs no step
    // of its own.
    for (items->First(); !items->IsEmpty();) items->Delete();
    for (const char* no : c.itemNumbers) test::AppendRow(*items, {{"F1", no}, {"F4", ""}});
    std::vector<std::string> expected;
    for (const std::string& code : c.codes) expected.push_back(code == "X" ? "8471.30.00" : code);
    int written = 0;
    // The count covers rows written, not numbers named: "1-3,5" gives 4, but " 2,4,6 " gives 2
    // because item 4 does not exist.
    for (const std::string& code : expected) written += code.empty() ? 0 : 1;
    EXPECT_EQ(SetDetailTariffCodes(*items, c.range, "8471.30.00"), written);
    EXPECT_EQ(Codes(), expected);
  }
}

TEST_F(DetailTariffCodesTest, TypedCodesAreWrittenWithDotsOnly) {
  EXPECT_EQ(NormalizeTariffCode(" 8471-30 00 "), NormalizeTariffCode("8471.30.00"));
  EXPECT_EQ(NormalizeTariffCode("8471-30 00").find_first_of(" -"), std::string::npos);
  // Dots are also put into a code typed as bare digits, not just swapped in for blanks and dashes.
  EXPECT_NE(NormalizeTariffCode("84713000").find('.'), std::string::npos);
}

}  // namespace
}  // namespace vyr
