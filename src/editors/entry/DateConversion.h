// The date-conversion helper of the header editor: a date typed in one of
// five input formats written in one of fourteen output formats.
#pragma once

#include <string>
#include <vector>

#include "platform/system/Clock.h"

namespace vyr {

// The combo items, format then an example (Big5).
const std::vector<std::string>& ToDateInputFormats();
const std::vector<std::string>& ToDateOutputFormats();
// The format of a combo item: its first 22 characters, trimmed.
std::string ToDateFormatOf(const std::string& item);

// Reads the text in the input format; false when it is no date in it.
bool ReadToDateInput(const std::string& text, const std::string& inFormat, TDateTime& date);
// The date in the output format: "dddd"/"ddd" the English day name,
// "mmmm"/"mmm" the month name, "yyyy"/"yy" the year, "eee" the ROC year in
// plain digits, "mm"/"dd" two digits; other characters stay.
std::string WriteToDateOutput(TDateTime date, const std::string& outFormat);

}  // namespace vyr
