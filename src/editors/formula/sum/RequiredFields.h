// The required fields of a form checked over the items after the sum, and
// the report of what is missing.
#pragma once

#include <string>
#include <vector>

namespace vyr {

class BodyEditor;

// Adds a line for every item of the editor's body (a row whose IV00 is a
// whole number above 0) with a required field of the form (CB24, IsM)
// empty and, with an FM46 parameter above 10, a value the field's
// reference table does not hold; an empty body is one line. True when
// nothing is missing, and at once while the editor shows no messages. The
// tariff code is looked up without its dots and dashes; an item's empty
// description is not reported on the trade-facilitation body. A form list
// or reference table that cannot be read throws its DbError.
bool CheckRequiredFields(BodyEditor& editor, std::vector<std::string>& problems, int fm46, int formNo);
// The post-sum report of switch FM46: by the units digit of its parameter
// the body's (1, 3) and the header's (2, 3) required fields; more than 10
// lines in the memo viewer, fewer in a message.
void ReportRequiredFields(BodyEditor& editor, int fm46, int formNo);
void ShowRequiredFieldReport(const std::vector<std::string>& problems);

}  // namespace vyr
