/*
 * Turns a reply file into column values and writes them to the reply tables and the send log
 * X000Base. LoadXMLAppRows fills Global.XMLWorkArea with the tag paths of one kind;
 * PrepareReplyLines then replaces only the values of those rows, so the rows of the right kind
 * have to be loaded first. CheckReplyValues, WorkAreaValue, ReplyBaseRow and the SetResult
 * functions read that one global area and so speak of the reply prepared last. Database errors
 * pass to the caller, except for refused detail rows, the takeover of a send-log row and the
 * receive stamp.
 */
#include "edi/singlewindow/replies/TradeReplies.h"

#include <cmath>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "common/files/FileTests.h"
#include "common/files/TextFiles.h"
#include "common/files/XmlText.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextOperations.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Works byte by byte and leaves bytes outside a to z alone, so it can run before the encoding is
// known. The result is for searching only: the second byte of a Big5 character may lie in that
// range and be changed.
std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// The kinds of sent message whose send-log rows are told apart by XMode.
bool SentKindCountsByMode(const std::string& kind) {
  for (const char* mode : {"X101", "X201", "X301", "X401", "X501", "X601"})
    if (kind == mode) return true;
  return false;
}

// An empty xMode counts the message's rows of every kind. The parameter is set under the same test
// that adds its condition, so the two must change together.
int CountSendLogRows(const std::string& database, const std::string& msgId, const std::string& xMode) {
  Query query(database);
  query.SetSQL("Select Count(*) as `CNT` From `X000Base` Where (`MsgID` = :iMsgID)");
  if (!xMode.empty()) query.AddSQL("  and (`XMode` = :iXMode)");
  query.ParamByName("iMsgID").SetAsString(msgId);
  if (!xMode.empty()) query.ParamByName("iXMode").SetAsString(xMode);
  query.Open();
  return static_cast<int>(query.FieldByName("CNT").AsInteger());
}

// The result of the message's rows when a work-area row of that name holds
// the expected value.
bool SetResultWhenFound(const std::string& database, const std::string& msgId, const std::string& objName,
                        const std::string& newResult, const std::string& expected) {
  // A blank ID would otherwise update whatever send-log rows have a blank MsgID.
  if (Trim(msgId).empty()) return false;
  bool found = false;
  // Unlike WorkAreaValue, the search goes on past a row of the right name with another value: with
  // rows holding "2" and then "1", an expected "1" is found at the second. Searches by name start
  // at row 1; row 0 can only be reached by its number, through CheckReplyValues.
  for (std::size_t r = 1; r < Global.XMLWorkArea.size() && !found; ++r)
    found = SameName(Global.XMLWorkArea[r].ObjName, objName) && Global.XMLWorkArea[r].Value == expected;
  if (found) UpdateX000BaseColumn(database, "Result", msgId, newResult);
  return found;
}

void UpdateSendLogColumn(const std::string& database, const std::string& column, const std::string& msgId,
                         const std::string& value, bool keepApprovedOnly) {
  // A database without the table, or a table without the column, makes the update do nothing
  // instead of failing the reading.
  const std::shared_ptr<Database> db = FindDatabase(database);
  if (!db->TableExists("X000Base")) return;
  const TableInfo& table = db->Describe("X000Base");
  const int index = table.FieldIndex(column);
  if (index < 0) return;
  Query query(database);
  // A column name cannot be a parameter, so the spelling of the table's own definition goes into
  // the statement, not the caller's text.
  query.SetSQL("Update `X000Base` Set `" + table.Fields[index].Name +
               "` = :iValue Where (`MsgID` = :iMsgID)");
  // Only descriptions are guarded. The flag spares rows with Result "Y"; without it, a text
  // holding "(X90" spares "Y" and "YY", and other texts replace the description of every row of
  // the message. The Null tests are needed because in SQL a comparison with Null is not true,
  // which would leave out messages that have no result yet.
  if (SameName(column, "Description")) {
    if (keepApprovedOnly)
      query.AddSQL("  and ((`Result` is Null) or (`Result` <> 'Y'))");
    else if (value.find("(X90") != std::string::npos)
      query.AddSQL("  and ((`Result` is Null) or ((`Result` <> 'Y') and (`Result` <> 'YY')))");
  }
  // A reply's text longer than the log's column is cut to it, as the local
  // engine stores it, rather than failing the reading on the shared one.
  const FieldDef& field = table.Fields[static_cast<std::size_t>(index)];
  // The size is counted in bytes, and the cut must not split a two-byte character: of three such
  // characters (6 bytes) in a column of 5, two are kept.
  const std::string cut =
      field.Kind == FieldKind::String && field.Size > 0 && value.size() > static_cast<std::size_t>(field.Size)
          ? std::string(Big5SafeHead(value, static_cast<std::size_t>(field.Size)))
          : value;
  query.ParamByName("iValue").SetAsString(cut);
  query.ParamByName("iMsgID").SetAsString(msgId);
  query.ExecSQL();
}

// A work-area value in the form of a column's kind: dates and times as read
// ("9999-12-31" and texts that do not read leave the column empty), numbers
// as their number part, kinds the rows do not fill empty.
Variant WorkAreaColumnValue(FieldKind kind, const std::string& value) {
  // An empty text stays an empty text here, while an empty date or time becomes Null.
  if (IsTextKind(kind)) return Variant(value);
  if (kind == FieldKind::Date) {
    TDateTime date = 0;
    if (value == "9999-12-31" || !ParseDateText(value, date)) return {};
    return Variant::Date(date);
  }
  if (kind == FieldKind::Time) {
    TDateTime time = 0;
    if (!ParseTimeText(value, time)) return {};
    return Variant::Time(time);
  }
  if (IsFloatKind(kind)) {
    std::string prefix, suffix;
    double number = 0;
    // A float column is never left Null: whatever number comes out of the split is stored, and it
    // starts at 0.
    SplitNumberText(value, prefix, number, suffix);
    return Variant(number);
  }
  return {};
}

}  // namespace

// Both tests count: "X102" starts with X but has four characters, so it keeps the letter.
std::string XMLAppMode(const std::string& kind) {
  return kind.size() == 5 && kind[0] == 'X' ? kind.substr(1) : kind;
}

// Drops the rows of the kind loaded before, with their values. The position of a row matters
// afterwards, because CheckReplyValues is given row numbers; adding or reordering XMLApp rows
// shifts them.
void LoadXMLAppRows(const std::string& database, const std::string& kind) {
  Global.XMLWorkArea.clear();
  Table rows("XMLApp", database);
  rows.SetSqlFilter("`Mode` = :iMode", {{"iMode", Variant(XMLAppMode(kind))}});
  rows.Open();
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TXMLWorkArea row;
    row.ObjName = Trim(rows.FieldByName("ObjName").AsString());
    row.Level1 = Big5UpperCase(Trim(rows.FieldByName("Level1").AsString()));
    row.Level2 = Big5UpperCase(Trim(rows.FieldByName("Level2").AsString()));
    row.Level3 = Big5UpperCase(Trim(rows.FieldByName("Level3").AsString()));
    row.Level4 = Big5UpperCase(Trim(rows.FieldByName("Level4").AsString()));
    // The path ends before the first empty level from Level2 on, so a Level4 behind an empty
    // Level3 is ignored. Level1 and Level2 alone give 2; the count is at least 1 even when Level1
    // is empty.
    row.LevelCount = row.Level2.empty() ? 1 : row.Level3.empty() ? 2 : row.Level4.empty() ? 3 : 4;
    Global.XMLWorkArea.push_back(std::move(row));
  }
}

// The first line holding both the encoding and the closing "?>" decides; a declaration broken over
// two lines is not recognised.
bool IsUTF8Reply(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    const std::string upper = AsciiUpper(line);
    if (upper.find("?>") == std::string::npos || upper.find("ENCODING=\"") == std::string::npos) continue;
    if (upper.find("UTF-8\"") != std::string::npos) return true;
    if (upper.find("BIG5\"") != std::string::npos) return false;
    // A declaration naming some other encoding ends the search without an answer and leaves it to
    // the X903Msg test, which is case-sensitive.
    break;
  }
  for (const std::string& line : lines)
    if (line.find("X903Msg") != std::string::npos) return true;
  return false;
}

bool PrepareReplyLines(const std::string& file, TradeReply& reply) {
  // Cleared before the file is opened, so that a file that cannot be read does not leave the
  // previous reply's values to be taken for its own.
  for (TXMLWorkArea& row : Global.XMLWorkArea) row.Value.clear();
  reply.Lines.clear();
  reply.RawLines.clear();
  reply.FileTime = CutToSeconds(FileChangeTime(file));
  if (!LoadTextLines(file, reply.Lines)) return false;
  // The encoding is judged on the lines as loaded, and the conversion comes before the tag steps
  // because the later searches and the warnings work on Big5 text.
  if (IsUTF8Reply(reply.Lines))
    for (std::string& line : reply.Lines) line = Utf8ToBig5(line);
  JoinOpenTagLines(reply.Lines);
  ExpandTabs(reply.Lines);
  // Copied after the joining and the tab expansion, so RawLines differs from Lines only by what
  // NormalizeXMLTags changes. Both are needed to read the values.
  reply.RawLines = reply.Lines;
  NormalizeXMLTags(reply.Lines);
  ReadXMLAppValues(reply.Lines, reply.RawLines);
  return true;
}

// Does not stop at the first gap: the user sees one box for each missing row before false is
// returned.
bool CheckReplyValues(const std::string& kind, std::initializer_list<int> rows) {
  bool all = true;
  for (const int r : rows) {
    // A negative number stands for no row and is not reported, whereas a number past the end of
    // the area counts as missing and is shown with the kind alone.
    if (r < 0) continue;
    const bool there = static_cast<std::size_t>(r) < Global.XMLWorkArea.size() &&
                       !Global.XMLWorkArea[static_cast<std::size_t>(r)].Value.empty();
    if (there) continue;
    all = false;
    std::string text = kind;
    if (static_cast<std::size_t>(r) < Global.XMLWorkArea.size()) {
      const TXMLWorkArea& row = Global.XMLWorkArea[static_cast<std::size_t>(r)];
      const std::string* levels[] = {&row.Level1, &row.Level2, &row.Level3, &row.Level4};
      for (int level = 0; level < row.LevelCount && level < 4; ++level) text += "\r\n" + *levels[level];
    }
    ShowMessageBox(text + "\r\n\r\n" + "找不到資料 !"_b5, mtWarning, mbOK);
  }
  return all;
}

// The first row of that name decides even when its value is empty; a later row of the same name is
// not looked at.
std::string WorkAreaValue(const std::string& objName) {
  for (std::size_t r = 1; r < Global.XMLWorkArea.size(); ++r)
    if (SameName(Global.XMLWorkArea[r].ObjName, objName)) return Global.XMLWorkArea[r].Value;
  return {};
}

// Expects lines whose tags are already bare and upper-case, as in TradeReply::Lines: a tag with
// attributes would not match. value is emptied first, so it holds nothing old when false is
// returned.
bool ReadTaggedValue(const std::vector<std::string>& lines, std::size_t n, const std::string& name,
                     std::string& value) {
  value.clear();
  // Written as n + 1 rather than size() - 1, which would wrap round for an empty list.
  if (n + 1 >= lines.size()) return false;
  const std::string open = "<" + name + ">";
  const std::string close = "</" + name + ">";
  const std::size_t at = Big5Find(lines[n], open);
  if (at == std::string::npos) return false;
  std::string text = lines[n].substr(at + open.size());
  std::size_t next = n + 1;
  // Lines are added until the closing tag turns up: "<NOTE>ab" followed by "cd</NOTE>" gives "ab
  // cd". When the lines run out first, nothing is returned.
  while (Big5Find(text, close) == std::string::npos) {
    if (next >= lines.size()) return false;
    text += " " + lines[next++];
  }
  value = Trim(text.substr(0, Big5Find(text, close)));
  return !value.empty();
}

// Fills the row from the work area as it stands now, so the reply has to be prepared before the
// row is made. The table name is replaced by the spelling of its definition.
ReplyBaseRow::ReplyBaseRow(const std::string& database, const std::string& table)
    : database_(database), table_(table) {
  const TableInfo& info = FindDatabase(database)->Describe(table);
  table_ = info.Name;
  columns_ = info.Fields;
  for (std::size_t r = 1; r < Global.XMLWorkArea.size(); ++r) {
    const TXMLWorkArea& row = Global.XMLWorkArea[r];
    if (row.ObjName.empty()) continue;
    const int index = info.FieldIndex(row.ObjName);
    if (index < 0) {
      // Only the first unknown name is kept, for the error text. The other columns are still
      // filled, and the refusal waits for Insert.
      if (missing_.empty()) missing_ = row.ObjName;
      continue;
    }
    const FieldDef& field = info.Fields[static_cast<std::size_t>(index)];
    // Of several rows for X901Base's AppNo the first with a value counts.
    if (SameName(table_, "X901Base") && SameName(field.Name, "AppNo") && !Text(field.Name).empty()) continue;
    // When several rows name the same column, the last one wins, even with an empty value, because
    // Set replaces what is held. The AppNo test above is the exception to this.
    Set(field.Name, WorkAreaColumnValue(field.Kind, row.Value));
  }
}

// Starts without values, so only what the reader sets is inserted, and no ObjName can make Insert
// refuse the row.
ReplyBaseRow::ReplyBaseRow(const std::string& database, const std::string& table, Unmapped)
    : database_(database), table_(table) {
  const TableInfo& info = FindDatabase(database)->Describe(table);
  table_ = info.Name;
  columns_ = info.Fields;
}

std::string ReplyBaseRow::Text(const std::string& column) const {
  const Variant value = Value(column);
  return value.IsNull() ? std::string() : value.AsString();
}

// A column never set and one set to Null look alike to the caller; Text gives an empty string for
// both.
Variant ReplyBaseRow::Value(const std::string& column) const {
  for (const auto& [name, value] : values_)
    if (SameName(name, column)) return value;
  return {};
}

// Tells whether the table has the column, not whether the row holds a value for it.
bool ReplyBaseRow::Has(const std::string& column) const {
  for (const FieldDef& field : columns_)
    if (SameName(field.Name, column)) return true;
  return false;
}

void ReplyBaseRow::Set(const std::string& column, Variant value) {
  const FieldDef* field = nullptr;
  for (const FieldDef& each : columns_)
    if (SameName(each.Name, column)) field = &each;
  if (!field) return;
  // Texts are cut to the column on character boundaries, as every engine
  // stores them: a long folder never fails the reading.
  if (field->Kind == FieldKind::String && field->Size > 0 && value.GetKind() == Variant::Kind::Text &&
      value.AsString().size() > static_cast<std::size_t>(field->Size))
    value = Variant(std::string(Big5SafeHead(value.AsString(), static_cast<std::size_t>(field->Size))));
  // Each column is held once, whatever the case of the name given, since an insert naming a column
  // twice would be refused.
  for (auto& [name, held] : values_)
    if (SameName(name, column)) {
      held = std::move(value);
      return;
    }
  values_.emplace_back(column, std::move(value));
}

void ReplyBaseRow::Insert() const {
  // XMLApp is data of the installation: a name it gives never reaches the
  // statement unless the table has that column.
  if (!missing_.empty()) ThrowDbError(DbErrorKind::InvalidName, table_ + "." + missing_);
  InsertReplyDetail(database_, table_, values_);
}

// Values are bound as parameters, but the table and column names go into the statement as they
// are, so they must come from the program or a table definition, not from a reply. Two columns
// give "(`MsgID`, `SNo`)" and "Values (:p0, :p1)"; the number ties each value to its column.
void InsertReplyDetail(const std::string& database, const std::string& table,
                       const std::vector<std::pair<std::string, Variant>>& row) {
  std::string columns, values;
  for (std::size_t i = 0; i < row.size(); ++i) {
    columns += (i ? ", `" : "`") + row[i].first + "`";
    values += (i ? ", :p" : ":p") + std::to_string(i);
  }
  Query insert(database);
  insert.SetSQL("Insert Into `" + table + "` (" + columns + ")");
  insert.AddSQL("Values (" + values + ")");
  for (std::size_t i = 0; i < row.size(); ++i)
    insert.ParamByName("p" + std::to_string(i)).SetValue(row[i].second);
  insert.ExecSQL();
}

void AddReplyDetail(const std::string& database, const std::string& table,
                    const std::vector<std::pair<std::string, Variant>>& row) {
  try {
    InsertReplyDetail(database, table, row);
  } catch (const DbError& error) {
    // These two say nothing about the row itself. Swallowing them would drop details while the
    // reply still counted as read.
    if (error.Kind() == DbErrorKind::NoConnection || error.Kind() == DbErrorKind::RecordLocked) throw;
  }
}

void LogTradeReply(const std::string& database, const std::string& msgId, const std::string& appNo,
                   TDateTime replyTime, const std::string& sentKind, const std::string& replyKind,
                   const std::string& sno) {
  // A TDateTime counts days, with the time of day as the fraction: 45000.75 splits into day 45000
  // and 0.75, which is 18:00.
  const TDateTime date = std::floor(replyTime);
  const TDateTime time = replyTime - date;
  // The history row says when the reply was read; the send log below keeps
  // the reply's own time.
  const TDateTime now = CutToSeconds(Now());
  // Rows of the same message and SNo go first, so reading a reply again replaces its history row
  // instead of adding another.
  DeleteReplyRows(database, "X001Base", msgId, sno);
  InsertReplyDetail(database, "X001Base",
                    {{"MsgID", Variant(msgId)},
                     {"AppNo", Variant(appNo)},
                     {"SNo", Variant(sno)},
                     {"RDate", Variant::Date(std::floor(now))},
                     {"RTime", Variant::Time(now - std::floor(now))},
                     {"XMode", Variant(replyKind)},
                     {"OMode", Variant(sentKind)}});
  // The history row above is written even for a blank ID; only the send log needs one.
  if (Trim(msgId).empty()) return;
  // A message sent as one of the application kinds counts only with that
  // kind; a row of another kind is taken over by the reply.
  if (CountSendLogRows(database, msgId, SentKindCountsByMode(sentKind) ? sentKind : "") > 0) return;
  // Reached when no row counted above. If the message was sent as X101 and its only row says X201,
  // the first count is 0 and this one is 1, so that row is rewritten below; a new row is added
  // only when the message has none at all.
  if (CountSendLogRows(database, msgId, "") == 0) {
    InsertReplyDetail(database, "X000Base",
                      {{"MsgID", Variant(msgId)},
                       {"AppNo", Variant(appNo)},
                       {"IsXMLEDI", Variant("X")},
                       {"XMode", Variant(sentKind)},
                       {"RXMode", Variant(replyKind)},
                       {"SendDate", Variant::Date(date)},
                       {"SendTime", Variant::Time(time)},
                       {"LastRCVTime", Variant::DateTime(now)}});
    return;
  }
  // Only the first row of the message is taken over: a send log without a
  // key on MsgID may hold several.
  Query edit(database);
  // Edit and Post work on the result set itself, so it has to be opened as an updatable one.
  edit.SetRequestLive(true);
  edit.SetSQL("Select * From `X000Base` Where (`MsgID` = :iMsgID)");
  edit.ParamByName("iMsgID").SetAsString(msgId);
  try {
    edit.Open();
    if (edit.IsEmpty()) return;
    edit.First();
    edit.Edit();
    edit.FieldByName("AppNo").SetAsString(appNo);
    edit.FieldByName("XMode").SetAsString(sentKind);
    edit.FieldByName("RXMode").SetAsString(replyKind);
    edit.FieldByName("SendDate").SetValue(Variant::Date(date));
    edit.FieldByName("SendTime").SetValue(Variant::Time(time));
    // FindField allows for a send log without this column: the stamp is then skipped and the other
    // fields are still posted.
    if (Field* stamp = edit.FindField("LastRCVTime")) stamp->SetValue(Variant::DateTime(now));
    edit.Post();
  } catch (const DbError&) {
    // The row keeps what it had, as a cancelled edit does.
    try {
      // Cancelling can fail as well, for instance when the edit never began; that error is dropped
      // too, so the history row already written is not lost over it.
      edit.Cancel();
    } catch (const DbError&) {
    }
  }
}

std::string ReplyErrorText(const std::string& errorCode) {
  // The text for every code not named below, an empty one included. These literals are UTF-8,
  // unlike the _b5 ones elsewhere, hence the conversion at the end.
  const char* text = "不合格";
  if (errorCode == "1" || errorCode == "2" || errorCode == "3") text = "比對不符";
  if (errorCode == "4") text = "類別不符";
  if (errorCode == "5") text = "取消";
  return LocalizeWording(Utf8ToBig5(text));
}

bool SetResultByReplyValue(const std::string& database, const std::string& msgId, const std::string& objName,
                           const std::string& newResult, const std::string& expected) {
  if (!SetResultWhenFound(database, msgId, objName, newResult, expected)) return false;
  // By now the rows' Result is already "N", so the new description does not sit beside an
  // approval. A reply without an ErrorCode row gets the general text of ReplyErrorText.
  if (newResult == "N")
    UpdateSendLogColumn(database, "Description", msgId, ReplyErrorText(WorkAreaValue("ErrorCode")), false);
  return true;
}

bool SetResultByReplyCode(const std::string& database, const std::string& msgId, const std::string& objName,
                          const std::string& newResult, const std::string& expected) {
  return SetResultWhenFound(database, msgId, objName, newResult, expected);
}

// An empty value leaves an earlier Compare as it is instead of wiping it.
void SetCompareResult(const std::string& database, const std::string& msgId, const std::string& value) {
  if (!Trim(msgId).empty() && !value.empty()) UpdateSendLogColumn(database, "Compare", msgId, value, false);
}

void UpdateX000BaseColumn(const std::string& database, const std::string& column, const std::string& msgId,
                          const std::string& value) {
  UpdateSendLogColumn(database, column, msgId, value, false);
}

// The protection works for the Description column alone; any other column is updated just as by
// UpdateX000BaseColumn.
void UpdateX000BaseColumnUnlessApproved(const std::string& database, const std::string& column,
                                        const std::string& msgId, const std::string& value) {
  UpdateSendLogColumn(database, column, msgId, value, true);
}

void StampLastReceiveTime(const std::string& database, const std::string& msgId) {
  Query query(database);
  query.SetSQL("Update `X000Base` Set `LastRCVTime` = :iNowStr Where (`MsgID` = :iMsgID)");
  query.ParamByName("iNowStr").SetValue(Variant::DateTime(CutToSeconds(Now())));
  query.ParamByName("iMsgID").SetAsString(msgId);
  // The stamp is only extra information: a send log that refuses it, such as one without the
  // column, must not undo the reading of the reply.
  try {
    query.ExecSQL();
  } catch (const DbError&) {
  }
}

// The query gives no order, so for a message with several rows the database decides which one is
// first.
std::string GetSendLogXMode(const std::string& database, const std::string& msgId) {
  if (Trim(msgId).empty()) return {};
  Query query(database);
  query.SetSQL("Select `XMode` From `X000Base` Where `MsgID` = :iMsgID");
  query.ParamByName("iMsgID").SetAsString(msgId);
  query.Open();
  if (query.IsEmpty()) return {};
  query.First();
  return Trim(query.FieldByName("XMode").AsString());
}

bool FindMessageDataFile(const std::string& database, const std::string& msgId, std::string& folder,
                         std::string& name) {
  int rows = 0;
  if (FindX000BaseDataFile(database, "MsgID", msgId, folder, name, &rows)) return true;
  if (!Global.VYRDebugMode) return false;
  const std::string head = "在 X000Base MsgID ("_b5 + msgId + ") ";
  // One row means that the message was found but its file name or folder is blank; any other
  // count, none or several, is reported as a number.
  if (rows == 1)
    ShowMessageBox(head + "的 DBD 檔名或資料夾為空白!"_b5, mtInformation, mbOK);
  else
    ShowMessageBox(head + "的筆數有 "_b5 + std::to_string(rows) + " 個 !"_b5, mtInformation, mbOK);
  return false;
}

// The mapped field is one letter followed by the number, so "F12" gives 12. The given number stays
// in force when the map table is absent, the key comes back unchanged, or the rest is not a number
// above zero.
int ReplyFieldNo(const std::string& key, int number) {
  if (!FindDatabase({})->TableExists("XNoMap2")) return number;
  const std::string field = QueryXNoMapField(key);
  std::int64_t mapped = -1;
  if (field.empty() || field == key || field.size() < 2 || !TryTextToInt(field.substr(1), mapped) ||
      mapped <= 0)
    return number;
  return static_cast<int>(mapped);
}

}  // namespace vyr
