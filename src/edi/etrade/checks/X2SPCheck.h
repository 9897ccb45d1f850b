// The check of an application to cancel or extend a trade-bureau permit
// (sent as X201 with the document class "A7"): the applicant and agent, the
// change kinds each document kind allows, the unit code, the dates the
// change kind asks for and the attached documents.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;
class FieldMapCheck;
struct KindParameters;

// The agency a permit message goes to by its two-digit document kind text:
// "A101" for "01" to "04", "A105" for "05" to "13", "" for any other text
// (the sender's own agency stays).
std::string X201AgencyOf(const std::string& docKindText);

// Runs the rules over the open data file through the check's opened X201
// field map; leaves "A7" in DocClass and the agency of the document kind.
// True when no error was found.
bool CheckX2SPRules(FieldMapCheck& check, CheckMemo& memo, bool fr16, KindParameters& kind);

}  // namespace vyr
