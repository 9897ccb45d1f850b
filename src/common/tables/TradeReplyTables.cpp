/*
 * Builds the definitions of the X and XS reply tables, with the code lists that go with them, and
 * adds them to the caller's catalogue. The reply tables start in TradeReplyTable, which sets MsgID
 * and SNo with the ByReading index and takes the text columns as a list; dates, numbers and memos
 * are added afterwards by the single builders. ItemRows and ErrorReportRows sit on top of it for
 * detail tables. The code lists are built without it, since they belong to no message and are
 * looked up by Code and XMode.
 */
#include "common/tables/TradeReplyTables.h"

#include <initializer_list>
#include <string>
#include <utility>

#include "platform/db/Catalogue.h"

namespace vyr {

namespace {

using K = FieldKind;

// A reply table with its key columns; text columns of the given widths
// follow.
TableDef TradeReplyTable(const char* name, std::initializer_list<std::pair<const char*, int>> texts) {
  // An entry such as {"ErrorCode", 10} becomes a text column ErrorCode of width 10, so X901_2nd
  // ends up with MsgID, SNo and ErrorCode. An empty list leaves the two key columns alone, for
  // callers that add typed columns themselves. The list must not name MsgID or SNo again.
  TableDef def;
  def.Name = name;
  def.Field("MsgID", K::String, 20).Field("SNo", K::String, 10);
  for (const auto& [column, width] : texts) def.Field(column, K::String, width);
  def.Index("ByReading", "MsgID;SNo");
  return def;
}

// Where the read reply was filed: a folder as wide as the file registry's.
void ReplyFileColumns(TableDef& def) {
  // Folder and name are kept in two columns, so the full path has to be put together from both.
  // Tables built without this call, such as X202Base and X802Base, do not record the file in these
  // columns.
  def.Field("XMLFilePath", K::String, 255).Field("XMLFileName", K::String, 100);
}

TableDef CertificateReplyBase() {
  TableDef def = TradeReplyTable("X102Base", {{"ProcessingNo", 20},
                                              {"CertificateNo", 20},
                                              {"ValidationCode", 8},
                                              {"CertificateType", 10},
                                              {"ErrorCode", 10},
                                              {"Result", 2},
                                              {"Remarks", 80},
                                              {"Authority", 20},
                                              {"IsXMLEDI", 1},
                                              {"OPName", 10}});
  // The typed columns cannot go into the list above, which makes text columns only.
  def.Field("AppDate", K::Date).Field("LastRCVTime", K::DateTime);
  ReplyFileColumns(def);
  return def;
}

TableDef PermitReplyBase() {
  // MessageID is a text column of the reply itself, 35 wide, and stands beside the key column
  // MsgID, which is 20 wide; the two must not be mixed up in a query.
  TableDef def = TradeReplyTable("X202Base", {{"MessageID", 35},
                                              {"ProcessingNo", 20},
                                              {"CertificateNumber", 35},
                                              {"ResultCode", 4},
                                              {"SpecialCondition1", 255},
                                              {"SpecialCondition2", 255},
                                              {"DOCType", 10},
                                              {"MessageFunction", 3},
                                              {"AgentCode", 20},
                                              {"ApplicantCode", 20},
                                              {"Remarks", 255}});
  def.Field("IssuedDate", K::Date)
      .Field("ExpDate", K::Date)
      .Field("ApplicationDate", K::Date)
      .Field("ApplicationTime", K::Time)
      .Field("DepDate", K::Date);
  return def;
}

TableDef QuarantineReplyBase() {
  TableDef def = TradeReplyTable("X402Base", {{"AppNo", 20},
                                              {"ProcessingNo", 20},
                                              {"TransportType", 2},
                                              {"ApplicationNo", 20},
                                              {"Result", 2},
                                              {"ApplicationType", 4},
                                              {"Department", 20},
                                              {"SegmentNo", 10},
                                              {"BoxNumber", 20}});
  def.Field("ApplicationDate", K::Date);
  ReplyFileColumns(def);
  return def;
}

// Detail rows for goods items: the reply's key, the item number and at most one text column. A
// null text means no such column, and width is then ignored, as in the call for X402_2nd with
// nullptr and 0. ItemNo is not part of the ByReading index, so a lookup by that index finds all
// item rows of a reading together.
TableDef ItemRows(const char* name, const char* text, int width) {
  TableDef def = TradeReplyTable(name, {});
  def.Field("ItemNo", K::Integer);
  if (text) def.Field(text, K::String, width);
  return def;
}

// The notices: their answer date and time, the application type and the
// kind of message answered.
TableDef NoticeReplyBase(const char* name) {
  // X901Base and X902Base share this one layout, so a column added or widened here changes both
  // tables.
  TableDef def = TradeReplyTable(
      name, {{"AppNo", 20},          {"ApplicationType", 4},   {"ProcessingNo", 20},    {"OMode", 4},
             {"MessageFunction", 3}, {"ImportExport", 1},      {"ApplicantCode", 20},   {"ApplicationNo", 20},
             {"AgentCode", 20},      {"PaymentNo", 20},        {"SamplingPeriod", 1},   {"Remarks", 255},
             {"BoxNumber", 20},      {"Description", 255},     {"BranchOffice", 20},    {"Authority", 20},
             {"Accepted", 1},        {"ApplicationStatus", 4}, {"NotificationCode", 4}, {"Approval", 1},
             {"Inspection", 1}});
  def.Field("ResponseDate", K::Date)
      .Field("ResponseTime", K::Time)
      .Field("ProcessingDate", K::Date)
      .Field("ProcessingTime", K::Time)
      .Field("SamplingDate", K::Date)
      .Field("PaymentFee", K::Float);
  ReplyFileColumns(def);
  return def;
}

TableDef FormatErrorReplyBase() {
  // The file is held in a single XMLFile column of 255, unlike the tables that use
  // ReplyFileColumns. MsgCreateTime is text of 30 and not a date column, so it sorts and compares
  // as text.
  TableDef def = TradeReplyTable("X903Base", {{"GoodsAppNo", 20},
                                              {"OrgMsgType", 8},
                                              {"MsgCreateTime", 30},
                                              {"XMLFile", 255},
                                              {"SenderMsgID", 40},
                                              {"OrgMsgUUID", 40},
                                              {"FromParty", 20}});
  return def;
}

TableDef FormatErrorRows() {
  // SEQ numbers the errors as a plain column; the index still covers only MsgID and SNo, so
  // reading the errors in order needs a sort on SEQ.
  TableDef def = TradeReplyTable("X903_2nd", {});
  def.Field("SEQ", K::Integer).Field("ErrorType", K::String, 20).Field("Description", K::String, 255);
  return def;
}

// Inspection and X601 replies: their sending date and time.
TableDef InspectionReplyBase(const char* name) {
  // Serves X302Base and X602Base, whose names are put together in the loop of
  // RegisterTradeReplyTables; a change here reaches both.
  TableDef def = TradeReplyTable(name, {{"AppNo", 20},
                                        {"Result", 2},
                                        {"CertificateNo", 35},
                                        {"MessageFunction", 3},
                                        {"SamplingPeriod", 1},
                                        {"Remarks", 255}});
  def.Field("SendingDate", K::Date)
      .Field("SendingTime", K::Time)
      .Field("PaymentFee", K::Float)
      .Field("SamplingDate", K::Date);
  return def;
}

TableDef X501ReplyBase() {
  // The table defined here is X502Base, the head to X502_2nd and X502_3rd.
  TableDef def = TradeReplyTable("X502Base", {{"CertificateNo", 35},
                                              {"CustomMessageID", 35},
                                              {"ProcessingNo", 20},
                                              {"ApplicantCode", 20},
                                              {"Authority", 20},
                                              {"BranchCode", 10},
                                              {"DOCType", 10},
                                              {"Description", 255},
                                              {"MessageFunction", 3},
                                              {"PartialImport", 1}});
  def.Field("ExpiredDate", K::Date)
      .Field("IssuedDate", K::Date)
      .Field("ReplyDate", K::Date)
      .Field("ReplyTime", K::Time)
      .Field("StartDate", K::Date);
  return def;
}

TableDef X501ApprovedRows() {
  // ItemRows supplies the keys, ItemNo and CCCode; the quantity and its unit are added to the
  // finished definition.
  TableDef def = ItemRows("X502_3rd", "CCCode", 20);
  def.Field("ApprovedQTY", K::Float).Field("QTYUnit", K::String, 10);
  return def;
}

TableDef CrossCheckReplyBase() {
  // CertificateItemNo is text of width 10 here but an integer in X802_3rd, so comparing the two
  // needs a conversion.
  TableDef def = TradeReplyTable("X802Base", {{"AppNo", 20},
                                              {"ErrorCode", 10},
                                              {"MessageID", 35},
                                              {"CertificateNo", 35},
                                              {"CertificateItemNo", 10},
                                              {"CopyCode", 10},
                                              {"ErrorCodeDescription", 255},
                                              {"MessageFunction", 3}});
  def.Field("VerifiedQuantity", K::Float);
  return def;
}

TableDef CrossCheckDetailRows() {
  // ItemRows takes just one text column, so CertificateID goes in through the call and the other
  // columns follow by Field.
  TableDef def = ItemRows("X802_3rd", "CertificateID", 10);
  def.Field("CertificateNo", K::String, 35)
      .Field("ErrorCodeDescription", K::String, 255)
      .Field("CertificateItemNo", K::Integer)
      .Field("VerifiedQuantity", K::Float);
  return def;
}

// The processing notice with error reports and the state notice of the
// second format: no file columns.
TableDef NoticeReplyHead(const char* name) {
  TableDef def =
      TradeReplyTable(name, {{"AppNo", 20}, {"ApplicationType", 5}, {"ProcessingNo", 20}, {"OMode", 4}});
  def.Field("ResponseDate", K::Date).Field("ResponseTime", K::Time);
  return def;
}

// The flags choose the levels a row is numbered by. With item only, a row has ItemNo and
// GoodsItemNo; with report only, it has SEQ; with both, it is one report of one goods item. The
// caller adds the columns for the content, if there is any.
TableDef ErrorReportRows(const char* name, bool item, bool report) {
  TableDef def = TradeReplyTable(name, {});
  if (item) def.Field("ItemNo", K::Integer).Field("GoodsItemNo", K::Integer);
  if (report) def.Field("SEQ", K::Integer);
  return def;
}

// The insurer's acknowledgement of a proposal.
TableDef InsuranceAcknowledgement() {
  TableDef def = TradeReplyTable(
      "XS01Base", {{"SenderID", 20}, {"ReceiverID", 20}, {"Ack", 10}, {"Remark", 255}, {"IsXMLEDI", 1}});
  def.Field("MessageDate", K::Date).Field("MessageTime", K::Time);
  ReplyFileColumns(def);
  return def;
}

// The insurer's policy for a proposal (or its processing state), with the
// policy and receipt documents that came with it.
TableDef InsurancePolicy() {
  // PremiumNo is 14 wide, and the amounts are numeric columns, kept with their currency code and
  // exchange rate in the same row.
  TableDef def = TradeReplyTable("XS02Base", {{"PremiumNo", 14}, {"CurrencyCode", 3}, {"IsXMLEDI", 1}});
  def.Field("MessageDate", K::Date)
      .Field("MessageTime", K::Time)
      .Field("PremiumAmount", K::Float)
      .Field("ExchangeRate", K::Float)
      .Field("IssureDate", K::Date)
      .Field("ResponseRemark", K::Memo);
  ReplyFileColumns(def);
  // The two document columns hold names of up to 100 characters and have no folder column of their
  // own; the only folder in the row is XMLFilePath.
  def.Field("PDFFileName", K::String, 100).Field("PDFFileName2", K::String, 100);
  return def;
}

// The kind of message sent for an application type.
TableDef ApplicationTypeModes() {
  TableDef def;
  def.Name = "X901_4";
  // One Code may have several rows with different XMode values, which is why the index covers both
  // columns. No primary key is declared, so nothing in this definition rules out a repeated pair.
  def.Field("Code", K::String, 4).Field("XMode", K::String, 4).Field("Description", K::String, 40);
  def.Index("ByCode", "Code;XMode");
  return def;
}

// The code lists the notice replies are worded from: the issuing authority
// (X901_3), the error reasons (X901_5) and the states of a reported data tag
// (X901_7). A code may mean another thing for another kind of message, so the
// kind of the message replied to stands beside it.
TableDef NoticeReplyCodes(const char* name) {
  TableDef def;
  def.Name = name;
  // Has the same three columns as X901_4 but wider: Code is 10 against 4 and Description 255
  // against 40, so that table cannot simply be built by this function without changing its widths.
  def.Field("Code", K::String, 10).Field("XMode", K::String, 4).Field("Description", K::String, 255);
  def.Index("ByCode", "Code;XMode");
  return def;
}

}  // namespace

void RegisterTradeReplyTables(Catalogue& catalogue) {
  catalogue.Add(CertificateReplyBase());
  catalogue.Add(PermitReplyBase());
  catalogue.Add(QuarantineReplyBase());
  // The three item tables of X402 differ only in their text column: none, an error code, or a
  // description.
  catalogue.Add(ItemRows("X402_2nd", nullptr, 0));
  catalogue.Add(ItemRows("X402_3rd", "ErrorCode", 10));
  catalogue.Add(ItemRows("X402_4th", "Description", 255));
  catalogue.Add(NoticeReplyBase("X901Base"));
  catalogue.Add(TradeReplyTable("X901_2nd", {{"ErrorCode", 10}}));
  catalogue.Add(ItemRows("X901_3rd", "Description", 255));
  catalogue.Add(ItemRows("X901_4th", "ErrorCode", 10));
  catalogue.Add(TradeReplyTable("X901_5th", {{"AppNo", 20}}));
  catalogue.Add(NoticeReplyBase("X902Base"));
  catalogue.Add(FormatErrorReplyBase());
  catalogue.Add(FormatErrorRows());
  catalogue.Add(InsurancePolicy());
  catalogue.Add(ApplicationTypeModes());
  // X901_3 and X901_5 are code lists, while X901_3rd and X901_5th above hold rows of a reply; the
  // same goes for X901_4 and X901_4th. The suffix is all that separates the names, so a slip there
  // reaches an existing table with other columns.
  for (const char* codes : {"X901_3", "X901_5", "X901_7"}) catalogue.Add(NoticeReplyCodes(codes));
  // Each kind yields a base table, a list of error codes and bare item rows: X302Base, X302_2nd
  // and X302_3rd, then the same for X602. The joined names are temporaries that last until the end
  // of their own statement, long enough for the builder to use the pointer.
  for (const char* kind : {"X302", "X602"}) {
    const std::string name = kind;
    catalogue.Add(InspectionReplyBase((name + "Base").c_str()));
    catalogue.Add(TradeReplyTable((name + "_2nd").c_str(), {{"ErrorCode", 10}}));
    catalogue.Add(ItemRows((name + "_3rd").c_str(), nullptr, 0));
  }
  catalogue.Add(X501ReplyBase());
  catalogue.Add(TradeReplyTable("X502_2nd", {{"ResultCode", 10}}));
  catalogue.Add(X501ApprovedRows());
  catalogue.Add(NoticeReplyHead("X901A1st"));
  catalogue.Add(NoticeReplyHead("X902A1st"));
  // The reports come in two levels. X901A2nd holds the reports on the whole application and
  // X901A3rd their error codes; X901A4th lists the goods items, X901A5th their reports and
  // X901A6th the error codes of those. SEQ stands in both tables of a level, and on the item level
  // ItemNo and GoodsItemNo do too, so codes can be matched to their report.
  TableDef reports = ErrorReportRows("X901A2nd", false, true);
  reports.Field("Tags", K::String, 255).Field("Description", K::String, 255);
  catalogue.Add(reports);
  catalogue.Add(ErrorReportRows("X901A3rd", false, true).Field("ErrCode", K::String, 10));
  catalogue.Add(ErrorReportRows("X901A4th", true, false));
  TableDef itemReports = ErrorReportRows("X901A5th", true, true);
  itemReports.Field("Tags", K::String, 255).Field("Description", K::String, 255);
  catalogue.Add(itemReports);
  catalogue.Add(ErrorReportRows("X901A6th", true, true).Field("ErrCode", K::String, 10));
  catalogue.Add(CrossCheckReplyBase());
  catalogue.Add(InsuranceAcknowledgement());
  // The reply-level error codes take the plain list form, while X802_4th below adds ItemNo to hold
  // the codes of single items.
  catalogue.Add(TradeReplyTable("X802_2nd", {{"ErrorCode", 10}}));
  catalogue.Add(CrossCheckDetailRows());
  catalogue.Add(ItemRows("X802_4th", "ErrorCode", 10));
}

}  // namespace vyr
