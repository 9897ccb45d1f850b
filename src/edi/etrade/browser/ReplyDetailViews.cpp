/*
 * Reads everything the detail panel of one reply shows into a ReplyDetailView. KindSpecs lists,
 * for each kind, the main table, the line tables and the code columns to put into words;
 * ReadReplyDetail walks that list. Each row becomes a record of display texts by column name, then
 * gets its code texts, then the derived words. The view holds the lines of the whole reply, and
 * FollowingRows later picks from them in memory those belonging to the current parent row, without
 * another query.
 */
#include "edi/etrade/browser/ReplyDetailViews.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "common/dates/DateFormats.h"
#include "common/messages/SingleWindowCodes.h"
#include "edi/etrade/browser/ReplyDetailTexts.h"
#include "edi/singlewindow/sender/SingleWindowAccounts.h"
#include "platform/db/Catalogue.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// A code column joined with its text from a code table; the text is named
// As, or the table's name followed by "Desc".
struct CodeJoin {
  const char* Table;
  const char* Column;
  const char* As = nullptr;
  // Reference tables (VYR...) give their CName, of the row of this Type when
  // one is named.
  const char* Type = nullptr;
};

// One line table of a panel. Keys are columns whose texts must be equal in the line and in the row
// it follows. Order goes into the statement as written, so column names carry their own
// backquotes.
struct LineSpec {
  const char* Table;
  std::vector<CodeJoin> Joins;
  std::vector<std::string> Keys;
  const char* Order;
  // Position, counted from 0, of the followed table within the same kind's Lines; -1 means the
  // lines depend on the reply alone. In N901, DX9014th follows 1, which is DX9013rd, so inserting
  // a table before that one means changing this number as well.
  int Follows = -1;
};

// Kind is compared exactly, and Joins apply to the main row; the line tables bring their own.
struct KindSpec {
  const char* Kind;
  const char* MainTable;
  std::vector<CodeJoin> Joins;
  std::vector<LineSpec> Lines;
};

// The tables of each kind's panel. Every line table is read for the whole
// reply and shown under the current row of the table it follows, limited by
// its keys; the quarantine reply's errors have none, so every item shows all
// of them.
const std::vector<KindSpec>& KindSpecs() {
  // Built on the first call and kept for the program run, which is why FindKindSpec can hand out
  // pointers into it.
  static const std::vector<KindSpec> specs = {
      {"X102", "X102Base", {{"X101_2", "CertificateType"}, {"X102_2", "ErrorCode"}}, {}},
      {"X202",
       "X202Base",
       {{"X201_3", "DOCType"},
        {"X202_3", "ResultCode"},
        {"X202_4", "SpecialCondition1", "X202_41Desc"},
        {"X202_4", "SpecialCondition2", "X202_42Desc"},
        {"X201_5", "MessageFunction"}},
       {}},
      {"X302",
       "X302Base",
       {{"X301_1", "MessageFunction"}},
       {{"X302_2nd", {{"X302_2", "ErrorCode"}}, {}, "`ErrorCode`"}, {"X302_3rd", {}, {}, "`ItemNo`"}}},
      {"X402",
       "X402Base",
       {{"X401_1", "ApplicationType"},
        {"X401_2", "TransportType"},
        {"X401_5", "Department"},
        {"X402_4", "Result"}},
       {{"X402_2nd", {}, {}, "`ItemNo`"},
        // The errors follow the items without an item key: the grid lists
        // every error of the reply whichever item is current.
        {"X402_3rd", {{"X402_5", "ErrorCode"}}, {}, "`ErrorCode`", 0},
        {"X402_4th", {}, {"ItemNo"}, "`ItemNo`", 0}}},
      {"X502",
       "X502Base",
       {{"X5ID_6", "PartialImport"}, {"XGlobal_3", "MessageFunction"}},
       {{"X502_2nd", {{"XGlobal_6", "ResultCode"}}, {}, "`ResultCode`"}, {"X502_3rd", {}, {}, "`ItemNo`"}}},
      {"X602",
       "X602Base",
       {{"X601_1", "MessageFunction"}},
       {{"X602_2nd", {{"X602_2", "ErrorCode"}}, {}, "`ErrorCode`"}, {"X602_3rd", {}, {}, "`ItemNo`"}}},
      {"X802",
       "X802Base",
       {{"X402_4", "ErrorCode"}},
       {{"X802_3rd", {}, {}, "`ItemNo`"},
        {"X802_4th", {{"X802_6", "ErrorCode"}}, {"ItemNo"}, "`ErrorCode`", 0}}},
      {"X901", "X901Base", {{"X201_5", "MessageFunction"}, {"X201_4", "ImportExport"}}, {}},
      {"901A",
       "X901A1st",
       {{"X201_5", "MessageFunction"}, {"X201_4", "ImportExport"}, {"X901_6", "Accepted"}},
       {}},
      {"X902",
       "X902Base",
       {{"X201_5", "MessageFunction"},
        {"X201_4", "ImportExport"},
        {"X902_3", "Authority"},
        {"X902_4", "ApplicationType"},
        {"X902_5", "ApplicationStatus"},
        {"X902_6", "Approval"}},
       {}},
      {"902A",
       "X902A1st",
       {{"XGlobal_3", "MessageFunction", "X201_5Desc"},
        {"XGlobal_1", "ImportExport", "X201_4Desc"},
        {"VYR47", "Authority", "X902_3Desc"},
        {"X901_4", "ApplicationType", "X902_4Desc"},
        {"X902_5", "ApplicationStatus"},
        {"X902_6", "Approval"},
        {"X902_8", "Inspection"}},
       {}},
      {"X903", "X903Base", {}, {{"X903_2nd", {}, {}, "`ErrorType`"}}},
      {"XS01", "XS01Base", {}, {}},
      {"XS02", "XS02Base", {}, {}},
      // The single window's replies: their lines carry no code-table texts,
      // a declaration's inspection notice names its application.
      {"N302", "DX3021st", {}, {{"DX3022nd", {}, {}, "`ItemNo`"}, {"DX3023rd", {}, {}, "`ErrorCode`"}}},
      {"A302", "DX3021st", {}, {{"DX3022nd", {}, {}, "`ItemNo`"}, {"DX3023rd", {}, {}, "`ErrorCode`"}}},
      {"D302",
       "DX3021st",
       {{"VYR111", "AppCode", "NX302DN_1Desc", "NX3DN"}},
       {{"DX3022nd", {}, {}, "`ItemNo`"}, {"DX3023rd", {}, {}, "`ErrorCode`"}}},
      {"N602",
       "DX6021st",
       {{"VYR111", "AppCode", "NX602_1Desc", "NX603"}},
       {{"DX6022nd", {}, {}, "`ItemNo`"}, {"DX6023rd", {}, {"ItemNo"}, "`ErrorCode`", 0}}},
      {"N903", "DX9031st", {}, {{"DX9032nd", {}, {}, "`ErrorCode`"}}},
      {"N402",
       "DX4021st",
       {{"VYR111", "AppCode", "NX402_1Desc", "NX401"},
        {"VYR04A", "Arrival", "NX402_3Desc"},
        {"VYR104", "NameCode", "NX402_4Desc"}},
       {{"DX4022nd", {}, {}, "`ItemNo`"}, {"DX4023rd", {}, {"ItemNo"}, "`ErrorCode`", 0}}},
      {"N901",
       "DX9011st",
       {{"VYR111", "AppCode", "NX901_1Desc"}, {"VYR47", "AgencyID", "NX901_2Desc"}},
       {{"DX9012nd", {}, {}, "`NameCode`"},
        {"DX9013rd", {}, {}, "`ItemNo`"},
        {"DX9014th", {}, {"ItemNo", "DOCItemNo"}, "`NameCode`", 1}}},
      {"N902",
       "DX9021st",
       {{"VYR111", "AppCode", "NX902_1Desc"},
        {"VYR47", "AgencyID", "NX902_2Desc"},
        {"VYR113", "PeriodCode", "NX902_3Desc"},
        {"VYR119", "NameCode", "NX902_4Desc"}},
       {}},
      {"N102",
       "DX1021st",
       {{"VYR111", "AppCode", "NX102_1Desc", "NX101"}, {"VYR118", "ValidateCode", "NX102_2Desc", "NX101"}},
       {}},
      {"N202",
       "DX2021st",
       {{"VYR111", "AppCode", "NX202_1Desc", "NX201"},
        {"VYR120", "NameCode", "NX202_2Desc"},
        {"VYR121", "AddCode", "NX202_3Desc"}},
       {}},
  };
  return specs;
}

// Null for a kind without tables here; callers must test for it.
const KindSpec* FindKindSpec(const std::string& kind) {
  for (const KindSpec& spec : KindSpecs())
    if (kind == spec.Kind) return &spec;
  return nullptr;
}

// Null and an empty string both end up as empty text, so the record no longer tells them apart.
// Dates and times are formatted here once, and later comparisons work on these texts.
std::string FieldDisplayText(Field& field) {
  if (field.IsNull()) return {};
  switch (field.DataType()) {
    case FieldKind::Date: return DateToDisplayText(field.AsDateTime());
    case FieldKind::Time: return FormatDateTimeGeneral("hh:nn:ss", field.AsDateTime());
    case FieldKind::DateTime: return FormatDateTimeGeneral("yyyy/mm/dd hh:nn:ss", field.AsDateTime());
    default: return field.AsString();
  }
}

void JoinCodeTexts(const std::string& database, ReplyRecord& record, const std::vector<CodeJoin>& joins) {
  for (const CodeJoin& join : joins) {
    // X102_2 without As is stored as "X102_2Desc". Names are given where one table is joined
    // twice, as for the two special conditions of X202, because the second text would otherwise
    // overwrite the first.
    const std::string name = join.As ? join.As : std::string(join.Table) + "Desc";
    const std::string code = RecordText(record, join.Column);
    // An empty code still creates the entry, with empty text. The order of the branches matters:
    // the fixed name for "IF" applies to VYR111 joined without a Type, as in N901 and N902, and
    // must be tested before the general VYR branch. VYR47 is left out of that branch and goes to
    // LookupCodeText with the reply code tables.
    if (code.empty())
      record[name].clear();
    else if (std::string(join.Table) == "VYR111" && !join.Type && code == "IF")
      record[name] = "衛生福利部食品藥物管理署"_b5;
    else if (std::string(join.Table).rfind("VYR", 0) == 0 && std::string(join.Table) != "VYR47")
      record[name] = ReferenceCodeName(database, join.Table, join.Type, code);
    else
      record[name] = LookupCodeText(join.Table, "", code);
  }
}

// The rows of one reply in the table, in the order given (a fixed text of
// the table above); every value bound.
std::vector<ReplyRecord> ReadReplyRows(const std::string& database, const std::string& table,
                                       const std::string& msgId, const std::string& sno,
                                       const std::string& order, const std::vector<CodeJoin>& joins) {
  Query query(database);
  // Table and order are joined in as text because a parameter cannot stand for a name; both come
  // from KindSpecs.
  query.SetSQL("Select * From `" + table + "` Where `MsgID` = :MsgID and `SNo` = :SNo Order By " + order);
  query.ParamByName("MsgID").SetAsString(msgId);
  query.ParamByName("SNo").SetAsString(sno);
  query.Open();
  std::vector<ReplyRecord> rows;
  for (; !query.Eof(); query.Next()) {
    ReplyRecord record;
    for (int i = 0; i < query.FieldCount(); ++i)
      record[query.Fields(i).FieldName()] = FieldDisplayText(query.Fields(i));
    // Runs after the columns are copied, since each join takes its code from the record.
    JoinCodeTexts(database, record, joins);
    rows.push_back(std::move(record));
  }
  return rows;
}

// A single-window row's content is kept in two columns.
void JoinContent(ReplyRecord& record) {
  // Tables with neither column get no kContent entry at all. If just one of them exists, the other
  // reads as empty.
  if (record.count("Content1") || record.count("Content2"))
    record[kContent] = RecordText(record, "Content1") + RecordText(record, "Content2");
}

// Unlike InspectionResultWord, an unknown code is shown as it is.
std::string RejectionWord(const std::string& nameCode) {
  if (nameCode == "1") return InspectionResultWord("Y");
  if (nameCode == "2") return InspectionResultWord("N");
  if (nameCode == "3") return "駁回"_b5;
  return nameCode;
}

// Adds the derived words of the main row under the k... keys, beside the columns read. It needs
// the code columns in the record already, so it follows ReadReplyRows.
void DeriveMainTexts(const std::string& database, const std::string& kind, ReplyRecord& main,
                     bool singleWindow) {
  // A column the table lacks reads as empty. The result words below turn anything but "Y" into the
  // negative wording, and an empty code is no exception.
  auto text = [&main](const char* column) { return RecordText(main, column); };
  JoinContent(main);
  if (kind == "N302" || kind == "A302" || kind == "N602")
    main[kResultWord] = InspectionResultWord(text("NameCode"));
  if (kind == "D302") main[kResultWord] = RejectionWord(text("NameCode"));
  if (kind == "N102") main[kResultWord] = text("NameCode") == "Y" ? "合格"_b5 : "不合格(含已失效)"_b5;
  if (kind == "N902") main[kCurrentWord] = FeeNoticeStatusWord(text("CurrentCode"));
  if (kind == "N402") {
    // The accepting office: the quarantine offices first, then the agencies.
    std::string office = ReferenceCodeName(database, "VYR48", nullptr, text("ContactID"));
    if (office.empty()) office = LookupCodeText("VYR47", "", text("ContactID"));
    main[kAuthorityName] = office;
  }
  if (kind == "X102") main[kResultWord] = CertificateResultWord(text("Result"));
  if (kind == "X302" || kind == "X602") main[kResultWord] = InspectionResultWord(text("Result"));
  if (kind == "X302" || kind == "X602" || kind == "X901" || kind == "901A" || kind == "902A")
    main[kPeriodWord] = SamplingPeriodWord(text("SamplingPeriod"));
  // singleWindow changes X901 alone; a 901A reply takes the branch below in either window.
  if (kind == "X901" && singleWindow) {
    // The single-window window shows the authority as its code and names
    // only an accepted certificate application's type.
    main[kAuthorityName].clear();
    main[kApplicationTypeName] = text("Description") == "受理產證訊息申請"_b5
                                     ? LookupCodeText("X101_2", "", text("ApplicationType"))
                                     : std::string();
  } else if (kind == "X901" || kind == "901A") {
    // OMode is the kind for the look-ups in X901_3 and X901_4: a row of that mode wins, otherwise
    // any row of the code serves. The authority of a 901A reply comes from VYR47 and is asked for
    // without a mode.
    const std::string mode = text("OMode");
    main[kAuthorityName] = kind == "X901" ? LookupCodeText("X901_3", mode, text("Authority"))
                                          : LookupCodeText("VYR47", "", text("Authority"));
    main[kApplicationTypeName] = LookupCodeText("X901_4", mode, text("ApplicationType"));
  }
  if (kind == "X802") {
    // Older send logs have no platform column: no name is made up then.
    if (main.count("VANID")) main[kPlatformName] = CrossCheckPlatformText(text("VANID"));
    main[kFunctionWord] = CrossCheckFunctionWord(text("MessageFunction"));
    main[kTransportWord] = CrossCheckTransportWord(text("VesselFlight"));
    main[kDirectionWord] = CrossCheckDirectionWord(text("ImportExport"));
  }
}

// Goes by table name instead of kind, so a table listed under several kinds is treated alike in
// each of them.
void DeriveLineTexts(const std::string& table, std::vector<ReplyRecord>& rows) {
  for (ReplyRecord& row : rows) {
    JoinContent(row);
    // The code is put in capitals before its wording is looked up.
    if (table == "DX9032nd")
      row[kErrorName] = SignatureErrorText(Big5UpperCase(RecordText(row, "ErrorCode")), true);
    if (table == "X802_3rd") row[kItemNote] = CrossCheckCertificateNote(RecordText(row, "CertificateID"));
    if (table == "X903_2nd") row[kErrorName] = FormatErrorName(RecordText(row, "ErrorType"));
  }
}

// The agency notice's statuses named by the agency's kind of reply (the
// item statuses without the application), and their count over every reply
// of the message.
void DeriveNoticeStatuses(const std::string& database, ReplyDetailView& view, const std::string& msgId) {
  const std::string agency = RecordText(view.Main, "AgencyID");
  const std::string appCode = RecordText(view.Main, "AppCode");
  // Rows without a NameCode column are passed over. The application code is handed on for DX9012nd
  // only; rows of the other tables are looked up by agency alone.
  for (std::size_t line = 0; line < view.Lines.size(); ++line)
    for (ReplyRecord& row : view.Lines[line].Rows)
      if (row.count("NameCode"))
        row[kStatusWord] = ReplyStatusText(database, agency, RecordText(row, "NameCode"),
                                           view.Lines[line].Table == "DX9012nd" ? appCode : std::string());
  Query query(database);
  // SNo is left out on purpose of the count: with two replies of 3 and 1 status rows both panels
  // show "(共 4 條)", though each lists just its own rows.
  query.SetSQL("Select Count(*) From `DX9012nd` Where `MsgID` = :MsgID");
  query.ParamByName("MsgID").SetAsString(msgId);
  query.Open();
  const int count = query.Fields(0).AsInteger();
  view.Main[kStatusCount] = count > 0 ? "(共 "_b5 + std::to_string(count) + " 條)"_b5 : "(沒有資料)"_b5;
}

}  // namespace

std::string ReplyStatusText(const std::string& database, const std::string& agency, const std::string& status,
                            const std::string& appCode) {
  // The temporary string behind c_str() lives until the call has returned, so the pointer is valid
  // while ReferenceCodeName uses it.
  return ReferenceCodeName(database, "VYR112", DocCodeToReplyKind(agency, appCode).c_str(), status);
}

std::string RecordText(const ReplyRecord& record, const std::string& column) {
  // Looked up with find, so a missing column is not added to the record and reads as empty.
  const auto found = record.find(column);
  return found == record.end() ? std::string() : found->second;
}

// Only catalogued tables are named in the statement.
std::string ReferenceCodeName(const std::string& database, const std::string& table, const char* type,
                              const std::string& code) {
  if (!TableCatalogue().Find(table)) return {};
  try {
    Query query(database);
    // With type null the condition is left out and the first row of the code is taken, whatever
    // its Type. The parameter exists only when the condition does, hence the same test before
    // binding it.
    query.SetSQL("Select `CName` From `" + table + "` Where `Code` = :Code" +
                 (type ? " and `Type` = :Type" : ""));
    query.ParamByName("Code").SetAsString(code);
    if (type) query.ParamByName("Type").SetAsString(type);
    query.Open();
    // No row, a failed statement and an uncatalogued table all give an empty name, so a missing
    // reference text does not stop the rest of the panel from being read.
    return query.IsEmpty() ? std::string() : query.Fields(0).AsString();
  } catch (const DbError&) {
    return {};
  }
}

// VSO2 has no tables in KindSpecs yet counts as having a detail; ReadReplyDetail fills in just the
// Kind for it.
bool HasReplyDetail(const std::string& kind) { return kind == "VSO2" || FindKindSpec(kind) != nullptr; }

// Does not throw for a failed reply query: the DbError ends up in view.Error. An unknown kind
// returns a view whose Kind was not set.
ReplyDetailView ReadReplyDetail(const std::string& database, const std::string& kind,
                                const std::string& msgId, const std::string& sno, bool singleWindow) {
  ReplyDetailView view;
  const KindSpec* spec = FindKindSpec(kind);
  if (!spec) {
    if (kind == "VSO2") view.Kind = kind;
    return view;
  }
  view.Kind = kind;
  view.MainTable = spec->MainTable;
  // The line tables are entered before anything is read, so view.Lines[i] matches spec->Lines[i]
  // below and the panel knows its tables even when the reading stops early.
  for (const LineSpec& line : spec->Lines) view.Lines.push_back({line.Table, line.Keys, line.Follows, {}});
  // Names the table being read, for the error text; it must be updated before each read.
  std::string reading = spec->MainTable;
  try {
    std::vector<ReplyRecord> main =
        ReadReplyRows(database, spec->MainTable, msgId, sno, "`SNo` Desc", spec->Joins);
    // A reply without a main row is not an error: the lines stay without rows and Error is not
    // set.
    if (main.empty()) return view;
    view.HasMain = true;
    view.Main = std::move(main.front());
    DeriveMainTexts(database, kind, view.Main, singleWindow);
    for (std::size_t i = 0; i < spec->Lines.size(); ++i) {
      const LineSpec& line = spec->Lines[i];
      reading = line.Table;
      view.Lines[i].Rows = ReadReplyRows(database, line.Table, msgId, sno, line.Order, line.Joins);
      DeriveLineTexts(line.Table, view.Lines[i].Rows);
    }
    // Comes after the loop because it writes status words into the line rows already read.
    if (kind == "N901") DeriveNoticeStatuses(database, view, msgId);
  } catch (const DbError& error) {
    // What was read before the failure stays in the view beside the error.
    view.Error = reading + ": " + error.what();
  }
  return view;
}

std::vector<ReplyRecord> FollowingRows(const ReplyDetailView& view, int line, const ReplyRecord& parent) {
  if (line < 0 || line >= static_cast<int>(view.Lines.size())) return {};
  const ReplyLineRows& rows = view.Lines[static_cast<std::size_t>(line)];
  if (rows.Follows < 0) return rows.Rows;
  std::vector<ReplyRecord> following;
  std::copy_if(rows.Rows.begin(), rows.Rows.end(), std::back_inserter(following),
               [&](const ReplyRecord& row) {
                 // With no keys all_of is true for each row, so X402_3rd shows its errors in full
                 // under any item. Keys are compared as text, and a column missing on both sides
                 // counts as equal.
                 return std::all_of(rows.Keys.begin(), rows.Keys.end(), [&](const std::string& key) {
                   return RecordText(row, key) == RecordText(parent, key);
                 });
               });
  return following;
}

}  // namespace vyr
