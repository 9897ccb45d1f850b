/*
 * Lays out the two printouts and feeds them their rows. BuildFieldMapReport walks one of two
 * column tables and puts headings into the page header and data cells into the detail band, while
 * FieldMapReportRows fills a row source with the texts. The two meet only through the column
 * names, so both calls need the same value of brief, and a name used in a column table must be one
 * the row source declares.
 */
#include "edi/etrade/FieldMapPrints.h"

#include "platform/report/ReportBands.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A printed column: the row source's field, its heading (UTF-8, "\n" between
// two heading lines) and its place in the detail band, in millimetres.
struct PrintColumn {
  const char* Field;
  // Empty for a column that shares the heading to its left; its cells print all the same.
  const char* Heading;
  double Left, Top, Width;
};

// The columns touch: Left is the Left before plus its Width, up to 173 + 17 = 190, the length of
// the header rule. Widening one column means moving those to its right.
constexpr PrintColumn kBriefColumns[] = {
    {"Mode", "類別", 0, 0, 10},          {"VYRNo", "號碼", 10, 0, 9},       {"ItemNo", "項次", 19, 0, 9},
    {"CName", "欄 位 名 稱", 28, 0, 44}, {"Check", "邏輯\n必要", 72, 0, 9}, {"FNo", "使用\n欄位", 81, 0, 14},
    {"DType", "資料\n型態", 95, 0, 21},  {"StartPos", "位置", 116, 0, 8},   {"DataLen", "長度", 124, 0, 8},
    {"MinLen", "最短", 132, 0, 8},       {"MaxLen", "最長", 140, 0, 8},     {"NOs", "變異\n個數", 148, 0, 8},
    {"ANo1", "變異\n欄位", 156, 0, 17},  {"ANo2", "", 173, 0, 17},
};

// The detailed form prints two lines a field: the first as the short form
// does, the English name and the five variants under it.
constexpr PrintColumn kDetailColumns[] = {
    {"Mode", "類別", 0, 0, 10},      {"VYRNo", "號碼", 10, 0, 9},
    {"ItemNo", "項次", 19, 0, 9},    {"CName", "欄 位 名 稱", 28, 0, 62},
    {"Check", "邏輯", 90, 0, 9},     {"FNo", "使用欄位", 99, 0, 16},
    {"DType", "型態", 115, 0, 9},    {"Format", "資料格式", 124, 0, 40},
    {"NOs", "變異個數", 164, 0, 14}, {"EName", "英文名稱", 28, 5, 62},
    {"ANo1", "變異欄位", 90, 5, 20}, {"ANo2", "", 110, 5, 20},
    {"ANo3", "", 130, 5, 20},        {"ANo4", "", 150, 5, 20},
    {"ANo5", "", 170, 5, 20},
};

std::string BlankForZero(int value) { return value == 0 ? std::string() : std::to_string(value); }

// A code the table lacks gives an empty text, so the type prints blank instead of failing; a
// listed code without a short name prints blank as well.
std::string ShortTypeName(const std::string& code) {
  for (const FieldTypeCode& type : FieldTypeCodes())
    if (code == type.Code) return Utf8ToBig5(type.ShortName);
  return {};
}

}  // namespace

Report BuildFieldMapReport(bool brief) {
  Report report;
  report.Name = brief ? "PrintXNoMap1Rep" : "PrintXNoMapRep";
  report.Title = "列印傳送欄位資料"_b5;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Portrait;

  // The detailed form needs 4 mm more for the headings of its second line; the rule added last
  // lies 2 mm above the band's end in both forms.
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", brief ? 26 : 30);
  ReportComponent title = ListingTextItem("TitleLabel", 0, 0, 190, 12);
  title.Caption = brief ? "eTrade傳送欄位資料[簡表]"_b5 : "eTrade傳送欄位資料[詳表]"_b5;
  title.Alignment = TextAlignment::Center;
  title.Height = 6;
  header.Add(title);
  ReportComponent date = ListingTextItem("DateLabel", 0, 8, 60, 8);
  date.Kind = ComponentKind::SystemData;
  date.SystemData = SystemDataKind::Date;
  date.Caption = "列印日期："_b5;
  header.Add(date);
  ReportComponent page = ListingTextItem("PageLabel", 160, 8, 30, 8);
  page.Kind = ComponentKind::SystemData;
  page.SystemData = SystemDataKind::PageNumber;
  page.Alignment = TextAlignment::Right;
  header.Add(page);

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", brief ? 5 : 10);
  const PrintColumn* begin = brief ? std::begin(kBriefColumns) : std::begin(kDetailColumns);
  const PrintColumn* end = brief ? std::end(kBriefColumns) : std::end(kDetailColumns);
  for (const PrintColumn* column = begin; column != end; ++column) {
    if (*column->Heading != '\0') {
      // A heading repeats its column's place 14 mm down. A second-line field with Top 5 starts at
      // 19 and, being 9 mm high, ends at 28, just where the detailed form has its rule.
      ReportComponent head = ListingTextItem(std::string("Head") + column->Field, column->Left,
                                             14 + column->Top, column->Width, 8);
      head.Caption = Utf8ToBig5(column->Heading);
      head.Height = 9;
      head.WordWrap = true;
      header.Add(head);
    }
    ReportComponent cell =
        ListingTextItem(std::string("QR") + column->Field, column->Left, column->Top, column->Width, 8);
    cell.Kind = ComponentKind::DataText;
    cell.DataField = column->Field;
    detail.Add(cell);
  }
  ReportComponent rule = ListingTextItem("HeadLine", 0, brief ? 24 : 28, 190, 8);
  rule.Kind = ComponentKind::Shape;
  rule.Shape = ShapeKind::HorizontalLine;
  rule.Height = 0.5;
  header.Add(rule);
  return report;
}

RowListSource FieldMapReportRows(const std::vector<FieldMapRow>& rows, bool brief) {
  // Both forms share these 19 columns and the report picks its own by name. The values given to
  // AddRow follow this order, so a new column goes into both lists at the same position.
  RowListSource source({"Mode", "VYRNo", "ItemNo", "CName", "EName", "Check", "FNo", "DType", "Format",
                        "StartPos", "DataLen", "MinLen", "MaxLen", "NOs", "ANo1", "ANo2", "ANo3", "ANo4",
                        "ANo5"});
  const auto text = [](const std::string& value) { return ReportValue::FromText(value); };
  for (const FieldMapRow& row : rows) {
    std::string mark = row.LogicalCheck ? "T" : "F";
    if (brief && row.IsM) mark += "M";
    source.AddRow(
        {text(row.Mode), text(BlankForZero(row.VYRNo)), text(BlankForZero(row.ItemNo)), text(row.CName),
         text(row.EName), text(mark), text(row.FNo), text(brief ? ShortTypeName(row.DType) : row.DType),
         text(row.Format), text(BlankForZero(row.StartPos)), text(BlankForZero(row.DataLen)),
         text(BlankForZero(row.MinLen)), text(BlankForZero(row.MaxLen)), text(BlankForZero(row.NOs)),
         text(row.ANo[0]), text(row.ANo[1]), text(row.ANo[2]), text(row.ANo[3]), text(row.ANo[4])});
  }
  return source;
}

}  // namespace vyr
