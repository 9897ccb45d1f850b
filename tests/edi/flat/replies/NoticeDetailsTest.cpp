/*
 * Checks how the details of a single stored notice are put together for display: header fields as
 * named texts, names looked up for codes, and the containers or tax lines that belong to it. The
 * store tests write rows straight into the tables with Row, add code names with AppendCodeRow, and
 * then ask for a declaration number and a reply time. Rows with the same number but a time one day
 * earlier act as decoys that must stay out of the result.
 */
#include "edi/flat/replies/NoticeDetails.h"

#include <gtest/gtest.h>

#include "common/WorkTables.h"
#include "edi/flat/replies/ReplyStoreFixture.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

// Codes outside 0 to 3, such as 9 and A, share one name, while an empty code gives an empty name.
// Shortening works inside a longer name and drops the trailing (B) in the second example; a name
// without the long phrase comes back unchanged.
TEST(NoticeDetailsTest, StatusNamesAndShortTaxNames) {
  const std::pair<const char*, const char*> statuses[] = {
      {"", ""},      {"0", "正常放行"}, {"1", "短裝、短報"}, {"2", "退關"}, {"3", "變更報單號碼"},
      {"9", "其他"}, {"A", "其他"}};
  for (const auto& [code, name] : statuses) EXPECT_EQ(ReleaseMStatusName(code), Utf8ToBig5(name)) << code;
  EXPECT_EQ(ShortDutyTaxName("推廣貿易服務費"_b5), "推貿服務費"_b5);
  EXPECT_EQ(ShortDutyTaxName("出口推廣貿易服務費(B)"_b5), "出口推貿服務費"_b5);
  EXPECT_EQ(ShortDutyTaxName("營業稅"_b5), "營業稅"_b5);
}

class NoticeDetailsStoreTest : public test::ReplyStoreTest {
 protected:
  // Fills the number and the reply time itself, so two rows for the same table differ as notices
  // only by the time passed in. All other values go in as text, even amounts such as 1234.5.
  static void Row(const char* table, const std::vector<std::pair<const char*, std::string>>& texts,
                  TDateTime received) {
    Table rows(table);
    rows.Open();
    rows.Append();
    rows.FieldByName("AppNo").SetAsString(test::kDeclNo);
    rows.FieldByName("SendDateTime").SetAsDateTime(received);
    for (const auto& [column, text] : texts) rows.FieldByName(column).SetAsString(text);
    rows.Post();
  }
  // The half day makes it noon. The pane shows it as 115/12/12 12:00, since the year counts from
  // 1911: 2026 - 1911 = 115.
  const TDateTime received = EncodeDate(2026, 12, 12) + 0.5;
};

// The pane shows the notice of the list row's number and reply time, the
// names of its codes, the marks, and only that notice's containers.
TEST_F(NoticeDetailsStoreTest, ReleaseNoticeWithNamesMarksAndContainers) {
  test::AppendCodeRow("VYR2930", "CAR01", "長榮海運"_b5);
  test::AppendCodeRow("VYR25", "1", "已放行"_b5);
  Row("EDIH5204",
      {{"Carrier", "CAR01"}, {"ReleaseStatus", "1"}, {"ReleaseMStatus", "2"}, {"STN", "Y"}, {"EMN", "E"}},
      received);
  // Same number, one day older: a lookup by number alone could pick this carrier and status.
  Row("EDIH5204", {{"Carrier", "OTHER"}, {"ReleaseMStatus", "0"}}, received - 1);
  Row("EDIB5204", {{"Container", "ABCU1234567"}, {"Status", "E"}}, received);
  Row("EDIB5204", {{"Container", "XYZU7654321"}, {"Status", "R"}}, received);
  Row("EDIB5204", {{"Container", "OLDU0000000"}, {"Status", "E"}}, received - 1);

  ReleaseNoticeDetail detail;
  ASSERT_TRUE(ReadReleaseNoticeDetail(test::kDeclNo, received, detail));
  EXPECT_EQ(NoticeDetailText(detail.Fields, "Carrier"), "CAR01");
  EXPECT_EQ(NoticeDetailText(detail.Fields, "CarrierName"), "長榮海運"_b5);
  EXPECT_EQ(NoticeDetailText(detail.Fields, "ReleaseStatusName"), "已放行"_b5);
  EXPECT_EQ(NoticeDetailText(detail.Fields, "LocPosName"), "");
  EXPECT_EQ(NoticeDetailText(detail.Fields, "ReleaseMStatusName"), "退關"_b5);
  EXPECT_EQ(NoticeDetailText(detail.Fields, "SendDateTime"), "115/12/12 12:00");
  // The marks hold different letters, Y and E, and both count as set; the two columns left
  // unfilled read as false.
  EXPECT_TRUE(detail.STNValue);
  EXPECT_FALSE(detail.CPNValue);
  EXPECT_TRUE(detail.EMNValue);
  EXPECT_FALSE(detail.URDValue);
  ASSERT_EQ(detail.Containers.size(), 2u);
  // Status E puts a star behind the container number, status R puts nothing.
  EXPECT_EQ(detail.Containers[0].Container + detail.Containers[0].Inspected, "ABCU1234567*");
  EXPECT_EQ(detail.Containers[1].Container + detail.Containers[1].Inspected, "XYZU7654321");

  // The same detail object is used again, so a reading that finds nothing must also clear the
  // fields of the notice before.
  EXPECT_FALSE(ReadReleaseNoticeDetail(test::kOtherDeclNo, received, detail));
  EXPECT_TRUE(detail.Fields.empty());
}

// The tax lines of the notice with their shortened names; a code without a
// name shows an empty name.
TEST_F(NoticeDetailsStoreTest, DutyNoticeWithReasonAndTaxLines) {
  test::AppendCodeRow("VYR20", "2", "申請繳現"_b5);
  test::AppendCodeRow("VYR19", "B40", "推廣貿易服務費"_b5);
  test::AppendCodeRow("VYR19", "A10", "進口稅"_b5);
  Row("MH5110", {{"IssueReason", "2"}, {"DutyBan", "12345678"}}, received);
  Row("MB5110", {{"TaxCode", "A10"}, {"TaxAmt", "1234.5"}}, received);
  Row("MB5110", {{"TaxCode", "B40"}, {"TaxAmt", "20"}}, received);
  Row("MB5110", {{"TaxCode", "Z99"}, {"TaxAmt", "3"}}, received);
  Row("MB5110", {{"TaxCode", "A10"}, {"TaxAmt", "99"}}, received - 1);

  DutyNoticeDetail detail;
  ASSERT_TRUE(ReadDutyNoticeDetail("", test::kDeclNo, received, detail));
  EXPECT_EQ(NoticeDetailText(detail.Fields, "DutyBan"), "12345678");
  EXPECT_EQ(NoticeDetailText(detail.Fields, "IssueReasonText"), "申請繳現"_b5);
  ASSERT_EQ(detail.TaxLines.size(), 3u);
  EXPECT_EQ(detail.TaxLines[0].TaxText, "進口稅"_b5);
  EXPECT_DOUBLE_EQ(detail.TaxLines[0].TaxAmt, 1234.5);
  EXPECT_EQ(detail.TaxLines[1].TaxText, "推貿服務費"_b5);
  EXPECT_EQ(detail.TaxLines[2].TaxText, "");
  // The number exists, but not with this time, so there is no notice to show.
  EXPECT_FALSE(ReadDutyNoticeDetail("", test::kDeclNo, received + 1, detail));
}

}  // namespace
}  // namespace vyr
