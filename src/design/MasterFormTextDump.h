// The rows of the master-form tables as plain text lines for the designer to
// read ("轉成文字檔").
#pragma once

#include <string>
#include <vector>

namespace vyr {

// The master form's name, then one line per row of the forms, entry and field
// dictionaries, placed entries and fields and parameters of the folder, each
// its table's title and every column as name(value). The combined print form
// is left out.
std::vector<std::string> MasterFormTextDumpLines(const std::string& folder,
                                                 const std::string& masterFormFile);

}  // namespace vyr
