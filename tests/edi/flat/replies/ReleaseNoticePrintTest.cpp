/*
 * Checks the printed release notice from its single texts to the finished page. The first tests
 * cover number, quantity, marks and the layout of container lines without a database. The sheet
 * test stores a notice, reads it into a sheet, builds and prepares a report from that sheet, and
 * finally sets the printed mark on the stored row. Texts in the sheet are Big5 and are turned into
 * UTF-8 for comparison.
 */
#include "edi/flat/replies/ReleaseNoticePrint.h"

#include <gtest/gtest.h>

#include "edi/flat/replies/ReplyStoreFixture.h"
#include "platform/report/ReportEngine.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

std::vector<std::string> ReleaseUtf8Lines(const std::vector<std::string>& lines) {
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(Big5ToUtf8(line));
  return out;
}

TEST(ReleaseNoticePrintTest, NumberQuantityAndMarks) {
  EXPECT_EQ(ReleaseNoticeNumberText("AABBCC1234DDDD"), "AA/BB/CC/1234/DDDD");
  // A zero quantity prints nothing unless there is a unit: 0 with CT gives "0 CT". Decimals appear
  // only where there are some, and thousands are separated.
  const struct {
    double Qty;
    const char* Unit;
    const char* Text;
  } quantities[] = {{1234.5, "PKG", "1,234.5 PKG"},
                    {2.5, "", "2.5"},
                    {0, "", ""},
                    {0, "CT", "0 CT"},
                    {1234567, "", "1,234,567"}};
  for (const auto& q : quantities) EXPECT_EQ(ReleaseQtyText(q.Qty, q.Unit), q.Text) << q.Qty;
  std::string remark, codes;
  SplitReleaseText("SEE NOTE[B4]", remark, codes);
  EXPECT_EQ(remark, "SEE NOTE");
  EXPECT_EQ(codes, "B4");
  // The status gives one mark and each character of the codes another: 1 with B4 makes 1, B and 4.
  EXPECT_EQ(ReleaseConditionMarks("1", codes), (std::set<char>{'1', '4', 'B'}));
  // Without a closing bracket the whole text is remark. The codes still hold B4 from the call
  // before, so they must be emptied.
  SplitReleaseText("NO CLOSE [B", remark, codes);
  EXPECT_EQ(remark, "NO CLOSE [B");
  EXPECT_EQ(codes, "");
  EXPECT_TRUE(ReleaseConditionMarks("9", "").empty());  // no mark for 9, and no fault
}

TEST(ReleaseNoticePrintTest, ContainersThreeToALineThenSixInTheSecondArea) {
  const std::vector<ReleaseNoticeContainer> seven = {{"C1", "E"}, {"C2", ""}, {"C3", "R"}, {"C4", ""},
                                                     {"C5", ""},  {"C6", ""}, {"C7", ""}};
  // The remarks already have two lines; the container lines are added behind them.
  std::vector<std::string> remarks = {"NOTE", ""}, second;
  LayOutReleaseContainers(seven, remarks, second);
  // Each number has two columns in front for its mark: the wide star for E, R- for R, else two
  // blanks. With the two-character numbers here and this gap, a new entry starts every 15 columns.
  const std::string gap(11, ' ');
  EXPECT_EQ(ReleaseUtf8Lines(remarks),
            (std::vector<std::string>{"NOTE", "", "＊C1" + gap + "  C2" + gap + "R-C3",
                                      "  C4" + gap + "  C5" + gap + "  C6", "  C7"}));
  EXPECT_TRUE(second.empty());
  // A full remarks area: every further line goes to the second area, six to a line.
  std::vector<std::string> full(19, "x");
  // With 19 lines the remarks area takes no more, so the seven containers become a line of six and
  // a line of one in the second area.
  LayOutReleaseContainers(seven, full, second);
  EXPECT_EQ(full.size(), 19u);
  ASSERT_EQ(second.size(), 2u);
  EXPECT_EQ(second[1], "  C7");
  // Filling up on the way: the line that makes 19 is the last of three.
  std::vector<std::string> almost(17, "x");
  second.clear();
  LayOutReleaseContainers(seven, almost, second);
  EXPECT_EQ(almost.size(), 19u);
  EXPECT_EQ(second, std::vector<std::string>{"  C7"});
}

class ReleaseNoticeSheetTest : public test::ReplyStoreTest {};

TEST_F(ReleaseNoticeSheetTest, ReadsPrintsAndMarksTheNotice) {
  const TDateTime received = EncodeDate(2026, 12, 12) + 0.5;
  Table header("EDIH5204");
  header.Open();
  header.Append();
  header.FieldByName("AppNo").SetAsString(test::kDeclNo);
  header.FieldByName("SendDateTime").SetAsDateTime(received);
  header.FieldByName("RCVRefNo").SetAsString("REF1");
  header.FieldByName("LocPos").SetAsString("2AB1");
  header.FieldByName("Carrier").SetAsString("EVER");
  header.FieldByName("ReleaseDate").SetAsDateTime(EncodeDate(2026, 12, 11) + 0.75);
  header.FieldByName("ReleaseStatus").SetAsString("1");
  // The text splits into the remark HOLD and the codes B and 9. The 9 has no mark, so with status
  // 1 the marks are 1 and B.
  header.FieldByName("ReleaseText").SetAsString("HOLD[B9]");
  header.FieldByName("QTY_R").SetAsFloat(1234.5);
  header.FieldByName("Unit_R").SetAsString("PKG");
  header.FieldByName("Remarks").SetAsString("FIRST\r\nSECOND");
  header.Post();
  Table containers("EDIB5204");
  containers.Open();
  // The second container has the same number and reference but an older time, so it belongs to
  // another notice and must not print.
  for (const auto& [time, container] : {std::pair{received, "TGHU1"}, std::pair{received - 1, "OLD1"}}) {
    containers.Append();
    containers.FieldByName("AppNo").SetAsString(test::kDeclNo);
    containers.FieldByName("SendDateTime").SetAsDateTime(time);
    containers.FieldByName("RCVRefNo").SetAsString("REF1");
    containers.FieldByName("Container").SetAsString(container);
    containers.FieldByName("Status").SetAsString("E");
    containers.Post();
  }
  for (const auto& [table, code, name] :
       {std::tuple{"VYR43", "2AB1", "長榮貨櫃場一號倉庫"}, std::tuple{"VYR2930", "EVER", "長榮海運"}}) {
    Table names(table);
    names.Open();
    names.Append();
    names.FieldByName("Code").SetAsString(code);
    names.FieldByName("CName").SetAsString(Utf8ToBig5(name));
    names.Post();
  }

  ReleaseNoticeSheet sheet;
  // The receiver's reference is part of the key: number and time fit here, yet nothing is read.
  EXPECT_FALSE(ReadReleaseNoticeSheet({test::kDeclNo, received, "OTHER"}, false, sheet));
  const ReleaseNoticeKey key{test::kDeclNo, received, "REF1"};
  ASSERT_TRUE(ReadReleaseNoticeSheet(key, true, sheet));
  EXPECT_EQ(Big5ToUtf8(sheet.Title), "空運出口貨物電腦放行通知");
  // Only the first five of the nine characters of the stored name are shown behind the code.
  EXPECT_EQ(Big5ToUtf8(sheet.StorePlace), "2AB1(長榮貨櫃場)");
  EXPECT_EQ(Big5ToUtf8(sheet.CarrierName), "長榮海運");
  // The 0.75 of the release date is three quarters of a day, that is 18:00.
  EXPECT_EQ(sheet.ReleaseTime, "18:00");
  EXPECT_EQ(sheet.AppNo, "AA/  /BB/1234/5678");
  EXPECT_EQ(sheet.ReleasedQty, "1,234.5 PKG");
  EXPECT_EQ(sheet.HeldQty, "");
  EXPECT_EQ(sheet.Remark, "HOLD");
  EXPECT_EQ(sheet.Marks, (std::set<char>{'1', 'B'}));
  // The line break in the stored remarks makes two lines, and a blank line parts them from the
  // containers.
  EXPECT_EQ(ReleaseUtf8Lines(sheet.RemarkLines),
            (std::vector<std::string>{"FIRST", "SECOND", "", "＊TGHU1"}));

  Report report = BuildReleaseNoticeReport(sheet);
  FixedCellTextMeasurer measurer;
  const ReportDocument document = PrepareReport(report, nullptr, measurer);
  ASSERT_EQ(document.Pages.size(), 1u);
  // Each mark is printed as a V, so the two marks 1 and B must give exactly two such items on the
  // page.
  int ticks = 0;
  bool title = false;
  for (const PageItem& item : document.Pages[0].Items) {
    ticks += item.Text == "V";
    title = title || item.Text == sheet.Title;
  }
  EXPECT_EQ(ticks, 2);
  EXPECT_TRUE(title);

  MarkReleaseNoticePrinted(key);
  EXPECT_EQ(Column("Select * From `EDIH5204`", "Printed"), "T");
}

}  // namespace
}  // namespace vyr
