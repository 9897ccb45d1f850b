// The messages of the report preview (a file it cannot write, a print that
// failed). The program shows them through its own message box, which lives
// above the platform, so it installs that here; until then they go straight
// to the user-interaction port.
#pragma once

#include <functional>
#include <string>

namespace vyr {

// Shows a Big5 error text.
using ReportErrorShower = std::function<void(const std::string& text)>;

// An empty shower puts back the default.
void InstallReportErrorShower(ReportErrorShower shower);
void ShowReportError(const std::string& text);

}  // namespace vyr
