// The name a code stands for in a code table (Code, CName).
#pragma once

#include <string>

namespace vyr {

// The CName of the row whose keyColumn holds code, in table of the database
// ("" the main one); empty for an empty code, a code not there or a table
// that cannot be read.
std::string CodeTableName(const std::string& database, const std::string& table, const std::string& code,
                          const std::string& keyColumn = "Code");

}  // namespace vyr
