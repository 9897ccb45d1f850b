/*
 * Checks what is filled in after the sums of a declaration: the small promotion fee switch, the
 * customs section with its size suffix, and the vertical line of the body rows. The functions find
 * their fields through Global.Roles, so the roles are set before any of them runs. The section
 * depends on the item values, the header entries and a US dollar rate; it is returned and also
 * written to its header entry.
 */
#include "editors/body/AfterSumFills.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "editors/BodyFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace {

using namespace literals;

// Items: F1 row mark, F2 tariff code, F3 NT-dollar value, F4 converted
// value, F5 vertical line.
class AfterSumFillsTest : public test::BodyFixture {
 protected:
  // A number role is made from its code: EY23 gives 10000 + 23 = 10023, and a Z adds 100, so EZ27
  // gives 10127. The tests below write their header entries under these numbers.
  void SetUp() override {
    BodyFixture::SetUp();
    const std::pair<const char*, const char*> fields[] = {
        {"IV00", "F1"}, {"IV25", "F2"}, {"IV44", "F3"}, {"IV85", "F4"}, {"IV99", "F5"}};
    for (const auto& [code, field] : fields) *Global.Roles.TextRole(code) = field;
    for (const char* code : {"EY23", "EY68", "EY87", "EZ27"})
      *Global.Roles.NumberRole(code) = 10000 + std::stoi(code + 2) + (code[1] == 'Z' ? 100 : 0);
    Global.IEType = "I";
  }
  std::string Section() { return ReadEntryField(*entryTable, 10087); }
  // The rate holds for December 2026 only, so the declaration date in entry 10023 must fall in
  // that month for it to be found.
  void AddUsdRate(double rate) {
    Global.DatabasePath = Folder() + "db/";
    std::filesystem::create_directories(ToFsPath(Global.DatabasePath));
    DatabaseParams params;
    params.Folder = Global.DatabasePath;
    RegisterDatabase("VYR", params);
    auto main = FindDatabase("");
    if (!main->TableExists("CurrPool")) main->CreateTable(*TableCatalogue().Find("CurrPool"));
    Table pool("CurrPool");
    pool.Open();
    test::AppendRow(pool, {{"Currency", "USD"},
                           {"SDate", Variant::Date(EncodeDate(2026, 12, 1))},
                           {"EDate", Variant::Date(EncodeDate(2026, 12, 31))},
                           {"SellingRate", rate},
                           {"BuyingRate", rate}});
  }
};

TEST_F(AfterSumFillsTest, TheFeeOptionIsOnlyYOrY) {
  const std::pair<const char*, bool> cases[] = {
      {"y", true}, {"Y", true}, {"N", false}, {"yes", false}, {"", false}};
  for (const auto& [text, on] : cases) {
    SetEntry(10935, text);
    // The switch starts as the opposite of the expected value, so a read that left it alone would
    // fail.
    Global.ValueSwitches.SmallPromotionFee = !on;
    ReadSmallPromotionFeeOption(*editor);
    EXPECT_EQ(Global.ValueSwitches.SmallPromotionFee, on) << text;
    // EntryNo is the primary key, so the entry has to go before the next case can append it again.
    entryTable->Locate("EntryNo", {Variant(static_cast<std::int64_t>(10935))});
    entryTable->Delete();
  }
}

TEST_F(AfterSumFillsTest, SectionsOfTariffCodes) {
  // The first four digits decide, after leading spaces are dropped. The edges lie inside chapter
  // 85: 8500 has no section, 8501 to 8538 share one and 8539 starts another. A code as short as 01
  // has none.
  const std::pair<const char*, const char*> cases[] = {
      {"0101.10", "一課一股"},
      {"3899", "一課一股"},
      {"8500.10", ""},
      {"8501.10", "二課一股"},
      {"8538", "二課一股"},
      {"9799", "二課三股"},
      {"9801.00", ""},
      {" 7200", "一課三股"},
      {"", ""},
      {"01", ""},
      {"8539.21", "二課二股"},
  };
  for (const auto& [code, section] : cases) EXPECT_EQ(CustomsSectionOf(code), Utf8ToBig5(section)) << code;
}

// The largest section by value (the converted value first) with the size
// of the declaration in US dollars; codes of no section and equal totals.
TEST_F(AfterSumFillsTest, TheSectionOfTheLargestValue) {
  AddUsdRate(30);
  SetEntry(10023, "115/12/13");
  SetEntry(10068, "180000");
  // Item 1 counts with 100, as it has no converted value. Item 2 counts with 60, not 500, and item
  // 3 has the largest value but a code of no section. So the section of 8501 wins.
  AddRows({{"1", "8501.10", "100", ""},
           {"", "", "", ""},
           {"2", "0201.10", "500", "60"},
           {"3", "8500.90", "900", ""}});
  // The size comes from 180000 / 30 = 6000 US dollars, which is large while entry 10127 is not
  // there.
  EXPECT_EQ(SetCustomsSectionEntry(*editor), "二課一股/大單"_b5);
  EXPECT_EQ(Section(), "二課一股/大單"_b5);

  SetEntry(10127, "7000");  // the limit of a large declaration in US dollars
  // The same 6000 is below the limit of 7000, so only the suffix changes.
  EXPECT_EQ(SetCustomsSectionEntry(*editor), "二課一股/小單"_b5);
}

TEST_F(AfterSumFillsTest, EqualTotalsTakeTheFirstAndNoRateNoSuffix) {
  // First means the order of the sections, not of the rows: 8540 stands in the upper row, yet the
  // section of 3900 is taken.
  AddRows({{"1", "8540.10", "50", ""}, {"2", "3900.10", "50", ""}});
  EXPECT_EQ(SetCustomsSectionEntry(*editor), "一課二股"_b5);

  item->First();
  while (!item->Eof()) item->Delete();
  // Neither row adds to a total: 8500 has no section and the value of 0101 is 0. The entry
  // therefore keeps the text from the call before.
  AddRows({{"1", "8500.10", "50", ""}, {"2", "0101.10", "0", ""}});
  EXPECT_EQ(SetCustomsSectionEntry(*editor), "");
  EXPECT_EQ(Section(), "一課二股"_b5) << "nothing written without a total";
}

// The line on item, continuation and subtotal rows, none on total rows; a one-byte line field is refused.
TEST_F(AfterSumFillsTest, TheVerticalLine) {
  // The T row starts with an x to show that its field is emptied, not merely skipped.
  AddRows({{"1", "", "", "", "x"}, {"", "", "", "", ""}, {"S", "", "", "", ""}, {"T", "", "", "", "x"}});
  ASSERT_TRUE(FillVerticalLine(*editor));
  EXPECT_EQ(At(1, 5), "│"_b5);
  EXPECT_EQ(At(2, 5), "│"_b5);
  EXPECT_EQ(At(3, 5), "│"_b5);
  EXPECT_EQ(Trim(At(4, 5)), "");

  *Global.Roles.TextRole("IV99") = "F9";
  TableDef narrow;
  narrow.Name = "Narrow";
  // The line character takes two bytes in Big5, so a field of length 1 cannot hold it.
  narrow.Field("F1", FieldKind::String, 4).Field("F9", FieldKind::String, 1);
  FindDatabase(Folder())->CreateTable(narrow);
  Table table("Narrow", Folder());
  table.Open();
  BodyEditor narrowEditor(table, "I", "F1");
  EXPECT_FALSE(FillVerticalLine(narrowEditor));
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "垂直線檔寬不夠 !");
  // A headless sum refuses just as well, without a box nobody would see.
  narrowEditor.ShowMessages = false;
  EXPECT_FALSE(FillVerticalLine(narrowEditor));
  EXPECT_EQ(ui->Texts().size(), 1u);
}

}  // namespace
}  // namespace vyr
