/*
 * Builds the formula help as a report document and hands it to the preview: the help lines are
 * loaded, the report is built, and the lines are then laid out as its rows.
 */
#include "common/formulas/ui/FormulaHelpPreview.h"

#include <string>
#include <vector>

#include "common/formulas/FormulaHelp.h"
#include "common/printing/ReportLayouts.h"
#include "common/text/Wording.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/render/QtTextMeasurer.h"
#include "platform/report/ui/ReportPreviewFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

ReportDocument FormulaHelpDocument() {
  std::vector<std::string> lines;
  LoadBodyFormulaHelp(lines);
  const std::string title = "表身公式說明"_b5;
  Report report = BuildFormulaHelpReport(title);
  // Must come before PrepareReport, which lays out the form as it then stands.
  PrepareReportForm(report, report.Name, title, {});
  RowListSource rows = FormulaHelpRows(lines);
  QtTextMeasurer measurer;
  return PrepareReport(report, &rows, measurer);
}

void PreviewFormulaHelp(QWidget* parent) { PreviewReport(FormulaHelpDocument(), parent); }

}  // namespace vyr
