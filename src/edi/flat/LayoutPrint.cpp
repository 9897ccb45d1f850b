/*
 * Turns the rows of a flat EDI layout into a printable report. One column table drives the heading
 * labels, the detail items and the field names of the row source, so a value finds its column
 * through that table. The report definition is built once, when the printout is constructed; each
 * preparation then loads the rows again, formats them as text and lays them out against that
 * definition. flatMode changes the heading and blanks the logic-check column.
 */
#include "edi/flat/LayoutPrint.h"

#include "common/dates/DateFormats.h"
#include "common/printing/ReportDates.h"
#include "common/printing/ReportPaper.h"
#include "formats/tablenames/TableNames.h"
#include "platform/report/ReportBands.h"
#include "platform/report/ReportEngine.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// Field serves twice: it is the name the row source publishes and the detail item reads, and with
// "QR" in front it names the item. Title is held as UTF-8 and converted to Big5 when the heading
// is made.
struct PrintColumn {
  const char* Field;
  const char* Title;
  double Left, Width;
};

// Columns in millimetres across the 190 mm of an A4 page.
constexpr PrintColumn kColumns[] = {
    {"SeqRec", "序號/記錄", 0, 18}, {"Pos", "位置", 18, 10},
    {"Length", "長度", 28, 10},     {"CName", "中  文  名  稱", 40, 56},
    {"Check", "邏輯檢查", 96, 18},  {"Attribute", "屬性", 114, 8},
    {"Fix", "字串", 122, 14},       {"Type", "類別", 136, 8},
    {"FieldNo", "號碼", 144, 14},   {"LineNo", "行", 158, 8},
    {"StartPos", "位置", 166, 10},  {"Part", "擷取", 176, 14},
};

// Zero stands for a number that was not given, so it prints as nothing: 0 gives a blank cell, 12
// gives "12".
std::string NumberOrBlank(int value) { return value == 0 ? std::string() : std::to_string(value); }

}  // namespace

Report BuildLayoutPrintReport(const std::string& code, const std::string& name, bool flatMode) {
  Report report;
  report.Name = "EDIXPrintQRep";
  report.Title = "EDI 信息列印"_b5;
  report.Units = ReportUnits::Millimetres;
  ApplyReportPaperSize(report);
  FontSpec font;
  font.Name = "細明體"_b5;
  font.Size = 9;
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", 22);
  auto label = [&](ReportBand& band, const std::string& text, double left, double top, double width) {
    ReportComponent item;
    item.Kind = ComponentKind::Label;
    item.Caption = text;
    item.Left = left;
    item.Top = top;
    item.Width = width;
    item.Height = 5;
    item.AutoSize = false;
    item.Font = font;
    band.Add(item);
  };
  ReportComponent title;
  title.Kind = ComponentKind::SystemData;
  title.SystemData = SystemDataKind::ReportTitle;
  title.Left = 80;
  title.Width = 40;
  title.Height = 6;
  title.Font = font;
  title.Font.Size = 14;
  header.Add(title);
  label(header, (flatMode ? "介面名稱："_b5 : "訊息號碼："_b5) + code + " " + name, 0, 8, 120);
  ReportComponent date;
  date.Kind = ComponentKind::SystemData;
  date.SystemData = SystemDataKind::Date;
  date.Caption = "日期："_b5;
  date.Left = 125;
  date.Top = 8;
  date.Width = 35;
  date.Height = 5;
  date.Font = font;
  PrintDateAsDisplayed(date);
  header.Add(date);
  // The page number sits beside the date in its font and size, but prints
  // the page: the date's own text does not come with it.
  ReportComponent page = date;
  page.SystemData = SystemDataKind::PageNumber;
  page.OnPrint = nullptr;
  page.Caption = "頁數："_b5;
  page.Left = 165;
  header.Add(page);
  // In flatMode the logic-check heading is blank but still takes its 18 mm from 96, so the columns
  // to its right stay where they are and the row source keeps the same fields.
  for (const PrintColumn& column : kColumns)
    label(header, flatMode && std::string(column.Field) == "Check" ? std::string() : Utf8ToBig5(column.Title),
          column.Left, 16, column.Width);

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", 5);
  for (const PrintColumn& column : kColumns) {
    ReportComponent item;
    item.Kind = ComponentKind::DataText;
    item.Name = std::string("QR") + column.Field;
    item.DataField = column.Field;
    item.Left = column.Left;
    item.Width = column.Width;
    item.Height = 5;
    item.AutoSize = false;
    item.Font = font;
    detail.Add(item);
  }
  AddPageNumberFooter(report, font);
  return report;
}

// The position is a running sum within a record: lengths 3, 5 and 2 print positions 1, 4 and 9.
// Only neighbouring rows are compared, so the rows must arrive grouped by RecName and in sequence
// order.
RowListSource LayoutPrintRows(const std::vector<EDIAppRec>& rows, bool flatMode) {
  std::vector<std::string> fields;
  for (const PrintColumn& column : kColumns) fields.push_back(column.Field);
  RowListSource source(fields);
  int position = 1;
  std::string record;
  bool first = true;
  for (const EDIAppRec& row : rows) {
    if (first || row.RecName != record) position = 1;
    first = false;
    record = row.RecName;
    // Part "P" is left out and only its width shows: "P" with 5 prints "5", "L" with 5 prints "L
    // 5", and "L" with 0 prints "L".
    const std::string part = row.Part == "P" ? std::string() : row.Part;
    const std::string partWidth =
        part + (row.Width != 0 ? (part.empty() ? "" : " ") + std::to_string(row.Width) : "");
    // The values must stand in the order of kColumns, because the field names were collected from
    // it; a column added there needs its value at the same place here.
    source.AddRow({ReportValue::FromText(std::to_string(row.SEQ) + "/" + row.RecName),
                   ReportValue::FromText(std::to_string(position)),
                   ReportValue::FromText(std::to_string(row.Length)), ReportValue::FromText(row.CName),
                   ReportValue::FromText(flatMode ? "" : row.LogicalCheck),
                   ReportValue::FromText(row.Attribute), ReportValue::FromText(row.FixString),
                   ReportValue::FromText(row.Type), ReportValue::FromText(NumberOrBlank(row.FieldNo)),
                   ReportValue::FromText(NumberOrBlank(row.LineNo)),
                   ReportValue::FromText(NumberOrBlank(row.StartPos)), ReportValue::FromText(partWidth)});
    position += row.Length;
  }
  return source;
}

// The report is built from code_, as the parameter has been moved from by then. This relies on
// code_ being declared before report_ in the class.
LayoutPrintout::LayoutPrintout(std::string code, std::string name, bool flatMode)
    : code_(std::move(code)), flatMode_(flatMode), report_(BuildLayoutPrintReport(code_, name, flatMode)) {}

std::string LayoutPrintout::Caption() { return "EDI訊息號碼表"_b5; }

ReportDocument LayoutPrintout::Prepare(TextMeasurer& measurer) {
  // The flag is set before the hook is called, so later preparations of the same printout do not
  // announce it again.
  if (!printed_) {
    printed_ = true;
    ReportPrintHook(Caption());
  }
  RowListSource rows = LayoutPrintRows(LoadLayoutRows(code_), flatMode_);
  return PrepareReport(report_, &rows, measurer);
}

}  // namespace vyr
