/*
 * Maps a message code to the header fields holding its number, change kind and application number,
 * and keeps one X000Base row per message number in the log database. ReadLogKeys fills a SendKeys
 * from the work folder, and WriteSendLog then looks the row up by MsgID and adds or updates it
 * through the same live query. The writing functions show a warning and return false on a database
 * error. Of the two lookups, ReadSendLogResult turns such an error into false, while
 * SendLogHasMessage passes it on to its caller.
 */
#include "edi/etrade/SendLog.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/messages/XNoMapFields.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/Clock.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The header field numbers of the partner formats that have no field map.
constexpr int kSovettNoField = 15701;
constexpr int kPartnerNoField = 15680;
constexpr int kPartnerKindField = 15681;
constexpr int kHalvarQueryNoField = 21623;

// Names the field-map keys of one message. ReadLogKeys tests the first character of KindKey and
// AppNoKey, so a missing key must be an empty string and not a null pointer.
struct LogKeySource {
  const char* Message;
  const char* NumberKey;
  const char* KindKey;   // empty: the kind is "9"
  const char* AppNoKey;  // empty: no application number
};

// X401 has no kind key, so its change kind stays "9". A message found neither here nor among the
// partner formats in ReadLogKeys ends up with an empty number.
constexpr LogKeySource kLogKeySources[] = {
    {"X101", "X101005", "X101012", "X101375"}, {"X201", "X201005", "X201085", "X201125"},
    {"X301", "X301010", "X301005", "X301115"}, {"X303", "X303010", "X303005", "X303080"},
    {"X304", "X304010", "X304005", ""},        {"X401", "X401007", "", "X401030"},
    {"X501", "X501005", "X501215", ""},        {"X601", "X601010", "X601005", "X601160"},
    {"XSEA", "XSEA010", "XSEA005", ""},
};

void WarnLogFailure(const std::string& table, const std::string& msgId, const std::string& reason) {
  ShowMessageBox("寫入 "_b5 + table + " 時發生錯誤 !\r\n\r\n"_b5 + "MsgID: " + msgId + "\r\n" + reason,
                 mtWarning, mbOK);
}

// A column the table lacks is skipped without a word, so the optional columns can differ from one
// log database to another.
void SetIfPresent(DataSet& row, const char* column, const std::string& value) {
  if (Field* field = row.FindField(column)) field->SetAsString(value);
}

}  // namespace

std::string ReadHeaderValue(const SendContext& context, int fieldNo) {
  // Catches the -1 of a field-map key without a field before it reaches the database.
  if (fieldNo <= 0) return {};
  try {
    return ReadEntryFieldIn(context.WorkFolder, fieldNo);
  } catch (const DbError&) {
    // A failed read looks the same to the caller as a blank field.
    return {};
  }
}

std::string ReadKeyValue(const SendContext& context, const std::string& key) {
  return ReadHeaderValue(context, XNoMapKeyToFieldNo(key));
}

// keys.Message must be set by the caller. TemplateMode is left alone, and every other member is
// overwritten, so nothing from an earlier message survives.
void ReadLogKeys(const SendContext& context, SendKeys& keys) {
  keys.MsgID.clear();
  keys.ChangeKind = "9";
  keys.AppNo.clear();
  const std::string& message = keys.Message;
  bool found = false;
  for (const LogKeySource& source : kLogKeySources) {
    if (message != source.Message) continue;
    found = true;
    keys.MsgID = Trim(ReadKeyValue(context, source.NumberKey));
    // Replaces the default "9" even when the header field is blank.
    if (*source.KindKey) keys.ChangeKind = Trim(ReadKeyValue(context, source.KindKey));
    if (*source.AppNoKey) keys.AppNo = Trim(ReadKeyValue(context, source.AppNoKey));
  }
  if (message == "X101") {
    // Only X101 turns a blank kind back into "9"; the other messages with a kind key keep it
    // blank.
    if (keys.ChangeKind.empty()) keys.ChangeKind = "9";
    // The trim comes after the cut to 14, so blanks that the cut leaves at the end go too.
    keys.AppNo = Trim(Big5SafeHead(keys.AppNo, 14));
  } else if (!found) {
    if (message == "XSVT") {
      keys.MsgID = Trim(ReadHeaderValue(context, kSovettNoField));
    } else if (message == "KOVA") {
      keys.MsgID = Trim(ReadHeaderValue(context, kPartnerNoField));
    } else if (message == "HVMR") {
      // The kind has to be read before the number, because it helps to choose the number's field.
      // With HVMRMode 0 the kind stays "9".
      if (context.HVMRMode != 0) keys.ChangeKind = Trim(ReadHeaderValue(context, kPartnerKindField));
      // Mode 1 with kind "1" reads the number from field 21623; mode 1 with kind "9", or mode 2
      // with kind "1", reads it from field 15680.
      const bool query = context.HVMRMode == 1 && keys.ChangeKind == "1";
      keys.MsgID = Trim(ReadHeaderValue(context, query ? kHalvarQueryNoField : kPartnerNoField));
    }
  }
  keys.Customer = Trim(ReadHeaderValue(context, Global.Roles.EntryField("EY93")));
}

// Knows X2SP and XTRL as well, which the table for ReadLogKeys does not list. The partner formats
// have fixed fields because they have no entry in the field map.
int MessageNoField(const std::string& message) {
  static const struct {
    const char* Message;
    const char* Key;
  } kNumberKeys[] = {{"X101", "X101005"}, {"X201", "X201005"}, {"X2SP", "X2SP005"}, {"X301", "X301010"},
                     {"X303", "X303010"}, {"X304", "X304010"}, {"X401", "X401007"}, {"X501", "X501005"},
                     {"X601", "X601010"}, {"XSEA", "XSEA010"}, {"XTRL", "XTRL020"}};
  for (const auto& number : kNumberKeys)
    if (message == number.Message) return XNoMapKeyToFieldNo(number.Key);
  if (message == "XSVT") return kSovettNoField;
  if (message == "KOVA" || message == "HVMR") return kPartnerNoField;
  return -1;
}

// X301, X303 and X304 share the reply X302. A message not listed, such as X2SP or XTRL, gives an
// empty string.
std::string ExpectedReplyOf(const std::string& message) {
  if (message == "X101") return "X102";
  if (message == "X201") return "X202";
  if (message == "X301" || message == "X303" || message == "X304") return "X302";
  if (message == "X401") return "X402";
  if (message == "X501") return "X502";
  if (message == "X601") return "X602";
  if (message == "XGTM") return "XG02";
  if (message == "XSEA" || message == "XSVT" || message == "KOVA" || message == "HVMR") return "XS02";
  return {};
}

std::string LogModeOf(const std::string& message) {
  if (message == "XSEA") return "保單"_b5;
  if (message == "XSVT") return "Sovett";
  if (message == "KOVA") return "Mirtan";
  if (message == "HVMR") return "保險"_b5;
  return message;
}

// Finds the row by MsgID alone, so keys must already carry the number that was sent. Opening and
// writing have separate try blocks: a failed open has no begun edit to cancel.
bool WriteSendLog(const SendContext& context, const SendKeys& keys, const SendLogEntry& entry) {
  Query log(context.LogDatabase);
  try {
    log.SetSQL("Select * From `X000Base` Where `MsgID` = :MsgID");
    log.ParamByName("MsgID").SetAsString(keys.MsgID);
    // Must be set before Open, since the row is edited through this same result set.
    log.SetRequestLive(true);
    log.Open();
  } catch (const DbError& error) {
    WarnLogFailure("X000Base", keys.MsgID, error.what());
    return false;
  }
  try {
    if (log.IsEmpty()) {
      log.Append();
      log.FieldByName("MsgID").SetAsString(keys.MsgID);
      log.FieldByName("Times").SetAsInteger(1);
      log.FieldByName("SendStr").SetAsString(keys.ChangeKind);
    } else {
      log.Edit();
      log.FieldByName("Times").SetAsInteger(log.FieldByName("Times").AsInteger() + 1);
      // The column holds ten kinds: the nine latest stay beside the new one.
      std::string kinds = log.FieldByName("SendStr").AsString();
      // Assumes one character per kind. With "1234567890" stored and a new "9", the first
      // character is dropped and "2345678909" is written, again ten long.
      if (kinds.size() > 9) kinds.erase(0, kinds.size() - 9);
      log.FieldByName("SendStr").SetAsString(kinds + keys.ChangeKind);
    }
    log.FieldByName("AppNo").SetAsString(keys.AppNo);
    log.FieldByName("XMode").SetAsString(entry.XMode);
    log.FieldByName("RXMode").SetAsString(entry.RXMode);
    // The clock is read once, so that date and time belong together even at midnight. The whole
    // part of a TDateTime is the day and the fraction the time: 45000.75 gives day 45000 and 0.75,
    // which is 18:00.
    const TDateTime now = Now();
    log.FieldByName("SendDate").SetAsDateTime(std::floor(now));
    log.FieldByName("SendTime").SetAsDateTime(now - std::floor(now));
    log.FieldByName("DBDFilePath").SetAsString(FolderOfPath(context.DataFilePath));
    log.FieldByName("DBDFileName").SetAsString(RemoveFileExt(NameOfPath(context.DataFilePath)));
    // Without a new text, an updated row keeps the description of its earlier send.
    if (!entry.Description.empty()) log.FieldByName("Description").SetAsString(entry.Description);
    if (!keys.Customer.empty()) SetIfPresent(log, "Customer", keys.Customer);
    // Three sources in rising priority: the sender's VAN, the fixed code of the message, and the
    // VAN given in the entry. X2SP is recognised by the entry's XMode and not by keys.Message.
    std::string vanId = context.VANID;
    if (keys.Message == "XSEA")
      vanId = "4";
    else if (keys.Message == "XSVT")
      vanId = "8";
    else if (keys.Message == "KOVA")
      vanId = "9";
    else if (keys.Message == "HVMR")
      vanId = "A";
    else if (keys.Message == "XTRL")
      vanId = "6";
    else if (entry.XMode == "X2SP")
      vanId = "3";
    if (!entry.VANID.empty()) vanId = entry.VANID;
    SetIfPresent(log, "VANID", vanId);
    // For messages other than X101 without a unit in the entry, an empty text is written, which
    // clears what the row held before.
    SetIfPresent(log, "APUnit",
                 !entry.APUnit.empty()    ? entry.APUnit
                 : keys.Message == "X101" ? context.APUnit
                                          : std::string());
    // When neither branch applies, the column is not touched and an updated row keeps its mark.
    if (!entry.IsXMLEDI.empty())
      SetIfPresent(log, "IsXMLEDI", entry.IsXMLEDI);
    else if (keys.Message == "X101" || keys.Message == "X401" || keys.Message == "XSEA")
      SetIfPresent(log, "IsXMLEDI", "X");
    if (!entry.XMLFileName.empty()) SetIfPresent(log, "XMLFileName", entry.XMLFileName);
    Field* addFiles = log.FindField("AddFiles");
    Field* attach = log.FindField("Attach");
    // A send without attachments leaves both columns as they were, so the notes of earlier sends
    // remain.
    if (addFiles && attach && !entry.Attachments.empty()) {
      // The newest send's files come first, the earlier notes after them.
      std::string notes = FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", now) + " 傳送"_b5;
      for (const std::string& note : entry.Attachments) notes += "\r\n" + note;
      const std::string earlier = attach->AsString();
      if (!earlier.empty()) notes += "\r\n" + earlier;
      // Counts the files of this send only, while Attach gathers the notes of all sends: two files
      // after an earlier send with three give 2 here and both blocks of notes there.
      addFiles->SetAsInteger(static_cast<std::int64_t>(entry.Attachments.size()));
      attach->SetAsString(notes);
    }
    log.Post();
  } catch (const DbError& error) {
    // Drops the begun insert or edit, so that no half-filled row stays pending in the query.
    log.Cancel();
    WarnLogFailure("X000Base", keys.MsgID, error.what());
    return false;
  }
  return true;
}

bool WriteX202Memo(const SendContext& context, const std::string& msgId, const std::string& docType,
                   const std::string& authority) {
  Query memo(context.LogDatabase);
  try {
    memo.SetSQL("Select * From `X202Memo` Where `MsgID` = :MsgID");
    memo.ParamByName("MsgID").SetAsString(msgId);
    memo.SetRequestLive(true);
    memo.Open();
    // An existing memo counts as success and is not changed, so the document type and authority
    // first written stay in place.
    if (!memo.IsEmpty()) return true;
    memo.Append();
    memo.FieldByName("MsgID").SetAsString(msgId);
    memo.FieldByName("DOCType").SetAsString(docType);
    memo.FieldByName("Authority").SetAsString(authority);
    memo.Post();
  } catch (const DbError& error) {
    // One try block covers both opening and writing, so the error may come before the query is
    // open; only an open query has an edit to cancel.
    if (memo.Active()) memo.Cancel();
    WarnLogFailure("X202Memo", msgId, error.what());
    return false;
  }
  return true;
}

bool ReadSendLogResult(const SendContext& context, const std::string& msgId, std::string& compare,
                       std::string& result) {
  // Cleared before the early returns, so that an empty number or a missing row does not leave the
  // caller with values of an earlier call.
  compare.clear();
  result.clear();
  if (msgId.empty()) return false;
  try {
    Query log(context.LogDatabase);
    log.SetSQL("Select `Compare`, `Result` From `X000Base` Where `MsgID` = :MsgID");
    log.ParamByName("MsgID").SetAsString(msgId);
    log.Open();
    if (log.IsEmpty()) return false;
    compare = log.FieldByName("Compare").AsString();
    result = log.FieldByName("Result").AsString();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool SendLogHasMessage(const SendContext& context, const std::string& msgId) {
  // A database error is not caught here: false therefore means that the log was read and has no
  // such row, not that the lookup failed.
  Query log(context.LogDatabase);
  log.SetSQL("Select `MsgID` From `X000Base` Where `MsgID` = :MsgID");
  log.ParamByName("MsgID").SetAsString(msgId);
  log.Open();
  return !log.IsEmpty();
}

}  // namespace vyr
