/*
 * Builds the page layout of a fixed report and runs it. RunFixedReport reads the data, gives up
 * when there are no rows, has BuildFixedReport define the bands, prepares the pages from the same
 * data and only then saves the text lines. The layout places columns on a grid of half-width
 * characters and, given a measurer, shifts and shrinks them to suit the real text; report 98 has a
 * builder and a grid of its own. Data components find their values by field name, so the report
 * and its row source must be built from the same column list. Print handlers stored in the report
 * outlive the builders, so they capture by value.
 */
#include "filemgr/reports/FixedReportLayout.h"

#include <algorithm>
#include <memory>

#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/db/ExportDBaseFormats.h"
#include "common/forms/DataSetHelpers.h"
#include "common/printing/ReportLayouts.h"
#include "common/text/Wording.h"
#include "platform/report/DisplayMask.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

constexpr double kLineHeight = 5;     // mm, one detail line
constexpr double kDetailFont = 9;     // points
// Captions stand at 13 mm and are 5 mm high, so they end exactly here. Moving the captions or
// changing the line height means changing this too.
constexpr double kHeaderHeight = 18;  // mm, the page header band

// Reports without a case of their own (1, 3, 4 and 9) take the default margins. Paper and
// orientation stay as PageSetup sets them unless a case changes them.
PageSetup PaperOf(int number) {
  PageSetup page;
  // The order is top, bottom, left, right, so report 98 has 12 mm at the bottom and 10 mm at the
  // left.
  const auto margins = [&page](double top, double bottom, double left, double right) {
    page.TopMargin = top;
    page.BottomMargin = bottom;
    page.LeftMargin = left;
    page.RightMargin = right;
  };
  switch (number) {
    case 2:
    case 5:
      page.Orientation = PageOrientation::Landscape;
      margins(10, 5, 5, 10);
      break;
    case 6:
      page.Paper = PaperKind::B4;
      page.Orientation = PageOrientation::Landscape;
      margins(10, 5, 5, 10);
      break;
    case 8: margins(10, 5, 5, 10); break;
    case 7: margins(6, 10, 10, 6); break;
    case 98: margins(8.5, 12, 10, 8.5); break;
    default: margins(10, 15, 10, 10); break;
  }
  return page;
}

double PageWidthMm(const PageSetup& page) {
  return SheetSizeMm(page).Width - page.LeftMargin - page.RightMargin;
}

// Base of the other components too: callers change the kind, width or alignment afterwards. The
// height is one detail line whatever the font size, so larger titles set their own.
ReportComponent LabelAt(std::string name, std::string caption, double left, double top,
                        double size = kDetailFont) {
  ReportComponent label;
  label.Name = std::move(name);
  label.Kind = ComponentKind::Label;
  label.Caption = std::move(caption);
  label.Left = left;
  label.Top = top;
  label.Height = kLineHeight;
  label.Font.Size = size;
  return label;
}

ReportComponent SystemItem(std::string name, SystemDataKind kind, std::string caption, double left,
                           double top) {
  ReportComponent item = LabelAt(std::move(name), std::move(caption), left, top);
  item.Kind = ComponentKind::SystemData;
  item.SystemData = kind;
  if (kind == SystemDataKind::Date) item.Mask = std::string(kDefaultDateMask);
  return item;
}

// AutoSize is turned off so that the given width holds for a shape that has no text to measure.
ReportComponent Line(std::string name, double top, double width) {
  ReportComponent line;
  line.Name = std::move(name);
  line.Kind = ComponentKind::Shape;
  line.Shape = ShapeKind::HorizontalLine;
  line.Top = top;
  line.Width = width;
  line.Height = 1;
  line.AutoSize = false;
  return line;
}

// Size 9 up to the limit's characters, 7 beyond (or below the limit with
// below set).
void AdaptFont(ReportComponent& component, std::size_t limit, bool below) {
  // The designed size is captured here because the handler overwrites Font.Size on the component
  // itself. Working from the printed size would shrink the text again with each long value. With
  // limit 20 and below unset, 20 bytes keep the size and 21 bytes take 7/9 of it, so 7.2 becomes
  // 5.6. The length is in bytes, so a two-byte Big5 character counts twice.
  const double size = component.Font.Size;
  component.OnPrint = [limit, below, size](ReportComponent& printed, ReportPrintState&, std::string& text) {
    const bool small = below ? text.size() >= limit : text.size() > limit;
    printed.Font.Size = small ? size * 7 / kDetailFont : size;
  };
}

// The size at which a half-width character takes one column of the listing
// (at most the designed size), so that columns do not run into each other.
double ListingFontSize(double scale) { return std::min(kDetailFont, scale / 0.3528 * 1.9); }

// A component holds one OnPrint handler, so the conditions for a given report and field must stay
// exclusive; a second match would replace the first. The field reference points into the
// component, which the caller moves away afterwards, so no handler may capture it.
void AdaptFonts(int number, ReportComponent& component) {
  const std::string& field = component.DataField;
  if (field == "FileName" && (number == 1 || number == 2 || number == 6 || number == 9))
    AdaptFont(component, 20, false);
  if (field == "NoteText" && number == 1) AdaptFont(component, 27, true);
  if (field == "Note" && (number == 2 || number == 5 || number == 6)) AdaptFont(component, 19, true);
  if (field == "Vessel" && (number == 2 || number == 5)) AdaptFont(component, 20, false);
  if (field == "Vessel" && number == 6) AdaptFont(component, 27, true);
  if (field == "Quantity" && number == 8) AdaptFont(component, 19, true);
  // Report 7 switches between two fixed sizes instead of scaling the placed one, and sets the
  // smaller text 1 mm lower in the line. A description of 34 bytes prints at 10 points, one of 35
  // bytes at 8.
  if (number == 7 && (field == "Description" || field == "Note")) {
    const std::size_t limit = field == "Description" ? 35 : 25;
    component.OnPrint = [limit](ReportComponent& printed, ReportPrintState&, std::string& text) {
      const bool small = text.size() >= limit;
      printed.Font.Size = small ? 8 : 10;
      printed.Top = small ? 2 : 1;
    };
  }
}

// Where the columns of a listing stand (mm from the left, by column) and
// the font size of their captions and values.
struct ListingColumns {
  // Indexed like the data's column list, not by position on the page.
  std::vector<double> Lefts;
  double FontSize = kDetailFont;
};

// The columns at their places in the listing (one half-width character a
// column); with a measurer each also begins after the widest value of the
// column before it and after the caption before it, each followed by a
// blank. When that runs past the page, the font is made smaller in
// proportion and the columns placed again.
ListingColumns PlaceListingColumns(const FixedReportData& data, double width, double scale,
                                   TextMeasurer* measurer) {
  ListingColumns placed;
  // A scale of 1.5 mm a column gives about 8.1 points; 2 mm would give about 10.8 and is held at
  // 9.
  placed.FontSize = ListingFontSize(scale);
  const std::size_t count = data.Columns.size();
  for (const FixedReportColumn& column : data.Columns)
    placed.Lefts.push_back((column.PrintColumn - 1) * scale);
  if (measurer == nullptr || count == 0) return placed;
  // The pass below carries the end of one column into the next, so it must go from left to right.
  // The order is kept as a list of indexes so that each result still lands under its column's own
  // index.
  std::vector<std::size_t> order(count);
  for (std::size_t i = 0; i < count; ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return data.Columns[a].PrintColumn < data.Columns[b].PrintColumn;
  });
  // One shrinking step may not be enough, because the gap never falls below 0.5 mm however small
  // the font gets. The limit of four rounds keeps the loop finite.
  for (int attempt = 0; attempt < 4; ++attempt) {
    FontSpec font;
    font.Size = placed.FontSize;
    const auto textWidth = [&](const std::string& text) {
      return measurer->TextWidth(font, text) / kDotsPerMm;
    };
    const double gap = std::max(textWidth(" "), 0.5);
    double valuesEnd = 0, captionEnd = 0, end = 0;
    for (const std::size_t i : order) {
      const FixedReportColumn& column = data.Columns[i];
      // The grid shrinks in the same proportion as the font: column 49 at 2 mm a column starts at
      // 96 mm, and at 86.4 mm once the font is down to 90 percent.
      double left =
          std::max((column.PrintColumn - 1) * scale * placed.FontSize / ListingFontSize(scale), valuesEnd);
      // A column without a caption may start beneath the caption to its left, which is how several
      // short fields share one heading. Only the next captioned column has to clear that heading.
      if (!column.Caption.empty()) left = std::max(left, captionEnd);
      // The quantity is right-aligned in a box of 20 grid columns, so the box counts and not the
      // text. BuildFixedReport sets the same width; change both together.
      double needed = column.Field == "TotalQTY" ? 20 * scale * placed.FontSize / ListingFontSize(scale) : 0;
      for (const std::vector<std::string>& row : data.Rows)
        if (i < row.size()) needed = std::max(needed, textWidth(row[i]));
      placed.Lefts[i] = left;
      // A column whose values are all empty takes no room and no gap, so its neighbour is held
      // back only by its own grid place and the captions.
      valuesEnd = left + needed + (needed > 0 ? gap : 0);
      if (!column.Caption.empty()) captionEnd = left + textWidth(column.Caption) + gap;
      // The right edge leaves out the gap after the last value or caption, since nothing follows
      // it.
      end = std::max({end, left + needed, column.Caption.empty() ? 0 : captionEnd - gap});
    }
    if (end <= width) break;
    // With 270 mm available and 300 mm needed, 9 points become 8.1.
    placed.FontSize *= width / end;
  }
  return placed;
}

// The page header: title at the left, the report's dates, page number and
// print date at the right, the column captions, and a line under them.
void AddPageHeader(Report& report, const FixedReportData& data, double width, const ListingColumns& columns) {
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", kHeaderHeight);
  const std::string title =
      JoinSkipOverlap(GetCompanyShortName(), LocalizeWording(FixedReportCaption(data.Number)));
  ReportComponent company = LabelAt("CompanyQRLabel", title, 0, 0, 14);
  company.Height = 7;
  header.Add(std::move(company));
  // The page number and the print date share a strip that starts 60 mm before the right edge.
  const double right = width - 60;
  const int n = data.Number;
  if (n != 3 && n != 4 && n != 8)
    header.Add(SystemItem("PageQRSysData", SystemDataKind::PageNumber,
                          n == 1 ? "頁　　次："_b5 : "頁    次："_b5, right, 0));
  header.Add(SystemItem("DateQRSysData", SystemDataKind::Date, "製表日期："_b5, right, 5));
  if (n == 3 || n == 4)
    header.Add(LabelAt("InDateQRLabel",
                       (n == 3 ? "接單日期："_b5 : "結案日期："_b5) + DateToDisplayText(data.FromDate), 0,
                       8));
  if (n == 7) {
    header.Add(LabelAt("FromDateLB", "報關日期："_b5 + DateToDisplayText(data.FromDate), 0, 8));
    header.Add(LabelAt("EndDateLB", "～"_b5 + DateToDisplayText(data.EndDate), 45, 8));
  }
  for (std::size_t i = 0; i < data.Columns.size(); ++i) {
    const FixedReportColumn& column = data.Columns[i];
    if (column.Caption.empty() || (n == 98 && column.Field == "ItemNo")) continue;
    // The import date of reports 5 and 6 is headed on two lines.
    const bool twoLines = (n == 5 || n == 6) && column.Field == "IEDate";
    // The upper line of a double heading goes to 8 mm and the lower one to 13 mm, level with the
    // other captions.
    header.Add(LabelAt(column.Field + "Caption", column.Caption, columns.Lefts[i],
                       twoLines ? 13 - kLineHeight : 13, columns.FontSize));
    if (twoLines)
      header.Add(LabelAt(column.Field + "Caption2", "日  期"_b5, columns.Lefts[i], 13, columns.FontSize));
  }
  if (n == 98) header.Add(LabelAt("ItemNoCaption", "項次"_b5, 0, 17.5));
  header.Add(Line("HeaderLine", kHeaderHeight - 0.5, width));
}

// Report 7: the customer prints on the first row of each customer and of
// each page; each customer's count follows its rows, the total at the end.
void AddCustomerGroups(Report& report, double width, ReportBand& detail) {
  // The band has no height and prints nothing; it exists to mark where the customer changes.
  // FooterBand has to match the name of the footer band added below. Groups follow the row order,
  // so the rows must arrive sorted by customer, as the query of report 7 delivers them.
  ReportBand& group = report.AddBand(BandKind::GroupHeader, "GroupHeader", 0);
  group.GroupField = "Customer";
  group.FooterBand = "GroupFooter";
  // Both handlers need the same page and customer after this function has returned, hence the
  // shared pointer. The reset before printing makes a second run of the same report show the first
  // customer again.
  auto shown = std::make_shared<std::pair<int, std::string>>(0, std::string());
  report.BeforePrint = [shown](ReportPrintState&) { *shown = {0, {}}; };
  // The detail band came from an earlier AddBand and is used here after another one, so this
  // relies on bands staying in place when one is added.
  for (ReportComponent& component : detail.Components) {
    if (component.DataField != "Customer") continue;
    component.OnPrint = [shown](ReportComponent&, ReportPrintState& state, std::string& text) {
      // Three rows of one customer on page 1 print the name once and then two blanks; if the
      // customer continues on page 2, the page differs and the name prints again.
      if (shown->first == state.PageNumber && shown->second == text) {
        text.clear();
        return;
      }
      *shown = {state.PageNumber, text};
    };
  }
  ReportBand& footer = report.AddBand(BandKind::GroupFooter, "GroupFooter", kLineHeight + 1);
  footer.Add(LabelAt("GroupCountLabel", "報單份數："_b5, 60, 0.5));
  ReportComponent count = LabelAt("GroupCount", "", 85, 0.5);
  count.Kind = ComponentKind::Expression;
  count.Expression = "Count";
  count.Mask = "###,##0";
  // Starts the count afresh for the next customer. The total in the summary leaves this unset and
  // so runs on to the end.
  count.ResetAfterPrint = true;
  footer.Add(std::move(count));
  ReportBand& summary = report.AddBand(BandKind::Summary, "SummaryBand", kLineHeight + 2);
  summary.Add(Line("SummaryLine", 0, width));
  summary.Add(LabelAt("TotalCountLabel", "總報單份數："_b5, 60, 1.5));
  ReportComponent total = LabelAt("TotalCount", "", 85, 1.5);
  total.Kind = ComponentKind::Expression;
  total.Expression = "Count";
  total.Mask = "###,##0";
  summary.Add(std::move(total));
}

// Report 98: company name and title centred, two lines per item, twenty
// items a page, a closing line at the foot of each page.
Report BuildTobaccoReport(const FixedReportData& data) {
  Report report;
  report.Name = FixedReportComponentName(98);
  report.Title = FixedReportTitle(98);
  report.Page = PaperOf(98);
  const double width = PageWidthMm(report.Page);
  // The grid is fixed at 130 columns. The rightmost field starts at column 116, which leaves it
  // 15.
  const double scale = width / 130;
  ReportBand& top = report.AddBand(BandKind::PageHeader, "TitleBand", 14);
  ReportComponent company = LabelAt("CompanyNameLB", GetCompanyName(), 0, 0, 14);
  // Centring needs the full page width as a box, so the label must not shrink to its text.
  company.AutoSize = false;
  company.Width = width;
  company.Height = 7;
  company.Alignment = TextAlignment::Center;
  top.Add(std::move(company));
  ReportComponent title = LabelAt("TitleLB", LocalizeWording("進口菸品明細表"_b5), 0, 7, 12);
  title.AutoSize = false;
  title.Width = width;
  title.Alignment = TextAlignment::Center;
  top.Add(std::move(title));
  top.Add(SystemItem("PageQRSysData", SystemDataKind::PageNumber, "頁次："_b5, width - 40, 3));
  top.Add(SystemItem("DateQRSysData", SystemDataKind::Date, "列印日期："_b5, width - 40, 8));
  ReportBand& captions = report.AddBand(BandKind::ColumnHeader, "ColumnHeaderBand", 11);
  captions.Frame = {true, true, true, true};
  for (const FixedReportColumn& column : data.Columns) {
    if (column.Caption.empty()) continue;
    // ItemNo shares its print column with DeclDate and has to go on the second line. TWTax has
    // only its caption lowered; its value stays on the first line.
    const double top2 = column.Field == "ItemNo" || column.Field == "TWTax" ? 5.5 : 0.5;
    captions.Add(LabelAt(column.Field + "Caption", column.Caption, (column.PrintColumn - 1) * scale, top2));
  }
  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", 2 * kLineHeight);
  detail.Frame.Bottom = detail.Frame.Left = detail.Frame.Right = true;
  for (const FixedReportColumn& column : data.Columns) {
    // These three fields stand at the same columns as DeclDate, Description1 and QTY, so they
    // print one line below them.
    const bool second =
        column.Field == "ItemNo" || column.Field == "Description2" || column.Field == "QTYUnit";
    ReportComponent value =
        LabelAt(column.Field + "LB", "", (column.PrintColumn - 1) * scale, second ? kLineHeight : 0);
    value.Kind = ComponentKind::DataText;
    value.DataField = column.Field;
    if (column.Field == "UnitPrice" || column.Field == "QTY" || column.Field == "TWTax") {
      value.AutoSize = false;
      // Eleven columns fit between neighbours: UnitPrice runs from 61 up to 72 and QTY begins at
      // 73; QTY ends at 84 and TWTax begins at 85.
      value.Width = 11 * scale;
      value.Alignment = TextAlignment::Right;
    }
    detail.Add(std::move(value));
  }
  detail.BeforePrint = [](ReportBand&, ReportPrintState& state, bool&) {
    // With twenty items a page, rows 21, 41 and so on start a new page. The first row is left out
    // because 0 also divides evenly and would ask for a page break before anything is printed.
    if (state.DetailNo > 1 && (state.DetailNo - 1) % kTobaccoLinesPerPage == 0)
      state.NewPageBeforeBand = true;
  };
  ReportBand& foot = report.AddBand(BandKind::PageFooter, "PageFooterBand", 3);
  foot.Add(Line("FooterLine", 0, width));
  return report;
}

// Where the first column placed after the one at left begins, 0 when none
// follows.
double NextColumnLeft(const std::vector<double>& lefts, double left) {
  // The lefts need not be sorted. The small tolerance keeps columns at the same place from
  // counting as each other's successor, which would give a width of nearly nothing.
  double next = 0;
  for (const double other : lefts)
    if (other > left + 1e-9 && (next == 0 || other < next)) next = other;
  return next;
}

}  // namespace

Report BuildFixedReport(const FixedReportData& data, TextMeasurer* measurer) {
  if (data.Number == 98) {
    Report report = BuildTobaccoReport(data);
    PrepareReportForm(report, FixedReportFormName(98), FixedReportCaption(98), {});
    return report;
  }
  Report report;
  report.Name = FixedReportComponentName(data.Number);
  report.Title = FixedReportTitle(data.Number);
  report.Page = PaperOf(data.Number);
  const double width = PageWidthMm(report.Page);
  int characters = 0;
  for (const FixedReportColumn& column : data.Columns) characters = std::max(characters, column.PrintColumn);
  // Thirty columns are kept free for the text of the rightmost field, which also rules out a
  // division by zero when there are no columns. Report 1 ends at column 81, so a width of 190 mm
  // is divided by 111, about 1.71 mm each.
  const double scale = width / (characters + 30);
  const ListingColumns columns = PlaceListingColumns(data, width, scale, measurer);
  AddPageHeader(report, data, width, columns);
  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailQRBand", kLineHeight);
  for (std::size_t i = 0; i < data.Columns.size(); ++i) {
    const FixedReportColumn& column = data.Columns[i];
    const double left = columns.Lefts[i];
    ReportComponent value = LabelAt(column.Field + "QRDBText", "", left, 0, columns.FontSize);
    value.Kind = ComponentKind::DataText;
    value.DataField = column.Field;
    if (column.Field == "TotalQTY") {
      value.AutoSize = false;
      // Must equal the room PlaceListingColumns reserves for this field, or the quantity would run
      // into the unit beside it.
      value.Width = 20 * scale * columns.FontSize / ListingFontSize(scale);
      value.Alignment = TextAlignment::Right;
    } else if (const double next = NextColumnLeft(columns.Lefts, left); next > 0) {
      // A long value is cut at the next column instead of running into it.
      value.AutoSize = false;
      value.Width = next - left;
    }
    // Comes after the field name and font size are set, as both are read here, and before the
    // component is moved into the band.
    AdaptFonts(data.Number, value);
    detail.Add(std::move(value));
  }
  // Hooks the Customer component of the detail band, so the detail components have to be in place
  // already.
  if (data.Number == 7) AddCustomerGroups(report, width, detail);
  PrepareReportForm(report, FixedReportFormName(data.Number), FixedReportCaption(data.Number), {});
  return report;
}

// Values are passed as finished text, numbers and dates included, in the order of the names. The
// blank rows that fill up a page of report 98 are passed on as well.
RowListSource FixedReportSource(const FixedReportData& data) {
  std::vector<std::string> names;
  for (const FixedReportColumn& column : data.Columns) names.push_back(column.Field);
  RowListSource source(std::move(names));
  for (const std::vector<std::string>& row : data.Rows) {
    std::vector<ReportValue> values;
    for (const std::string& text : row) values.push_back(ReportValue::FromText(text));
    source.AddRow(std::move(values));
  }
  return source;
}

bool RunFixedReport(const FileMgrReportRequest& request, TextMeasurer& measurer,
                    const std::function<void(ReportDocument)>& preview) {
  const FixedReportData data = ReadFixedReport(request);
  // An unknown report kind also ends here, since it reads no rows.
  if (data.RowCount == 0) {
    if (data.Number == 3 || data.Number == 4) ShowMessageBox("沒有資料可以列印 !"_b5, mtWarning, mbOK);
    return false;
  }
  Report report = BuildFixedReport(data, &measurer);
  RowListSource rows = FixedReportSource(data);
  // Without a preview function the pages are skipped but the text lines are still saved.
  if (preview) preview(PrepareReport(report, &rows, measurer));
  if (request.Export && data.Number != 98) SaveFixedReportLines(data, request.ExportFile);
  // True means only that there were rows. A failed save has already been reported by
  // SaveFixedReportLines and does not change the result.
  return true;
}

}  // namespace vyr
