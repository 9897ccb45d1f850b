/*
 * Checks how register rows are spread over printed pages, how approval numbers are split, and how
 * the register query is built. A page always carries its full count of lines: each has a printed
 * number, and Item gives the index of the source row or -1 for an unused line.
 */
#include "refdata/RegisterPaging.h"

#include <gtest/gtest.h>

#include "common/Global.h"
#include "platform/db/Query.h"

namespace vyr {
namespace {

std::vector<int> Items(const RegisterPage& page) {
  std::vector<int> items;
  for (const RegisterRow& row : page.Rows) items.push_back(row.Item);
  return items;
}

TEST(RegisterPaging, NumberedPagesFillTheLastPage) {
  const std::vector<RegisterPage> pages = NumberedRegisterPages(64, 20);
  // 64 rows at 20 a page need 4 pages. The last starts at number 61, its fourth line holds the
  // last index, 63, and the lines after it stay empty but are numbered up to 80.
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(ContainerRegisterPageCount(64), 4);
  EXPECT_EQ(pages[3].Rows[0].Number, 61);
  EXPECT_EQ(pages[3].Rows[3].Item, 63);
  EXPECT_EQ(pages[3].Rows[4].Item, -1);
  EXPECT_EQ(pages[3].Rows[19].Number, 80);
  EXPECT_EQ(NumberedRegisterPages(20, 20).size(), 1u);
  // No rows still give one page of blank lines.
  ASSERT_EQ(NumberedRegisterPages(0, 35).size(), 1u);
  EXPECT_EQ(NumberedRegisterPages(0, 35)[0].Rows.size(), 35u);
  EXPECT_EQ(RegisterThreeDigits(64), "064");
  EXPECT_EQ(RegisterThreeDigits(7), "007");
  EXPECT_EQ(RegisterThreeDigits(123), "123");
  // Zero is not padded, unlike 7, which becomes "007".
  EXPECT_EQ(RegisterThreeDigits(0), "0");
}

TEST(RegisterPaging, SummaryBoxesStartTheirOwnPages) {
  EXPECT_EQ(AppointSummaryPages({}).size(), 1u);
  EXPECT_EQ(AppointSummaryPages({})[0].Rows.size(), 25u);
  EXPECT_EQ(AppointSummaryPages({})[0].Rows[24].Number, 25);

  // The first three digits are the box. 25 rows of 083 fill a page exactly; 084 then starts a new
  // page with numbers from 1 again, while Item keeps counting through the whole list, so its
  // second row is 26.
  std::vector<std::string> numbers(25, "083001");
  numbers.push_back("084001");
  numbers.push_back("084002");
  const std::vector<RegisterPage> pages = AppointSummaryPages(numbers);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_EQ(pages[0].Box, "083");
  EXPECT_EQ(pages[0].Rows[24].Item, 24);
  EXPECT_EQ(pages[1].Box, "084");
  EXPECT_EQ(pages[1].Rows[0].Number, 1);
  EXPECT_EQ(pages[1].Rows[1].Item, 26);
  EXPECT_EQ(pages[1].Rows[2].Item, -1);
  EXPECT_EQ(pages[1].Rows[24].Number, 25);

  // 26 rows of one box: two pages, numbered on.
  const std::vector<RegisterPage> longBox = AppointSummaryPages(std::vector<std::string>(26, "083001"));
  ASSERT_EQ(longBox.size(), 2u);
  EXPECT_EQ(longBox[1].Rows[0].Number, 26);
  EXPECT_EQ(Items(longBox[1])[1], -1);
}

TEST(RegisterPaging, ApprovalNumbersOfAFirm) {
  // Dots separate the numbers, text from a "*" up to the next dot is dropped, and blank pieces are
  // skipped. The first argument leads the result when it is "96-1", but "V" adds nothing.
  EXPECT_EQ(AppointApprovalNumbers("V", "083001.083002*2"), (std::vector<std::string>{"083001", "083002"}));
  EXPECT_EQ(AppointApprovalNumbers("96-1", " 1 * 3 . . 2"), (std::vector<std::string>{"96-1", "1", "2"}));
  EXPECT_EQ(AppointApprovalNumbers("", ""), (std::vector<std::string>{}));
}

TEST(RegisterPaging, QueryBindsTheVanIdAndSkipsEmptySortValues) {
  Query query;
  SetRegisterQuery(query, "TWCO", RegisterSort::BrokerID, true, {true, "V1' or '1'='1"});
  EXPECT_EQ(query.SQL(),
            "Select * From `TWCO`\r\nWhere `VANID` = :VanId\r\n"
            " and ((`BrokerID` is not Null) and (`BrokerID` <> ''))\r\nOrder By `BrokerID`");
  EXPECT_EQ(query.ParamByName("VanId").Value(), Variant("V1' or '1'='1"));
  // Without a sort field there is no column to test for empty values, so the flag adds no
  // condition.
  SetRegisterQuery(query, "TWCO", RegisterSort::None, true, {});
  EXPECT_EQ(query.SQL(), "Select * From `TWCO`");
  SetRegisterQuery(query, "TWCO", RegisterSort::CName, false, {});
  EXPECT_EQ(query.SQL(), "Select * From `TWCO`\r\nOrder By `CName`");
}

}  // namespace
}  // namespace vyr
