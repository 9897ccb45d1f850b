/*
 * Reads reply files of the single window into database tables, one reader for each family of
 * replies. ReadSingleWindowReply picks the reader by kind; the reader walks the XML into local
 * variables first and touches no table for a document without a Declaration. It then hands a store
 * step, and for some kinds a write-back step, to StoreReplyAndFile, which runs the store in one
 * transaction and moves the file afterwards. Both steps capture the reader's locals by reference,
 * which works because they run before the reader returns.
 */
#include "edi/singlewindow/replies/SingleWindowReaders.h"

#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/dates/DateFormats.h"
#include "common/messages/SingleWindowCodes.h"
#include "common/text/NumberTexts.h"
#include "edi/singlewindow/replies/ReplyLog.h"
#include "edi/singlewindow/replies/ReplyXml.h"
#include "edi/singlewindow/sender/ReplyFolders.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Header fields the certificate reply writes back.
constexpr int kCertificateMsgIDField = 15700;
constexpr int kCertificateNoField = 15728;
// Shared by two readers: the NX102 reply writes its process number here, and so does an NX901
// notice from an NX101 office or from an NX201 office whose application type is not 0 to 3.
constexpr int kCertificateProcessField = 15729;
constexpr int kCertificateStatementField = 15772;
// The quarantine reply's process number.
constexpr int kQuarantineProcessField = 15454;

// The replies with goods items: inspection (three variants), quarantine,
// food.
struct ItemReplyKind {
  // Compared with the whole kind text; the same text is stored as the row's XMLType.
  const char* Kind;
  const char* Tables;  // DX302 ...: its 1st, 2nd and 3rd table
  // The code under which the sent message is logged and its result set; RXMode is the code of the
  // answer logged against it.
  const char* XMode;
  const char* RXMode;
  // The NameCode values that set the sent message's result to "Y". A kind with a single such value
  // fills the second place with nullptr, which has to be tested before comparing.
  const char* Approvals[2];
};
// NX302, 302DN and 302AX share the DX302 tables and differ in their log codes, so their rows are
// told apart by XMLType. NX402 is approved by "YY" alone, where the inspection kinds take "Y" or
// "1".
constexpr ItemReplyKind kItemReplyKinds[] = {
    {"NX302", "DX302", "N301", "N302", {"Y", "1"}},     {"302DN", "DX302", "N3DN", "D302", {"Y", "1"}},
    {"302AX", "DX302", "N3AX", "A302", {"Y", "1"}},     {"NX402", "DX402", "N401", "N402", {"YY", nullptr}},
    {"NX602", "DX602", "N601", "N602", {"Y", nullptr}},
};

// The message-ID field of a quarantine application.
constexpr int kQuarantineMsgIDField = 15438;

// The office types whose notices answer a sent permit message.
constexpr const char* kPermitOfficeTypes[] = {"NX101", "NX201", "NX301", "NX3AX", "NX401", "NX601", "NX603"};

// Header fields the permit reply writes back.
constexpr int kPermitMsgIDField = 15118;
constexpr int kPermitNoField = 15108;
constexpr int kPermitProcessField = 15110;
constexpr int kPermitJointField = 15112;
constexpr int kPermitValidityField = 15115;
constexpr int kPermitIssuedField = 15113;

using ReplyRow = std::vector<std::pair<const char*, Variant>>;

// Appends one row, setting the columns the table has: an older table
// without an optional column still gets the row. A row the database refuses
// (a duplicate key, a value it will not take) is left out and the reading
// goes on with its next row; a missing table still ends the reading.
void AppendReplyRow(const std::string& database, const std::string& table, const ReplyRow& row) {
  const std::shared_ptr<Database> db = FindDatabase(database);
  // Describe stays outside the try below, which is what lets a missing table end the reading while
  // a refused row does not.
  const TableInfo& info = db->Describe(table);
  std::string columns, values;
  std::vector<std::pair<std::string, const Variant*>> bound;
  for (const auto& [column, value] : row) {
    if (info.FieldIndex(column) < 0) continue;
    // Numbered by the columns accepted so far, not by the position in the row: if the second of
    // three columns is absent from the table, the other two still become p0 and p1.
    const std::string param = "p" + std::to_string(bound.size());
    columns += (columns.empty() ? "`" : ", `") + std::string(column) + "`";
    values += (values.empty() ? ":" : ", :") + param;
    // Keeps the address of the value inside row instead of a copy; row is the caller's and
    // outlives the insert.
    bound.emplace_back(param, &value);
  }
  Query insert(database);
  insert.SetSQL("Insert Into `" + info.Name + "` (" + columns + ")");
  insert.AddSQL("Values (" + values + ")");
  for (const auto& [param, value] : bound) insert.ParamByName(param).SetValue(*value);
  // Only the execution is guarded, and the error is dropped without a message, so the caller
  // cannot tell a refused row from a stored one.
  try {
    insert.ExecSQL();
  } catch (const DbError&) {
  }
}

// The head columns every reply table carries.
void AddHeadColumns(ReplyRow& row, const std::string& xmlType, const ReplyDateTime& issue,
                    const std::string& replyFile) {
  // A column listed here that a table does not have is skipped by AppendReplyRow, so one list
  // serves all the reply tables.
  row.emplace_back("XMLType", Variant(xmlType));
  row.emplace_back("IssueDate", ReplyDateValue(issue.Date));
  row.emplace_back("IssueTime", ReplyTimeValue(issue.Time));
  row.emplace_back("OPName", Variant(Global.OPName));
  row.emplace_back("XMLFileName", Variant(NameOfPath(replyFile)));
  // The moment of this reading, which differs from the reply time used in the keys when a file is
  // read late or read again.
  row.emplace_back("LastRCVTime", Variant::DateTime(Now()));
}

// The SEQ of a declaration- or message-keyed reading: one more than the
// readings of that key and reply time.
int NextReplySeq(const std::string& database, const std::string& table, const char* keyColumn,
                 const std::string& key, TDateTime replyTime) {
  Query query(database);
  // Table and column names cannot be bound as parameters, so they are joined into the text; the
  // callers build them from constants. The key, which comes from the reply, is bound.
  query.SetSQL("Select Count(*) as `Cnt` From `" + table + "`");
  query.AddSQL("Where (`" + std::string(keyColumn) + "` = :iKey) and (`SendDateTime` = :iSend)");
  query.ParamByName("iKey").SetAsString(key);
  query.ParamByName("iSend").SetAsDateTime(replyTime);
  query.Open();
  // With no row for the key and time this gives 1, with two rows 3. It has to be called before the
  // head row is appended, or the reading would count itself. The match on SendDateTime relies on
  // reply times being cut to whole seconds.
  return static_cast<int>(query.FieldByName("Cnt").AsInteger()) + 1;
}

bool TableThere(const std::string& database, const std::string& table) {
  return FindDatabase(database)->TableExists(table);
}

// A notice whose table is missing is not read: it stays for the reading
// after the table is made, and the error names the table.
bool NoticeTablesThere(const std::string& database, const std::vector<std::pair<std::string, bool>>& tables,
                       ReplyReadResult& result) {
  // A table is asked for only when the notice has the key that leads to it, so a notice without a
  // declaration number is not held back by a missing declaration table. The first missing table
  // ends the check.
  for (const auto& [table, needed] : tables)
    if (needed && !TableThere(database, table)) {
      result.Error = table + " 資料表不存在"_b5;
      return false;
    }
  return true;
}

bool OpenReply(ReplyXml& xml, const std::string& replyFile, ReplyReadResult& result) {
  if (xml.Open(replyFile, result.Error)) return true;
  // The reason from the parser is the only sign of a damaged document. Broken must be set from it
  // before the next line fills Error for a file that is missing or could not be read, since those
  // cases are not Broken.
  result.Broken = !result.Error.empty();
  if (result.Error.empty()) result.Error = replyFile + " 無法讀取"_b5;
  return false;
}

ReplyReadResult NoDeclaration(const std::string& replyFile) {
  // Returned before anything is stored, so the file stays where it is.
  return {false, NameOfPath(replyFile) + " 沒有 Declaration"_b5};
}

// Reads the sub-element's value when the element is there.
std::string ValueIn(ReplyXml& xml, const char* element, const char* name) {
  // A missing element and an element without the value both give an empty text, and the cursor
  // ends where it began in either case.
  if (!xml.Enter(element)) return {};
  std::string value = xml.Value(name);
  xml.Leave();
  return value;
}

// The declaration's application: its type, agent and applicant.
struct ReplyApplication {
  // Members stay empty when tw_Application or the element below it is missing. Readers bind
  // references to them, so the object has to live as long as the store step.
  std::string AppCode, AgentID, AppID;
};
ReplyApplication ReadApplication(ReplyXml& xml) {
  ReplyApplication application;
  if (xml.Enter("tw_Application")) {
    application.AppCode = xml.Value("tw_TypeCode");
    application.AgentID = ValueIn(xml, "Agent", "ID");
    application.AppID = ValueIn(xml, "tw_Applicant", "tw_ID");
    xml.Leave();
  }
  return application;
}

// The agent's box: its ID followed by the sub-box.
std::string AgentBoxNo(ReplyXml& xml) {
  if (!xml.Enter("Agent")) return {};
  // An ID "123" with the sub-box "A" gives "123A"; without a sub-box the ID stands alone.
  std::string boxNo = xml.Value("ID") + xml.Value("tw_SubBoxID");
  xml.Leave();
  return boxNo;
}

// Only names the program itself gives its sent files.
bool PlainFileNamePart(const std::string& text) {
  // The parts come from the reply and become a path, so a dot, slash or space refuses the whole
  // text. An empty part is refused too, which covers a reply without a message ID.
  if (text.empty()) return false;
  for (const char c : text)
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
      return false;
  return true;
}

// The declaration number of a sent customs declaration: the first <ID> of
// lines 3 to 8 of the sent file, when it has 14 characters.
std::string DeclNoFromSentFile(const std::string& typeCode, const std::string& msgId) {
  if (!PlainFileNamePart(typeCode) || !PlainFileNamePart(msgId)) return {};
  const std::string path = GetXMLEDIOutputFilePath(typeCode + "." + msgId, false);
  // A file that does not open needs no test of its own: getline fails at once and the number stays
  // empty.
  std::ifstream file(ToFsPath(path), std::ios::binary);
  std::string line;
  for (int number = 1; number <= 8 && std::getline(file, line); ++number) {
    if (number < 3) continue;
    const std::string trimmed = Trim(line);
    const std::size_t open = trimmed.find("<ID>");
    if (open == std::string::npos) continue;
    const std::size_t close = trimmed.find("</ID>", open);
    if (close == std::string::npos) continue;
    // The 4 is the length of "<ID>". For "<ID>AB123456789012</ID>" open is 0 and close is 18,
    // which leaves 14 characters.
    const std::string id = trimmed.substr(open + 4, close - open - 4);
    // The first complete <ID> decides: with any other length the search ends empty and does not go
    // on to later lines.
    return id.size() == 14 ? id : std::string();
  }
  return {};
}

}  // namespace

// Runs the last part of every reading in a fixed order: the rows, then the move of the file and
// the write-back, in the order fileFirst chooses. store must draw its numbers and write its rows
// inside the transaction. writeBack may be empty and runs outside the transaction, so a failure
// there cannot undo the rows.
ReplyReadResult StoreReplyAndFile(const ReplyReading& reading, const std::string& replyFile,
                                  const std::function<void()>& store, const std::function<void()>& writeBack,
                                  bool fileFirst) {
  ReplyReadResult result;
  try {
    FindDatabase(reading.Database)->RunInTransaction(store);
  } catch (const DbError& error) {
    // The rows are rolled back together and the file is not moved, so the same reply can be read
    // again. Exceptions of other types pass through to the caller.
    result.Error = error.what();
    return result;
  }
  // Set once the rows are committed. A failed move further down reports an error but leaves Read
  // true, because the data is already in the tables.
  result.Read = true;
  if (writeBack && !fileFirst) writeBack();
  // The caller's own filing rule wins; without one the file goes to the dated target.
  const std::string target =
      reading.FilingTarget ? reading.FilingTarget(replyFile) : DatedReplyTarget(replyFile);
  if (!MoveReplyFile(replyFile, target)) result.Error = NameOfPath(replyFile) + " 未歸檔"_b5;
  if (writeBack && fileFirst) writeBack();
  return result;
}

bool ReplyWriteBackSwitchOn() { return GetFieldDefNo("FI58").FieldNo >= 100; }

ReplyReadResult ReadSingleWindowReply(const std::string& kind, const ReplyReading& reading,
                                      const std::string& replyFile) {
  if (kind == "NX102") return ReadNX102Reply(reading, replyFile);
  if (kind == "NX202") return ReadNX202Reply(reading, replyFile);
  // Any kind in the item table goes to the shared reader, so a new row there is routed without a
  // change here.
  for (const ItemReplyKind& itemKind : kItemReplyKinds)
    if (kind == itemKind.Kind) return ReadItemReply(kind, reading, replyFile);
  if (kind == "NX901") return ReadNX901Reply(reading, replyFile);
  if (kind == "NX902") return ReadNX902Reply(reading, replyFile);
  if (kind == "NX903") return ReadNX903Reply(reading, replyFile);
  return {false, kind + " 無讀取程序"_b5};
}

// Reads a certificate reply in two stages: the children of the root first, then those of
// Declaration, which is entered and not left because nothing outside it is needed afterwards. The
// receive time, not the issue time, is the reply time here.
ReplyReadResult ReadNX102Reply(const ReplyReading& reading, const std::string& replyFile) {
  ReplyReadResult result;
  ReplyXml xml;
  if (!OpenReply(xml, replyFile, result)) return result;
  const TDateTime replyTime = xml.ReceiveTime();
  std::string stateCode, processNo, validateCode, nameCode;
  // This element belongs to the root. Declaration has one of the same name that holds the content;
  // lookups see direct children only, so the level of the cursor decides which of the two is read.
  if (xml.Enter("AdditionalInformation")) {
    stateCode = xml.Value("StatementCode");
    processNo = xml.Value("tw_ProcessNumber");
    xml.Leave();
  }
  validateCode = ValueIn(xml, "Error", "ValidateCode");
  nameCode = ValueIn(xml, "Status", "NameCode");
  if (!xml.Enter("Declaration")) return NoDeclaration(replyFile);
  const ReplyDateTime issue = SplitReplyDateTime(xml.Value("IssueDateTime"));
  std::string content1, content2;
  if (xml.Enter("AdditionalInformation")) {
    SplitReplyContent(xml.Value("Content"), content1, content2);
    xml.Leave();
  }
  const std::string office = ValueIn(xml, "ContactOffice", "tw_Name");
  std::string documentId;
  if (xml.Enter("GoodsShipment")) {
    documentId = ValueIn(xml, "AdditionalDocument", "ID");
    xml.Leave();
  }
  const std::string msgId = ValueIn(xml, "PreviousDocument", "tw_FunctionalReferenceID");
  const std::string appCode = ValueIn(xml, "tw_Application", "tw_TypeCode");

  const std::string& db = reading.Database;
  auto store = [&] {
    // Drawn inside the transaction, so the number and the row that uses it stand or fall together.
    const std::string sno = DrawReplySNo(db, "DX1021st", msgId, replyTime);
    ReplyRow row = {{"MsgID", Variant(msgId)},
                    {"SNo", Variant(sno)},
                    {"StateCode", Variant(stateCode)},
                    {"ProcessNo", Variant(processNo)},
                    {"ValidateCode", Variant(validateCode)},
                    {"NameCode", Variant(nameCode)},
                    {"Content1", Variant(content1)},
                    {"Content2", Variant(content2)},
                    {"ContactOffice", Variant(office)},
                    {"DocumentID", Variant(documentId)},
                    {"AppCode", Variant(appCode)}};
    AddHeadColumns(row, "NX102", issue, replyFile);
    AppendReplyRow(db, "DX1021st", row);
    // Takes the sno and msgId the row was just appended under, so it has to follow the insert.
    RewriteReplyTimeBySNo(db, "DX1021st", "IssueTime", issue.Time, "NX102", sno, msgId);
    LogReplyInX000Base(db, msgId, "N101", "N102", {}, replyTime, sno);
    // Only a value that came with the reply is set; a reply without a document number leaves the
    // logged description as it is. The same goes for the process number below.
    if (!documentId.empty()) SetX000BaseColumn(db, "Description", msgId, "N101", documentId);
    if (!processNo.empty()) SetX000BaseColumn(db, "ProcessNo", msgId, "N101", processNo);
    if (nameCode == "Y") SetX000BaseResult(db, msgId, "N101", "Y");
  };
  auto writeBack = [&] {
    std::string folder, name;
    // The write-back needs the caller's consent, a message ID and a data file logged under that
    // ID. FindX000BaseDataFile fills folder and name, so it is tested last.
    if (!reading.WriteBack || msgId.empty() || !FindX000BaseDataFile(db, "MsgID", msgId, folder, name))
      return;
    std::vector<ReplyFieldValue> values;
    // Empty values are left out, so a reply that carries only a state code does not blank a number
    // written earlier.
    for (const auto& [field, value] :
         {std::pair{kCertificateNoField, documentId}, std::pair{kCertificateProcessField, processNo},
          std::pair{kCertificateStatementField, stateCode}})
      if (!value.empty()) values.push_back({field, value});
    WriteReplyFields(msgId, kCertificateMsgIDField, folder, name, values);
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

// Reads a permit reply. The root's IssueDateTime is the permit's own date and goes to IssuedDate,
// while the one under Declaration goes to IssueDate and IssueTime, so the two must be read with
// the cursor at their own level.
ReplyReadResult ReadNX202Reply(const ReplyReading& reading, const std::string& replyFile) {
  ReplyReadResult result;
  ReplyXml xml;
  if (!OpenReply(xml, replyFile, result)) return result;
  // The permit's issue date keyed with the receive time's time of day.
  const TDateTime issuedDate = WholeReplyDate(xml.Value("IssueDateTime"));
  const TDateTime received = xml.ReceiveTime();
  // Issued on 31 January and received on 1 February at 09:15:00 gives 31 January 09:15:00. An
  // issue text with a "T" reads as 0, and the receive time is then used whole.
  const TDateTime replyTime = issuedDate != 0 ? issuedDate + (received - std::floor(received)) : received;
  std::string addDoc, content1, content2, addCode, processNo;
  TDateTime lpcoDate = 0;
  if (xml.Enter("AdditionalDocument")) {
    addDoc = xml.Value("ID");
    lpcoDate = WholeReplyDate(xml.Value("LPCOExpirationDateTime"));
    xml.Leave();
  }
  if (xml.Enter("AdditionalInformation")) {
    SplitReplyContent(xml.Value("Content"), content1, content2);
    addCode = xml.Value("StatementCode");
    processNo = xml.Value("tw_ProcessNumber");
    xml.Leave();
  }
  const std::string nameCode = ValueIn(xml, "Status", "NameCode");
  if (!xml.Enter("Declaration")) return NoDeclaration(replyFile);
  const std::string funCode = xml.Value("FunctionCode");
  const ReplyDateTime issue = SplitReplyDateTime(xml.Value("IssueDateTime"));
  TDateTime exitDate = 0;
  if (xml.Enter("GoodsShipment")) {
    exitDate = WholeReplyDate(xml.Value("ExitDateTime"));
    xml.Leave();
  }
  const std::string msgId = ValueIn(xml, "PreviousDocument", "tw_FunctionalReferenceID");
  const std::string addDeclId = ValueIn(xml, "tw_AdditionalDeclaration", "tw_ID");
  const ReplyApplication application = ReadApplication(xml);
  // Names for the members of application, not copies; store captures them, and application lives
  // until the function returns.
  const std::string &appCode = application.AppCode, &agentId = application.AgentID,
                    &appId = application.AppID;

  const std::string& db = reading.Database;
  auto store = [&] {
    const std::string sno = DrawReplySNo(db, "DX2021st", msgId, replyTime);
    ReplyRow row = {{"MsgID", Variant(msgId)},
                    {"SNo", Variant(sno)},
                    {"IssuedDate", ReplyDateValue(issuedDate)},
                    {"AddDOC", Variant(addDoc)},
                    {"LPCODate", ReplyDateValue(lpcoDate)},
                    {"Content1", Variant(content1)},
                    {"Content2", Variant(content2)},
                    {"AddCode", Variant(addCode)},
                    {"ProcessNo", Variant(processNo)},
                    {"NameCode", Variant(nameCode)},
                    {"FunCode", Variant(funCode)},
                    {"ExitDate", ReplyDateValue(exitDate)},
                    {"AddDeclID", Variant(addDeclId)},
                    {"AppCode", Variant(appCode)},
                    {"AgentID", Variant(agentId)},
                    {"AppID", Variant(appId)}};
    AddHeadColumns(row, "NX202", issue, replyFile);
    AppendReplyRow(db, "DX2021st", row);
    RewriteReplyTimeBySNo(db, "DX2021st", "IssueTime", issue.Time, "NX202", sno, msgId);
    LogReplyInX000Base(db, msgId, "N201", "N202", {}, replyTime, sno);
    if (!addDoc.empty()) SetX000BaseColumn(db, "Description", msgId, "N201", addDoc);
    // Approval is "0" in this reply, unlike the "Y" of NX102, so the two tests cannot be shared.
    if (nameCode == "0") SetX000BaseResult(db, msgId, "N201", "Y");
  };
  auto writeBack = [&] {
    std::string folder, name;
    if (!reading.WriteBack || msgId.empty() || !FindX000BaseDataFile(db, "MsgID", msgId, folder, name))
      return;
    std::vector<ReplyFieldValue> values;
    for (const auto& [field, value] :
         {std::pair{kPermitNoField, addDoc}, std::pair{kPermitProcessField, processNo},
          std::pair{kPermitJointField, addDeclId}})
      if (!value.empty()) values.push_back({field, value});
    // A date of 0 means the element was missing or did not read, and the field in the data file is
    // then left alone.
    if (lpcoDate > 0) values.push_back({kPermitValidityField, FormatDateTimeGeneral("yyyy/mm/dd", lpcoDate)});
    if (issuedDate > 0)
      values.push_back({kPermitIssuedField, FormatDateTimeGeneral("yyyy/mm/dd", issuedDate)});
    WriteReplyFields(msgId, kPermitMsgIDField, folder, name, values);
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

// Reads the five kinds with goods items through one walk, with the table row supplying table
// names, log codes and approval values. The quarantine kind NX402 differs in several places: it
// has extra head columns, keeps its content under the errors instead of the items, and is the only
// one here that writes back.
ReplyReadResult ReadItemReply(const std::string& kind, const ReplyReading& reading,
                              const std::string& replyFile) {
  const ItemReplyKind* found = nullptr;
  for (const ItemReplyKind& itemKind : kItemReplyKinds)
    if (kind == itemKind.Kind) found = &itemKind;
  if (!found) return {false, kind + " 無讀取程序"_b5};
  const ItemReplyKind& spec = *found;
  const bool quarantine = kind == "NX402";
  ReplyReadResult result;
  ReplyXml xml;
  if (!OpenReply(xml, replyFile, result)) return result;
  const std::string funCode = xml.Value("FunctionCode");
  const ReplyDateTime issue = SplitReplyDateTime(xml.Value("IssueDateTime"));
  // The issue date leads, so a reply read twice gets the same time when it carries both date and
  // time, and SEQ then tells the two readings apart.
  const TDateTime replyTime = ReplyTimeOf(issue, xml.ReceiveTime());
  std::string noticeNo, processNo, contactId;
  // Only 302DN has the number, but the NoticeNo column is set for the other non-quarantine kinds
  // as well, with an empty text.
  if (kind == "302DN") noticeNo = ValueIn(xml, "AdditionalInformation", "tw_NoticeNumber");
  if (quarantine) {
    processNo = ValueIn(xml, "AdditionalInformation", "tw_ProcessNumber");
    contactId = ValueIn(xml, "ContactOffice", "ID");
  }
  const std::string nameCode = ValueIn(xml, "Status", "NameCode");
  if (!xml.Enter("Declaration")) return NoDeclaration(replyFile);
  // For the other kinds the date stays 0, and their head row does not get the column at all.
  const TDateTime declDate = quarantine ? WholeReplyDate(xml.Value("AcceptanceDateTime")) : 0;
  const std::string declNo = xml.Value("ID");
  const std::string boxNo = AgentBoxNo(xml);
  // One shape for both lists: in items the ErrorCode stays empty, in errors it is filled and
  // ItemNo repeats the number of the item the error stands under.
  struct ItemLine {
    int ItemNo = 0;
    std::string ErrorCode, Content1, Content2;
  };
  std::vector<ItemLine> items, errors;
  std::string addDoc, splitId, arrival;
  if (xml.Enter("GoodsShipment")) {
    if (xml.Enter("AdditionalDocument")) {
      addDoc = xml.Value("ID");
      if (quarantine) splitId = xml.Value("tw_SplitID");
      xml.Leave();
    }
    if (quarantine && xml.Enter("Consignment")) {
      arrival = ValueIn(xml, "ArrivalTransportMeans", "TypeCode");
      xml.Leave();
    }
    // The visit runs with the goods item as the current element, so the lookups inside are
    // relative to that item. The inner ForEach puts the cursor back on the item when its errors
    // are done.
    xml.ForEach("GovernmentAgencyGoodsItem", [&] {
      ItemLine item;
      // A missing or non-numeric sequence gives 0, and the item is still kept.
      item.ItemNo = ReplySequence(xml.Value("SequenceNumeric"));
      if (!quarantine && xml.Enter("AdditionalInformation")) {
        SplitReplyContent(xml.Value("Content"), item.Content1, item.Content2);
        xml.Leave();
      }
      // Every item gets a line, with or without errors. An item with two errors therefore gives
      // one row in the 2nd table and two in the 3rd.
      items.push_back(item);
      xml.ForEach("Error", [&] {
        ItemLine error;
        error.ItemNo = item.ItemNo;
        error.ErrorCode = xml.Value("ValidationCode");
        if (quarantine && xml.Enter("AdditionalInformation")) {
          SplitReplyContent(xml.Value("Content"), error.Content1, error.Content2);
          xml.Leave();
        }
        errors.push_back(error);
      });
    });
    xml.Leave();
  }
  const std::string msgId = ValueIn(xml, "PreviousDocument", "tw_FunctionalReferenceID");
  std::string appCode, agentId, agentType;
  // Read by hand instead of with ReadApplication, because the agent's type code is needed too and
  // the applicant is not.
  if (xml.Enter("tw_Application")) {
    appCode = xml.Value("tw_TypeCode");
    if (xml.Enter("Agent")) {
      agentId = xml.Value("ID");
      agentType = xml.Value("tw_TypeCode");
      xml.Leave();
    }
    xml.Leave();
  }

  const std::string& db = reading.Database;
  const std::string tables = spec.Tables;
  auto store = [&] {
    const std::string sno = DrawReplySNo(db, tables + "1st", msgId, replyTime);
    // Counted before the head row goes in, so the first reading of this declaration and time gets
    // 1.
    const int seq = NextReplySeq(db, tables + "1st", "DeclNo", declNo, replyTime);
    // The same five columns open the rows of all three tables, which is what ties items and errors
    // to their head row.
    const ReplyRow keys = {{"MsgID", Variant(msgId)},
                           {"SNo", Variant(sno)},
                           {"DeclNo", Variant(declNo)},
                           {"SendDateTime", Variant::DateTime(replyTime)},
                           {"SEQ", Variant(seq)}};
    ReplyRow head = keys;
    head.insert(head.end(), {{"FunCode", Variant(funCode)},
                             {"NameCode", Variant(nameCode)},
                             {"BoxNo", Variant(boxNo)},
                             {"AddDOC", Variant(addDoc)},
                             {"AppCode", Variant(appCode)},
                             {"AgentID", Variant(agentId)},
                             {"AgentType", Variant(agentType)}});
    if (!quarantine) head.emplace_back("NoticeNo", Variant(noticeNo));
    if (quarantine)
      head.insert(head.end(), {{"ProcessNo", Variant(processNo)},
                               {"ContactID", Variant(contactId)},
                               {"DeclDate", ReplyDateValue(declDate)},
                               {"SplitID", Variant(splitId)},
                               {"Arrival", Variant(arrival)}});
    AddHeadColumns(head, kind, issue, replyFile);
    AppendReplyRow(db, tables + "1st", head);
    RewriteReplyTimeBySNo(db, tables + "1st", "IssueTime", issue.Time, kind, sno, msgId);
    // A declaration is marked only when the reply names one. seq == 1 tells the callee whether
    // this is the first reading for this declaration and time.
    if (!declNo.empty()) MarkDeclarationReplied(db, declNo, replyFile, seq == 1, replyTime, kind);
    for (const auto& [table, lines] :
         {std::pair{tables + "2nd", &items}, std::pair{tables + "3rd", &errors}}) {
      for (const ItemLine& line : *lines) {
        // A fresh copy of the keys for each line, so no line carries columns of the one before.
        // The ErrorCode of a plain item is empty, and a table without that column simply does not
        // get it.
        ReplyRow row = keys;
        row.insert(row.end(), {{"ItemNo", Variant(line.ItemNo)},
                               {"ErrorCode", Variant(line.ErrorCode)},
                               {"Content1", Variant(line.Content1)},
                               {"Content2", Variant(line.Content2)}});
        AppendReplyRow(db, table, row);
      }
    }
    LogReplyInX000Base(db, msgId, spec.XMode, spec.RXMode, declNo, replyTime, sno);
    // For NX302 a NameCode of "1" fails against "Y", matches the second value and sets the result
    // under N301; for NX402 the second place is nullptr and is skipped.
    for (const char* approval : spec.Approvals)
      if (approval && nameCode == approval) SetX000BaseResult(db, msgId, spec.XMode, "Y");
  };
  auto writeBack = [&] {
    std::string folder, name;
    // The cheap tests come first, so the lookup of the data file runs only for a quarantine reply
    // that has both a process number and a message ID.
    if (!quarantine || !reading.WriteBack || processNo.empty() || msgId.empty() ||
        !FindX000BaseDataFile(db, "MsgID", msgId, folder, name))
      return;
    WriteReplyFields(msgId, kQuarantineMsgIDField, folder, name, {{kQuarantineProcessField, processNo}});
  };
  return StoreReplyAndFile(reading, replyFile, store, writeBack);
}

namespace {

// The type of message the receiving office takes (VYR48); found is false
// for an office the table does not list.
std::string ReceivingOfficeType(const std::string& database, const std::string& office, bool& found) {
  // found keeps an office that is listed with an empty type apart from one that is not listed;
  // both return an empty text. Without the VYR48 table no office counts as listed.
  found = false;
  if (!TableThere(database, "VYR48")) return {};
  Query query(database);
  query.SetSQL("Select `Type` From `VYR48` Where `Code` = :iCode");
  query.ParamByName("iCode").SetAsString(office);
  query.Open();
  if (query.IsEmpty()) return {};
  found = true;
  query.First();
  return Trim(query.FieldByName("Type").AsString());
}

}  // namespace

// Reads a notice that answers either a sent message or a declaration. The type of the receiving
// office decides which: permit offices, and offices not listed, are stored by message ID in the
// DX901 tables, the others by declaration number in the DXN901 tables.
ReplyReadResult ReadNX901Reply(const ReplyReading& reading, const std::string& replyFile) {
  ReplyReadResult result;
  ReplyXml xml;
  if (!OpenReply(xml, replyFile, result)) return result;
  const ReplyDateTime issue = SplitReplyDateTime(xml.Value("IssueDateTime"));
  const TDateTime replyTime = ReplyTimeOf(issue, xml.ReceiveTime());
  std::string content1, content2;
  if (xml.Enter("AdditionalInformation")) {
    SplitReplyContent(xml.Value("Content"), content1, content2);
    xml.Leave();
  }
  const std::string contactId = ValueIn(xml, "ContactOffice", "ID");
  std::vector<std::string> statuses;
  // The root may carry several Status elements; each becomes a row of its own in the 2nd table, in
  // document order.
  xml.ForEach("Status", [&] { statuses.push_back(xml.Value("NameCode")); });
  if (!xml.Enter("Declaration")) return NoDeclaration(replyFile);
  const ReplyDateTime accept = SplitReplyDateTime(xml.Value("AcceptanceDateTime"));
  const std::string funCode = xml.Value("FunctionCode");
  const std::string declNo = xml.Value("ID");
  std::string processNo;
  if (xml.Enter("AdditionalInformation")) {
    // The declaration's content follows the notice's own lines.
    std::string content = xml.Value("Content");
    // Without content in the declaration the notice's own two lines stay as they were split above.
    if (!content.empty()) {
      if (content.front() == ',') content.erase(0, 1);
      // The empty test is needed because a content of a single comma is gone after the line above,
      // and back() on an empty string is undefined.
      if (!content.empty() && content.back() == ',') content.pop_back();
      // With "A" and "B" from the notice and ",C," from the declaration the text becomes "A B C"
      // and is wrapped again as a whole, so anything past the second wrapped line is dropped.
      if (!content1.empty()) content = content1 + " " + (content2.empty() ? "" : content2 + " ") + content;
      SplitReplyContent(content, content1, content2);
    }
    processNo = xml.Value("tw_ProcessNumber");
    xml.Leave();
  }
  const std::string boxNo = AgentBoxNo(xml);
  struct ItemLine {
    int ItemNo = 0, DocItemNo = 0;
    std::string Content1, Content2;
  };
  struct ItemStatus {
    int ItemNo = 0, DocItemNo = 0;
    std::string NameCode;
  };
  std::vector<ItemLine> items;
  std::vector<ItemStatus> itemStatuses;
  std::string addDoc, remarks;
  if (xml.Enter("GoodsShipment")) {
    addDoc = ValueIn(xml, "AdditionalDocument", "ID");
    remarks = ValueIn(xml, "AdditionalInformation", "StatementDescription");
    xml.ForEach("GovernmentAgencyGoodsItem", [&] {
      ItemLine item;
      item.ItemNo = ReplySequence(xml.Value("SequenceNumeric"));
      // The sequence inside the item's document, kept beside the item's own number; 0 when the
      // item has no document.
      item.DocItemNo = ReplySequence(ValueIn(xml, "AdditionalDocument", "tw_SequenceNumeric"));
      if (xml.Enter("AdditionalInformation")) {
        SplitReplyContent(xml.Value("Content"), item.Content1, item.Content2);
        xml.Leave();
      }
      items.push_back(item);
      xml.ForEach("Status", [&] {
        // Item and document numbers are copied into each status, so the 4th table's rows can be
        // matched to the 3rd without relying on their order.
        itemStatuses.push_back({item.ItemNo, item.DocItemNo, xml.Value("NameCode")});
      });
    });
    xml.Leave();
  }
  const std::string msgId = ValueIn(xml, "PreviousDocument", "tw_FunctionalReferenceID");
  const std::string agencyId = ValueIn(xml, "ResponsibleGovernmentAgency", "ID");
  const ReplyApplication application = ReadApplication(xml);
  const std::string &appCode = application.AppCode, &agentId = application.AgentID,
                    &appId = application.AppID;

  const std::string& db = reading.Database;
  // An office the code table does not list is taken for a permit office.
  bool listed = false;
  const std::string officeType = ReceivingOfficeType(db, contactId, listed);
  bool permit = !listed;
  for (const char* type : kPermitOfficeTypes)
    if (officeType == type) permit = true;
  // At most one of the two is true, since they need opposite values of permit. The required table,
  // the database rows and the write-back all follow from them.
  const bool byMessage = permit && !msgId.empty();
  const bool byDeclaration = !permit && !declNo.empty();
  // Checked before the transaction and before the file is moved, so a notice that cannot be stored
  // yet stays in place.
  if (!NoticeTablesThere(db, {{"DX9011st", byMessage}, {"DXN9011st", byDeclaration}}, result)) return result;

  // Built once with the columns both sets of tables share; append puts the key columns in front.
  // The message ID and the declaration number are left to the caller, because one is a key where
  // the other is a plain column.
  ReplyRow head = {{"ContactID", Variant(contactId)},
                   {"AcceptDate", ReplyDateValue(accept.Date)},
                   {"AcceptTime", ReplyTimeValue(accept.Time)},
                   {"FunCode", Variant(funCode)},
                   {"ProcessNo", Variant(processNo)},
                   {"BoxNo", Variant(boxNo)},
                   {"AddDOC", Variant(addDoc)},
                   {"Remarks", Variant(remarks)},
                   {"AgencyID", Variant(agencyId)},
                   {"AppCode", Variant(appCode)},
                   {"AgentID", Variant(agentId)},
                   {"AppID", Variant(appId)},
                   {"Content1", Variant(content1)},
                   {"Content2", Variant(content2)}};
  AddHeadColumns(head, "NX901", issue, replyFile);
  // The rows of the four tables under one reading's key.
  auto append = [&](const std::string& tables, const ReplyRow& keys, const ReplyRow& headKeys) {
    ReplyRow headRow = keys;
    // headKeys go to the head table only, for example the DeclNo of a message-keyed notice; the
    // detail rows carry just keys. "DX901" and "1st" join to "DX9011st".
    headRow.insert(headRow.end(), headKeys.begin(), headKeys.end());
    headRow.insert(headRow.end(), head.begin(), head.end());
    AppendReplyRow(db, tables + "1st", headRow);
    for (const std::string& status : statuses) {
      ReplyRow row = keys;
      row.emplace_back("NameCode", Variant(status));
      AppendReplyRow(db, tables + "2nd", row);
    }
    for (const ItemLine& item : items) {
      ReplyRow row = keys;
      row.insert(row.end(), {{"ItemNo", Variant(item.ItemNo)},
                             {"DOCItemNo", Variant(item.DocItemNo)},
                             {"Content1", Variant(item.Content1)},
                             {"Content2", Variant(item.Content2)}});
      AppendReplyRow(db, tables + "3rd", row);
    }
    for (const ItemStatus& status : itemStatuses) {
      ReplyRow row = keys;
      row.insert(row.end(), {{"ItemNo", Variant(status.ItemNo)},
                             {"DOCItemNo", Variant(status.DocItemNo)},
                             {"NameCode", Variant(status.NameCode)}});
      AppendReplyRow(db, tables + "4th", row);
    }
  };
  auto store = [&] {
    if (byMessage) {
      const std::string sno = DrawReplySNo(db, "DX9011st", msgId, replyTime);
      // Clears whatever the four tables hold under this message ID and number before the new rows
      // go in. Without it old detail rows could stay beside the new ones, or a key clash could
      // drop the new row silently.
      for (const char* table : {"DX9011st", "DX9012nd", "DX9013rd", "DX9014th"})
        DeleteReplyRows(db, table, msgId, sno);
      append("DX901", {{"MsgID", Variant(msgId)}, {"SNo", Variant(sno)}}, {{"DeclNo", Variant(declNo)}});
      RewriteReplyTimeBySNo(db, "DX9011st", "IssueTime", issue.Time, "NX901", sno, msgId);
      RewriteReplyTimeBySNo(db, "DX9011st", "AcceptTime", accept.Time, "NX901", sno, msgId);
      // The notice does not fix which message it answers, so the log code is worked out from the
      // agency and the application type.
      LogReplyInX000Base(db, msgId, DocCodeToMessageCode(agencyId, appCode), "N901", declNo, replyTime, sno);
      SetX000BaseColumn(db, "ProcessNo", msgId, "????", processNo);
    }
    if (byDeclaration) {
      // These tables are keyed by declaration, time and SEQ, so an earlier reading is kept and a
      // new one is added beside it, unlike the replacing by SNo above.
      const int seq = NextReplySeq(db, "DXN9011st", "DeclNo", declNo, replyTime);
      append("DXN901",
             {{"DeclNo", Variant(declNo)},
              {"SendDateTime", Variant::DateTime(replyTime)},
              {"SEQ", Variant(seq)}},
             {{"MsgID", Variant(msgId)}});
      MarkDeclarationReplied(db, declNo, replyFile, seq == 1, replyTime, "NX901");
    }
  };
  auto writeBack = [&] {
    std::string folder, name;
    // Only a notice stored by message ID is written back; one stored by declaration has no field
    // to go to here.
    if (!byMessage || !reading.WriteBack || processNo.empty() ||
        !FindX000BaseDataFile(db, "MsgID", msgId, folder, name))
      return;
    // The field by the application the office takes, checked against that
    // application's message-ID field.
    int field = 0, checkField = 0;
    // An NX201 office takes two kinds of application. With a type of "2" the number goes to the
    // permit's process field, with "5" or an empty type to the certificate's.
    const bool permitApplication = appCode == "0" || appCode == "1" || appCode == "2" || appCode == "3";
    if (officeType == "NX101" || (officeType == "NX201" && !permitApplication)) {
      field = kCertificateProcessField;
      checkField = kCertificateMsgIDField;
    } else if (officeType == "NX201") {
      field = kPermitProcessField;
      checkField = kPermitMsgIDField;
    } else if (officeType == "NX401") {
      field = kQuarantineProcessField;
      checkField = kQuarantineMsgIDField;
    }
    // Other office types, and offices not listed, leave field at 0 and nothing is written.
    if (field > 0) WriteReplyFields(msgId, checkField, folder, name, {{field, processNo}});
  };
  // The notice is filed before its process number is written back.
  return StoreReplyAndFile(reading, replyFile, store, writeBack, true);
}

// Reads a notice that may carry a message ID, a declaration number or both, and stores it under
// each key it has. Unlike NX901 it does not look at the type of the office, and it writes nothing
// back to the data file.
ReplyReadResult ReadNX902Reply(const ReplyReading& reading, const std::string& replyFile) {
  ReplyReadResult result;
  ReplyXml xml;
  if (!OpenReply(xml, replyFile, result)) return result;
  const ReplyDateTime issue = SplitReplyDateTime(xml.Value("IssueDateTime"));
  const TDateTime replyTime = ReplyTimeOf(issue, xml.ReceiveTime());
  const std::string contactId = ValueIn(xml, "ContactOffice", "ID");
  const std::string nameCode = ValueIn(xml, "Status", "NameCode");
  std::string periodCode;
  TDateTime samplingDate = 0;
  // Read at the root, before Declaration is entered; afterwards these elements are out of reach of
  // the lookups.
  if (xml.Enter("tw_Sampling")) {
    periodCode = xml.Value("tw_PeriodCode");
    samplingDate = WholeReplyDate(xml.Value("tw_SamplingDate"));
    xml.Leave();
  }
  if (!xml.Enter("Declaration")) return NoDeclaration(replyFile);
  const ReplyDateTime accept = SplitReplyDateTime(xml.Value("AcceptanceDateTime"));
  const std::string funCode = xml.Value("FunctionCode");
  const std::string declNo = xml.Value("ID");
  std::string content1, content2, processNo;
  if (xml.Enter("AdditionalInformation")) {
    SplitReplyContent(xml.Value("Content"), content1, content2);
    processNo = xml.Value("tw_ProcessNumber");
    xml.Leave();
  }
  const std::string boxNo = AgentBoxNo(xml);
  double amount = 0;
  std::string referenceId;
  if (xml.Enter("DutyTaxFee")) {
    if (xml.Enter("Payment")) {
      // A missing amount or one that is not a number is stored as 0, so the column cannot tell it
      // from a payment of 0.
      amount = TextToFloatOrDefault(xml.Value("PaymentAmount"), 0);
      referenceId = xml.Value("ReferenceID");
      xml.Leave();
    }
    xml.Leave();
  }
  std::string addDoc;
  if (xml.Enter("GoodsShipment")) {
    addDoc = ValueIn(xml, "AdditionalDocument", "ID");
    xml.Leave();
  }
  const std::string currentCode = ValueIn(xml, "GovernmentProcedure", "CurrentCode");
  const std::string msgId = ValueIn(xml, "PreviousDocument", "tw_FunctionalReferenceID");
  const std::string agencyId = ValueIn(xml, "ResponsibleGovernmentAgency", "ID");
  const ReplyApplication application = ReadApplication(xml);
  const std::string &appCode = application.AppCode, &agentId = application.AgentID,
                    &appId = application.AppID;

  const std::string& db = reading.Database;
  // Both tables can be required at once here; if either is missing the notice is not stored under
  // the other key either.
  if (!NoticeTablesThere(db, {{"DX9021st", !msgId.empty()}, {"DXN9021st", !declNo.empty()}}, result))
    return result;
  auto store = [&] {
    // Holds MsgID and DeclNo together, so each table also records the other number. What is still
    // missing is the rest of the key: SNo for DX9021st, SendDateTime and SEQ for DXN9021st.
    ReplyRow row = {{"ContactID", Variant(contactId)},
                    {"NameCode", Variant(nameCode)},
                    {"PeriodCode", Variant(periodCode)},
                    {"SamplingDate", ReplyDateValue(samplingDate)},
                    {"AcceptDate", ReplyDateValue(accept.Date)},
                    {"AcceptTime", ReplyTimeValue(accept.Time)},
                    {"FunCode", Variant(funCode)},
                    {"Content1", Variant(content1)},
                    {"Content2", Variant(content2)},
                    {"ProcessNo", Variant(processNo)},
                    {"BoxNo", Variant(boxNo)},
                    {"PaymentAmount", Variant(amount)},
                    {"ReferenceID", Variant(referenceId)},
                    {"AddDOC", Variant(addDoc)},
                    {"CurrentCode", Variant(currentCode)},
                    {"AgencyID", Variant(agencyId)},
                    {"AppCode", Variant(appCode)},
                    {"AgentID", Variant(agentId)},
                    {"AppID", Variant(appId)},
                    {"MsgID", Variant(msgId)},
                    {"DeclNo", Variant(declNo)}};
    AddHeadColumns(row, "NX902", issue, replyFile);
    if (TableThere(db, "DX9021st") && !msgId.empty()) {
      const std::string sno = DrawReplySNo(db, "DX9021st", msgId, replyTime);
      // A copy, so the SNo of this table does not carry over into the row for the declaration
      // table.
      ReplyRow keyed = row;
      keyed.emplace_back("SNo", Variant(sno));
      AppendReplyRow(db, "DX9021st", keyed);
      RewriteReplyTimeBySNo(db, "DX9021st", "IssueTime", issue.Time, "NX902", sno, msgId);
      RewriteReplyTimeBySNo(db, "DX9021st", "AcceptTime", accept.Time, "NX902", sno, msgId);
      LogReplyInX000Base(db, msgId, DocCodeToMessageCode(agencyId, appCode), "N902", declNo, replyTime, sno);
    }
    if (TableThere(db, "DXN9021st") && !declNo.empty()) {
      const int seq = NextReplySeq(db, "DXN9021st", "DeclNo", declNo, replyTime);
      ReplyRow keyed = row;
      keyed.emplace_back("SendDateTime", Variant::DateTime(replyTime));
      keyed.emplace_back("SEQ", Variant(seq));
      AppendReplyRow(db, "DXN9021st", keyed);
      MarkDeclarationReplied(db, declNo, replyFile, seq == 1, replyTime, "NX902");
    }
  };
  // The empty function is tested in StoreReplyAndFile, so the file is moved straight after the
  // commit.
  return StoreReplyAndFile(reading, replyFile, store, {});
}

// Reads a notice of format errors and stores it in up to three sets of tables: by message ID and
// SNo, by message ID, time and SEQ, and by declaration number, time and SEQ. All of them are
// written in one transaction, and each head row is followed by the same error lines.
ReplyReadResult ReadNX903Reply(const ReplyReading& reading, const std::string& replyFile) {
  ReplyReadResult result;
  ReplyXml xml;
  if (!OpenReply(xml, replyFile, result)) return result;
  const std::string referenceId = xml.Value("FunctionalReferenceID");
  const ReplyDateTime issue = SplitReplyDateTime(xml.Value("IssueDateTime"));
  const TDateTime replyTime = ReplyTimeOf(issue, xml.ReceiveTime());
  const std::string contactId = ValueIn(xml, "ContactOffice", "ID");
  struct ErrorLine {
    std::string Code, Content1, Content2;
  };
  std::vector<ErrorLine> errors;
  // The errors stand directly under the root here, not under goods items, so they carry no item
  // number.
  xml.ForEach("Error", [&] {
    ErrorLine line;
    line.Code = xml.Value("ValidationCode");
    if (xml.Enter("AdditionalInformation")) {
      SplitReplyContent(xml.Value("Content"), line.Content1, line.Content2);
      xml.Leave();
    }
    errors.push_back(line);
  });
  if (!xml.Enter("Declaration")) return NoDeclaration(replyFile);
  std::string declNo = xml.Value("ID");
  std::string msgId, msgUuid, typeCode;
  // The previous document sits inside a goods item in this notice. Enter takes the first match, so
  // only the first item is looked at. Each Leave stands inside its own if, which keeps the walk
  // balanced when a level is missing.
  if (xml.Enter("GoodsShipment")) {
    if (xml.Enter("GovernmentAgencyGoodsItem")) {
      if (xml.Enter("PreviousDocument")) {
        msgId = xml.Value("tw_FunctionalReferenceID");
        msgUuid = xml.Value("tw_UniversallyUniqueID");
        typeCode = xml.Value("TypeCode");
        xml.Leave();
      }
      xml.Leave();
    }
    xml.Leave();
  }
  // A message the single window knows only by its 20-character ID.
  if (msgId.empty() && msgUuid.size() == 20) msgId = msgUuid;
  static const char* const kDeclarationKinds[] = {"NX5105", "N5135", "N5101X", "N5203", "N5205", "N5301"};
  // A fallback for a notice without a declaration number. It has to come after msgId is settled,
  // because the sent file is found by type code and message ID. For other type codes declNo stays
  // empty and no declaration rows are written.
  if (declNo.empty())
    for (const char* kind : kDeclarationKinds)
      if (typeCode == kind) declNo = DeclNoFromSentFile(typeCode, msgId);

  const std::string& db = reading.Database;
  if (!NoticeTablesThere(
          db, {{"DX9031st", !msgId.empty()}, {"DXM9031st", !msgId.empty()}, {"DXN9031st", !declNo.empty()}},
          result))
    return result;
  // Takes the keys by value and returns them with the shared columns added, so the caller's keys
  // stay bare for the error lines. orgType picks the column for the type code, OrgXMLType in
  // DXM9031st and TypeCode in the other two.
  auto head = [&](ReplyRow keys, bool orgType) {
    keys.insert(keys.end(), {{"ReferenceID", Variant(referenceId)},
                             {"ContactID", Variant(contactId)},
                             {"MsgUUID", Variant(msgUuid)},
                             {orgType ? "OrgXMLType" : "TypeCode", Variant(typeCode)}});
    AddHeadColumns(keys, "NX903", issue, replyFile);
    return keys;
  };
  auto lines = [&](const std::string& table, const ReplyRow& keys) {
    // A notice without errors gives a head row and no lines.
    for (const ErrorLine& line : errors) {
      ReplyRow row = keys;
      row.insert(row.end(), {{"ErrorCode", Variant(line.Code)},
                             {"Content1", Variant(line.Content1)},
                             {"Content2", Variant(line.Content2)}});
      AppendReplyRow(db, table, row);
    }
  };
  auto store = [&] {
    if (TableThere(db, "DX9031st") && !msgId.empty()) {
      const std::string sno = DrawReplySNo(db, "DX9031st", msgId, replyTime);
      // Kept apart from row because the error lines need the two key columns only.
      const ReplyRow keys = {{"MsgID", Variant(msgId)}, {"SNo", Variant(sno)}};
      ReplyRow row = head(keys, false);
      row.emplace_back("DeclNo", Variant(declNo));
      AppendReplyRow(db, "DX9031st", row);
      RewriteReplyTimeBySNo(db, "DX9031st", "IssueTime", issue.Time, "NX903", sno, msgId);
      // Old lines under this message ID and number go first, so a shorter list of errors does not
      // leave earlier ones behind.
      DeleteReplyRows(db, "DX9032nd", msgId, sno);
      lines("DX9032nd", keys);
      const std::string code = ETradeKindToMessageCode(typeCode, typeCode);
      // A type code that has no message code is stored all the same but not logged as an answer.
      if (!code.empty()) LogReplyInX000Base(db, msgId, code, "N903", declNo, replyTime, sno);
      SetX000BaseColumn(db, "Description", msgId, "????", "格式錯誤(NX903)"_b5);
    }
    if (TableThere(db, "DXM9031st") && !msgId.empty()) {
      // Counted by message ID here, not by declaration number as in the other SEQ tables.
      const int seq = NextReplySeq(db, "DXM9031st", "MsgID", msgId, replyTime);
      const ReplyRow keys = {
          {"MsgID", Variant(msgId)}, {"SendDateTime", Variant::DateTime(replyTime)}, {"SEQ", Variant(seq)}};
      ReplyRow row = head(keys, true);
      row.emplace_back("DeclNo", Variant(declNo));
      AppendReplyRow(db, "DXM9031st", row);
      // These rows have no SNo, so the row just appended is addressed by message ID, SEQ and reply
      // time instead.
      RewriteReplyTimeByMsgID(db, "DXM9031st", "IssueTime", seq, issue.Time, replyTime, "NX903", msgId);
      lines("DXM9032nd", keys);
    }
    if (TableThere(db, "DXN9031st") && !declNo.empty()) {
      const int seq = NextReplySeq(db, "DXN9031st", "DeclNo", declNo, replyTime);
      const ReplyRow keys = {
          {"DeclNo", Variant(declNo)}, {"SendDateTime", Variant::DateTime(replyTime)}, {"SEQ", Variant(seq)}};
      ReplyRow row = head(keys, false);
      row.emplace_back("MsgID", Variant(msgId));
      AppendReplyRow(db, "DXN9031st", row);
      RewriteReplyTimeByDeclNo(db, "DXN9031st", "IssueTime", seq, issue.Time, replyTime, "NX903", declNo);
      lines("DXN9032nd", keys);
      // Comes last in the declaration branch and, being in the transaction, runs only together
      // with the rows it reports.
      MarkDeclarationReplied(db, declNo, replyFile, seq == 1, replyTime, "NX903");
    }
  };
  return StoreReplyAndFile(reading, replyFile, store, {});
}

}  // namespace vyr
