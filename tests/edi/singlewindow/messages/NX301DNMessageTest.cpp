/*
 * Tests the check and the writer of the NX301_DN message, mainly its liquor rules: packing
 * material codes, dates and vintage, lot capacities and the payment account. SetUp fills the
 * entries but no body rows; a test builds its item with Liquor, which starts from an empty body,
 * and may append lot rows afterwards. Holding then narrows the findings to one wording, so that
 * unrelated findings do not disturb the comparison.
 */
#include "edi/singlewindow/messages/NX301DNMessage.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "common/Global.h"
#include "edi/singlewindow/messages/InspectionMessageTest.h"

namespace vyr {
namespace {

class NX301DNMessageTest : public test::InspectionMessageTest {
 protected:
  void SetUp() override {
    InspectionMessageTest::SetUp();
    Start(CheckNX3DNData, WriteNX301DNXML,
          {"VYR02", "VYR06", "VYR26", "VYR43", "VYR47", "VYR101", "VYR101N", "VYR105", "VYR106", "VYR107",
           "VYR113", "VYR114", "VYR115", "VYR116", "VYR117", "Port"});
    Version("01.09.05");
    // The last entry has a blank line between its two consents; VersionedElements expects two
    // documents from it, not three.
    Entries({{15502, "2209913100261213000D"},
             {15500, "5"},
             {16004, "AA  1512345678"},
             {16000, "G1"},
             {16028, "2026/12/10"},
             {15560, "WINE"},
             {21046, "1"},
             {15570, "A7"},
             {15571, "BOX"},
             {15418, "FR"},
             {16052, "FRLEH"},
             {16030, "C2001"},
             {16048, "FR"},
             {13100, "22099131"},
             {13102, "58"},
             {13092, "甲公司"},
             {13094, "台北市"},
             {13104, "02-1234"},
             {21060, "1"},
             {15508, "A"},
             {15530, "1"},
             {21062, "2"},
             {21066, "1"},
             {21264, "AB123456789012\r\n\r\nCD123456789012"}});
  }
  // One liquor block with the given values.
  void Liquor(const std::vector<std::pair<int, std::string>>& values) {
    // Cases call this repeatedly in one test, and Rows appends, so the previous block must be
    // removed first.
    ClearRows();
    // The default alcohol of 12 lies above the 7% limit and keeps the date rule quiet unless a
    // case lowers it.
    std::vector<std::pair<int, std::string>> row = {{1, "1"}, {269, "1"}, {9, "22042100001"}, {113, "12"}};
    for (const auto& value : values) {
      // A given value replaces the default of the same field and is added otherwise, so {113, "5"}
      // turns 12 into 5 instead of putting F113 in the row twice.
      auto at = std::find_if(row.begin(), row.end(), [&](const auto& p) { return p.first == value.first; });
      if (at != row.end()) {
        at->second = value.second;
      } else {
        row.push_back(value);
      }
    }
    Rows({row});
  }
  // Matches the text anywhere in a finding and keeps the order and the E: or W: prefix, which the
  // callers compare.
  std::vector<std::string> Holding(const std::string& text) {
    std::vector<std::string> found;
    for (const std::string& finding : Findings())
      if (finding.find(text) != std::string::npos) found.push_back(finding);
    return found;
  }
};

// The characters are judged by position: M1 fails on the first, BX on the second, and B16 on the
// third, because 6 is above 5. The second alone is enough for A7, an empty code passes, and the
// fourth character of A123 draws no finding.
TEST_F(NX301DNMessageTest, PackingMaterialCodeStructure) {
  Liquor({});
  const struct {
    const char* Code;
    std::vector<std::string> Found;
  } cases[] = {
      {"M1", {"E:包裝材料代碼第一碼錯誤，應為 A..L,Z !"}},
      {"A7", {}},
      {"Z9", {}},
      {"B16", {"E:包裝材料代碼第三碼錯誤，應為 0..5 !"}},
      {"BX", {"E:包裝材料代碼第二碼錯誤，應為 0..9 !"}},
      {"", {}},
      {"A123", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Code);
    Entry(15570, c.Code);
    // The wording up to this point is common to the three position errors, so the comparison also
    // proves that no other position was reported.
    EXPECT_EQ(Holding("包裝材料代碼第"), c.Found);
  }
}

// Tries both sides of each limit: 5 and 12 around the 7% alcohol rule, and 1799, 1800, 2100 and
// 2101 around the vintage range, whose two ends are accepted.
TEST_F(NX301DNMessageTest, LiquorDatesAndVintage) {
  const struct {
    const char* Name;
    std::vector<std::pair<int, std::string>> Values;
    const char* Text;
    std::size_t Count;
  } cases[] = {
      {"alcohol 5 without dates", {{113, "5"}}, "酒精成分 7% 以下時", 1},
      {"alcohol 12 without dates", {{113, "12"}}, "酒精成分 7% 以下時", 0},
      {"bottled without shelf life", {{219, "2026/01/01"}}, "當有填列裝瓶日期時", 1},
      {"vintage 1799", {{223, "1799"}}, "年份", 1},
      {"vintage 1800", {{223, "1800"}}, "年份", 0},
      {"vintage 2100", {{223, "2100"}}, "年份", 0},
      {"vintage 2101", {{223, "2101"}}, "年份", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Liquor(c.Values);
    std::size_t found = 0;
    // Reads the raw check lines instead of the findings, because a vintage finding is recognised
    // by its caption.
    for (const std::string& line : CheckLines()) {
      if (line.find(c.Text) == std::string::npos) continue;
      // A vintage finding is its caption line.
      if (std::string(c.Text) != "年份" || line.find("I223") != std::string::npos) ++found;
    }
    EXPECT_EQ(found, c.Count);
  }
}

// The statistical quantity is the sum of the covered, the unmarked and the
// removed capacities and of the lot lines (one body row each).
TEST_F(NX301DNMessageTest, LotCapacitiesSumToTheStatisticalQuantity) {
  // With 278 and 279 at zero the sums are 10 + 5 + 5 = 20, which fits 20 LTR but not 25, and 0 +
  // 12 + 8 = 20. A blank second lot adds nothing, so 12 misses 20. Version 01.09.04 does not
  // compare at all, hence no warning for 25.
  const struct {
    const char* Version;
    const char* Statistical;
    const char* Covered;
    const char* FirstLot;
    const char* SecondLot;
    std::size_t Warnings;
  } cases[] = {{"01.09.05", "20 LTR", "10", "5", "5", 0},
               {"01.09.05", "25 LTR", "10", "5", "5", 1},
               {"01.09.05", "20 LTR", "0", "12", "8", 0},
               {"01.09.05", "20 LTR", "0", "12", "", 1},
               {"01.09.04", "25 LTR", "10", "5", "5", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Version) + " " + c.Statistical + " " + c.Covered + " " + c.SecondLot);
    Version(c.Version);
    Liquor({{11, c.Statistical}, {277, c.Covered}, {278, "0"}, {279, "0"}, {280, c.FirstLot}});
    // Must follow Liquor, which clears the body. The row has no item number and so counts as
    // another lot of the same item.
    Rows({{{280, c.SecondLot}}});
    EXPECT_EQ(Holding("統計數量不等於四個產製批號容量的加總值 !").size(), c.Warnings);
  }
}

TEST_F(NX301DNMessageTest, PaymentAccount) {
  Liquor({});
  Entry(15530, "2");
  EXPECT_THAT(Holding("扣款帳號"), ::testing::ElementsAre("E:當繳款方式代碼為 2 時，扣款帳號不可為空白 !"));
  // Filling the account replaces the error with a notice; ElementsAre makes sure that the error is
  // gone.
  Entry(21076, "123456789");
  EXPECT_THAT(Holding("扣款帳號"), ::testing::ElementsAre("W:提示：扣款帳號目前只限用已向台銀申請的帳號。"));
  EXPECT_TRUE(Has(Xml(), "<BankAccount>"));
  // Function code 5 is one of the message's own.
  EXPECT_THAT(Holding("字串必須為"), ::testing::IsEmpty());
}

TEST_F(NX301DNMessageTest, VersionedElements) {
  Liquor({{17, "12 BOT"}, {231, "1 CTN"}, {238, "L1"}, {280, "5"}});
  const struct {
    const char* Version;
    const char* Revision;
    // Newer covers the elements expected from 01.07.01 on, Lots the lot amount expected from
    // 01.09.05 on.
    bool Newer, Lots;
  } cases[] = {{"01.07.00", "R-00-03", false, false},
               {"01.07.01", "R-01-00", true, false},
               {"01.09.05", "R-02-00", true, true},
               {"01.23.02", "R-03-01", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Version);
    Version(c.Version);
    const auto lines = Xml();
    EXPECT_TRUE(Has(lines, std::string("TW:NX301_DN:") + c.Revision + "\""));
    EXPECT_EQ(Has(lines, "<TypeCode>G1<"), c.Newer);
    EXPECT_EQ(Has(lines, "<GoodsLocation>"), c.Newer);
    EXPECT_EQ(Has(lines, "<PackingMethodDescription>"), c.Newer);
    EXPECT_EQ(Has(lines, "<Seller>"), c.Newer);
    EXPECT_EQ(Has(lines, "<tw_ProductLotNumberAmount>5<"), c.Lots);
    EXPECT_EQ(Count(lines, "<AdditionalDocument>"), 2) << "the two consents, the blank line left out";
  }
}

}  // namespace
}  // namespace vyr
