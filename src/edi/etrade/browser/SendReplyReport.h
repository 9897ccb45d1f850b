// The send and reply report of the trade-facilitation log: the choice of
// customer, days, platforms and kinds made in its selection form, the bound
// condition list and order it gives, the rows it reads, their printed texts
// and the A4 page model with one group (and page) per customer.
#pragma once

#include <string>
#include <vector>

#include "common/db/SqlConditionList.h"
#include "edi/etrade/browser/SendLogQuery.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"
#include "platform/system/DateTime.h"

namespace vyr {

// What the selection form chose. An empty customer is every customer; a
// date of 0 is not set. The sent kinds start unchecked, the reply kinds
// checked.
struct SendReplyReportChoice {
  std::string Customer;
  TDateTime StartDate = 0, EndDate = 0;
  // The platforms "關貿", "汎宇" and "要保書".
  bool PlatformTradeVan = true, PlatformSecondVan = true, PlatformProposals = false;
  bool ApprovedOnly = true;
  // "含單一窗口及貿易便捷化平台": the single-window kinds count beside the
  // trade-facilitation ones, and single-window rows are listed.
  bool WithSingleWindow = true;
  bool SentX101 = false, SentX201 = false, SentX301 = false, SentFeed = false, SentWine = false;
  bool SentX401 = false, SentX601 = false, SentN603 = false, SentProposal = false;
  bool ReplyX102 = true, ReplyX202 = true, ReplyX302 = true, ReplyFeed = true, ReplyWine = true;
  bool ReplyX402 = true, ReplyX602 = true, ReplyXS02 = true;
  // "分頁": one page per customer with its count; otherwise one count at the end.
  bool Paged = true;
  bool ByCustomer = true;
};

// The conditions of the report's query on X000Base; hasIsXMLEDI leaves the
// single-window rows out unless they were asked for.
SqlConditionList SendReplyReportConditions(const SendReplyReportChoice& choice, bool hasIsXMLEDI);
// "Order By ...": by customer when paged or sorted by customer, then by time.
std::string SendReplyReportOrderLine(const SendReplyReportChoice& choice);

// The rows of the report from the database ("" the main database); false
// with the reason in error when the log cannot be read.
bool ReadSendReplyReportRows(const std::string& database, const SendReplyReportChoice& choice,
                             std::vector<SendLogRow>& rows, std::string* error = nullptr);

// Printed texts: "核准" for an approved row; the platform's name ("關貿",
// "汎宇", "園區", "保單") or the stored value; the description, or the
// receipt number when the description is empty or is a notice's "(X901)".
std::string SendReplyReportResultText(const std::string& result);
std::string SendReplyReportPlatformText(const std::string& vanId);
std::string SendReplyReportDescriptionText(const SendLogRow& row);

// The printed rows; the customer's name comes from table Customer when it
// has a row with a name, else its code stays (Customer keeps the code for
// the grouping).
RowListSource SendReplyReportRows(const std::string& database, const std::vector<SendLogRow>& rows);

// The report on A4 portrait: the page header with title, date, page number
// and column heads; one line a row; per customer a group with its count on
// a page of its own when paged, one count at the end otherwise.
Report BuildSendReplyReport(bool paged);

}  // namespace vyr
