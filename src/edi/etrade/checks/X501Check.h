// The check of an industrial-bureau application for a certificate of use
// (X501): which keys are required hangs on the application item (X501205)
// through fixed sets of item codes.
#pragma once

#include <string>

namespace vyr {

class CheckMemo;
class FieldMapCheck;

// The position of an application item in the list of items (1-44); -1 for
// a code that is none of them.
int X501ItemIndex(const std::string& item);

// Runs the rules over the open data file through the check's opened X501
// field map; true when no error was found before the errors of the goods
// table as a whole (no goods rows, too many for an alcohol item), which are
// listed only.
bool CheckX501Rules(FieldMapCheck& check, CheckMemo& memo);

}  // namespace vyr
