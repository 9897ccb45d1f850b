/*
 * Turns a firm cursor into a printed listing of one of four kinds. PrepareFirmListing picks a
 * definition, adds the page header, puts the bands in order, narrows the cursor to the chosen
 * codes for the length of one run and returns the finished pages. The short lists share one
 * builder that takes a table of columns, the cards another that takes rows of label and field
 * pairs. Both print values through callbacks that read the current row at print time, so the
 * definitions hold field names and no firm data. Positions are in pixels.
 */
#include "refdata/render/TWCOReports.h"

#include <algorithm>
#include <functional>
#include <set>

#include "common/dates/DateFormats.h"
#include "common/text/Wording.h"
#include "platform/db/DataSet.h"
#include "platform/report/DataSetRowSource.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"
#include "refdata/FirmSelection.h"

namespace vyr {

using namespace literals;

namespace {

// How a value is printed: as stored, its memo lines joined, or as a date.
enum class ValueForm { Plain, Address, ShipAddress, Date };

// Reads the field from the row being printed and gives its text in the wanted form. A date is
// printed if the value has the date type and lies above 0; a zero or a value of another type gives
// an empty string.
std::string ValueText(const ReportPrintState& state, const std::string& field, ValueForm form) {
  const ReportValue value = state.Field(field);
  switch (form) {
    case ValueForm::Date:
      return value.Kind == ReportValue::Type::Date && value.Number > 0
                 ? FormatROCDate("ee/mm/dd", value.Number)
                 : std::string();
    case ValueForm::Address: return JoinAddressLines(value.Text);
    case ValueForm::ShipAddress: return JoinShipAddressLines(value.Text);
    case ValueForm::Plain: return value.Text;
  }
  return value.Text;
}

ReportComponent Label(const std::string& name, const std::string& text, double left, double top,
                      double size = 10) {
  ReportComponent label;
  label.Name = name;
  label.Caption = text;
  label.Left = left;
  label.Top = top;
  label.Height = size * 1.6;
  label.Font.Name = "細明體"_b5;
  label.Font.Size = size;
  return label;
}

// A value of the row; a column the table lacks prints empty.
ReportComponent Value(const std::string& field, double left, double top, double width,
                      ValueForm form = ValueForm::Plain) {
  ReportComponent value = Label(field + "Text", {}, left, top);
  value.AutoSize = false;
  value.Width = width;
  // field and form are captured by value because the callback outlives this function and runs when
  // a row is printed.
  value.OnPrint = [field, form](ReportComponent&, ReportPrintState& state, std::string& text) {
    text = ValueText(state, field, form);
  };
  return value;
}

// Name and address of the short lists: size 10 when the text fits in 40
// bytes, else size 8 set a little lower.
ReportComponent FittedValue(const std::string& field, double left, double width, ValueForm form) {
  ReportComponent value = Value(field, left, 1, width, form);
  // Replaces the callback set by Value. Size and top are set in both cases because the same
  // component prints the next row too: after a 41-byte address at size 8, a 40-byte one must go
  // back to size 10. The limit counts Big5 bytes, so it equals 20 Chinese characters.
  value.OnPrint = [field, form](ReportComponent& item, ReportPrintState& state, std::string& text) {
    text = ValueText(state, field, form);
    const bool fits = text.size() <= 40;
    item.Font.Size = fits ? 10 : 8;
    item.Top = fits ? 1 : 2;
  };
  return value;
}

// Page number and date start 200 pixels left of width: at 840 for a width of 1040, at 520 for 720.
void AddPageHeader(Report& report, const std::string& title, double width) {
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", 56);
  header.Add(Label("TitleLB", title, 0, 4, 16));
  ReportComponent page = Label("PageNoData", "頁    次："_b5, width - 200, 8);
  page.Kind = ComponentKind::SystemData;
  page.SystemData = SystemDataKind::PageNumber;
  header.Add(page);
  ReportComponent date = Label("DateData", "製表日期："_b5, width - 200, 28);
  date.Kind = ComponentKind::SystemData;
  date.SystemData = SystemDataKind::Date;
  // Replaces the whole text to fix the date's format, so the label in front has to be repeated
  // here.
  date.OnPrint = [](ReportComponent&, ReportPrintState& state, std::string& text) {
    text = "製表日期："_b5 + FormatDateText("yyyy/mm/dd", state.Now);
  };
  header.Add(date);
}

void AddColumnHeads(Report& report, const std::vector<std::pair<std::string, double>>& heads) {
  ReportBand& band = report.AddBand(BandKind::ColumnHeader, "ColumnHeaderBand", 40);
  band.Frame.Bottom = true;
  int i = 0;
  for (const auto& [text, left] : heads) {
    // A head of two lines is written "upper\nlower".
    const std::size_t split = text.find('\n');
    // Without a line break split is npos and substr returns the whole head. For "付款\n條件" the upper
    // half stands at 2 and the lower at 20, inside the band's 40 pixels.
    band.Add(Label("Head" + std::to_string(i), text.substr(0, split), left, 2));
    if (split != std::string::npos)
      band.Add(Label("HeadLow" + std::to_string(i), text.substr(split + 1), left, 20));
    ++i;
  }
}

// A card row of label and value pairs: (label, field, left, width, form).
struct CardItem {
  const char* Label;
  const char* Field;
  double Left, Width;
  ValueForm Form = ValueForm::Plain;
};

// Puts a firm's whole card into one detail band, its rows 22 pixels apart from 2 down. The band's
// height follows from the number of rows: 13 rows make it 296 pixels high, 8 rows 186.
void AddCards(Report& report, const std::vector<std::vector<CardItem>>& rows, int group) {
  constexpr double kRowHeight = 22;
  ReportBand& band =
      report.AddBand(BandKind::Detail, "DetailQRBand", kRowHeight * static_cast<double>(rows.size()) + 10);
  double top = 2;
  int n = 0;
  for (const std::vector<CardItem>& row : rows) {
    for (const CardItem& item : row) {
      const std::string label = Utf8ToBig5(item.Label);
      band.Add(Label("Label" + std::to_string(n++), label, item.Left, top));
      // The label's width is estimated at 7 pixels a byte plus a gap of 4, which fits Big5 text:
      // "公司代碼：" has 10 bytes, so its value starts 74 pixels to the right. Its UTF-8 length of 15
      // bytes would push the value too far.
      band.Add(Value(item.Field, item.Left + static_cast<double>(label.size()) * 7 + 4, top, item.Width,
                     item.Form));
    }
    top += kRowHeight;
  }
  // A separating line under every card but the last of each group.
  band.BeforePrint = [group](ReportBand& self, ReportPrintState& state, bool&) {
    // With a group of 4, cards 1 to 3 get the line and card 4 does not. The frame is set anew for
    // each card because the band is reused.
    self.Frame.Bottom = state.DetailNo % group != 0;
  };
}

// One column of a short list: its head (two lines as "upper\nlower"), the
// value beneath it and where both stand. The first two columns (name and
// address) take their size from their length.
struct ListColumn {
  const char* Head;
  const char* Field;
  double Left, Width;
  ValueForm Form = ValueForm::Plain;
};

// Takes heads and values from the same column entries, so both keep the same left edge. The
// landscape orientation set here is also what PrepareFirmListing goes by when it chooses the
// header's width.
Report ShortList(const char* name, const char* title, const std::vector<ListColumn>& columns) {
  Report report;
  report.Name = name;
  report.Title = Utf8ToBig5(title);
  report.Units = ReportUnits::Pixels;
  report.Page.Orientation = PageOrientation::Landscape;
  std::vector<std::pair<std::string, double>> heads;
  for (const ListColumn& column : columns) heads.emplace_back(Utf8ToBig5(column.Head), column.Left);
  AddColumnHeads(report, heads);
  ReportBand& band = report.AddBand(BandKind::Detail, "DetailQRBand", 22);
  band.Frame.Bottom = true;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const ListColumn& column = columns[i];
    band.Add(i < 2 ? FittedValue(column.Field, column.Left, column.Width, column.Form)
                   : Value(column.Field, column.Left, 1, column.Width, column.Form));
  }
  return report;
}

Report DomesticShortList() {
  // The columns leave 4 pixels between them: the name ends at 258 and the address starts at 262.
  // Widening one means moving those to its right; the last ends at 1036, inside the header's 1040.
  return ShortList("TWCORep1QuickRep", "列印國內廠商資料",
                   {{"公司中文名稱", "CName", 0, 258},
                    {"公司中文地址", "CAddress", 262, 306, ValueForm::Address},
                    {"統一編號", "BusinessCode", 572, 72},
                    {"付款\n條件", "Term", 648, 36},
                    {"負責人", "BossName", 688, 76},
                    {"聯絡人", "TalkerMan", 768, 68},
                    {"電話", "TelNo", 840, 96},
                    {"傳真", "FaxNo", 940, 96}});
}

Report DomesticCards() {
  Report report;
  report.Name = "TWCORep2QuickRep";
  report.Title = "列印國內廠商資料"_b5;
  report.Units = ReportUnits::Pixels;
  using V = ValueForm;
  // Each inner list is one printed line of the card, from top to bottom. The note goes through the
  // address form as well, so that its memo lines are joined.
  AddCards(report,
           {{{"公司代碼：", "Code", 0, 100},
             {"簡稱：", "Customer", 200, 100},
             {"統一編號：", "BusinessCode", 400, 100}},
            {{"識 別 碼：", "BanOf", 0, 100}, {"中文名稱：", "CName", 200, 480}},
            {{"中文地址：", "CAddress", 0, 640, V::Address}},
            {{"英文名稱：", "EName", 0, 640}},
            {{"英文地址：", "EAddress", 0, 640, V::Address}},
            {{"郵遞區號：", "ZipCode", 0, 80}, {"郵遞地址：", "ZAddress", 200, 480, V::Address}},
            {{"稅籍編號：", "TaxNo", 0, 100},
             {"負責人：", "BossName", 200, 160},
             {"身份字號：", "BossID", 480, 100}},
            {{"聯 絡 人：", "TalkerMan", 0, 80},
             {"電話：", "TelNo", 170, 120},
             {"傳真：", "FaxNo", 340, 120},
             {"海關監管編號：", "BrokerID", 520, 60}},
            {{"案    號：", "DOCID", 0, 240}, {"EMail ：", "EMail", 340, 320}},
            {{"付款條件：", "Term", 0, 40},
             {"繳納方式：", "Payment", 130, 30},
             {"自動繳費帳號：", "BankBox", 250, 120},
             {"檢疫委託書號：", "X401DOCNo", 500, 100}},
            {{"委任書    開始日期：", "StartDate", 0, 80, V::Date},
             {"結束日期：", "EndDate", 250, 80, V::Date},
             {"濃縮申報書編號：", "CondenseNo", 450, 100}},
            {{"委任書箱號及流水號：", "AppointBox", 0, 300}, {"長期委任書編號：", "AppointNo", 450, 140}},
            {{"備    註：", "Note", 0, 640, V::Address}}},
           4);
  return report;
}

Report ForeignShortList() {
  return ShortList("UNCORep1QuickRep", "列印國外廠商資料",
                   {{"公司英文名稱", "EName", 0, 228},
                    {"公司英文地址", "EAddress", 232, 306, ValueForm::Address},
                    {"統一\n編號", "BusinessID", 542, 66},
                    {"國\n別", "CountryCode", 612, 24},
                    {"發貨公司英文名稱", "ShipName", 640, 192},
                    {"聯絡人", "TalkerMan", 836, 70},
                    {"電 話", "TelNo", 910, 86},
                    {"傳 真", "FaxNo", 1000, 86}});
}

Report ForeignCards() {
  Report report;
  report.Name = "UNCORep2QuickRep";
  report.Title = "列印國外廠商資料"_b5;
  report.Units = ReportUnits::Pixels;
  using V = ValueForm;
  // The shipping address has a form of its own because its lines are joined by
  // JoinShipAddressLines, not by the function used for the firm's address.
  AddCards(report,
           {{{"公司代碼：", "Code", 0, 100}},
            {{"公司英文名稱：", "EName", 0, 600}},
            {{"公司英文地址：", "EAddress", 0, 600, V::Address}},
            {{"發貨公司名稱：", "ShipName", 0, 600}},
            {{"發貨公司地址：", "ShipAddress", 0, 600, V::ShipAddress}},
            {{"統一編號：", "BusinessID", 0, 90},
             {"國別代碼：", "CountryCode", 220, 40},
             {"海關監管編號：", "BrokerID", 400, 60}},
            {{"電話：", "TelNo", 0, 160}, {"傳真：", "FaxNo", 260, 160}},
            {{"聯絡人：", "TalkerMan", 0, 160}, {"EMail 號碼：", "EMail", 260, 360}}},
           5);
  return report;
}

}  // namespace

ReportDocument PrepareFirmListing(FirmListing listing, DataSet& firms, const std::vector<std::string>& codes,
                                  const std::string& companyName, TextMeasurer& measurer) {
  const bool domestic = listing == FirmListing::DomesticShort || listing == FirmListing::DomesticCards;
  Report report;
  switch (listing) {
    case FirmListing::DomesticShort: report = DomesticShortList(); break;
    case FirmListing::DomesticCards: report = DomesticCards(); break;
    case FirmListing::ForeignShort: report = ForeignShortList(); break;
    case FirmListing::ForeignCards: report = ForeignCards(); break;
  }
  const bool landscape = report.Page.Orientation == PageOrientation::Landscape;
  AddPageHeader(report, companyName + LocalizeWording(domestic ? "國內廠商資料"_b5 : "國外廠商資料"_b5),
                landscape ? 1040 : 720);
  // The page header goes first whatever order the bands were added in.
  std::stable_sort(report.Bands.begin(), report.Bands.end(),
                   [](const ReportBand& a, const ReportBand& b) { return a.Kind < b.Kind; });
  // With no codes no firm is printed; a repeated code counts once.
  const std::set<std::string> chosen(codes.begin(), codes.end());
  const bool wasFiltered = firms.Filtered();
  // A row is dropped if the table has no Code field. chosen is captured by reference, so the
  // callback has to be taken off the cursor before this function returns.
  firms.SetOnFilterRecord([&chosen](DataSet& row) {
    Field* code = row.FindField("Code");
    return code && chosen.count(code->AsString()) > 0;
  });
  firms.SetFiltered(true);
  DataSetRowSource rows(firms);
  // The rows are read while the pages are prepared, so the filter must stay on until this call is
  // done. After it the cursor gets its earlier Filtered state back.
  ReportDocument document = PrepareReport(report, &rows, measurer);
  firms.SetOnFilterRecord({});
  firms.SetFiltered(wasFiltered);
  return document;
}

}  // namespace vyr
