// Print patterns of form fields: the stored text of a header or body field
// turned into the text that stands on the page.
#pragma once

#include <string>

namespace vyr {

// Formats value by the field's print pattern into result. Choices ("?Z::",
// "?S::"), cut functions (SUBSTR, SUBDECLNO, SUBCCCODE, SUBDATE), declaration
// numbers ("%DeclNo"), date parts (%eee %mm %dd %MM %DD %yyyy), the leading and
// trailing text of the value (%ls %Ls %ts %Ts %lsn nts% %V %v) and up to three
// format places; ";" starts the pattern of a negative value. Never fails:
// whatever cannot be formatted yields the value.
void FormatFieldByPattern(const std::string& value, const std::string& pattern, std::string& result);

}  // namespace vyr
