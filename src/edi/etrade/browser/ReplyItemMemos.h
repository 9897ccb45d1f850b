// The memos the single-window reply panels compose under the current item:
// the errors of the inspection, quarantine and food replies named from the
// error code tables, and the agency notice's item statuses.
#pragma once

#include <string>
#include <vector>

#include "edi/etrade/browser/ReplyDetailViews.h"

namespace vyr {

// "[" + code + "] " filled with blanks to at least 6 characters.
std::string ErrorCodeLead(const std::string& code);

// The CName of VYR118 for the type and code; empty when there is none.
std::string ErrorCodeText(const std::string& database, const std::string& type, const std::string& code);
// The same from VYR120N; empty also when the table cannot be read.
std::string QuarantineErrorText(const std::string& database, const std::string& type,
                                const std::string& code);

// The lines of the error memo of an N302, A302, D302, N402 or N602 reply
// under the item (a row of its first line table; empty for none): the item's
// content first (not for N402), then one line per error with its name or
// "(空白)". N402 adds the error's own content below its name when it says
// more. Empty for other kinds.
std::vector<std::string> ItemErrorMemo(const std::string& database, const ReplyDetailView& view,
                                       const ReplyRecord& item);

// The agency notice's (N901) statuses of the item: "[" + NameCode + "] " and
// the status word, one line each.
std::vector<std::string> ItemStatusMemo(const ReplyDetailView& view, const ReplyRecord& item);

}  // namespace vyr
