// The files a database export hands on for sending: a CSV file or a workbook
// alone, a table file with the companion files its kind keeps beside it
// (".DB" with ".PX" and ".MB", ".DBF" with ".DBT"), never other files that
// merely share its name.
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The existing files to send for the outputs of a run (header targets,
// header workbooks, item targets, item workbooks, in that order); empty
// entries are passed over, and each file is named once.
std::vector<std::string> FilesToSendAfterExport(const std::vector<std::string>& outputs);

}  // namespace vyr
