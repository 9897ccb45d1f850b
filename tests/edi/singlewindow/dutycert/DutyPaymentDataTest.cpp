/*
 * Checks the figures and texts of a customs duty payment notice, from plain functions up to
 * loading a whole notice. The barcode and tax memo tests work on arguments alone. The fixture
 * tests load a stored notice by number and time, change single fields of it or of the office
 * table, and load again to see which look-up supplies a value. Failed look-ups are judged by both
 * the returned text and the messages shown.
 */
#include "edi/singlewindow/dutycert/DutyPaymentData.h"

#include <gtest/gtest.h>

#include "edi/singlewindow/dutycert/DutyPaymentFixture.h"
#include "platform/db/Query.h"

namespace vyr {
namespace {

using namespace literals;
using test::kPaymentAppNo;
using test::kPaymentTime;

TEST(DutyPaymentBarcodesTest, DueDateAmountAndCheckCharacter) {
  // HasTotal tells a missing amount from a real one. The first code is the due date in the
  // Republic of China calendar with a two-digit year, then the amount kind: 2024 - 1911 = 113, so
  // 5 March 2024 gives 130305, followed by 6AW up to 20000 and 6AX from 20001.
  const struct {
    double Total;
    bool HasTotal;
    const char* First;
    const char* Third;
  } cases[] = {
      {1234, true, "1303056AW", "611R70000001234"},
      {20000, true, "1303056AW", nullptr},
      {20001, true, "1303056AX", "611R10000020001"},
      // An amount with cents is paid in whole dollars, never with a point.
      {1233.6, true, "1303056AW", "611R70000001234"},
      {0, false, "1303056AW", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Total);
    const auto codes = DutyPaymentBarcodes(EncodeDate(2024, 3, 5), c.Total, c.HasTotal, "K1", "ABC1234567");
    EXPECT_EQ(codes[0], c.First);
    EXPECT_EQ(codes[1], "K1ABC1234567");
    EXPECT_EQ(codes[3], codes[1]);
    // Rows without an expected third code still have its length and its opening characters checked
    // below.
    if (c.Third) {
      EXPECT_EQ(codes[2], c.Third);
    }
    EXPECT_EQ(codes[2].size(), 15u);
    EXPECT_EQ(codes[2].substr(0, 4), "611R");
  }
  // No due date: the amount kind alone.
  EXPECT_EQ(DutyPaymentBarcodes(0, 5, true, "K1", "X")[0], "6AW");
}

TEST(FillTaxLinesMemoTest, AlignmentRenamingAndBusinessTaxPlace) {
  // The business tax is listed twice, and the trade promotion fee comes with a prefix that the
  // memo drops.
  const std::vector<DutyTaxAmount> taxes = {{"進口稅"_b5, 1000},
                                            {"營業稅"_b5, 1},
                                            {"進口推廣貿易服務費"_b5, 34},
                                            {"營業稅"_b5, 2500},
                                            {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1234567}};
  // The text is four bytes narrower than the width passed: 31 gives 27. Big5 takes two bytes a
  // character, so 進口稅 is 6 bytes, plus 15 blanks, plus 6 for $1,000.
  const std::vector<std::string> memo = FillTaxLinesMemo("12", taxes, 31, 8);
  ASSERT_EQ(memo.size(), 10u);
  EXPECT_EQ(memo[0], "總件數：12"_b5);
  // Name and amount fill exactly 27 bytes.
  EXPECT_EQ(memo[1], "進口稅"_b5 + std::string(15, ' ') + "$1,000");
  EXPECT_EQ(memo[2], "推廣貿易服務費"_b5 + std::string(10, ' ') + "$34");
  // Too long to align: one blank between.
  EXPECT_EQ(memo[3], "ABCDEFGHIJKLMNOPQRSTUVWXYZ $1,234,567");
  // Blank lines fill up to index 8, the minimum, so that the business tax lands on the index after
  // it.
  for (std::size_t line = 4; line < 9; ++line) EXPECT_EQ(memo[line], "") << line;
  // The later business tax wins and stands on line 10.
  EXPECT_EQ(memo[9], "營業稅"_b5 + std::string(15, ' ') + "$2,500");

  // Minimum 9 moves it one line down; lines past the minimum push it on.
  EXPECT_EQ(FillTaxLinesMemo("", {{"營業稅"_b5, 5}}, 29, 9).size(), 11u);
  // An empty piece count takes no line, so ten taxes fill indexes 0 to 9, already past the minimum
  // of 8, and the business tax follows at index 10.
  std::vector<DutyTaxAmount> many(10, {"X", 1});
  many.push_back({"營業稅"_b5, 5});
  const auto longMemo = FillTaxLinesMemo("", many, 29, 8);
  ASSERT_EQ(longMemo.size(), 11u);
  EXPECT_EQ(longMemo.back(), "營業稅"_b5 + std::string(17, ' ') + "$5");
  // With neither a count nor a tax there is no filling up either: the memo stays empty.
  EXPECT_TRUE(FillTaxLinesMemo("", {}, 31, 8).empty());
}

class DutyPaymentDataTest : public test::DutyPaymentTest {};

TEST_F(DutyPaymentDataTest, LoadsTheNoticeWithItsLookUps) {
  DutyPaymentData data;
  ASSERT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime, "", ""}, data), DutyPaymentLoad::Ready);
  EXPECT_TRUE(ui->Texts().empty());
  EXPECT_EQ(data.BrokerBox, "A12");
  EXPECT_EQ(data.ExamineMark, "Y");
  EXPECT_EQ(data.EndDate, "113/03/05");
  EXPECT_EQ(data.IssueDate, "113/02/28");
  EXPECT_EQ(data.ImportDate, "113/02/20");
  EXPECT_EQ(data.TaxTotText, "$1,234");
  EXPECT_EQ(data.TaxBasisText, "$56,789");
  EXPECT_EQ(data.CollectionCode, "K1");
  EXPECT_EQ(data.StampName, "STAMPAA");
  EXPECT_EQ(data.AccountNo, "TREAS001");  // the office of DeclNo
  EXPECT_EQ(data.AccountName, "CUSTOMS CC");
  EXPECT_EQ(data.Barcodes[0], "1303056AW");
  EXPECT_EQ(data.Barcodes[1], "K1ABC1234567");
  EXPECT_EQ(data.Barcodes[2], "611R70000001234");
  // The memos differ by copy. The last has 11 lines, one more than the first two, and the third is
  // narrower: 6 + 13 + 6 = 25 bytes, which matches a width of 29.
  ASSERT_EQ(data.TaxMemos[0].size(), 10u);
  EXPECT_EQ(data.TaxMemos[1], data.TaxMemos[0]);
  EXPECT_EQ(data.TaxMemos[3].size(), 11u);
  EXPECT_EQ(data.TaxMemos[2][1], "進口稅"_b5 + std::string(13, ' ') + "$1,000");

  // A treasury account of the notice's own is named from VYR01.
  SetNotice("AccountRID", "TREAS001");
  // With the declaration number cleared, the account can no longer come from its office, so the
  // name must be found through the notice's own account.
  SetNotice("DeclNo", "");
  ASSERT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime, "", ""}, data), DutyPaymentLoad::Ready);
  EXPECT_EQ(data.AccountNo, "TREAS001");
  EXPECT_EQ(data.AccountName, "CUSTOMS CC");
}

// The agency's office gives the collection code silently; an agency that
// is not in VYR01R falls back on the number's office; a number whose office
// is missing is named, and "R????" goes into the payment barcode's text.
TEST_F(DutyPaymentDataTest, CollectionCodeByAgencyOrNumber) {
  Table offices("VYR01R");
  offices.Open();
  offices.Append();
  offices.FieldByName("Code").SetAsString("BC");
  offices.FieldByName("RCode").SetAsString("Q7");
  offices.Post();
  DutyPaymentData data;
  // The office is the middle two characters of the agency: ABCD gives BC, the row added above, and
  // so Q7.
  SetNotice("AgencyID", "ABCD");
  ASSERT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime, "", ""}, data), DutyPaymentLoad::Ready);
  EXPECT_EQ(data.CollectionCode, "Q7");
  // AZZD gives ZZ, which has no row, so the code falls back on the number's office AA and its K1,
  // without a message.
  SetNotice("AgencyID", "AZZD");
  ASSERT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime, "", ""}, data), DutyPaymentLoad::Ready);
  EXPECT_EQ(data.CollectionCode, "K1");
  EXPECT_TRUE(ui->Texts().empty());

  Query rename("");
  // With AA renamed, the fallback fails too, as the agency is still AZZD.
  rename.SetSQL("Update `VYR01R` Set `Code` = 'XX' Where `Code` = 'AA'");
  rename.ExecSQL();
  // A missing office is reported but does not stop the load: the result is still Ready and the
  // amounts are filled in.
  EXPECT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime, "", ""}, data), DutyPaymentLoad::Ready);
  ASSERT_GE(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "在 VYR01R 找不到 AA 關別代碼 !");
  EXPECT_EQ(data.CollectionCode, "R????");
  EXPECT_EQ(data.Barcodes[1], "R????ABC1234567");
  EXPECT_EQ(data.Barcodes[3], data.Barcodes[1]);
  EXPECT_EQ(data.TaxTotText, "$1,234");
}

TEST_F(DutyPaymentDataTest, OfficeCodeIsBoundNotQuoted) {
  // The code holds both kinds of quote, so it would break a statement that was put together as
  // text. It must simply find no row and appear unchanged in the message.
  EXPECT_EQ(LookUpOfficeCode("A\"'", 'R'), "R????");
  // This miss returns an empty text and shows nothing; the two messages counted below belong to
  // the calls before and after it.
  EXPECT_EQ(LookUpOfficeCode("ZZ", 'A'), "");
  EXPECT_EQ(LookUpOfficeCode("", 'I'), "");
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[0], "在 VYR01R 找不到 A\"' 關別代碼 !");
  EXPECT_EQ(ui->Texts()[1], "條碼關別的代碼為空白 !");
}

TEST_F(DutyPaymentDataTest, MissingNoticeStopsAndPrintedMarksTheOneNotice) {
  DutyPaymentData data;
  // Number and time match here, but the reference does not, and that alone makes the notice
  // missing.
  EXPECT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime, "REF9", ""}, data),
            DutyPaymentLoad::NoticeMissing);
  EXPECT_EQ(LoadDutyPaymentData({kPaymentAppNo, kPaymentTime + 1, "", ""}, data),
            DutyPaymentLoad::NoticeMissing);
  ASSERT_EQ(ui->Texts().size(), 2u);
  EXPECT_EQ(ui->Texts()[0], "找不到報單號碼 " + kPaymentAppNo + " 的資料 !");
  EXPECT_TRUE(data.AppNo.empty());

  // Marking with another time must leave the stored notice untouched, which the first reading of
  // the flag confirms.
  MarkDutyPaymentPrinted({kPaymentAppNo, kPaymentTime + 1, "", ""});
  Query printed("");
  printed.SetSQL("Select `Printed` From `EDIH5110`");
  printed.Open();
  EXPECT_FALSE(printed.Fields(0).AsBoolean());
  MarkDutyPaymentPrinted({kPaymentAppNo, kPaymentTime, "", ""});
  // Closing and opening runs the select again, so the flag is read from the table as it is after
  // the second marking.
  printed.Close();
  printed.Open();
  EXPECT_TRUE(printed.Fields(0).AsBoolean());
}

}  // namespace
}  // namespace vyr
