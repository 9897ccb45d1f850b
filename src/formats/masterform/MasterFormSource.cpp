/*
 * Turns the readable text of a master form into rows, checks them, and fills a folder's tables
 * from them or goes on to write the finished file. SourceParser reads line by line and gathers one
 * open section; the next header or the end of the text turns it into a row, and a last pass over
 * the whole source resolves names and references. FillMasterFormTables then recreates the tables,
 * seeds the built-in codes, appends the rows and only afterwards applies the codes. Parsing comes
 * before the tables are touched, and the first fault ends the work with a reason in the caller's
 * error text.
 */
#include "formats/masterform/MasterFormSource.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "common/datafile/RoleFields.h"
#include "common/datafile/RoleTables.h"
#include "common/text/Wording.h"
#include "formats/masterform/FormFileStorage.h"
#include "formats/masterform/MasterFormRecords.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

struct SectionKind {
  const char* Name;
  const char* Table;
};

constexpr SectionKind kSections[] = {{"Form", "CB20"},      {"Entry", "CB21"},     {"Field", "CB22"},
                                     {"FormEntry", "CB23"}, {"FormField", "CB24"}, {"Block", "CB25"},
                                     {"Codes", "CB2F0"}};

// The body types a form item can print, and the entry numbers that stand for
// them on a form (11001 Item ... 11005 other forms).
constexpr std::string_view kBodyTypes = "IPSXT";
// A type's position in kBodyTypes is added to it, so the order of the letters fixes the entry
// numbers: S stands at position 2 and gives 11003.
constexpr std::int64_t kFirstBodyEntryNo = 11001;

// The fixed line of the vertical-line marker (IV99, PK99, ST99): a print
// mark, not a column of the body tables.
constexpr std::int32_t kVerticalLineFieldNo = 99;

bool IsBodyType(std::string_view type) {
  return type.size() == 1 && kBodyTypes.find(type[0]) != std::string_view::npos;
}

std::string BodyEntryName(std::string_view type) {
  switch (type.empty() ? ' ' : type[0]) {
    case 'I': return "<Item>";
    case 'P': return "<Packing>";
    case 'S': return LocalizeWording("<濃縮表>"_b5);
    case 'X': return "<eTrade>";
    default: return "<Body>";
  }
}

// The values the designer gives a new row.
std::vector<std::pair<const char*, Variant>> NewRowValues(std::string_view table) {
  // CloseSection sets these before the values of the source, so a line in the source overrides
  // them.
  if (table == "CB20")
    return {{"TitleType", "2"},
            {"TailerType", "L"},
            {"MasterForm", true},
            {"PrintForm", true},
            {"Orientation", false},
            {"PMValue", false},
            {"PrintV", true},
            {"CombineD", true},
            {"CombineE", false},
            {"AddItemLineNo", 0},
            {"AddBodyLineNo", 0},
            {"SpaceLines", 1},
            {"Class", LocalizeWording("標準"_b5)}};
  if (table == "CB21")
    return {{"FormularMode", "N"}, {"LookupMode", "N"}, {"CopyClear", false}, {"CopyDo", false}};
  if (table == "CB22") {
    std::vector<std::pair<const char*, Variant>> values{
        {"Attribute", "X"}, {"SumMode", "X"}, {"FormularMode", "N"}, {"LookupMode", "N"}};
    for (const char* flag : {"Hide", "CopyClear", "EnterCopy", "ExitCopy", "AutoEditMode", "KeepBackUnit",
                             "SuspendFormular", "UseDOZ", "SubTotal", "SumField", "SumLine", "Unicode"})
      values.emplace_back(flag, false);
    return values;
  }
  if (table == "CB23")
    return {{"Type", "E"},       {"Attribute", "H"}, {"VDepend", false}, {"Combine", false},
            {"WordWrap", false}, {"IsM", false},     {"Underline", true}};
  if (table == "CB24")
    return {{"IsEdit", true},    {"Part", "A"},  {"PrintDec", -1},
            {"WordWrap", false}, {"IsM", false}, {"Underline", true}};
  return {};
}

// The columns a row cannot do without.
std::vector<const char*> RequiredColumns(std::string_view table) {
  // Resolve tests these after it has filled in names from [Entry] and [Field], so a placed row may
  // leave its name out and still pass.
  if (table == "CB20") return {"FormNo", "FormName"};
  if (table == "CB21") return {"EntryNo", "EntryName"};
  if (table == "CB22") return {"Type", "FieldNo", "FieldName", "FieldLength"};
  if (table == "CB23") return {"EntryNo", "EntryName", "Type"};
  if (table == "CB24") return {"FieldNo", "FieldName", "Type"};
  if (table == "CB25") return {"BlockName"};
  return {};
}

std::string SourceQuoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

bool ParseFlag(std::string_view text, bool& value) {
  std::string lower(text);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  if (lower == "yes" || lower == "true" || lower == "on" || lower == "1") {
    value = true;
    return true;
  }
  if (lower == "no" || lower == "false" || lower == "off" || lower == "0") {
    value = false;
    return true;
  }
  return false;
}

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "12x" is caught by the comparison of ptr with end. A leading plus sign is not taken, and a
// number too large for the type comes back as an error in ec.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

std::string FieldKey(std::string_view type, std::int64_t fieldNo) {
  return std::string(type) + "/" + std::to_string(fieldNo);
}

// A value line of a section as written.
struct SourceValue {
  std::string Column;  // as the table spells it
  std::string Utf8;
  int Line = 0;
};

// The section whose lines are being read. A null Kind means that no section is open, which is how
// a value above the first header is noticed.
struct PendingSection {
  const SectionKind* Kind = nullptr;
  int Line = 0;
  std::vector<SourceValue> Values;
};

// Name, result and error are held by reference, so they must outlive the parser. The members that
// carry numbers from earlier rows to later ones are not reset by Parse, so each text needs a
// parser of its own.
class SourceParser {
 public:
  SourceParser(const std::string& fileName, MasterFormSource& source, std::string& error)
      : fileName_(fileName), source_(source), error_(error) {}

  bool Parse(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    int number = 0;
    // The condition start <= size lets the text after the last line break be read too, even when
    // it is empty. When no further break is found, end is npos and substr clips the length to what
    // is left.
    for (std::size_t start = 0; start <= text.size();) {
      const std::size_t end = text.find('\n', start);
      if (!ParseLine(Trim(text.substr(start, end - start)), ++number)) return false;
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
    // The last section has no header after it to close it. Resolve comes second because it needs
    // the complete set of rows.
    return CloseSection() && Resolve();
  }

 private:
  bool Fail(int line, const std::string& reason) {
    error_ = fileName_ + ":" + std::to_string(line) + ": " + reason;
    return false;
  }

  bool ParseLine(const std::string& line, int number) {
    if (line.empty() || line[0] == '#') return true;
    if (line.front() == '[') {
      if (line.back() != ']') return Fail(number, "a section name ends with \"]\"");
      // The finished section becomes a row before the new name is looked at, so a fault in the
      // earlier section is the one reported.
      if (!CloseSection()) return false;
      const std::string name = Trim(std::string_view(line).substr(1, line.size() - 2));
      for (const SectionKind& kind : kSections) {
        if (SameName(kind.Name, name)) {
          section_ = PendingSection{&kind, number, {}};
          return true;
        }
      }
      return Fail(number, "unknown section [" + Utf8ToBig5(name) + "]");
    }
    // Only the first "=" splits the line, so a value that itself contains "=" stays whole.
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) return Fail(number, "expected \"key = value\"");
    if (!section_.Kind) return Fail(number, "a value stands before the first section");
    // In "Memo += text" the "=" is at index 6 and the plus at index 5, so the key is cut from the
    // first five characters. The test equals > 0 guards a line that begins with "=".
    const bool append = equals > 0 && line[equals - 1] == '+';
    const std::string key = Trim(std::string_view(line).substr(0, append ? equals - 1 : equals));
    std::string value = Trim(std::string_view(line).substr(equals + 1));
    // Runs after the trim, so blanks inside the quotes survive. The size test leaves a lone quote
    // as it is, and "" becomes an empty value, which Convert makes Null.
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
      value = value.substr(1, value.size() - 2);
    if (key.empty()) return Fail(number, "a key is missing before \"=\"");
    if (std::string_view(section_.Kind->Table) == "CB2F0") {
      if (append) return Fail(number, "codes take no \"+=\" lines");
      return CodeLine(key, value, number);
    }
    return ValueLine(key, value, append, number);
  }

  // Checks the column as soon as the line is read but keeps the value as UTF-8 text; conversion
  // waits for CloseSection, when the lines added with "+=" are complete.
  bool ValueLine(const std::string& key, const std::string& value, bool append, int number) {
    const TableDef def = MasterFormTableDef(section_.Kind->Table);
    const FieldDef* field = def.FindField(key);
    if (!field)
      return Fail(number, std::string("[") + section_.Kind->Name + "] has no column " +
                              SourceQuoted(Utf8ToBig5(key)));
    if (append && !IsTextKind(field->Kind))
      return Fail(number, SourceQuoted(field->Name) + " is not a text and takes no \"+=\" lines");
    for (SourceValue& given : section_.Values) {
      if (given.Column != field->Name) continue;
      if (!append) return Fail(number, SourceQuoted(field->Name) + " is given twice");
      // "Memo = A" followed by "Memo += B" gives A, CR LF, B. Line stays that of the first part,
      // so a conversion fault is reported there.
      given.Utf8 += "\r\n" + value;
      return true;
    }
    if (append) return Fail(number, SourceQuoted(field->Name) + " += has no line above it to go on from");
    // Stored under field->Name, not the key as typed, because the loop above and Given compare
    // column names exactly.
    section_.Values.push_back({field->Name, value, number});
    return true;
  }

  bool CodeLine(const std::string& key, const std::string& value, int number) {
    std::string code = key;
    for (char& c : code) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    if (!FindParameter(code.c_str()) && !FindFormular(code.c_str()))
      return Fail(number, "unknown code " + Utf8ToBig5(code));
    for (const MasterFormSourceCode& given : source_.Codes)
      if (given.Code == code) return Fail(number, "code " + code + " is given twice");
    MasterFormSourceCode entry;
    entry.Code = code;
    entry.Line = number;
    const std::size_t comma = value.find(',');
    // Without a comma the position is npos and the whole value is taken as the number. "5, off"
    // gives 5 and a DoIt of false; "5," fails because an empty word is no flag.
    const std::string fieldNo = Trim(std::string_view(value).substr(0, comma));
    if (!ParseNumber(fieldNo, entry.FieldNo))
      return Fail(number, "code " + code + " needs a number, not " + SourceQuoted(Utf8ToBig5(fieldNo)));
    if (comma != std::string::npos) {
      bool on = false;
      const std::string flag = Trim(std::string_view(value).substr(comma + 1));
      if (!ParseFlag(flag, on))
        return Fail(number, "code " + code + " is switched on or off, not " + SourceQuoted(Utf8ToBig5(flag)));
      entry.DoIt = on;
    }
    source_.Codes.push_back(entry);
    return true;
  }

  bool Convert(const FieldDef& field, const SourceValue& given, Variant& value) {
    // Null then replaces a default from NewRowValues: "Class =" clears the class instead of
    // keeping the designer's value.
    if (given.Utf8.empty()) {
      value = Variant();
      return true;
    }
    if (IsTextKind(field.Kind)) {
      // Converts to Big5 and back and compares, since a character that Big5 lacks does not come
      // back the same.
      std::string big5 = Utf8ToBig5(given.Utf8);
      if (Big5ToUtf8(big5) != given.Utf8)
        return Fail(given.Line, SourceQuoted(field.Name) + " holds a character that Big5 does not have");
      // Size counts Big5 bytes, not characters: FormName with its 8 bytes holds four Chinese
      // characters. Memos are not limited here.
      if (field.Kind == FieldKind::String && static_cast<int>(big5.size()) > field.Size)
        return Fail(given.Line, SourceQuoted(field.Name) + " is longer than its " +
                                    std::to_string(field.Size) + " bytes");
      value = std::move(big5);
      return true;
    }
    if (field.Kind == FieldKind::Boolean) {
      bool flag = false;
      if (!ParseFlag(given.Utf8, flag))
        return Fail(given.Line,
                    SourceQuoted(field.Name) + " is yes or no, not " + SourceQuoted(Utf8ToBig5(given.Utf8)));
      value = flag;
      return true;
    }
    if (IsIntegerKind(field.Kind)) {
      std::int64_t number = 0;
      // The number is read as 64 bits and then held against the column; -limit - 1 gives -32768 as
      // the lowest SmallInt.
      const std::int64_t limit = field.Kind == FieldKind::SmallInt ? std::numeric_limits<std::int16_t>::max()
                                                                   : std::numeric_limits<std::int32_t>::max();
      if (!ParseNumber(given.Utf8, number) || number > limit || number < -limit - 1)
        return Fail(given.Line, SourceQuoted(field.Name) + " needs a whole number that fits it, not " +
                                    SourceQuoted(Utf8ToBig5(given.Utf8)));
      value = number;
      return true;
    }
    double number = 0;
    if (!ParseNumber(given.Utf8, number))
      return Fail(given.Line,
                  SourceQuoted(field.Name) + " needs a number, not " + SourceQuoted(Utf8ToBig5(given.Utf8)));
    value = number;
    return true;
  }

  // Tells a value written in the source from a designer's default, which the record alone cannot
  // show. A column given with an empty value counts as given, so PlaceRow does not fill it.
  static bool Given(const PendingSection& section, std::string_view column) {
    for (const SourceValue& given : section.Values)
      if (given.Column == column) return true;
    return false;
  }

  // Turns the section just ended into a row: the designer's values, the
  // values given, and what the row takes from its place in the source.
  bool CloseSection() {
    // Moving copies the Kind pointer without clearing it, so section_ is reset by hand; otherwise
    // the same section would be closed again at the next header.
    PendingSection section = std::move(section_);
    section_ = PendingSection();
    if (!section.Kind || std::string_view(section.Kind->Table) == "CB2F0") return true;
    const std::string table = section.Kind->Table;
    const TableDef def = MasterFormTableDef(table);
    MasterFormSourceRow row{table, DbtRecord(), section.Line};
    // The order matters: defaults first, given values over them, and PlaceRow last to fill what
    // the source left open.
    for (const auto& [column, value] : NewRowValues(table)) row.Record.Set(column, value);
    for (const SourceValue& given : section.Values) {
      Variant value;
      if (!Convert(*def.FindField(given.Column), given, value)) return false;
      row.Record.Set(given.Column, value);
    }
    if (!PlaceRow(row, section)) return false;
    source_.Rows.push_back(std::move(row));
    return true;
  }

  // Fills the columns that depend on the sections above. formNo_ stays in force until the next
  // [Form], so other sections may stand between a form and its items, and a row that gives its own
  // FormNo does not change it.
  bool PlaceRow(MasterFormSourceRow& row, const PendingSection& section) {
    const auto given = [&](std::string_view column) { return Given(section, column); };
    DbtRecord& record = row.Record;
    if (row.Table == "CB20") {
      if (record.IsNull("FormNo")) return Fail(row.Line, "[Form] needs a FormNo");
      formNo_ = record.Int("FormNo");
      return true;
    }
    if (row.Table != "CB23" && row.Table != "CB24") return true;
    const char* name = row.Table == "CB23" ? "[FormEntry]" : "[FormField]";
    if (!given("FormNo")) {
      if (!formNo_) return Fail(row.Line, std::string(name) + " needs a [Form] above it");
      record.Set("FormNo", *formNo_);
    }
    const std::int64_t formNo = record.Int("FormNo");
    // Each form counts its items and its body fields apart, and a form seen for the first time
    // starts from 0. The reference lets the number in use be stored back below: after rows 10 and
    // a given 15, the next row gets 25.
    std::int64_t& seq = row.Table == "CB23" ? itemSeq_[formNo] : fieldSeq_[formNo];
    if (!given("SEQ")) record.Set("SEQ", seq + 10);
    seq = record.Int("SEQ");
    if (row.Table == "CB23") {
      const std::string type = record.Text("Type");
      if (!IsBodyType(type)) return true;
      if (!given("EntryNo"))
        record.Set("EntryNo", kFirstBodyEntryNo + static_cast<std::int64_t>(kBodyTypes.find(type[0])));
      if (!given("Attribute")) record.Set("Attribute", "B");
      // Later [FormField] rows of the form take their EntryNo and Type from here; a second body
      // item on the same form replaces the first for the rows that follow.
      bodyItem_[formNo] = {record.Int("EntryNo"), type};
      return true;
    }
    const auto body = bodyItem_.find(formNo);
    // Only a row that gives both EntryNo and Type can do without a body item. The lines below read
    // body->second just when one of them is missing, and then body has been found.
    if (body == bodyItem_.end() && (!given("EntryNo") || !given("Type")))
      return Fail(row.Line,
                  "[FormField] needs a body item ([FormEntry] with a body type) of its form above it");
    if (!given("EntryNo")) record.Set("EntryNo", body->second.first);
    if (!given("Type")) record.Set("Type", body->second.second);
    return true;
  }

  // Joins the primary key columns with bars, after the table name because Resolve keeps the rows
  // of different tables in one map, for example "CB24|1|11001|10".
  std::string KeyOf(const MasterFormSourceRow& row) const {
    std::string key = row.Table;
    for (const std::string& column : SplitFieldList(MasterFormTableDef(row.Table).PrimaryIndex()->Fields))
      key += "|" + row.Record.Text(column);
    return key;
  }

  // Names and references that need the whole source: placed entries and
  // fields must be defined, and no two rows may share a key.
  bool Resolve() {
    std::map<std::int64_t, std::string> entries;
    std::map<std::string, std::string> fields;
    std::set<std::int64_t> forms;
    // A first pass over the rows, so that an [Entry] or [Field] may stand below the place that
    // uses it.
    for (const MasterFormSourceRow& row : source_.Rows) {
      if (row.Table == "CB21") entries[row.Record.Int("EntryNo")] = row.Record.Text("EntryName");
      if (row.Table == "CB22")
        fields[FieldKey(row.Record.Text("Type"), row.Record.Int("FieldNo"))] = row.Record.Text("FieldName");
      if (row.Table == "CB20") forms.insert(row.Record.Int("FormNo"));
    }
    std::map<std::string, int> keys;
    for (MasterFormSourceRow& row : source_.Rows) {
      DbtRecord& record = row.Record;
      if (row.Table == "CB23") {
        const std::string type = record.Text("Type");
        const std::int64_t entryNo = record.Int("EntryNo");
        // An item with a RefEntryNo other than 0 is not looked up, so it needs its own EntryName
        // to pass the check for required columns.
        if (type == "E" && record.Int("RefEntryNo") == 0) {
          const auto entry = entries.find(entryNo);
          if (entry == entries.end())
            return Fail(row.Line, "entry " + std::to_string(entryNo) + " has no [Entry] section");
          if (record.IsNull("EntryName")) record.Set("EntryName", entry->second);
        } else if (IsBodyType(type) && record.IsNull("EntryName")) {
          record.Set("EntryName", BodyEntryName(type));
        }
      } else if (row.Table == "CB24") {
        const std::string key = FieldKey(record.Text("Type"), record.Int("FieldNo"));
        const auto field = fields.find(key);
        if (field == fields.end()) return Fail(row.Line, "body field " + key + " has no [Field] section");
        if (record.IsNull("FieldName")) record.Set("FieldName", field->second);
      }
      for (const char* column : RequiredColumns(row.Table))
        if (record.IsNull(column)) return Fail(row.Line, "the row has no " + std::string(column));
      const auto [at, fresh] = keys.emplace(KeyOf(row), row.Line);
      if (!fresh)
        return Fail(row.Line, "the row has the same key as the row at line " + std::to_string(at->second));
    }
    for (const MasterFormSourceCode& code : source_.Codes) {
      const TParameter* role = FindParameter(code.Code.c_str());
      if (!role || code.FieldNo == 0) continue;
      // The letter says what the number addresses: F a form, a body type a body field. With other
      // letters the number is not checked.
      const std::string letter = role->BodyLetter;
      if (letter == "F" && forms.count(code.FieldNo) == 0)
        return Fail(code.Line,
                    code.Code + " points at form " + std::to_string(code.FieldNo) + ", which has no [Form]");
      if (IsBodyType(letter) && fields.count(FieldKey(letter, code.FieldNo)) == 0)
        return Fail(code.Line, code.Code + " points at body field " + FieldKey(letter, code.FieldNo) +
                                   ", which has no [Field]");
    }
    return true;
  }

  const std::string& fileName_;
  MasterFormSource& source_;
  std::string& error_;
  PendingSection section_;
  std::optional<std::int64_t> formNo_;
  std::map<std::int64_t, std::int64_t> itemSeq_;
  std::map<std::int64_t, std::int64_t> fieldSeq_;
  std::map<std::int64_t, std::pair<std::int64_t, std::string>> bodyItem_;
};

// Whether the role's built-in target stands in the source: a form for the
// form roles, a body field for the body roles; header entries are not checked
// (the data file keeps entries that no form shows).
bool BuiltInTargetMissing(const TParameter& role, const std::set<std::int64_t>& forms,
                          const std::set<std::string>& fields) {
  const std::string letter = role.BodyLetter;
  if (role.DefaultFieldNo == 0) return false;
  if (letter == "F") return forms.count(role.DefaultFieldNo) == 0;
  if (!IsBodyType(letter) || role.DefaultFieldNo == kVerticalLineFieldNo) return false;
  return fields.count(FieldKey(letter, role.DefaultFieldNo)) == 0;
}

// Changes rows that FillCB2F0Defaults has already made; nothing is added, and a code without a row
// is passed over. The codes of the source go first, then the built-in roles left without a target.
void ApplyCodes(const MasterFormSource& source, const std::string& folder) {
  std::set<std::int64_t> forms;
  std::set<std::string> fields;
  for (const MasterFormSourceRow& row : source.Rows) {
    if (row.Table == "CB20") forms.insert(row.Record.Int("FormNo"));
    if (row.Table == "CB22") fields.insert(FieldKey(row.Record.Text("Type"), row.Record.Int("FieldNo")));
  }
  Table cb2f0("CB2F0", folder);
  cb2f0.Open();
  std::set<std::string> given;
  for (const MasterFormSourceCode& code : source.Codes) {
    given.insert(code.Code);
    if (!cb2f0.FindKey({code.Code})) continue;
    cb2f0.Edit();
    cb2f0.FieldByName("FieldNo").SetAsInteger(code.FieldNo);
    if (code.DoIt) cb2f0.FieldByName("DoIt").SetAsBoolean(*code.DoIt);
    cb2f0.Post();
  }
  for (const TParameter& role : ParameterTable()) {
    if (given.count(role.Code) > 0 || !BuiltInTargetMissing(role, forms, fields)) continue;
    if (!cb2f0.FindKey({std::string(role.Code)})) continue;
    cb2f0.Edit();
    cb2f0.FieldByName("FieldNo").SetAsInteger(0);
    cb2f0.Post();
  }
}

}  // namespace

bool ParseMasterFormSource(std::string_view utf8Text, const std::string& fileName, MasterFormSource& source,
                           std::string& error) {
  // Clears what an earlier call left. After a failure source may hold the rows read up to the
  // fault, so it is of use only when the result is true.
  source = MasterFormSource();
  return SourceParser(fileName, source, error).Parse(utf8Text);
}

bool FillMasterFormTables(const MasterFormSource& source, const std::string& folder,
                          const std::string& fileName, std::string& error) {
  try {
    // Both steps come before the rows: these need the tables, and ApplyCodes needs the built-in
    // rows of CB2F0 to edit.
    CreateDBTTables(folder);
    FillCB2F0Defaults(folder);
    bool refused = false;
    FindDatabase(folder)->RunInTransaction([&] {
      std::map<std::string, std::unique_ptr<Table>> open;
      for (const MasterFormSourceRow& row : source.Rows) {
        // One Table per name is opened on first use and kept for later rows, since sections of
        // different kinds may be mixed in the source.
        std::unique_ptr<Table>& table = open[row.Table];
        if (!table) {
          table = std::make_unique<Table>(row.Table, folder);
          table->Open();
        }
        if (!AppendRecord(*table, row.Record)) {
          error = fileName + ":" + std::to_string(row.Line) + ": the database refused the row";
          refused = true;
          return;
        }
      }
      open.clear();
      ApplyCodes(source, folder);
    });
    return !refused;
  } catch (const DbError& failure) {
    error = fileName + ": " + failure.what();
    return false;
  }
}

bool ReadMasterFormSource(const std::string& file, const std::string& folder, std::string& error) {
  std::ifstream in(ToFsPath(file), std::ios::binary);
  if (!in) {
    error = file + ": the file cannot be read";
    return false;
  }
  // The extra parentheses around the first iterator keep the line from being read as a function
  // declaration.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  MasterFormSource source;
  return ParseMasterFormSource(text, file, source, error) &&
         FillMasterFormTables(source, folder, file, error);
}

// Goes by way of the work folder: tables, then the writer's file, then its bytes into the target.
// A failure in the source or the writer returns before the target is touched. workFolder is joined
// to the file name as it is, so it must end with its separator.
bool MakeMasterFormFile(const std::string& sourceFile, const std::string& target,
                        const std::string& workFolder, std::string& error) {
  if (!ReadMasterFormSource(sourceFile, workFolder, error)) return false;
  // Written in the work folder first, so that the writer's backup folder
  // stays there and the target's folder holds the master form alone.
  const std::string written = workFolder + FormFileName(target);
  std::string bytes;
  if (!SaveDBTFile(workFolder, written, false) || !ReadWholeFile(written, bytes)) {
    error = target + ": the master form could not be written";
    return false;
  }
  const std::string targetFolder = FormFileFolder(target);
  std::error_code ignored;
  if (!targetFolder.empty()) std::filesystem::create_directories(ToFsPath(targetFolder), ignored);
  const AtomicWriteResult result = WriteFileAtomically(target, bytes);
  if (!result.Ok) {
    error = target + ": " + result.Error;
    return false;
  }
  return true;
}

}  // namespace vyr
