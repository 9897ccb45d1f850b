/*
 * Copies a permit application between its in-memory record and the numbered entries of the open
 * data file, driven by one map per kind. Export writes the mapped fields, then the documents as
 * lines of fixed columns in one list entry, and for NX301 the marks in another. Import reads the
 * same layouts back, replaces the lists, and ends with the agent fields, which have their own
 * chain of fallbacks. Both directions share the column tables, so a layout changed there changes
 * for writing and reading together; the mark lines are laid out by hand in each direction and must
 * be kept in step.
 */
#include "editors/entry/dialogs/permits/PermitHeaderTransfer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "common/datafile/HeaderFields.h"
#include "common/dates/Dates.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// One pair of a field name in PermitApplication::Fields and the header entry that holds its value.
struct EntryOfField {
  const char* Field;
  int Entry;
};

// A value at a fixed place of a list line: written padded to End (1-based
// column before which the next value starts; 0 for the last value), read
// back from Start for Width bytes.
struct PermitListColumn {
  // An empty name marks a filler: export only pads the line past it and import skips it.
  const char* Field;
  // The next column's Start must be PadTo + 1. With PadTo 3 a two-byte TypeCode becomes three
  // bytes and the next value begins at column 4.
  int PadTo;  // the line's length after this value; 0 for the last
  // Both count bytes, not characters, so a double-byte character takes two of the Width.
  int Start, Width;
};

// The line layouts of the document list; each name selects one column table in ListColumnsOf.
enum class PermitListKind { None, ShortDocuments, FullDocuments, AgencyDocuments, ContentDocuments };

// Everything the transfer needs to know of one kind. A new kind needs a row here and one in
// PermitAgentMapOf, or its agent fields are not filled on import.
struct PermitTransferMap {
  const char* Kind;
  // The two lists differ on purpose: MsgID and the Agent fields are only exported. An import thus
  // keeps the application's own message number and leaves the agent to ImportPermitAgent.
  std::vector<EntryOfField> Export, Import;
  PermitListKind List;
  int ListEntry;
};

// The full and the content layout share their slots, with AgencyID at 4, ID at 7, Format at 119,
// eType at 125 and FileName at 128. The content layout leaves columns 1 to 3 blank and puts
// Content at 58 to 117, where the full layout has only padding.
const std::vector<PermitListColumn>& ListColumnsOf(PermitListKind kind) {
  static const std::vector<PermitListColumn> none,
      shortDocs = {{"TypeCode", 3, 1, 2}, {"ID", 0, 4, 35}},
      fullDocs = {{"TypeCode", 3, 1, 2},   {"AgencyID", 6, 4, 2},  {"ID", 118, 7, 50},
                  {"Format", 124, 119, 5}, {"eType", 127, 125, 2}, {"FileName", 0, 128, 200}},
      agencyDocs = {{"TypeCode", 3, 1, 2}, {"AgencyID", 0, 4, 2}},
      contentDocs = {
          {"", 3, 0, 0},           {"AgencyID", 6, 4, 2},  {"ID", 57, 7, 50},        {"Content", 118, 58, 60},
          {"Format", 124, 119, 5}, {"eType", 127, 125, 2}, {"FileName", 0, 128, 200}};
  switch (kind) {
    case PermitListKind::ShortDocuments: return shortDocs;
    case PermitListKind::FullDocuments: return fullDocs;
    case PermitListKind::AgencyDocuments: return agencyDocs;
    case PermitListKind::ContentDocuments: return contentDocs;
    case PermitListKind::None: break;
  }
  return none;
}

// The inspection marks of NX301 (entry 15554).
constexpr int kPermitMarkEntry = 15554;

// An entry can serve several kinds: 21054 takes PermitID for NX301, NX401, NX601 and NX603, so
// exporting a second application overwrites what the first one put there. The same field can also
// move between kinds, as Payment does from 15530 in NX301 to 15408 in NX401. Check a number
// against the row of its own kind before changing it.
const std::vector<PermitTransferMap>& PermitTransferMaps() {
  static const std::vector<PermitTransferMap> maps = {
      {"NX201_01",
       {{"MsgID", 15118},
        {"DeclType", 21052},
        {"AgentID", 13124},
        {"AgentName", 13120},
        {"AgentTypeCode", 15105},
        {"AgentAddress", 13122},
        {"AgentTelNo", 15202},
        {"AgentContacter", 15200},
        {"ContactOffice", 15106},
        {"DeclCName", 13092},
        {"DeclID", 13100},
        {"DeclEName", 13096},
        {"DeclTypeCode", 15103},
        {"DeclEAddress", 13098},
        {"DeclCAddress", 13094},
        {"DeclTelNo", 13104}},
       {{"DeclType", 21052},
        {"ContactOffice", 15106},
        {"DeclCName", 13092},
        {"DeclID", 13100},
        {"DeclEName", 13096},
        {"DeclTypeCode", 15103},
        {"DeclEAddress", 13098},
        {"DeclCAddress", 13094},
        {"DeclTelNo", 13104}},
       PermitListKind::ShortDocuments,
       15116},
      {"NX201_07",
       {{"MsgID", 15118},
        {"DeclType", 21052},
        {"AgentID", 13124},
        {"AgentName", 13120},
        {"AgentTypeCode", 15105},
        {"AgentAddress", 13122},
        {"ContactOffice", 15106},
        {"DeclID", 13100},
        {"DeclTypeCode", 15103}},
       {{"DeclType", 21052}, {"ContactOffice", 15106}, {"DeclID", 13100}, {"DeclTypeCode", 15103}},
       PermitListKind::ShortDocuments,
       15116},
      {"NX301",
       {{"MsgID", 15502},
        {"PermitID", 21054},
        {"StatementDesc", 15526},
        {"ElectronicReceipt", 21056},
        {"AgentID", 15268},
        {"AgentTypeCode", 15271},
        {"ContactOffice", 15518},
        {"Payment", 15530},
        {"AppointPeriod", 15548},
        {"ApprovalID", 21058},
        {"DeclCName", 21080},
        {"DeclID", 21082},
        {"DeclEName", 21084},
        {"DeclTypeCode", 21086},
        {"DeclCAddress", 21088},
        {"DeclTelNo", 21090},
        {"DeclEMail", 21092},
        {"AppointDate", 15546}},
       {{"PermitID", 21054},
        {"StatementDesc", 15526},
        {"ElectronicReceipt", 21056},
        {"ContactOffice", 15518},
        {"Payment", 15530},
        {"AppointDate", 15546},
        {"AppointPeriod", 15548},
        {"ApprovalID", 21058},
        {"DeclCName", 21080},
        {"DeclID", 21082},
        {"DeclEName", 21084},
        {"DeclTypeCode", 21086},
        {"DeclCAddress", 21088},
        {"DeclTelNo", 21090},
        {"DeclEMail", 21092}},
       PermitListKind::FullDocuments,
       15529},
      {"NX301_AX",
       {{"MsgID", 15502},
        {"PurposeCode", 21060},
        {"DeclType", 15508},
        {"StatementDesc", 15526},
        {"ElectronicReceipt", 21126},
        {"ProvedPaper", 15332},
        {"AgentID", 21688},
        {"AgentName", 13120},
        {"AgentTypeCode", 21689},
        {"AgentAddress", 13122},
        {"AgentTelNo", 15202},
        {"AgentEMail", 15248},
        {"Payment", 15530},
        {"AppointPeriod", 15548},
        {"AppointDate", 15546}},
       {{"PurposeCode", 21060},
        {"DeclType", 15508},
        {"StatementDesc", 15526},
        {"ElectronicReceipt", 21126},
        {"ProvedPaper", 15332},
        {"Payment", 15530},
        {"AppointDate", 15546},
        {"AppointPeriod", 15548}},
       PermitListKind::FullDocuments,
       21684},
      {"NX301_DN",
       {{"MsgID", 15502},
        {"PurposeCode", 21060},
        {"DeclType", 15508},
        {"StatementDesc", 15526},
        {"ReturnCAddr", 15527},
        {"AgentID", 15268},
        {"AgentName", 13120},
        {"AgentTypeCode", 15105},
        {"AgentAddress", 13122},
        {"AgentTelNo", 15202},
        {"AgentEMail", 15248},
        {"BankAccount", 21076},
        {"Payment", 15530},
        {"AppointPeriod", 15548},
        {"AuthorizedCode", 21062},
        {"AuthorizedID", 21064},
        {"PreviousCode", 21066},
        {"PreviousID", 21068},
        {"AppointDate", 15546}},
       {{"PurposeCode", 21060},
        {"DeclType", 15508},
        {"StatementDesc", 15526},
        {"ReturnCAddr", 15527},
        {"BankAccount", 21076},
        {"Payment", 15530},
        {"AppointDate", 15546},
        {"AppointPeriod", 15548},
        {"AuthorizedCode", 21062},
        {"AuthorizedID", 21064},
        {"PreviousCode", 21066},
        {"PreviousID", 21068}},
       PermitListKind::AgencyDocuments,
       21069},
      {"NX401",
       {{"MsgID", 15438},
        {"PermitID", 21054},
        {"DeclType", 15402},
        {"StatementDesc", 15420},
        {"ProvedPaper", 15332},
        {"AgentID", 15242},
        {"AgentName", 15234},
        {"AgentTypeCode", 15244},
        {"AgentAddress", 15238},
        {"AgentTelNo", 15246},
        {"AgentEMail", 15248},
        {"ContactOffice", 15432},
        {"Payment", 15408},
        {"AppointPeriod", 15430},
        {"AuthorizedID", 15250},
        {"OrgStatement", 21482},
        {"AppointDate", 15428}},
       {{"PermitID", 21054},
        {"DeclType", 15402},
        {"StatementDesc", 15420},
        {"ProvedPaper", 15332},
        {"ContactOffice", 15432},
        {"Payment", 15408},
        {"AppointDate", 15428},
        {"AppointPeriod", 15430},
        {"AuthorizedID", 15250},
        {"OrgStatement", 21482}},
       PermitListKind::ContentDocuments,
       21070},
      {"NX601",
       {{"MsgID", 15274},
        {"PermitID", 21054},
        {"StatementDesc", 15526},
        {"DeductionSample", 21072},
        {"ProvedPaper", 15332},
        {"ReturnSample", 15334},
        {"AgentID", 15269},
        {"AgentName", 15234},
        {"AgentTypeCode", 15244},
        {"AgentAddress", 15238},
        {"AgentTelNo", 15246},
        {"AgentEMail", 15248},
        {"ContactOffice", 15324},
        {"Payment", 15330},
        {"AppointPeriod", 15548},
        {"LocalCName", 15608},
        {"LocalAddress", 15610},
        {"LocalTelNo", 15612},
        {"AppointDate", 15546}},
       {{"PermitID", 21054},
        {"StatementDesc", 15526},
        {"DeductionSample", 21072},
        {"ProvedPaper", 15332},
        {"ReturnSample", 15334},
        {"ContactOffice", 15324},
        {"Payment", 15330},
        {"AppointDate", 15546},
        {"AppointPeriod", 15548},
        {"LocalCName", 15608},
        {"LocalAddress", 15610},
        {"LocalTelNo", 15612}},
       PermitListKind::FullDocuments,
       21071},
      {"NX603",
       {{"MsgID", 15274},
        {"PermitID", 21054},
        {"DeclType", 21120},
        {"StatementDesc", 21124},
        {"ElectronicReceipt", 21126},
        {"ProvedPaper", 21128},
        {"AgentID", 15269},
        {"AgentTypeCode", 15244},
        {"ContactOffice", 21130},
        {"Payment", 21132},
        {"AppointPeriod", 21136},
        {"DeclCName", 21080},
        {"DeclID", 21082},
        {"DeclEName", 21084},
        {"DeclTypeCode", 21086},
        {"DeclCAddress", 21088},
        {"DeclTelNo", 21090},
        {"DeclEMail", 21092},
        {"AppointDate", 21134}},
       {{"PermitID", 21054},
        {"DeclType", 21120},
        {"StatementDesc", 21124},
        {"ElectronicReceipt", 21126},
        {"ProvedPaper", 21128},
        {"ContactOffice", 21130},
        {"Payment", 21132},
        {"AppointDate", 21134},
        {"AppointPeriod", 21136},
        {"DeclCName", 21080},
        {"DeclID", 21082},
        {"DeclEName", 21084},
        {"DeclTypeCode", 21086},
        {"DeclCAddress", 21088},
        {"DeclTelNo", 21090},
        {"DeclEMail", 21092}},
       PermitListKind::FullDocuments,
       21122},
  };
  return maps;
}

// The kind must match exactly, suffix included, so "NX201" or a name with blanks around it finds
// nothing. The callers take nullptr as the sign to stop before they touch an entry or the
// application.
const PermitTransferMap* PermitTransferMapOf(const std::string& kind) {
  for (const PermitTransferMap& map : PermitTransferMaps())
    if (kind == map.Kind) return &map;
  return nullptr;
}

// Where one agent field may come from, in the order in which ImportPermitAgent tries the sources.
struct AgentSource {
  const char* Field;
  // Second is 0 when there is no other entry to try.
  int First, Second;
  // An empty default lets the search go on to the company profile; any other text ends it there.
  const char* Default;
};

// Holds the same kinds as PermitTransferMaps. AgentTypeCode defaults to "58" in every kind but
// NX301_AX, where it stays as it was when entry 21689 is empty, since the company profile has no
// column for it.
const std::vector<AgentSource>* PermitAgentMapOf(const std::string& kind) {
  static const std::vector<std::pair<const char*, std::vector<AgentSource>>> maps = {
      {"NX201_01",
       {{"AgentID", 13124, 0, ""},
        {"AgentName", 13120, 0, ""},
        {"AgentTypeCode", 15105, 0, "58"},
        {"AgentAddress", 13122, 0, ""},
        {"AgentTelNo", 15202, 13126, ""},
        {"AgentContacter", 15200, 0, ""}}},
      {"NX201_07",
       {{"AgentID", 13124, 0, ""},
        {"AgentName", 13120, 0, ""},
        {"AgentTypeCode", 15105, 0, "58"},
        {"AgentAddress", 13122, 0, ""}}},
      {"NX301",
       {{"AgentID", 15268, 13124, ""},
        {"AgentTypeCode", 15271, 15105, "58"},
        {"ContactOffice", 15518, 0, ""}}},
      {"NX301_AX",
       {{"AgentID", 21688, 13124, ""},
        {"AgentName", 13120, 0, ""},
        {"AgentTypeCode", 21689, 0, ""},
        {"AgentAddress", 13122, 0, ""},
        {"AgentTelNo", 15202, 13126, ""},
        {"AgentEMail", 15248, 0, ""}}},
      {"NX301_DN",
       {{"AgentID", 15268, 13124, ""},
        {"AgentName", 13120, 0, ""},
        {"AgentTypeCode", 15105, 0, "58"},
        {"AgentAddress", 13122, 0, ""},
        {"AgentTelNo", 15202, 13126, ""},
        {"AgentEMail", 15248, 0, ""}}},
      {"NX401",
       {{"AgentID", 15242, 13124, ""},
        {"AgentName", 15234, 13120, ""},
        {"AgentTypeCode", 15244, 15105, "58"},
        {"AgentAddress", 15238, 13122, ""},
        {"AgentTelNo", 15246, 13126, ""},
        {"AgentEMail", 15248, 0, ""}}},
      {"NX601",
       {{"AgentID", 15269, 13124, ""},
        {"AgentName", 15234, 13120, ""},
        {"AgentTypeCode", 15244, 15105, "58"},
        {"AgentAddress", 15238, 13122, ""},
        {"AgentTelNo", 15246, 13126, ""},
        {"AgentEMail", 15248, 0, ""}}},
      {"NX603", {{"AgentID", 15269, 13124, ""}, {"AgentTypeCode", 15244, 15105, "58"}}},
  };
  for (const auto& [name, sources] : maps)
    if (kind == name) return &sources;
  return nullptr;
}

// Pads with blanks on the right and never shortens. A value has to fit its slot for the columns
// behind it to stay in place.
std::string PadPermitValue(std::string line, int length) {
  if (static_cast<int>(line.size()) < length)
    line.append(static_cast<std::size_t>(length) - line.size(), ' ');
  return line;
}

// The bytes of a line from a 1-based column, cut on a character boundary.
std::string PermitLineValue(const std::string& line, int start, int width) {
  // A line may end before its later columns; those read as empty. The test also keeps substr from
  // throwing on a start past the end.
  if (start < 1 || static_cast<std::size_t>(start) > line.size()) return {};
  // Trim takes off the padding: from "AB X1", start 4 and width 35 give "X1".
  return Trim(std::string(Big5SafeHead(std::string_view(line).substr(static_cast<std::size_t>(start) - 1),
                                       static_cast<std::size_t>(width))));
}

// A missing field and a null one both read as empty, so the sort and the comparison of IDs need no
// special case.
std::string PermitRecordText(const PermitRecord& record, const char* field) {
  const auto found = record.find(field);
  return found == record.end() || found->second.IsNull() ? std::string() : found->second.AsString();
}

// The break goes in only once some text is there. That suits the lines built here, which are
// padded to at least three bytes and so are never empty. No lines at all give an empty text, which
// empties the list entry.
std::string JoinPermitLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += (text.empty() ? "" : "\r\n") + line;
  return text;
}

// Writes the year counted from 1911 with three digits: 5 March 2024 becomes 113/03/05.
// ImportPermitApplication parses the same form back with "eee/mm/dd". A missing, null or zero date
// gives an empty text instead of a made-up day.
std::string RocPermitDate(const PermitApplication& application) {
  const auto found = application.Fields.find("AppointDate");
  if (found == application.Fields.end() || found->second.IsNull() || found->second.AsDateTime() == 0)
    return {};
  const DateParts parts = DecodeDate(found->second.AsDateTime());
  char text[40];
  std::snprintf(text, sizeof text, "%03d/%02d/%02d", parts.Year - 1911, parts.Month, parts.Day);
  return text;
}

// The company profile's value for an agent field, read once per import.
std::string CompanyAgentValue(const std::string& field) {
  // Only these agent fields have a column in the profile. Others, such as AgentTypeCode,
  // AgentContacter and ContactOffice, fall out of the loop and come back empty.
  static const std::pair<const char*, const char*> columns[] = {{"AgentID", "BusinessID"},
                                                                {"AgentName", "Name"},
                                                                {"AgentAddress", "Address"},
                                                                {"AgentTelNo", "TelNo"},
                                                                {"AgentEMail", "EMail"}};
  for (const auto& [agentField, column] : columns) {
    if (field != agentField) continue;
    // The profile is only the last resort, so a missing table, an empty one, a missing column or a
    // database error all count as no value and the import goes on.
    try {
      Table company("Company", "");
      company.SetOpenMode(OpenMode::ReadOnly);
      if (!company.Exists()) return {};
      company.Open();
      // The first row is taken as the profile; later rows are not looked at.
      company.First();
      if (company.Eof() || company.FindField(column) == nullptr) return {};
      return Trim(company.FieldByName(column).AsString());
    } catch (const DbError&) {
      return {};
    }
  }
  return {};
}

}  // namespace

// Needs the data file open, as the values go straight into its entries. The application itself is
// not changed.
bool ExportPermitApplication(const PermitApplication& application, const std::string& kind) {
  const PermitTransferMap* map = PermitTransferMapOf(kind);
  if (map == nullptr) return false;
  // Fields the application lacks are written as empty texts, so no value of an earlier export
  // stays in an entry of this kind. AppointDate goes through RocPermitDate because the entry holds
  // it as text in that calendar.
  for (const EntryOfField& entry : map->Export)
    WriteWorkEntryField(entry.Entry, std::string(entry.Field) == "AppointDate"
                                         ? RocPermitDate(application)
                                         : application.Text(entry.Field));
  // The documents in the order of their key.
  std::vector<PermitRecord> documents = application.Documents;
  // Sorts a copy by the ID as text, so "10" comes before "9"; documents of equal ID keep their
  // order.
  std::stable_sort(documents.begin(), documents.end(), [](const PermitRecord& a, const PermitRecord& b) {
    return PermitRecordText(a, "ID") < PermitRecordText(b, "ID");
  });
  std::vector<std::string> lines;
  for (const PermitRecord& document : documents) {
    std::string line;
    // Each value is appended and the whole line is then padded, so PadTo is a line length and not
    // a value width. In the full layout "AB" gives "AB ", adding "CD" gives "AB CD ", and the ID
    // starts at column 7.
    for (const PermitListColumn& column : ListColumnsOf(map->List)) {
      if (*column.Field != 0) line += PermitRecordText(document, column.Field);
      if (column.PadTo > 0) line = PadPermitValue(line, column.PadTo);
    }
    lines.push_back(line);
  }
  WriteWorkEntryField(map->ListEntry, JoinPermitLines(lines));
  // Mark lines have the code at column 1, the year at 3, the track at 7, the start number at 11
  // and the end number at 20. A row of A, 113, AB, 00000001 and 00000010 becomes "A 113 AB
  // 00000001 00000010".
  if (kind == "NX301") {
    std::vector<std::string> marks;
    for (const PermitMarkRow& mark : PermitMarkRows(application.Marks)) {
      std::string line = PadPermitValue(mark.NameCode, 2);
      // A year of 0 is left blank, and import turns the blank back into 0.
      line = PadPermitValue(line + (mark.YearNo > 0 ? std::to_string(mark.YearNo) : ""), 6);
      line = PadPermitValue(line + mark.Track, 10);
      line = PadPermitValue(line + mark.StartNo, 19);
      marks.push_back(line + mark.EndNo);
    }
    WriteWorkEntryField(kPermitMarkEntry, JoinPermitLines(marks));
  }
  return true;
}

// Fields are merged while lists are replaced: an empty entry leaves the field as the application
// had it, but an empty list entry leaves no documents.
bool ImportPermitApplication(PermitApplication& application, const std::string& kind) {
  const PermitTransferMap* map = PermitTransferMapOf(kind);
  if (map == nullptr) return false;
  for (const EntryOfField& entry : map->Import) {
    const std::string value = Trim(ReadWorkEntryField(entry.Entry));
    if (value.empty()) continue;
    if (std::string(entry.Field) == "AppointDate") {
      TDateTime date = 0;
      // The date is stored as a date value, not as text, because RocPermitDate reads it with
      // AsDateTime. A text that does not parse leaves the earlier date in place.
      if (ParseDateText(value, date, false, "eee/mm/dd"))
        application.Fields["AppointDate"] = Variant::Date(date);
    } else {
      application.Set(entry.Field, value);
    }
  }
  std::vector<std::string> lines;
  ReadWorkEntryLines(map->ListEntry, lines, true);
  application.Documents.clear();
  for (const std::string& line : lines) {
    // Values that are empty after trimming are not stored, so the record lacks those fields.
    PermitRecord document;
    for (const PermitListColumn& column : ListColumnsOf(map->List))
      if (*column.Field != 0)
        if (std::string value = PermitLineValue(line, column.Start, column.Width); !value.empty())
          document[column.Field] = Variant(value);
    // A second document of one ID is dropped, as the table's key would.
    const std::string id = PermitRecordText(document, "ID");
    // The first line of an ID wins. The comparison runs over the documents kept so far, in line
    // order.
    if (std::none_of(application.Documents.begin(), application.Documents.end(),
                     [&id](const PermitRecord& d) { return PermitRecordText(d, "ID") == id; }))
      application.Documents.push_back(document);
  }
  if (kind == "NX301") {
    ReadWorkEntryLines(kPermitMarkEntry, lines, true);
    std::vector<PermitMarkRow> rows;
    // The starts and widths mirror the padding in ExportPermitApplication. A year that is blank or
    // not a number becomes 0 through atoi, and a negative one is raised to 0.
    for (const std::string& line : lines)
      rows.push_back(
          {PermitLineValue(line, 1, 1), std::max(0, std::atoi(PermitLineValue(line, 3, 3).c_str())),
           PermitLineValue(line, 7, 3), PermitLineValue(line, 11, 8), PermitLineValue(line, 20, 8)});
    application.Marks = GroupPermitMarks(rows);
  }
  // The result can be ignored, since every kind that gets this far has an agent map too.
  ImportPermitAgent(application, kind);
  return true;
}

// Can also run by itself to refresh only the agent. For the AgentID of NX301 it tries entry 15268,
// then 13124, then, as the default is empty, BusinessID of the company profile.
bool ImportPermitAgent(PermitApplication& application, const std::string& kind) {
  const std::vector<AgentSource>* sources = PermitAgentMapOf(kind);
  if (sources == nullptr) return false;
  for (const AgentSource& source : *sources) {
    std::string value = Trim(ReadWorkEntryField(source.First));
    if (value.empty() && source.Second > 0) value = Trim(ReadWorkEntryField(source.Second));
    // The default comes before the profile, so a field with a default never reaches
    // CompanyAgentValue.
    if (value.empty()) value = source.Default;
    if (value.empty()) value = CompanyAgentValue(source.Field);
    // When no source has a value, the field keeps what the application already held.
    if (!value.empty()) application.Set(source.Field, value);
  }
  return true;
}

}  // namespace vyr
