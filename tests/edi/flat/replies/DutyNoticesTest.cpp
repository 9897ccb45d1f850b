/*
 * Checks how duty notices are read from segment lines and stored in the header table MH5110 and
 * the line table MB5110. DutyFile builds one message file that feeds both the parser test and the
 * store tests, so the numbers they expect rest on its 31 tax lines and on its second notice, which
 * has no declaration number. The store tests write that file through the fixture, read it with
 * ReadDutyNoticeReplies and then look at the rows and the report.
 */
#include "edi/flat/replies/DutyNotices.h"

#include <gtest/gtest.h>

#include "edi/flat/replies/DutyNoticeReplies.h"
#include "edi/flat/replies/ReplyStoreFixture.h"
#include "platform/db/Catalogue.h"
#include "platform/system/DateTime.h"

namespace vyr {
namespace {

using test::kDeclNo;
using test::MessageHead;
using test::Segment;

// The number in each pair is the position of its text in the line. Qualifier 3 marks a tax line
// with its code, and qualifier 4, used without a code, announces the total.
std::string Tax(const char* qualifier, const std::string& code = "") {
  return Segment({{1, "TAX"}, {6, qualifier}, {9, code}});
}
std::string Amount(const char* qualifier, const std::string& amount) {
  return Segment({{1, "MOA"}, {6, qualifier}, {9, amount}});
}

// A duty notice with 31 tax lines (each followed by its amount), then the
// total, and a second notice without a declaration number.
std::vector<std::string> DutyFile() {
  std::vector<std::string> lines = {
      Segment({{1, "UNB"}}),
      MessageHead("D1", "5110"),
      Segment({{1, "BGM"},
               {6, "965"},
               {9, "TAXBILL0001"},
               {44, "166"},
               {47, "1109"},
               {59, "101"},
               {65, "ABT"},
               {68, kDeclNo}}),
      Segment({{1, "NAD"}, {6, "PR"}, {9, "12345678"}, {26, "ID"}, {207, "ACME TRADING"}}),
      Segment({{1, "DTM"}, {6, "151"}, {9, "980512"}}),
      Segment({{1, "DTM"}, {6, "141"}, {9, "130512"}}),
      Segment({{1, "GIS"}, {6, "23"}, {9, "105"}}),
      Segment({{1, "GIS"}, {6, "X2"}, {9, "920"}}),
      Segment({{1, "PAC"}, {6, "12A"}, {23, "CTN"}}),
      Segment({{1, "MOA"}, {6, "5"}, {30, "9"}, {33, "4321"}, {54, "63"}, {57, "7000"}}),
      Amount("161", "555"),  // before any TAX: nothing to attach it to
  };
  // Codes run from 101 to 131 and amounts from 1 to 31, so an amount is its code less 100 and a
  // shift by one line shows at once.
  for (int i = 1; i <= 31; ++i) {
    lines.push_back(Tax("3", std::to_string(100 + i)));
    lines.push_back(Amount("161", std::to_string(i)));
  }
  // The total carries the same MOA 161 as the tax lines; only the TAX 4 before it tells them
  // apart. It also stands behind the 31st line, so it must be read after the line limit is
  // reached.
  lines.push_back(Tax("4"));
  lines.push_back(Amount("161", "9999"));
  lines.push_back(Segment({{1, "UNT"}}));
  lines.push_back(MessageHead("D2", "5111"));
  lines.push_back(Tax("3", "101"));
  lines.push_back(Segment({{1, "UNT"}}));
  return lines;
}

TEST(DutyMessageTest, ReadsTaxLinesTotalsAndPositions) {
  const std::vector<DutyNotice> notices = ParseDutyNoticeMessages(DutyFile());
  ASSERT_EQ(notices.size(), 2u);
  const DutyNotice& n = notices[0];
  EXPECT_EQ(n.AppNo, kDeclNo);
  EXPECT_EQ(n.DutyNo, "TAXBILL0001");
  // The parser keeps the date as text; it becomes a date when the notice is stored. There 1109 is
  // read as year 11, month 09, and gives 1 September 2011.
  EXPECT_EQ(n.EndDate, "1109");
  EXPECT_EQ(n.DutyPayName, "ACME TRADING");
  EXPECT_EQ(n.IE, "I");
  EXPECT_EQ(n.IssueReason, "2");
  // This MOA segment holds several values: the 7000 at position 57 follows the 63 at position 54.
  EXPECT_EQ(n.FOBPrice, "7000");
  EXPECT_EQ(n.TaxTot, "9999") << "MOA 161 after TAX 4 is the total";
  ASSERT_EQ(n.TaxLines.size(), kMaxDutyTaxLines);
  EXPECT_EQ(n.TaxLines.front().TaxCode, "101");
  EXPECT_EQ(n.TaxLines.front().Amount, "1") << "the amount before the first TAX is not the first line's";
  EXPECT_EQ(n.TaxLines.back().TaxCode, "130");
  EXPECT_EQ(n.TaxLines.back().Amount, "30") << "the 31st line's amount is dropped with it";
  // The parser returns a notice without a number; it is the storing step that leaves it out.
  EXPECT_TRUE(notices[1].AppNo.empty());
  // The kind in the message head decides: a 5204 message yields no duty notice even with a TAX
  // segment in it.
  EXPECT_TRUE(ParseDutyNoticeMessages({MessageHead("R1", "5204"), Tax("3", "101")}).empty());
}

// With qualifier 965 the bill number comes from position 9, as in DutyFile. With 380 the text
// there is passed over and position 50 counts.
TEST(DutyMessageTest, OtherBgmQualifiersNameTheBillElsewhere) {
  const DutyNotice n = ParseDutyNoticeMessage(
      {MessageHead("D1", "5110"), Segment({{1, "BGM"}, {6, "380"}, {9, "IGNORED"}, {50, "BILL2"}})}, 0);
  EXPECT_EQ(n.DutyNo, "BILL2");
}

class DutyNoticeRepliesTest : public test::ReplyStoreTest {};

TEST_F(DutyNoticeRepliesTest, StoresOnceKeepsThePrintedMarkAndReplacesTheTaxLines) {
  const std::string file = WriteReply("D1.EDI", DutyFile());
  ReplyReadReport report;
  EXPECT_EQ(ReadDutyNoticeReplies(file, report), 1) << "the notice without a number is not stored";
  EXPECT_EQ(Count("MH5110"), 1);
  EXPECT_EQ(Count("MB5110"), 30);
  Table header("MH5110");
  header.Open();
  EXPECT_DOUBLE_EQ(header.FieldByName("EndDate").AsDateTime(), EncodeDate(2011, 9, 1));
  // Two-digit years fall on both sides of the century: 980512 becomes 1998, and 130512 in the next
  // check becomes 2013.
  EXPECT_DOUBLE_EQ(header.FieldByName("ImportDate").AsDateTime(), EncodeDate(1998, 5, 12));
  EXPECT_DOUBLE_EQ(header.FieldByName("ExportDate").AsDateTime(), EncodeDate(2013, 5, 12));
  EXPECT_EQ(header.FieldByName("Qty").AsInteger(), 0) << "12A is not a whole number";
  EXPECT_EQ(header.FieldByName("TaxTot").AsFloat(), 9999);
  EXPECT_FALSE(header.FieldByName("Printed").AsBoolean());
  // Sets the mark by hand, so that the second reading meets a row that differs from what the file
  // would write.
  header.Edit();
  header.FieldByName("Printed").SetAsBoolean(true);
  header.Post();
  header.Close();

  // The notice counts as stored again, although its header row is already there and no second one
  // appears.
  EXPECT_EQ(ReadDutyNoticeReplies(file, report), 1);
  EXPECT_EQ(report.Failed, 0);
  EXPECT_EQ(Count("MH5110"), 1);
  EXPECT_EQ(Count("MB5110"), 30) << "a notice read again replaces its lines";
  header.Open();
  EXPECT_TRUE(header.FieldByName("Printed").AsBoolean()) << "the printed mark survives a second reading";
  EXPECT_EQ(std::stod(Column("Select * From `MB5110` Where `TaxCode` = '130'", "TaxAmt")), 30);
}

TEST_F(DutyNoticeRepliesTest, ARefusedRowIsReportedAndTheOtherRowsAreStillWritten) {
  struct Case {
    const char* table;  // the table that demands a column the reader does not fill
    int stored, headers, lines;
    std::size_t messages;
  };
  // Failed counts notices, Messages counts refused rows. With MB5110 refusing, the header is
  // stored, so nothing failed, yet 30 messages arise. With MH5110 refusing, the one notice fails
  // with one message and its 30 lines are still written.
  const Case cases[] = {{"MB5110", 1, 1, 0, 30}, {"MH5110", 0, 0, 30, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    for (const char* name : {"MH5110", "MB5110"}) {
      // A copy of the definition, so the extra column does not get into the catalogue. Both tables
      // are made anew for each case, which also clears the rows of the case before.
      TableDef def = *TableCatalogue().Find(name);
      if (std::string(name) == c.table) def.Field("Checked", FieldKind::String, 1, true);
      db->DeleteTable(name);
      db->CreateTable(def);
    }
    ReplyReadReport report;
    EXPECT_EQ(ReadDutyNoticeReplies(WriteReply("D2.EDI", DutyFile()), report), c.stored);
    EXPECT_EQ(report.Failed, 1 - c.stored);
    EXPECT_EQ(report.Messages.size(), c.messages);
    EXPECT_EQ(Count("MH5110"), c.headers);
    EXPECT_EQ(Count("MB5110"), c.lines);
  }
}

}  // namespace
}  // namespace vyr
