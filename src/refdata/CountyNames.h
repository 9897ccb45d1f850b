// Addresses written before four counties merged with their cities: the old
// county and township (臺北縣板橋市) become the city and district (新北市板橋區).
#pragma once

#include <string>

namespace vyr {

// The text with the first old township of the table converted (every
// occurrence of that one pattern); without any, the first occurrence of each
// old county name becomes its city. A second old township of another kind
// is left for the next run. Big5 in and out.
std::string ConvertCountyName(const std::string& text);

// Converts the column in every row of the table of that database folder;
// only rows whose text changes are rewritten. A database error ends the
// walk with that error (rows before it stay converted).
void ChangeCountyNames(const std::string& databaseName, const std::string& tableName,
                       const std::string& columnName);

}  // namespace vyr
