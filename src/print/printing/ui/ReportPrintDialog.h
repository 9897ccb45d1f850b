// Report pages printed as the declaration forms print: through the
// program's print dialog, to a printer or to a PDF file the user is told of.
#pragma once

#include "platform/report/ReportDocument.h"

namespace vyr {

// Asks in the print dialog where the report goes (the PDF named after the
// report's title), which pages (currentPage, 1-based, is "本頁") and how many
// copies, and prints. A PDF is written whole or not at all; a print that
// fails says why; the printer's settings of the report (sheet, pages,
// copies) do not carry over to the next print.
void PrintReportWithDialog(const ReportDocument& document, int currentPage);

}  // namespace vyr
