/*
 * Writes imported values into header entries and rearranges body rows once they are filled. The
 * passes address rows by their 1-based record number, so they post a pending edit first and insert
 * or delete from the bottom up to keep the remaining numbers valid. Cells are read and written
 * through two helpers that swallow database errors, which lets a pass run on tables lacking a
 * column. Marking rows by prefix prepares the groups that the merging pass re-flows, and the chain
 * runner repeats one reader over linked file pairs before listing the rows a save would drop.
 */
#include "exchange/import/dtx/WorkRows.h"

#include "common/Global.h"
#include "common/datafile/HeaderFields.h"
#include "common/text/CodeTexts.h"
#include "common/text/NumberTexts.h"
#include "common/text/TextCleanup.h"
#include "common/text/TextWrap.h"
#include "exchange/import/dtx/DtxChain.h"
#include "formats/datafile/DroppedBodyRows.h"
#include "formats/exchange/BodyFieldAttributes.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

bool IsPositiveItemNumber(const std::string& text) {
  std::int64_t number = 0;
  return TryTextToInt(Trim(text), number) && number > 0;
}

// Every field but the last one (the row's end marker) is empty.
bool IsRowEmpty(DataSet& table) {
  for (int i = 0; i + 1 < table.FieldCount(); ++i)
    if (!table.Fields(i).IsNull() && !table.Fields(i).AsString().empty()) return false;
  return true;
}

bool StartsWithPrefix(const std::string& text, const std::vector<std::string>& prefixes) {
  // An empty entry, as the list "A,,B" gives, is passed over because every text begins with it.
  for (const std::string& prefix : prefixes)
    if (!prefix.empty() && std::string_view(text).starts_with(prefix)) return true;
  return false;
}

}  // namespace

std::string ImportCellText(DataSet& table, const std::string& name) {
  try {
    Field* field = table.FindField(name);
    return field == nullptr ? std::string() : field->AsString();
  } catch (const DbError&) {
    return {};
  }
}

void SetImportCell(DataSet& table, const std::string& name, const std::string& text) {
  try {
    if (Field* field = table.FindField(name)) field->SetAsString(text);
  } catch (const DbError&) {
  }
}

void MoveToRowWithEmptyCell(DataSet& table, const std::string& column) {
  table.Post();
  if (Trim(ImportCellText(table, column)).empty()) return;
  table.Last();
  if (Trim(ImportCellText(table, column)).empty()) return;
  table.Append();
  table.Post();
}

bool SetEntryFieldLines(DataSet& entry, int entryNo, std::vector<std::string> lines, bool replace) {
  if (entryNo <= 0 || !entry.Active()) return false;
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  // Only the first line goes into the spaced form; further lines given for this entry are dropped.
  if (entryNo == Global.Roles.EY[39] && !lines.empty()) lines = TextToLines(SpacedDeclNoText(lines[0]));
  if (!replace) {
    std::vector<std::string> old;
    try {
      if (entry.Locate("EntryNo", {entryNo})) old = TextToLines(GetDataFieldText(entry));
    } catch (const DbError&) {
    }
    old.insert(old.end(), lines.begin(), lines.end());
    lines = std::move(old);
  }
  return WriteEntryField(entry, entryNo, LinesToText(lines));
}

bool SetEntryFieldText(DataSet& entry, int entryNo, const std::string& text, bool replace) {
  return SetEntryFieldLines(entry, entryNo, {text}, replace);
}

void MoveFieldToItemRow(DataSet& table, const std::string& keyField, const std::string& field) {
  exchange::PostPendingRow(table);
  const int current = table.RecNo();
  const std::string value = ImportCellText(table, field);
  if (!value.empty()) {
    table.Edit();
    // Emptied before the search, so a current row that carries an item number itself simply gets
    // its value back. With item numbers "1", "", "" and row 3 current, the value ends in row 1,
    // replacing what that cell held.
    SetImportCell(table, field, "");
    table.Post();
    for (int row = current; row >= 1; --row) {
      table.SetRecNo(row);
      if (!IsPositiveItemNumber(ImportCellText(table, keyField))) continue;
      table.Edit();
      SetImportCell(table, field, value);
      table.Post();
      break;
    }
    table.SetRecNo(current);
  }
  table.Edit();
}

void AlignItemRowsToTop(DataSet& table, int topRow, bool includeLastRow) {
  exchange::PostPendingRow(table);
  const int last = includeLastRow ? table.RecordCount() : table.RecordCount() - 1;
  // An item of one row, or a start outside the table, has nothing to move.
  if (topRow < 1 || topRow >= last) return;
  const int fields = table.FieldCount();
  const int rows = last - topRow + 1;
  // All cells are copied first, so the shifts are worked out in memory and each row is written
  // once.
  std::vector<std::vector<std::string>> cells(static_cast<std::size_t>(rows));
  for (int r = 0; r < rows; ++r) {
    table.SetRecNo(topRow + r);
    for (int f = 0; f < fields; ++f) cells[r].push_back(table.Fields(f).AsString());
  }
  std::vector<bool> changed(static_cast<std::size_t>(rows), false);
  bool moved = false;
  // The first column stays out of the shifting, the writing back and the blank test further down.
  for (int f = 1; f < fields; ++f) {
    if (!cells[0][f].empty()) continue;
    // The shift is the number of leading empty cells: a column "", "", "a", "b" has shift 2 and
    // becomes "a", "b", "", "". A column empty throughout reaches shift == rows and is left alone.
    int shift = 1;
    while (shift < rows && cells[shift][f].empty()) ++shift;
    if (shift == rows) continue;
    for (int r = 0; r < rows; ++r) {
      cells[r][f] = r + shift < rows ? cells[r + shift][f] : std::string();
      changed[r] = true;
    }
    moved = true;
  }
  if (!moved) return;
  for (int r = 0; r < rows; ++r) {
    if (!changed[r]) continue;
    table.SetRecNo(topRow + r);
    table.Edit();
    for (int f = 1; f < fields; ++f) table.Fields(f).SetAsString(cells[r][f]);
    table.Post();
  }
  // Upwards from the end, so a deletion does not renumber the rows still to be tested. It stops at
  // the first row with content, which keeps blank rows inside the item, and never reaches the
  // item's first row.
  for (int r = rows - 1; r > 0; --r) {
    bool blank = true;
    for (int f = 1; f < fields && blank; ++f) blank = Trim(cells[r][f]).empty();
    if (!blank) break;
    table.SetRecNo(topRow + r);
    table.Delete();
  }
}

std::string CompleteCCCode(const std::string& code) {
  std::string result = StripCodePunctuation(code);
  // For example "8471.30.00.00" is reduced to ten characters and looked up. Any other length, no
  // match or a database error leaves the stripped code to be formatted as it is.
  if (result.size() == 10) {
    // The code comes from another firm's file: it is bound, and its LIKE
    // wildcards are escaped, so it can only match codes that begin with it.
    std::string pattern;
    for (char c : result) {
      // The escape character needs escaping too: "12_4" is searched as "12!_4".
      if (c == '!' || c == '%' || c == '_') pattern += '!';
      pattern += c;
    }
    try {
      Query query;
      query.AddSQL("Select `CCCode` From `CCCode`");
      query.AddSQL("Where (`CCCode` Like :Code Escape '!')");
      query.ParamByName("Code").SetAsString(pattern + "%");
      query.Open();
      if (!query.IsEmpty()) result = query.FieldByName("CCCode").AsString();
    } catch (const DbError&) {
    }
  }
  return FormatCCCCode(result);
}

std::vector<std::string> ParsePrefixList(const std::string& list) {
  std::vector<std::string> prefixes;
  std::string item;
  bool quoted = false;
  auto finish = [&] {
    std::string prefix = Trim(item);
    // The size test keeps a single quote character from being taken as an opening and a closing
    // one.
    if (prefix.size() > 1 && prefix.front() == '"' && prefix.back() == '"')
      prefix = prefix.substr(1, prefix.size() - 2);
    prefixes.push_back(Big5ReplaceAll(prefix, "\"\"", "\""));
    item.clear();
  };
  for (std::size_t pos = 0; pos < list.size();) {
    const std::size_t size = Big5CharSize(list, pos);
    // A doubled quote switches the state twice and so leaves it as it was. The list A,"B,C" gives
    // the prefixes A and B,C, since the comma between quotes does not divide.
    if (size == 1 && list[pos] == '"') quoted = !quoted;
    if (size == 1 && list[pos] == ',' && !quoted)
      finish();
    else
      item.append(list, pos, size);
    pos += size;
  }
  // A blank list gives no prefixes at all, while "A," gives "A" and an empty one. Empty prefixes
  // match nothing but count towards the ten.
  if (!Trim(item).empty() || !prefixes.empty()) finish();
  // Ten prefixes at most are used; further ones are ignored.
  if (prefixes.size() > 10) prefixes.resize(10);
  return prefixes;
}

void MarkRowsByPrefix(DataSet& table, const std::string& field, const std::vector<std::string>& prefixes) {
  if (prefixes.empty()) return;
  exchange::PostPendingRow(table);
  for (table.First(); !table.Eof(); table.Next()) {
    // A row with anything in F1 keeps it, so the mark cannot overwrite an item number.
    if (!StartsWithPrefix(ImportCellText(table, field), prefixes) || !ImportCellText(table, "F1").empty())
      continue;
    table.Edit();
    SetImportCell(table, "F1", "x");
    table.Post();
  }
  table.First();
}

// Works in three steps: marks and values are copied, each group's text is joined, wrapped and
// written back, and the temporary marks are cleared. During the second step "x" in F1 means that
// the row may be deleted if it turns out empty.
void MergeContinuationRows(DataSet& table, int mode, const std::string& field,
                           const std::vector<std::string>& prefixes) {
  exchange::PostPendingRow(table);
  Field* target = table.FindField(field);
  if (target == nullptr) return;
  // Lines are wrapped to the column's own size, so that they fit when stored; a column that
  // reports no size gets 255.
  const int width = target->Size() > 0 ? target->Size() : 255;
  std::vector<std::string> marks, values;
  for (table.First(); !table.Eof(); table.Next()) {
    marks.push_back(ImportCellText(table, "F1"));
    values.push_back(ImportCellText(table, field));
  }
  std::vector<int> starts;
  // Row 0 opens a group even without a mark, so rows ahead of the first mark are covered too.
  for (int r = 0; r < static_cast<int>(marks.size()); ++r)
    if (r == 0 || !Trim(marks[r]).empty()) starts.push_back(r);
  // Groups from the bottom up, so rows inserted into one group leave the
  // rows of the groups above where they were.
  for (int g = static_cast<int>(starts.size()) - 1; g >= 0; --g) {
    int first = starts[g];
    int last =
        g + 1 < static_cast<int>(starts.size()) ? starts[g + 1] - 1 : static_cast<int>(marks.size()) - 1;
    if (last <= first) continue;
    if (mode == 2 || mode == 3) ++first;
    if (mode == 3) --last;
    // An "x" row is itself the start of a marked text and stays in the re-flow; only a row with
    // another mark, such as an item number, is held out here.
    if (mode == 99 && !Trim(marks[first]).empty() && marks[first] != "x" &&
        StartsWithPrefix(values[first], prefixes))
      ++first;
    // With one row or none left there is nothing to join; mode 3, for instance, leaves a group of
    // three rows unchanged.
    if (first >= last) continue;
    std::string joined;
    for (int r = first; r <= last; ++r) joined += values[r] + " ";
    std::vector<std::string> lines;
    WrapTextBig5(joined, width, lines, true, true, false);
    for (int r = first; r <= last; ++r) {
      // The first row keeps its mark or gets "x", rows that receive a further line lose theirs,
      // and rows beyond the text keep "x" so the last step can remove them. Five rows wrapped to
      // three lines leave the last two empty and marked.
      std::string mark = Trim(marks[r]).empty() ? std::string("x") : marks[r];
      const int line = r - first;
      if (line > 0 && line < static_cast<int>(lines.size())) mark.clear();
      table.SetRecNo(r + 1);
      table.Edit();
      SetImportCell(table, "F1", mark);
      SetImportCell(table, field,
                    line < static_cast<int>(lines.size()) ? lines[static_cast<std::size_t>(line)] : "");
      table.Post();
    }
    for (int line = last - first + 1; line < static_cast<int>(lines.size()); ++line) {
      const int after = first + line;  // 0-based place of the new row
      if (after >= table.RecordCount()) {
        table.Append();
      } else {
        table.SetRecNo(after + 1);
        table.Insert();
      }
      SetImportCell(table, field, lines[static_cast<std::size_t>(line)]);
      table.Post();
    }
  }
  // From the bottom up, because a deletion renumbers the rows below it.
  for (int row = table.RecordCount(); row >= 1; --row) {
    table.SetRecNo(row);
    if (Trim(ImportCellText(table, "F1")) != "x") continue;
    table.Edit();
    // The mark is cleared before the empty test, which would otherwise count it as content.
    SetImportCell(table, "F1", "");
    table.Post();
    if (IsRowEmpty(table)) table.Delete();
  }
  table.First();
}

std::vector<std::string> FindRowsTheSaveDrops(const std::string& workFolder) {
  std::vector<std::string> dropped;
  for (const datafile::DroppedBodyRow& row : datafile::ListRowsTheSaveDrops(workFolder))
    dropped.push_back(row.TableName + ":" + row.Item);
  return dropped;
}

void RunImportChain(
    ImportContext& context, std::string dataFile, std::string dtxFile,
    const std::function<void(const std::string& dataFile, const std::string& dtxFile)>& readPair) {
  // The record of pairs belongs to one chain; pairs left from an earlier run must not count in
  // this one.
  context.PairsRun.clear();
  do {
    readPair(dataFile, dtxFile);
  } while (ReadDTXHeader(context, dataFile, dtxFile));
  // Listed after the last pair, since each pair may still add or fill rows.
  context.DroppedRows = FindRowsTheSaveDrops(context.WorkFolder);
}

}  // namespace vyr
