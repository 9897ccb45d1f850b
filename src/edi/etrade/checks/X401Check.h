// The check of a quarantine application (X401): every key of the message is
// checked by its field-map row, then the rules of the business type, the
// group of header fields filled together and the item rows add their
// findings to the memo.
#pragma once

#include <string>

#include "edi/etrade/CheckMemo.h"

namespace vyr {

class FieldMapCheck;

// Runs the rules over the open data file through the check's opened X401
// field map; true when no error was found. A goods table of total rows only
// is named after the result was taken; noGoods says whether it fails the
// check (the single-window sender) or is listed only (the trade sender).
bool CheckX401Rules(FieldMapCheck& check, CheckMemo& memo, LateErrors noGoods);

// A goods name holding six or more of the characters % & * ^ together is
// likely a mistake.
bool IsGoodsNameLikely(const std::string& text);

}  // namespace vyr
