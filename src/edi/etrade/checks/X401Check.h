// The check of a quarantine application (X401): every key of the message is
// checked by its field-map row, then the rules of the business type, the
// group of header fields filled together and the item rows add their
// findings to the memo.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;
class FieldMapCheck;

// Runs the rules over the open data file through the check's opened X401
// field map; true when no error was found.
bool CheckX401Rules(FieldMapCheck& check, CheckMemo& memo);

// A goods name holding six or more of the characters % & * ^ together is
// likely a mistake.
bool IsGoodsNameLikely(const std::string& text);

}  // namespace vyr
