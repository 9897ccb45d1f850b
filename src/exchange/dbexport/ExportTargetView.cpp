/*
 * Reads a Paradox or dBase file into rows of text, writes such rows back into the same file, and
 * copies the file into a table of a work folder. Reading also looks up the format whose rows name
 * the file's first two fields, to take its column titles, and notes whether all fields can be
 * written back. Saving refuses a view that cannot be, then turns each text into a typed value by
 * the column types found in the file itself. The file is written after the last cell has
 * converted, so a bad cell leaves it untouched.
 */
#include "exchange/dbexport/ExportTargetView.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "exchange/dbexport/ExportTarget.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/legacy/DbaseWriter.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/system/Clock.h"
#include "platform/system/DateTime.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// A bare ".dbf" does not count, since the path must be longer than the ending. Whatever fails this
// test is handled as Paradox.
bool IsDbaseTargetFile(const std::string& path) {
  const std::string upper = Big5UpperCase(path);
  return upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".DBF") == 0;
}

}  // namespace

std::string FindFormatCodeByFields(const std::string& formatTable, const std::string& first,
                                   const std::string& second) {
  // The table name is joined into the SQL text, where a bound parameter cannot stand, so other
  // names end here before a query is made.
  if (formatTable != "JRWForm" && formatTable != "JRWBody") return {};
  Query rows("");
  rows.SetSQL("Select `Code`, `FieldName` From `" + formatTable + "` Order By `Code`, `SEQ`");
  rows.Open();
  std::string previousCode, previousName;
  while (!rows.Eof()) {
    const std::string code = rows.FieldByName("Code").AsString();
    const std::string name = rows.FieldByName("FieldName").AsString();
    // The sort by Code and SEQ puts a format's fields next to each other, so looking back one row
    // is enough. With the rows A/X, A/Y, B/Z the pair X, Y gives A, while Y, Z gives nothing
    // because the code changes between them. When several formats fit, the first in sort order
    // wins.
    if (code == previousCode && Big5SameText(previousName, first) && Big5SameText(name, second)) return code;
    previousCode = code;
    previousName = name;
    rows.Next();
  }
  return {};
}

bool ReadExportTargetView(const std::string& path, const std::string& formatTable, ExportTargetView& view,
                          std::string& error) {
  std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
  if (!table) return false;
  // Cleared after the file has opened, so a failed open leaves the caller's view as it was.
  view = {};
  const bool dbase = IsDbaseTargetFile(path);
  for (const LegacyField& field : table->Fields()) {
    view.FieldNames.push_back(field.Name);
    view.Titles.push_back(field.Name);
    view.Memo.push_back(field.Kind == LegacyFieldKind::Memo);
    // One such field locks the whole view, because saving rebuilds complete rows and not single
    // cells.
    if (dbase ? field.Kind == LegacyFieldKind::Memo : !ParadoxFieldRewritable(field.ParadoxType))
      view.Rewritable = false;
  }
  if (!table->ForEachRow([&view](const LegacyRow& row) {
        std::vector<std::string> cells;
        // Cells follow the order of FieldNames, so one index serves a cell, its title and its memo
        // flag.
        for (const std::string& name : view.FieldNames) cells.push_back(row.Text(name));
        view.Rows.push_back(std::move(cells));
        return true;
      })) {
    error = table->LastError();
    return false;
  }
  // The lookup needs a pair of names; a table with fewer fields is still a complete result, titled
  // by its field names.
  if (view.FieldNames.size() < 2) return true;
  try {
    view.FormatCode = FindFormatCodeByFields(formatTable, view.FieldNames[0], view.FieldNames[1]);
    if (view.FormatCode.empty()) return true;
    Query rows("");
    rows.SetSQL("Select `FieldName`, `ShowName` From `" + formatTable +
                "` Where `Code` = :Code Order By `SEQ`");
    rows.ParamByName("Code").SetAsString(view.FormatCode);
    rows.Open();
    while (!rows.Eof()) {
      const std::string name = rows.FieldByName("FieldName").AsString();
      const std::string title = rows.FieldByName("ShowName").AsString();
      // Matching by name and not by position lets the format list its fields in another order than
      // the file. A format row that fits no column is passed over.
      for (std::size_t i = 0; i < view.FieldNames.size(); ++i)
        if (Big5SameText(view.FieldNames[i], name)) view.Titles[i] = title.empty() ? "(未命名)"_b5 : title;
      rows.Next();
    }
  } catch (const DbError&) {
    // Without the format the field names stay the titles.
  }
  return true;
}

namespace {

enum class TargetCellKind { Text, Number, Integer, Date, Time, DateTime, Boolean };

// The extra %c catches leftovers: "2024/05/01" reads three items, "2024/05/01x" reads four and is
// refused. The second pattern takes the same day written with dashes.
bool ReadTargetDay(const std::string& text, TDateTime& day) {
  int year = 0, month = 0, date = 0;
  char tail = 0;
  if (std::sscanf(text.c_str(), "%d/%d/%d%c", &year, &month, &date, &tail) != 3 &&
      std::sscanf(text.c_str(), "%d-%d-%d%c", &year, &month, &date, &tail) != 3)
    return false;
  return TryEncodeDate(year, month, date, day);
}

// Seconds may be left out: "8:30" reads two items and keeps second at 0. "8:30:15x" reads four and
// is refused.
bool ReadTargetTime(const std::string& text, TDateTime& time) {
  int hour = 0, minute = 0, second = 0;
  char tail = 0;
  const int read = std::sscanf(text.c_str(), "%d:%d:%d%c", &hour, &minute, &second, &tail);
  if (read != 2 && read != 3) return false;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return false;
  time = EncodeTime(hour, minute, second, 0);
  return true;
}

// The value a cell text stands for in a field of that kind; false when the
// text does not read as one.
bool TargetCellValue(const std::string& shown, TargetCellKind kind, LegacyValue& value) {
  value = {};
  // Text keeps its outer blanks as typed. The other kinds drop them, so a cell of blanks alone
  // counts as empty there.
  const std::string text = kind == TargetCellKind::Text ? shown : Trim(shown);
  if (text.empty()) return true;
  value.Null = false;
  switch (kind) {
    case TargetCellKind::Text: value.Text = text; return true;
    case TargetCellKind::Number:
    case TargetCellKind::Integer: {
      char* end = nullptr;
      value.Number = std::strtod(text.c_str(), &end);
      // strtod stops at the first character it cannot use: "12a" leaves end on the "a" and fails.
      if (end == nullptr || *end != '\0') return false;
      // An integer must come back unchanged from long long: 12.0 passes, 12.5 comes back as 12 and
      // fails.
      return kind == TargetCellKind::Number ||
             value.Number == static_cast<double>(static_cast<long long>(value.Number));
    }
    case TargetCellKind::Date: return ReadTargetDay(text, value.Number);
    case TargetCellKind::Time: return ReadTargetTime(text, value.Number);
    case TargetCellKind::DateTime: {
      // Without a blank the whole text is the day and the time stays 0, midnight. Otherwise the
      // time is added as a fraction of a day, so 12:00:00 adds 0.5.
      const std::size_t blank = text.find(' ');
      TDateTime day = 0, time = 0;
      if (!ReadTargetDay(text.substr(0, blank), day)) return false;
      if (blank != std::string::npos && !ReadTargetTime(Trim(text.substr(blank + 1)), time)) return false;
      value.Number = day + time;
      return true;
    }
    case TargetCellKind::Boolean:
      if (Big5SameText(text, "True") || Big5SameText(text, "T"))
        value.Number = 1;
      else if (Big5SameText(text, "False") || Big5SameText(text, "F"))
        value.Number = 0;
      else
        return false;
      return true;
  }
  return false;
}

// Rows count from 0 in the view and from 1 in the message.
std::string TargetCellError(std::size_t row, const std::string& field) {
  return "第 "_b5 + std::to_string(row + 1) + " 筆的欄位 ["_b5 + field + "] 的資料無法放入資料表 !"_b5;
}

// Codes not listed pass as text. A memo column does not get this far, since it makes the view
// read-only.
TargetCellKind DbaseTargetCellKind(char type) {
  switch (type) {
    case 'N':
    case 'F': return TargetCellKind::Number;
    case 'D': return TargetCellKind::Date;
    case 'L': return TargetCellKind::Boolean;
    default: return TargetCellKind::Text;
  }
}

TargetCellKind ParadoxTargetCellKind(ParadoxFieldType type) {
  switch (type) {
    case ParadoxFieldType::Long: return TargetCellKind::Integer;
    case ParadoxFieldType::Number: return TargetCellKind::Number;
    case ParadoxFieldType::Date: return TargetCellKind::Date;
    case ParadoxFieldType::Time: return TargetCellKind::Time;
    case ParadoxFieldType::Timestamp: return TargetCellKind::DateTime;
    default: return TargetCellKind::Text;
  }
}

// The file is loaded for its column layout; its rows are dropped and built anew from the view.
bool SaveDbaseView(const std::string& path, const ExportTargetView& view, std::string& error) {
  DbaseTableData table;
  if (!LoadDbaseTableData(path, table, error)) return false;
  table.Rows.clear();
  for (std::size_t r = 0; r < view.Rows.size(); ++r) {
    std::string row = table.BlankRow();
    for (std::size_t c = 0; c < view.FieldNames.size() && c < view.Rows[r].size(); ++c) {
      const int column = table.ColumnIndex(view.FieldNames[c]);
      // A view column unknown to the file is skipped, and a file column the view lacks keeps what
      // BlankRow put there.
      if (column < 0) continue;
      LegacyValue value;
      std::string cell, reason;
      // Two steps can fail: reading the text as the column's type, which gives no reason, and
      // encoding the value for the column, which may add one to the message.
      if (!TargetCellValue(view.Rows[r][c],
                           DbaseTargetCellKind(table.Columns[static_cast<std::size_t>(column)].Type),
                           value) ||
          !table.EncodeCell(column, value, cell, reason)) {
        error = TargetCellError(r, view.FieldNames[c]) + (reason.empty() ? "" : " " + reason);
        return false;
      }
      table.SetCell(row, column, cell);
    }
    table.Rows.push_back(std::move(row));
  }
  return SaveDbaseTableData(path, table, Today(), error);
}

bool SaveParadoxView(const std::string& path, const ExportTargetView& view, std::string& error) {
  std::unique_ptr<LegacyTable> source = OpenLegacyTable(path, error);
  if (!source) return false;
  std::vector<ParadoxColumn> columns;
  for (const LegacyField& field : source->Fields()) columns.push_back(ParadoxColumnOfLegacyField(field));
  const int keyFields = source->KeyFieldCount();
  // The reader is released before the same path is written below; the columns and the key count
  // have been copied out by then.
  source.reset();
  std::vector<std::vector<LegacyValue>> rows;
  for (std::size_t r = 0; r < view.Rows.size(); ++r) {
    // The row starts with one default value per column, so a column missing from the view, or a
    // cell missing from a short row, keeps its slot and the later ones do not shift.
    std::vector<LegacyValue>& row = rows.emplace_back(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
      std::size_t shown = 0;
      while (shown < view.FieldNames.size() && !Big5SameText(view.FieldNames[shown], columns[c].Name))
        ++shown;
      if (shown >= view.FieldNames.size() || shown >= view.Rows[r].size()) continue;
      LegacyValue& value = row[c];
      if (!TargetCellValue(view.Rows[r][shown], ParadoxTargetCellKind(columns[c].Type), value)) {
        error = TargetCellError(r, columns[c].Name);
        return false;
      }
      // Alpha text longer than its column is shortened to the column's length in bytes, not
      // reported as an error.
      if (columns[c].Type == ParadoxFieldType::Alpha)
        value.Text = std::string(Big5SafeHead(value.Text, static_cast<std::size_t>(columns[c].Length)));
    }
  }
  return WriteParadoxTableFile(path, columns, keyFields, rows, error);
}

}  // namespace

bool ExportTargetViewEditable(const ExportTargetView& view) { return view.Rewritable; }

bool SaveExportTargetView(const std::string& path, const ExportTargetView& view, std::string& error) {
  const bool dbase = IsDbaseTargetFile(path);
  // Decided before either writer touches the file; the two messages differ because for dBase a
  // memo is the one field kind that blocks saving.
  if (!ExportTargetViewEditable(view)) {
    error = dbase ? "資料表含有備註欄位，無法寫回 !"_b5 : "資料表含有無法寫回的欄位 !"_b5;
    return false;
  }
  return dbase ? SaveDbaseView(path, view, error) : SaveParadoxView(path, view, error);
}

bool CopyExportTargetToTable(const std::string& path, const std::string& folder, const std::string& table,
                             std::string& error) {
  std::unique_ptr<LegacyTable> source = OpenLegacyTable(path, error);
  if (!source) return false;
  TableDef def;
  def.Name = table;
  for (const LegacyField& field : source->Fields()) {
    switch (field.Kind) {
      // A text field reported with size 0 still gets a width of 1.
      case LegacyFieldKind::Text: def.Field(field.Name, FieldKind::String, std::max(field.Size, 1)); break;
      case LegacyFieldKind::Integer: def.Field(field.Name, FieldKind::Integer); break;
      case LegacyFieldKind::Number: def.Field(field.Name, FieldKind::Float); break;
      case LegacyFieldKind::Date: def.Field(field.Name, FieldKind::Date); break;
      case LegacyFieldKind::Time: def.Field(field.Name, FieldKind::Time); break;
      case LegacyFieldKind::DateTime: def.Field(field.Name, FieldKind::DateTime); break;
      case LegacyFieldKind::Boolean: def.Field(field.Name, FieldKind::Boolean); break;
      default: def.Field(field.Name, FieldKind::Memo); break;
    }
  }
  // Failures arrive in two ways: the work folder's database throws DbError, while the source file
  // reports through its return value and LastError.
  try {
    std::shared_ptr<Database> db = FindDatabase(folder);
    // The old table goes first because the new one takes its name and may have other fields.
    if (db->TableExists(table)) Table(table, folder).DeleteTable();
    db->CreateTable(def);
    Table copy(table, folder);
    copy.Open();
    const bool read = source->ForEachRow([&](const LegacyRow& row) {
      copy.Append();
      for (const LegacyField& field : source->Fields()) {
        // A null is left unset in the appended row, so it does not turn into 0 or an empty text.
        if (row.IsNull(field.Name)) continue;
        Field& target = copy.FieldByName(field.Name);
        switch (field.Kind) {
          case LegacyFieldKind::Integer:
            target.SetAsInteger(static_cast<std::int64_t>(row.Number(field.Name)));
            break;
          case LegacyFieldKind::Number: target.SetAsFloat(row.Number(field.Name)); break;
          case LegacyFieldKind::Date:
          case LegacyFieldKind::Time:
          case LegacyFieldKind::DateTime: target.SetAsDateTime(row.Date(field.Name)); break;
          case LegacyFieldKind::Boolean: target.SetAsBoolean(row.Boolean(field.Name)); break;
          // Takes the text kind and whatever was declared as a memo above, so this switch must
          // stay in step with the one that built the definition.
          default: target.SetAsString(row.Text(field.Name)); break;
        }
      }
      copy.Post();
      return true;
    });
    if (!read) {
      error = source->LastError();
      return false;
    }
  } catch (const DbError& failure) {
    error = failure.what();
    return false;
  }
  return true;
}

}  // namespace vyr
