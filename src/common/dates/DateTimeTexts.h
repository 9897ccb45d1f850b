// Date-and-time texts of replies and flat files: "2024/01/05 12:30",
// "20240105123015", ROC "1130105" and the other digit forms.
#pragma once

#include <string>
#include <string_view>

#include "platform/system/Clock.h"

namespace vyr {

// The text without every blank, "T", "-", "/", "." and ":".
std::string DateTimeDigitsOnly(std::string_view text);
// The date-time of the text; 0 when it holds no valid date. A time that
// cannot be read leaves the date alone; an impossible time in a digit form
// gives 0.
TDateTime DateTimeTextToValue(std::string_view text);

}  // namespace vyr
