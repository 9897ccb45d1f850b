/*
 * Turns the rows of an open data set into a printable list in two steps. MeasurePrintColumns walks
 * the rows and keeps the widest value of each chosen field; BuildTablePrintout turns those
 * character counts into dots with the chosen font and lays the columns from left to right in one
 * detail band. Both index their vectors by field number, so the measures must come from the same
 * field order as the rows being printed.
 */
#include "dbadmin/TablePrintout.h"

#include <algorithm>
#include <cmath>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "dbadmin/HubDataRules.h"
#include "platform/db/DataSet.h"
#include "platform/report/TextMeasurer.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

PrintoutChoice::PrintoutChoice() {
  Font.Name = "細明體"_b5;
  Font.Size = 10;
}

namespace {

// The longest line of a text, in bytes.
int LongestLine(const std::string& text) {
  int longest = 0;
  std::size_t start = 0;
  // Running on while start equals the size takes in an empty last line. For "ab\r\ncde" the two
  // lines count 2 and 3 bytes, so the result is 3.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t length = end - start;
    // The length is tested first because on an empty line text[end - 1] would belong to the line
    // before or lie outside the text.
    if (length > 0 && text[end - 1] == '\r') --length;
    longest = std::max(longest, static_cast<int>(length));
    start = end + 1;
  }
  return longest;
}

void MeasureValue(const Field& field, PrintColumnMeasure& measure) {
  const std::string text = field.AsString();
  int width = -1;
  switch (field.DataType()) {
    case FieldKind::String: width = static_cast<int>(text.size()); break;
    case FieldKind::Memo: width = LongestLine(text); break;
    case FieldKind::Date:
    case FieldKind::Time: width = 8; break;
    case FieldKind::DateTime: width = 14; break;
    case FieldKind::Boolean: width = 1; break;
    case FieldKind::SmallInt:
    case FieldKind::Integer:
    case FieldKind::AutoInc: width = static_cast<int>(std::to_string(field.AsInteger()).size()); break;
    case FieldKind::Float:
    case FieldKind::Currency: {
      // The whole part and the decimals are measured apart because the mask needs both: a value
      // whose text is 1234.5 gives width 4 and raises Decimals to at least 1.
      const double value = field.AsFloat();
      width = static_cast<int>(std::to_string(static_cast<long long>(std::trunc(value))).size());
      const std::size_t point = text.find('.');
      if (point != std::string::npos) {
        std::size_t digits = 0;
        // Stops at the first character that is no digit, so an exponent is not counted as
        // decimals.
        while (point + 1 + digits < text.size() && text[point + 1 + digits] >= '0' &&
               text[point + 1 + digits] <= '9')
          ++digits;
        measure.Decimals = std::max(measure.Decimals, static_cast<int>(digits));
      }
      break;
    }
    // Leaves Width at -1, which makes BuildTablePrintout pass the column over.
    case FieldKind::Bytes: return;
  }
  measure.Width = std::max(measure.Width, width);
}

bool PrintsAsNumber(FieldKind kind) { return IsIntegerKind(kind) || IsFloatKind(kind); }

// Dates print with the ROC year, as the program shows them.
void PrintDateText(FieldKind kind, std::string& text) {
  if (text.empty() || (kind != FieldKind::Date && kind != FieldKind::DateTime)) return;
  // Only the part before the blank is parsed, and the rest is put back as it was: 2024/03/05 14:30
  // gets the year 113 and keeps its time. Text that does not parse stays unchanged.
  const std::size_t blank = text.find(' ');
  TDateTime date = 0;
  if (!ParseDateText(text.substr(0, blank), date)) return;
  text =
      FormatDateText("eee/mm/dd", date) + (blank == std::string::npos ? std::string() : text.substr(blank));
}

}  // namespace

std::vector<PrintColumnMeasure> MeasurePrintColumns(DataSet& rows, const std::vector<bool>& chosen) {
  // Holds one entry per field, chosen or not, so that a field's number is also its place here. A
  // chosen text field that holds only empty strings ends with 0, not -1, and so still gets a
  // column.
  std::vector<PrintColumnMeasure> measures(static_cast<std::size_t>(rows.FieldCount()));
  rows.DisableControls();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    for (int i = 0; i < rows.FieldCount(); ++i) {
      if (static_cast<std::size_t>(i) >= chosen.size() || !chosen[static_cast<std::size_t>(i)]) continue;
      const Field& field = rows.Fields(i);
      if (!field.IsNull()) MeasureValue(field, measures[static_cast<std::size_t>(i)]);
    }
  }
  rows.First();
  rows.EnableControls();
  return measures;
}

std::string PrintNumberMask(int width, int decimals) {
  static const std::string kPattern = "###,###,###,###,##0";
  // Adds one comma per three digits, less the one that would stand in front of a full group: width
  // 5 gives 6 characters, "##,##0", and width 6 gives 7, "###,##0". The clamp keeps at least the
  // final 0 and at most the whole pattern.
  int count = width + width / 3;
  if (width % 3 == 0) --count;
  count = std::clamp(count, 1, static_cast<int>(kPattern.size()));
  std::string mask = kPattern.substr(kPattern.size() - static_cast<std::size_t>(count));
  if (decimals > 0) mask += "." + std::string(static_cast<std::size_t>(decimals), '0');
  return mask;
}

int PrintTextColumnWidth(int widthChars, int tenCharsWidth, const std::vector<int>& laterWidths, int left,
                         int bandWidth) {
  const int full = tenCharsWidth * widthChars / 10 + 1;
  const int least = tenCharsWidth * std::min(widthChars, 30) / 10 + 1;
  int laterChars = 0;
  int laterCount = 0;
  for (int width : laterWidths) {
    if (width <= 0) continue;
    laterChars += width;
    ++laterCount;
  }
  // Each later column also needs its gap of 10 dots. With 80 dots for ten characters, later widths
  // 8 and 14, left 0 and a band of 700, the reserve is 176 + 1 + 20 = 197 and the room 503; a text
  // of 70 characters (full 561) is then cut to 503.
  const int reserve = tenCharsWidth * laterChars / 10 + 1 + 10 * laterCount;
  const int room = std::max(1, bandWidth - left - reserve);
  return std::min(std::max(room, least), full);
}

Report BuildTablePrintout(DataSet& rows, const std::vector<bool>& chosen,
                          const std::vector<PrintColumnMeasure>& measures, const PrintoutChoice& choice,
                          TextMeasurer& measurer) {
  Report report;
  report.Name = "DBaseReportQuickRep";
  report.Title = "列印資料庫"_b5;
  report.Units = ReportUnits::Pixels;
  report.Page.Paper = choice.Paper;
  report.Page.Orientation = choice.Landscape ? PageOrientation::Landscape : PageOrientation::Portrait;
  report.Page.TopMargin = report.Page.BottomMargin = report.Page.LeftMargin = report.Page.RightMargin = 10;
  const PaperSizeMm sheet = SheetSizeMm(report.Page);
  const int bandWidth = static_cast<int>((sheet.Width - 20) * kDotsPerMm);
  ReportBand& band = report.AddBand(BandKind::Detail, "DetailQRBand", 1);
  // Measuring ten letters at once and dividing later loses less to rounding than measuring one.
  const int tenChars = static_cast<int>(std::ceil(measurer.TextWidth(choice.Font, "HHHHHHHHHH")));
  band.Height = std::ceil(measurer.Metrics(choice.Font).LineHeight) + 2;
  int left = 0;
  for (int i = 0; i < rows.FieldCount() && left <= bandWidth; ++i) {
    const std::size_t at = static_cast<std::size_t>(i);
    if (at >= chosen.size() || !chosen[at] || at >= measures.size() || measures[at].Width < 0) continue;
    const FieldKind kind = rows.Fields(i).DataType();
    ReportComponent text;
    text.Name = "Field" + std::to_string(i);
    text.Kind = ComponentKind::DataText;
    text.DataField = rows.Fields(i).FieldName();
    text.Font = choice.Font;
    text.Top = 1;
    text.AutoSize = false;
    text.Height = band.Height - 2;
    int widthChars = measures[at].Width;
    if (IsTextKind(kind)) {
      std::vector<int> later;
      for (std::size_t j = at + 1; j < measures.size(); ++j) later.push_back(measures[j].Width);
      text.Width = PrintTextColumnWidth(widthChars, tenChars, later, left, bandWidth);
      text.AutoStretch = true;
      text.WordWrap = true;
    } else {
      if (PrintsAsNumber(kind)) {
        text.Mask = PrintNumberMask(widthChars, measures[at].Decimals);
        text.Alignment = TextAlignment::Right;
        // The column must hold the commas and decimals too: 5 digits with 2 decimals give
        // "##,##0.00", so 9 characters are measured instead of 5.
        widthChars = static_cast<int>(text.Mask.size());
      } else if (kind == FieldKind::Date) {
        text.Mask = "yyyy/mm/dd";
      } else if (kind == FieldKind::Time) {
        text.Mask = "hh:nn:ss";
      } else if (kind == FieldKind::DateTime) {
        text.Mask = "yyyy/mm/dd hh:nn";
      }
      text.Width =
          std::ceil(measurer.TextWidth(choice.Font, std::string(static_cast<std::size_t>(widthChars), 'H')));
      // The handler is stored in the report and outlives this pass of the loop, so kind is
      // captured by value.
      text.OnPrint = [kind](ReportComponent&, ReportPrintState&, std::string& printed) {
        PrintDateText(kind, printed);
        printed = PrintedValueText(printed);
      };
    }
    text.Left = left;
    left += static_cast<int>(text.Width) + 10;
    band.Add(text);
  }
  return report;
}

}  // namespace vyr
