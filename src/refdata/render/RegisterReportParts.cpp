/*
 * Supplies the building blocks of a register: a blank report, a kit that places components in its
 * bands, and callbacks that work from values in the prepared rows. The kit's methods return the
 * component stored in the band, so a caller can go on to change it. The detail band has a single
 * BeforePrint callback, which the page break and the closing rule share by chaining.
 */
#include "refdata/render/RegisterReportParts.h"

#include <memory>

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportPrintState.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

RegisterReportKit::RegisterReportKit(Report& report) : report_(report) {
  font_.Name = "細明體"_b5;
  font_.Size = 10;
}

ReportComponent& RegisterReportKit::Label(ReportBand& band, const std::string& text, double left, double top,
                                          double width, double size, TextAlignment align) {
  ReportComponent item;
  item.Kind = ComponentKind::Label;
  item.Caption = text;
  item.Left = left;
  item.Top = top;
  item.Width = width;
  // Half a millimetre of height per point of size: size 10 gives a box 5 mm high.
  item.Height = size * 0.5;
  item.AutoSize = false;
  item.Font = font_;
  item.Font.Size = size;
  item.Alignment = align;
  return band.Add(item);
}

ReportComponent& RegisterReportKit::Data(ReportBand& band, const char* field, double left, double top,
                                         double width, double size, TextAlignment align) {
  // Starts as a label with an empty caption and is turned into a data text in place, which relies
  // on Add returning the stored component and not the local copy.
  ReportComponent& item = Label(band, {}, left, top, width, size, align);
  item.Kind = ComponentKind::DataText;
  item.Name = std::string("QR") + field;
  item.DataField = field;
  return item;
}

ReportComponent& RegisterReportKit::HLine(ReportBand& band, double left, double top, double width,
                                          double pen) {
  ReportComponent item;
  item.Kind = ComponentKind::Shape;
  item.Shape = ShapeKind::HorizontalLine;
  item.Left = left;
  item.Top = top;
  item.Width = width;
  item.Height = 0;
  item.PenWidth = pen;
  return band.Add(item);
}

ReportComponent& RegisterReportKit::VLine(ReportBand& band, double left, double top, double height,
                                          double pen) {
  ReportComponent item;
  item.Kind = ComponentKind::Shape;
  item.Shape = ShapeKind::VerticalLine;
  item.Left = left;
  item.Top = top;
  item.Width = 0;
  item.Height = height;
  item.PenWidth = pen;
  return band.Add(item);
}

Report NewRegisterReport(const char* name, const std::string& title) {
  Report report;
  report.Name = name;
  report.Title = title;
  report.Units = ReportUnits::Millimetres;
  report.Page.Paper = PaperKind::A4;
  report.Page.Orientation = PageOrientation::Portrait;
  report.Page.TopMargin = 10;
  report.Page.BottomMargin = 10;
  report.Page.LeftMargin = 10;
  report.Page.RightMargin = 10;
  return report;
}

void BreakPagesAtPageNo(ReportBand& detail) {
  // Shared because copies of the callback must see one page number; AddPageClosingRule, for
  // instance, copies it into its own callback.
  auto page = std::make_shared<double>(0);
  detail.BeforePrint = [page](ReportBand&, ReportPrintState& state, bool&) {
    double number = 0;
    ReportValueAsNumber(state.Field("PageNo"), number);
    // The first row sets the number without asking for a break, so no empty page comes first and a
    // second run starts afresh. With PageNo 1, 1, 2 it is the third row that asks for a new page.
    if (state.DetailNo <= 1) *page = number;
    if (number != *page) state.NewPageBeforeBand = true;
    *page = number;
  };
}

void AddPageClosingRule(RegisterReportKit& kit, ReportBand& detail, double width, double rowHeight) {
  ReportComponent& rule = kit.HLine(detail, 0, rowHeight, width, 2);
  // BreakPagesAtPageNo assigns BeforePrint outright, so it has to be called first; the other way
  // round this callback would be lost.
  detail.BeforePrint = [previous = detail.BeforePrint, &rule](ReportBand& band, ReportPrintState& state,
                                                              bool& print) {
    if (previous) previous(band, state, print);
    double last = 0;
    ReportValueAsNumber(state.Field("Last"), last);
    // The same rule component is printed again for the next row, so the pen has to be set back to
    // 2 as well as up to 3.
    rule.PenWidth = last != 0 ? 3 : 2;
  };
}

ReportDocument PrepareRegister(Report& report, RowListSource& rows, TextMeasurer& measurer) {
  return PrepareReport(report, &rows, measurer);
}

}  // namespace vyr
