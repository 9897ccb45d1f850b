#include "design/DefinitionListingReport.h"

#include <algorithm>

#include "common/printing/ReportPaper.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

constexpr double kListingLineHeight = 4.5;
// Two character cells of the text export (10 an inch) between columns, so
// that a right-aligned value never runs into its neighbour there.
constexpr double kListingColumnGap = 5.08;
constexpr const char* kNewPageField = "NewPage";

std::string ListingCellField(std::size_t layout, std::size_t cell) {
  return "L" + std::to_string(layout) + "C" + std::to_string(cell);
}

ReportComponent ListingReportText(const std::string& name, double left, double top, double width,
                                  double size) {
  ReportComponent item;
  item.Name = name;
  item.Left = left;
  item.Top = top;
  item.Width = width;
  item.Height = kListingLineHeight;
  item.AutoSize = false;
  item.Font.Name = "細明體"_b5;
  item.Font.Size = size;
  return item;
}

}  // namespace

Report BuildDefinitionReport(const DefinitionListing& listing) {
  Report report;
  report.Name = listing.FormName;
  report.Title = listing.Caption;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = listing.Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
  const double width = listing.Landscape ? 277 : 190;
  const std::size_t headed = static_cast<std::size_t>(listing.HeadedLayouts);
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand",
                                      22 + kListingLineHeight * static_cast<double>(headed));
  ReportComponent title = ListingReportText("TitleLabel", 0, 0, width, 14);
  title.Caption = listing.PageTitle;
  title.Alignment = TextAlignment::Center;
  title.Height = 7;
  header.Add(title);
  ReportComponent file = ListingReportText("FileNameLabel", 0, 9, width - 70, 9);
  file.Caption = listing.FileLine;
  header.Add(file);
  ReportComponent date = ListingReportText("DateLabel", width - 70, 9, 40, 9);
  date.Kind = ComponentKind::SystemData;
  date.SystemData = SystemDataKind::Date;
  date.Caption = "日期："_b5;
  header.Add(date);
  ReportComponent page = ListingReportText("PageLabel", width - 30, 9, 30, 9);
  page.Kind = ComponentKind::SystemData;
  page.SystemData = SystemDataKind::PageNumber;
  page.Caption = "頁次："_b5;
  page.Alignment = TextAlignment::Right;
  header.Add(page);
  ReportComponent rule = ListingReportText("HeaderLine", 0, 15, width, 1);
  rule.Kind = ComponentKind::Shape;
  rule.Shape = ShapeKind::HorizontalLine;
  header.Add(rule);

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", kListingLineHeight);
  for (std::size_t layout = 0; layout < listing.Layouts.size(); ++layout) {
    double left = 0;
    for (std::size_t cell = 0; cell < listing.Layouts[layout].size(); ++cell) {
      const ListingColumn& column = listing.Layouts[layout][cell];
      const double cellWidth = std::min(column.Width, std::max(0.0, width - left));
      if (layout < headed) {
        ReportComponent heading =
            ListingReportText("Head" + ListingCellField(layout, cell), left,
                              17 + kListingLineHeight * static_cast<double>(layout), cellWidth, 8);
        heading.Caption = column.Heading;
        heading.Alignment = column.Right ? TextAlignment::Right : TextAlignment::Left;
        header.Add(heading);
      }
      ReportComponent text = ListingReportText(ListingCellField(layout, cell), left, 0, cellWidth, 8);
      text.Kind = ComponentKind::DataText;
      text.DataField = ListingCellField(layout, cell);
      text.Alignment = column.Right ? TextAlignment::Right : TextAlignment::Left;
      detail.Add(text);
      left += column.Width + kListingColumnGap;
    }
  }
  detail.BeforePrint = [](ReportBand&, ReportPrintState& state, bool&) {
    if (state.Field(kNewPageField).Text == "1") state.NewPageBeforeBand = true;
  };
  ApplyReportPaperSize(report);
  return report;
}

RowListSource DefinitionListingRows(const DefinitionListing& listing) {
  std::vector<std::string> names;
  for (std::size_t layout = 0; layout < listing.Layouts.size(); ++layout)
    for (std::size_t cell = 0; cell < listing.Layouts[layout].size(); ++cell)
      names.push_back(ListingCellField(layout, cell));
  names.emplace_back(kNewPageField);
  RowListSource rows(names);
  for (const ListingLine& line : listing.Lines) {
    std::vector<ReportValue> values(names.size());
    std::size_t first = 0;
    for (std::size_t layout = 0; layout < static_cast<std::size_t>(line.Layout); ++layout)
      first += listing.Layouts[layout].size();
    const std::size_t cells =
        std::min(line.Cells.size(), listing.Layouts[static_cast<std::size_t>(line.Layout)].size());
    for (std::size_t cell = 0; cell < cells; ++cell)
      values[first + cell] = ReportValue::FromText(line.Cells[cell]);
    values.back() = ReportValue::FromText(line.NewPage ? "1" : "0");
    rows.AddRow(std::move(values));
  }
  return rows;
}

}  // namespace vyr
