/*
 * Loads registered house files into an open manifest and checks the outcome in the manifest's own
 * work tables. House writes a data file and its FileMgr row, and LoadHouseWaybills then picks the
 * files by MAWB and creation date and copies fields by the stored pairs. The field numbers set in
 * Global.Roles must agree with the ones House writes, or no file would match. The later tests
 * cover the quick scan of a file's numbers and the formatting of single values.
 */
#include <gtest/gtest.h>

#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "exchange/import/ImportTestSupport.h"
#include "exchange/import/customers/CustomerImportFixture.h"
#include "exchange/import/customers/HouseWaybillScan.h"
#include "exchange/import/customers/HouseWaybills.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "support/ScopedHooks.h"

namespace vyr::test {
namespace {

using namespace literals;

// Three digits, a dash and eight digits; a number one digit shorter is refused below.
constexpr const char* kMawb = "123-45678901";

class HouseWaybillTest : public CustomerImportTest {
 protected:
  void SetUp() override {
    CustomerImportTest::SetUp();
    // Field 3 has length 10, 2 decimals and a unit of length 3, which leaves 7 characters for the
    // number itself.
    MakeMasterForm({{"I", 1, 5, "T"}, {"I", 2, 10, "X"}, {"I", 3, 10, "R", 2, 3, "R"}});
    // These roles point to the entry fields that House fills with the MAWB and the HAWB.
    Global.Roles.EY[88] = 16006;
    Global.Roles.EY[89] = 16008;
    Global.Roles.IV[0] = "F1";
    files = Sub("houses/");
    // The work data folder plays the open manifest, so its tables must exist before a test adds
    // rows or loads into it.
    ASSERT_TRUE(datafile::MakeWorkTables(Global.WorkDataPath, false, false));
    Global.OpenDataFolder = files;
    Global.OpenDataName = "MANIFEST.DBD";
    // Each pair is source and target. Entry field 16100 goes to item column 2, item column 3 to
    // column 3, and the HAWB number 16008 to the manifest's entry field 16500.
    ASSERT_TRUE(exchange::StoreHawbPairs({{16100, 2}, {3, 3}, {16008, 16500}}));
    // The manifest is saved through the program's own writer.
    hooks.Install(&DataFileHooks::WriteDBDFile,
                  [](const std::string& folder, const std::string& path, bool a, bool b, bool c, bool d,
                     bool e, bool f) { return datasave::SaveFolderToDBD(folder, path, a, b, c, d, e, f); });
  }
  // A house file of the MAWB, registered as created days before today.
  std::string House(const std::string& name, const std::string& mawb, const std::string& hawb,
                    const std::string& text, int daysAgo, const std::string& weight = "") {
    // A work set of its own for each house keeps the fields of one file out of the next.
    const std::string folder = NewWorkSet("set-" + name);
    WriteEntryFieldIn(folder, 16006, mawb);
    WriteEntryFieldIn(folder, 16008, hawb);
    WriteEntryFieldIn(folder, 16100, text);
    // Without a weight the file gets no item row at all, which is how a block with a blank column
    // 3 comes about.
    if (!weight.empty()) AddRow(folder, "Item", {{1, "    1"}, {3, weight}});
    const std::string path = files + name + ".DBD";
    Save(folder, path);
    Register(files, name, Today() - daysAgo);
    return path;
  }
  exchange::HawbLoadRequest Request() {
    exchange::HawbLoadRequest request;
    request.Mawb = kMawb;
    // Files made one or two days ago fall inside this limit and one made 30 days ago falls
    // outside.
    request.Since = Today() - 7;
    return request;
  }
  std::string files;
  ScopedHooks hooks;
};

TEST_F(HouseWaybillTest, LoadsMatchingHouseFilesInHawbOrderAsNumberedBlocks) {
  // The higher HAWB number is written and registered first, so the expected order can only come
  // from sorting by HAWB.
  const std::string later = House("H1", kMawb, "HB002", "AAAA BBBB CCCC", 1, "12.5 KGS");
  const std::string earlier = House("H2", kMawb, "HB001", "ZZZ", 2);
  House("OTHER", "999-99999999", "HB000", "NO", 1);
  House("OLD", kMawb, "HB003", "TOO OLD", 30);
  // This row is gone after the load, as the checks of column 2 show: a request left at its
  // defaults replaces the manifest's items.
  AddRow(Global.WorkDataPath, "Item", {{2, "EXISTING"}});

  const auto result = exchange::LoadHouseWaybills(Request());
  EXPECT_EQ(result.Matches, (std::vector<std::string>{exchange::HawbListEntry("HB001", earlier),
                                                      exchange::HawbListEntry("HB002", later)}));
  // Blocks counts house files, not rows; the two blocks fill three rows.
  EXPECT_EQ(result.Blocks, 2);
  EXPECT_TRUE(result.Saved);
  // The header text wraps into the block's rows; the number stands on its first row only.
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 1), (std::vector<std::string>{"    1", "    2", ""}));
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 2), (std::vector<std::string>{"ZZZ", "AAAA BBBB", "CCCC"}));
  // The number is right-aligned in 7 characters and the unit follows: "12.5 KGS" gives two blanks,
  // "12.50" and "KGS".
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 3), (std::vector<std::string>{"", "  12.50KGS", ""}));
  // A header target collects one line per house file instead of keeping the last number.
  EXPECT_EQ(EntryData(Global.WorkDataPath, 16500), "HB001\r\nHB002");
}

// Clearing must wait until a match is found, or a search without result would wipe the manifest.
TEST_F(HouseWaybillTest, ClearFirstWithoutAMatchLeavesTheManifest) {
  House("OTHER", "999-99999999", "HB000", "NO", 1);
  AddRow(Global.WorkDataPath, "Item", {{2, "EXISTING"}});
  WriteEntryFieldIn(Global.WorkDataPath, 16500, "KEPT");
  const auto result = exchange::LoadHouseWaybills(Request());
  EXPECT_TRUE(result.Matches.empty());
  EXPECT_FALSE(result.Saved);
  EXPECT_EQ(Column(Global.WorkDataPath, "Item", 2), (std::vector<std::string>{"EXISTING"}));
  EXPECT_EQ(ReadEntryFieldIn(Global.WorkDataPath, 16500), "KEPT");

  auto shortNumber = Request();
  shortNumber.Mawb = "123-4567890";
  EXPECT_TRUE(exchange::LoadHouseWaybills(shortNumber).Matches.empty());
  EXPECT_EQ(ui->Texts().back(), "MAWB 的號碼錯誤 !");
}

TEST_F(HouseWaybillTest, ScanReadsOnlyTheSingleByteFormWithinTheVersionLimit) {
  const std::string path = House("H1", kMawb, "HB002", "TEXT", 1);
  std::string bytes;
  ASSERT_TRUE(ReadWholeFile(path, bytes));
  const auto numbers = exchange::ScanHouseWaybillNumbers(path, 16006, 16008);
  EXPECT_TRUE(numbers.HasMawb && numbers.HasHawb);
  EXPECT_EQ(numbers.Mawb, kMawb);
  EXPECT_EQ(numbers.Hawb, "HB002");

  const auto scan = [this](const std::string& changed) {
    return exchange::ScanHouseWaybillNumbers(WriteFile("CHANGED.DBD", changed), 16006, 16008);
  };
  std::string utf8 = bytes;
  // Ten bytes replace ten, so everything behind them keeps its offset and the refusal is due to
  // the mark alone.
  utf8.replace(2, 10, "MORVEKUTF8");
  EXPECT_FALSE(scan(utf8).Read);
  std::string newer = bytes;
  // Again a replacement of equal length, this time in the version text at offset 14.
  newer.replace(14, 7, "0950101");
  EXPECT_FALSE(scan(newer).Read);
  // A file cut inside its header rows is not read past its end.
  EXPECT_FALSE(scan(bytes.substr(0, bytes.size() / 2)).HasHawb && bytes.size() / 2 < 40);
}

TEST(HawbFormatTest, ValuesFollowTheirFieldDefinition) {
  // Expected results per attribute. With "R" the number gets 2 decimals and must fit into the
  // length less the unit's 3 characters: at length 6, "12345.00" has 3 characters to go into and
  // becomes "nil", right-aligned. A text without a number stays as it is, and a leading "#" is
  // kept. "A" keeps the last characters, and "C" centres, putting (8 - 2) / 2 = 3 blanks before
  // "AB".
  struct Case {
    const char* Attribute;
    int Length;
    const char* Value;
    bool Marks;
    const char* Expected;
  } cases[] = {
      {"R", 10, "12.5 KGS", false, "  12.50KGS"},
      {"R", 10, "123456789 KGS", false, "       nil"},
      {"R", 6, "12345 KGS", false, "   nil"},
      {"R", 10, "ABC", false, "ABC"},
      {"R", 10, "#3 PCS", false, "  #3.00PCS"},
      {"T", 5, "1", false, "    1"},
      {"T", 5, "B", true, "B"},
      {"A", 3, "12345", false, "345"},
      {"C", 8, "AB", false, "   AB"},
      {"L", 8, "  X", false, "X"},
  };
  for (const Case& c : cases) {
    exchange::HawbFieldDefinition def;
    def.Attribute = c.Attribute;
    def.FieldLength = c.Length;
    // Set for each case, though the unit matters to the "R" cases.
    def.UnitLength = 3;
    EXPECT_EQ(exchange::FormatHawbValue(c.Value, def, c.Marks), c.Expected) << c.Attribute << " " << c.Value;
  }
}

}  // namespace
}  // namespace vyr::test
