/*
 * Builds the printed listing of an export format in two halves that are joined by field name: a
 * report definition with the settings in the page header, and a row source with the format's rows.
 * The column table drives the headings, the detail cells and the names of the row source, so a
 * column is placed and named in one spot. The values in DbExportListingRows are positional,
 * however, and must follow the order of that table.
 */
#include "exchange/dbexport/DbExportListing.h"

#include "common/db/ExportFormatCodes.h"
#include "common/printing/ReportPaper.h"
#include "platform/report/ReportBands.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace vyr::literals;

namespace {

struct DbListingColumn {
  const char* Field;
  const char* Heading;  // UTF-8
  double Left;          // millimetres on A4 landscape
  double Width;
};

// Each column begins where the one before it ends, so widening one means moving all that follow.
// The last ends at 276 mm, just inside the 277 mm that the two 10 mm margins leave of the 297 mm
// sheet. A new column also needs a value at the same place in DbExportListingRows.
constexpr DbListingColumn kDbListingColumns[] = {{"SEQ", "序號", 0, 10},
                                                 {"DataType", "資料", 10, 8},
                                                 {"DataFrom", "資  料  來  源", 18, 48},
                                                 {"Condition", "擷 取 的 選 擇", 66, 22},
                                                 {"DataKind", "型態", 88, 8},
                                                 {"Cond", "條件", 96, 8},
                                                 {"StartPos", "位置", 104, 10},
                                                 {"DataLen", "長度", 114, 10},
                                                 {"FieldName", "目     的     欄     位", 124, 44},
                                                 {"FieldType", "型態", 168, 8},
                                                 {"FieldLength", "長度", 176, 10},
                                                 {"Key", "KEY", 186, 8},
                                                 {"Note", "備 註 或 編 輯 名 稱", 194, 50},
                                                 {"ShowName", "名      稱", 244, 22},
                                                 {"Line", "行數", 266, 10}};

std::string DbListingFlag(bool value) { return value ? "Yes" : "No"; }

}  // namespace

std::string DbExportListingDataName(const TExportDBaseEntry& format) {
  return format.DBAlias.empty() ? format.DBName : "[" + format.DBAlias + "]." + format.DBName;
}

// Joins the item format's choices into one line of text, naming a choice that is off as well as
// one that is on.
std::string DbExportPrintConditions(const TExportDBaseBody& format) {
  std::vector<std::string> parts;
  parts.push_back(format.DBBMark ? "轉出大品名"_b5 : "不轉大品名"_b5);
  // Totals, subtotals and blank lines are mentioned only when DBData is 0; for other values the
  // three parts are left out altogether.
  if (format.DBData == 0) {
    parts.push_back(format.DBTotal ? "轉出加總值"_b5 : "不轉加總值"_b5);
    parts.push_back(format.DBSTotal ? "轉出小計列"_b5 : "不轉小計列"_b5);
    parts.push_back(format.DBSpace ? "轉出空白列"_b5 : "不轉空白列"_b5);
  }
  // The first mark that is set wins, in the order PAKG, Body, eTrade. With both DBPAKG and DBBody
  // set the text names PAKG, and with none set it names ITEM.
  parts.push_back(format.DBPAKG     ? "使用PAKG"_b5
                  : format.DBBody   ? "使用Body"_b5
                  : format.DBeTrade ? "使用eTrade"_b5
                                    : "使用ITEM"_b5);
  parts.push_back(format.DBData != 0 ? "一項轉成一列"_b5 : "一列轉成一列"_b5);
  std::string text;
  // The separator goes before every part but the first, which is recognised by the text still
  // being empty.
  for (const std::string& part : parts) text += (text.empty() ? "" : "、"_b5) + part;
  return text;
}

std::string DbExportSplitText(const TExportDBaseBody& format) {
  return format.DBByWhat != 0 ? "按數量分項"_b5 : "按項次號碼分項"_b5;
}

// Only the layout is made here. The detail cells stay unfilled until the report is run with a
// source that has the same field names, as DbExportListingRows returns.
Report BuildDbExportListing(bool items, const DbExportListingHeading& heading) {
  Report report;
  report.Name = items ? "ExportBodyQuickRep" : "ExportFormQuickRep";
  report.Title = items ? "匯出資料至資料庫格式代碼[表身]"_b5 : "匯出資料至資料庫格式代碼[表頭尾]"_b5;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Landscape;
  report.Page.TopMargin = report.Page.BottomMargin = report.Page.LeftMargin = report.Page.RightMargin = 10;
  // The item listing has two more setting lines of 5 mm each, hence 44 mm instead of 34. The
  // column headings then start at 38 mm instead of 28, which leaves 6 mm for them in both cases.
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", items ? 44 : 34);
  const auto label = [&](const std::string& name, double left, double top, double width,
                         const std::string& text) {
    ReportComponent item = ListingTextItem(name, left, top, width);
    item.Caption = text;
    header.Add(item);
  };
  // The heading holds the item type for both families; the fields read outside the items branches
  // are the ones a header format uses too.
  const TExportDBaseBody& format = heading.Format;
  label("CodeLabel", 0, 0, 150,
        (items ? "資料庫格式(表身)代碼："_b5 : "資料庫格式(表頭尾)代碼："_b5) + heading.Code);
  header.Add(ListingSystemItem("DateLabel", SystemDataKind::Date, "製表日期："_b5, 200, 0, 70));
  header.Add(ListingSystemItem("PageLabel", SystemDataKind::PageNumber, "頁    數："_b5, 200, 5, 70));
  label("KindLabel", 0, 5, 100, "資料庫種類："_b5 + heading.Kind);
  label("NamingLabel", 100, 5, 90, "資料庫名稱別："_b5 + heading.Naming);
  label("NameLabel", 0, 10, 190, "資料庫名稱："_b5 + DbExportListingDataName(format));
  label("CustomerLabel", 0, 15, 190, "客戶名稱："_b5 + heading.Customers);
  label("AutoLabel", 0, 20, 60, "自動轉出："_b5 + DbListingFlag(format.DBAuto));
  label("ClearLabel", 60, 20, 60, "轉出前清空："_b5 + DbListingFlag(format.DBClear));
  double top = 25;
  if (items) {
    label("ConditionLabel", 0, 25, 270, "列印的條件："_b5 + DbExportPrintConditions(format));
    label("SplitLabel", 0, 30, 270, "分項的依據："_b5 + DbExportSplitText(format));
    top = 35;
  }
  // The headings are kept as UTF-8 in the table and converted here, because the other captions of
  // the report are Big5.
  for (const DbListingColumn& column : kDbListingColumns)
    label(std::string("Head") + column.Field, column.Left, top + 3, column.Width, Utf8ToBig5(column.Heading));
  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", 5);
  for (const DbListingColumn& column : kDbListingColumns) {
    // Left and width are the same as those of the heading, which keeps the cell beneath it.
    ReportComponent cell = ListingTextItem(std::string("QR") + column.Field, column.Left, 0.3, column.Width);
    // The text item is turned into a data cell: DataField, not a caption, decides what it prints,
    // and it has to match a column name of the row source.
    cell.Kind = ComponentKind::DataText;
    cell.DataField = column.Field;
    detail.Add(cell);
  }
  // Called once paper and orientation are both set.
  ApplyReportPaperSize(report);
  return report;
}

// Rows are printed in the order they are given; nothing is sorted here. Both families share the
// same columns, so items has no effect.
RowListSource DbExportListingRows(bool items, const std::vector<DbExportFormatRow>& rows) {
  (void)items;
  std::vector<std::string> names;
  for (const DbListingColumn& column : kDbListingColumns) names.push_back(column.Field);
  RowListSource source(names);
  const auto text = [](std::string value) { return ReportValue::FromText(std::move(value)); };
  for (const DbExportFormatRow& row : rows) {
    // A row without a note shows its edit name in the note column, which the column's heading
    // allows for.
    const std::string note = row.Note.empty() ? row.ShowName : row.Note;
    // The values must stand in the order of kDbListingColumns, as nothing here ties a value to its
    // column name. A row without a SEQ prints a blank there, whereas the other numbers print even
    // when they are 0.
    source.AddRow({text(row.SEQ ? std::to_string(*row.SEQ) : std::string()), text(row.DataType),
                   text(row.DataFrom), text(row.Condition), text(row.DataType), text(row.Condition),
                   text(std::to_string(row.StartPos)), text(std::to_string(row.DataLen)), text(row.FieldName),
                   text(row.FieldType), text(std::to_string(row.FieldLength)), text(row.Key ? "*" : ""),
                   text(note), text(row.ShowName), text(std::to_string(row.Line))});
  }
  return source;
}

}  // namespace vyr
