// The readers of quarantine and inspection replies: export quarantine
// (X402) with its goods items' errors, and the inspection and X601 replies.
#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/dates/Dates.h"
#include "common/text/QuantityTexts.h"
#include "edi/singlewindow/replies/InsurerReplies.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "edi/singlewindow/replies/TradeReplyReaderParts.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The goods items of a quarantine reply with their errors and texts: each
// section opened by a DESCRIPTION line and closed by its end tag.
void InsertItemErrors(const std::string& database, const TradeReply& reply, const std::string& msgId,
                      const std::string& sno) {
  // Each section is walked by the inner loop and yields one X402_2nd row per item number, plus
  // X402_3rd rows for its error codes and X402_4th rows for its texts.
  const std::vector<std::string>& lines = reply.Lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "<DESCRIPTION") == std::string::npos) continue;
    // Starts at 0 in each section, so an error or text that comes before its item number is passed
    // over and not booked to the item of the section before.
    int item = 0;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      std::string value;
      if (ReadTaggedValue(lines, j, "GOODSITEMNUMBER", value)) {
        item = ReplyItemNumber(value);
        AddReplyDetail(database, "X402_2nd", WithReading(msgId, sno, {{"ItemNo", Variant(item)}}));
      } else if (ReadTaggedValue(lines, j, "ERRORCONDITIONOVERRIDE", value)) {
        if (item > 0)
          AddReplyDetail(database, "X402_3rd",
                         WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"ErrorCode", Variant(value)}}));
      } else if (ReadTaggedValue(lines, j, "DESCRIPTION", value)) {
        if (item > 0)
          AddReplyDetail(
              database, "X402_4th",
              WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"Description", Variant(value)}}));
        // The text element has the same name as the section. Moving to its end tag, which the loop
        // step then passes, keeps that tag from being taken for the end of the section.
        j = LineHolding(lines, j, "</DESCRIPTION");
      } else if (Big5Find(lines[j], "</DESCRIPTION") != std::string::npos) {
        break;
      }
    }
    // The outer loop goes on behind the section's end tag. If that tag is missing, j has run to
    // the last line and the outer loop ends too.
    i = j;
  }
}

}  // namespace

// Checks first, then gathers the row and keys, and leaves the actual work to two callbacks: store
// for the database rows, writeBack for the sent message. A refused reply returns before either is
// built.
ReplyReadResult ReadX402Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X402", {1, 2, 3}) || !BaseTableThere(reading.Database, "X402Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X402Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  // Worked out before storing, because the row records where the reply file will be filed.
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    // The serial number comes first: the base row, the log entry and the item rows all carry the
    // same msgId and sno.
    const std::string sno = DrawReplySNo(reading.Database, "X402Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, appNo, reply.FileTime, "X401", "X402", sno);
    InsertItemErrors(reading.Database, reply, msgId, sno);
    // Only the quarantine's own approval ("YY") approves the message.
    SetResultByReplyCode(reading.Database, msgId, "Result", "Y", "YY");
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto writeBack = [&] {
    // Takes the processing number of the reply back to the X401 message it answers.
    SaveTradeReplyField(reading, msgId, "X401", ReplyFieldNo("X401355", kQuarantineProcessNo), processingNo);
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

// The table names are built from the kind: X302 uses X302Base for the reply, X302_2nd for error
// codes and X302_3rd for goods items. A new kind needs tables of that pattern and a matching sent
// kind below.
ReplyReadResult ReadInspectionReply(const std::string& kind, const ReplyReading& reading,
                                    const std::string& replyFile, const TradeReply& reply) {
  ReplyReadResult refused;
  const std::string table = kind + "Base";
  if (!CheckReplyValues(kind, {1, 2, 3}) || !BaseTableThere(reading.Database, table.c_str(), refused))
    return refused;
  ReplyBaseRow row(reading.Database, table);
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  // The file's time is the fallback; a sending date that is present and above 0 replaces it, with
  // or without a sending time.
  TDateTime replyTime = reply.FileTime;
  if (const Variant date = row.Value("SendingDate"); !date.IsNull() && date.AsDateTime() > 0) {
    const Variant time = row.Value("SendingTime");
    // A TDateTime counts days, with the time of day as its fraction. The date gives the whole part
    // and the time only its fraction: 45000 and 2.75 make 45000.75, which is 18:00 of day 45000.
    replyTime = std::floor(date.AsDateTime()) +
                (time.IsNull() ? 0 : time.AsDateTime() - std::floor(time.AsDateTime()));
  }
  // Any kind other than X302 is logged as the answer to an X601.
  const std::string sentKind = kind == "X302" ? "X301" : "X601";
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, table, msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Insert();
    LogTradeReply(reading.Database, msgId, appNo, replyTime, sentKind, kind, sno);
    // One X302_2nd or similar row for each error code found inside a processing result group.
    EachGroupValue(reply.Lines, "<APPLICATIONPROCESSINGRESULT", "</APPLICATIONPROCESSINGRESULT",
                   "ERRORCONDITIONOVERRIDE", [&](const std::string& code) {
                     AddReplyDetail(reading.Database, kind + "_2nd",
                                    WithReading(msgId, sno, {{"ErrorCode", Variant(code)}}));
                   });
    // One row per detail section, from the last item number in it; a number of 0 or less adds no
    // row.
    EachGroupLastValues(reply.Lines, "<" + kind + "DETAILSECTION>", "</" + kind + "DETAILSECTION>",
                        {"GOODSITEMNUMBER"}, [&](const std::vector<std::string>& last) {
                          if (const int item = ReplyItemNumber(last[0]); item > 0)
                            AddReplyDetail(reading.Database, kind + "_3rd",
                                           WithReading(msgId, sno, {{"ItemNo", Variant(item)}}));
                        });
    SetResultByReplyValue(reading.Database, msgId, "Result", "Y", "Y");
    StampLastReceiveTime(reading.Database, msgId);
  };
  // Nothing is written back to the sent message for these kinds, hence no second callback.
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

}  // namespace vyr
