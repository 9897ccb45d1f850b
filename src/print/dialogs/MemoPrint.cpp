/*
 * Builds the layout of the memo report and, separately, the rows that fill it. The two meet only
 * through the field name kMemoLineField: the detail band prints that field, and each row carries
 * it as its single column.
 */
#include "print/dialogs/MemoPrint.h"

#include "common/printing/ReportPaper.h"
#include "platform/report/ReportBands.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

Report BuildMemoPrintReport(const std::string& title, double fontSize, const std::string& fontName) {
  Report report;
  report.Name = "PrtMemoQRep";
  report.Title = title.empty() ? "列印筆記資料"_b5 : title;
  report.Units = ReportUnits::Millimetres;
  ApplyReportPaperSize(report);
  FontSpec font;
  font.Name = fontName.empty() ? "細明體"_b5 : fontName;
  font.Size = fontSize > 0 ? fontSize : 11;

  AddLineDetailBand(report, "DataQRMemo", kMemoLineField, font);

  ReportComponent& page = AddPageNumberFooter(report, font);
  page.Font.Size = 10;
  page.Alignment = TextAlignment::Center;
  page.AutoSize = false;
  page.Width = 190;
  return report;
}

RowListSource MemoPrintRows(const std::string& heading, const std::vector<std::string>& lines) {
  RowListSource rows({kMemoLineField});
  // An empty heading adds neither row, so two memo lines give two rows; with a heading they give
  // four.
  if (!heading.empty()) {
    rows.AddRow({ReportValue::FromText(heading)});
    rows.AddRow({ReportValue::FromText("")});
  }
  for (const std::string& line : lines) rows.AddRow({ReportValue::FromText(line)});
  return rows;
}

}  // namespace vyr
