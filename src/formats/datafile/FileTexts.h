// Texts of a data file brought to this workstation's character set: a file
// saved in mainland mode (country code "86") holds GB2312, one saved in Taiwan
// Big5, and a "MORVEKUTF8" file UTF-8.
#pragma once

#include <string>

namespace vyr::datafile {

// Converts between Big5 and GB2312 when the file's country code and the
// workstation's differ (an empty code counts as "886").
std::string ToLocaleText(const std::string& text, const std::string& fileCountryCode);

}  // namespace vyr::datafile
