/*
 * Reads and writes the rows of the Entry table, found by EntryNo with their text in Data. Reading
 * takes the raw text, drops comment lines and a print-mask line, then either picks one value,
 * normalising dates and declaration numbers, or hands back the lines. Writing goes through
 * WriteEntryRow, which edits the row or appends it. Locating a row moves the current row of the
 * caller's DataSet; functions given a database open a table of their own, read-only for reading. A
 * missing row reads as empty text, and a DbError while a row is written is logged and answered
 * with false.
 */
#include "common/datafile/HeaderFields.h"

#include "common/Global.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/files/ReadWriteLog.h"
#include "common/text/TextOperations.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/report/TextFitting.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

bool IsBlankLine(std::string_view line) { return line.find_first_not_of(' ') == std::string_view::npos; }

// A hit makes the row current, and callers read Data from it right after without locating again.
bool HasRow(DataSet& entry, int entryNo) {
  if (entryNo <= 0 || !entry.Active()) return false;
  return entry.Locate("EntryNo", {entryNo});
}

// The field's lines after the comment marking.
std::vector<std::string> UnmarkedLines(const std::string& data) {
  return TextToLines(StripMarkedLines(data));
}

// The second pair counts as dates only while IEType is not "E". EntryValueFromLines has ruled out
// numbers of 0 and less before asking.
bool IsDateEntry(int entryNo) {
  const RoleFieldNumbers& roles = Global.Roles;
  if (entryNo == roles.EY[23] || entryNo == roles.EY[96]) return true;
  return Global.IEType != "E" && (entryNo == roles.EY[37] || entryNo == roles.EY[44]);
}

bool IsDeclarationNoEntry(int entryNo) {
  return entryNo == Global.Roles.EY[39] || entryNo == Global.Roles.EZ[60];
}

// Dates typed in many ways read in the display format; a date that only
// parses once cut into year, month and day keeps that cut form (93/05/1).
std::string NormaliseDateValue(const std::string& value) {
  std::string compact = RemoveAllOf(value, " ");
  TDateTime date = 0;
  if (ParseDateText(compact, date)) return DateToDisplayText(date);
  if (Big5UpperCase(value) == "NIL") return value;
  // The added blanks keep the cuts at 0, 2 and 4 inside the text however short it is: "93051"
  // gives 93, 05 and 1.
  compact += std::string(8, ' ');
  const std::string year = Trim(compact.substr(0, 2));
  const std::string month = Trim(compact.substr(2, 2));
  const std::string day = Trim(compact.substr(4, 2));
  std::string text = year.empty() ? std::string(2, ' ') : year;
  if (!month.empty()) text += "/" + month;
  if (!day.empty()) text += "/" + day;
  // Text that is still no date comes back as it was typed, with its blanks.
  return ParseDateText(text, date) ? text : value;
}

// Declaration numbers are kept as the two-letter office code, two blanks and
// the ten digits; a shorter number is read from under the caret/underscore
// positions of the print mask.
std::string NormaliseDeclarationNo(const std::string& value, const std::string& valueLine,
                                   const std::string* maskLine) {
  const std::string compact = RemoveAllOf(value, " ");
  // "AB1234567890" becomes "AB  1234567890"; a longer text only loses its blanks.
  if (compact.size() == 12) return compact.substr(0, 2) + "  " + compact.substr(2);
  if (compact.size() > 12) return compact;
  std::string collected;
  if (maskLine != nullptr) {
    for (std::size_t p = 0; p < maskLine->size(); p += Big5CharSize(*maskLine, p)) {
      const char c = (*maskLine)[p];
      // Mask and value line are matched by byte position: under the mask " ^^ __" the line " AB
      // 12" gives "AB12". Without a mask line nothing is collected and the result is empty.
      if (c != '^' && c != '_') continue;
      if (valueLine.size() < p + 1) break;
      collected += valueLine[p];
    }
  }
  return TrimRight(collected);
}

void LogEntryWriteFailure(int entryNo, const std::exception& error) {
  LogReadWriteError("表頭尾資料 <"_b5 + std::to_string(entryNo) + "> 寫入失敗 !"_b5 + kCrLf + error.what(),
                    Global.VYRDebugMode);
}

// Puts the row of entryNo into edit (or a new row in insert) and sets Data
// through compose, which gets the old text and whether the row existed.
template <typename Compose>
bool WriteEntryRow(DataSet& entry, int entryNo, Compose compose) {
  if (entryNo <= 0 || !entry.Active()) return false;
  try {
    const bool found = entry.Locate("EntryNo", {entryNo});
    // This is the raw text, comment and mask lines included, so what is kept of them is up to
    // compose.
    const std::string old = found ? GetDataFieldText(entry) : std::string();
    if (found) {
      entry.Edit();
    } else {
      entry.Append();
    }
    entry.FieldByName("EntryNo").SetAsInteger(entryNo);
    entry.FieldByName("Data").SetAsString(compose(old, found));
    entry.Post();
    return true;
  } catch (const DbError& error) {
    // Drops the half-made change so that the caller's table is not left in edit or insert state.
    if (entry.State() == DataSetState::Edit || entry.State() == DataSetState::Insert) entry.Cancel();
    LogEntryWriteFailure(entryNo, error);
    return false;
  }
}

bool WriteEntryText(DataSet& entry, int entryNo, const std::string& text) {
  return WriteEntryRow(entry, entryNo, [&](const std::string&, bool) { return text; });
}

// Opens Entry of a work database; nullptr when it cannot be opened.
std::unique_ptr<Table> OpenEntryForReading(const std::string& database) {
  try {
    auto entry = std::make_unique<Table>("Entry", database);
    entry->SetOpenMode(OpenMode::ReadOnly);
    entry->Open();
    return entry;
  } catch (const DbError&) {
    return nullptr;
  }
}

std::string ReadEntryFieldFrom(const std::string& database, int entryNo) {
  if (entryNo <= 0) return {};
  auto entry = OpenEntryForReading(database);
  return entry ? ReadEntryField(*entry, entryNo) : std::string();
}

void ReadEntryLinesFrom(const std::string& database, int entryNo, std::vector<std::string>& lines,
                        bool replace) {
  if (entryNo <= 0) return;
  auto entry = OpenEntryForReading(database);
  if (!entry) {
    // Here the list is emptied even when replace is false; a missing row leaves the caller's lines
    // alone in that case.
    lines.clear();
    return;
  }
  ReadEntryLines(*entry, entryNo, lines, replace);
}

bool WriteEntryFieldTo(const std::string& database, int entryNo, const std::string& text) {
  if (entryNo <= 0) return false;
  Table entry("Entry", database);
  // An error from Open is not caught here and goes on to the caller; a DbError while writing gives
  // false.
  entry.Open();
  return WriteEntryText(entry, entryNo, text);
}

}  // namespace

std::vector<std::string> TextToLines(std::string_view text) {
  const std::vector<std::string_view> views = SplitTextLineViews(text);
  return {views.begin(), views.end()};
}

std::string LinesToText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + kCrLf;
  return text;
}

std::string GetDataFieldText(DataSet& entry) {
  if (!entry.Active() || entry.IsEmpty()) return {};
  Field* data = entry.FindField("Data");
  return data ? data->AsString() : std::string();
}

std::string StripMarkedLines(std::string_view text) {
  // The marking is a first line such as "!#!", whose middle character is the mark. With it, a line
  // "#note" is dropped and "ABC" kept. Text without a marking comes back unchanged, with no line
  // end added.
  if (text.size() < 3 || text[0] != '!' || text[2] != '!') return std::string(text);
  const char mark = text[1];
  std::vector<std::string> lines = TextToLines(text);
  std::string result;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!lines[i].empty() && lines[i][0] == mark) continue;
    result += lines[i] + kCrLf;
  }
  return result;
}

bool IsMaskLine(std::string_view line) {
  // Blanks go first so that a spread mask like "^ ^" counts; a single "^" does not.
  const std::string compact = RemoveAllOf(line, " ");
  return Big5Find(compact, "^^") != std::string::npos || Big5Find(compact, "^_") != std::string::npos;
}

std::string EntryValueFromLines(const std::vector<std::string>& lines, int entryNo) {
  std::string joined;
  for (const std::string& line : lines) joined += line + kCrLf;
  const std::vector<std::string> kept = TextToLines(StripMarkedLines(joined));
  if (kept.empty()) return {};

  const bool masked = IsMaskLine(kept[0]);
  std::string value;
  if (masked) {
    if (kept.size() < 2) return {};
    // The value stands under the mask; when that line is blank and a third exists, the third is
    // taken.
    value = IsBlankLine(kept[1]) && kept.size() > 2 ? kept[2] : kept[1];
  } else {
    // Without a mask the first line that is not empty is taken; one of blanks only counts as
    // filled.
    for (const std::string& line : kept) {
      if (!line.empty()) {
        value = line;
        break;
      }
    }
  }
  if (value.empty() || entryNo <= 0) return value;

  if (IsDateEntry(entryNo)) value = NormaliseDateValue(value);
  if (IsDeclarationNoEntry(entryNo))
    value = NormaliseDeclarationNo(value, value, masked ? &kept[0] : nullptr);
  return value;
}

// Does not locate: the caller must have the row current, and entryNo only chooses the normalising.
std::string EntryRowValue(DataSet& entry, int entryNo) {
  return EntryValueFromLines(TextToLines(GetDataFieldText(entry)), entryNo);
}

std::string ReadEntryField(DataSet& entry, int entryNo) {
  if (!HasRow(entry, entryNo)) return {};
  return EntryRowValue(entry, entryNo);
}

std::string ReadEntryDateText(DataSet& entry, int entryNo) {
  TDateTime date = 0;
  if (!ParseDateText(RemoveAllOf(ReadEntryField(entry, entryNo), " "), date)) return {};
  return DateToDisplayText(date);
}

std::string ReadWorkEntryField(int entryNo) { return ReadEntryFieldFrom(Global.WorkDataPath, entryNo); }

std::string ReadEntryFieldIn(const std::string& database, int entryNo) {
  return ReadEntryFieldFrom(database, entryNo);
}

void ReadEntryLines(DataSet& entry, int entryNo, std::vector<std::string>& lines, bool replace) {
  // Cleared before the row is looked for, so with replace a missing row leaves an empty list.
  if (replace) lines.clear();
  if (!HasRow(entry, entryNo)) return;
  std::vector<std::string> kept = UnmarkedLines(GetDataFieldText(entry));
  if (!kept.empty() && IsMaskLine(kept[0])) kept.erase(kept.begin());
  lines.insert(lines.end(), kept.begin(), kept.end());
}

void ReadWorkEntryLines(int entryNo, std::vector<std::string>& lines, bool replace) {
  ReadEntryLinesFrom(Global.WorkDataPath, entryNo, lines, replace);
}

void ReadEntryLinesIn(const std::string& database, int entryNo, std::vector<std::string>& lines,
                      bool replace) {
  ReadEntryLinesFrom(database, entryNo, lines, replace);
}

std::string ReadEntryFieldLine(DataSet& entry, int entryNo, int index) {
  if (!HasRow(entry, entryNo) || index < 0) return {};
  std::vector<std::string> kept = UnmarkedLines(GetDataFieldText(entry));
  // Any "^" makes the first line a mask here, a wider test than IsMaskLine; index counts from 0
  // once that line is gone.
  if (!kept.empty() && Big5Find(kept[0], "^") != std::string::npos) kept.erase(kept.begin());
  return static_cast<std::size_t>(index) < kept.size() ? kept[index] : std::string();
}

std::string EntryFieldAsOneLine(DataSet& entry, int entryNo) {
  std::vector<std::string> lines;
  ReadEntryLines(entry, entryNo, lines, true);
  std::string result;
  for (const std::string& line : lines) {
    const std::string part = Trim(line);
    if (part.empty()) continue;
    if (!result.empty()) result += ' ';
    result += part;
  }
  return result;
}

// Narrows the range to the stretch from its first filled row to its last and appends the values in
// capitals, empty ones between included: with only rows 2 "a" and 4 "b" filled, the list gets "A",
// an empty text and "B". The table is left on the last row read. When no row is filled the list is
// emptied instead.
void CollectFieldRange(DataSet& table, const std::string& column, int first, int last,
                       std::vector<std::string>& list) {
  if (!table.Active()) return;
  const int count = table.RecordCount();
  // The trimmed value of the column in row recNo; false when it cannot be read.
  auto valueAt = [&](int recNo, std::string& value) {
    // Rows outside the table count as unreadable, so the range may be wider than the table.
    if (recNo < 1 || recNo > count) return false;
    try {
      table.SetRecNo(recNo);
      Field* field = table.FindField(column);
      if (field == nullptr) return false;
      value = Trim(field->AsString());
      return true;
    } catch (const DbError&) {
      return false;
    }
  };
  std::string value;
  int lastFilled = 0;
  for (int row = last; row >= first && lastFilled == 0; --row) {
    if (valueAt(row, value) && !value.empty()) lastFilled = row;
  }
  if (lastFilled == 0) {
    list.clear();
    return;
  }
  int firstFilled = lastFilled;
  for (int row = first; row <= lastFilled; ++row) {
    if (valueAt(row, value) && !value.empty()) {
      firstFilled = row;
      break;
    }
  }
  // The item-number column marks continuation rows with "B"; they hold no item.
  const bool itemNumbers = SameName(column, "F1");
  for (int row = firstFilled; row <= lastFilled; ++row) {
    if (!valueAt(row, value)) continue;
    value = Big5UpperCase(value);
    if (itemNumbers && (value.empty() || value == "B")) continue;
    list.push_back(value);
  }
}

bool WriteEntryField(DataSet& entry, int entryNo, const std::string& text) {
  return WriteEntryText(entry, entryNo, text);
}

bool WriteWorkEntryField(int entryNo, const std::string& text) {
  return WriteEntryFieldTo(Global.WorkDataPath, entryNo, text);
}

bool WriteEntryFieldIn(const std::string& database, int entryNo, const std::string& text) {
  return WriteEntryFieldTo(database, entryNo, text);
}

bool WriteEntryFieldIfEmpty(DataSet& entry, int entryNo, const std::string& text) {
  if (entryNo <= 0 || !entry.Active()) return false;
  // Data is looked at raw, so a row with comment lines alone counts as filled. False means either
  // a filled row or a failed write.
  if (entry.Locate("EntryNo", {entryNo}) && !Trim(GetDataFieldText(entry)).empty()) return false;
  return WriteEntryText(entry, entryNo, text);
}

bool AppendEntryLine(DataSet& entry, int entryNo, const std::string& line) {
  return WriteEntryRow(entry, entryNo, [&](const std::string& old, bool found) {
    if (!found) return line;
    // The text is rebuilt from its lines, so the added line is closed by a line end; a new row
    // holds the line alone.
    std::vector<std::string> lines = TextToLines(old);
    lines.push_back(line);
    return LinesToText(lines);
  });
}

bool AppendEntryFieldLine(DataSet& entry, int entryNo, const std::string& line) {
  return WriteEntryRow(entry, entryNo, [&](const std::string& old, bool found) {
    // The end of the old text is trimmed first, and no line end follows the added line, unlike
    // AppendEntryLine on an existing row.
    return found ? TrimRight(old) + kCrLf + line : line;
  });
}

void EntryTableHook(DataSet&) {}

}  // namespace vyr
