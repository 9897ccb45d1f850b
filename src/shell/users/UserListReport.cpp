/*
 * Builds the definition of a portrait A4 list of accounts and holds the two small rules that go
 * with it. One column table drives both bands: each entry yields a heading in the title band and a
 * data cell in the detail band at the same left edge, so the two stay aligned. The rows come from
 * the data set the report is later run over, and UserListHasRows is a separate check on that data
 * set.
 */
#include "shell/users/UserListReport.h"

#include "common/MessageBox.h"
#include "platform/db/DataSet.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

struct ListColumn {
  const char* Field;
  const char* Heading;  // UTF-8
  double Width;         // millimetres
  bool Right;           // a right column, printed as a mark
};

// The widths add up to 18 + 14 + 14 × 8 + 46 = 190, the width of the company name and title above
// them. A column added or widened must take its room from another one, or the list runs past that
// edge.
constexpr ListColumn kColumns[] = {
    {"OPName", "員工姓名", 18, false},     {"ID", "帳  號", 14, false},
    {"Supervisor", "最高管理員", 8, true}, {"CanDelete", "刪除資料檔", 8, true},
    {"CanUpdate", "修改資料", 8, true},    {"CanAgent", "修改他人資料", 8, true},
    {"CanEDI", "EDI報關", 8, true},        {"CanExport", "匯出資料", 8, true},
    {"CanImport", "匯入資料", 8, true},    {"CanDBMgr", "管理資料庫", 8, true},
    {"CanDBase", "更改資料庫", 8, true},   {"CanTable", "更改主表格檔", 8, true},
    {"CanLIB", "更改副表格檔", 8, true},   {"CanHelp", "更改說明檔", 8, true},
    {"CanPrint", "列印資料", 8, true},     {"CanPrintDB", "列印資料庫", 8, true},
    {"Note", "備       註", 46, false},
};

ReportComponent ReportText(const std::string& name, double left, double top, double width, double size) {
  ReportComponent item;
  item.Name = name;
  item.Left = left;
  item.Top = top;
  item.Width = width;
  item.Height = 5;
  item.AutoSize = false;
  item.Font.Name = "細明體"_b5;
  item.Font.Size = size;
  return item;
}

}  // namespace

bool UserListHasRows(DataSet& users) {
  if (!users.IsEmpty()) return true;
  ShowMessageBox("沒有資料可列印！"_b5, mtWarning, mbOK);
  return false;
}

// The comparison is exact and case-sensitive: "True" and "T" give "v", while "true", "1" and an
// empty text print nothing.
std::string RightMark(const std::string& stored) { return stored == "True" || stored == "T" ? "v" : ""; }

Report BuildUserListReport(const std::string& companyName) {
  Report report;
  report.Name = "SetIDQuickRep";
  report.Title = "VYR系統帳號權限明細表"_b5;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Portrait;

  ReportBand& title = report.AddBand(BandKind::Title, "TitleBand", 36);
  ReportComponent company = ReportText("CompanyNameLB", 0, 0, 190, 14);
  company.Caption = companyName;
  company.Alignment = TextAlignment::Center;
  company.Height = 7;
  title.Add(company);
  ReportComponent heading = ReportText("TitleLabel", 0, 9, 190, 12);
  heading.Caption = report.Title;
  heading.Alignment = TextAlignment::Center;
  heading.Height = 6;
  title.Add(heading);
  ReportComponent date = ReportText("DateLabel", 0, 17, 60, 9);
  date.Kind = ComponentKind::SystemData;
  date.SystemData = SystemDataKind::Date;
  date.Caption = "製表日期："_b5;
  title.Add(date);

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", 6);
  double left = 0;
  for (const ListColumn& column : kColumns) {
    // The top of 24 and the height of 12 end exactly at the title band's height of 36, which
    // leaves room for long headings to wrap within 8 mm.
    ReportComponent head = ReportText(std::string("Head") + column.Field, left, 24, column.Width, 7);
    head.Caption = Utf8ToBig5(column.Heading);
    head.Height = 12;
    head.WordWrap = true;
    title.Add(head);
    ReportComponent cell = ReportText(std::string("QR") + column.Field, left, 0.5, column.Width, 8);
    cell.Kind = ComponentKind::DataText;
    cell.DataField = column.Field;
    if (column.Right) {
      cell.Alignment = TextAlignment::Center;
      // The hook replaces the field's text as it is printed, so the stored value itself stays
      // unchanged.
      cell.OnPrint = [](ReportComponent&, ReportPrintState&, std::string& text) { text = RightMark(text); };
    }
    detail.Add(cell);
    left += column.Width;
  }
  return report;
}

}  // namespace vyr
