// The readers of permit and certificate replies: the certificate of origin
// (X102), the trade permit (X202), the X501 reply (X502) and the
// cross-check of a declaration (X802).
#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/Wording.h"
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

// The caller's fallback decides what an unreadable number means. X502 passes 0 and stores it as
// the quantity; X802 passes -1, which its test for a positive quantity then leaves out.
double ReplyNumber(const std::string& text, double fallback) {
  std::string prefix, suffix;
  double number = 0;
  return SplitNumberText(text, prefix, number, suffix) ? number : fallback;
}

}  // namespace

// The reply answers an X101 message, so that kind is fixed in the log call and no lookup is made.
// Its time is the file's time throughout, for the serial number as well as the log.
ReplyReadResult ReadX102Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  if (!CheckReplyValues("X102", {2, 5, 6})) return {};
  const std::shared_ptr<Database> db = FindDatabase(reading.Database);
  if (!db->TableExists("X102Base")) return {false, "X102Base 資料表不存在"_b5};
  const TableInfo& info = db->Describe("X102Base");
  // A MsgID column under 20 bytes refuses the reply before anything is written, so no row is
  // stored with an ID that does not fit. If the column is not found the index is negative and the
  // size test is passed over.
  if (const int at = info.FieldIndex("MsgID");
      at >= 0 && info.Fields[static_cast<std::size_t>(at)].Size < 20) {
    ShowMessageBox(LocalizeWording("X102Base 的 MsgID 欄位不夠 20 Bytes，"_b5) + "\r\n" +
                       LocalizeWording("請聯絡本公司服務人員更新此資料庫。"_b5),
                   mtInformation, mbOK);
    // The user has already been told by the message box, so the result goes back with no error
    // text, unlike the missing table above.
    return {};
  }
  ReplyBaseRow row(reading.Database, "X102Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  const std::string certificateNo = Trim(row.Text("CertificateNo"));
  const std::string validationCode = Trim(row.Text("ValidationCode"));
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X102Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    row.Set("IsXMLEDI", Variant("X"));
    row.Set("OPName", Variant(Global.OPName));
    row.Set("LastRCVTime", Variant::DateTime(CutToSeconds(Now())));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, reply.FileTime, "X101", "X102", sno);
    // "N" is tried only when the call for "Y" returns false, so at most one of the two results is
    // set by this reply.
    if (!SetResultByReplyValue(reading.Database, msgId, "Result", "Y", "Y"))
      SetResultByReplyValue(reading.Database, msgId, "Result", "N", "N");
    // Only this exact remark marks the comparison as matching. Any other text, or none, leaves the
    // compare result as it was.
    if (WorkAreaValue("Remarks") == "比對相符"_b5) SetCompareResult(reading.Database, msgId, "Y");
    // The certificate number takes the place of the message's description. Both numbers are
    // written only when filled, so a reply without them does not wipe out earlier values.
    if (!certificateNo.empty()) UpdateX000BaseColumn(reading.Database, "Description", msgId, certificateNo);
    if (!processingNo.empty()) UpdateX000BaseColumn(reading.Database, "ProcessNo", msgId, processingNo);
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto writeBack = [&] {
    WriteBackTradeReply(reading, msgId, kCertificateMsgID,
                        {{{"X101018", 15728}, certificateNo},
                         {{"X101019", 15729}, processingNo},
                         {{"X101026", 15772}, validationCode}});
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

// Dates and special conditions are worked out before the lambdas are built, since the store step
// needs the conditions and the write-back step needs the dates as text.
ReplyReadResult ReadX202Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X202", {1, 2, 3}) || !BaseTableThere(reading.Database, "X202Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X202Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  const std::string certificateNo = Trim(row.Text("CertificateNumber"));
  const std::string messageId = Trim(row.Text("MessageID"));
  // A null or zero date becomes an empty text. Formatting a zero TDateTime would give a date in
  // 1899, which would then reach the data file as an issue or expiry date.
  auto dateText = [&](const char* column) {
    const Variant value = row.Value(column);
    return value.IsNull() || value.AsDateTime() <= 0
               ? std::string()
               : FormatDateTimeGeneral("yyyy/mm/dd", value.AsDateTime());
  };
  const std::string issued = dateText("IssuedDate");
  const std::string expires = dateText("ExpDate");
  // The first two special conditions of each result group.
  std::string condition1, condition2;
  for (std::size_t i = 0; i < reply.Lines.size(); ++i) {
    if (Big5Find(reply.Lines[i], "<APPLICATIONPROCESSINGRESULT") == std::string::npos) continue;
    const std::size_t end = LineHolding(reply.Lines, i, "</APPLICATIONPROCESSINGRESULT");
    // A fresh list for each group keeps the conditions of different groups from mixing.
    std::vector<std::string> found;
    std::string value;
    for (std::size_t j = i; j < end && j < reply.Lines.size(); ++j)
      if (ReadTaggedValue(reply.Lines, j, "SPECIALCONDITION", value)) found.push_back(value);
    // A later group with conditions replaces both values together. If the first group has A and B
    // and the second only C, the result is C and empty, not C and B. A group without any condition
    // changes nothing.
    if (!found.empty()) {
      condition1 = found[0];
      condition2 = found.size() > 1 ? found[1] : std::string();
    }
  }
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X202Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    // With no condition found, the two columns are left as the row already has them instead of
    // being overwritten with empty texts.
    if (!condition1.empty() || !condition2.empty()) {
      row.Set("SpecialCondition1", Variant(condition1));
      row.Set("SpecialCondition2", Variant(condition2));
    }
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, reply.FileTime, "X201", "X202", sno);
    SetResultByReplyCode(reading.Database, msgId, "ResultCode", "Y", "0");
    // X202Memo is optional, so its absence does not stop the reply from being stored. The update
    // changes only memo rows already there for this message; it adds none.
    if (FindDatabase(reading.Database)->TableExists("X202Memo")) {
      Query memo(reading.Database);
      memo.SetSQL("Update `X202Memo` Set `ProcessingNo` = :iProcessingNo Where `MsgID` = :iMsgID");
      memo.ParamByName("iProcessingNo").SetAsString(processingNo);
      memo.ParamByName("iMsgID").SetAsString(msgId);
      memo.ExecSQL();
    }
    if (!certificateNo.empty()) UpdateX000BaseColumn(reading.Database, "Description", msgId, certificateNo);
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto writeBack = [&] {
    // The processing number reaches the data file here and the memo table above, but not X000Base,
    // where this reader updates only the description.
    WriteBackTradeReply(reading, msgId, {"X201005", 15118},
                        {{{"X201090", 15108}, certificateNo},
                         {{"X201095", 15110}, processingNo},
                         {{"X201120", 0}, messageId},
                         {{"X201115", 15115}, expires},
                         {{"X201113", 15113}, issued}});
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

// The base row is stored together with two sets of details, the result codes and the approved
// items; all of them share the serial number drawn at the start of the store step.
ReplyReadResult ReadX502Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  // X502 replies are kept only where the table was there when the program
  // started; the sender offers X501 on the same condition.
  if (!Global.HasX502Base) {
    refused.Error = "X502Base 資料表不存在"_b5;
    return refused;
  }
  if (!CheckReplyValues("X502", {1, 2, 3}) || !BaseTableThere(reading.Database, "X502Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X502Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string certificateNo = Trim(row.Text("CertificateNo"));
  const std::string customMessageId = Trim(row.Text("CustomMessageID"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X502Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, reply.FileTime, "X501", "X502", sno);
    // Each CODE inside a result group becomes one X502_2nd row, so a reply with several results
    // keeps them all.
    EachGroupValue(reply.Lines, "<APPLICATIONPROCESSINGRESULT", "</APPLICATIONPROCESSINGRESULT", "CODE",
                   [&](const std::string& code) {
                     AddReplyDetail(reading.Database, "X502_2nd",
                                    WithReading(msgId, sno, {{"ResultCode", Variant(code)}}));
                   });
    // The values arrive in the order of the names listed here: last[0] is the item number, last[1]
    // the tariff code, last[2] the quantity and last[3] the unit. Changing the list means changing
    // these indexes too.
    EachGroupLastValues(reply.Lines, "<APPROVEDDETAIL", "</APPROVEDDETAIL",
                        {"ITEMNUMBER", "TARIFFCODENUMBER", "APPROVEDQTY", "MEASUREUNITQUALIFIER"},
                        [&](const std::vector<std::string>& last) {
                          std::int64_t item = 0;
                          // The return leaves only the callback for this group, so an item without
                          // a positive number is passed over and the remaining items are still
                          // read.
                          if (!TryTextToInt(Trim(last[0]), item) || item <= 0) return;
                          AddReplyDetail(reading.Database, "X502_3rd",
                                         WithReading(msgId, sno,
                                                     {{"ItemNo", Variant(item)},
                                                      {"CCCode", Variant(last[1])},
                                                      {"ApprovedQTY", Variant(ReplyNumber(last[2], 0))},
                                                      {"QTYUnit", Variant(last[3])}}));
                        });
    if (!certificateNo.empty()) UpdateX000BaseColumn(reading.Database, "Description", msgId, certificateNo);
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto writeBack = [&] {
    // The reply answers an X501 message: its own message field is checked.
    WriteBackTradeReply(
        reading, msgId, {"X501005", 0},
        {{{"X501220", 0}, certificateNo}, {{"X501225", 0}, processingNo}, {{"X501235", 0}, customMessageId}});
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

// The reply is tied to its message through the application number, since the message ID has to be
// found in X000Base. Nothing is written back to the data file, so the last argument of
// StoreReplyAndFile is nullptr.
ReplyReadResult ReadX802Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X802", {1, 5, 6}) || !BaseTableThere(reading.Database, "X802Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X802Base");
  const std::string appNo = Trim(row.Text("AppNo"));
  const std::string errorCode = Trim(row.Text("ErrorCode"));
  std::string msgId, sentKind;
  if (!appNo.empty()) {
    Query match(reading.Database);
    match.SetSQL("Select `MsgID`, `XMode` From `X000Base` Where `AppNo` = :iAppNo");
    match.ParamByName("iAppNo").SetAsString(appNo);
    match.Open();
    if (!match.IsEmpty()) {
      match.First();
      msgId = Trim(match.FieldByName("MsgID").AsString());
      sentKind = Trim(match.FieldByName("XMode").AsString());
    }
  }
  if (msgId.empty()) {
    const std::string messageId = Trim(row.Text("MessageID"));
    if (errorCode.size() >= 2 || messageId.empty())
      sentKind = "X401";
    else
      sentKind = GetSendLogXMode(reading.Database, messageId);
    if (sentKind.empty()) sentKind = "X???";
  }
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X802Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    // The matched ID, or an empty one, is set in the row so that it agrees with the detail rows,
    // which carry the same value.
    row.Set("MsgID", Variant(msgId));
    row.Insert();
    // An unmatched cross-check gets no send-log row: it has no message ID.
    LogTradeReply(reading.Database, msgId, appNo, reply.FileTime, sentKind, "X802", sno);
    SetCompareResult(reading.Database, msgId, errorCode);
    EachGroupValue(reply.Lines, "<X802HEADERSECTION>", "</X802HEADERSECTION>",
                   "HEADERDECLARATIONCROSSCHECKERRORCODE", [&](const std::string& code) {
                     AddReplyDetail(reading.Database, "X802_2nd",
                                    WithReading(msgId, sno, {{"ErrorCode", Variant(code)}}));
                   });
    const std::vector<std::string>& lines = reply.Lines;
    // The order of these names fixes the indexes used below: 0 is the goods item number, 3 the
    // certificate's item number, 4 the verified quantity and 5 the error description.
    const std::vector<std::string> names = {
        "GOODSITEMNUMBER",   "PROVISIONALCERTIFICATEINDICATOR",
        "CERTIFICATENUMBER", "CERTIFICATEITEMNUMBER",
        "VERIFIEDQUANTITY",  "INFORMATIONDECLARATIONCROSSCHECKERRORCODEDESCRIPTION"};
    std::string value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (Big5Find(lines[i], "<DETAILDECLARATIONCROSSCHECK>") == std::string::npos) continue;
      // The values start empty for each section, so an item lacking a certificate number does not
      // take over that of the item before.
      std::vector<std::string> last(names.size());
      std::size_t j = i + 1;
      for (; j < lines.size() && Big5Find(lines[j], "</DETAILDECLARATIONCROSSCHECK>") == std::string::npos;
           ++j) {
        for (std::size_t n = 0; n < names.size(); ++n)
          if (ReadTaggedValue(lines, j, names[n], value)) last[n] = value;
        // Error codes are stored while the section is being read, so the goods item number must
        // already have been seen; a code above it, or one without a positive number, gets no row.
        if (ReadTaggedValue(lines, j, "DETAILDECLARATIONCROSSCHECKERRORCODE", value) &&
            ReplyItemNumber(last[0]) > 0)
          AddReplyDetail(
              reading.Database, "X802_4th",
              WithReading(msgId, sno,
                          {{"ItemNo", Variant(ReplyItemNumber(last[0]))}, {"ErrorCode", Variant(value)}}));
      }
      // An index still inside the lines means the closing tag was found. A section cut off by the
      // end of the text gets no X802_3rd row, though codes read before that are already stored.
      if (j < lines.size() && ReplyItemNumber(last[0]) > 0) {
        DetailRow detail = {{"ItemNo", Variant(ReplyItemNumber(last[0]))},
                            {"CertificateID", Variant(last[1])},
                            {"CertificateNo", Variant(last[2])},
                            {"ErrorCodeDescription", Variant(last[5])}};
        // The two optional columns are added only when they hold a positive number. A verified
        // quantity of "0" is thus left out of the row, just like one that does not read.
        if (const int certificateItem = ReplyItemNumber(last[3]); certificateItem > 0)
          detail.emplace_back("CertificateItemNo", Variant(certificateItem));
        if (const double quantity = ReplyNumber(last[4], -1); quantity > 0)
          detail.emplace_back("VerifiedQuantity", Variant(quantity));
        AddReplyDetail(reading.Database, "X802_3rd", WithReading(msgId, sno, detail));
      }
      i = j;
    }
    StampLastReceiveTime(reading.Database, msgId);
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

}  // namespace vyr
