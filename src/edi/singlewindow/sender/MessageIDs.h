// The message ID of a single-window message and its send record: before a
// message is written the ID in the data file is checked (well formed, dated
// today, not sent before) and renewed when it is not; after a successful
// send the send log gets or updates the ID's row.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/HookSet.h"
#include "edi/etrade/SendLog.h"

namespace vyr {

// The header entry that holds the ID of a kind ("NX101" 15700 ...); 0 for a
// kind without one.
int MessageIDEntryOfKind(const std::string& kind);

// Makes sure the kind's ID entry holds an ID that may be sent today,
// renewing it (saved into the data file, with a result line) when it is
// empty, malformed, not dated today (or no date at all) or sent before.
// False, with the reason in error, when no usable ID can be drawn: the send
// stops then.
bool EnsureMessageID(const SendContext& context, const std::string& kind, std::vector<std::string>& results,
                     std::string& error);

// What a single-window send records: the function code, the document
// number, the kind's send and reply codes, the plug-in's VAN, the message
// file and the notes of its attached files.
struct SendRecord {
  std::string MsgID, FunctionCode, DocumentNo, XMode, RXMode, VANID, XMLFileName;
  std::vector<std::string> Attachments;
};
// What the reply readers provide to the sender: the rewrite of a time
// column of the send log's row of an ID (database, column, ID, time of day)
// for the engines that store early-morning times wrongly. Without it
// nothing is rewritten.
struct SendRecordHooks {
  std::function<void(const std::string& database, const std::string& column, const std::string& msgId,
                     double time)>
      RewriteX000BaseTime;
};
template <>
HookSet<SendRecordHooks>& HooksOf<SendRecordHooks>();

// Inserts or updates the ID's row in the send log ("Y" on the single-window
// route); for NX101 the issuing unit is the application unit; then has the
// send time rewritten. False after a warning when the row could not be
// written; the send it records went all the same.
bool WriteSendRecord(const SendContext& context, const std::string& kind, const SendRecord& record);

}  // namespace vyr
