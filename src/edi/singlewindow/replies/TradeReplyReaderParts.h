// What the trade reply readers share: the data-file fields a reading writes
// back, filing the reply, the base table's check, and walking the reply's
// lines by their groups into detail rows.
#pragma once

#include "edi/singlewindow/replies/TradeReplyReaders.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/FileHelpers.h"
#include "common/text/NumberTexts.h"
#include "edi/singlewindow/replies/InsurerReplies.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

// The data-file fields of a write-back: the field-map key and the field
// number used when the map has no row of the key.
struct ReplyField {
  const char* Key;
  int Number;
};

inline constexpr ReplyField kCertificateMsgID{"X101005", 15700};
// The quarantine application's processing number.
inline constexpr int kQuarantineProcessNo = 15454;

// Writes the fields into the message's data file once the reading is
// stored, only into a file whose message field holds the message; nothing
// without the master form's switch or a data file of the message. A file
// whose message field is not known cannot be checked: it is left.
inline void WriteBackFields(const ReplyReading& reading, const std::string& msgId, int checkField,
                            const std::vector<ReplyFieldValue>& fields) {
  if (!reading.WriteBack || Trim(msgId).empty() || fields.empty() || checkField <= 0) return;
  std::string folder, name;
  if (!FindMessageDataFile(reading.Database, msgId, folder, name)) return;
  WriteReplyFields(msgId, checkField, folder, name, fields);
}

// The non-empty values by their keys, checked against the check key.
inline void WriteBackTradeReply(const ReplyReading& reading, const std::string& msgId, ReplyField check,
                                const std::vector<std::pair<ReplyField, std::string>>& values) {
  std::vector<ReplyFieldValue> fields;
  for (const auto& [field, value] : values)
    if (!value.empty()) fields.push_back({ReplyFieldNo(field.Key, field.Number), value});
  WriteBackFields(reading, msgId, ReplyFieldNo(check.Key, check.Number), fields);
}

// The data-file field that holds the message ID of a message of the kind
// sent; none for a kind that has none.
inline ReplyField MessageIDFieldOf(const std::string& sentKind) {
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
inline void SetReplyFileColumns(ReplyBaseRow& row, const std::string& target) {
  row.Set("XMLFilePath", Variant(FolderOfPath(target)));
  row.Set("XMLFileName", Variant(NameOfPath(target)));
}

inline std::string FilingTargetOf(const ReplyReading& reading, const std::string& replyFile) {
  return reading.FilingTarget ? reading.FilingTarget(replyFile) : DatedReplyTarget(replyFile);
}

// One field written into the data file of the message of the kind sent.
inline void SaveTradeReplyField(const ReplyReading& reading, const std::string& msgId,
                                const std::string& sentKind, int fieldNo, const std::string& value) {
  if (fieldNo <= 0 || value.empty()) return;
  const ReplyField check = MessageIDFieldOf(sentKind);
  WriteBackFields(reading, msgId, ReplyFieldNo(check.Key, check.Number), {{fieldNo, value}});
}

inline bool BaseTableThere(const std::string& database, const char* table, ReplyReadResult& result) {
  using namespace literals;
  if (FindDatabase(database)->TableExists(table)) return true;
  result.Error = std::string(table) + " 資料表不存在"_b5;
  return false;
}

// The lines from the one after `from` to the first holding `closing` (or
// the end): the index of that line.
inline std::size_t LineHolding(const std::vector<std::string>& lines, std::size_t from,
                               const std::string& text) {
  std::size_t at = from;
  while (at < lines.size() && Big5Find(lines[at], text) == std::string::npos) ++at;
  return at;
}

using DetailRow = std::vector<std::pair<std::string, Variant>>;

inline DetailRow WithReading(const std::string& msgId, const std::string& sno, DetailRow more) {
  more.insert(more.begin(), {{"MsgID", Variant(msgId)}, {"SNo", Variant(sno)}});
  return more;
}

inline int ReplyItemNumber(const std::string& value) {
  std::int64_t number = 0;
  return TryTextToInt(Trim(value), number) ? static_cast<int>(number) : 0;
}

// Runs visit with each valued element of that name between a line opening
// a group and the line closing it.
inline void EachGroupValue(const std::vector<std::string>& lines, const std::string& open,
                           const std::string& close, const std::string& name,
                           const std::function<void(const std::string&)>& visit) {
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
inline void EachGroupLastValues(const std::vector<std::string>& lines, const std::string& open,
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

}  // namespace vyr
