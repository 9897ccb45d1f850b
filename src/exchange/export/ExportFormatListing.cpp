/*
 * Prepares the printed listing of one export format: its heading is read from the database, laid
 * out as an A4 report, and its fields are turned into rows of text. The report and the rows are
 * built separately and meet through kColumns, which gives the detail cells their data fields and
 * the row source its column names. A heading can be built into a report whether or not its code
 * was found.
 */
#include "exchange/export/ExportFormatListing.h"

#include "common/printing/ReportDates.h"
#include "common/printing/ReportPaper.h"
#include "exchange/export/ExportEditorChoices.h"
#include "platform/db/Query.h"
#include "platform/report/ReportBands.h"
#include "platform/text/TextCodec.h"

namespace vyr {

namespace {

using namespace literals;

// Field serves three times: after "Head" and "QR" it names the heading and the cell, and by itself
// it is the data field that links the cell to the row source.
struct ListingColumn {
  const char* Field;
  const char* Heading;  // UTF-8
  double Left;          // millimetres
  double Width;
};

// Each Left is the previous Left plus Width, and the last column ends at 182 + 8 = 190 mm, the A4
// width of 210 less two margins of 10. A changed width moves every column after it. The order is
// also the order of the values in ExportFormatListingRows.
constexpr ListingColumn kColumns[] = {{"RecSeq", "記錄/項次", 0, 18}, {"SPos", "開始位置", 18, 14},
                                      {"Length", "長度", 32, 10},     {"CName", "欄   位   名   稱", 42, 52},
                                      {"Attribute", "屬性", 94, 8},   {"FixString", "字串", 102, 40},
                                      {"Type", "類別", 142, 8},       {"FieldNo", "號碼", 150, 10},
                                      {"LineNo", "行", 160, 6},       {"StartPos", "位置", 166, 8},
                                      {"Part", "擷取", 174, 8},       {"Dec", "小數", 182, 8}};

std::string BlankWhenZero(int value) { return value == 0 ? std::string() : std::to_string(value); }

}  // namespace

// For an unknown code the result carries just the code, with Exists at its initial value. The
// option string is stored in the column DTXName.
ExportFormatHeading ReadExportFormatHeading(const std::string& code) {
  ExportFormatHeading heading;
  heading.Code = code;
  Query format;
  format.SetSQL("SELECT * FROM `ExpMsg` WHERE `Code` = :code");
  format.ParamByName("code").SetAsString(code);
  format.Open();
  if (!format.IsEmpty()) {
    heading.Name = format.FieldByName("CName").AsString();
    heading.FilePath = format.FieldByName("FilePath").AsString();
    heading.FileSpec = format.FieldByName("FileSpec").AsString();
    heading.Options = format.FieldByName("DTXName").AsString();
    heading.Exists = true;
  }
  return heading;
}

Report BuildExportFormatListing(const ExportFormatHeading& heading) {
  Report report;
  report.Name = "ExpXPrintQuickRep";
  report.Title = "EDI 信息列印"_b5;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Portrait;
  report.Page.TopMargin = report.Page.BottomMargin = report.Page.LeftMargin = report.Page.RightMargin = 10;
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", 24);
  // Adds to the header band by reference, and is still called after the detail band has been
  // added, so that reference must stay valid across AddBand.
  const auto label = [&](const char* name, double left, double top, double width, const std::string& text) {
    ReportComponent item = ListingTextItem(name, left, top, width);
    item.Caption = text;
    header.Add(item);
  };
  label("FormatLabel", 0, 0, 120, "格式名稱："_b5 + heading.Code + " " + heading.Name);
  label("FolderLabel", 0, 5, 120, "預設資料夾："_b5 + heading.FilePath);
  label("SpecLabel", 0, 10, 120, "檔案格式："_b5 + heading.FileSpec);
  PrintDateAsDisplayed(
      header.Add(ListingSystemItem("DateLabel", SystemDataKind::Date, "日期："_b5, 130, 0, 60)));
  header.Add(ListingSystemItem("PageLabel", SystemDataKind::PageNumber, "頁數："_b5, 130, 5, 60));
  // The line lies at 15 mm, between the last text line at 10 and the column headings at 18, and
  // spans the full 190 mm.
  ReportComponent rule = ListingTextItem("RuleShape", 0, 15, 190);
  rule.Kind = ComponentKind::Shape;
  rule.Shape = ShapeKind::HorizontalLine;
  rule.Height = 1;
  header.Add(rule);
  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", 5);
  for (const ListingColumn& column : kColumns) {
    // The headings are UTF-8 in the table and need converting, while the _b5 literals above are
    // already Big5.
    label((std::string("Head") + column.Field).c_str(), column.Left, 18, column.Width,
          Utf8ToBig5(column.Heading));
    ReportComponent cell = ListingTextItem(std::string("QR") + column.Field, column.Left, 0.3, column.Width);
    // The kind and the data field make the cell print a value of the current row instead of a
    // fixed caption.
    cell.Kind = ComponentKind::DataText;
    cell.DataField = column.Field;
    detail.Add(cell);
  }
  ApplyReportPaperSize(report);
  return report;
}

RowListSource ExportFormatListingRows(const std::vector<ExportFieldRow>& rows) {
  std::vector<std::string> names;
  for (const ListingColumn& column : kColumns) names.push_back(column.Field);
  RowListSource source(names);
  // The positions are worked out over the whole list and read by the same index as rows, so there
  // must be one for each row.
  const std::vector<int> positions = ExportStartPositions(rows);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ExportFieldRow& row = rows[i];
    const auto text = [](std::string value) { return ReportValue::FromText(std::move(value)); };
    // A blank code becomes an empty text instead of a printed space.
    const auto letter = [](char c) { return c == ' ' ? std::string() : std::string(1, c); };
    // The twelve values must follow the order of kColumns, since nothing here names them. A start
    // position of 0 prints blank, but a zero in the number, line or position column prints as "0".
    source.AddRow({text(row.RecName + " " + std::to_string(row.Seq)), text(BlankWhenZero(positions[i])),
                   text(std::to_string(row.Length)), text(row.CName), text(letter(row.Attribute)),
                   text(row.FixString), text(letter(row.Type)), text(std::to_string(row.FieldNo)),
                   text(std::to_string(row.LineNo)), text(std::to_string(row.StartPos)),
                   text(ListingPartText(row.Part, row.Width)), text(ListingDecText(row.Dec))});
  }
  return source;
}

}  // namespace vyr
