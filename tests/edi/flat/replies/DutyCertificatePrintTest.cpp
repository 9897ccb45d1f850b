/*
 * Checks the two duty printouts from stored notices to prepared pages. Notice rows go into MH5110
 * and their tax lines into MB5110; the read functions join them with the code tables into ready
 * texts, and the build functions turn those into a report that is laid out with a fixed-cell
 * measurer. The tax column split is tested by itself, without a database. Notices are found by
 * number and receive time together, so both must match between the tables.
 */
#include "edi/flat/replies/DutyCertificatePrint.h"

#include <gtest/gtest.h>

#include "common/WorkTables.h"
#include "edi/flat/replies/DutyStatisticsPrint.h"
#include "edi/flat/replies/NoticeLists.h"
#include "edi/flat/replies/ReplyStoreFixture.h"
#include "platform/report/ReportEngine.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

TEST(DutyCertificatePrintTest, TaxColumnsByCode) {
  // Lines go to seven columns by code. A19 and A10 share the first column and B59 and B51 the
  // third, and the later line replaces the earlier: $150, not $250. Amounts are rounded to whole
  // dollars, 1234.5 to $1,235, and K10 has no column and is dropped.
  const std::vector<CertificateTaxLine> lines = {{"A10", "", 100},        {"B21", "", 20.4},
                                                 {"B51", "", 3},          {"B40", "", 1234.5},
                                                 {"F10", "貨物稅"_b5, 7}, {"G10", "健康福利捐款項"_b5, 8},
                                                 {"H10", "X", 9},         {"K10", "dropped", 10},
                                                 {"A19", "", 150},        {"B59", "", 4}};
  const DutyTaxColumns columns = FillDutyTaxColumns(lines);
  EXPECT_EQ(columns.Amounts, (std::array<std::string, 7>{"$150", "$20", "$4", "$7", "$8", "$9", "$1,235"}));
  EXPECT_EQ(columns.Names[3], "貨物稅"_b5);
  // The name is six bytes in Big5 and keeps size 12; the 14-byte name in the next column is set in
  // 9 to fit.
  EXPECT_EQ(columns.NameSizes[3], 12);
  EXPECT_EQ(columns.NameSizes[4], 9);  // 14 bytes
  EXPECT_EQ(columns.Names[5], "X");
  // A10 came without a name, so its column has none.
  EXPECT_EQ(columns.Names[0], "");
}

class DutyPrintTest : public test::ReplyStoreTest {
 protected:
  // Stores one notice. The number and the receive time form the key that its tax lines and the
  // later lookups use; the other values are the same for all notices here.
  void Notice(const std::string& appNo, TDateTime received, const std::string& ban, double total,
              const std::string& hawb = {}) {
    Table notice("MH5110");
    notice.Open();
    notice.Append();
    notice.FieldByName("AppNo").SetAsString(appNo);
    notice.FieldByName("SendDateTime").SetAsDateTime(received);
    notice.FieldByName("DutyBan").SetAsString(ban);
    notice.FieldByName("DutyPayName").SetAsString("ACME LTD");
    notice.FieldByName("TaxTot").SetAsFloat(total);
    notice.FieldByName("IE").SetAsString("I");
    notice.FieldByName("IssueReason").SetAsString("2");
    notice.FieldByName("HAWB").SetAsString(hawb);
    notice.FieldByName("EndDate").SetAsDateTime(EncodeDate(2026, 12, 20));
    notice.Post();
  }
};

TEST_F(DutyPrintTest, CertificateReadPrintedAndMarked) {
  // The fraction is a part of a day, so this is 06:00. It shows that the time of day is kept in
  // the key and not only the date.
  const TDateTime received = EncodeDate(2026, 12, 12) + 0.25;
  Notice("AABBCC1234DDDD", received, "12345678", 1500);
  Table taxes("MB5110");
  taxes.Open();
  for (const auto& [code, amount] : {std::pair{"A10", 1000.0}, std::pair{"F10", 500.0}}) {
    taxes.Append();
    taxes.FieldByName("AppNo").SetAsString("AABBCC1234DDDD");
    // Must be exactly the notice's time, or the sheet would be read without these amounts.
    taxes.FieldByName("SendDateTime").SetAsDateTime(received);
    taxes.FieldByName("TaxCode").SetAsString(code);
    taxes.FieldByName("TaxAmt").SetAsFloat(amount);
    taxes.Post();
  }
  test::AppendCodeRow("VYR19", "F10", "貨物稅"_b5);
  Table office("VYR01");
  office.Open();
  office.Append();
  // The first two letters of the notice number name the office, which supplies the account name on
  // the sheet.
  office.FieldByName("Code").SetAsString("AA");
  office.FieldByName("AccountName").SetAsString("KEELUNG");
  office.Post();

  DutyCertificateSheet sheet;
  // The same number a day earlier finds nothing, so the number alone does not identify a notice.
  EXPECT_FALSE(ReadDutyCertificateSheet("", {"AABBCC1234DDDD", received - 1}, sheet));
  const DutyNoticeKey key{"AABBCC1234DDDD", received};
  ASSERT_TRUE(ReadDutyCertificateSheet("", key, sheet));
  EXPECT_EQ(sheet.AppNoText, "AA/BB/CC/1234/DDDD");
  EXPECT_EQ(sheet.TaxTotText, "$1,500");
  // No price was stored, and the text stays blank instead of showing $0.
  EXPECT_EQ(sheet.FOBPriceText, "");
  EXPECT_EQ(Big5ToUtf8(sheet.IEText), "進口");
  EXPECT_EQ(sheet.AccountName, "KEELUNG");
  EXPECT_TRUE(sheet.LatinPayName);
  EXPECT_EQ(sheet.Taxes.Amounts[0], "$1,000");
  EXPECT_EQ(Big5ToUtf8(sheet.Taxes.Names[3]), "貨物稅");

  FixedCellTextMeasurer measurer;
  // The same sheet is laid out for plain and for pre-printed paper; the data must appear on both.
  for (const bool preprinted : {false, true}) {
    Report report = BuildDutyCertificateReport(sheet, preprinted, 3, 20);
    const ReportDocument document = PrepareReport(report, nullptr, measurer);
    ASSERT_EQ(document.Pages.size(), 1u);
    bool title = false, amount = false;
    for (const PageItem& item : document.Pages[0].Items) {
      title = title || Big5ToUtf8(item.Text) == "海關進出口貨物稅費繳納證";
      amount = amount || item.Text == "$1,000";
    }
    EXPECT_EQ(title, !preprinted);  // the pre-printed form has its own captions
    EXPECT_TRUE(amount);
    // The notice has no HAWB, and the report has no component for its code.
    EXPECT_EQ(report.FindComponent("HAWBQRLabel"), nullptr);
  }
  // Marks the notice by its key; the list is then read anew, so the flag must come from the
  // database.
  MarkDutyNoticePrinted("", key);
  std::vector<DutyListRow> listed = ReadDutyList("", {});
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_TRUE(listed[0].Printed);
}

// Twenty-six notices fill two pages of 25 rows, the second with 24 empty
// rows; a taxpayer of TWCO prints by its Chinese name when asked.
TEST_F(DutyPrintTest, StatisticsPagesOfTwentyFive) {
  // Each notice is a day later than the one before, and only the first, the oldest, has the
  // taxpayer number of the firm added below. The list runs from newest to oldest, so that one ends
  // up at index 25.
  for (int i = 0; i < 26; ++i)
    Notice("AABBCC1234" + std::to_string(1000 + i), EncodeDate(2026, 12, 1) + i, i == 0 ? "87654321" : "",
           1234.5);
  Table firms("TWCO");
  firms.Open();
  test::AppendRow(firms, {{"Code", Variant("TATUNG")},
                          {"BusinessCode", Variant("87654321")},
                          {"CName", Variant("大同公司"_b5)}});
  test::AppendCodeRow("VYR20", "2", "申請繳現"_b5);
  std::vector<DutyStatisticsRow> rows;
  // The true asks for Chinese names. A notice whose number matches no firm keeps the name stored
  // with it.
  ASSERT_TRUE(ReadDutyStatistics("", {}, true, rows));
  ASSERT_EQ(rows.size(), 26u);
  EXPECT_EQ(rows[25].DutyPayName, "大同公司"_b5);  // the oldest notice comes last
  EXPECT_EQ(rows[0].DutyPayName, "ACME LTD");
  // 1234.5 is rounded up as on the certificate, but without the dollar sign.
  EXPECT_EQ(rows[0].TaxTot, "1,235");
  EXPECT_EQ(Big5ToUtf8(rows[0].IssueReasonText), "申請繳現");
  RowListSource source = DutyStatisticsRows(rows);
  // 26 rows need two pages of 25, so 24 blank rows are added to make 50 and the second page keeps
  // its full grid.
  EXPECT_EQ(source.RecordCount(), 50);
  Report report = BuildDutyStatisticsReport("ACME");
  FixedCellTextMeasurer measurer;
  const ReportDocument document = PrepareReport(report, &source, measurer);
  EXPECT_EQ(document.Pages.size(), 2u);
}

}  // namespace
}  // namespace vyr
