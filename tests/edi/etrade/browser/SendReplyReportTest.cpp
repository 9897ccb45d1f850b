/*
 * Checks the report on sent messages and their replies, from selecting rows to the printed pages.
 * ReadSendReplyReportRows turns a SendReplyReportChoice into the rows of the log, which
 * SendReplyReportRows wraps as a source for the report that BuildSendReplyReport lays out. The
 * fixture fills the log with six messages chosen so that each box of the choice moves at least one
 * of them in or out. The pages are then searched for their texts.
 */
#include "edi/etrade/browser/SendReplyReport.h"

#include <gtest/gtest.h>

#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/report/ReportEngine.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

// One message of the log; Day is the day of December 2026 on which it was sent.
struct LogRow {
  const char* MsgID;
  const char* Customer;
  const char* VANID;
  const char* Result;
  const char* XMode;
  const char* RXMode;
  const char* IsXMLEDI;
  int Day;
};

// Six messages for three customers. M3 is not approved, M4 has platform "4" and M6 has none, so
// the default choice leaves M1, M2 and M5.
class SendReplyReportTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    for (const char* table : {"X000Base", "Customer"}) db->CreateTable(*TableCatalogue().Find(table));
    const LogRow rows[] = {
        {"M1", "C1", "1", "Y", "X101", "X102", "X", 1},  {"M2", "C1", "2", "Y", "N101", "N102", "Y", 2},
        {"M3", "C2", "1", "N", "X301", "X302", "", 3},   {"M4", "C2", "4", "Y", "X301", "0000", "", 4},
        {"M5", "O'K", "1", "Y", "N3AX", "A302", "Y", 5}, {"M6", "C2", "", "Y", "X401", "X402", "", 20},
    };
    Table log("X000Base");
    log.Open();
    for (const LogRow& row : rows) {
      log.Append();
      log.FieldByName("MsgID").SetAsString(row.MsgID);
      log.FieldByName("Customer").SetAsString(row.Customer);
      log.FieldByName("VANID").SetAsString(row.VANID);
      log.FieldByName("Result").SetAsString(row.Result);
      log.FieldByName("XMode").SetAsString(row.XMode);
      log.FieldByName("RXMode").SetAsString(row.RXMode);
      log.FieldByName("IsXMLEDI").SetAsString(row.IsXMLEDI);
      log.FieldByName("SendDate").SetAsDateTime(EncodeDate(2026, 12, row.Day));
      log.FieldByName("SendTime").SetAsDateTime(0.5);
      log.Post();
    }
  }

  // Returns the ids in the order the report would print them, so the expected strings check
  // sorting as well as selection.
  std::string Listed(const SendReplyReportChoice& choice) {
    std::vector<SendLogRow> rows;
    std::string error;
    EXPECT_TRUE(ReadSendReplyReportRows("", choice, rows, &error)) << error;
    std::string ids;
    for (const SendLogRow& row : rows) ids += (ids.empty() ? "" : ",") + row.MsgID;
    return ids;
  }
};

// Each box of the selection narrows the log by bound values only.
TEST_F(SendReplyReportTest, ChoicesSelectRows) {
  using C = SendReplyReportChoice;
  // Each case changes a fresh default choice, so no case depends on another. Rows are sorted by
  // customer first: M6 of 20 December comes before M5 of 5 December because C2 precedes O'K.
  const struct {
    const char* Name;
    void (*Change)(C&);
    const char* Expected;
  } cases[] = {
      {"defaults: approved rows of the reply kinds", [](C&) {}, "M1,M2,M5"},
      {"every platform off: no platform line", [](C& c) { c.PlatformTradeVan = c.PlatformSecondVan = false; },
       "M1,M2,M4,M6,M5"},
      {"proposal platform", [](C& c) { c.PlatformProposals = true; }, "M1,M2,M4,M5"},
      {"not only approved", [](C& c) { c.ApprovedOnly = false; }, "M1,M2,M3,M5"},
      {"customer with a quote", [](C& c) { c.Customer = "O'K"; }, "M5"},
      {"a reply kind left out",
       [](C& c) {
         c.ReplyX402 = false;
         // M6 has no platform and would be missing anyway; with the platform boxes off, its
         // absence is due to the X402 box alone.
         c.PlatformTradeVan = c.PlatformSecondVan = false;
       },
       "M1,M2,M4,M5"},
      {"a sent kind brings it back",
       [](C& c) {
         c.ReplyX402 = false;
         // Sent and reply kinds are alternatives: M6 is listed for its sent kind X401 although its
         // reply kind X402 is switched off.
         c.SentX401 = true;
         c.PlatformTradeVan = c.PlatformSecondVan = false;
       },
       "M1,M2,M4,M6,M5"},
      {"without the single-window kinds", [](C& c) { c.WithSingleWindow = false; }, "M1"},
      {"feed box ignored without the single window",
       [](C& c) {
         c.WithSingleWindow = false;
         c.SentFeed = true;
         // Removes M1, the one row left without the single window, so any row the feed box let in
         // would show.
         c.ReplyX102 = false;
       },
       ""},
      {"days",
       [](C& c) {
         // Both ends are included: M2 was sent on the 2nd and M5 on the 5th. M3 and M4 fall within
         // the days but fail on result and platform.
         c.StartDate = EncodeDate(2026, 12, 2);
         c.EndDate = EncodeDate(2026, 12, 5);
       },
       "M2,M5"},
  };
  for (const auto& c : cases) {
    C choice;
    c.Change(choice);
    EXPECT_EQ(Listed(choice), c.Expected) << c.Name;
  }
  // Sorted by time alone when neither paged nor by customer.
  C byTime;
  byTime.Paged = byTime.ByCustomer = false;
  byTime.ApprovedOnly = false;
  EXPECT_EQ(Listed(byTime), "M1,M2,M3,M5");
  C byCustomer = byTime;
  byCustomer.ByCustomer = true;
  EXPECT_EQ(Listed(byCustomer), "M1,M2,M3,M5");
  // Without the log table the read reports failure; the error text is optional and left out here.
  db->DeleteTable("X000Base");
  std::vector<SendLogRow> none;
  EXPECT_FALSE(ReadSendReplyReportRows("", {}, none));
}

// Only "Y" prints a result, and an unknown platform code prints as it is. The process number
// stands in for a description that is empty or names the X901 fault; otherwise the description
// wins.
TEST(SendReplyReportTextTest, PrintedTexts) {
  EXPECT_EQ(Big5ToUtf8(SendReplyReportResultText("Y")), "核准");
  EXPECT_EQ(SendReplyReportResultText("N"), "");
  EXPECT_EQ(Big5ToUtf8(SendReplyReportPlatformText("4")), "保單");
  EXPECT_EQ(SendReplyReportPlatformText("7"), "7");
  const struct {
    const char* Description;
    const char* ProcessNo;
    const char* Printed;
  } cases[] = {{"note", "", "note"}, {"", "P1", "P1"}, {"fault (X901)", "P1", "P1"}, {"note", "P1", "note"}};
  for (const auto& c : cases) {
    SendLogRow row;
    row.Description = c.Description;
    row.ProcessNo = c.ProcessNo;
    EXPECT_EQ(SendReplyReportDescriptionText(row), c.Printed) << c.Description;
  }
}

// Collects a page's text items in UTF-8 and passes over items of other kinds.
std::vector<std::string> PageTexts(const ReportPage& page) {
  std::vector<std::string> texts;
  for (const PageItem& item : page.Items)
    if (item.Kind == PageItemKind::Text) texts.push_back(Big5ToUtf8(item.Text));
  return texts;
}

// Compares whole items, so "2" is found only where an item is exactly that, not inside a date or
// an id.
bool HasText(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Paged: a page per customer with its own count and the customer's name;
// otherwise one count at the end.
TEST_F(SendReplyReportTest, PagesPerCustomerWithCounts) {
  // Only C1 gets a customer record, so its page shows the name while the page of C2 falls back to
  // the code.
  Table customers("Customer");
  customers.Open();
  customers.Append();
  customers.FieldByName("Code").SetAsString("C1");
  customers.FieldByName("CName").SetAsString("大同公司"_b5);
  customers.Post();
  SendReplyReportChoice choice;
  // Brings in M3, which makes four rows: two for C1 and one each for C2 and O'K.
  choice.ApprovedOnly = false;
  std::vector<SendLogRow> rows;
  ASSERT_TRUE(ReadSendReplyReportRows("", choice, rows));
  FixedCellTextMeasurer measurer;
  {
    Report report = BuildSendReplyReport(true);
    // The report is given the source by address, so the source must stay alive while the pages are
    // prepared.
    RowListSource source = SendReplyReportRows("", rows);
    const ReportDocument document = PrepareReport(report, &source, measurer);
    ASSERT_EQ(document.Pages.size(), 3u);  // C1, C2, O'K
    const std::vector<std::string> first = PageTexts(document.Pages[0]);
    EXPECT_TRUE(HasText(first, "eTrade 傳送及回訊報表"));
    EXPECT_TRUE(HasText(first, "大同公司"));
    EXPECT_TRUE(HasText(first, "核准"));
    EXPECT_TRUE(HasText(first, "2"));  // M1 and M2
    EXPECT_TRUE(HasText(PageTexts(document.Pages[1]), "C2"));
  }
  // The same rows unpaged fit on one page, and the single count is 4, the total over the three
  // customers.
  Report report = BuildSendReplyReport(false);
  RowListSource source = SendReplyReportRows("", rows);
  const ReportDocument document = PrepareReport(report, &source, measurer);
  ASSERT_EQ(document.Pages.size(), 1u);
  const std::vector<std::string> texts = PageTexts(document.Pages[0]);
  EXPECT_TRUE(HasText(texts, "4"));
  EXPECT_TRUE(HasText(texts, "筆資料"));
}

}  // namespace
}  // namespace vyr::test
