/*
 * Turns filter rows into a query whose values are all bound as parameters, and reads the lines of
 * such a query back into rows. BuildReportFilterQuery sends each row through RowCondition to
 * ConditionBuilder, which writes the condition text and adds the parameter values to the same
 * ReportQueryText. ApplyReportQueryText then loads the result into a query.
 * DecodeReportFilterLines goes the other way with LineDecoder, which searches for the exact
 * spacing, brackets and parameter names the builder writes, so both sides must change together.
 * Saving a filter writes the query's lines and parameter texts to settings, and loading runs them
 * through the decoder.
 */
#include "filemgr/reports/ReportFilter.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/db/SqlTexts.h"
#include "common/db/TableRoutines.h"
#include "common/registry/RegistryFilters.h"
#include "common/text/NumberTexts.h"
#include "filemgr/FieldCaptions.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The limit counts registry and custom columns together, because both are added to one list.
constexpr std::size_t kMaxFilterFields = 100;
constexpr const char* kSavedFilterSection = "DataSQL";

// Indexed by ReportFilterOp from kFilterOpAtLeast to kFilterOpNotEqual; the list operator has no
// entry, so callers must handle it first. LineDecoder::Decode searches for the same texts, blanks
// included.
const char* const kOperatorSql[] = {"", " >= ", " <= ", " > ", " < ", " = ", " <> "};

// The word may stand anywhere in the value. Reading a date and saving a filter both ask here, so
// they agree on what counts as the running day.
bool ContainsToday(const std::string& value) {
  return Big5UpperCase(value).find("TODAY") != std::string::npos;
}

// A date value: "TODAY" (any letter case) is the day the report runs.
bool ReadFilterDate(const std::string& value, TDateTime& date) {
  if (ContainsToday(value)) {
    date = Today();
    return true;
  }
  // A text that parses to a date of zero or less counts as unreadable.
  return ParseDateText(value, date, false) && date > 0;
}

// The items of a 其中之一 list: split at commas, trimmed, one pair of
// enclosing quotes dropped, empty items left out.
std::vector<std::string> ListItems(const std::string& value) {
  std::vector<std::string> items;
  std::size_t start = 0;
  // The comparison includes the end position, so an empty value makes one pass and yields no item.
  // For example, "A, 'B',,C" gives A, B and C.
  while (start <= value.size()) {
    std::size_t comma = Big5Find(value, ",", start);
    if (comma == std::string::npos) comma = value.size();
    std::string item = Trim(std::string_view(value).substr(start, comma - start));
    // The length test keeps a lone quote character as it is; without it, the same byte would count
    // as both opening and closing quote.
    if (item.size() >= 2 && (item.front() == '"' || item.front() == '\'') && item.back() == item.front())
      item = item.substr(1, item.size() - 2);
    if (!item.empty()) items.push_back(item);
    // After the last item comma equals the length, so this moves start past the end and stops the
    // loop.
    start = comma + 1;
  }
  return items;
}

// Must accept the same texts as BoundValue. If it let more through, a value could pass the form's
// check and then silently lose its condition in the query.
bool ReadsAsKind(char kind, const std::string& value) {
  if (kind == 'F') {
    double number = 0;
    return TryTextToFloat(value, number);
  }
  if (kind == 'I') {
    std::int64_t number = 0;
    return TryTextToInt(value, number);
  }
  if (kind == 'D') {
    TDateTime date = 0;
    return ReadFilterDate(value, date);
  }
  return true;
}

// The kind decides the bound type: "12" becomes the integer 12 for 'I', a floating-point 12 for
// 'F', and stays text for other kinds. No value means the text does not read, and the caller then
// leaves the condition out.
std::optional<Variant> BoundValue(char kind, const std::string& value) {
  if (kind == 'F') {
    double number = 0;
    if (!TryTextToFloat(value, number)) return std::nullopt;
    return Variant(number);
  }
  if (kind == 'I') {
    std::int64_t number = 0;
    if (!TryTextToInt(value, number)) return std::nullopt;
    return Variant(number);
  }
  if (kind == 'D') {
    TDateTime date = 0;
    if (!ReadFilterDate(value, date)) return std::nullopt;
    return SQLDateValue(date);
  }
  return Variant(value);
}

// Every method that puts a parameter name into a condition adds its value to the shared query text
// in the same call, so names and values stay in step. It keeps a reference, so the ReportQueryText
// must outlive the builder.
class ConditionBuilder {
 public:
  explicit ConditionBuilder(ReportQueryText& text) : text_(text) {}

  // One operator with its value; empty when it gives no condition.
  std::string Condition(const ReportFilterField& field, int op, const std::string& typed,
                        const std::string& param) {
    const std::string f = BackquoteFieldList(field.Name);
    const std::string value = Trim(typed);
    // An empty value is a null test for three operators: equal and one-of ask for null, not-equal
    // asks for not null. The remaining operators go on with the empty text.
    if (value.empty()) {
      if (op == kFilterOpEqual || op == kFilterOpOneOf) return "(" + f + " is null)";
      if (op == kFilterOpNotEqual) return "(" + f + " is not null)";
    }
    if (op == kFilterOpOneOf) {
      std::string names;
      int n = 0;
      // The counter rises only for items that read, so the names have no gaps. For an integer
      // field with param "r01a", "1,x,3" gives "In (:r01a1, :r01a2)" bound to 1 and 3.
      for (const std::string& item : ListItems(value)) {
        const auto bound = BoundValue(field.Kind, item);
        if (!bound) continue;
        const std::string name = param + std::to_string(++n);
        names += (names.empty() ? ":" : ", :") + name;
        text_.Params.emplace_back(name, *bound);
      }
      // When no item reads, the whole condition is dropped, since an empty "In ()" would not be a
      // usable list.
      return names.empty() ? std::string() : "(" + f + " In (" + names + "))";
    }
    // Keeps the index into kOperatorSql within the table, and stops kFilterOpNone, whose entry is
    // empty, from producing a condition.
    if (op < kFilterOpAtLeast || op > kFilterOpNotEqual) return {};
    const auto bound = BoundValue(field.Kind, value);
    if (!bound) return {};
    text_.Params.emplace_back(param, *bound);
    return "(" + f + kOperatorSql[op] + ":" + param + ")";
  }

  // Both bounds of a range on one field.
  std::string Range(const ReportFilterField& field, const std::string& from, const std::string& to,
                    const std::string& param) {
    // Both bounds are converted before either is added, so a bound that does not read leaves no
    // parameter behind that the SQL never names.
    const auto low = BoundValue(field.Kind, Trim(from));
    const auto high = BoundValue(field.Kind, Trim(to));
    if (!low || !high) return {};
    text_.Params.emplace_back(param + "a", *low);
    text_.Params.emplace_back(param + "b", *high);
    return "(" + BackquoteFieldList(field.Name) + " between :" + param + "a and :" + param + "b)";
  }

 private:
  ReportQueryText& text_;
};

// Rows count from 0 but names from 1, with two digits: row 0 gives "r01", row 8 "r09" and row 11
// "r12". WriteSavedReportFilter rebuilds these names to find a row's parameters.
std::string RowParam(std::size_t row) {
  return "r" + std::string(row < 9 ? "0" : "") + std::to_string(row + 1);
}

// The line of one row without its connector; empty when it gives nothing.
std::string RowCondition(ConditionBuilder& builder, const ReportFilterRow& row,
                         const ReportFilterField& field, std::size_t index) {
  const std::string param = RowParam(index);
  // The list operator is ignored as a second operator, since a row offers it only as its first.
  const bool hasA = row.OpA != kFilterOpNone, hasB = row.OpB != kFilterOpNone && row.OpB != kFilterOpOneOf;
  // Only at-least first and at-most second, both with values, become a "between". With bounds 5
  // and 9, row 1 gives "between :r01a and :r01b", the same parameter names that two separate
  // conditions would use.
  if (hasA && hasB && row.OpA == kFilterOpAtLeast && row.OpB == kFilterOpAtMost &&
      !Trim(row.ValueA).empty() && !Trim(row.ValueB).empty())
    return builder.Range(field, row.ValueA, row.ValueB, param);
  // Two conditions are joined as "((...) and (...))". The outer brackets hold the pair together
  // when the row is joined with "or", and the double opening bracket is how DecodeLine recognises
  // a row with two operators.
  const std::string a = hasA ? builder.Condition(field, row.OpA, row.ValueA, param + "a") : std::string();
  const std::string b = hasB ? builder.Condition(field, row.OpB, row.ValueB, param + "b") : std::string();
  // A part that gives no condition leaves the other alone rather than an
  // empty group.
  if (!a.empty() && !b.empty()) return "(" + a + " and " + b + ")";
  return a.empty() ? b : a;
}

// ---- reading condition lines back ----

bool IsNameByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The position of name as a whole word in the line (letter case as written).
bool ContainsWord(const std::string& line, const std::string& name) {
  // The search goes on one byte further after a partial match, so a later whole word is still
  // found. "No" does not match inside "JobNo", but does match in "(No = :r01a)".
  for (std::size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + 1)) {
    const bool before = at == 0 || !IsNameByte(line[at - 1]);
    const bool after = at + name.size() >= line.size() || !IsNameByte(line[at + name.size()]);
    if (before && after) return true;
  }
  return false;
}

// Only A to Z change and the length stays the same, so a position found in the lowered copy also
// fits the original. DecodeBetween and DecodeLine cut the original text at such positions.
std::string FilterLowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A parameter's value as the form shows it: a date as its display text.
std::string ParamValueText(const Variant& value) {
  // Null gives an empty text, which is also what an unknown parameter name ends up showing.
  if (value.IsNull()) return {};
  if (value.GetKind() == Variant::Kind::Date || value.GetKind() == Variant::Kind::DateTime)
    return value.AsDateTime() > 0 ? DateToDisplayText(value.AsDateTime()) : std::string();
  if (value.GetKind() == Variant::Kind::Float) return FloatToPlainText(value.AsFloat());
  return value.AsString();
}

// Undoes what ConditionBuilder writes and also accepts values written directly into the SQL. It
// holds the lookup function by reference, so that function must outlive the decoder.
class LineDecoder {
 public:
  explicit LineDecoder(const std::function<Variant(const std::string&)>& paramValue)
      : paramValue_(paramValue) {}

  // The shown text of ":name" at pos (the name ends at a blank, "," or ")").
  std::string ParamText(const std::string& text, std::size_t pos) const {
    std::size_t end = pos + 1;
    while (end < text.size() && text[end] != ' ' && text[end] != ')' && text[end] != ',') ++end;
    // With ":r01a1, :r01a2" and pos 0, the name looked up is "r01a1". An empty lookup function
    // counts as a null value.
    return ParamValueText(paramValue_ ? paramValue_(text.substr(pos + 1, end - pos - 1)) : Variant());
  }

  // A value as written: a parameter, a quoted text or a bare word.
  std::string ValueText(std::string text) const {
    text = Trim(text);
    if (!text.empty() && text[0] == ':') return ParamText(text, 0);
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'')) {
      // Text after the closing quote is dropped; a quote that is never closed leaves the text
      // unchanged.
      const std::size_t close = text.find(text[0], 1);
      if (close != std::string::npos) return text.substr(1, close - 1);
    }
    return text;
  }

  // One condition: its operator and value.
  void Decode(const std::string& part, int& op, std::string& value) const {
    op = kFilterOpNone;
    value.clear();
    // The order follows ReportFilterOp from kFilterOpAtLeast on, which is why the index plus one
    // is the operator. The blanks on both sides keep " > " from matching inside " >= ".
    static const char* const ops[] = {" >= ", " <= ", " > ", " < ", " = ", " <> "};
    std::size_t at = std::string::npos;
    for (int i = 0; i < 6 && op == kFilterOpNone; ++i) {
      at = Big5Find(part, ops[i]);
      if (at != std::string::npos) {
        op = i + 1;
        at += std::string(ops[i]).size();
      }
    }
    if (op == kFilterOpNone) {
      // The 5 used below is the length of " In (". From "(Dept In (:r02a1, :r02a2)" the list is
      // ":r02a1, :r02a2", and the shown values are joined with commas, the form ListItems splits
      // again.
      const std::size_t in = Big5Find(part, " In (");
      if (in != std::string::npos) {
        op = kFilterOpOneOf;
        const std::size_t close = Big5Find(part, ")", in);
        const std::string list =
            part.substr(in + 5, close == std::string::npos ? std::string::npos : close - in - 5);
        for (const std::string& item : ListItems(list)) {
          const std::string shown = item[0] == ':' ? ParamText(item, 0) : item;
          value += (value.empty() ? "" : ",") + shown;
        }
        return;
      }
      // A null test comes back as an operator with an empty value, which is the input Condition
      // turns into the same null test: "(OKDate is null)" becomes equal with nothing typed.
      const std::string lower = FilterLowerAscii(part);
      if (lower.find("is not null") != std::string::npos)
        op = kFilterOpNotEqual;
      else if (lower.find("is null") != std::string::npos)
        op = kFilterOpEqual;
      return;
    }
    // A value in double quotes is taken before the search for ")", so a bracket inside the quotes
    // does not cut it short.
    std::string rest = part.substr(at);
    const std::size_t quote = rest.find('"');
    if (quote != std::string::npos && rest.find('"', quote + 1) != std::string::npos) {
      value = rest.substr(quote + 1, rest.find('"', quote + 1) - quote - 1);
      return;
    }
    // Without a closing bracket the rest of the line is the value. From "(Qty >= :r01a)" the rest
    // is ":r01a)", cut here to ":r01a" and then looked up.
    const std::size_t close = Big5Find(rest, ")");
    value = ValueText(rest.substr(0, close));
  }

  // The two bounds of a "between" line.
  void DecodeBetween(const std::string& line, std::size_t at, ReportFilterRow& row) const {
    // The 9 is the length of " between ", and the 5 below that of " and ". "(Qty between :r01a and
    // :r01b)" splits into ":r01a" and ":r01b)".
    const std::string rest = line.substr(at + 9);
    const std::size_t andAt = FilterLowerAscii(rest).find(" and ");
    std::string low = andAt == std::string::npos ? rest : rest.substr(0, andAt);
    std::string high = andAt == std::string::npos ? std::string() : rest.substr(andAt + 5);
    // Removes the bracket that closes the condition. When the upper bound holds a double quote it
    // is left alone, because the bracket may belong to the quoted text.
    if (const std::size_t close = high.rfind(')');
        close != std::string::npos && high.find('"') == std::string::npos)
      high.resize(close);
    row.OpA = kFilterOpAtLeast;
    row.OpB = kFilterOpAtMost;
    row.ValueA = ValueText(low);
    row.ValueB = ValueText(high);
  }

 private:
  const std::function<Variant(const std::string&)>& paramValue_;
};

// Returns false for a line that gives no row, and the caller then skips it. Backquotes are removed
// first, so field names compare the same whether the line quotes them or not.
bool DecodeLine(const LineDecoder& decoder, const std::string& raw,
                const std::vector<ReportFilterField>& fields, ReportFilterRow& row) {
  std::string line = Trim(Big5ReplaceAll(raw, "`", ""));
  if (line.empty() || FilterLowerAscii(line).rfind("order", 0) == 0) return false;
  const ReportFilterField* found = nullptr;
  // The first listed field that stands in the line as a whole word wins, so the order of the field
  // list matters when a line mentions several.
  for (const ReportFilterField& field : fields) {
    if (!ContainsWord(line, field.Name)) continue;
    found = &field;
    break;
  }
  if (!found) return false;
  // The file manager's selected rows are never a row of the filter.
  if (found->Name == "FileName" && line.find("in (") != std::string::npos) return false;
  // The line is already trimmed, so its first word is the connector. Anything other than "or",
  // such as "and" or "Where", leaves the row joined with "and".
  const std::string first = FilterLowerAscii(line.substr(0, line.find(' ')));
  row = {};
  row.Field = found->Name;
  row.Or = first == "or";
  const std::size_t twice = line.find("((");
  const std::size_t between = FilterLowerAscii(line).find(" between ");
  if (twice != std::string::npos && between == std::string::npos) {
    // Each part keeps its own brackets: "and ((Qty > :r01a) and (Qty < :r01b))" is decoded as
    // "(Qty > :r01a)" and then "(Qty < :r01b)". For a list as first operator, the first ")" is the
    // one that ends the list.
    const std::size_t close = line.find(')', twice);
    decoder.Decode(line.substr(twice + 1, close == std::string::npos ? std::string::npos : close - twice),
                   row.OpA, row.ValueA);
    if (close != std::string::npos) {
      const std::size_t open = line.find('(', close);
      if (open != std::string::npos) {
        const std::size_t end = line.find(')', open);
        decoder.Decode(line.substr(open, end == std::string::npos ? std::string::npos : end - open + 1),
                       row.OpB, row.ValueB);
        if (row.OpB == kFilterOpOneOf) row.OpB = kFilterOpNone;
      }
    }
  } else if (between != std::string::npos) {
    decoder.DecodeBetween(line, between, row);
  } else {
    decoder.Decode(line, row.OpA, row.ValueA);
  }
  return true;
}

bool IsOpenClosedLine(const std::string& line) {
  const std::string text = FilterLowerAscii(Big5ReplaceAll(line, "`", ""));
  return text.find("okdate") != std::string::npos && text.find("is null") != std::string::npos &&
         text.find("not null") == std::string::npos;
}

// Two digits at least, used both for the row keys, which count from 1, and for the SQL line keys,
// which count from 0.
std::string FilterRowNumber(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// The letter later picks the conversion in BoundValue. A kind without a case of its own falls to
// 'A' and is bound as plain text.
char ReportFilterKind(FieldKind kind) {
  switch (kind) {
    case FieldKind::Date: return 'D';
    case FieldKind::Integer:
    case FieldKind::AutoInc: return 'I';
    case FieldKind::Float:
    case FieldKind::Currency: return 'F';
    default: return 'A';
  }
}

std::string CustomReportFieldCaption(const std::string& name) {
  // Despite its name, this counts the leading letters, so "E12" splits into the prefix "E" and the
  // number "12".
  std::size_t digits = 0;
  while (digits < name.size() && std::isalpha(static_cast<unsigned char>(name[digits]))) ++digits;
  const std::string prefix = name.substr(0, digits), number = name.substr(digits);
  // At most nine digits are accepted, which keeps the conversion by std::stoll below from
  // overflowing.
  const bool numbered =
      !number.empty() && number.size() <= 9 && number.find_first_not_of("0123456789") == std::string::npos;
  std::string padded = name;
  // Only shorter names are resized, because resize would cut a longer one.
  if (padded.size() < 7) padded.resize(7, ' ');
  const bool entry = Big5SameText(prefix, "E"), item = Big5SameText(prefix, "I");
  if (!entry && !item) return padded;
  if (!numbered) return name;
  const Variant no(static_cast<std::int64_t>(std::stoll(number)));
  // A database error while reading the definitions costs only the descriptive part of the caption;
  // the field is still listed under its bare name.
  try {
    // The custom columns name header entries and item fields of the open master form.
    Table definitions(entry ? "CB21" : "CB22", Global.WorkMainPath);
    definitions.SetOpenMode(OpenMode::ReadOnly);
    definitions.Open();
    const bool found = entry ? definitions.Locate("EntryNo", {no})
                             : definitions.Locate("Type;FieldNo", {Variant(std::string("I")), no});
    if (!found) return name;
    return padded + definitions.FieldByName(entry ? "EntryName" : "FieldName").AsString();
  } catch (const DbError&) {
    return name;
  }
}

std::vector<ReportFilterField> ListReportFilterFields(const std::string& registryTable, bool customFields) {
  std::vector<ReportFilterField> fields;
  std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
  const auto add = [&](const std::string& table, bool custom) {
    try {
      if (!db->TableExists(table)) return;
      for (const FieldDef& def : db->Describe(table).Fields) {
        if (fields.size() >= kMaxFilterFields) return;
        if (def.Kind == FieldKind::Memo) continue;
        if (!custom && SameName(def.Name, "Times")) continue;
        // Columns already listed, and those with a file manager caption, are skipped. Names
        // therefore do not repeat across the two tables, and a lookup by name cannot land on the
        // wrong one.
        if (custom && (SameName(def.Name, "LastTime") || FindFileMgrFieldCaption(def.Name) ||
                       FindReportFilterField(fields, def.Name)))
          continue;
        fields.push_back({def.Name, ReportFilterKind(def.Kind),
                          custom ? CustomReportFieldCaption(def.Name) : FileMgrFieldCaptionText(def.Name)});
      }
    } catch (const DbError&) {
      // A table that cannot be read lists no fields.
    }
  };
  // The registry goes first, so its column wins when both tables have the name, and custom columns
  // get only the room left under the limit.
  add(registryTable, false);
  if (customFields) add("FileXRep", true);
  return fields;
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged. Null
// means no such field, and callers skip the row.
const ReportFilterField* FindReportFilterField(const std::vector<ReportFilterField>& fields,
                                               const std::string& name) {
  for (const ReportFilterField& field : fields)
    if (SameName(field.Name, name)) return &field;
  return nullptr;
}

bool ReportFilterValueReads(char kind, const std::string& typed, bool list, bool showMessage) {
  const std::string value = Trim(typed);
  if (value.empty()) return true;
  // A list with nothing but commas has no items and passes. Checking stops at the first item that
  // does not read, so only one message appears.
  const std::vector<std::string> items = list ? ListItems(value) : std::vector<std::string>{value};
  for (const std::string& item : items) {
    if (ReadsAsKind(kind, item)) continue;
    if (showMessage) {
      if (kind == 'F') ShowMessageBox(item + " 實數格式錯誤 !"_b5, mtWarning, mbOK);
      if (kind == 'I') ShowMessageBox(item + " 整數格式錯誤 !"_b5, mtWarning, mbOK);
      if (kind == 'D') {
        TDateTime date = 0;
        // The text is parsed again with the last argument true so that the date parser itself
        // reports the refusal.
        ParseDateText(item, date, true);
      }
    }
    return false;
  }
  return true;
}

// Meant to run before the query is built, because BuildReportFilterQuery drops an unreadable
// value's condition without a word. Rows with an unknown field and parts without an operator are
// passed over, as they add no condition. The row index counts from 0.
std::pair<int, bool> CheckReportFilterValues(const ReportFilter& filter,
                                             const std::vector<ReportFilterField>& fields) {
  for (std::size_t i = 0; i < filter.Rows.size(); ++i) {
    const ReportFilterRow& row = filter.Rows[i];
    const ReportFilterField* field = FindReportFilterField(fields, row.Field);
    if (!field) continue;
    if (row.OpA != kFilterOpNone &&
        !ReportFilterValueReads(field->Kind, row.ValueA, row.OpA == kFilterOpOneOf, true))
      return {static_cast<int>(i), false};
    if (row.OpB != kFilterOpNone && !ReportFilterValueReads(field->Kind, row.ValueB, false, true))
      return {static_cast<int>(i), true};
  }
  return {-1, false};
}

std::string ReportQueryText::Sql() const { return JoinQueryLines(Lines); }

ReportQueryText BuildReportFilterQuery(const ReportFilter& filter,
                                       const std::vector<ReportFilterField>& fields,
                                       const std::string& table) {
  ReportQueryText text;
  // The rows may join with "or", so the operator restriction of a user
  // who may see only some rows narrows the table itself.
  const FileMgrFilter restriction = BuildFileMgrFilter(FileMgrFilterInput{}, true);
  std::string from = BackquoteFieldList(table);
  if (!SameName(table, "FileXRep") && !restriction.Conditions.empty()) {
    std::string where;
    for (const std::string& condition : restriction.Conditions)
      where += (where.empty() ? "" : " and ") + condition;
    // The narrowed table takes the form "(Select * From t Where ...) as t", keeping the table's
    // own name. It stays within the first line, which decoding skips, so the restriction never
    // turns up as a row.
    from = "(Select * From " + from + " Where " + where + ") as " + from;
    // This replaces the whole parameter list, so it must come before the builder adds the values
    // of the rows.
    text.Params = restriction.Params;
  }
  text.Lines.push_back("Select * From " + from);
  if (!filter.IncludeClosed) text.Lines.push_back("Where (`OKDate` is null)");
  ConditionBuilder builder(text);
  // The index passed on is the row's place in the filter, not the count of lines written, so a row
  // keeps its parameter names when rows before it give nothing.
  for (std::size_t i = 0; i < filter.Rows.size() && i < kReportFilterRowCount; ++i) {
    const ReportFilterRow& row = filter.Rows[i];
    const ReportFilterField* field = FindReportFilterField(fields, row.Field);
    if (!field) continue;
    const std::string condition = RowCondition(builder, row, *field, i);
    if (condition.empty()) continue;
    text.Lines.push_back((row.Or && i > 0 ? "  or  " : "  and ") + condition);
  }
  // With no closed-files line, the first condition has to open the "Where". Both connectors are
  // six characters long, so dropping five leaves one blank: "  and (x)" and "  or  (x)" both
  // become "Where (x)".
  if (filter.IncludeClosed && text.Lines.size() > 1) text.Lines[1] = "Where" + text.Lines[1].substr(5);
  return text;
}

// The SQL is set first, since the parameters are then found by the names in it. Clearing them all
// means one without a value in the text stays empty instead of keeping an earlier value.
void ApplyReportQueryText(const ReportQueryText& text, Query& query) {
  query.SetSQL(text.Sql());
  for (Param& param : query.Params()) param.Clear();
  for (const auto& [name, value] : text.Params) query.ParamByName(name).SetValue(value);
}

std::vector<std::string> QueryLines(const std::string& sql) { return TextToLines(sql); }

// Line ends stand only between lines. The positions matter when reading back: the first line is
// taken as the select and the second may be the closed-files line.
std::string JoinQueryLines(const std::vector<std::string>& lines) {
  std::string sql;
  for (std::size_t i = 0; i < lines.size(); ++i) sql += (i ? "\r\n" : "") + lines[i];
  return sql;
}

ReportFilter DecodeReportFilterLines(const std::vector<std::string>& lines,
                                     const std::function<Variant(const std::string&)>& paramValue,
                                     const std::vector<ReportFilterField>& fields) {
  ReportFilter filter;
  std::size_t first = 1;
  // Only the closed-files line of the filter itself turns the box off; any
  // other condition on OKDate is a row like the others.
  if (lines.size() > 1 && IsOpenClosedLine(lines[1])) {
    filter.IncludeClosed = false;
    first = 2;
  }
  const LineDecoder decoder(paramValue);
  // Lines without a row are skipped, so rows come back packed: a filter filled in rows 1 and 3
  // returns as rows 1 and 2.
  for (std::size_t i = first; i < lines.size() && filter.Rows.size() < kReportFilterRowCount; ++i) {
    ReportFilterRow row;
    if (!DecodeLine(decoder, lines[i], fields, row)) continue;
    // The first row has nothing before it to join to, whatever its line began with.
    if (filter.Rows.empty()) row.Or = false;
    filter.Rows.push_back(row);
  }
  return filter;
}

ReportFilter DecodeReportFilterQuery(Query& query, const std::vector<ReportFilterField>& fields) {
  const std::function<Variant(const std::string&)> lookup = [&query](const std::string& name) {
    // A name the query does not have gives a null value, which the row shows as an empty text.
    for (const Param& param : query.Params())
      if (SameName(param.Name(), name)) return param.Value();
    return Variant();
  };
  return DecodeReportFilterLines(QueryLines(query.SQL()), lookup, fields);
}

SavedReportFilter ReadSavedReportFilter(const std::string& settingsText,
                                        const std::vector<ReportFilterField>& fields) {
  SavedReportFilter saved;
  const IniFile ini = IniFile::FromText(settingsText);
  const std::vector<std::string> keys = ini.Keys(kSavedFilterSection);
  if (keys.empty()) return saved;
  saved.Present = true;
  // The "Rows" key tells the two layouts apart; without it the section is read as SQL lines and
  // parameters.
  if (ini.HasKey(kSavedFilterSection, "Rows")) {
    // Filters saved by earlier versions of this program kept the rows
    // themselves; they still load.
    saved.Filter.IncludeClosed = !Big5SameText(ini.ReadValue(kSavedFilterSection, "IncludeClosed"), "No");
    const int count = TextToIntDef(ini.ReadValue(kSavedFilterSection, "Rows"), 0);
    for (int i = 1; i <= count && i <= kReportFilterRowCount; ++i) {
      const std::string p = "Row" + FilterRowNumber(i);
      ReportFilterRow row;
      row.Field = ini.ReadValue(kSavedFilterSection, p + "Field");
      row.Or = i > 1 && Big5SameText(ini.ReadValue(kSavedFilterSection, p + "Join"), "Or");
      row.OpA = TextToIntDef(ini.ReadValue(kSavedFilterSection, p + "OpA"), 0);
      row.ValueA = ini.ReadValue(kSavedFilterSection, p + "ValueA");
      row.OpB = TextToIntDef(ini.ReadValue(kSavedFilterSection, p + "OpB"), 0);
      row.ValueB = ini.ReadValue(kSavedFilterSection, p + "ValueB");
      // Operators out of range become none, so a damaged setting cannot name an operator that does
      // not exist. The second operator's range ends earlier because it may not be the list.
      if (row.OpA < 0 || row.OpA > kFilterOpOneOf) row.OpA = kFilterOpNone;
      if (row.OpB < 0 || row.OpB > kFilterOpNotEqual) row.OpB = kFilterOpNone;
      saved.Filter.Rows.push_back(row);
    }
    return saved;
  }
  // The SQL lines ("SQLnn") and the shown values of their parameters
  // ("Params(name)"), read back into rows. A parameter keeps the text it was
  // saved with, so "TODAY" stays the day the report runs.
  std::vector<std::string> lines;
  std::vector<std::pair<std::string, std::string>> params;
  // Every key that is not a parameter counts as an SQL line, in the order the section lists them.
  // That order must be the order written, because decoding goes by line position.
  for (const std::string& key : keys) {
    const std::string value = ini.ReadValue(kSavedFilterSection, key);
    if (key.rfind("Params(", 0) == 0) {
      const std::size_t close = key.find(')');
      // The 7 is the length of "Params(", so "Params(r01a)" gives the name "r01a".
      params.emplace_back(key.substr(7, close == std::string::npos ? std::string::npos : close - 7), value);
    } else {
      lines.push_back(value);
    }
  }
  const std::function<Variant(const std::string&)> lookup = [&params](const std::string& name) {
    for (const auto& [n, v] : params)
      if (SameName(n, name)) return Variant(v);
    return Variant();
  };
  saved.Filter = DecodeReportFilterLines(lines, lookup, fields);
  return saved;
}

std::string WriteSavedReportFilter(const std::string& settingsText, const ReportFilter* filter,
                                   const std::vector<ReportFilterField>& fields, const std::string& table) {
  IniFile ini = IniFile::FromText(settingsText);
  // The section is emptied first, so a shorter query leaves no lines or parameters of the previous
  // one behind.
  ini.EraseSection(kSavedFilterSection);
  if (!filter) return ini.Text();
  const ReportQueryText query = BuildReportFilterQuery(*filter, fields, table);
  for (std::size_t i = 0; i < query.Lines.size(); ++i) {
    if (Trim(query.Lines[i]).empty()) continue;
    ini.WriteValue(kSavedFilterSection, "SQL" + FilterRowNumber(static_cast<int>(i)), query.Lines[i]);
  }
  // A value typed as "TODAY" is kept as typed rather than as the date it
  // reads as today.
  std::vector<std::string> today;
  for (std::size_t i = 0; i < filter->Rows.size() && i < kReportFilterRowCount; ++i) {
    // The suffixes must match those RowCondition and Range give to the first and second value, or
    // the typed word would not be recognised below.
    if (ContainsToday(filter->Rows[i].ValueA)) today.push_back(RowParam(i) + "a");
    if (ContainsToday(filter->Rows[i].ValueB)) today.push_back(RowParam(i) + "b");
  }
  for (const auto& [name, value] : query.Params) {
    const bool typedToday = std::find(today.begin(), today.end(), name) != today.end();
    ini.WriteValue(kSavedFilterSection, "Params(" + name + ")", typedToday ? "TODAY" : ParamValueText(value));
  }
  return ini.Text();
}

}  // namespace vyr
