// The layout editor of a user-defined registry report: its items placed on a
// picture of the page, opened modally by the report definition window.
#pragma once

#include <string>

class QWidget;

namespace vyr {

// Opens the layout editor on the named report; true when the user saved the
// layout with OK.
bool AdjustUserReportLayout(QWidget* parent, const std::string& reportName);

}  // namespace vyr
