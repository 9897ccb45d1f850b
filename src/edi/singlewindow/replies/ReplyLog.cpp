/*
 * Keeps the records that go with reading a reply: rows in the database, values in the
 * declaration's data file and the reply's place on disk. MarkDeclarationReplied finds the
 * declaration's kinds, makes sure a registry row exists and then updates it, in that order. The
 * SQL writes run through ExecIgnoringFailure, while the look-ups let a DbError out to the caller.
 * Shared state is the running serial-number counter and Global.ReplyWriteBackMode, which is set
 * only while a data file is being written. MoveReplyFile belongs after RecordReplyInEDIBase, which
 * measures the reply file at the path it is given.
 */
#include "edi/singlewindow/replies/ReplyLog.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/db/SqlTexts.h"
#include "common/files/FileHelpers.h"
#include "common/files/FileTests.h"
#include "common/messages/ReplyWriteBack.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "edi/singlewindow/sender/MessageIDs.h"
#include "edi/singlewindow/sender/ReplyFolders.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/system/Random.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The serial-number draws tried before the last one is kept: a hundred
// numbers cover every two-digit ending.
constexpr int kSNoDraws = 100;

// The running counter of the serial numbers, raised by each number drawn.
int replySNoCounter = 0;

// Runs a write statement of the reply bookkeeping. A failing one (a missing
// table or column, a refused value) is passed over so that the reading goes
// on with its next step; false tells the caller it did not run.
bool ExecIgnoringFailure(Query& query) {
  // Only a DbError is swallowed; any other exception still reaches the caller.
  try {
    query.ExecSQL();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

bool TableHasColumn(const std::string& database, const std::string& table, const std::string& column) {
  const std::shared_ptr<Database> db = FindDatabase(database);
  // Describe is asked only about a table that exists, so a missing table simply counts as a
  // missing column.
  if (!db->TableExists(table)) return false;
  return db->Describe(table).FieldIndex(column) >= 0;
}

bool ReplyRowExists(const std::string& database, const std::string& table, const std::string& msgId,
                    const std::string& sno) {
  // A table name cannot be a bound parameter, so it goes into the statement text, while the
  // message ID and serial number are bound.
  Query query(database);
  query.SetSQL("Select Count(*) as `CNT` From `" + table + "`");
  query.AddSQL("Where (`MsgID` = :iMsgID) and (`SNo` = :iSNo)");
  query.ParamByName("iMsgID").SetAsString(msgId);
  query.ParamByName("iSNo").SetAsString(sno);
  query.Open();
  return query.FieldByName("CNT").AsInteger() > 0;
}

// Runs one time-rewrite statement: the column set again to the time of day
// as a time text.
void RunTimeRewrite(const std::string& database, const std::string& table, const std::string& column,
                    TDateTime time, const std::string& condition, const std::function<void(Query&)>& bind) {
  // Tested before the database is touched, so callers can pass any reply time without checking it
  // first.
  if (!NeedsEarlyTimeRewrite(time)) return;
  const std::shared_ptr<Database> db = FindDatabase(database);
  if (!db->TableExists(table) || db->Describe(table).FieldIndex(column) < 0) return;
  Query query(database);
  query.SetSQL("Update `" + db->Describe(table).Name + "` Set `" + column + "` = :iTime");
  query.AddSQL("Where " + condition);
  // Only the fraction of the day is written: 45000.02 gives 0.02, about 00:29. bind then fills the
  // parameters named in condition, so the two must be changed together.
  query.ParamByName("iTime").SetValue(SQLTimeValue(time - std::floor(time)));
  bind(query);
  ExecIgnoringFailure(query);
}

// The rows of one reading of the tables keyed by a message ID or a
// declaration number, its reply time and SEQ.
void RewriteReplyTimeByKey(const std::string& database, const std::string& table, const std::string& column,
                           const char* keyColumn, const std::string& key, int seq, TDateTime time,
                           TDateTime sendDateTime, const std::string& xmlType) {
  // The key alone would also match rows of other readings, so the send time, SEQ and XMLType
  // narrow the update. The lambda runs before RunTimeRewrite returns, which keeps its references
  // valid.
  RunTimeRewrite(
      database, table, column, time,
      std::string("(`") + keyColumn +
          "` = :iKey) and (`SendDateTime` = :iSend) and (`SEQ` = :iSEQ) and (`XMLType` = :iXMLType)",
      [&](Query& query) {
        query.ParamByName("iKey").SetAsString(key);
        query.ParamByName("iSend").SetValue(SQLDateTimeValue(sendDateTime));
        query.ParamByName("iSEQ").SetAsInteger(seq);
        query.ParamByName("iXMLType").SetAsString(xmlType);
      });
}

}  // namespace

// Builds the number place by place: 2025-03-28 14:05:09 gives "Y", "C", "1", "O", "0509" and two
// closing digits. Years and days above 26 go on with digits, so 2027 gives "0" and day 31 gives
// "4". The year place is a letter or digit only from 2001 to 2036.
std::string MakeReplySNo(TDateTime time) {
  const DateParts date = DecodeDate(time);
  const TimeParts clock = DecodeTime(time);
  ++replySNoCounter;
  std::string sno;
  const int year = date.Year - 2000;
  sno += year <= 26 ? static_cast<char>('A' + year - 1) : static_cast<char>('0' + year - 27);
  sno += static_cast<char>('A' + date.Month - 1);
  sno += date.Day <= 26 ? static_cast<char>('A' + date.Day - 1) : static_cast<char>('0' + date.Day - 27);
  sno += static_cast<char>('A' + clock.Hour);
  sno += ZeroPad2(clock.Minute) + ZeroPad2(clock.Second);
  // The remainder keeps the ending at two digits: a random 57 with the counter at 45 makes 102 and
  // ends in "02".
  sno += ZeroPad2((RandomNumber(100) + replySNoCounter) % 100);
  return sno;
}

void ResetReplySNoCounter() { replySNoCounter = 0; }

std::string DrawReplySNo(const std::string& database, const std::string& table, const std::string& msgId,
                         TDateTime time) {
  std::string sno = MakeReplySNo(time);
  // Without the table there are no rows to collide with, and the count query would fail, so the
  // first number is taken.
  if (!FindDatabase(database)->TableExists(table)) return sno;
  // The first draw was made above, so counting from 1 limits the total to kSNoDraws. The time
  // stays the same between draws, so only the last two digits can change.
  for (int draw = 1; draw < kSNoDraws && ReplyRowExists(database, table, msgId, sno); ++draw)
    sno = MakeReplySNo(time);
  return sno;
}

void DeleteReplyRows(const std::string& database, const std::string& table, const std::string& msgId,
                     const std::string& sno) {
  // A failed delete is not reported, so a caller cannot conclude from the return that the rows are
  // gone.
  Query query(database);
  query.SetSQL("Delete From `" + table + "`");
  query.AddSQL("Where (`MsgID` = :iMsgID)");
  query.AddSQL("  and (`SNo`   = :iSNo  )");
  query.ParamByName("iMsgID").SetAsString(msgId);
  query.ParamByName("iSNo").SetAsString(sno);
  ExecIgnoringFailure(query);
}

void LogReplyInX000Base(const std::string& database, const std::string& msgId, const std::string& xMode,
                        const std::string& rxMode, const std::string& appNo, TDateTime replyTime,
                        const std::string& sno) {
  // Trim serves only this test; the statements below bind the message ID exactly as it was passed.
  if (Trim(msgId).empty()) return;
  Query look(database);
  look.SetSQL("Select `IsXMLEDI` From `X000Base` Where `MsgID` = :iMsgID");
  look.ParamByName("iMsgID").SetAsString(msgId);
  look.Open();
  // Two flags separate three cases: a single-window row exists (ours), only rows of another route
  // exist (known but not ours), or there is no row at all. The middle case writes nothing to
  // X000Base.
  bool ours = false;
  for (look.First(); !look.Eof(); look.Next())
    if (look.FieldByName("IsXMLEDI").AsString() == "Y") ours = true;
  const bool known = !look.IsEmpty();
  look.Close();

  Query write(database);
  if (ours) {
    // The IsXMLEDI condition is repeated here because the same message ID may also have rows of
    // another route, which must keep their time.
    write.SetSQL("Update `X000Base` Set `LastRCVTime` = :iTime");
    write.AddSQL("Where (`MsgID` = :iMsgID) and (`IsXMLEDI` = 'Y')");
    write.ParamByName("iTime").SetValue(SQLDateTimeValue(replyTime));
    write.ParamByName("iMsgID").SetAsString(msgId);
    ExecIgnoringFailure(write);
  } else if (!known) {
    write.SetSQL("Insert Into `X000Base` (`MsgID`, `IsXMLEDI`, `XMode`, `RXMode`, `AppNo`, `LastRCVTime`)");
    write.AddSQL("Values (:iMsgID, 'Y', :iXMode, :iRXMode, :iAppNo, :iTime)");
    write.ParamByName("iMsgID").SetAsString(msgId);
    write.ParamByName("iXMode").SetAsString(xMode);
    write.ParamByName("iRXMode").SetAsString(rxMode);
    write.ParamByName("iAppNo").SetAsString(appNo);
    write.ParamByName("iTime").SetValue(SQLDateTimeValue(replyTime));
    ExecIgnoringFailure(write);
  }

  // The history row is written in all three cases. The modes cross over: the reply's mode rxMode
  // goes into XMode, and the sent message's mode xMode goes into OMode.
  Query history(database);
  history.SetSQL("Insert Into `X001Base` (`MsgID`, `XMode`, `OMode`, `AppNo`, `RDate`, `RTime`, `SNo`)");
  history.AddSQL("Values (:iMsgID, :iXMode, :iOMode, :iAppNo, :iRDate, :iRTime, :iSNo)");
  history.ParamByName("iMsgID").SetAsString(msgId);
  history.ParamByName("iXMode").SetAsString(rxMode);
  history.ParamByName("iOMode").SetAsString(xMode);
  history.ParamByName("iAppNo").SetAsString(appNo);
  // The reply time is split into whole days and the fraction of a day: 45000.25 is stored as date
  // 45000 and time 06:00.
  history.ParamByName("iRDate").SetValue(SQLDateValue(std::floor(replyTime)));
  history.ParamByName("iRTime").SetValue(SQLTimeValue(replyTime - std::floor(replyTime)));
  history.ParamByName("iSNo").SetAsString(sno);
  ExecIgnoringFailure(history);
}

RegistryKinds LookUpFileMgrKinds(const std::string& database, const std::string& declNo) {
  RegistryKinds kinds;
  // These defaults hold when the registry has no row, lacks the column or has it empty. A program
  // kind other than "E" becomes "I"; "T" can only come from the registry row.
  kinds.SeaAir = Global.AirMode ? "A" : "S";
  kinds.IEType = Global.IEType == "E" ? "E" : "I";
  Query query(database);
  query.SetSQL("Select * From `FileMgr` Where `AppNo` = :iAppNo");
  query.ParamByName("iAppNo").SetAsString(declNo);
  query.Open();
  if (query.IsEmpty()) return kinds;
  query.First();
  if (const Field* field = query.FindField("SeaAir"); field && !field->AsString().empty())
    kinds.SeaAir = field->AsString();
  if (const Field* field = query.FindField("IEType"); field && !field->AsString().empty())
    kinds.IEType = field->AsString();
  return kinds;
}

void EnsureEDIBaseRow(const std::string& database, const std::string& declNo, const std::string& ediType,
                      const std::string& ieTypeIn, const std::string& seaAirIn) {
  std::string ieType = ieTypeIn;
  std::string seaAir = seaAirIn;
  // Number codes are turned into the letters used in the conditions and the new row; values that
  // are already letters pass unchanged.
  if (ieType == "1") ieType = "I";
  if (ieType == "2") ieType = "E";
  if (ieType == "3") ieType = "T";
  if (seaAir == "1") seaAir = "S";
  if (seaAir == "4") seaAir = "A";
  std::string type = ediType;
  // MarkDeclarationReplied passes no type, so it is derived here: "I" with "S" gives "5105S", "E"
  // with "A" gives "5203A". A given type is kept as it is, with no letter added.
  if (type.empty()) {
    if (ieType == "I") type = "5105";
    if (ieType == "E") type = "5203";
    if (ieType == "T") type = "5301";
    type += seaAir;
  }
  // The condition text and the binding both depend on this flag, so that iSeaAir is bound only in
  // statements that contain it.
  const bool bySeaAir = Global.FileMgrHas.SeaAir;
  const std::string seaAirCondition = bySeaAir ? " and (`SeaAir` = :iSeaAir)" : "";
  auto bind = [&](Query& query) {
    query.ParamByName("iDeclNo").SetAsString(declNo);
    query.ParamByName("iIEType").SetAsString(ieType);
    if (bySeaAir) query.ParamByName("iSeaAir").SetAsString(seaAir);
  };
  // An empty argument asks for rows of the flat route, any other for single-window rows. The Null
  // test is needed because in SQL a Null compared with <> is not true, so such rows would be
  // overlooked.
  auto exists = [&](const std::string& isXmlEdi) {
    Query query(database);
    query.SetSQL("Select Count(*) as `CNT` From `EDIBase`");
    query.AddSQL("Where (`DeclNo` = :iDeclNo) and (`IEType` = :iIEType)" + seaAirCondition);
    query.AddSQL(isXmlEdi.empty() ? "  and ((`IsXMLEDI` <> 'Y') or (`IsXMLEDI` is Null))"
                                  : "  and (`IsXMLEDI` = 'Y')");
    bind(query);
    query.Open();
    return query.FieldByName("CNT").AsInteger() > 0;
  };
  // An existing single-window row ends the work, so repeated calls for one declaration add nothing
  // and leave the file registry's status alone.
  if (exists("Y")) return;

  // A declaration in the file registry first gets its registry row from
  // there; that row is no single-window row, so the bare single-window row
  // below joins it.
  Query files(database);
  files.SetSQL("Select * From `FileMgr`");
  files.AddSQL("Where (`AppNo` = :iDeclNo) and (`IEType` = :iIEType)" + seaAirCondition);
  bind(files);
  files.Open();
  if (!files.IsEmpty()) {
    files.First();
    // A flat registry row already there is not added a second time.
    if (!exists("")) AddToEDIBase(files);
    files.Close();
    // Asked again because the registry has just been written to; a single-window row found now
    // makes the insert below unnecessary.
    if (exists("Y")) return;
  }

  Query insert(database);
  insert.SetSQL("Insert Into `EDIBase` (`DeclNo`, `EDIType`, `IsXMLEDI`, `OPName`,");
  insert.AddSQL("            `MsgFunc`, `IEType`, `SeaAir`, `Status`, `IsSend`)");
  insert.AddSQL("Values (:iDeclNo, :iEDIType, 'Y', :iOPName, '9', :iIEType, :iSeaAir, 'XX', '#')");
  insert.ParamByName("iDeclNo").SetAsString(declNo);
  insert.ParamByName("iEDIType").SetAsString(type);
  insert.ParamByName("iOPName").SetAsString(Global.OPName);
  insert.ParamByName("iIEType").SetAsString(ieType);
  insert.ParamByName("iSeaAir").SetAsString(seaAir);
  // The file registry shows "XX" only when the new row was really stored, which keeps the two
  // tables in step.
  if (ExecIgnoringFailure(insert)) UpdateFileMgrStatus(declNo, {}, "XX", ieType, seaAir);
}

void RecordReplyInEDIBase(const std::string& database, const std::string& declNo,
                          const std::string& replyFile, bool firstReceipt, TDateTime replyTime,
                          const std::string& lastMsg) {
  // An emptied kind means that LastMsg is left out of the update; the time and status are still
  // written.
  std::string kind = lastMsg;
  Query look(database);
  look.SetSQL("Select `LastMsg` From `EDIBase` Where `DeclNo` = :iDeclNo");
  look.ParamByName("iDeclNo").SetAsString(declNo);
  look.Open();
  if (!look.IsEmpty()) {
    look.First();
    const std::string last = look.FieldByName("LastMsg").AsString();
    // A customs release or status reply of the flat EDI route stays the
    // declaration's last message.
    for (const char* release : {"5116", "5204", "5302"})
      if (last.find(release) != std::string::npos) kind.clear();
  }
  look.Close();

  Query update(database);
  update.SetSQL("Update `EDIBase` Set `RCVDateTime` = :iRCVTime,");
  // The column and its parameter come and go together, so this test must match the one at the
  // binding below.
  if (!kind.empty()) update.AddSQL("  `LastMsg` = :iLastMsg,");
  update.AddSQL("  `IsXMLEDI` = 'Y', `Status` = 'CT'");
  update.AddSQL("Where (`DeclNo` = :iDeclNo)");
  // Replies may be read out of order: one from 09:00 read after one from 10:00 changes nothing
  // here. The Null test admits rows that have no reply time yet.
  update.AddSQL(" and ((`RCVDateTime` < :iRCVTime) or (`RCVDateTime` is Null))");
  update.ParamByName("iRCVTime").SetValue(SQLDateTimeValue(replyTime));
  if (!kind.empty()) update.ParamByName("iLastMsg").SetAsString(kind);
  update.ParamByName("iDeclNo").SetAsString(declNo);
  ExecIgnoringFailure(update);

  // The byte count stands apart from the time condition above, so a first receipt adds its size
  // even when a later reply is already recorded.
  if (firstReceipt && TableHasColumn(database, "EDIBase", "RCVBytes")) {
    Query zero(database);
    // Null plus a number stays Null in SQL, so the column is set to 0 first: Null becomes 0, and a
    // 1200-byte file then makes it 1200.
    zero.SetSQL("Update `EDIBase` Set `RCVBytes` = 0 Where (`DeclNo` = :iDeclNo) and (`RCVBytes` is Null)");
    zero.ParamByName("iDeclNo").SetAsString(declNo);
    ExecIgnoringFailure(zero);
    Query add(database);
    add.SetSQL("Update `EDIBase` Set `RCVBytes` = `RCVBytes` + :iBytes Where `DeclNo` = :iDeclNo");
    // A negative size counts as 0, so the total cannot shrink.
    add.ParamByName("iBytes").SetAsInteger(std::max<std::int64_t>(0, FileByteSize(replyFile)));
    add.ParamByName("iDeclNo").SetAsString(declNo);
    ExecIgnoringFailure(add);
  }
  if (TableHasColumn(database, "EDIBase", "LastRCVTime")) {
    // This is the time of day at which the reply is read, not the reply's own time, and it is set
    // even for an older reply.
    const TDateTime now = Now();
    Query clock(database);
    clock.SetSQL("Update `EDIBase` Set `LastRCVTime` = :iLastRCV Where `DeclNo` = :iDeclNo");
    clock.ParamByName("iLastRCV").SetValue(SQLTimeValue(now - std::floor(now)));
    clock.ParamByName("iDeclNo").SetAsString(declNo);
    ExecIgnoringFailure(clock);
  }
}

void MarkDeclarationReplied(const std::string& database, const std::string& declNo,
                            const std::string& replyFile, bool firstReceipt, TDateTime replyTime,
                            const std::string& lastMsg) {
  // The row must exist before RecordReplyInEDIBase runs, since an update without a matching row
  // changes nothing. The empty type lets EnsureEDIBaseRow derive it from the kinds.
  const RegistryKinds kinds = LookUpFileMgrKinds(database, declNo);
  EnsureEDIBaseRow(database, declNo, {}, kinds.IEType, kinds.SeaAir);
  RecordReplyInEDIBase(database, declNo, replyFile, firstReceipt, replyTime, lastMsg);
}

void SetX000BaseResult(const std::string& database, const std::string& msgId, const std::string& xMode,
                       const std::string& result) {
  // A message without a row of that kind is left as it is: the update matches nothing and no row
  // is added.
  Query query(database);
  query.SetSQL("Update `X000Base` Set `Result` = :iResult Where (`MsgID` = :iMsgID) and (`XMode` = :iXMode)");
  query.ParamByName("iResult").SetAsString(result);
  query.ParamByName("iMsgID").SetAsString(msgId);
  query.ParamByName("iXMode").SetAsString(xMode);
  ExecIgnoringFailure(query);
}

void SetX000BaseColumn(const std::string& database, const std::string& column, const std::string& msgId,
                       const std::string& xMode, const std::string& value) {
  const std::shared_ptr<Database> db = FindDatabase(database);
  const TableInfo& table = db->Describe("X000Base");
  // The name is looked up in the table's own description, and the spelling found there goes into
  // the statement.
  const int index = table.FieldIndex(column);
  if (index < 0) return;
  Query query(database);
  query.SetSQL("Update `X000Base` Set `" + table.Fields[index].Name +
               "` = :iValue Where (`MsgID` = :iMsgID)");
  if (xMode != "????") query.AddSQL("  and (`XMode` = :iXMode)");
  // Rows with Result "Y" or "YY" keep their description when the new text contains "(NX90". A Null
  // result is admitted by name, because <> alone would drop it.
  if (SameName(column, "Description") && value.find("(NX90") != std::string::npos)
    query.AddSQL("  and ((`Result` is Null) or ((`Result` <> 'Y') and (`Result` <> 'YY')))");
  query.ParamByName("iValue").SetAsString(value);
  query.ParamByName("iMsgID").SetAsString(msgId);
  if (xMode != "????") query.ParamByName("iXMode").SetAsString(xMode);
  ExecIgnoringFailure(query);
}

bool FindX000BaseDataFile(const std::string& database, const std::string& column, const std::string& value,
                          std::string& folder, std::string& name, int* rows) {
  // The outputs are cleared first, so an early return cannot leave values of an earlier search in
  // them.
  folder.clear();
  name.clear();
  if (rows) *rows = 0;
  const TableInfo& table = FindDatabase(database)->Describe("X000Base");
  const int index = table.FieldIndex(column);
  if (index < 0) return false;
  Query query(database);
  query.SetSQL("Select `DBDFilePath`, `DBDFileName` From `X000Base` Where `" + table.Fields[index].Name +
               "` = :iValue");
  query.ParamByName("iValue").SetAsString(value);
  query.Open();
  // Set before the test for a single row, so that a caller who gets false can still tell no row
  // from several.
  if (rows) *rows = query.RecordCount();
  if (query.RecordCount() != 1) return false;
  query.First();
  folder = query.FieldByName("DBDFilePath").AsString();
  name = query.FieldByName("DBDFileName").AsString();
  // When one of the two is empty, the other may still be filled, so callers must go by the return
  // value and not by the strings.
  return !folder.empty() && !name.empty();
}

bool WriteReplyFields(const std::string& msgId, int checkField, const std::string& folder,
                      const std::string& name, const std::vector<ReplyFieldValue>& values) {
  // The destructor clears the flag even when an exception leaves the function. It sets false
  // rather than the former value, so these brackets must not be nested.
  struct WriteBackMode {
    WriteBackMode() { Global.ReplyWriteBackMode = true; }
    ~WriteBackMode() { Global.ReplyWriteBackMode = false; }
  } mode;
  // The file open in the editors takes the values into its own tables
  // without a check and is saved whole when the bracket closes; any other
  // file is opened only while its check field holds the message ID.
  std::string work;
  OpenDBDFilePath(checkField, msgId, folder, name, work);
  // An empty work path means the file was not opened for writing. True therefore means that the
  // file was opened, even if no entry had a usable field number.
  const bool written = !work.empty();
  if (written)
    for (const ReplyFieldValue& value : values)
      if (value.FieldNo > 0) WriteEntryFieldIn(work, value.FieldNo, value.Value);
  // The closing call is made in either case. The mode object is destroyed after it, so the flag
  // still holds while the file is saved.
  CloseDBDFilePath(work, folder, name, false, true);
  return written;
}

void SaveReplyField(const std::string& folder, const std::string& name, int fieldNo,
                    const std::string& value) {
  // Same bracket as in WriteReplyFields, here around a single save; the flag falls again when the
  // function ends.
  struct WriteBackMode {
    WriteBackMode() { Global.ReplyWriteBackMode = true; }
    ~WriteBackMode() { Global.ReplyWriteBackMode = false; }
  } mode;
  SaveDataToVYRDBD(fieldNo, folder, name, {}, value, false, true);
}

bool NeedsEarlyTimeRewrite(TDateTime time) {
  // Times are fractions of a day, so 1.0 / 24 is one hour: 00:30 is about 0.021 and qualifies,
  // 01:30 is 0.0625 and does not. Midnight itself, 0, qualifies too.
  return Global.DatabaseMode == 1 && time - std::floor(time) < 1.0 / 24;
}

void RewriteReplyTimeBySNo(const std::string& database, const std::string& table, const std::string& column,
                           TDateTime time, const std::string& xmlType, const std::string& sno,
                           const std::string& msgId) {
  // The serial number already singles out one reading of the message, so neither send time nor SEQ
  // is needed here.
  RunTimeRewrite(database, table, column, time,
                 "(`MsgID` = :iMsgID) and (`SNo` = :iSNo) and (`XMLType` = :iXMLType)", [&](Query& query) {
                   query.ParamByName("iMsgID").SetAsString(msgId);
                   query.ParamByName("iSNo").SetAsString(sno);
                   query.ParamByName("iXMLType").SetAsString(xmlType);
                 });
}

void RewriteReplyTimeByMsgID(const std::string& database, const std::string& table, const std::string& column,
                             int seq, TDateTime time, TDateTime sendDateTime, const std::string& xmlType,
                             const std::string& msgId) {
  RewriteReplyTimeByKey(database, table, column, "MsgID", msgId, seq, time, sendDateTime, xmlType);
}

void RewriteReplyTimeByDeclNo(const std::string& database, const std::string& table,
                              const std::string& column, int seq, TDateTime time, TDateTime sendDateTime,
                              const std::string& xmlType, const std::string& declNo) {
  RewriteReplyTimeByKey(database, table, column, "DeclNo", declNo, seq, time, sendDateTime, xmlType);
}

void RewriteX000BaseTime(const std::string& database, const std::string& column, const std::string& msgId,
                         TDateTime time) {
  // The message ID is the only condition, so the message's rows of every kind get the same time.
  RunTimeRewrite(database, "X000Base", column, time, "(`MsgID` = :iMsgID)",
                 [&](Query& query) { query.ParamByName("iMsgID").SetAsString(msgId); });
}

bool MoveReplyFile(const std::string& replyFile, const std::string& target) {
  const std::string folder = FolderOfPath(replyFile);
  const std::string targetFolder = FolderOfPath(target);
  // Only the folders are compared, without regard to case, so a target with another name in the
  // same folder causes no renaming. The second byte of a Big5 character can equal an ASCII letter,
  // which is why a Big5 routine does the folding.
  if (Big5UpperCase(folder) == Big5UpperCase(targetFolder)) return true;
  const AtomicWriteResult moved = MoveFileAtomically(replyFile, target);
  if (moved.Ok) return true;
  // The warning looks for the cause after the failure: a missing target folder first, then, with
  // the reply still there, both folders, and otherwise a missing source file.
  std::string text = NameOfPath(target) + " 拷貝失敗 !"_b5 + "\r\n";
  if (!FolderExists(targetFolder))
    text += targetFolder + " 資料夾不存在 !"_b5;
  else if (LocalFileExists(replyFile))
    text += "來源資料夾："_b5 + folder + "\r\n" + "目的資料夾："_b5 + targetFolder;
  else
    text += replyFile + " 來源檔不存在 !"_b5;
  // The error text arrives as UTF-8, while the rest of the message is Big5, so it is converted
  // before being joined.
  text += "\r\n" + Utf8ToBig5(moved.Error);
  ShowMessageBox(text, mtWarning, mbOK);
  return false;
}

std::string DatedReplyTarget(const std::string& replyFile) {
  // Only the file's name is passed on; its present folder has no influence on the target.
  return GetXMLEDIInputFilePath(NameOfPath(replyFile), true);
}

std::string AddCurrentAccountToCaption(const std::string& caption) {
  std::string result = caption;
  // The marker is the beginning of the suffix added below, so a repeated call replaces the old
  // account instead of adding a second one. Everything from the marker on is cut, and both
  // wordings must keep the same beginning after LocalizeWording.
  const std::string marker = LocalizeWording("(目前"_b5);
  if (const std::size_t at = Big5Find(result, marker); at != std::string::npos) result.erase(at);
  std::string account = Trim(ReadSystemINI("System", "XMLEDIAccount"));
  if (account.empty()) account = LocalizeWording("尚未設定"_b5);
  return result + LocalizeWording("(目前使用帳號："_b5) + account + ")";
}

void InstallReplyReaderServices() {
  // The lambda passes its arguments straight through, so a call by way of the hook obeys the same
  // NeedsEarlyTimeRewrite condition as a direct one.
  InstallHook(&SendRecordHooks::RewriteX000BaseTime,
              [](const std::string& database, const std::string& column, const std::string& msgId,
                 double time) { RewriteX000BaseTime(database, column, msgId, time); });
}

}  // namespace vyr
