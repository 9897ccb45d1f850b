/*
 * Builds the printed register in two steps: the firms are first laid out as a flat list of
 * prepared rows, then a report whose detail band reads those rows by field name is put together
 * and run. NumberedRegisterPages decides which number and which firm stand where; the loop here
 * folds that single order into two columns side by side. The page number stored in a prepared row
 * later makes the detail band start a new page.
 */
#include "refdata/render/ContainerRegister.h"

#include <string>

#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"
#include "refdata/render/RegisterReportParts.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kContainerRowsPerPage = 20;
constexpr int kContainerRowsPerColumn = 10;
// Header 40, ten lines of 11 and footer 62 come to 212 mm, within the 277 mm an A4 sheet leaves
// between its 10 mm margins.
constexpr double kContainerRow = 11;
constexpr double kColumnWidth = 95;

}  // namespace

ReportDocument ContainerRegisterDocument(const RegisterFirms& firms, const RegisterCompany& company,
                                         TextMeasurer& measurer) {
  const int count = static_cast<int>(firms.Rows.size());
  const std::vector<RegisterPage> pages = NumberedRegisterPages(count, kContainerRowsPerPage);
  // One printed line holds a row of the left column and one of the right.
  RowListSource source({"PageNo", "LeftNo", "LeftName", "LeftBan", "RightNo", "RightName", "RightBan"});
  for (std::size_t p = 0; p < pages.size(); ++p)
    for (int line = 0; line < kContainerRowsPerColumn; ++line) {
      // Values are matched to the source's field names by position: PageNo first, then number,
      // name and code for the left and then the right side.
      std::vector<ReportValue> values = {ReportValue::FromNumber(static_cast<double>(p + 1))};
      for (int side = 0; side < 2; ++side) {
        const RegisterRow& cell =
            pages[p].Rows[static_cast<std::size_t>(line + side * kContainerRowsPerColumn)];
        // A negative Item marks a numbered row without a firm: its number is still printed, with
        // name and code left empty.
        const RegisterFirmRow* firm =
            cell.Item >= 0 ? &firms.Rows[static_cast<std::size_t>(cell.Item)] : nullptr;
        values.push_back(ReportValue::FromText(RegisterThreeDigits(cell.Number)));
        values.push_back(ReportValue::FromText(firm ? firm->CName : std::string()));
        values.push_back(ReportValue::FromText(firm ? firm->BusinessCode : std::string()));
      }
      source.AddRow(std::move(values));
    }

  Report report = NewRegisterReport("TWCORep5QuickRep", "進口貨櫃落地追蹤檢查廠商名冊"_b5);
  RegisterReportKit kit(report);
  ReportBand& header = report.AddBand(BandKind::PageHeader, "PageHeaderBand", 40);
  kit.Label(header, "進口貨櫃落地追蹤檢查廠商全年切結申請表"_b5, 0, 0, 190, 16, TextAlignment::Center);
  const int pageCount = ContainerRegisterPageCount(count);
  ReportComponent& pagesLabel = kit.Label(header, {}, 140, 9, 50, 10, TextAlignment::Right);
  pagesLabel.OnPrint = [pageCount](ReportComponent&, ReportPrintState& state, std::string& text) {
    text =
        "頁數：第"_b5 + std::to_string(state.PageNumber) + "頁，共"_b5 + std::to_string(pageCount) + "頁"_b5;
  };
  kit.Label(header,
            "茲就下列廠商 (序號：001 至 "_b5 + RegisterThreeDigits(count) + " ) 進口貨櫃申請落地追蹤檢"_b5, 0,
            16, 190, 12);
  kit.Label(header, "查全年切結，請  查照。"_b5, 0, 22, 190, 12);
  kit.HLine(header, 0, 30, 190, 2);
  for (int side = 0; side < 2; ++side) {
    const double x = side * kColumnWidth;
    kit.Label(header, "序號"_b5, x, 32, 14, 10, TextAlignment::Center);
    kit.Label(header, "公  司  名  稱"_b5, x + 14, 32, 56, 10, TextAlignment::Center);
    kit.Label(header, "統一編號"_b5, x + 70, 32, 25, 10, TextAlignment::Center);
  }

  ReportBand& detail = report.AddBand(BandKind::Detail, "DetailBand", kContainerRow);
  // The body has room for 15 lines of 11 mm, so without this break the second page's rows would
  // start filling up the first.
  BreakPagesAtPageNo(detail);
  const char* fields[2][3] = {{"LeftNo", "LeftName", "LeftBan"}, {"RightNo", "RightName", "RightBan"}};
  for (int side = 0; side < 2; ++side) {
    const double x = side * kColumnWidth;
    kit.Data(detail, fields[side][0], x, 3, 14, 10, TextAlignment::Center);
    // From 15 and 54 mm wide, the name stays 1 mm clear of the rules at 14 and 70. The 8 mm height
    // replaces the kit's 5 mm to make room for a wrapped second line.
    ReportComponent& name = kit.Data(detail, fields[side][1], x + 15, 2, 54, 10);
    name.WordWrap = true;
    name.Height = 8;
    kit.Data(detail, fields[side][2], x + 70, 3, 25, 10, TextAlignment::Center);
    for (double inner : {14.0, 70.0}) kit.VLine(detail, x + inner, 0, kContainerRow);
  }
  // The outer frame is heavier than the inner ruling; the middle line is the
  // left column's outer edge.
  kit.VLine(detail, 0, 0, kContainerRow, 2);
  kit.VLine(detail, kColumnWidth, 0, kContainerRow, 2);
  kit.VLine(detail, 2 * kColumnWidth, 0, kContainerRow, 3);
  kit.HLine(detail, 0, kContainerRow, 2 * kColumnWidth, 2);

  ReportBand& footer = report.AddBand(BandKind::PageFooter, "PageFooterBand", 62);
  kit.Label(footer, "此   致"_b5, 0, 2, 40, 11);
  kit.Label(footer, "內政部警政署保安警察第三總隊第    大隊"_b5, 10, 8, 120, 11);
  kit.Label(footer, "申請人"_b5, 0, 16, 40, 11);
  kit.Label(footer, "核准章戳"_b5, 130, 16, 60, 11);
  // The size counts Big5 bytes, two to a Chinese character: up to 22 bytes print at size 14, 23 to
  // 28 at size 12, and from 29 on at size 12 with wrapping.
  kit.Label(footer, "報關行："_b5 + company.Name, 0, 22, 125, company.Name.size() < 23 ? 14 : 12).WordWrap =
      company.Name.size() >= 29;
  kit.Label(footer, "統一編號："_b5 + company.BusinessID, 0, 31, 120, 11);
  kit.Label(footer, "箱號："_b5 + company.BrokerBox, 0, 37, 120, 11);
  kit.Label(footer, "電話："_b5 + company.TelNo, 0, 43, 120, 11);
  kit.Label(footer, "核准日期：     年    月    日"_b5, 130, 31, 60, 10);
  kit.Label(footer, "申請日期：     年    月    日"_b5, 130, 37, 60, 10);
  kit.Label(footer, "有效期限至     年    月    日"_b5, 130, 43, 60, 10);
  kit.Label(footer, "註：本表適用全年度申請，惟以參年為壹期、有效期並以參年為限(至該年"_b5, 0, 51, 190, 9);
  kit.Label(footer, "度12月31日止)；新申請個案，其有效到期日應比照辦理。"_b5, 0, 56, 190, 9);
  return PrepareRegister(report, source, measurer);
}

}  // namespace vyr
