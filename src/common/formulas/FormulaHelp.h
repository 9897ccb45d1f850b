// The help text for the people who write field formulas: the statements of
// the body formula language and its prefixes, the parameters of the master
// form's processing switches and the header/footer formula commands; and the
// report that prints it.
#pragma once

#include <string>
#include <vector>

#include "platform/report/ReportDefinition.h"
#include "platform/report/RowSource.h"

namespace vyr {

// Empties the list and fills it with the 499 help lines in the user's wording.
void LoadBodyFormulaHelp(std::vector<std::string>& lines);

// The printout of the help text: the title on every page, one detail row per
// line (column kFormulaHelpField), the page number at the foot.
inline constexpr const char* kFormulaHelpField = "Line";
Report BuildFormulaHelpReport(const std::string& title);
RowListSource FormulaHelpRows(const std::vector<std::string>& lines);

}  // namespace vyr
