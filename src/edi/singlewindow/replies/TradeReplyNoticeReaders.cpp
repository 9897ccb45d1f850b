// The readers of notices: the processing notice (X901) and the one with
// error reports (X901A), the state notices (X902, X902A) and the
// format-error notice (X903).
#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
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

// A processing notice names its application type or its business; with
// neither it is refused.
bool CheckNoticeValues() {
  // The size is tested before each index, so a work area too short to hold the value counts as an
  // empty one instead of being read past its end. One filled value is enough; the warning appears
  // only when both are empty.
  const bool typed = Global.XMLWorkArea.size() > 1 && !Global.XMLWorkArea[1].Value.empty();
  const bool applied = Global.XMLWorkArea.size() > 4 && !Global.XMLWorkArea[4].Value.empty();
  if (!typed && !applied)
    ShowMessageBox("\r\n\r\n" + LocalizeWording("異動別及申請業務別皆沒有資料 !"_b5), mtWarning, mbOK);
  return typed || applied;
}

// The data-file field of the processing number by the kind sent; 0 for
// none. The notice with error reports also answers X501 messages.
int ProcessNoFieldOf(const std::string& sentKind, bool withX501) {
  if (sentKind == "X101") return ReplyFieldNo("X101019", 15729);
  if (sentKind == "X201") return ReplyFieldNo("X201095", 15110);
  if (sentKind == "X301" || sentKind == "X303" || sentKind == "X304") return ReplyFieldNo("X301042", 0);
  if (sentKind == "X401") return ReplyFieldNo("X401355", kQuarantineProcessNo);
  // X501 depends on the caller: ReadX901Reply passes false, so an X501 message falls through to 0
  // there, while ReadX901AReply passes true and gets the field.
  if (sentKind == "X501" && withX501) return ReplyFieldNo("X501225", 0);
  return 0;
}

// The description a processing notice gives its message, by the kind sent
// and the notice's first response code.
std::string NoticeDescription(const std::string& sentKind, const std::string& code) {
  // This text stays unless a later line replaces it. Codes are compared as whole texts: X201 with
  // "0000" becomes 受理申請, but X201 with "0" keeps 訊息回覆. X101 always replaces it, and an empty code
  // there gives 產證回覆.
  const char* text = "訊息回覆";
  if (sentKind == "X101") text = code == "0" ? "受理產證" : "產證回覆";
  if (sentKind == "X201" && code == "0000") text = "受理申請";
  if ((sentKind == "X301" || sentKind == "X303" || sentKind == "X304") && code == "A00") text = "受理訊息";
  if ((sentKind == "X301" || sentKind == "X303" || sentKind == "X304") && code == "B100") text = "處理訊息";
  if (sentKind == "X401" && code == "29") text = "受理訊息";
  // The texts above are UTF-8 literals, so they are turned into Big5 before the wording is
  // localized; the caller appends its "(X901)" to the Big5 result.
  return LocalizeWording(Utf8ToBig5(text));
}

// The answer date and time of a notice; the file's time without a date.
TDateTime NoticeReplyTime(const ReplyBaseRow& row, const TradeReply& reply) {
  const Variant date = row.Value("ResponseDate");
  if (date.IsNull() || date.AsDateTime() == 0) return reply.FileTime;
  const Variant time = row.Value("ResponseTime");
  const double clock = time.IsNull() ? 0 : time.AsDateTime();
  // A TDateTime counts days, with the time of day as the fraction. The date gives its whole days
  // and the time only its fraction, so a date of 45292 with a time of 2.75 gives 45292.75, which
  // is 18:00 on that date; the 2 is dropped. A null time gives midnight.
  return std::floor(date.AsDateTime()) + (clock - std::floor(clock));
}

// The kind of message an application type is sent as, by X901_4; empty
// when the table or the code is not there.
std::string SentKindOfApplication(const std::string& database, const std::string& applicationType) {
  // A blank code is answered without asking the database, and the table is looked for before the
  // query because a database may lack it. Callers take the empty result as "kind not known" and go
  // on with their own fallback.
  if (Trim(applicationType).empty() || !FindDatabase(database)->TableExists("X901_4")) return {};
  Query query(database);
  // One code can have several rows. The ordering makes the choice repeatable: with rows for X201
  // and X301, the first one read is X201.
  query.SetSQL("Select `XMode` From `X901_4` Where `Code` = :iCode Order By `XMode`");
  query.ParamByName("iCode").SetAsString(Trim(applicationType));
  query.Open();
  if (query.IsEmpty()) return {};
  query.First();
  return Trim(query.FieldByName("XMode").AsString());
}

// The application numbers, response codes and item details of a notice.
void InsertNoticeDetails(const std::string& database, const TradeReply& reply, const std::string& msgId,
                         const std::string& sno) {
  const std::vector<std::string>& lines = reply.Lines;
  std::string value;
  // Application numbers are searched from the line after the header section's opening tag through
  // to the last line, and each one found gets its own X901_5th row.
  const std::size_t header = LineHolding(lines, 0, "<X901HEADERSECTION");
  for (std::size_t j = header + 1; j < lines.size(); ++j)
    if (ReadTaggedValue(lines, j, "GOODSDECLARATIONNUMBER", value))
      AddReplyDetail(database, "X901_5th", WithReading(msgId, sno, {{"AppNo", Variant(value)}}));
  // This pass collects the codes of the response itself. Codes inside detail sections belong to
  // items and are left to the next pass.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "<RESPONSE>") == std::string::npos) continue;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      if (Big5Find(lines[j], "<DETAILSECTION") != std::string::npos) {
        // Jumping to the section's closing line keeps its CODE lines out of X901_2nd. Without the
        // jump an item's code could be taken for the notice's response code, from which
        // ReadX901Reply chooses the description.
        j = LineHolding(lines, j, "</DETAILSECTION");
      } else if (ReadTaggedValue(lines, j, "CODE", value)) {
        AddReplyDetail(database, "X901_2nd", WithReading(msgId, sno, {{"ErrorCode", Variant(value)}}));
      } else if (Big5Find(lines[j], "</RESPONSE>") != std::string::npos) {
        break;
      }
    }
    // The search goes on below the closing line, so a second response group is read as well and
    // its lines are not scanned twice.
    i = j;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "<DETAILSECTION") == std::string::npos) continue;
    // These are declared inside the loop so that each section starts empty and cannot inherit the
    // item number or description of the section before.
    std::string itemNo, goodsItemNo, description;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      if (ReadTaggedValue(lines, j, "ITEMNUMBER", value)) itemNo = value;
      if (ReadTaggedValue(lines, j, "GOODSITEMNUMBER", value)) goodsItemNo = value;
      if (ReadTaggedValue(lines, j, "DESCRIPTION", value)) description = value;
      std::int64_t number = -1;
      // The goods item number wins when it reads as a positive number; otherwise the plain item
      // number is tried, and -1 means neither read. The choice is made again on every line from
      // what has been read so far, so the number has to stand above the codes it applies to. With
      // no usable goods number and an ITEMNUMBER of "2", the codes below go to item 2.
      const int item = ReplyItemNumber(goodsItemNo) > 0     ? ReplyItemNumber(goodsItemNo)
                       : TryTextToInt(Trim(itemNo), number) ? static_cast<int>(number)
                                                            : -1;
      if (ReadTaggedValue(lines, j, "CODE", value)) {
        // A code with no positive item number is skipped, since its row could not be tied to an
        // item. An ITEMNUMBER of "0" is skipped in the same way.
        if (item > 0)
          AddReplyDetail(database, "X901_4th",
                         WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"ErrorCode", Variant(value)}}));
      } else if (Big5Find(lines[j], "</DETAILSECTION") != std::string::npos) {
        // The item's own row waits for the closing tag because the description may come after the
        // codes. An item with several codes therefore gets several X901_4th rows but a single
        // X901_3rd row.
        if (item > 0)
          AddReplyDetail(
              database, "X901_3rd",
              WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"Description", Variant(description)}}));
        break;
      }
    }
    i = j;
  }
}

// The error reports of a response: those before the first detail section,
// then those of each detail section with the section's item numbers.
void InsertErrorReports(const std::string& database, const TradeReply& reply, const std::string& msgId,
                        const std::string& sno) {
  const std::vector<std::string>& lines = reply.Lines;
  std::string value;
  int seq = 0;
  std::size_t i = 0;
  // The index is shared with the inner loop below, which moves it through a report's lines. This
  // pass ends at the first detail section, so its X901A2nd and X901A3rd rows hold only reports on
  // the response as a whole.
  for (; i < lines.size() && Big5Find(lines[i], "<DETAILSECTION>") == std::string::npos; ++i) {
    if (Big5Find(lines[i], "<ERRORREPORT>") == std::string::npos) continue;
    ++seq;
    std::string tags, description;
    for (++i; i < lines.size(); ++i) {
      // A report that is not closed ends here at the next section or at the end of the response,
      // so it cannot take in tags or codes from a detail section. Codes already read stay stored,
      // but no X901A2nd row is written for it.
      if (Big5Find(lines[i], "<DETAILSECTION>") != std::string::npos ||
          Big5Find(lines[i], "</RESPONSE>") != std::string::npos)
        break;
      if (ReadTaggedValue(lines, i, "TAGS", value)) tags = value;
      if (ReadTaggedValue(lines, i, "DESCRIPTION", value)) description = value;
      // Each code is stored as soon as it is read, under the report's number. The report's own row
      // follows at its closing tag, when tags and description are complete; SEQ joins the two
      // tables.
      if (ReadTaggedValue(lines, i, "ERRCODE", value))
        AddReplyDetail(database, "X901A3rd",
                       WithReading(msgId, sno, {{"SEQ", Variant(seq)}, {"ErrCode", Variant(value)}}));
      if (Big5Find(lines[i], "</ERRORREPORT>") != std::string::npos) {
        AddReplyDetail(
            database, "X901A2nd",
            WithReading(
                msgId, sno,
                {{"SEQ", Variant(seq)}, {"Tags", Variant(tags)}, {"Description", Variant(description)}}));
        break;
      }
    }
    // The inner loop may have stopped on a detail section's line. Leaving here is needed because
    // the outer loop's step would pass over that line, and the reports inside the section would
    // then be read as general ones.
    if (i < lines.size() && Big5Find(lines[i], "<DETAILSECTION>") != std::string::npos) break;
  }
  // The numbering starts again for the reports in detail sections, which go to tables of their
  // own. It then runs on across the sections: if the first holds two reports, numbered 1 and 2,
  // the first report of the next section is 3.
  seq = 0;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (Big5Find(lines[at], "<DETAILSECTION>") == std::string::npos) continue;
    int item = 0, goodsItem = 0;
    // Tags, descriptions and error codes count only between a report's opening and closing tags,
    // so a DESCRIPTION elsewhere in the section is not taken for the report's.
    bool inReport = false;
    std::string tags, description;
    // The lambda captures by reference, so each call gives the item numbers as they stand at that
    // line. A number the section has not given yet is stored as 0.
    auto numbers = [&] { return DetailRow{{"ItemNo", Variant(item)}, {"GoodsItemNo", Variant(goodsItem)}}; };
    std::size_t j = at + 1;
    for (; j < lines.size(); ++j) {
      if (ReadTaggedValue(lines, j, "ITEMNUMBER", value)) item = ReplyItemNumber(value);
      if (ReadTaggedValue(lines, j, "GOODSITEMNUMBER", value)) goodsItem = ReplyItemNumber(value);
      if (Big5Find(lines[j], "<ERRORREPORT>") != std::string::npos) {
        ++seq;
        inReport = true;
        // Reports of one section share these variables. Without the clearing, a report lacking
        // tags or a description would be stored with those of the report before it.
        tags.clear();
        description.clear();
      }
      if (inReport) {
        if (ReadTaggedValue(lines, j, "TAGS", value)) tags = value;
        if (ReadTaggedValue(lines, j, "DESCRIPTION", value)) description = value;
        if (ReadTaggedValue(lines, j, "ERRCODE", value)) {
          DetailRow row = numbers();
          row.insert(row.end(), {{"SEQ", Variant(seq)}, {"ErrCode", Variant(value)}});
          AddReplyDetail(database, "X901A6th", WithReading(msgId, sno, row));
        }
        if (Big5Find(lines[j], "</ERRORREPORT>") != std::string::npos) {
          DetailRow row = numbers();
          row.insert(row.end(),
                     {{"SEQ", Variant(seq)}, {"Tags", Variant(tags)}, {"Description", Variant(description)}});
          AddReplyDetail(database, "X901A5th", WithReading(msgId, sno, row));
          inReport = false;
        }
      }
      if (Big5Find(lines[j], "</DETAILSECTION>") != std::string::npos) {
        // The section's row is written last, with its final numbers, and also when the section
        // held no report at all.
        AddReplyDetail(database, "X901A4th", WithReading(msgId, sno, numbers()));
        break;
      }
    }
    at = j;
  }
}

// The five XML entities turned into their characters in one pass, so that
// "&amp;lt;" becomes "&lt;" and not "<".
std::string DecodeEntitiesOnce(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&apos;", '\''}, {"&quot;", '"'}};
  std::string decoded;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, character] : kEntities)
      if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
        decoded += character;
        i += std::char_traits<char>::length(entity);
        replaced = true;
        break;
      }
    // After a replacement the scan goes on behind the entity, so the character just added is never
    // read again. An ampersand that starts none of the five, as in "&#39;", falls through and is
    // copied unchanged.
    if (replaced) continue;
    // A two-byte character is copied whole: its trail byte is never read as
    // the start of an entity.
    const std::size_t size = std::max<std::size_t>(1, Big5CharSize(text, i));
    decoded.append(text, i, size);
    i += size;
  }
  return decoded;
}

// The errors of a format-error notice, numbered 10, 20, 30 ...
void InsertFormatErrors(const std::string& database, const TradeReply& reply, const std::string& msgId,
                        const std::string& sno) {
  const std::vector<std::string>& lines = reply.Lines;
  int seq = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "<ERRORDETAIL") == std::string::npos) continue;
    std::string type, description, value;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      if (ReadTaggedValue(lines, j, "DESCRIPTION", value)) {
        // Only the description has its entities decoded; the error type below is stored as read.
        description = DecodeEntitiesOnce(value);
      }
      if (ReadTaggedValue(lines, j, "ERRORTYPE", value)) type = value;
      if (Big5Find(lines[j], "</ERRORDETAIL") != std::string::npos) {
        // The number goes up only when a detail is closed and stored, so three complete details
        // get 10, 20 and 30, and one without a closing tag uses up no number.
        seq += 10;
        AddReplyDetail(database, "X903_2nd",
                       WithReading(msgId, sno,
                                   {{"SEQ", Variant(seq)},
                                    {"ErrorType", Variant(type)},
                                    {"Description", Variant(description)}}));
        break;
      }
    }
    i = j;
  }
}

// The date and time of a format-error notice's creation text (universal
// time, "2024-01-01T17:30:00"), eight hours on; 0 when its date does not
// read.
TDateTime FormatErrorCreateTime(const std::string& text) {
  TDateTime date = 0, time = 0;
  // The length is tested before the cut, so a short text gives 0 instead of half a date.
  // ReadX903Reply takes 0 as its sign to use the file's time.
  if (text.size() < 10 || !ParseDateText(text.substr(0, 10), date)) return 0;
  // The time starts at position 11, behind the ten characters of the date and the "T". A text with
  // a date only counts as midnight and so comes out as 08:00.
  if (text.size() >= 19) ParseTimeText(text.substr(11, 8), time);
  // Eight hours are 8.0 / 24 of a day; written as 8 / 24 the integer division would give 0. The
  // sum can pass into the next day: 2024-01-01T17:30:00 becomes 01:30 on 2024-01-02.
  return CutToSeconds(date + time + 8.0 / 24);
}

}  // namespace

// The row and all values are read first; the writing is put into two lambdas, one for the reply
// tables and one for the data-file field, which StoreReplyAndFile receives together. A notice that
// fails a check returns before either is built.
ReplyReadResult ReadX901Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckNoticeValues()) return refused;
  if (!BaseTableThere(reading.Database, "X901Base", refused)) return refused;
  ReplyBaseRow row(reading.Database, "X901Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  const TDateTime replyTime = NoticeReplyTime(row, reply);
  // The send log is asked first because it tells what was sent under this message ID. Only when it
  // has no answer is the kind derived from the notice's application type, and it can still end up
  // empty.
  std::string sentKind = GetSendLogXMode(reading.Database, msgId);
  if (sentKind.empty()) sentKind = SentKindOfApplication(reading.Database, row.Text("ApplicationType"));
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    // The serial number is drawn before anything is inserted, because the base row, the log entry
    // and every detail row carry it. Together with the message ID it ties the rows of one notice
    // together.
    const std::string sno = DrawReplySNo(reading.Database, "X901Base", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Set("OMode", Variant(sentKind));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, appNo, replyTime, sentKind, "X901", sno);
    // The details have to be inserted before the query below, which reads the response code back
    // from X901_2nd under the same message ID and serial number.
    InsertNoticeDetails(reading.Database, reply, msgId, sno);
    StampLastReceiveTime(reading.Database, msgId);
    std::string code;
    Query first(reading.Database);
    first.SetSQL("Select `ErrorCode` From `X901_2nd` Where (`MsgID` = :iMsgID) and (`SNo` = :iSNo)");
    first.ParamByName("iMsgID").SetAsString(msgId);
    first.ParamByName("iSNo").SetAsString(sno);
    first.Open();
    // A notice without response codes leaves the code empty, and NoticeDescription then gives the
    // general text for the kind sent.
    if (!first.IsEmpty()) {
      first.First();
      code = Trim(first.FieldByName("ErrorCode").AsString());
    }
    UpdateX000BaseColumn(reading.Database, "Description", msgId,
                         NoticeDescription(sentKind, code) + "(X901)");
    // An empty processing number is not written, so a number already held from an earlier reply is
    // kept.
    if (!processingNo.empty()) UpdateX000BaseColumn(reading.Database, "ProcessNo", msgId, processingNo);
  };
  auto writeBack = [&] {
    SaveTradeReplyField(reading, msgId, sentKind, ProcessNoFieldOf(sentKind, false), processingNo);
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

// A state notice has no detail rows and nothing for the data file, so the last argument of
// StoreReplyAndFile is nullptr. It also leaves the message's description in X000Base as it was.
ReplyReadResult ReadX902Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X902", {1, 2, 4}) || !BaseTableThere(reading.Database, "X902Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X902Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  const TDateTime replyTime = NoticeReplyTime(row, reply);
  // The first guess rests on the message ID alone: without one X401, with one X201. A kind found
  // for the application type then replaces the guess.
  std::string sentKind = msgId.empty() ? "X401" : "X201";
  if (const std::string byType = SentKindOfApplication(reading.Database, row.Text("ApplicationType"));
      !byType.empty())
    sentKind = byType;
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X902Base", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Set("OMode", Variant(sentKind));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, appNo, replyTime, sentKind, "X902", sno);
    StampLastReceiveTime(reading.Database, msgId);
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

// A format error names the kind of message it answers in OrgMsgType, so neither the send log nor
// the application type is consulted.
ReplyReadResult ReadX903Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X903", {1, 2, 3}) || !BaseTableThere(reading.Database, "X903Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X903Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string goodsAppNo = Trim(row.Text("GoodsAppNo"));
  const std::string sentKind = Trim(row.Text("OrgMsgType"));
  TDateTime replyTime = FormatErrorCreateTime(Trim(row.Text("MsgCreateTime")));
  // A creation text whose date does not read gives 0, and the file's time stands in before the
  // value is used for the serial number and the log.
  if (replyTime <= 0) replyTime = reply.FileTime;
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X903Base", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    // Only the XMLFile column is set here, where X901 and X902 hand the target to
    // SetReplyFileColumns.
    row.Set("XMLFile", Variant(target));
    row.Insert();
    LogTradeReply(reading.Database, msgId, goodsAppNo, replyTime, sentKind, "X903", sno);
    InsertFormatErrors(reading.Database, reply, msgId, sno);
    StampLastReceiveTime(reading.Database, msgId);
    UpdateX000BaseColumn(reading.Database, "Description", msgId, LocalizeWording("格式錯誤"_b5) + "(X903)");
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

// This runs like ReadX901Reply, but stores error reports in place of item details, works out no
// filing target for the row and leaves the description and processing number in X000Base alone.
// The processing number goes only to the data-file field.
ReplyReadResult ReadX901AReply(const ReplyReading& reading, const std::string& replyFile,
                               const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckNoticeValues()) return refused;
  if (!BaseTableThere(reading.Database, "X901A1st", refused)) return refused;
  ReplyBaseRow row(reading.Database, "X901A1st");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  const std::string applicationType = Trim(row.Text("ApplicationType"));
  const TDateTime replyTime = NoticeReplyTime(row, reply);
  std::string sentKind = GetSendLogXMode(reading.Database, msgId);
  if (sentKind.empty()) sentKind = SentKindOfApplication(reading.Database, applicationType);
  // When neither the log nor the table knows the kind, an application type of exactly five
  // characters is taken as X501. The order matters: a kind already found is never overruled by the
  // length.
  if (sentKind.empty() && applicationType.size() == 5) sentKind = "X501";
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X901A1st", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Set("OMode", Variant(sentKind));
    row.Insert();
    // The log gets "901A" without the X, unlike "X901", so a search of the log for these notices
    // has to use the short form.
    LogTradeReply(reading.Database, msgId, appNo, replyTime, sentKind, "901A", sno);
    InsertErrorReports(reading.Database, reply, msgId, sno);
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto writeBack = [&] {
    SaveTradeReplyField(reading, msgId, sentKind, ProcessNoFieldOf(sentKind, true), processingNo);
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

ReplyReadResult ReadX902AReply(const ReplyReading& reading, const std::string& replyFile,
                               const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X902A", {1, 2, 4}) || !BaseTableThere(reading.Database, "X902A1st", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X902A1st");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  const TDateTime replyTime = NoticeReplyTime(row, reply);
  // The kind rests on the message ID alone here; unlike X902, the application type is not looked
  // up to correct it.
  const std::string sentKind = msgId.empty() ? "X401" : "X201";
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X902A1st", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Set("OMode", Variant(sentKind));
    row.Insert();
    LogTradeReply(reading.Database, msgId, appNo, replyTime, sentKind, "902A", sno);
    StampLastReceiveTime(reading.Database, msgId);
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

}  // namespace vyr
