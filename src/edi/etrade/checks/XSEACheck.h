// The check of a Dorvel insurance proposal (XSEA): every key of the message
// by its field-map row, with the rules of the insured and the broker, the
// vessel by policy kind, the reference documents and the insured amount.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;
class FieldMapCheck;

// Runs the rules over the open data file through the check's opened XSEA
// field map; logDatabase holds the send log ("" the main database). The
// trade-facilitation sender (tradeSender) words one rule its own way. True
// when no error was found.
bool CheckXSEARules(FieldMapCheck& check, CheckMemo& memo, const std::string& logDatabase,
                    bool tradeSender = false);

}  // namespace vyr
