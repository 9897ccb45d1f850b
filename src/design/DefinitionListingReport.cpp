/*
 * Turns a finished listing into a banded report definition and a matching set of rows. Both
 * functions name the cell fields through ListingCellField, which ties a row's value to the text
 * component that prints it, so they must be given the same listing. A row carries, next to its
 * cells, a second copy for the first line of a page and three control fields. The print callbacks
 * read these while the report runs, and from them start pages, draw rules and repeat headings.
 */
#include "design/DefinitionListingReport.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/printing/ReportPaper.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

constexpr double kListingLineHeight = 4.5;
// The page header: title, file line and rule, then the headings from 17 mm.
constexpr double kListingHeaderHeight = 22;
constexpr double kListingHeadingsTop = 17;
// Two character cells of the text export (10 an inch) between columns, so
// that a right-aligned value never runs into its neighbour there.
constexpr double kListingColumnGap = 5.08;
// Control fields of a row. The first two hold "1" or "0"; the third holds layout numbers joined by
// commas, such as "1,2", or is empty.
constexpr const char* kNewPageField = "NewPage";
constexpr const char* kRuleAboveField = "RuleAbove";
constexpr const char* kPageHeadingsField = "PageHeadings";
constexpr const char* kPageFirstPrefix = "First";
constexpr const char* kRepeatPrefix = "RepeatHead";
// Between the columns of a two-column listing.
constexpr double kListingColumnSpace = 6;

// Takes "1,2" apart into "1" and "2". Where find meets no further comma, min turns npos into the
// end of the text, so the last piece is taken too and the loop ends. Empty pieces are skipped.
std::vector<std::string> SplitListingLayouts(const std::string& list) {
  std::vector<std::string> layouts;
  for (std::size_t from = 0; from < list.size();) {
    const std::size_t comma = std::min(list.find(',', from), list.size());
    if (comma > from) layouts.push_back(list.substr(from, comma - from));
    from = comma + 1;
  }
  return layouts;
}

// Cell 2 of layout 1 is "L1C2". The report and its rows must both get their names here, or a
// column would print without its data.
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
  const int columns = std::max(listing.Columns, 1);
  report.Page.Columns = columns;
  report.Page.ColumnSpace = columns > 1 ? kListingColumnSpace : 0;
  // Two columns get (190 - 6) / 2 = 92 mm each in portrait and (277 - 6) / 2 = 135.5 mm in
  // landscape.
  const double columnWidth = (width - kListingColumnSpace * (columns - 1)) / columns;
  const std::size_t headed = static_cast<std::size_t>(listing.HeadedLayouts);
  // With columns the headings stand over each column in a band of their own.
  const double headerHeight =
      kListingHeaderHeight + (columns > 1 ? 0 : kListingLineHeight * static_cast<double>(headed));
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", headerHeight);
  ReportBand* headings = columns > 1 && headed > 0
                             ? &report.AddBand(BandKind::ColumnHeader, "ColumnHeaderBand",
                                               kListingLineHeight * static_cast<double>(headed) + 1)
                             : &header;
  const double headingsTop = columns > 1 ? 0 : kListingHeadingsTop;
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
  // The cells of the different layouts lie on top of one another in the single detail band. A row
  // fills the fields of its own layout, so the components of the others have nothing to print.
  for (std::size_t layout = 0; layout < listing.Layouts.size(); ++layout) {
    double left = 0;
    for (std::size_t cell = 0; cell < listing.Layouts[layout].size(); ++cell) {
      const ListingColumn& column = listing.Layouts[layout][cell];
      // A cell is cut at the right edge of its column. In the detailed entry listing the last
      // column starts at 214.64 mm, so its 100 mm shrink to 62.36. left moves on by the full
      // width, and a cell that would begin past the edge gets width 0.
      const double cellWidth = std::min(column.Width, std::max(0.0, columnWidth - left));
      ReportComponent heading =
          ListingReportText("Head" + ListingCellField(layout, cell), left, 0, cellWidth, 8);
      heading.Caption = column.Heading;
      heading.Alignment = column.Right ? TextAlignment::Right : TextAlignment::Left;
      if (layout < headed) {
        heading.Top = headingsTop + kListingLineHeight * static_cast<double>(layout);
        headings->Add(heading);
      } else {
        // Repeated under the page header only where a page needs them.
        heading.Name = kRepeatPrefix + ListingCellField(layout, cell);
        heading.Enabled = false;
        header.Add(heading);
      }
      ReportComponent text = ListingReportText(ListingCellField(layout, cell), left, 0, cellWidth, 8);
      text.Kind = ComponentKind::DataText;
      text.DataField = ListingCellField(layout, cell);
      text.Alignment = column.Right ? TextAlignment::Right : TextAlignment::Left;
      // The first line of a page prints what a group's first line prints.
      const std::string pageFirst = kPageFirstPrefix + text.DataField;
      // The lambda keeps its own copy of the field name because it runs while printing, after this
      // loop has ended. An empty first-line text leaves the normal one standing.
      text.OnPrint = [pageFirst](ReportComponent&, ReportPrintState& state, std::string& shown) {
        if (!state.FirstOnPage) return;
        const std::string first = state.Field(pageFirst).Text;
        if (!first.empty()) shown = first;
      };
      detail.Add(text);
      left += column.Width + kListingColumnGap;
    }
  }
  if (listing.ColumnSeparators && columns > 1) {
    ReportComponent separator = ListingReportText("ColumnSeparator", columnWidth, 0, kListingColumnSpace, 0);
    separator.Kind = ComponentKind::Shape;
    separator.Shape = ShapeKind::VerticalLine;
    separator.Height = kListingLineHeight;
    separator.FirstColumnOnly = true;
    detail.Add(separator);
  }
  detail.BeforePrint = [](ReportBand& band, ReportPrintState& state, bool&) {
    if (state.Field(kNewPageField).Text == "1") state.NewPageBeforeBand = true;
    band.Frame.Top = state.Field(kRuleAboveField).Text == "1";
  };
  // The headings of a list that goes on from the page before stand under
  // the page header, one line each.
  header.BeforePrint = [headerHeight](ReportBand& band, ReportPrintState& state, bool&) {
    // The band keeps what the page before did to it, so its height and the repeated headings go
    // back to their start first; otherwise the header would grow from page to page.
    band.Height = headerHeight;
    for (ReportComponent& component : band.Components)
      if (component.Name.starts_with(kRepeatPrefix)) component.Enabled = false;
    // With "1,2" over a 22 mm header, layout 1 lands at 22 - 5 = 17 mm and the band grows to 26.5;
    // layout 2 then lands at 21.5 and the band ends 31 mm high.
    for (const std::string& layout : SplitListingLayouts(state.Field(kPageHeadingsField).Text)) {
      // The closing C keeps layout 1 from also matching the names of layout 10.
      const std::string prefix = kRepeatPrefix + ("L" + layout + "C");
      for (ReportComponent& component : band.Components) {
        if (!component.Name.starts_with(prefix)) continue;
        component.Enabled = true;
        // Below the headings already there, where the next line would begin.
        component.Top = band.Height - (kListingHeaderHeight - kListingHeadingsTop);
      }
      band.Height += kListingLineHeight;
    }
  };
  ApplyReportPaperSize(report);
  return report;
}

// Values are placed by position, in the order the names are added: the cells of all layouts, their
// first-line copies in the same order, then the three control fields. With layouts of 2 and 3
// cells cellCount is 5, so cell 2 of layout 1 is value 4, its copy value 9, and the control fields
// are 10, 11 and 12.
RowListSource DefinitionListingRows(const DefinitionListing& listing) {
  std::vector<std::string> names;
  for (std::size_t layout = 0; layout < listing.Layouts.size(); ++layout)
    for (std::size_t cell = 0; cell < listing.Layouts[layout].size(); ++cell)
      names.push_back(ListingCellField(layout, cell));
  const std::size_t cellCount = names.size();
  for (std::size_t at = 0; at < cellCount; ++at) names.push_back(kPageFirstPrefix + names[at]);
  names.emplace_back(kNewPageField);
  names.emplace_back(kRuleAboveField);
  names.emplace_back(kPageHeadingsField);
  RowListSource rows(names);
  for (const ListingLine& line : listing.Lines) {
    std::vector<ReportValue> values(names.size());
    // Becomes the number of cells in the layouts before this one. line.Layout must be an index
    // into listing.Layouts.
    std::size_t first = 0;
    for (std::size_t layout = 0; layout < static_cast<std::size_t>(line.Layout); ++layout)
      first += listing.Layouts[layout].size();
    // A line may carry fewer cells than its layout, and the rest stay as constructed. Cells beyond
    // the layout are dropped, since they would land in fields that are not theirs.
    const std::size_t cells =
        std::min(line.Cells.size(), listing.Layouts[static_cast<std::size_t>(line.Layout)].size());
    for (std::size_t cell = 0; cell < cells; ++cell)
      values[first + cell] = ReportValue::FromText(line.Cells[cell]);
    for (std::size_t cell = 0; cell < std::min(line.PageFirstCells.size(), cells); ++cell)
      values[cellCount + first + cell] = ReportValue::FromText(line.PageFirstCells[cell]);
    std::string repeated;
    for (const int layout : line.PageHeadings)
      repeated += (repeated.empty() ? "" : ",") + std::to_string(layout);
    values[2 * cellCount] = ReportValue::FromText(line.NewPage ? "1" : "0");
    values[2 * cellCount + 1] = ReportValue::FromText(line.RuleAbove ? "1" : "0");
    values[2 * cellCount + 2] = ReportValue::FromText(repeated);
    rows.AddRow(std::move(values));
  }
  return rows;
}

}  // namespace vyr
