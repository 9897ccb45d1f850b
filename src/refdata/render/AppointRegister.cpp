/*
 * Two printed registers are built here in the same way: entries are divided into pages, the pages
 * are flattened into a row source, and a report laid out over that source is prepared as a
 * document. The page number travels with each row, so the page division made beforehand governs
 * the breaks. Page cells refer to entries by index, and a negative index stands for an empty ruled
 * line. The values of a row must be added in the order of the source's field names, because they
 * carry no names themselves.
 */
#include "refdata/render/AppointRegister.h"

#include "common/dates/DateFormats.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"
#include "refdata/render/RegisterReportParts.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kSummaryRowsPerPage = 25;
constexpr int kLongTermRowsPerPage = 35;
// 25 rows of 8.4 take 210, which with the header of 34 and the footer of 14 makes 258. Changing
// the row count or the height changes this total.
constexpr double kSummaryRow = 8.4;
// 35 rows of 5.8 take 203, and the header of 52 and footer of 10 bring the page to 265.
constexpr double kLongTermRow = 5.8;

std::string SummaryPeriod(const AppointSummaryRow& row) {
  // With neither date set the cell stays empty instead of showing the joining word alone.
  if (row.StartDate == 0 && row.EndDate == 0) return {};
  // A date not set prints empty beside the other.
  const auto date = [](TDateTime day) { return day == 0 ? std::string() : DateToDisplayText(day); };
  return date(row.StartDate) + " 至 "_b5 + date(row.EndDate);
}

// The name's size by its length in bytes, as the summary prints it.
void SizeSummaryName(ReportComponent& name, std::size_t bytes) {
  // The limits count bytes, and a Chinese character takes two in Big5. A name of 40 bytes gets
  // size 10, one of 34 gets 12 and one of 46 gets 8.
  name.Font.Size = bytes >= 46 ? 8 : bytes < 35 ? 12 : 10;
}

}  // namespace

ReportDocument AppointSummaryDocument(const std::vector<AppointSummaryRow>& rows, TextMeasurer& measurer) {
  // The numbers keep the order of the rows, so that an item index from the page division can be
  // used on the rows below.
  std::vector<std::string> numbers;
  for (const AppointSummaryRow& row : rows) numbers.push_back(row.Appoint);
  const std::vector<RegisterPage> pages = AppointSummaryPages(numbers);

  RowListSource source({"PageNo", "Seq", "CName", "BanCode", "BossName", "Period", "Appoint", "Last"});
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (std::size_t r = 0; r < pages[p].Rows.size(); ++r) {
      const RegisterRow& cell = pages[p].Rows[r];
      // The page number is stored from 1, while p counts from 0.
      std::vector<ReportValue> values = {ReportValue::FromNumber(static_cast<double>(p + 1)),
                                         ReportValue::FromText(std::to_string(cell.Number))};
      if (cell.Item >= 0) {
        const AppointSummaryRow& row = rows[static_cast<std::size_t>(cell.Item)];
        for (const std::string& text :
             {row.CName, row.BanCode, row.BossName, SummaryPeriod(row), row.Appoint})
          values.push_back(ReportValue::FromText(text));
      } else {
        // An empty line keeps its sequence number and gets five blank texts, one for each field an
        // entry would fill, so that the value after them still lands in "Last".
        for (int i = 0; i < 5; ++i) values.push_back(ReportValue::FromText({}));
      }
      // The mark is set by position, on the 25th row of a page, whether or not that row holds an
      // entry.
      values.push_back(ReportValue::FromNumber(r + 1 == kSummaryRowsPerPage ? 1 : 0));
      source.AddRow(std::move(values));
    }

  Report report = NewRegisterReport("TWCORep3QuickRep", "長期委任書核准文號總表"_b5);
  RegisterReportKit kit(report);
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", 34);
  kit.Label(header, "長期委任書《一般》核准文號總表"_b5, 0, 0, 190, 16, TextAlignment::Center);
  ReportComponent& box = kit.Label(header, {}, 0, 10, 190, 12);
  box.Name = "BoxQRLabel";
  // The callback runs while pages are printed and keeps its own copy of the page list to find the
  // box number by page.
  box.OnPrint = [pages](ReportComponent&, ReportPrintState& state, std::string& text) {
    // Printed pages count from 1. A number of 0 falls back to the first page, and one beyond the
    // list prints an empty box number.
    const std::size_t page = static_cast<std::size_t>(state.PageNumber > 0 ? state.PageNumber - 1 : 0);
    text = "報關業箱號：《"_b5 + (page < pages.size() ? pages[page].Box : std::string()) + "》"_b5;
  };
  kit.HLine(header, 0, 20, 190, 2);
  const struct {
    const char* Top;
    const char* Bottom;
    double Left, Width;
  } heads[] = {{"第", "次", 0, 12},           {"委   任   人", "<廠商>名稱", 12, 70},
               {"統一編號", "", 82, 24},      {"負責人", "", 106, 24},
               {"委任起訖日期", "", 130, 40}, {"委任書", "核准文號", 170, 20}};
  for (const auto& head : heads) {
    // The table holds plain literals without the Big5 suffix, so they are converted here like the
    // other texts of the report.
    kit.Label(header, Utf8ToBig5(head.Top), head.Left, 22, head.Width, 10, TextAlignment::Center);
    kit.Label(header, Utf8ToBig5(head.Bottom), head.Left, 28, head.Width, 10, TextAlignment::Center);
  }

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", kSummaryRow);
  // The detail band follows the "PageNo" values, which keeps printed pages in step with the page
  // list used for the box number.
  BreakPagesAtPageNo(detail);
  kit.Data(detail, "Seq", 0, 2, 12, 10, TextAlignment::Center);
  ReportComponent& name = kit.Data(detail, "CName", 13, 1.5, 68, 12);
  name.OnPrint = [](ReportComponent& item, ReportPrintState&, std::string& text) {
    SizeSummaryName(item, text.size());
    // The top shifts with the font size chosen just before, so the size must be set first: 12
    // starts at 1.8, 10 at 2.1 and 8 at 2.4.
    item.Top = item.Font.Size == 8 ? 2.4 : item.Font.Size == 12 ? 1.8 : 2.1;
  };
  kit.Data(detail, "BanCode", 83, 2, 23, 10);
  kit.Data(detail, "BossName", 107, 2, 23, 10);
  kit.Data(detail, "Period", 131, 2, 39, 9);
  kit.Data(detail, "Appoint", 171, 2, 19, 9);
  // These positions are the left edges of the heading columns plus the right border at 190. A
  // changed column width has to be carried over here and to the data fields.
  for (double x : {0.0, 12.0, 82.0, 106.0, 130.0, 170.0, 190.0}) kit.VLine(detail, x, 0, kSummaryRow);
  AddPageClosingRule(kit, detail, 190, kSummaryRow);

  ReportBand& footer = report.AddBand(BandKind::PageFooter, "PageFooterBand", 14);
  kit.Label(footer, "報關業者簽章：                   (大小印鑑)"_b5, 0, 4, 120, 11);
  kit.Label(footer, "批次："_b5, 140, 4, 50, 11);
  return PrepareRegister(report, source, measurer);
}

ReportDocument LongTermRegisterDocument(const RegisterFirms& firms, const LongTermRegisterOptions& options,
                                        const RegisterCompany& company, TextMeasurer& measurer) {
  // Pages are formed from the number of firms alone, so the cells point back into the firm list by
  // index.
  const std::vector<RegisterPage> pages =
      NumberedRegisterPages(static_cast<int>(firms.Rows.size()), kLongTermRowsPerPage);
  RowListSource source(
      {"PageNo", "Number", "CName", "BusinessCode", "BrokerID", "StartDate", "EndDate", "Last"});
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (std::size_t r = 0; r < pages[p].Rows.size(); ++r) {
      const RegisterRow& cell = pages[p].Rows[r];
      std::vector<ReportValue> values = {ReportValue::FromNumber(static_cast<double>(p + 1))};
      if (cell.Item >= 0) {
        const RegisterFirmRow& firm = firms.Rows[static_cast<std::size_t>(cell.Item)];
        // Running numbers take precedence over the firm's own code number. If neither is
        // available, a fixed text takes the place of the number.
        const std::string number = options.SystemNumbers ? std::to_string(cell.Number)
                                   : firms.HasCodeNo     ? firm.CodeNo
                                                         : std::string("UndefCodeNo");
        for (const std::string& text : {number, firm.CName, firm.BusinessCode, firm.BrokerID,
                                        RegisterDateText(firm.StartDate), RegisterDateText(firm.EndDate)})
          values.push_back(ReportValue::FromText(text));
      } else {
        // A line without a firm still shows its running number under system numbering; otherwise
        // its number cell is blank.
        values.push_back(
            ReportValue::FromText(options.SystemNumbers ? std::to_string(cell.Number) : std::string()));
        for (int i = 0; i < 5; ++i) values.push_back(ReportValue::FromText({}));
      }
      // The 35th row of a page carries the mark, as the 25th does in the summary.
      values.push_back(ReportValue::FromNumber(r + 1 == kLongTermRowsPerPage ? 1 : 0));
      source.AddRow(std::move(values));
    }

  Report report = NewRegisterReport("TWCORep4QuickRep", "受託辦理長期委任廠商名冊"_b5);
  RegisterReportKit kit(report);
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", 52);
  kit.Label(header, options.YearText + " 年報關業者受託辦理長期委任廠商名冊"_b5, 0, 0, 170, 14,
            TextAlignment::Center);
  kit.Label(header, "111.4版"_b5, 172, 1, 18, 8);
  kit.Label(header, "報關行(公司)："_b5 + company.Name, 0, 9, 110, 10);
  ReportComponent& date = kit.Label(header, {}, 120, 9, 70, 10);
  // The date comes from the print state when the label is printed, not from the moment the report
  // is built.
  date.OnPrint = [](ReportComponent&, ReportPrintState& state, std::string& text) {
    text = "填表日期："_b5 + RegisterDateText(state.Now);
  };
  kit.Label(header, "報關箱號："_b5 + company.BrokerBox, 0, 15, 60, 10);
  kit.Label(header, "長期委任核准文號：                -"_b5, 70, 15, 90, 10);
  kit.Label(header, "(年度-箱號)"_b5, 160, 15, 30, 8);
  kit.Label(header, "※委任期間勿與前次委任日期重疊，期限最長5年。"_b5, 0, 21, 190, 8);
  kit.Label(header, "※長期委任書之委任人資料應正確，如有修改，修改處須加蓋委任人大小章。"_b5, 0, 25, 190, 8);
  kit.Label(header, "※保稅廠商、運輸業必須於本名冊填寫其監管編號、代號，長期委任書亦須勾選委任類別。"_b5, 0,
            29, 190, 8);
  kit.HLine(header, 0, 35, 190, 2);
  // The widths add up to 190, and each left edge is the previous one plus its width, for example
  // 19 + 71 = 90.
  const struct {
    const char* Top;
    const char* Bottom;
    double Left, Width;
  } heads[] = {{"編 號", "", 0, 19},
               {"委  任  廠 商 名 稱", "", 19, 71},
               {"委任廠商", "統一編號", 90, 22},
               {"保稅廠商", "監管編號", 112, 20},
               {"船(航空)", "公司代號", 132, 20},
               {"委任起日", "", 152, 19},
               {"委任訖日", "", 171, 19}};
  for (const auto& head : heads) {
    kit.Label(header, Utf8ToBig5(head.Top), head.Left, 37, head.Width, 9, TextAlignment::Center);
    kit.Label(header, Utf8ToBig5(head.Bottom), head.Left, 43, head.Width, 9, TextAlignment::Center);
  }

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", kLongTermRow);
  BreakPagesAtPageNo(detail);
  kit.Data(detail, "Number", 0, 1, 19, 9, TextAlignment::Center);
  ReportComponent& name = kit.Data(detail, "CName", 20, 1, 70, 10);
  name.OnPrint = [](ReportComponent& item, ReportPrintState&, std::string& text) {
    // Names from 43 bytes up get the smaller font and sit slightly lower, at 1.3 instead of 1.
    item.Font.Size = text.size() < 43 ? 10 : 8;
    item.Top = text.size() < 43 ? 1 : 1.3;
  };
  kit.Data(detail, "BusinessCode", 91, 1, 21, 9, TextAlignment::Center);
  kit.Data(detail, "BrokerID", 113, 1, 19, 9, TextAlignment::Center);
  // No field is placed between 132 and 152, so the carrier code column prints ruled but empty.
  kit.Data(detail, "StartDate", 152, 1, 19, 9, TextAlignment::Center);
  kit.Data(detail, "EndDate", 171, 1, 19, 9, TextAlignment::Center);
  // The lines run the full row height, so they join from one row to the next into unbroken column
  // borders.
  for (double x : {0.0, 19.0, 90.0, 112.0, 132.0, 152.0, 171.0, 190.0}) kit.VLine(detail, x, 0, kLongTermRow);
  AddPageClosingRule(kit, detail, 190, kLongTermRow);

  ReportBand& footer = report.AddBand(BandKind::PageFooter, "PageFooterBand", 10);
  kit.Label(footer, "此致  財政部關務署"_b5 + options.Customs, 0, 3, 190, 11);
  return PrepareRegister(report, source, measurer);
}

}  // namespace vyr
