/*
 * Keeps the printable width of a report designed for A4 when it goes onto other paper, by working
 * out new side margins from the width of the sheet.
 */
#include "common/printing/ReportPaper.h"

#include "common/Global.h"
#include "platform/report/ReportDefinition.h"
#include "platform/text/Big5.h"

namespace vyr {

void ApplyReportPaperSize(Report& report) {
  if (report.Title.empty()) report.Title = report.Name;
  if (Global.PaperSize == "A4") return;

  PageSetup& page = report.Page;
  const bool landscape = page.Orientation == PageOrientation::Landscape;
  // Must be taken before the side margins are overwritten below: portrait with 10 mm either side
  // gives 190 mm, and whatever the sheet has beyond that is split evenly.
  const double printableWidth = (landscape ? 297.0 : 210.0) - page.LeftMargin - page.RightMargin;

  const std::string paper = Big5UpperCase(Global.PaperSize);
  if (paper == "LETTER")
    page.Paper = PaperKind::Letter;
  else if (paper == "LEGAL")
    page.Paper = PaperKind::Legal;

  page.TopMargin = landscape ? 10 : Global.TopMargin;
  page.BottomMargin = landscape ? 10 : Global.BottomMargin;

  const double paperWidth = SheetSizeMm(page).Width;
  page.LeftMargin = (paperWidth - printableWidth) / 2;
  page.RightMargin = paperWidth - printableWidth - page.LeftMargin;
}

}  // namespace vyr
