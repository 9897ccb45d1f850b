/*
 * Reads the duty notices from MH5110 into rows of finished text, gives those rows to the report
 * engine as a data source padded to whole pages, and lays out the report that prints them. Dates,
 * totals and code names are turned into text while reading, so the later steps handle strings
 * alone. The detail cells find their values by the column names that DutyStatisticsRows gives its
 * source, so a renamed column must change in both places. Padding and page breaks both rest on
 * kDutyStatisticsRowsPerPage and must keep using the same number.
 */
#include "edi/flat/replies/DutyStatisticsPrint.h"

#include <cmath>

#include "common/dates/DateFormats.h"
#include "common/db/CodeNames.h"
#include "common/text/NumberTexts.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A column the table lacks gives empty text, so a table without it can still be listed.
std::string StatisticsText(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  return field ? field->AsString() : std::string();
}

// A zero or missing date prints blank.
std::string StatisticsDate(DataSet& data, const char* column) {
  Field* field = data.FindField(column);
  if (!field || field->IsNull() || field->AsDateTime() == 0) return {};
  return DateToDisplayText(field->AsDateTime());
}

// Each cell starts 1 mm down and is 5 mm high, which fits the 6.5 mm detail band. AutoSize is off
// so that the cell keeps its given width and a long name cannot widen it into the next column.
ReportComponent StatisticsCell(const char* name, const char* field, double left, double width,
                               TextAlignment alignment = TextAlignment::Left) {
  ReportComponent cell;
  cell.Name = name;
  cell.Kind = ComponentKind::DataText;
  cell.DataField = field;
  cell.Left = left;
  cell.Top = 1;
  cell.Width = width;
  cell.Height = 5;
  cell.AutoSize = false;
  cell.Alignment = alignment;
  cell.Font = {"細明體"_b5, 9};
  return cell;
}

ReportComponent StatisticsLabel(const char* name, const std::string& caption, double left, double top,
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

}  // namespace

bool ReadDutyStatistics(const std::string& database, const SqlConditionList& conditions, bool chineseNames,
                        std::vector<DutyStatisticsRow>& rows, std::string* error) {
  // Cleared before the query, so rows of an earlier call never mix with the new ones.
  rows.clear();
  try {
    Query notices(database);
    notices.AddSQL("Select * From `MH5110`");
    conditions.ApplyTo(notices);
    // Must be added after ApplyTo, since the conditions belong between the From and the Order By.
    notices.AddSQL("Order By `SendDateTime` desc, `EndDate` desc");
    notices.Open();
    for (notices.First(); !notices.Eof(); notices.Next()) {
      DutyStatisticsRow row;
      row.BrokerBox = StatisticsText(notices, "BrokerBox");
      row.DutyPayName = StatisticsText(notices, "DutyPayName");
      row.AppNo = StatisticsText(notices, "AppNo");
      row.DutyBan = StatisticsText(notices, "DutyBan");
      row.DutyNo = StatisticsText(notices, "DutyNo");
      row.ImportDate = StatisticsDate(notices, "ImportDate");
      row.EndDate = StatisticsDate(notices, "EndDate");
      Field* total = notices.FindField("TaxTot");
      // Rounded before the cast because the cast alone drops the fraction: 1234.6 would become
      // 1234. A table without the column gives 0.
      row.TaxTot = IntMoneyText(static_cast<std::int64_t>(RoundHalfAway(total ? total->AsFloat() : 0)), 0);
      row.IssueReasonText = CodeTableName(database, "VYR20", StatisticsText(notices, "IssueReason"));
      // The name stored in the notice stays when the business number is empty or TWCO has no name
      // for it.
      if (chineseNames && !row.DutyBan.empty()) {
        const std::string name = CodeTableName(database, "TWCO", row.DutyBan, "BusinessCode");
        if (!name.empty()) row.DutyPayName = name;
      }
      rows.push_back(std::move(row));
    }
    return true;
  } catch (const DbError& e) {
    // Rows read before the failure are dropped, so a false result comes with an empty list.
    rows.clear();
    if (error) *error = e.what();
    return false;
  }
}

RowListSource DutyStatisticsRows(const std::vector<DutyStatisticsRow>& rows) {
  // AddRow below gives its values by position, so they must follow this order. It differs from the
  // order of the members in DutyStatisticsRow, where AppNo stands before DutyBan.
  RowListSource source({"No", "BrokerBox", "DutyPayName", "DutyBan", "AppNo", "DutyNo", "ImportDate",
                        "EndDate", "TaxTot", "IssueReasonText"});
  int number = 0;
  for (const DutyStatisticsRow& row : rows) {
    source.AddRow({ReportValue::FromText(std::to_string(++number)), ReportValue::FromText(row.BrokerBox),
                   ReportValue::FromText(row.DutyPayName), ReportValue::FromText(row.DutyBan),
                   ReportValue::FromText(row.AppNo), ReportValue::FromText(row.DutyNo),
                   ReportValue::FromText(row.ImportDate), ReportValue::FromText(row.EndDate),
                   ReportValue::FromText(row.TaxTot), ReportValue::FromText(row.IssueReasonText)});
  }
  // Rounds up to whole pages: 25 rows give 49 / 25 = 1 page, 26 give 50 / 25 = 2 pages and so 24
  // empty rows. No rows at all would give 0 pages, which max raises to one page of empty rows.
  const int pages = std::max(1, (number + kDutyStatisticsRowsPerPage - 1) / kDutyStatisticsRowsPerPage);
  for (int fill = number; fill < pages * kDutyStatisticsRowsPerPage; ++fill) source.AddRow({});
  return source;
}

Report BuildDutyStatisticsReport(const std::string& companyName) {
  Report report;
  report.Name = "PrtStatistics";
  report.Title = "稅費繳納證統計表"_b5;
  report.Units = ReportUnits::Millimetres;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Landscape;
  report.Page.TopMargin = 7;
  report.Page.BottomMargin = 7;
  report.Page.LeftMargin = 10;
  report.Page.RightMargin = 8;

  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderQRBand", 26);
  header.Add(StatisticsLabel("CompanyQRLabel", companyName, 0, 1, 14));
  header.Add(StatisticsLabel("TitleQRLabel", "稅費繳納證"_b5, 120, 1, 14));
  // Each Left repeats the Left of the matching detail cell below, so a column is moved by changing
  // both. The cell widths leave at least 1 mm before the next column: the name runs from 28 to 97
  // and the next starts at 98.
  const struct {
    const char* Name;
    const char* Caption;
    double Left;
  } heads[] = {{"NoHead", "序號", 0},
               {"BoxHead", "箱號", 12},
               {"NameHead", "納  稅  義  務  人  名  稱", 28},
               {"BanHead", "統一編號", 98},
               {"AppNoHead", "報單號碼", 120},
               {"DutyNoHead", "稅單號碼", 152},
               {"ImportHead", "進口日期", 184},
               {"EndHead", "繳款截止日", 204},
               {"TotHead", "稅費合計", 226},
               {"ReasonHead", "發 繳 納 證 原 因", 250}};
  for (const auto& head : heads)
    header.Add(StatisticsLabel(head.Name, Utf8ToBig5(head.Caption), head.Left, 18));
  header.Frame.Bottom = true;

  // A4 landscape is 210 mm high, less 14 mm of margins leaves 196. The header's 26 and 25 rows of
  // 6.5 take 188.5, so a full page fits; rows higher than 6.8 would not.
  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailQRBand", 6.5);
  detail.Add(StatisticsCell("NoQRDBText", "No", 0, 10, TextAlignment::Right));
  detail.Add(StatisticsCell("BoxQRDBText", "BrokerBox", 12, 15));
  detail.Add(StatisticsCell("NameQRDBText", "DutyPayName", 28, 69));
  detail.Add(StatisticsCell("BanQRDBText", "DutyBan", 98, 21));
  detail.Add(StatisticsCell("AppNoQRDBText", "AppNo", 120, 31));
  detail.Add(StatisticsCell("DutyNoQRDBText", "DutyNo", 152, 31));
  detail.Add(StatisticsCell("ImportQRDBText", "ImportDate", 184, 19));
  detail.Add(StatisticsCell("EndQRDBText", "EndDate", 204, 21));
  detail.Add(StatisticsCell("TotQRDBText", "TaxTot", 226, 22, TextAlignment::Right));
  detail.Add(StatisticsCell("ReasonQRDBText", "IssueReasonText", 250, 30));
  detail.Frame.Bottom = true;
  detail.BeforePrint = [](ReportBand& band, ReportPrintState& state, bool&) {
    // With DetailNo counted from 1, rows 1 to 25 give 1 to 25 and row 26 gives 1 again.
    const int onPage = (state.DetailNo - 1) % kDutyStatisticsRowsPerPage + 1;
    // Each page holds 25 rows whatever room is left.
    if (onPage == 1 && state.DetailNo > 1) state.NewPageBeforeBand = true;
    band.Frame.PenWidth = onPage == kDutyStatisticsRowsPerPage ? 4 : 3;
  };
  return report;
}

}  // namespace vyr
