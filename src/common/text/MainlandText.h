// Mainland mode shows simplified characters: traditional characters become
// their simplified forms where those are in GB2312 (the mainland code page);
// a character whose simplified form GB2312 lacks stays as it is.
#pragma once

#include <string>
#include <string_view>

namespace vyr {

// UTF-8 in, UTF-8 out.
std::string SimplifiedForMainland(std::string_view utf8);

// Installs SimplifiedForMainland as the conversion of shown texts in mainland
// mode (the message box, and whatever else the front end shows).
void InstallMainlandTextConversion();

}  // namespace vyr
