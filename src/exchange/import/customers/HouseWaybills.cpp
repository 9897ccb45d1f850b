/*
 * Loads house files into a manifest in two passes. The first looks into the registered files for
 * the wanted MAWB number; the second unpacks each match into a separate work folder and copies its
 * values by the (source, target) pairs of the HAWB table. A pair number from 1000 up is a header
 * entry and a smaller one a body column, which makes four ways to copy. The body table stays open
 * over all house files, and its record count at the start of each one fixes where that file's
 * block begins. The other functions format values by their field definitions and read or replace
 * the pairs.
 */
#include "exchange/import/customers/HouseWaybills.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/text/QuantityTexts.h"
#include "common/text/TableWording.h"
#include "common/text/TextWrap.h"
#include "common/text/Wording.h"
#include "exchange/import/customers/HouseWaybillScan.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/SecondaryFolders.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

namespace {

// Both the length a MAWB number must have and the width of the number column in a list entry.
// HawbListEntry and HawbListEntryFile must agree on it.
constexpr std::size_t kHawbNumberWidth = 12;

// Right-aligns "nil" in the field: length 5 gives two blanks and "nil". A length below 3 still
// gives the whole word, which is then wider than the field.
std::string NilForm(int length) {
  const std::string nil = std::string(static_cast<std::size_t>(std::max(length, 0)), ' ') + "nil";
  return nil.substr(nil.size() - static_cast<std::size_t>(std::max(length, 3)));
}

// The last length bytes, not starting inside a Chinese character.
std::string KeepLast(const std::string& text, int length) {
  // A negative length means no limit here, while 0 leaves an empty text.
  if (length < 0 || static_cast<int>(text.size()) <= length) return text;
  // If the cut falls inside a Chinese character the start moves on to the next boundary, so the
  // result can be a byte shorter than length.
  std::size_t from = text.size() - static_cast<std::size_t>(length);
  while (from < text.size() && !IsBig5CharBoundary(text, from)) ++from;
  return text.substr(from);
}

// The result has exactly length bytes: the text is cut first, and blanks then fill what is left,
// including the byte freed when a Chinese character did not fit. A negative length counts as 0.
std::string PadOrCutTo(const std::string& text, int length) {
  std::string result(Big5SafeHead(text, static_cast<std::size_t>(std::max(length, 0))));
  result.resize(static_cast<std::size_t>(std::max(length, 0)), ' ');
  return result;
}

// For example {1200, 7} copies header entry 1200 into body column F7, and {7, 1200} gathers column
// F7 into that entry.
struct HawbMapRow {
  int Source = 0, Target = 0;
};

std::vector<HawbMapRow> ReadHawbMap() {
  std::vector<HawbMapRow> rows;
  Table hawb("HAWB");
  hawb.Open();
  for (hawb.First(); !hawb.Eof(); hawb.Next())
    rows.push_back({static_cast<int>(hawb.FieldByName("SrcEntryNo").AsInteger()),
                    static_cast<int>(hawb.FieldByName("ObjItemNo").AsInteger())});
  return rows;
}

// Writes the pieces of lines into body field t of the rows after row n of the
// block (an existing row is edited, a missing one appended); the first row
// takes the house file's number in the item-number field. True when written.
bool WriteBodyLines(Table& body, const std::string& folder, const std::string& usage, int n,
                    const std::vector<std::string>& lines, int t, int counter) {
  const std::string column = "F" + std::to_string(t);
  // A pair whose target column is not in this body table writes nothing.
  if (!body.FindField(column)) return false;
  const HawbFieldDefinition def = LoadHawbFieldDefinition(folder, usage, t);
  const std::string marksField = Global.Roles.BodyField("ST20");
  std::vector<std::string> pieces;
  // Attributes other than "R" wrap their lines over several rows. With "R" each line becomes one
  // formatted value in one row.
  if (def.Attribute != "R") {
    std::string carried;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The rest of the line before is joined on with a blank before wrapping, so the text runs on
      // without a short row in between.
      const std::string line = carried.empty() ? lines[i] : carried + " " + lines[i];
      carried.clear();
      std::vector<std::string> wrapped;
      if (def.FieldLength > 0) WrapTextBig5(line, def.FieldLength, wrapped, true, false, false);
      if (wrapped.size() <= 1) {
        // An empty line still takes a piece, which keeps the lines after it on their own rows.
        pieces.push_back(wrapped.empty() ? std::string() : wrapped.front());
        continue;
      }
      // The last piece of a long line goes in front of the next line.
      pieces.insert(pieces.end(), wrapped.begin(), wrapped.end() - 1);
      if (i + 1 < lines.size())
        carried = wrapped.back();
      else
        pieces.push_back(wrapped.back());
    }
    // Short pieces are filled with blanks to the full width for T and A and to half of it for C.
    // With FieldLength 30 that is 30 and 15; other attributes get no filling.
    const int width = def.Attribute == "T" || def.Attribute == "A" ? def.FieldLength
                      : def.Attribute == "C"                       ? def.FieldLength / 2
                                                                   : 0;
    for (std::string& piece : pieces)
      if (static_cast<int>(piece.size()) < width) piece.resize(static_cast<std::size_t>(width), ' ');
  } else {
    for (const std::string& line : lines) pieces.push_back(FormatHawbValue(line, def, column == marksField));
  }
  // This returns before any row is touched, so a house file with nothing but blanks adds no rows
  // and is not counted as a block.
  if (pieces.empty() || (pieces.size() == 1 && Trim(pieces.front()).empty())) return false;
  const std::string itemColumn = Global.Roles.BodyField("IV00");
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    // Record numbers start at 1. With n = 4 and three pieces, rows 5 to 7 are written; the next
    // column of the same house file finds those rows and edits them, appending only if it has more
    // pieces. The rows of earlier blocks stay untouched.
    const int recNo = n + static_cast<int>(i) + 1;
    if (recNo <= body.RecordCount()) {
      body.SetRecNo(recNo);
      body.Edit();
    } else {
      body.Append();
    }
    body.FieldByName(column).SetAsString(pieces[i]);
    // Only the first row of the block takes the number, formatted by the item column's own
    // definition. Without an item column in this body the step is skipped.
    if (i == 0 && !itemColumn.empty() && body.FindField(itemColumn)) {
      const HawbFieldDefinition itemDef = LoadHawbFieldDefinition(folder, usage, RoleFieldNumber(itemColumn));
      body.FieldByName(itemColumn).SetAsString(FormatHawbValue(std::to_string(counter), itemDef, false));
    }
    body.Post();
  }
  return true;
}

// The values of column s of the house file's rows that are no heading or
// sum rows.
std::vector<std::string> CollectBodyValues(Table& body, int s) {
  std::vector<std::string> values;
  const std::string column = "F" + std::to_string(s);
  const std::string itemColumn = Global.Roles.BodyField("IV00");
  if (!body.FindField(column)) return values;
  for (body.First(); !body.Eof(); body.Next()) {
    // A body without the item column has no marks to test, so its rows are judged by their text
    // alone.
    if (!itemColumn.empty() && body.FindField(itemColumn)) {
      const std::string mark = GetInheritedFieldValue(body, itemColumn);
      if (mark == "B" || mark == "S" || mark == "T") continue;
    }
    // Leading blanks are kept in the value, and only the test for an empty one trims both sides.
    // Blank rows are left out, so the list can be shorter than the table.
    const std::string value = TrimRight(body.FieldByName(column).AsString());
    if (!Trim(value).empty()) values.push_back(value);
  }
  return values;
}

// Each line goes through a cursor of its own, so that the rows the earlier
// house files added are found again.
void AppendHeaderLine(const std::string& folder, int entryNo, const std::string& text) {
  Table entry("Entry", folder);
  entry.Open();
  AppendEntryFieldLine(entry, entryNo, text);
}

// The result tells whether body rows were written. Header lines alone leave it false, and so does
// a file that cannot be unpacked.
bool LoadHouseFile(const std::string& path, const HawbLoadRequest& request,
                   const std::vector<HawbMapRow>& map, Table& body, int counter) {
  const std::string& source = request.Source;
  // Taken once, before the pairs add rows, so that all columns of this house file start on the
  // same row.
  const int n = body.RecordCount();
  ClearWorkFolder(source);
  bool wrote = false;
  // The empty tables must exist before the file is read into them. If either call fails, the pairs
  // are skipped and the folder is still cleared below.
  if (datafile::MakeWorkTables(source, false, false) &&
      datasave::ReadDBDToFolder(path, source, false, false)) {
    const std::string tableName = BodyTypeTableName(request.BodyUsage);
    Table houseEntry("Entry", source);
    Table houseBody(tableName, source);
    houseEntry.Open();
    houseBody.Open();
    for (const HawbMapRow& row : map) {
      if (row.Source >= 1000) {
        if (row.Target < 1000) {
          std::vector<std::string> lines;
          ReadEntryLines(houseEntry, row.Source, lines, true);
          // The call stands to the left of the "or", so it runs even when an earlier pair has
          // already set wrote. Swapping the two would skip the remaining columns.
          wrote =
              WriteBodyLines(body, request.Target, request.BodyUsage, n, lines, row.Target, counter) || wrote;
        } else {
          const std::string text = ReadEntryField(houseEntry, row.Source);
          if (!Trim(text).empty()) AppendHeaderLine(request.Target, row.Target, text);
        }
      } else {
        const std::vector<std::string> values = CollectBodyValues(houseBody, row.Source);
        if (row.Target < 1000) {
          // As above, the call has to come before wrote for each column to be copied.
          wrote = WriteBodyLines(body, request.Target, request.BodyUsage, n, values, row.Target, counter) ||
                  wrote;
        } else if (!values.empty()) {
          std::string text;
          // The rows are joined into one line with a blank between them: "A" and "B" become "A B".
          for (const std::string& value : values) text += (text.empty() ? "" : " ") + Trim(value);
          AppendHeaderLine(request.Target, row.Target, text);
        }
      }
    }
  }
  // The source tables went out of scope with the block above, so none of them is still in use when
  // their folder is cleared.
  ClearWorkFolder(source);
  return wrote;
}

}  // namespace

HawbFieldDefinition LoadHawbFieldDefinition(const std::string& folder, const std::string& bodyType,
                                            int fieldNo) {
  HawbFieldDefinition def;
  try {
    Table cb22d("CB22D", folder);
    cb22d.Open();
    if (!cb22d.Locate("Type;FieldNo", {Variant(bodyType), Variant(static_cast<std::int64_t>(fieldNo))}))
      return def;
    // A row that is found replaces all the defaults, even with blanks: a blank UnitPosition means
    // that no unit is added.
    def.FieldLength = static_cast<int>(cb22d.FieldByName("FieldLength").AsInteger());
    def.UnitLength = static_cast<int>(cb22d.FieldByName("UnitLength").AsInteger());
    def.Decimal = static_cast<int>(cb22d.FieldByName("Decimal").AsInteger());
    def.UnitPosition = Trim(cb22d.FieldByName("UnitPosition").AsString());
    def.DefaultUnit = Trim(cb22d.FieldByName("DefaultUnit").AsString());
    def.Attribute = Trim(cb22d.FieldByName("Attribute").AsString());
  } catch (const DbError&) {
    // A work folder without definitions formats by the defaults.
  }
  return def;
}

std::string FormatHawbValue(const std::string& value, const HawbFieldDefinition& def, bool marksField) {
  const std::string& a = def.Attribute;
  const int length = def.FieldLength;
  std::string text = value;
  std::string unit;
  bool quantity = false;
  if (a == "R" || a == "m") {
    std::string prefix;
    double number = 0;
    SplitNumberText(value, prefix, number, unit);
    std::string sign;
    // The sign is taken off so that the prefix test below accepts the number, and is put back
    // after formatting.
    if (prefix == "-" || prefix == "+") {
      sign = prefix;
      prefix.clear();
    }
    // Zero, a text without a number and a value with some other prefix are left as they came, and
    // no unit is added to them.
    if (number > 0 && (prefix.empty() || prefix == "@" || prefix == "#")) {
      quantity = true;
      text = QuantityText(prefix, "", def.Decimal, number, length, a);
      // A number too wide for its field shows the nil form alone, without its unit.
      if (Trim(text) == "nil") return NilForm(length);
      if (!sign.empty()) {
        // The sign takes the first position of the field, which must be blank: "   12.50" becomes
        // "-  12.50". Without that blank there is no room for it, and the nil form is shown.
        if (text.empty() || text[0] != ' ') return NilForm(length);
        text[0] = sign[0];
      }
    }
  } else if (a == "A" || a == "T") {
    const std::string mark = Trim(value);
    if (!(marksField && (mark == "T" || mark == "B" || mark == "S"))) {
      // Right-aligns by filling from the left: "AB" in a field of 5 gets three blanks in front. A
      // longer text loses its beginning, not its end.
      if (static_cast<int>(text.size()) < length)
        text.insert(0, static_cast<std::size_t>(length) - text.size(), ' ');
      text = KeepLast(text, length);
    }
  } else if (a == "L") {
    text = TrimLeft(text);
  } else if (a == "C") {
    const std::string trimmed = Trim(text);
    // Half of the free space goes in front, rounded down, and none behind: "AB" in a field of 6
    // gets two blanks. A text longer than the field gets none and is cut at its end.
    const int blanks = std::max(0, (length - static_cast<int>(trimmed.size())) / 2);
    text = std::string(Big5SafeHead(std::string(static_cast<std::size_t>(blanks), ' ') + trimmed,
                                    static_cast<std::size_t>(std::max(length, 0))));
  }
  if (quantity && def.UnitPosition == "R") {
    const std::string shownUnit = PadOrCutTo(unit.empty() ? def.DefaultUnit : unit, def.UnitLength);
    // With length 10, "     12.50" and the unit "KG  ", 5 + 4 bytes fit. The joined 14 bytes then
    // lose four leading blanks and give " 12.50KG  ". If number and unit need more than length,
    // the nil form is shown.
    if (static_cast<int>(Trim(text).size() + shownUnit.size()) > length) return NilForm(length);
    text = KeepLast(text + shownUnit, length);
  }
  return text;
}

std::string HawbListEntry(const std::string& hawb, const std::string& path) {
  const std::string number = hawb.empty() ? "沒有HAWB號碼"_b5 : hawb;
  // The number comes first at a fixed width, so that sorting the entries sorts by number and the
  // path stays with it.
  return PadOrCutTo(number, static_cast<int>(kHawbNumberWidth)) + " : " + path;
}

std::string HawbListEntryFile(const std::string& entry) {
  // The path starts at offset 15, which is 12 for the number and 3 for " : ". A shorter entry has
  // no path and gives an empty text.
  return entry.size() > kHawbNumberWidth + 3 ? entry.substr(kHawbNumberWidth + 3) : std::string();
}

// Runs in a fixed order: checks, search, emptying, loading, saving. The early returns all come
// before the emptying, so they leave the manifest as it was.
HawbLoadResult LoadHouseWaybills(const HawbLoadRequest& given,
                                 const std::function<void(const std::string&)>& status) {
  HawbLoadResult result;
  HawbLoadRequest request = given;
  if (request.Target.empty()) request.Target = Global.WorkDataPath;
  if (request.Source.empty()) request.Source = Global.WorkSourcePath;
  if (request.Mawb.size() != kHawbNumberWidth) {
    ShowMessageBox(LocalizeWording("MAWB 的號碼錯誤 !"_b5), mtError, mbOK);
    return result;
  }
  if (request.Since <= 0) {
    ShowMessageBox(LocalizeWording("HAWB 的開始搜尋日期錯誤 !"_b5), mtError, mbOK);
    return result;
  }
  const int mawbEntry = Global.Roles.EntryField("EY88");
  const int hawbEntry = Global.Roles.EntryField("EY89");
  const auto show = [&status](const std::string& text) {
    if (status) status(text);
  };

  // The search comes first: the manifest is emptied only when some house
  // file will be loaded into it.
  Query files;
  // The query narrows the rows by date only; the MAWB number is compared after a look into each
  // file.
  files.SetSQL("Select * from `FileMgr` Where (`CreateDate` >= :HAWBDate)");
  files.ParamByName("HAWBDate").SetAsDate(request.Since);
  files.Open();
  for (files.First(); !files.Eof(); files.Next()) {
    const std::string path = AddPathBackslash(files.FieldByName("FilePath").AsString()) +
                             files.FieldByName("FileName").AsString() + ".DBD";
    // A registry row can outlast its data file; such rows are passed over.
    if (!LocalFileExists(path)) continue;
    show(LocalizeWording("搜尋 ["_b5) + path + LocalizeWording("] 中"_b5));
    const HouseWaybillNumbers numbers = ScanHouseWaybillNumbers(path, mawbEntry, hawbEntry);
    // Only the MAWB number decides. A file without a HAWB number still matches and is listed under
    // the placeholder text.
    if (numbers.HasMawb && numbers.Mawb == request.Mawb)
      result.Matches.push_back(HawbListEntry(numbers.Hawb, path));
  }
  files.Close();
  // This order also decides which house file gets which block number.
  std::sort(result.Matches.begin(), result.Matches.end());
  if (result.Matches.empty()) return result;

  Table body(BodyTypeTableName(request.BodyUsage), request.Target);
  body.Open();
  // The pairs are read before anything is emptied, so an exception from reading them leaves the
  // manifest whole.
  const std::vector<HawbMapRow> map = ReadHawbMap();
  if (request.EmptyBody) body.EmptyTable();
  // Only header entries that the pairs fill are deleted; the rest of the header stays.
  if (request.EmptyEntries) {
    Table entry("Entry", request.Target);
    entry.Open();
    for (const HawbMapRow& row : map)
      if (row.Target > 999 && entry.Locate("EntryNo", {Variant(static_cast<std::int64_t>(row.Target))}))
        entry.Delete();
  }
  int counter = 0;
  for (const std::string& match : result.Matches) {
    const std::string path = HawbListEntryFile(match);
    show(LocalizeWording("讀取 ["_b5) + path + LocalizeWording("] 中"_b5));
    // The number is taken back when the file wrote no body rows, so blocks are numbered without
    // gaps: if the second of three files writes none, the third gets number 2.
    ++counter;
    if (LoadHouseFile(path, request, map, body, counter))
      ++result.Blocks;
    else
      --counter;
  }
  body.Close();
  // Only the open manifest's own work folder is saved, and only after at least one block. Loading
  // into another folder leaves Saved false.
  if (result.Blocks > 0 && request.Target == Global.WorkDataPath) {
    Global.SaveOriginTag = "LoadHAWB.ExecBtnClick";
    result.Saved = WriteDBDFile(Global.WorkDataPath, Global.OpenDataFolder + Global.OpenDataName, true, true,
                                false, false, false, true);
  }
  return result;
}

std::vector<std::pair<int, int>> ReadHawbPairs() {
  std::vector<std::pair<int, int>> pairs;
  for (const HawbMapRow& row : ReadHawbMap()) pairs.emplace_back(row.Source, row.Target);
  return pairs;
}

HawbMapOpening OpenHawbMap() {
  HawbMapOpening opening;
  try {
    if (!FindDatabase("")->TableExists("HAWB")) {
      opening.Problem = LocalizeWording("HAWB 資料庫不存在 !"_b5);
      return opening;
    }
    opening.Pairs = ReadHawbPairs();
    // Set last, so that it is true only when the pairs were read to the end.
    opening.Open = true;
  } catch (const std::exception&) {
    opening.Pairs.clear();
    opening.Problem = LocalizeWording("HAWB 資料庫開啟發生錯誤 !"_b5);
  }
  return opening;
}

bool StoreHawbPairs(const std::vector<std::pair<int, int>>& pairs) {
  std::set<std::pair<int, int>> seen;
  // The whole list is checked before the database is touched, so a refused pair changes nothing.
  for (const auto& pair : pairs) {
    if (pair.first == 0 || pair.second == 0) {
      ShowMessageBox(LocalizeWording("HAWB 來源項次 及 Manifest 欄位不可為 0."_b5), mtWarning, mbOK);
      return false;
    }
    // Only the same source with the same target counts as a duplicate; one source may go to
    // several targets, as in {1001, 5} and {1001, 6}.
    if (!seen.insert(pair).second) {
      ShowMessageBox(LocalizeWording("主鍵值重複 !\r\n\r\n資料庫已經有這筆資料了。"_b5), mtError, mbOK);
      return false;
    }
  }
  try {
    FindDatabase("")->RunInTransaction([&pairs] {
      Query clear;
      // With an empty list only this delete runs, and the table ends up empty.
      clear.SetSQL("Delete from `HAWB`");
      clear.ExecSQL();
      Query insert;
      insert.SetSQL("Insert into `HAWB` (`SrcEntryNo`, `ObjItemNo`) values (:Src, :Obj)");
      for (const auto& [source, target] : pairs) {
        insert.ParamByName("Src").SetAsInteger(source);
        insert.ParamByName("Obj").SetAsInteger(target);
        insert.ExecSQL();
      }
    });
    return true;
  } catch (const DbError& error) {
    ShowMessageBox(error.what(), mtError, mbOK);
    return false;
  }
}

}  // namespace vyr::exchange
