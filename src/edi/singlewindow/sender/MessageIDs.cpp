/*
 * Settles which message ID a send may use, and records the send in the send log afterwards.
 * EnsureMessageID comes before the message is written, since it may replace the ID in the data
 * file; WriteSendRecord follows the send and takes the ID from its record without checking it
 * again.
 */
#include "edi/singlewindow/sender/MessageIDs.h"

#include <cmath>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "edi/etrade/MessageNumbers.h"
#include "platform/db/DbError.h"
#include "platform/system/Clock.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Every renewal saves the data file; a counter that keeps giving unusable
// IDs must not keep the send in a loop.
constexpr int kMostIdPasses = 3;

// The issuing unit of a certificate of origin.
constexpr int kIssuingUnitEntry = 15706;

}  // namespace

// Kinds match exactly; 0 tells EnsureMessageID that there is nothing to check, and it then
// succeeds.
int MessageIDEntryOfKind(const std::string& kind) {
  if (kind == "NX101") return 15700;
  if (kind == "NX201_01" || kind == "NX201_07") return 15118;
  if (kind == "NX301" || kind == "NX301_AX" || kind == "NX301_DN") return 15502;
  if (kind == "NX401") return 15438;
  if (kind == "NX601" || kind == "NX603") return 15274;
  return 0;
}

bool EnsureMessageID(const SendContext& context, const std::string& kind, std::vector<std::string>& results,
                     std::string& error) {
  error.clear();
  const int entry = MessageIDEntryOfKind(kind);
  if (entry == 0) return true;
  std::string id = Trim(ReadHeaderValue(context, entry));
  // Up to four IDs are tested: the stored one and three renewals. The last pass tests but draws no
  // more, so no ID is renewed and left untested.
  for (int pass = 0; pass <= kMostIdPasses; ++pass) {
    bool usable = false;
    // An empty or wrongly sized ID goes straight to renewal without a database query.
    if (id.size() == kMessageNoLength) {
      try {
        usable = !SendLogHasMessage(context, id) && MessageNoDatedToday(id);
      } catch (const DbError& failure) {
        // A failed lookup stops the send, because an ID not known to be unused must not go out.
        error = "讀取 X000Base 時發生錯誤 !\r\n"_b5 + failure.what();
        return false;
      }
    }
    if (usable) return true;
    if (pass == kMostIdPasses) break;
    id = RenewMessageNoIn(context, entry, "DXSender.NXSendMessage1");
    if (id.empty()) {
      error = kind + " " + "無法取得新的訊息編號，訊息沒有傳送 !"_b5;
      return false;
    }
    // Reported for every renewal, even when the next pass rejects the new ID.
    results.push_back("    " + "新產生的訊息編號："_b5 + id);
    results.push_back("    " + std::string(57, '-'));
  }
  error = id + "\r\n" + "無法取得可用的訊息編號 !"_b5;
  return false;
}

template <>
HookSet<SendRecordHooks>& HooksOf<SendRecordHooks>() {
  static HookSet<SendRecordHooks> hooks;
  return hooks;
}

bool WriteSendRecord(const SendContext& context, const std::string& kind, const SendRecord& record) {
  SendKeys keys;
  keys.Message = kind;
  keys.MsgID = record.MsgID;
  keys.ChangeKind = record.FunctionCode;
  keys.AppNo = record.DocumentNo;
  keys.Customer = Trim(ReadHeaderValue(context, Global.Roles.EntryField("EY93")));
  SendLogEntry entry;
  entry.XMode = record.XMode;
  entry.RXMode = record.RXMode;
  // "X101" gives "X" but "NX101" gives "Y".
  entry.IsXMLEDI = kind == "X101" || kind == "X401" || kind == "XS01" ? "X" : "Y";
  entry.VANID = record.VANID;
  entry.APUnit = kind == "NX101" ? Trim(ReadHeaderValue(context, kIssuingUnitEntry)) : context.APUnit;
  entry.XMLFileName = NameOfPath(record.XMLFileName);
  entry.Attachments = record.Attachments;
  if (!WriteSendLog(context, keys, entry)) return false;
  if (const auto& rewrite = HooksOf<SendRecordHooks>().Installed().RewriteX000BaseTime) {
    const TDateTime now = Now();
    // Subtracting the whole days leaves the time of day: 45000.25 becomes 0.25, which is 06:00.
    rewrite(context.LogDatabase, "SendTime", record.MsgID, now - std::floor(now));
  }
  return true;
}

}  // namespace vyr
