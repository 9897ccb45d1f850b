/*
 * Builds the data and the layout of a sample listing with two levels of groups, regions and the
 * customers within them, along with subtotals and a grand total. MakeListingRows yields the rows
 * and can add up the expected sums on the side, so a test can compare the printed totals with
 * figures found independently of the report. MakeGroupedListing refers to the row fields by name,
 * so the two functions must agree on those names.
 */
#include "GroupedListing.h"

#include <cstdio>

#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"

namespace vyr::test {

using namespace vyr::literals;

namespace {

// Kept in alphabetical order, so the rows come out sorted by region.
constexpr const char* kRegions[] = {"EAST", "NORTH", "SOUTH", "WEST"};

ReportComponent Label(std::string name, std::string caption, double left, double top, double size = 9) {
  ReportComponent label;
  label.Name = std::move(name);
  label.Kind = ComponentKind::Label;
  label.Caption = std::move(caption);
  label.Left = left;
  label.Top = top;
  label.Font = {"細明體"_b5, size};
  return label;
}

// The size is fixed, not fitted to the text, so that right-aligned numbers line up at left + width
// whatever their length.
ReportComponent Data(std::string name, std::string field, double left, double width, std::string mask = {},
                     TextAlignment alignment = TextAlignment::Left) {
  ReportComponent data;
  data.Name = std::move(name);
  data.Kind = ComponentKind::DataText;
  data.DataField = std::move(field);
  data.Mask = std::move(mask);
  data.Left = left;
  data.Top = 0.5;
  data.Width = width;
  data.Height = 4;
  data.AutoSize = false;
  data.Alignment = alignment;
  data.Font = {"細明體"_b5, 9};
  return data;
}

// The same expression serves every level, and reset makes the difference: a footer's sum starts
// again after it prints, while the grand total keeps running. Left 140 and width 45 match the
// detail's amount column, so sums and amounts end at the same edge, 185.
ReportComponent Sum(std::string name, bool reset) {
  ReportComponent sum;
  sum.Name = std::move(name);
  sum.Kind = ComponentKind::Expression;
  sum.Expression = "Sum(Amount)";
  sum.Mask = "#,##0.00";
  sum.ResetAfterPrint = reset;
  sum.Left = 140;
  sum.Top = 1;
  sum.Width = 45;
  sum.Height = 4.5;
  sum.AutoSize = false;
  sum.Alignment = TextAlignment::Right;
  sum.Font = {"細明體"_b5, 9, kColorBlack, 136, true};
  return sum;
}

}  // namespace

// The totals are optional and are added to what the structure already holds, so the caller should
// pass an empty one. With zero rows the result is a source that has its fields but no data.
std::unique_ptr<RowListSource> MakeListingRows(int rowCount, ListingTotals* totals) {
  auto rows = std::make_unique<RowListSource>(
      std::vector<std::string>{"Region", "Customer", "FileName", "Qty", "Amount", "AppDate"});
  const int groups = 40;
  for (int i = 0; i < rowCount; ++i) {
    // Integer division spreads the rows over groups 0 to 39 in rising order, ten customers to a
    // region. With 1000 rows, row 250 falls in group 10 and becomes NORTH-C01. Rows of a group
    // stay together, which matters because a group ends where its field changes.
    const int group = i * groups / std::max(rowCount, 1);
    const std::string region = kRegions[group / 10];
    char customer[16];
    std::snprintf(customer, sizeof customer, "%s-C%02d", region.c_str(), group % 10 + 1);
    char file[16];
    std::snprintf(file, sizeof file, "F%05d", i + 1);
    // For row 100 this is 3 * 10.25 + 2 * 0.5 + 1 = 32.75. Every amount is a multiple of 0.25,
    // which a double holds exactly, so the sums carry no rounding error.
    const double amount = (i % 97) * 10.25 + (i % 7) * 0.5 + 1;
    // The values follow the order of the field names given above. The day never passes 28, so it
    // is valid in every month.
    rows->AddRow({ReportValue::FromText(region), ReportValue::FromText(customer), ReportValue::FromText(file),
                  ReportValue::FromNumber(i % 13 + 1), ReportValue::FromNumber(amount),
                  ReportValue::FromDate(EncodeDate(2026, 1 + i % 12, 1 + i % 28))});
    if (totals != nullptr) {
      totals->ByCustomer[customer] += amount;
      totals->ByRegion[region] += amount;
      totals->Total += amount;
    }
  }
  return rows;
}

// The region group is added before the customer group, which makes the region the outer level.
Report MakeGroupedListing() {
  Report report;
  report.Name = "ListingQuickRep";
  report.Title = "文件管理報表"_b5;

  ReportBand& header = report.AddBand(BandKind::PageHeader, "TitleQRBand", 14);
  header.Add(Label("TitleLabel", "FILE LISTING", 0, 1, 14));
  header.Add(Label("ChineseTitleLabel", "文件管理報表"_b5, 70, 1, 14));
  ReportComponent date;
  date.Name = "DateQRSysData";
  date.Kind = ComponentKind::SystemData;
  date.SystemData = SystemDataKind::Date;
  date.Caption = "製表日期："_b5;
  date.Left = 150;
  date.Top = 3;
  date.Font = {"細明體"_b5, 9};
  header.Add(date);
  header.Frame.Bottom = true;

  ReportBand& columns = report.AddBand(BandKind::ColumnHeader, "ColumnQRBand", 7);
  columns.Add(Label("CustomerTitle", "客戶名稱"_b5, 0, 1));
  columns.Add(Label("FileTitle", "檔案名稱"_b5, 40, 1));
  columns.Add(Label("DateTitle", "報關日期"_b5, 70, 1));
  columns.Add(Label("QtyTitle", "數量"_b5, 110, 1));
  columns.Add(Label("AmountTitle", "金額"_b5, 170, 1));
  columns.Frame.Bottom = true;

  ReportBand& region = report.AddBand(BandKind::GroupHeader, "RegionQRGroup", 7);
  region.GroupField = "Region";
  // The footer is tied to its group by band name, so this text must equal the name given to the
  // footer band further down.
  region.FooterBand = "RegionFooterQRBand";
  ReportComponent regionName = Data("RegionQRDBText", "Region", 0, 60);
  regionName.Font.Bold = true;
  region.Add(regionName);

  ReportBand& customer = report.AddBand(BandKind::GroupHeader, "CustomerQRGroup", 6);
  customer.GroupField = "Customer";
  customer.FooterBand = "CustomerFooterQRBand";
  // A customer whose rows run over a page break gets its heading again on the new page. The region
  // heading does not ask for this.
  customer.ReprintOnNewPage = true;
  customer.Add(Data("CustomerQRDBText", "Customer", 5, 60));

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailQRBand", 5);
  detail.Add(Data("FileNameQRDBText", "FileName", 40, 28));
  detail.Add(Data("AppDateQRDBText", "AppDate", 70, 30));
  detail.Add(Data("QtyQRDBText", "Qty", 100, 20, "###,###", TextAlignment::Right));
  detail.Add(Data("AmountQRDBText", "Amount", 140, 45, "#,##0.00", TextAlignment::Right));

  ReportBand& customerFooter = report.AddBand(BandKind::GroupFooter, "CustomerFooterQRBand", 7);
  customerFooter.Add(Label("CustomerSumTitle", "小計"_b5, 100, 1));
  customerFooter.Add(Sum("CustomerSumQRExpr", true));
  customerFooter.Frame.Top = true;

  ReportBand& regionFooter = report.AddBand(BandKind::GroupFooter, "RegionFooterQRBand", 8);
  regionFooter.Add(Label("RegionSumTitle", "區域合計"_b5, 100, 1));
  regionFooter.Add(Sum("RegionSumQRExpr", true));

  ReportBand& summary = report.AddBand(BandKind::Summary, "SummaryQRBand", 10);
  summary.Add(Label("TotalTitle", "總計"_b5, 100, 2));
  // Without a reset this sum covers all the rows. Its top is moved to 2 to stand level with the
  // label beside it.
  ReportComponent total = Sum("TotalQRExpr", false);
  total.Top = 2;
  summary.Add(total);
  summary.Frame.Top = true;

  ReportBand& footer = report.AddBand(BandKind::PageFooter, "PageFooterQRBand", 8);
  ReportComponent page;
  page.Name = "PageQRSysData";
  page.Kind = ComponentKind::SystemData;
  page.SystemData = SystemDataKind::PageNumber;
  page.Caption = "Page ";
  page.Left = 80;
  page.Top = 2;
  page.Font = {"Courier New", 9};
  footer.Add(page);
  // Starts as a copy of the page number, so both share the font and the height on the band; only
  // the name, kind of data, caption and left edge differ.
  ReportComponent count = page;
  count.Name = "PageCountQRSysData";
  count.SystemData = SystemDataKind::PageCount;
  count.Caption = "/ ";
  count.Left = 100;
  footer.Add(count);
  return report;
}

}  // namespace vyr::test
