// Mainland mode shows simplified characters: traditional characters become
// their simplified forms where those are in GB2312 (the mainland code page);
// a character whose simplified form GB2312 lacks stays as it is.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vyr {

// UTF-8 in, UTF-8 out.
std::string SimplifiedForMainland(std::string_view utf8);

// A GB2312 text in Big5: simplified characters become their traditional
// forms, then Big5. A character Big5 has no form for is left out and its
// 1-based character position goes into missing.
std::string Gb2312ToTraditionalBig5(std::string_view gb2312, std::vector<int>& missing);

// Installs SimplifiedForMainland as the conversion of shown texts in mainland
// mode (the message box, and whatever else the front end shows).
void InstallMainlandTextConversion();

}  // namespace vyr
