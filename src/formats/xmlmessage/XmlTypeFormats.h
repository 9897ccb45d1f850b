// What each type code of a template field reference makes of a field's
// value lines: texts joined or cut, numbers and units, dates and times,
// container numbers, lines and words repeated per element.
#pragma once

#include <string>
#include <vector>

#include "formats/xmlmessage/XmlTemplateTypes.h"

namespace vyr {

// What the formatting noticed, for the check report.
struct XmlFormatNotes {
  bool Cut = false;            // a text longer than its length was cut
  bool OverLimit = false;      // an M line beyond the line limit
  bool BadCheckDigit = false;  // a container number whose last character is no digit
};

struct XmlFormatInput {
  std::vector<std::string> Lines;
  // The line that N, n, %, U and P read: the enclosing loop's line of a
  // header entry, otherwise the first non-empty (P: the first) line.
  std::string NumberLine;
  std::string ContainerLine;
  int RepeatIndex = -1;
  bool ShowChecks = false;
  // The master form's switch FI54 with parameter 1: numbers are written as
  // typed, only cleaned of commas and letters.
  bool PlainNumbers = false;
  std::string DatePattern = "eee/mm/dd";  // the first "::DateFormat::"
  std::string TimePattern = "hh:mm:ss";   // the first "::TimeFormat::"
};

struct XmlFormatResult {
  std::string Text;
  XmlFormatNotes Notes;
  // Values collected by type P with option "C".
  std::vector<std::string> Collected;
  // Lines (M) or words (S) the element repeats over.
  int RepeatCount = 0;
};

// The text by the first character of the type code.
XmlFormatResult FormatByType(const TDTXFormatRec& format, XmlFormatInput input);

// Drops a comment-marked head ("!x!" first line and every line beginning
// with x) and the "_" pair around a line, as the text types read them.
void DropMarkerLines(std::vector<std::string>& lines);

}  // namespace vyr
