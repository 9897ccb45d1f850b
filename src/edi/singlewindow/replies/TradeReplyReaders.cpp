// The trade reply readers by kind.
#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "edi/singlewindow/replies/InsurerReplies.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "edi/singlewindow/replies/TradeReplyReaderParts.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

// Hands a prepared reply to the one reader whose kind equals the given text and returns that
// reader's result unchanged. The match is on the whole, case-sensitive string, so "X901A" cannot
// fall into the "X901" branch and the order of the tests is free. Storing, logging and filing are
// left to the readers.
ReplyReadResult ReadTradeReply(const std::string& kind, const ReplyReading& reading,
                               const std::string& replyFile, const TradeReply& reply) {
  if (kind == "X102") return ReadX102Reply(reading, replyFile, reply);
  if (kind == "X202") return ReadX202Reply(reading, replyFile, reply);
  // Two kinds share this reader, so it alone is also given the kind.
  if (kind == "X302" || kind == "X602") return ReadInspectionReply(kind, reading, replyFile, reply);
  if (kind == "X402") return ReadX402Reply(reading, replyFile, reply);
  if (kind == "X502") return ReadX502Reply(reading, replyFile, reply);
  if (kind == "X802") return ReadX802Reply(reading, replyFile, reply);
  if (kind == "X901") return ReadX901Reply(reading, replyFile, reply);
  if (kind == "X902") return ReadX902Reply(reading, replyFile, reply);
  if (kind == "X903") return ReadX903Reply(reading, replyFile, reply);
  if (kind == "XS01") return ReadXS01Reply(reading, replyFile, reply);
  if (kind == "XS02") return ReadXS02Reply(reading, replyFile, reply);
  if (kind == "X901A") return ReadX901AReply(reading, replyFile, reply);
  if (kind == "X902A") return ReadX902AReply(reading, replyFile, reply);
  // An unmatched kind touches no table or file; the caller learns of it only through Error, which
  // starts with the kind.
  ReplyReadResult result;
  result.Error = kind + " 回覆訊息尚無讀取程式"_b5;
  return result;
}

}  // namespace vyr
