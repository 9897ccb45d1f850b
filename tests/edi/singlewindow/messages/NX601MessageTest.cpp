/*
 * Runs the NX601 data check and XML writer on a filled header and one item spread over two body
 * rows. Findings() gives short texts marked E: or W:, while CheckLines() gives the report lines
 * that also name the item. Rows() adds to the body that is already there, so a test that needs its
 * own items calls ClearRows() first, and one that needs an extra item does not. Header entries
 * stay changed until they are written again.
 */
#include "edi/singlewindow/messages/NX601Message.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/singlewindow/messages/InspectionMessageTest.h"

namespace vyr {
namespace {

class NX601MessageTest : public test::InspectionMessageTest {
 protected:
  void SetUp() override {
    InspectionMessageTest::SetUp();
    Start(CheckNX601Data, WriteNX601XML,
          {"VYR02", "VYR06", "VYR26", "VYR43", "VYR47", "VYR48", "VYR101", "VYR101N", "VYR107", "VYR108",
           "VYR113", "VYR114", "VYR115", "VYR116", "VYR122", "Port"});
    Version("01.09.05");
    Entries({{15274, "2209913100261213000C"},
             {15272, "9"},
             {16004, "AA  1512345678"},
             {16000, "G1"},
             {16028, "2026/12/10"},
             {15363, "BRAND"},
             {15418, "JP"},
             {15562, "MAKER"},
             {16022, "2026/12/01"},
             {16030, "C2001"},
             {16052, "JPTYO"},
             {16006, "MAWB1"},
             {16036, "S01"},
             {16039, "58"},
             {11150, "SELLER"},
             {16048, "JP"},
             {11152, "1 TOKYO"},
             {15324, "A1"},
             {15330, "1"},
             {15608, "丙公司"},
             {15610, "台中市"},
             {15612, "04-1234"}});
    ImporterEntries();
    Rows({{{1, "1"},
           {270, "1"},
           {4, "TEA"},
           {170, "茶"},
           {9, "09012100001"},
           {185, "BOX"},
           {241, "A1"},
           {28, "LEAF"},
           {45, "500"},
           {203, "1"},
           {213, "121.5"},
           {274, "01"},
           {8, "3"},
           {17, "10 KGM"}},
          {{274, "02"}}});
  }
};

// The herbal-mix rule warns on each block breaking the mix after the first
// block of the other kind; herbal materials alone pass.
TEST_F(NX601MessageTest, HerbalMaterialsAreNotMixed) {
  // Searching for the shorter word catches both warnings, because the text for non-herbal goods
  // contains the text for herbal goods.
  const auto herbal = [](const std::vector<std::string>& found) {
    std::vector<std::string> mix;
    for (const std::string& finding : found)
      if (finding.find("中藥材") != std::string::npos) mix.push_back(finding);
    return mix;
  };
  ClearRows();
  // Code 12119000001 counts as herbal and 09012100001 does not. Item 2 breaks the mix after item
  // 1, and item 3 breaks it again because item 2 was of the other kind, so two warnings come out
  // in body order.
  Rows({{{1, "1"}, {270, "1"}, {9, "12119000001"}, {203, "1"}, {213, "1"}},
        {{1, "2"}, {270, "2"}, {9, "09012100001"}, {203, "1"}, {213, "1"}},
        {{1, "3"}, {270, "3"}, {9, "12119000002"}, {203, "1"}, {213, "1"}}});
  EXPECT_THAT(herbal(Findings()),
              ::testing::ElementsAre("W:非中藥材不得與中藥材混合申報 !", "W:中藥材不得與非中藥材混合申報 !"));
  // The short findings carry no item number, so the report lines are used to show that the
  // warnings belong to items 2 and 3.
  const auto lines = CheckLines();
  EXPECT_TRUE(Has(lines, "表身第 2 項"));
  EXPECT_TRUE(Has(lines, "表身第 3 項"));
  ClearRows();
  Rows({{{1, "1"}, {270, "1"}, {9, "12119000001"}, {203, "1"}, {213, "1"}},
        {{1, "2"}, {270, "2"}, {9, "12119000002"}, {203, "1"}, {213, "1"}}});
  EXPECT_THAT(herbal(Findings()), ::testing::IsEmpty());
}

TEST_F(NX601MessageTest, ProductKindValuesAndSeller) {
  const struct {
    const char* Name;
    // Item and Header hold just the fields that differ from a valid start, and Found is a part of
    // the finding expected. The last case clears entry 16036 while 16039 keeps its 58 from SetUp.
    std::vector<std::pair<int, const char*>> Item;
    std::vector<std::pair<int, const char*>> Header;
    const char* Found;
  } cases[] = {
      {"kind 2 without pH", {{203, "2"}, {213, ""}}, {}, "E:產品種類為 2 時，最終產品pH值必須輸入 !"},
      {"kind 1 without sterilisation", {{213, ""}}, {}, "E:產品種類為 1 時，產品殺菌值必須輸入 !"},
      {"pH of two decimals", {{203, "2"}, {212, "7.25"}}, {}, "小數位數"},
      {"seller type without id", {}, {{16036, ""}}, "E:當出口人(或賣方)統一編號沒有填寫時，"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ClearRows();
    std::vector<std::pair<int, std::string>> row = {
        {1, "1"}, {270, "1"}, {9, "09012100001"}, {203, "1"}, {213, "121.5"}};
    for (const auto& [field, value] : c.Item) {
      // A field already in the row is replaced, otherwise it is added. For the pH case 203 changes
      // from 1 to 2 in place, while 212 is new and becomes a sixth pair.
      auto at = std::find_if(row.begin(), row.end(), [&](const auto& p) { return p.first == field; });
      if (at != row.end())
        at->second = value;
      else
        row.emplace_back(field, value);
    }
    Rows({row});
    // The rows are rebuilt for each case but the header is not, so the old values are kept and
    // written back. They are read as Big5 and converted, since Entry() is given UTF-8 text here.
    std::vector<std::pair<int, std::string>> before;
    for (const auto& [entry, text] : c.Header) {
      before.emplace_back(entry, Big5ToUtf8(ReadEntryField(*run.EntryTable, entry)));
      Entry(entry, text);
    }
    // The findings are taken while the changed header is in place; restoring it first would remove
    // the error the case is about.
    const auto found = Findings();
    for (const auto& [entry, text] : before) Entry(entry, text);
    EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& f) {
      return f.find(c.Found) != std::string::npos;
    })) << ::testing::PrintToString(found);
  }
}

TEST_F(NX601MessageTest, VersionedElements) {
  // Each change is held between two neighbours: the piece count ends at 01.08.01, and 01.09.04
  // against 01.09.05 marks the move from handling text to handling codes. Revision R-02-00 covers
  // both 01.08.01 and 01.09.04.
  const struct {
    const char* Version;
    const char* Revision;
    bool Pieces, HandlingText, HandlingCodes;
  } cases[] = {{"01.07.01", "R-00-03", true, false, false},
               {"01.08.01", "R-02-00", false, true, false},
               {"01.09.04", "R-02-00", false, true, false},
               {"01.09.05", "R-03-00", false, false, true},
               {"01.28.02", "R-06-01", false, false, true}};
  // This second item has a package text but no field 17, so its 5 can show up as a quantity only
  // in the oldest version. The item from SetUp stays and supplies the 10 from "10 KGM".
  Rows({{{1, "2"}, {270, "2"}, {9, "09012100001"}, {231, "5 CTN"}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    Version(c.Version);
    const auto lines = Xml();
    EXPECT_TRUE(Has(lines, std::string("TW:NX601:") + c.Revision + "\""));
    EXPECT_EQ(Has(lines, "<QuantityQuantity>5<"), c.Pieces);
    EXPECT_EQ(Has(lines, "<TariffQuantity>10<"), !c.Pieces);
    EXPECT_EQ(Has(lines, "<Instructions>"), c.HandlingText);
    // The two codes are 01 and 02 in field 274 of the two rows from SetUp; the second row has no
    // item number and continues the first item.
    EXPECT_EQ(Count(lines, "<InstructionsCode>"), c.HandlingCodes ? 2 : 0);
  }
}

TEST_F(NX601MessageTest, PaperCertificateAloneWritesTheApplicationRemarks) {
  Entry(15332, "N");
  // With N the whole message lacks the element, which shows that no other value from SetUp brings
  // it in. The Y below is then the sole cause of its appearing.
  EXPECT_FALSE(Has(Xml(), "<AdditionalInformation>"));
  Entry(15332, "Y");
  const auto lines = Xml();
  EXPECT_TRUE(Has(lines, "<tw_ProvedPaper>Y</tw_ProvedPaper>"));
  EXPECT_TRUE(Has(lines, "<tw_LocalManufacturer>"));
}

}  // namespace
}  // namespace vyr
