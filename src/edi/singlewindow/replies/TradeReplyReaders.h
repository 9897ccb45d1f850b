// The readers of the trade-facilitation and insurance reply kinds. Each
// stores one prepared reply (TradeReply, its values in Global.XMLWorkArea)
// in its kind's base and detail tables, logs it in the reply history and the
// send log, and updates the message's send-log row, all in one transaction;
// once committed it writes chosen values back into the message's data file
// and files the reply by the reading's rule.
#pragma once

#include <string>

#include "edi/singlewindow/replies/SingleWindowReaders.h"
#include "edi/singlewindow/replies/TradeReplies.h"

namespace vyr {

// By kind; a kind without a reader is not read.
ReplyReadResult ReadTradeReply(const std::string& kind, const ReplyReading& reading,
                               const std::string& replyFile, const TradeReply& reply);

ReplyReadResult ReadX102Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply);

}  // namespace vyr
