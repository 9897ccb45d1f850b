// The formula help text shown and printed through the report preview.
#pragma once

class QWidget;

namespace vyr {

struct ReportDocument;

// The pages of the help text, with the user's stored layout of the report.
ReportDocument FormulaHelpDocument();

// Shows the pages in the modal preview, from which the user prints them.
void PreviewFormulaHelp(QWidget* parent = nullptr);

}  // namespace vyr
