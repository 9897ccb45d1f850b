/*
 * Resolves field-map keys to places in the work tables, reads the lines stored there and passes
 * them to CheckFieldValue, with findings going to the shared memo. The map rows of a mode must be
 * loaded first, since FindFieldRef looks keys up in them and fills Record, the state that reading
 * and checking share. For body fields an item table is prepared, walked block by block and
 * released; CheckItemBlocks runs that cycle and calls back once per block. Reading a body column
 * needs the open item table and the block bounds, and gives no lines without them.
 */
#include "edi/etrade/checks/FieldMapCheck.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/HeaderFields.h"
#include "common/db/BodyRowCleanup.h"
#include "common/db/TableRepair.h"
#include "common/declaration/ManufacturerRecords.h"
#include "common/declaration/Validators.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/text/NumberTexts.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TextCleanup.h"
#include "common/text/Wording.h"
#include "edi/etrade/CheckMemo.h"
#include "platform/db/Database.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The marks in this column steer the item walk: a positive number or "N" opens an item block, "B"
// is a heading row, "S" is skipped, "T" begins the totals, and an unmarked row continues the block
// above it.
constexpr const char* kRowMarkColumn = "F1";

// A column the table lacks reads as empty text, so callers need not know which columns a body
// table has.
std::string ItemColumnText(DataSet& table, const std::string& column) {
  Field* field = table.FindField(column);
  return field ? field->AsString() : std::string();
}

// Writes straight to the current row and posts it at once; a missing column is silently left out.
void SetColumnText(DataSet& table, const std::string& column, const std::string& text) {
  if (Field* field = table.FindField(column)) {
    table.Edit();
    field->SetAsString(text);
    table.Post();
  }
}

// A positive whole number as a row mark: the row starts an item.
bool IsItemMark(const std::string& mark) {
  std::int64_t number = 0;
  return TryTextToInt(mark, number) && number > 0;
}

// Cuts at line feeds and drops a carriage return before them, so "A\r\nB" gives "A" and "B". Empty
// text still gives one empty line, which CheckField removes later.
std::vector<std::string> SplitItemValueLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find('\n', start);
    std::string line = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
    if (at == std::string::npos) return lines;
    start = at + 1;
  }
}

// The body keys of a certificate of origin read from the item's first filled row only.
bool FirstValueOnly(const std::string& key) {
  static const char* const kKeys[] = {"X101280", "X101285", "X101335", "X101350",
                                      "X101355", "X101357", "X101358", "X101363"};
  for (const char* k : kKeys)
    if (key == k) return true;
  return false;
}

// A line prepared for its type before the value check.
std::string PrepareLine(const std::string& type, std::string line) {
  if (type == "K") {
    // Only over-long numbers are squeezed. "AB 12 345 67890" has 15 characters and 12 without
    // blanks, so it becomes "AB  1234567890", with two blanks put back after the first two
    // characters.
    if (line.size() > 14) {
      line = Big5ReplaceAll(line, " ", "");
      if (line.size() == 12) line = line.substr(0, 2) + "  " + line.substr(2);
    }
  } else if (type == "C") {
    // Separators go before the length and tariff checks: "8471.30.00.00-5" becomes the 11 digits
    // "84713000005".
    line = Big5ReplaceAll(Big5ReplaceAll(line, ".", ""), "-", "");
  } else if (type == "U" || type == "u") {
    std::string prefix, suffix;
    double number = 0;
    // After a positive number only the text behind it, the unit, goes to the check; otherwise the
    // line stays whole.
    if (SplitNumberText(line, prefix, number, suffix) && number > 0) line = suffix;
  } else if (type == "X") {
    std::string prefix, suffix;
    double number = 0;
    // Type X keeps the front part: the line without the text behind its number or, when no
    // positive number is found, the text before the first blank. Without a blank either, nothing
    // is left.
    if (SplitNumberText(line, prefix, number, suffix, true, false) && number > 0) {
      if (!Trim(suffix).empty()) line = Trim(line.substr(0, line.size() - suffix.size()));
    } else {
      const std::size_t blank = Big5Find(line, " ");
      line = blank == std::string::npos ? std::string() : Trim(line.substr(0, blank));
    }
  } else if (type == "x") {
    std::string prefix, suffix;
    double number = 0;
    // Type x is the counterpart of X and keeps the back part: the text behind the number, or else
    // the text after the first blank. A line with neither falls back to the prefix, then to the
    // suffix.
    const bool found = SplitNumberText(line, prefix, number, suffix, true) && number > 0;
    if (found) {
      line = suffix;
    } else {
      const std::size_t blank = Big5Find(line, " ");
      if (blank == std::string::npos)
        line = Trim(prefix).empty() ? Trim(suffix) : Trim(prefix);
      else
        line = Trim(line.substr(blank + 1));
    }
  }
  return line;
}

}  // namespace

FieldMapCheck::FieldMapCheck(CheckMemo& memo, std::string workFolder, std::string libraryFolder)
    : memo_(memo), workFolder_(std::move(workFolder)), libraryFolder_(std::move(libraryFolder)) {}

FieldMapCheck::~FieldMapCheck() = default;

bool FieldMapCheck::LoadFieldMap(const std::string& mode) {
  mode_ = mode;
  try {
    rows_ = ReadFieldMapRows(mode);
    return true;
  } catch (const std::exception&) {
    // The rows are emptied on failure so that no key is resolved with the rows of a mode loaded
    // earlier.
    rows_.clear();
    return false;
  }
}

bool FieldMapCheck::OpenFieldMap(const std::string& mode) {
  const bool opened = LoadFieldMap(mode);
  if (!opened) ShowMessageBox("開啟 XNoMap2 失敗 !"_b5, mtWarning, mbOK);
  // An item table still open is rewound, and the memo's flags are cleared even when the map could
  // not be read.
  if (items_ && items_->Active()) items_->First();
  memo_.ClearFlags();
  return opened;
}

// The pointer leads into rows_ and is void once the map is loaded again or closed. With duplicate
// numbers the first row wins.
const FieldMapRow* FieldMapCheck::RowOf(int number) const {
  for (const FieldMapRow& row : rows_)
    if (row.VYRNo == number) return &row;
  return nullptr;
}

// Takes a key apart as base, selector and line index. "X101375.E" is row 375 with selector "E";
// "X501277..1" has an empty selector, which leaves Global.IEType in force, and line index 1.
// Record.FNo is not filled here, so callers that need it store the result themselves. A key
// without a row leaves Record as it was.
std::string FieldMapCheck::FindFieldRef(const std::string& key, int& lineIndex) {
  const std::size_t point = key.find('.');
  const std::string base = key.substr(0, point);
  std::string selector = Global.IEType;
  lineIndex = -1;
  if (point != std::string::npos) {
    const std::string rest = key.substr(point + 1);
    const std::size_t second = rest.find('.');
    if (!rest.substr(0, second).empty()) selector = rest.substr(0, second);
    if (second != std::string::npos) lineIndex = TextToIntDef(rest.substr(second + 1), -1);
  }
  // The first four characters are the mode and the rest is the row number, so a base of four
  // characters or fewer finds no row.
  const int number = base.size() > 4 ? TextToIntDef(base.substr(4), 0) : 0;
  const FieldMapRow* row = number > 0 ? RowOf(number) : nullptr;
  std::string ref = base;
  if (!row) return ref;
  Record.Mode = row->Mode;
  Record.VYRNo = row->VYRNo;
  Record.CName = row->CName;
  Record.LogicalCheck = row->LogicalCheck;
  Record.DType = Trim(row->DType);
  Record.Format = Trim(row->Format);
  Record.StartPos = row->StartPos;
  Record.DataLen = row->DataLen;
  Record.MutiLine = row->MutiLine;
  Record.MinLen = row->MinLen;
  Record.MaxLen = row->MaxLen;
  Record.IsM = row->IsM;
  if (!Trim(row->FNo).empty()) ref = Trim(row->FNo);
  // An alternative is written as reference, point, selector: "E120.E" replaces the row's own
  // reference with "E120" when the selector is "E". At most five are looked at and the first match
  // wins.
  for (int i = 0; i < row->NOs && i < 5; ++i) {
    const std::string& alternative = row->ANo[static_cast<std::size_t>(i)];
    const std::size_t at = alternative.find('.');
    if (at == std::string::npos) continue;
    if (Trim(alternative.substr(at + 1)) == selector) {
      ref = Trim(alternative.substr(0, at));
      break;
    }
  }
  return ref;
}

// The first letter of the reference names the body type. The look-up overwrites Record, so a
// caller that still needs its contents must save them or set them again.
std::string FieldMapCheck::FieldTableName(const std::string& key) {
  int lineIndex = -1;
  const std::string ref = FindFieldRef(key, lineIndex);
  return BodyTypeTableName(ref.substr(0, 1));
}

// FindFieldRef changes Record alone, so this has to follow each change of Record that later
// findings should be listed under.
void FieldMapCheck::ShowRecordInMemo() {
  memo_.Field.Mode = Record.Mode;
  memo_.Field.CName = Record.CName;
  memo_.Field.FNo = Record.FNo;
  memo_.Field.VYRNo = Record.VYRNo;
}

// Appends header lines, or replaces the lines with those of the body column over the current
// block. A missing table, column or block leaves the lines empty, which CheckField treats as a
// missing value.
void FieldMapCheck::ReadLines(const std::string& source, int number, int lineIndex) {
  std::vector<std::string>& lines = Record.ValueLines;
  if (source == "E") {
    if (lineIndex >= 1) {
      if (!TableExistsIn("Entry", workFolder_)) return;
      Table entry("Entry", workFolder_);
      entry.SetOpenMode(OpenMode::ReadOnly);
      entry.Open();
      lines.push_back(ReadEntryFieldLine(entry, number, lineIndex - 1));
    } else {
      ReadEntryLinesIn(workFolder_, number, lines, true);
    }
    if (number == Global.ETradeFields.X101120FieldNo) ManufacturerCaptionsToRecords(lines);
    if (number == Global.ETradeFields.X301191FieldNo) X301ManufacturerCaptionsToRecords(lines);
    return;
  }
  if (!items_ || !items_->Active() || BlockFirst < 1 || BlockLast < BlockFirst) return;
  const std::string column = "F" + std::to_string(number);
  if (!items_->FindField(column)) return;
  // Types X and x are later split at a blank by PrepareLine, so the blanks of their cells are
  // kept.
  const bool keepBlanks = Record.DType == "X" || Record.DType == "x";
  const bool firstOnly = FirstValueOnly(Record.Mode + std::to_string(Record.VYRNo));
  const int current = items_->RecNo();
  std::string joined;
  for (int row = BlockFirst; row <= BlockLast && row <= items_->RecordCount(); ++row) {
    items_->SetRecNo(row);
    std::string value = ItemColumnText(*items_, column);
    if (!keepBlanks) value = Trim(value);
    // A heading mark in the mark column is no value of the item.
    if (column == kRowMarkColumn && Trim(value) == "B") value.clear();
    if (value.empty()) continue;
    if (!joined.empty()) joined += ' ';
    // Cells of different rows are joined by a blank, not by a line break: rows "A" and "B" give
    // the one line "A B". Only breaks inside a cell make separate lines.
    joined += value;
    if (firstOnly) break;
  }
  // The walk over the blocks uses the same cursor, so the row it stood on is restored.
  if (current > 0) items_->SetRecNo(current);
  lines = SplitItemValueLines(joined);
}

// Works in a fixed order: the key is resolved into a fresh Record, the memo is pointed at it, the
// lines are read, joined or cut, and then each is prepared and checked. Record.ValueLines keeps
// the cut lines, not the prepared ones, for callers that read them afterwards.
bool FieldMapCheck::CheckField(const std::string& key, bool strict) {
  Record = XNoMapRecord();
  int lineIndex = -1;
  Record.FNo = FindFieldRef(key, lineIndex);
  const std::string base = key.substr(0, key.find('.'));
  const std::string source = Record.FNo.substr(0, 1);
  // The min keeps substr within range when the reference is empty; the number is then 0 and
  // nothing is read.
  const int number = TextToIntDef(Record.FNo.substr(std::min<std::size_t>(1, Record.FNo.size())), 0);
  ShowRecordInMemo();
  if (number > 0) ReadLines(source, number, lineIndex);
  // These two keys override the map's lengths, and must do so before the cut below uses DataLen.
  if (base == "X101375") Record.DataLen = Record.MaxLen = 20;
  if (base == "X301375" && Record.DataLen == 8) Record.DataLen = 9;
  std::vector<std::string>& lines = Record.ValueLines;
  std::erase_if(lines, [](const std::string& line) { return Trim(line).empty(); });
  const bool cut = Record.StartPos > 0 && Record.DataLen > 0;
  // StartPos counts from 1: with start 3 and length 2, "ABCDEF" gives "CD". A line that ends
  // before the start gives empty text.
  auto cutLine = [&](const std::string& line) {
    return Trim(std::string(Big5SafeHead(line.size() >= static_cast<std::size_t>(Record.StartPos)
                                             ? std::string_view(line).substr(Record.StartPos - 1)
                                             : std::string_view(),
                                         static_cast<std::size_t>(Record.DataLen))));
  };
  // A single-line field is joined first and cut afterwards, so its start position counts within
  // the joined text; a multi-line field is cut line by line.
  if (!Record.MutiLine) {
    if (!lines.empty()) {
      std::string one;
      for (const std::string& line : lines) one += (one.empty() ? "" : " ") + line;
      lines.assign(1, cut ? cutLine(one) : one);
    }
  } else if (cut) {
    for (std::string& line : lines) line = cutLine(line);
  }
  // The lines are ready in Record even when the map switches the check off for this row.
  if (!Record.LogicalCheck) return true;
  // An optional field may be missing. A mandatory one is sent on as empty text, so that the value
  // check adds the finding.
  if (lines.empty()) return !Record.IsM || CheckFieldValue(memo_, Record, std::string(), 0, strict, Services);
  bool passed = true;
  const std::size_t count = Record.MutiLine ? lines.size() : 1;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string line = PrepareLine(Record.DType, lines[i]);
    // Noted before the value check, so that the item number is already in the memo when this very
    // line fails.
    if (base == "X101275" && i == 0) memo_.CurrentItemNo = Trim(line).empty() ? "?" : Trim(line);
    if (base == "X301375" && Trim(line).empty()) {
      passed = true;
      continue;
    }
    if (!passed) continue;
    // Line numbers start at 1 for multi-line fields; 0 tells the value check that there is no line
    // to name.
    passed =
        CheckFieldValue(memo_, Record, line, Record.MutiLine ? static_cast<int>(i) + 1 : 0, strict, Services);
  }
  // Only a value that passed is searched for bad characters. The first such line gives a warning,
  // and the result stays true.
  if (passed) {
    for (const std::string& line : lines) {
      if (!HasBadChars(line)) continue;
      memo_.AddCheckLine(false, "資料內存在不合法的字元 !"_b5, -1, line);
      break;
    }
  }
  return passed;
}

// Fills in missing row marks so that NextItemBlock can find the blocks. Take four rows where only
// the second is marked, with "1". The first, without item or count, becomes "B"; the third,
// equally empty, stays unmarked and belongs to item 1; the fourth, with count 5, becomes "N" and
// opens its own block.
void FieldMapCheck::MarkX101Items(Table& table, const std::string& itemField) {
  int lineIndex = -1;
  const std::string countRef = FindFieldRef("X101315", lineIndex);
  // The leading letter of the reference is the body type; the number after it names the column, so
  // "I4" would be column "F4".
  const std::string countColumn = "F" + countRef.substr(std::min<std::size_t>(1, countRef.size()));
  bool insideItem = false;
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string mark = Trim(ItemColumnText(table, kRowMarkColumn));
    const std::string item = Trim(ItemColumnText(table, itemField));
    std::string prefix, suffix;
    double count = 0;
    SplitNumberText(ItemColumnText(table, countColumn), prefix, count, suffix);
    if (!insideItem) {
      if (mark.empty() && item.empty() && count == 0) {
        SetColumnText(table, kRowMarkColumn, "B");
        continue;
      }
      // Only a numbered row opens an item; blank rows after an "N" row outside an item are
      // therefore still marked as headings.
      if (IsItemMark(mark)) insideItem = true;
    } else if (mark == "B") {
      insideItem = false;
    }
    if (mark.empty() && (count > 0 || !item.empty())) SetColumnText(table, kRowMarkColumn, "N");
  }
}

// Copies the two texts of an item row up to the heading row before it, so that checks of the
// heading find them. A heading cell that had its own text keeps it. The "B" marks must be
// complete, so MarkX101Items runs first.
void FieldMapCheck::FillHeadingsOf09(Table& table) {
  int lineIndex = -1;
  std::string columns[2];
  const char* const keys[2] = {"X101280", "X101285"};
  for (int i = 0; i < 2; ++i) {
    const std::string ref = FindFieldRef(keys[i], lineIndex);
    columns[i] = "F" + ref.substr(std::min<std::size_t>(1, ref.size()));
  }
  int heading = 0;
  bool pending = false;
  std::string noted[2];
  for (table.First(); !table.Eof(); table.Next()) {
    const std::string mark = Trim(ItemColumnText(table, kRowMarkColumn));
    // Of several heading rows in a run only the first is remembered and filled.
    if (mark == "B" && !pending) {
      heading = table.RecNo();
      pending = true;
      for (int i = 0; i < 2; ++i) noted[i] = Trim(ItemColumnText(table, columns[i]));
      continue;
    }
    if (heading <= 0 || !IsItemMark(mark)) continue;
    const int row = table.RecNo();
    std::string values[2];
    for (int i = 0; i < 2; ++i) values[i] = ItemColumnText(table, columns[i]);
    table.SetRecNo(heading);
    for (int i = 0; i < 2; ++i)
      if (noted[i].empty() && !Trim(values[i]).empty()) SetColumnText(table, columns[i], values[i]);
    // Back to the item row, because the loop's cursor is the one that was moved; from the heading
    // row the walk would meet the same item again without end.
    table.SetRecNo(row);
    pending = false;
  }
}

// Prepares the table, runs checkBlock with the block bounds set, and releases the table. The
// callback may change Record, since the walk relies only on the bounds and the marks.
int FieldMapCheck::CheckItemBlocks(const std::string& itemKey, const std::string& mode,
                                   const std::function<void()>& checkBlock) {
  int lineIndex = -1;
  const std::string ref = FindFieldRef(itemKey, lineIndex);
  const std::string itemField = "F" + ref.substr(std::min<std::size_t>(1, ref.size()));
  // A table that is missing, cannot be opened or holds no rows has been
  // reported already; -1 keeps the callers from adding their no-goods error.
  int items = -1;
  if (PrepareItemTable(itemField, FieldTableName(itemKey), mode) == 0) {
    items = 0;
    for (NextItemBlock(); BlockFirst != -1; NextItemBlock()) {
      ++items;
      checkBlock();
      if (!MovePastBlock()) break;
    }
  }
  // Needed after a failed preparation too, because the scratch copy may have been made before the
  // failure.
  ReleaseItemTable(itemField);
  return items;
}

// Writes the missing marks into the work table itself, then opens either that table or a trimmed
// copy as items_. A failure adds a finding under a caption for the whole body rather than one
// field.
int FieldMapCheck::PrepareItemTable(const std::string& itemField, const std::string& tableName,
                                    const std::string& mode) {
  items_.reset();
  itemTableName_ = tableName;
  const std::string failed = LocalizeWording("(失敗)"_b5);
  Record.CName = LocalizeWording("貨品明細資料"_b5);
  Record.VYRNo = -1;
  Record.FNo = "表身"_b5;
  Record.Mode = mode;
  ShowRecordInMemo();
  if (!TableExistsIn(tableName, workFolder_)) {
    memo_.AddCheckLine(true, "找不到 "_b5 + tableName + " 資料庫 !"_b5, -1, failed);
    return -1;
  }
  try {
    Table table(tableName, workFolder_);
    table.Open();
    if (mode == "X101") {
      MarkX101Items(table, itemField);
      if (CertType == "09") FillHeadingsOf09(table);
    }
    // Every row after the first total row belongs to the total block.
    const int count = table.RecordCount();
    bool inTotal = false;
    // With 120 rows the walk starts at row 80, with 50 or fewer at row 1, so a long table has just
    // its last 41 rows looked at for the totals.
    for (table.SetRecNo(count > 50 ? count - 40 : 1); count > 0 && !table.Eof(); table.Next()) {
      const std::string mark = Trim(ItemColumnText(table, kRowMarkColumn));
      if (inTotal && mark != "T") SetColumnText(table, kRowMarkColumn, "T");
      if (mark == "T") inTotal = true;
    }
    table.Close();
  } catch (const std::exception&) {
    memo_.AddCheckLine(true, "開啟 "_b5 + tableName + " 失敗 !"_b5, -1, failed);
    return -1;
  }
  // Record was overwritten by the look-ups of the marking pass.
  Record.CName = LocalizeWording("貨品明細資料"_b5);
  Record.VYRNo = -1;
  Record.FNo = "表身"_b5;
  Record.Mode = mode;
  ShowRecordInMemo();
  std::string folder = workFolder_;
  // Blank rows are removed in a copy in the library folder, so the work table keeps its rows. When
  // the item field is the mark column itself, the work table is opened directly.
  if (itemField != kRowMarkColumn) {
    try {
      FindDatabase(workFolder_)->CopyTable(tableName, *FindDatabase(libraryFolder_), tableName);
    } catch (const std::exception&) {
      memo_.AddCheckLine(true, "拷貝 "_b5 + tableName + " 失敗 !"_b5, -1, failed);
      return -1;
    }
    folder = libraryFolder_;
    std::string letter = "X";
    // Finds the body type letter that belongs to the table, so that column "F4" of an "I" table is
    // handed on as "I4"; "X" stands when none matches.
    for (const char* type : {"I", "P", "S", "T", "X"})
      if (SameName(BaseTableName(BodyTypeTableName(type)), BaseTableName(tableName))) letter = type;
    Table copy(tableName, folder);
    copy.Open();
    TrimBodyBlankRows(copy, kRowMarkColumn,
                      letter + itemField.substr(std::min<std::size_t>(1, itemField.size())), false);
  }
  try {
    items_ = std::make_unique<Table>(tableName, folder);
    items_->Open();
  } catch (const std::exception&) {
    items_.reset();
    memo_.AddCheckLine(true, "開啟 "_b5 + tableName + " 失敗 !"_b5, -1, failed);
    return -1;
  }
  if (items_->RecordCount() == 0) {
    const std::string hint = ETradeItemNoHint(mode, "||");
    memo_.AddCheckLine(true, "沒有貨品明細資料 !"_b5 + (hint.empty() ? std::string() : "||" + hint), -1, "");
    return -1;
  }
  items_->First();
  return 0;
}

// Searches from the cursor's row. For the marks B, B, 1, blank, 2 the first block has BlockFirst
// 1, BlockItem 3 and BlockLast 4: headings belong to the item after them, unmarked rows to the
// item before them. The next call, from row 5, gives 5 for all three.
void FieldMapCheck::NextItemBlock() {
  BlockFirst = BlockLast = -1;
  if (!items_ || !items_->Active()) return;
  for (; !items_->Eof(); items_->Next()) {
    const std::string mark = Trim(ItemColumnText(*items_, kRowMarkColumn));
    if (mark == "T") {
      // Headings directly before the totals may have set BlockFirst; without an item they form no
      // block.
      BlockFirst = -1;
      return;
    }
    if (mark == "S" || mark.empty()) continue;
    if (mark == "B") {
      if (BlockFirst == -1) BlockFirst = items_->RecNo();
      continue;
    }
    break;
  }
  BlockItem = items_->Eof() ? 0 : items_->RecNo();
  if (BlockItem <= 0) {
    BlockFirst = -1;
    return;
  }
  if (BlockFirst == -1) BlockFirst = BlockItem;
  const int count = items_->RecordCount();
  BlockLast = count;
  // Any mark ends the block, including "S" and "T"; without a further mark the block runs to the
  // last row.
  for (int row = BlockItem + 1; row <= count; ++row) {
    items_->SetRecNo(row);
    if (!Trim(ItemColumnText(*items_, kRowMarkColumn)).empty()) {
      BlockLast = row - 1;
      break;
    }
  }
  // The search moved the cursor; it is left on the item's row.
  items_->SetRecNo(BlockItem);
}

// Goes by BlockLast and not by the cursor, so a block check may move the cursor freely.
bool FieldMapCheck::MovePastBlock() {
  if (!items_ || BlockLast < 1 || BlockLast >= items_->RecordCount()) return false;
  items_->SetRecNo(BlockLast + 1);
  return true;
}

void FieldMapCheck::ReleaseItemTable(const std::string& itemField) {
  // The table is closed before its copy is dropped. The item field must be the one given to
  // PrepareItemTable: with the mark column, items_ was the work table, which must not be deleted.
  items_.reset();
  if (itemField == kRowMarkColumn || itemTableName_.empty()) return;
  try {
    if (auto library = FindDatabase(libraryFolder_); library && library->TableExists(itemTableName_))
      library->DeleteTable(itemTableName_);
  } catch (const std::exception&) {
    // A copy left behind is replaced by the next check.
  }
}

std::string FieldMapCheck::RowText(const std::string& key, int row) {
  int lineIndex = -1;
  // The look-up overwrites Record, so it is put back; a row can thus be read in the middle of a
  // field's check.
  const XNoMapRecord kept = Record;
  const std::string ref = FindFieldRef(key, lineIndex);
  Record = kept;
  if (ref.size() < 2 || ref[0] == 'E') return {};
  return ColumnText("F" + ref.substr(1), row);
}

// Rows count from 1. The cursor is restored, so the block walk is not disturbed.
std::string FieldMapCheck::ColumnText(const std::string& column, int row) {
  if (!items_ || !items_->Active() || row < 1 || row > items_->RecordCount()) return {};
  const int current = items_->RecNo();
  items_->SetRecNo(row);
  std::string text = Trim(ItemColumnText(*items_, column));
  if (current > 0) items_->SetRecNo(current);
  return text;
}

// The kind code picks the check for the number, and a code outside the three groups passes
// unchecked. A bad passport number is listed as a warning but gives false like the others.
bool FieldMapCheck::CheckIDNoByKindCode(const std::string& kindCode, const std::string& number) {
  const std::string code = Trim(kindCode);
  if (code == "174" || code == "2") {
    if (CheckPersonalIDNo(number)) return true;
    memo_.AddCheckLine(true, "身份證字號錯誤 !"_b5, -1, number);
    return false;
  }
  if (code == "186" || code == "58" || code == "1") {
    if (CheckBusinessIDNo(number)) return true;
    memo_.AddCheckLine(true, "營利事業統一編號錯誤 !"_b5, -1, number);
    return false;
  }
  if (code == "187" || code == "53" || code == "3") {
    if (CheckTWLetterDigitNo("TW", number)) return true;
    memo_.AddCheckLine(false, "護照號碼前 1, 2 碼需為英文字母，其餘為數字。"_b5, -1, number);
    return false;
  }
  return true;
}

// Accepts "N" or a whole number, without checking its range.
bool FieldMapCheck::CheckDeclItemNo(const std::string& value) {
  std::int64_t number = 0;
  const std::string trimmed = Trim(value);
  if (trimmed == "N" || TryTextToInt(trimmed, number)) return true;
  memo_.AddCheckLine(true, "[項次]欄必須填上正確的報單項次號碼。||若確實沒有報單項次號碼，請填入 N。"_b5, -1,
                     "");
  return false;
}

}  // namespace vyr
