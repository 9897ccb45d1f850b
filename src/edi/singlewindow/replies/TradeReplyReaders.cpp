#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/replies/InsurerReplies.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The data-file fields of a write-back: the field-map key and the field
// number used when the map has no row of the key.
struct ReplyField {
  const char* Key;
  int Number;
};

constexpr ReplyField kCertificateMsgID{"X101005", 15700};
// The quarantine application's processing number.
constexpr int kQuarantineProcessNo = 15454;

// Writes the fields into the message's data file once the reading is
// stored, only into a file whose message field holds the message; nothing
// without the master form's switch or a data file of the message. A file
// whose message field is not known cannot be checked: it is left.
void WriteBackFields(const ReplyReading& reading, const std::string& msgId, int checkField,
                     const std::vector<ReplyFieldValue>& fields) {
  if (!reading.WriteBack || Trim(msgId).empty() || fields.empty() || checkField <= 0) return;
  std::string folder, name;
  if (!FindMessageDataFile(reading.Database, msgId, folder, name)) return;
  WriteReplyFields(msgId, checkField, folder, name, fields);
}

// The non-empty values by their keys, checked against the check key.
void WriteBackTradeReply(const ReplyReading& reading, const std::string& msgId, ReplyField check,
                         const std::vector<std::pair<ReplyField, std::string>>& values) {
  std::vector<ReplyFieldValue> fields;
  for (const auto& [field, value] : values)
    if (!value.empty()) fields.push_back({ReplyFieldNo(field.Key, field.Number), value});
  WriteBackFields(reading, msgId, ReplyFieldNo(check.Key, check.Number), fields);
}

// The data-file field that holds the message ID of a message of the kind
// sent; none for a kind that has none.
ReplyField MessageIDFieldOf(const std::string& sentKind) {
  static constexpr struct {
    const char* Kind;
    ReplyField Field;
  } kFields[] = {{"X101", kCertificateMsgID}, {"X201", {"X201005", 15118}}, {"X301", {"X301010", 0}},
                 {"X303", {"X303010", 0}},    {"X304", {"X304010", 0}},     {"X401", {"X401007", 15438}},
                 {"X501", {"X501005", 0}}};
  for (const auto& entry : kFields)
    if (sentKind == entry.Kind) return entry.Field;
  return {"", 0};
}

// The archive path's folder and name into XMLFilePath and XMLFileName.
void SetReplyFileColumns(ReplyBaseRow& row, const std::string& target) {
  row.Set("XMLFilePath", Variant(FolderOfPath(target)));
  row.Set("XMLFileName", Variant(NameOfPath(target)));
}

std::string FilingTargetOf(const ReplyReading& reading, const std::string& replyFile) {
  return reading.FilingTarget ? reading.FilingTarget(replyFile) : DatedReplyTarget(replyFile);
}

// One field written into the data file of the message of the kind sent.
void SaveTradeReplyField(const ReplyReading& reading, const std::string& msgId, const std::string& sentKind,
                         int fieldNo, const std::string& value) {
  if (fieldNo <= 0 || value.empty()) return;
  const ReplyField check = MessageIDFieldOf(sentKind);
  WriteBackFields(reading, msgId, ReplyFieldNo(check.Key, check.Number), {{fieldNo, value}});
}

bool BaseTableThere(const std::string& database, const char* table, ReplyReadResult& result) {
  if (FindDatabase(database)->TableExists(table)) return true;
  result.Error = std::string(table) + " 資料表不存在"_b5;
  return false;
}

// A processing notice names its application type or its business; with
// neither it is refused.
bool CheckNoticeValues() {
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
  if (sentKind == "X501" && withX501) return ReplyFieldNo("X501225", 0);
  return 0;
}

// The description a processing notice gives its message, by the kind sent
// and the notice's first response code.
std::string NoticeDescription(const std::string& sentKind, const std::string& code) {
  const char* text = "訊息回覆";
  if (sentKind == "X101") text = code == "0" ? "受理產證" : "產證回覆";
  if (sentKind == "X201" && code == "0000") text = "受理申請";
  if ((sentKind == "X301" || sentKind == "X303" || sentKind == "X304") && code == "A00") text = "受理訊息";
  if ((sentKind == "X301" || sentKind == "X303" || sentKind == "X304") && code == "B100") text = "處理訊息";
  if (sentKind == "X401" && code == "29") text = "受理訊息";
  return LocalizeWording(Utf8ToBig5(text));
}

// The answer date and time of a notice; the file's time without a date.
TDateTime NoticeReplyTime(const ReplyBaseRow& row, const TradeReply& reply) {
  const Variant date = row.Value("ResponseDate");
  if (date.IsNull() || date.AsDateTime() == 0) return reply.FileTime;
  const Variant time = row.Value("ResponseTime");
  const double clock = time.IsNull() ? 0 : time.AsDateTime();
  return std::floor(date.AsDateTime()) + (clock - std::floor(clock));
}

// The kind of message an application type is sent as, by X901_4; empty
// when the table or the code is not there.
std::string SentKindOfApplication(const std::string& database, const std::string& applicationType) {
  if (Trim(applicationType).empty() || !FindDatabase(database)->TableExists("X901_4")) return {};
  Query query(database);
  query.SetSQL("Select `XMode` From `X901_4` Where `Code` = :iCode Order By `XMode`");
  query.ParamByName("iCode").SetAsString(Trim(applicationType));
  query.Open();
  if (query.IsEmpty()) return {};
  query.First();
  return Trim(query.FieldByName("XMode").AsString());
}

// The lines from the one after `from` to the first holding `closing` (or
// the end): the index of that line.
std::size_t LineHolding(const std::vector<std::string>& lines, std::size_t from, const std::string& text) {
  std::size_t at = from;
  while (at < lines.size() && Big5Find(lines[at], text) == std::string::npos) ++at;
  return at;
}

using DetailRow = std::vector<std::pair<std::string, Variant>>;

DetailRow WithReading(const std::string& msgId, const std::string& sno, DetailRow more) {
  more.insert(more.begin(), {{"MsgID", Variant(msgId)}, {"SNo", Variant(sno)}});
  return more;
}

int ReplyItemNumber(const std::string& value) {
  std::int64_t number = 0;
  return TryTextToInt(Trim(value), number) ? static_cast<int>(number) : 0;
}

// The goods items of a quarantine reply with their errors and texts: each
// section opened by a DESCRIPTION line and closed by its end tag.
void InsertItemErrors(const std::string& database, const TradeReply& reply, const std::string& msgId,
                      const std::string& sno) {
  const std::vector<std::string>& lines = reply.Lines;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "<DESCRIPTION") == std::string::npos) continue;
    int item = 0;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      std::string value;
      if (ReadTaggedValue(lines, j, "GOODSITEMNUMBER", value)) {
        item = ReplyItemNumber(value);
        InsertReplyDetail(database, "X402_2nd", WithReading(msgId, sno, {{"ItemNo", Variant(item)}}));
      } else if (ReadTaggedValue(lines, j, "ERRORCONDITIONOVERRIDE", value)) {
        if (item > 0)
          InsertReplyDetail(
              database, "X402_3rd",
              WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"ErrorCode", Variant(value)}}));
      } else if (ReadTaggedValue(lines, j, "DESCRIPTION", value)) {
        if (item > 0)
          InsertReplyDetail(
              database, "X402_4th",
              WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"Description", Variant(value)}}));
        j = LineHolding(lines, j, "</DESCRIPTION");
      } else if (Big5Find(lines[j], "</DESCRIPTION") != std::string::npos) {
        break;
      }
    }
    i = j;
  }
}

// The application numbers, response codes and item details of a notice.
void InsertNoticeDetails(const std::string& database, const TradeReply& reply, const std::string& msgId,
                         const std::string& sno) {
  const std::vector<std::string>& lines = reply.Lines;
  std::string value;
  const std::size_t header = LineHolding(lines, 0, "<X901HEADERSECTION");
  for (std::size_t j = header + 1; j < lines.size(); ++j)
    if (ReadTaggedValue(lines, j, "GOODSDECLARATIONNUMBER", value))
      InsertReplyDetail(database, "X901_5th", WithReading(msgId, sno, {{"AppNo", Variant(value)}}));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "<RESPONSE>") == std::string::npos) continue;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      if (Big5Find(lines[j], "<DETAILSECTION") != std::string::npos) {
        j = LineHolding(lines, j, "</DETAILSECTION");
      } else if (ReadTaggedValue(lines, j, "CODE", value)) {
        InsertReplyDetail(database, "X901_2nd", WithReading(msgId, sno, {{"ErrorCode", Variant(value)}}));
      } else if (Big5Find(lines[j], "</RESPONSE>") != std::string::npos) {
        break;
      }
    }
    i = j;
  }
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], "<DETAILSECTION") == std::string::npos) continue;
    std::string itemNo, goodsItemNo, description;
    std::size_t j = i + 1;
    for (; j < lines.size(); ++j) {
      if (ReadTaggedValue(lines, j, "ITEMNUMBER", value)) itemNo = value;
      if (ReadTaggedValue(lines, j, "GOODSITEMNUMBER", value)) goodsItemNo = value;
      if (ReadTaggedValue(lines, j, "DESCRIPTION", value)) description = value;
      std::int64_t number = -1;
      const int item = ReplyItemNumber(goodsItemNo) > 0     ? ReplyItemNumber(goodsItemNo)
                       : TryTextToInt(Trim(itemNo), number) ? static_cast<int>(number)
                                                            : -1;
      if (ReadTaggedValue(lines, j, "CODE", value)) {
        if (item > 0)
          InsertReplyDetail(
              database, "X901_4th",
              WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"ErrorCode", Variant(value)}}));
      } else if (Big5Find(lines[j], "</DETAILSECTION") != std::string::npos) {
        if (item > 0)
          InsertReplyDetail(
              database, "X901_3rd",
              WithReading(msgId, sno, {{"ItemNo", Variant(item)}, {"Description", Variant(description)}}));
        break;
      }
    }
    i = j;
  }
}

// Runs visit with each valued element of that name between a line opening
// a group and the line closing it.
void EachGroupValue(const std::vector<std::string>& lines, const std::string& open, const std::string& close,
                    const std::string& name, const std::function<void(const std::string&)>& visit) {
  std::string value;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], open) == std::string::npos) continue;
    const std::size_t end = LineHolding(lines, i, close);
    for (std::size_t j = i; j < end && j < lines.size(); ++j)
      if (ReadTaggedValue(lines, j, name, value)) visit(value);
  }
}

// The last value of each named element within each group, handed to visit
// at the group's closing line; every group starts empty.
void EachGroupLastValues(const std::vector<std::string>& lines, const std::string& open,
                         const std::string& close, const std::vector<std::string>& names,
                         const std::function<void(const std::vector<std::string>&)>& visit) {
  std::string value;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (Big5Find(lines[i], open) == std::string::npos) continue;
    std::vector<std::string> last(names.size());
    std::size_t j = i;
    for (; j < lines.size() && Big5Find(lines[j], close) == std::string::npos; ++j)
      for (std::size_t n = 0; n < names.size(); ++n)
        if (ReadTaggedValue(lines, j, names[n], value)) last[n] = value;
    if (j < lines.size()) visit(last);
    i = j;
  }
}

double ReplyNumber(const std::string& text, double fallback) {
  std::string prefix, suffix;
  double number = 0;
  return SplitNumberText(text, prefix, number, suffix) ? number : fallback;
}

// The error reports of a response: those before the first detail section,
// then those of each detail section with the section's item numbers.
void InsertErrorReports(const std::string& database, const TradeReply& reply, const std::string& msgId,
                        const std::string& sno) {
  const std::vector<std::string>& lines = reply.Lines;
  std::string value;
  int seq = 0;
  std::size_t i = 0;
  for (; i < lines.size() && Big5Find(lines[i], "<DETAILSECTION>") == std::string::npos; ++i) {
    if (Big5Find(lines[i], "<ERRORREPORT>") == std::string::npos) continue;
    ++seq;
    std::string tags, description;
    for (++i; i < lines.size(); ++i) {
      if (Big5Find(lines[i], "<DETAILSECTION>") != std::string::npos ||
          Big5Find(lines[i], "</RESPONSE>") != std::string::npos)
        break;
      if (ReadTaggedValue(lines, i, "TAGS", value)) tags = value;
      if (ReadTaggedValue(lines, i, "DESCRIPTION", value)) description = value;
      if (ReadTaggedValue(lines, i, "ERRCODE", value))
        InsertReplyDetail(database, "X901A3rd",
                          WithReading(msgId, sno, {{"SEQ", Variant(seq)}, {"ErrCode", Variant(value)}}));
      if (Big5Find(lines[i], "</ERRORREPORT>") != std::string::npos) {
        InsertReplyDetail(
            database, "X901A2nd",
            WithReading(
                msgId, sno,
                {{"SEQ", Variant(seq)}, {"Tags", Variant(tags)}, {"Description", Variant(description)}}));
        break;
      }
    }
    if (i < lines.size() && Big5Find(lines[i], "<DETAILSECTION>") != std::string::npos) break;
  }
  seq = 0;
  for (std::size_t at = 0; at < lines.size(); ++at) {
    if (Big5Find(lines[at], "<DETAILSECTION>") == std::string::npos) continue;
    int item = 0, goodsItem = 0;
    bool inReport = false;
    std::string tags, description;
    auto numbers = [&] { return DetailRow{{"ItemNo", Variant(item)}, {"GoodsItemNo", Variant(goodsItem)}}; };
    std::size_t j = at + 1;
    for (; j < lines.size(); ++j) {
      if (ReadTaggedValue(lines, j, "ITEMNUMBER", value)) item = ReplyItemNumber(value);
      if (ReadTaggedValue(lines, j, "GOODSITEMNUMBER", value)) goodsItem = ReplyItemNumber(value);
      if (Big5Find(lines[j], "<ERRORREPORT>") != std::string::npos) {
        ++seq;
        inReport = true;
        tags.clear();
        description.clear();
      }
      if (inReport) {
        if (ReadTaggedValue(lines, j, "TAGS", value)) tags = value;
        if (ReadTaggedValue(lines, j, "DESCRIPTION", value)) description = value;
        if (ReadTaggedValue(lines, j, "ERRCODE", value)) {
          DetailRow row = numbers();
          row.insert(row.end(), {{"SEQ", Variant(seq)}, {"ErrCode", Variant(value)}});
          InsertReplyDetail(database, "X901A6th", WithReading(msgId, sno, row));
        }
        if (Big5Find(lines[j], "</ERRORREPORT>") != std::string::npos) {
          DetailRow row = numbers();
          row.insert(row.end(),
                     {{"SEQ", Variant(seq)}, {"Tags", Variant(tags)}, {"Description", Variant(description)}});
          InsertReplyDetail(database, "X901A5th", WithReading(msgId, sno, row));
          inReport = false;
        }
      }
      if (Big5Find(lines[j], "</DETAILSECTION>") != std::string::npos) {
        InsertReplyDetail(database, "X901A4th", WithReading(msgId, sno, numbers()));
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
        description = DecodeEntitiesOnce(value);
      }
      if (ReadTaggedValue(lines, j, "ERRORTYPE", value)) type = value;
      if (Big5Find(lines[j], "</ERRORDETAIL") != std::string::npos) {
        seq += 10;
        InsertReplyDetail(database, "X903_2nd",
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
  if (text.size() < 10 || !ParseDateText(text.substr(0, 10), date)) return 0;
  if (text.size() >= 19) ParseTimeText(text.substr(11, 8), time);
  return CutToSeconds(date + time + 8.0 / 24);
}

}  // namespace

ReplyReadResult ReadTradeReply(const std::string& kind, const ReplyReading& reading,
                               const std::string& replyFile, const TradeReply& reply) {
  if (kind == "X102") return ReadX102Reply(reading, replyFile, reply);
  if (kind == "X202") return ReadX202Reply(reading, replyFile, reply);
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
  ReplyReadResult result;
  result.Error = kind + " 回覆訊息尚無讀取程式"_b5;
  return result;
}

ReplyReadResult ReadX102Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  if (!CheckReplyValues("X102", {2, 5, 6})) return {};
  const std::shared_ptr<Database> db = FindDatabase(reading.Database);
  if (!db->TableExists("X102Base")) return {false, "X102Base 資料表不存在"_b5};
  const TableInfo& info = db->Describe("X102Base");
  if (const int at = info.FieldIndex("MsgID");
      at >= 0 && info.Fields[static_cast<std::size_t>(at)].Size < 20) {
    ShowMessageBox(LocalizeWording("X102Base 的 MsgID 欄位不夠 20 Bytes，"_b5) + "\r\n" +
                       LocalizeWording("請聯絡本公司服務人員更新此資料庫。"_b5),
                   mtInformation, mbOK);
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
    if (!SetResultByReplyValue(reading.Database, msgId, "Result", "Y", "Y"))
      SetResultByReplyValue(reading.Database, msgId, "Result", "N", "N");
    if (WorkAreaValue("Remarks") == "比對相符"_b5) SetCompareResult(reading.Database, msgId, "Y");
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

}  // namespace vyr

namespace vyr {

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
    std::vector<std::string> found;
    std::string value;
    for (std::size_t j = i; j < end && j < reply.Lines.size(); ++j)
      if (ReadTaggedValue(reply.Lines, j, "SPECIALCONDITION", value)) found.push_back(value);
    if (!found.empty()) {
      condition1 = found[0];
      condition2 = found.size() > 1 ? found[1] : std::string();
    }
  }
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X202Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    if (!condition1.empty() || !condition2.empty()) {
      row.Set("SpecialCondition1", Variant(condition1));
      row.Set("SpecialCondition2", Variant(condition2));
    }
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, reply.FileTime, "X201", "X202", sno);
    SetResultByReplyCode(reading.Database, msgId, "ResultCode", "Y", "0");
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
    WriteBackTradeReply(reading, msgId, {"X201005", 15118},
                        {{{"X201090", 15108}, certificateNo},
                         {{"X201095", 15110}, processingNo},
                         {{"X201120", 0}, messageId},
                         {{"X201115", 15115}, expires},
                         {{"X201113", 15113}, issued}});
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

ReplyReadResult ReadX402Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X402", {1, 2, 3}) || !BaseTableThere(reading.Database, "X402Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X402Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  const std::string processingNo = Trim(row.Text("ProcessingNo"));
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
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
    SaveTradeReplyField(reading, msgId, "X401", ReplyFieldNo("X401355", kQuarantineProcessNo), processingNo);
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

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
  std::string sentKind = GetSendLogXMode(reading.Database, msgId);
  if (sentKind.empty()) sentKind = SentKindOfApplication(reading.Database, row.Text("ApplicationType"));
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X901Base", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Set("OMode", Variant(sentKind));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, appNo, replyTime, sentKind, "X901", sno);
    InsertNoticeDetails(reading.Database, reply, msgId, sno);
    StampLastReceiveTime(reading.Database, msgId);
    std::string code;
    Query first(reading.Database);
    first.SetSQL("Select `ErrorCode` From `X901_2nd` Where (`MsgID` = :iMsgID) and (`SNo` = :iSNo)");
    first.ParamByName("iMsgID").SetAsString(msgId);
    first.ParamByName("iSNo").SetAsString(sno);
    first.Open();
    if (!first.IsEmpty()) {
      first.First();
      code = Trim(first.FieldByName("ErrorCode").AsString());
    }
    UpdateX000BaseColumn(reading.Database, "Description", msgId,
                         NoticeDescription(sentKind, code) + "(X901)");
    if (!processingNo.empty()) UpdateX000BaseColumn(reading.Database, "ProcessNo", msgId, processingNo);
  };
  auto writeBack = [&] {
    SaveTradeReplyField(reading, msgId, sentKind, ProcessNoFieldOf(sentKind, false), processingNo);
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

ReplyReadResult ReadX902Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  if (!CheckReplyValues("X902", {1, 2, 4}) || !BaseTableThere(reading.Database, "X902Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "X902Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  const TDateTime replyTime = NoticeReplyTime(row, reply);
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
  if (replyTime <= 0) replyTime = reply.FileTime;
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X903Base", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Set("XMLFile", Variant(target));
    row.Insert();
    LogTradeReply(reading.Database, msgId, goodsAppNo, replyTime, sentKind, "X903", sno);
    InsertFormatErrors(reading.Database, reply, msgId, sno);
    StampLastReceiveTime(reading.Database, msgId);
    UpdateX000BaseColumn(reading.Database, "Description", msgId, LocalizeWording("格式錯誤"_b5) + "(X903)");
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

}  // namespace vyr

namespace vyr {

ReplyReadResult ReadInspectionReply(const std::string& kind, const ReplyReading& reading,
                                    const std::string& replyFile, const TradeReply& reply) {
  ReplyReadResult refused;
  const std::string table = kind + "Base";
  if (!CheckReplyValues(kind, {1, 2, 3}) || !BaseTableThere(reading.Database, table.c_str(), refused))
    return refused;
  ReplyBaseRow row(reading.Database, table);
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string appNo = Trim(row.Text("AppNo"));
  TDateTime replyTime = reply.FileTime;
  if (const Variant date = row.Value("SendingDate"); !date.IsNull() && date.AsDateTime() > 0) {
    const Variant time = row.Value("SendingTime");
    replyTime = std::floor(date.AsDateTime()) +
                (time.IsNull() ? 0 : time.AsDateTime() - std::floor(time.AsDateTime()));
  }
  const std::string sentKind = kind == "X302" ? "X301" : "X601";
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, table, msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Insert();
    LogTradeReply(reading.Database, msgId, appNo, replyTime, sentKind, kind, sno);
    EachGroupValue(reply.Lines, "<APPLICATIONPROCESSINGRESULT", "</APPLICATIONPROCESSINGRESULT",
                   "ERRORCONDITIONOVERRIDE", [&](const std::string& code) {
                     InsertReplyDetail(reading.Database, kind + "_2nd",
                                       WithReading(msgId, sno, {{"ErrorCode", Variant(code)}}));
                   });
    EachGroupLastValues(reply.Lines, "<" + kind + "DETAILSECTION>", "</" + kind + "DETAILSECTION>",
                        {"GOODSITEMNUMBER"}, [&](const std::vector<std::string>& last) {
                          if (const int item = ReplyItemNumber(last[0]); item > 0)
                            InsertReplyDetail(reading.Database, kind + "_3rd",
                                              WithReading(msgId, sno, {{"ItemNo", Variant(item)}}));
                        });
    SetResultByReplyValue(reading.Database, msgId, "Result", "Y", "Y");
    StampLastReceiveTime(reading.Database, msgId);
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

ReplyReadResult ReadX502Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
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
    EachGroupValue(reply.Lines, "<APPLICATIONPROCESSINGRESULT", "</APPLICATIONPROCESSINGRESULT", "CODE",
                   [&](const std::string& code) {
                     InsertReplyDetail(reading.Database, "X502_2nd",
                                       WithReading(msgId, sno, {{"ResultCode", Variant(code)}}));
                   });
    EachGroupLastValues(reply.Lines, "<APPROVEDDETAIL", "</APPROVEDDETAIL",
                        {"ITEMNUMBER", "TARIFFCODENUMBER", "APPROVEDQTY", "MEASUREUNITQUALIFIER"},
                        [&](const std::vector<std::string>& last) {
                          std::int64_t item = 0;
                          if (!TryTextToInt(Trim(last[0]), item) || item <= 0) return;
                          InsertReplyDetail(reading.Database, "X502_3rd",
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
    row.Set("MsgID", Variant(msgId));
    row.Insert();
    // An unmatched cross-check gets no send-log row: it has no message ID.
    LogTradeReply(reading.Database, msgId, appNo, reply.FileTime, sentKind, "X802", sno);
    SetCompareResult(reading.Database, msgId, errorCode);
    EachGroupValue(reply.Lines, "<X802HEADERSECTION>", "</X802HEADERSECTION>",
                   "HEADERDECLARATIONCROSSCHECKERRORCODE", [&](const std::string& code) {
                     InsertReplyDetail(reading.Database, "X802_2nd",
                                       WithReading(msgId, sno, {{"ErrorCode", Variant(code)}}));
                   });
    const std::vector<std::string>& lines = reply.Lines;
    const std::vector<std::string> names = {
        "GOODSITEMNUMBER",   "PROVISIONALCERTIFICATEINDICATOR",
        "CERTIFICATENUMBER", "CERTIFICATEITEMNUMBER",
        "VERIFIEDQUANTITY",  "INFORMATIONDECLARATIONCROSSCHECKERRORCODEDESCRIPTION"};
    std::string value;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (Big5Find(lines[i], "<DETAILDECLARATIONCROSSCHECK>") == std::string::npos) continue;
      std::vector<std::string> last(names.size());
      std::size_t j = i + 1;
      for (; j < lines.size() && Big5Find(lines[j], "</DETAILDECLARATIONCROSSCHECK>") == std::string::npos;
           ++j) {
        for (std::size_t n = 0; n < names.size(); ++n)
          if (ReadTaggedValue(lines, j, names[n], value)) last[n] = value;
        if (ReadTaggedValue(lines, j, "DETAILDECLARATIONCROSSCHECKERRORCODE", value) &&
            ReplyItemNumber(last[0]) > 0)
          InsertReplyDetail(
              reading.Database, "X802_4th",
              WithReading(msgId, sno,
                          {{"ItemNo", Variant(ReplyItemNumber(last[0]))}, {"ErrorCode", Variant(value)}}));
      }
      if (j < lines.size() && ReplyItemNumber(last[0]) > 0) {
        DetailRow detail = {{"ItemNo", Variant(ReplyItemNumber(last[0]))},
                            {"CertificateID", Variant(last[1])},
                            {"CertificateNo", Variant(last[2])},
                            {"ErrorCodeDescription", Variant(last[5])}};
        if (const int certificateItem = ReplyItemNumber(last[3]); certificateItem > 0)
          detail.emplace_back("CertificateItemNo", Variant(certificateItem));
        if (const double quantity = ReplyNumber(last[4], -1); quantity > 0)
          detail.emplace_back("VerifiedQuantity", Variant(quantity));
        InsertReplyDetail(reading.Database, "X802_3rd", WithReading(msgId, sno, detail));
      }
      i = j;
    }
    StampLastReceiveTime(reading.Database, msgId);
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

}  // namespace vyr

namespace vyr {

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
  if (sentKind.empty() && applicationType.size() == 5) sentKind = "X501";
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "X901A1st", msgId, replyTime);
    row.Set("SNo", Variant(sno));
    row.Set("OMode", Variant(sentKind));
    row.Insert();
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

namespace vyr {

namespace {

// An insurance reply is dated by its message date and time; without a date
// by the file's time.
TDateTime InsuranceReplyTime(const ReplyBaseRow& row, const TradeReply& reply) {
  const Variant date = row.Value("MessageDate");
  if (date.IsNull() || date.AsDateTime() <= 0) return reply.FileTime;
  const Variant time = row.Value("MessageTime");
  return std::floor(date.AsDateTime()) +
         (time.IsNull() ? 0 : time.AsDateTime() - std::floor(time.AsDateTime()));
}

}  // namespace

InsuranceParties ParseInsuranceParties(const std::vector<std::string>& lines) {
  InsuranceParties parties;
  std::vector<std::string> remarks;
  std::string role;
  for (const std::string& line : lines) {
    const std::string upper = Big5UpperCase(line);
    auto text = [&](const char* open, const char* close, bool tagEnd = false) {
      return InsuranceLineText(line, upper, open, close, tagEnd);
    };
    const std::size_t tagEnd = upper.find('>');
    if (const std::size_t at = upper.find("<SENDERID"); at != std::string::npos && at < tagEnd) {
      remarks.push_back("送件人識別碼："_b5 + Big5UpperCase(text("<SENDERID", "</SENDERID>", true)));
    } else if (const std::size_t at2 = upper.find("<RECEIVERID"); at2 != std::string::npos && at2 < tagEnd) {
      remarks.push_back("收件人識別碼："_b5 + Big5UpperCase(text("<RECEIVERID", "</RECEIVERID>", true)));
    } else if (upper.find("CURRENCYID") != std::string::npos) {
      const std::size_t quote = line.find('"');
      if (quote != std::string::npos) parties.CurrencyCode = line.substr(quote + 1, 3);
    } else if (upper.find("ROLE") != std::string::npos) {
      const std::string code = tagEnd == std::string::npos ? std::string() : line.substr(tagEnd + 1, 2);
      role = code == "BM"   ? "被保險人"_b5
             : code == "BN" ? "保險受益人"_b5
             : code == "BR" ? "報關公司"_b5
                            : code;
    } else if (std::string value = text("<NAME>", "</NAME>"); !value.empty()) {
      remarks.push_back(role + "："_b5 + value);
    } else if (value = text("\"GUI\">", "</ID>"); !value.empty()) {
      remarks.push_back(role + "統編："_b5 + value);
    } else if (value = text("<EMAIL>", "</EMAIL>"); !value.empty()) {
      remarks.push_back(role + " EMail："_b5 + value);
    } else if (value = text("<ADDRESS>", "</ADDRESS>"); !value.empty()) {
      remarks.push_back(role + "地址："_b5 + value);
    } else if (value = text("<CONTACTPERSON>", "</CONTACTPERSON>"); !value.empty()) {
      remarks.push_back(role + "聯絡人："_b5 + value);
    } else if (value = text("<CHARGEPERSON>", "</CHARGEPERSON>"); !value.empty()) {
      remarks.push_back(role + "負責人："_b5 + value);
    } else if (value = text("<RESPONSEREMARK>", "</RESPONSEREMARK>"); !value.empty()) {
      remarks.insert(remarks.begin(), {"回覆備註："_b5 + value, std::string()});
    }
  }
  for (std::size_t i = 0; i < remarks.size(); ++i) parties.Remark += (i ? "\r\n" : "") + remarks[i];
  return parties;
}

bool IsInsurerPolicyName(const std::string& name) { return InsurerFormatOfName(name) != InsurerFormat::None; }

std::string PremiumText(const std::string& currency, double amount) {
  if (!(amount > 0)) return {};
  return currency + TrimNumberZeros(MoneyText(6, amount));
}

ReplyReadResult ReadXS02Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  TestInsuranceTable(reading.Database, "XS02Base");
  if (const InsurerFormat format = InsurerFormatOfName(NameOfPath(replyFile)); format != InsurerFormat::None)
    return ReadInsurerPolicyReply(format, reading, replyFile, reply.FileTime);
  if (!CheckReplyValues("XS02", {1}) || !BaseTableThere(reading.Database, "XS02Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "XS02Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const std::string policyNo = Trim(row.Text("PremiumNo"));
  const TDateTime replyTime = InsuranceReplyTime(row, reply);
  const InsuranceParties parties = ParseInsuranceParties(reply.RawLines);
  row.Set("CurrencyCode", Variant(parties.CurrencyCode));
  row.Set("ResponseRemark", Variant(parties.Remark));
  const Variant amount = row.Value("PremiumAmount");
  const std::string premium = PremiumText(parties.CurrencyCode, amount.IsNull() ? 0 : amount.AsFloat());
  // Amounts and rates of 0 are stored as none.
  for (const char* column : {"PremiumAmount", "ExchangeRate"})
    if (const Variant value = row.Value(column); !value.IsNull() && value.AsFloat() == 0)
      row.Set(column, Variant());
  const std::string target = FilingTargetOf(reading, replyFile);
  // The policy document of the reply's name goes with it, once stored.
  const std::string pdf = PolicyDocumentOf(replyFile);
  const bool withPdf = !pdf.empty();
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "XS02Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    row.Set("IsXMLEDI", Variant("X"));
    SetReplyFileColumns(row, target);
    if (withPdf) row.Set("PDFFileName", Variant(NameOfPath(pdf)));
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, replyTime, "保單"_b5, "XS02", sno);
    if (!policyNo.empty()) {
      UpdateX000BaseColumn(reading.Database, "Description", msgId, policyNo);
      UpdateX000BaseColumn(reading.Database, "Result", msgId, "Y");
    }
    StampLastReceiveTime(reading.Database, msgId);
  };
  auto afterCommit = [&] {
    if (withPdf) MoveReplyFile(pdf, FolderOfPath(target) + NameOfPath(pdf));
    WriteBackTradeReply(reading, msgId, {"XSEA010", 15680},
                        {{{"XSEA100", 15683}, policyNo}, {{"XSEA105", 15685}, premium}});
  };
  return StoreReplyAndFile(reading, replyFile, store, afterCommit);
}

ReplyReadResult ReadXS01Reply(const ReplyReading& reading, const std::string& replyFile,
                              const TradeReply& reply) {
  ReplyReadResult refused;
  TestInsuranceTable(reading.Database, "XS01Base");
  if (!CheckReplyValues("XS01", {1, 2, 3}) || !BaseTableThere(reading.Database, "XS01Base", refused))
    return refused;
  ReplyBaseRow row(reading.Database, "XS01Base");
  const std::string msgId = Trim(row.Text("MsgID"));
  const TDateTime replyTime = InsuranceReplyTime(row, reply);
  const std::string target = FilingTargetOf(reading, replyFile);
  auto store = [&] {
    const std::string sno = DrawReplySNo(reading.Database, "XS01Base", msgId, reply.FileTime);
    row.Set("SNo", Variant(sno));
    row.Set("IsXMLEDI", Variant("X"));
    SetReplyFileColumns(row, target);
    row.Insert();
    LogTradeReply(reading.Database, msgId, {}, replyTime, "保單"_b5, "XS01", sno);
    StampLastReceiveTime(reading.Database, msgId);
  };
  return StoreReplyAndFile(reading, replyFile, store, nullptr);
}

}  // namespace vyr
