// The texts the reply browser shows in place of the send log's stored codes:
// the result, the comparison, the change kind, the description and the
// platform of a message.
#pragma once

#include <string>

namespace vyr {

struct SendLogRow;

// "核准" for "Y" (and "0" of an X201); an X101 refused ("N") shows "不合格"
// without a description, "受理" when the description says so, else the
// description itself; empty otherwise.
std::string SendLogResultText(const SendLogRow& row);
// "相符" for "Y", "不符" for "N", else empty.
std::string SendLogCompareText(const std::string& compare);
// The change kind: an X101's whole value ("02"/"9" new, "04" renewed, "05"
// reissued), for the other kinds its last character.
std::string SendLogSendStrText(const std::string& xmode, const std::string& sendStr);
// The description; on an X101 row "取消" and "不合格" are left to the result
// column unless the log is sorted by the description.
std::string SendLogDescriptionText(const SendLogRow& row, bool sortedByDescription);
// The platform's name for its number; an unknown number shows as stored.
std::string SendLogPlatformText(const std::string& vanId);

}  // namespace vyr
