/*
 * Selects, reads and lays out the rows of a printed report on table X000Base. The choice becomes
 * bound conditions and an order line, the query fills SendLogRow records, and SendReplyReportRows
 * turns those into a source of ready texts. BuildSendReplyReport makes the page separately and
 * meets that source through column names alone, so a column renamed on one side must be renamed on
 * the other. The paged argument has to agree with the Paged choice used for reading, because the
 * customer groups rely on the row order.
 */
#include "edi/etrade/browser/SendReplyReport.h"

#include <map>

#include "common/dates/DateFormats.h"
#include "common/db/SqlTexts.h"
#include "common/printing/ReportPaper.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// "(`column` in (:p0, :p1 ...))" with every kind bound.
std::string KindListCondition(const char* column, const char* prefix, const std::vector<std::string>& kinds,
                              SqlConditionList& list) {
  // Placeholder and value are made in the same pass, so they cannot drift apart: prefix "iVan"
  // with kinds "0" and "1" gives "(`VANID` in (:iVan0, :iVan1))" and binds both. An empty list
  // would give "in ()", which is not valid SQL, so callers pass at least one kind. The column goes
  // into the text as it is and must be a constant.
  std::string names;
  for (std::size_t i = 0; i < kinds.size(); ++i) {
    const std::string name = prefix + std::to_string(i);
    names += (i ? ", :" : ":") + name;
    list.Bind(name, kinds[i]);
  }
  return std::string("(`") + column + "` in (" + names + "))";
}

// Lists the XMode values of the checked boxes. With SentX101 checked the result is "X101" and
// "N101" when the single window counts, and "X101" alone when it does not; SentFeed then adds
// nothing. The list may be empty, which SendReplyReportConditions tests for.
std::vector<std::string> SentReportKinds(const SendReplyReportChoice& c) {
  const bool sw = c.WithSingleWindow;
  const struct {
    bool Checked;
    const char* Kind;
    const char* SingleWindowKind;  // also counts with the single-window kinds
    bool SingleWindowOnly;
  } boxes[] = {
      {c.SentX101, "X101", "N101", false}, {c.SentX201, "X201", "N201", false},
      {c.SentX301, "X301", "N301", false}, {c.SentFeed, "N3AX", nullptr, true},
      {c.SentWine, "N3DN", nullptr, true}, {c.SentX401, "X401", "N401", false},
      {c.SentX601, "X601", "N601", false}, {c.SentN603, "N603", nullptr, true},
  };
  std::vector<std::string> kinds;
  for (const auto& box : boxes) {
    if (!box.Checked || (box.SingleWindowOnly && !sw)) continue;
    kinds.push_back(box.Kind);
    if (sw && box.SingleWindowKind) kinds.push_back(box.SingleWindowKind);
  }
  // This kind is Big5 text, so it stays out of the table of plain literals; it counts with or
  // without the single window.
  if (c.SentProposal) kinds.push_back("保單"_b5);
  return kinds;
}

std::vector<std::string> ReplyReportKinds(const SendReplyReportChoice& c) {
  const bool sw = c.WithSingleWindow;
  const struct {
    bool Checked;
    const char* Kind;
    const char* SingleWindowKind;
    bool SingleWindowOnly;
  } boxes[] = {
      {c.ReplyX102, "X102", "N102", false}, {c.ReplyX202, "X202", "N202", false},
      {c.ReplyX302, "X302", "N302", false}, {c.ReplyFeed, "A302", nullptr, true},
      {c.ReplyWine, "D302", nullptr, true}, {c.ReplyX402, "X402", "N402", false},
      {c.ReplyX602, "X602", "N602", false},
  };
  // "0000" goes in whatever is checked. It keeps the list from being empty, so the condition built
  // from it stays valid SQL, and rows with that RXMode pass even with every reply box cleared.
  std::vector<std::string> kinds = {"0000"};
  for (const auto& box : boxes) {
    if (!box.Checked || (box.SingleWindowOnly && !sw)) continue;
    kinds.push_back(box.Kind);
    if (sw && box.SingleWindowKind) kinds.push_back(box.SingleWindowKind);
  }
  if (c.ReplyXS02) kinds.push_back("XS02");
  return kinds;
}

// A column the table lacks reads as empty text instead of failing, so tables with fewer columns
// can still be reported.
std::string ReportRowText(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field ? field->AsString() : std::string();
}

// A missing column and a null both give 0, which SendReplyReportRows takes as no date and prints
// as nothing.
TDateTime ReportRowTime(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field && !field->IsNull() ? field->AsDateTime() : 0;
}

// Reads the whole table once, so that each printed row costs a map lookup and not a query. Should
// a code occur twice, the later row's name wins.
std::map<std::string, std::string> CustomerNames(const std::string& database) {
  std::map<std::string, std::string> names;
  try {
    Query customers(database);
    customers.SetSQL("Select `Code`, `CName` From `Customer`");
    customers.Open();
    for (customers.First(); !customers.Eof(); customers.Next())
      names[customers.Fields(0).AsString()] = customers.Fields(1).AsString();
  } catch (const DbError&) {
    // Clearing also drops names read before the failure, so a report does not mix names and codes
    // by chance.
    names.clear();  // no customer table: the codes print
  }
  return names;
}

ReportComponent ReportLabel(const char* name, const std::string& caption, double left, double top,
                            double size = 9) {
  ReportComponent label;
  label.Name = name;
  label.Kind = ComponentKind::Label;
  label.Caption = caption;
  label.Left = left;
  label.Top = top;
  label.Font = {"細明體"_b5, size};
  return label;
}

// One column of the detail line. Its top of 0.5 and height of 4 end at 4.5, inside the 5 mm band;
// AutoSize is off so that the given width holds.
ReportComponent ReportColumn(const char* name, const char* field, double left, double width) {
  ReportComponent data;
  data.Name = name;
  data.Kind = ComponentKind::DataText;
  data.DataField = field;
  data.Left = left;
  data.Top = 0.5;
  data.Width = width;
  data.Height = 4;
  data.AutoSize = false;
  data.Font = {"細明體"_b5, 8};
  return data;
}

// "合計：" n "筆資料" for the rows counted since the last print.
void AddRowCount(ReportBand& band, const char* prefix, bool reset) {
  // The prefix keeps component names distinct between the two bands that use this:
  // "GroupCountQRExpr" in one, "SummaryCountQRExpr" in the other.
  const std::string name(prefix);
  band.Add(ReportLabel((name + "TitleQRLabel").c_str(), "合計："_b5, 10, 1.5));
  ReportComponent count;
  count.Name = name + "CountQRExpr";
  count.Kind = ComponentKind::Expression;
  count.Expression = "Count";
  // With the reset, customers of 3 and 2 rows print 3 and then 2; without it the count runs on to
  // the end and prints 5.
  count.ResetAfterPrint = reset;
  count.Left = 22;
  count.Top = 1.5;
  count.Width = 15;
  count.Height = 4;
  count.AutoSize = false;
  count.Alignment = TextAlignment::Right;
  count.Font = {"細明體"_b5, 9};
  band.Add(count);
  band.Add(ReportLabel((name + "UnitQRLabel").c_str(), "筆資料"_b5, 38, 1.5));
  band.Frame.Top = true;
}

}  // namespace

// Builds the conditions as text with named parameters; every value the user chose is bound, not
// written into the SQL. Fields left empty or 0 add no condition.
SqlConditionList SendReplyReportConditions(const SendReplyReportChoice& choice, bool hasIsXMLEDI) {
  SqlConditionList list;
  if (!choice.Customer.empty()) {
    list.Add("(`Customer` = :iCustomer)");
    list.Bind("iCustomer", choice.Customer);
  }
  // Both ends are inclusive and independent, so one date alone gives a range open on the other
  // side.
  if (choice.StartDate != 0) {
    list.Add("(`SendDate` >= :iSDate)");
    list.Bind("iSDate", SQLDateValue(choice.StartDate));
  }
  if (choice.EndDate != 0) {
    list.Add("(`SendDate` <= :iEDate)");
    list.Bind("iEDate", SQLDateValue(choice.EndDate));
  }
  const std::pair<bool, const char*> platforms[] = {
      {choice.PlatformTradeVan, "1"}, {choice.PlatformSecondVan, "2"}, {choice.PlatformProposals, "4"}};
  std::vector<std::string> vanIds;
  for (const auto& [checked, vanId] : platforms)
    if (checked) vanIds.push_back(vanId);
  // With no platform checked there is no condition on VANID at all, so rows of every platform are
  // listed. The default choice binds "0", "1" and "2".
  if (!vanIds.empty()) {
    // "0" rows were sent before the platform was recorded; they always count.
    vanIds.insert(vanIds.begin(), "0");
    list.Add(KindListCondition("VANID", "iVan", vanIds, list));
  }
  if (choice.ApprovedOnly) {
    list.Add("(`Result` = :iResult)");
    list.Bind("iResult", "Y");
  }
  const std::vector<std::string> sent = SentReportKinds(choice);
  // Built once and used in either branch below, because the call also binds its parameters into
  // the list.
  const std::string replied = KindListCondition("RXMode", "iReply", ReplyReportKinds(choice), list);
  // The two kind lists are alternatives: a row passes by its own kind or by the kind of its reply.
  // The outer brackets keep the "or" together as one condition beside the others. Without sent
  // kinds that half is left out, since it would be an empty "in ()".
  if (sent.empty())
    list.Add(replied);
  else
    list.Add("(" + KindListCondition("XMode", "iSent", sent, list) + " or " + replied + ")");
  // In SQL a null compared with 'Y' is neither true nor false, so the separate Null test is what
  // keeps rows without a value. The column is named only when the table has it; otherwise the
  // whole query would fail.
  if (!choice.WithSingleWindow && hasIsXMLEDI) list.Add("((`IsXMLEDI` <> 'Y') or (`IsXMLEDI` is Null))");
  return list;
}

// Paging forces the customer order even when ByCustomer is off. The group band breaks when the
// Customer value changes, so a customer's rows must lie together or that customer would get
// several groups and counts.
std::string SendReplyReportOrderLine(const SendReplyReportChoice& choice) {
  return choice.Paged || choice.ByCustomer ? "Order By `Customer`, `SendDate`, `SendTime`"
                                           : "Order By `SendDate`, `SendTime`";
}

// Replaces the contents of rows; on a database error they are emptied again, so a false result
// comes with no partial list. Only the members set in the loop are filled: file names and IsXMLEDI
// keep their defaults, so these rows do not suit the support request functions.
bool ReadSendReplyReportRows(const std::string& database, const SendReplyReportChoice& choice,
                             std::vector<SendLogRow>& rows, std::string* error) {
  rows.clear();
  try {
    bool hasIsXMLEDI = false;
    {
      Query probe(database);
      // The condition is never true, so no row is fetched, but the open query still tells which
      // columns the table has. The inner block ends the probe before the real query starts.
      probe.SetSQL("Select * From `X000Base` Where 1 = 0");
      probe.Open();
      hasIsXMLEDI = probe.FindField("IsXMLEDI") != nullptr;
    }
    Query query(database);
    query.AddSQL("Select * From `X000Base`");
    SendReplyReportConditions(choice, hasIsXMLEDI).ApplyTo(query);
    query.AddSQL(SendReplyReportOrderLine(choice));
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
      SendLogRow row;
      row.MsgID = ReportRowText(query, "MsgID");
      row.AppNo = ReportRowText(query, "AppNo");
      row.XMode = ReportRowText(query, "XMode");
      row.Result = ReportRowText(query, "Result");
      row.Description = ReportRowText(query, "Description");
      row.Customer = ReportRowText(query, "Customer");
      row.ProcessNo = ReportRowText(query, "ProcessNo");
      row.VANID = ReportRowText(query, "VANID");
      row.SendDate = ReportRowTime(query, "SendDate");
      // A null leaves SendTime unset instead of 0, because 0 is midnight and would print as a real
      // time.
      if (Field* time = query.FindField("SendTime"); time && !time->IsNull())
        row.SendTime = time->AsDateTime();
      rows.push_back(std::move(row));
    }
    return true;
  } catch (const DbError& e) {
    rows.clear();
    if (error) *error = e.what();
    return false;
  }
}

std::string SendReplyReportResultText(const std::string& result) { return result == "Y" ? "核准"_b5 : ""; }

// Numbers outside "1" to "4" print as stored, so "5" and "6" appear here as digits.
std::string SendReplyReportPlatformText(const std::string& vanId) {
  if (vanId == "1") return "關貿"_b5;
  if (vanId == "2") return "汎宇"_b5;
  if (vanId == "3") return "園區"_b5;
  if (vanId == "4") return "保單"_b5;
  return vanId;
}

// Without a ProcessNo the description stands, even when it is empty or contains "(X901)". With
// one, the number replaces an empty description or one containing "(X901)", and any other
// description is kept.
std::string SendReplyReportDescriptionText(const SendLogRow& row) {
  if (row.ProcessNo.empty()) return row.Description;
  if (row.Description.empty() || Big5Find(row.Description, "(X901)") != std::string::npos)
    return row.ProcessNo;
  return row.Description;
}

// The values in AddRow go by position and must follow the order of the column names given here.
// Customer stays the code while CustomerName is what prints, so two customers with the same name
// still form separate groups.
RowListSource SendReplyReportRows(const std::string& database, const std::vector<SendLogRow>& rows) {
  const std::map<std::string, std::string> names = CustomerNames(database);
  RowListSource source({"Customer", "CustomerName", "XMode", "SendTime", "AppNo", "MsgID", "ResultText",
                        "DescriptionText", "PlatformText"});
  for (const SendLogRow& row : rows) {
    const auto name = names.find(row.Customer);
    // A customer found with an empty name is treated like one not found, so the column shows the
    // code and not a blank.
    const std::string customer = name != names.end() && !name->second.empty() ? name->second : row.Customer;
    std::string sent;
    // Without a date nothing prints, even if a time is stored; with a date and no time the date
    // stands alone. In the format "nn" is the minutes.
    if (row.SendDate != 0)
      sent = DateToDisplayText(row.SendDate) +
             (row.SendTime ? " " + FormatDateTimeGeneral("hh:nn", *row.SendTime) : std::string());
    source.AddRow({ReportValue::FromText(row.Customer), ReportValue::FromText(customer),
                   ReportValue::FromText(row.XMode), ReportValue::FromText(sent),
                   ReportValue::FromText(row.AppNo), ReportValue::FromText(row.MsgID),
                   ReportValue::FromText(SendReplyReportResultText(row.Result)),
                   ReportValue::FromText(SendReplyReportDescriptionText(row)),
                   ReportValue::FromText(SendReplyReportPlatformText(row.VANID))});
  }
  return source;
}

Report BuildSendReplyReport(bool paged) {
  Report report;
  report.Name = "XReportA";
  report.Title = "eTrade 傳送及回訊報表"_b5;
  report.Units = ReportUnits::Millimetres;
  // Paper and orientation are set after this call, so they hold whatever size it applies.
  ApplyReportPaperSize(report);
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Portrait;

  // Each band is filled before the next AddBand, so no band reference is used after the report's
  // list has grown. Keep that order when adding bands.
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderQRBand", 24);
  ReportComponent title = ReportLabel("TitleQRLabel", report.Title, 0, 1, 14);
  title.AutoSize = false;
  title.Width = 190;
  title.Alignment = TextAlignment::Center;
  header.Add(title);
  ReportComponent date;
  date.Name = "DateQRSysData";
  date.Kind = ComponentKind::SystemData;
  date.SystemData = SystemDataKind::Date;
  date.Caption = "製表日期："_b5;
  date.Left = 0;
  date.Top = 10;
  date.Font = {"細明體"_b5, 9};
  header.Add(date);
  // Copying the date takes over its font, height on the page and kind; only what differs is set
  // below.
  ReportComponent page = date;
  page.Name = "PageQRSysData";
  page.SystemData = SystemDataKind::PageNumber;
  page.Caption = "頁    碼："_b5;
  page.Left = 150;
  header.Add(page);
  const struct {
    const char* Name;
    const char* Caption;
    double Left;
  } heads[] = {{"CustomerHeadQRLabel", "客 戶 名 稱", 0}, {"XModeHeadQRLabel", "類別", 30},
               {"SendHeadQRLabel", "申請時間", 42},       {"AppNoHeadQRLabel", "報單號碼", 70},
               {"MsgIDHeadQRLabel", "訊息編號", 96},      {"ResultHeadQRLabel", "結果", 128},
               {"DescHeadQRLabel", "說   明", 138},       {"PlatformHeadQRLabel", "平台", 180}};
  // The captions are UTF-8 in the table and converted here. Each head's left edge equals that of
  // its column in the detail band, so the two must be moved together.
  for (const auto& head : heads) header.Add(ReportLabel(head.Name, Utf8ToBig5(head.Caption), head.Left, 18));
  header.Frame.Bottom = true;

  // The band has no height and no components; it is there for the break at each new Customer.
  // FooterBand refers by name to the footer added further down, so the two strings must stay
  // equal.
  ReportBand& group = report.AddBand(BandKind::GroupHeader, "CustomerQRGroup", 0);
  group.GroupField = "Customer";
  group.FooterBand = "CustomerFooterQRBand";
  group.ForceNewPage = true;
  group.Enabled = paged;

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailQRBand", 5);
  // Each column ends 1 mm before the next begins: 0 plus 29 leaves a gap up to 30. The last one
  // ends at 180 plus 10, the 190 mm the title spans.
  detail.Add(ReportColumn("CustomerQRDBText", "CustomerName", 0, 29));
  detail.Add(ReportColumn("XModeQRDBText", "XMode", 30, 11));
  detail.Add(ReportColumn("SendQRDBText", "SendTime", 42, 27));
  detail.Add(ReportColumn("AppNoQRDBText", "AppNo", 70, 25));
  detail.Add(ReportColumn("MsgIDQRDBText", "MsgID", 96, 31));
  detail.Add(ReportColumn("ResultQRDBText", "ResultText", 128, 9));
  detail.Add(ReportColumn("DescQRDBText", "DescriptionText", 138, 41));
  detail.Add(ReportColumn("PlatformQRDBText", "PlatformText", 180, 10));

  ReportBand& footer = report.AddBand(BandKind::GroupFooter, "CustomerFooterQRBand", 8);
  footer.Enabled = paged;
  AddRowCount(footer, "Group", true);
  ReportBand& summary = report.AddBand(BandKind::Summary, "SummaryQRBand", 8);
  // The opposite of the footer's setting, so exactly one of the two counts is enabled.
  summary.Enabled = !paged;
  AddRowCount(summary, "Summary", false);
  return report;
}

}  // namespace vyr
