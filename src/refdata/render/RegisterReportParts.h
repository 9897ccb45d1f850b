// Pieces the printed firm registers share: labels, data texts and ruling
// lines placed in millimetres, and the page break that follows the page
// number each prepared row carries.
#pragma once

#include <string>

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/RowSource.h"
#include "platform/report/TextMeasurer.h"

namespace vyr {

class RegisterReportKit {
 public:
  explicit RegisterReportKit(Report& report);

  ReportComponent& Label(ReportBand& band, const std::string& text, double left, double top, double width,
                         double size = 10, TextAlignment align = TextAlignment::Left);
  ReportComponent& Data(ReportBand& band, const char* field, double left, double top, double width,
                        double size = 10, TextAlignment align = TextAlignment::Left);
  ReportComponent& HLine(ReportBand& band, double left, double top, double width, double pen = 1);
  ReportComponent& VLine(ReportBand& band, double left, double top, double height, double pen = 1);

 private:
  Report& report_;
  FontSpec font_;
};

// An A4 portrait report in millimetres, named and titled.
Report NewRegisterReport(const char* name, const std::string& title);

// The detail band starts a new page where the row's "PageNo" changes.
void BreakPagesAtPageNo(ReportBand& detail);

// The ruling under each row: heavier under the row whose "Last" is set,
// the last of its page. Chains after BreakPagesAtPageNo.
void AddPageClosingRule(RegisterReportKit& kit, ReportBand& detail, double width, double rowHeight);

// The pages of a register ready for the preview or a PDF.
ReportDocument PrepareRegister(Report& report, RowListSource& rows, TextMeasurer& measurer);

}  // namespace vyr
