// Names of the body types of a data file (E header entries, I items,
// P packing list, S condensed list, T other forms, X trade-facilitation).
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// Only the first character counts, and only capital letters match; any other
// letter gives an empty text.
std::string BodyTypeName(std::string_view bodyType);
std::string BodyTypeTableName(std::string_view bodyType);

}  // namespace vyr
