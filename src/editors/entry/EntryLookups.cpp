// Reference-database lookups of header entries.
#include "editors/entry/EntryLookups.h"

#include <algorithm>
#include <exception>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/declaration/MandateRemarks.h"
#include "common/formulas/FormulaSwitches.h"
#include "common/registry/Customers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryFieldMaps.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/entry/SystemValues.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

// The hook set is a static inside the function, built on first use, so code that installs hooks
// during start-up does not depend on the order in which files are initialised.
template <>
HookSet<EntryLookupHooks>& HooksOf<EntryLookupHooks>() {
  static HookSet<EntryLookupHooks> hooks;
  return hooks;
}

const EntryLookupHooks& InstalledEntryLookupHooks() { return HooksOf<EntryLookupHooks>().Installed(); }

namespace {

constexpr std::size_t kMostPairs = 64;

void ReportOpenError(const std::string& detail) {
  ShowMessageBox(LocalizeWording("在開啟參考資料庫時發生錯誤 !"_b5 + "\r\n" + detail), mtWarning, mbOK);
}

// The table and the key column as the database holds them; false (reported)
// when either is missing.
bool CheckedNames(const LookupDefinition& definition, LookupPlace& place, std::string& keyColumn,
                  const TableInfo** described) {
  // Each failure here shows its own message, so callers just stop on false. The key column and the
  // description are set only on success; the place may have changed by then.
  if (Trim(definition.Table).empty()) {
    ReportOpenError("在表單維護內，沒有設定資料庫名稱 !"_b5);
    return false;
  }
  place = LookupPlaceOf(definition.Table);
  place.Table = BaseTableName(place.Table);
  try {
    const auto database = FindDatabase(place.Database);
    if (!database || !database->TableExists(place.Table)) {
      // Named as the user knows it: the folder and the table file, or the
      // shared server.
      const bool shared = Global.DatabaseMode == 1;
      const std::string folder = shared                   ? std::string("[MySQL]")
                                 : place.Database.empty() ? Global.DatabasePath
                                                          : place.Database;
      // A table name without a dot is a bare one and gets ".DB" in the message, so "CUST" is shown
      // as CUST.DB. On the shared server no ending is added.
      const bool bare = place.Table.find('.') == std::string::npos;
      ReportOpenError("找不到資料庫 ("_b5 + folder + place.Table + (!shared && bare ? ".DB" : "") + ")!");
      return false;
    }
    const TableInfo& info = database->Describe(place.Table);
    const int key = info.FieldIndex(definition.KeyField);
    if (key < 0) {
      // As the statement on that column would fail.
      ShowMessageBox(LocalizeWording("開啟資料庫("_b5 + place.Table + ")失敗 !"_b5 + "\r\n\r\n" + "Field '" +
                                     definition.KeyField + "' not found"),
                     mtWarning, mbOK);
      return false;
    }
    // From here on the names are the database's own, not the text of the definition. Callers put
    // them between backticks in their statements, where a value could not be passed as a
    // parameter.
    place.Table = info.Name;
    keyColumn = info.Fields[static_cast<std::size_t>(key)].Name;
    *described = &info;
    return true;
  } catch (const std::exception& error) {
    ReportOpenError(error.what());
    return false;
  }
}

// In a database shared by several accounts a company row belongs to the
// login's account: the column that tells the accounts apart, or empty when
// the table's rows are everybody's.
std::string OwnAccountColumn(const LookupPlace& place, const TableInfo& info) {
  // Three things must hold: the program is set to tell accounts apart, the table has a VANID
  // column, and its name contains COMPANY in any case. An empty result means that callers add no
  // account condition.
  const int column = info.FieldIndex("VANID");
  if (!Global.CompanyHasVanId || column < 0 ||
      Big5Find(Big5UpperCase(place.Table), "COMPANY") == std::string::npos)
    return {};
  return info.Fields[static_cast<std::size_t>(column)].Name;
}

// The pairs keep the column order of the data set. MandateOfLookupRow depends on this when it
// compares two rows with ==, as both come from a "Select *" on the same table.
std::vector<std::pair<std::string, std::string>> NamedRowValues(DataSet& set) {
  std::vector<std::pair<std::string, std::string>> row;
  for (int i = 0; i < set.FieldCount(); ++i)
    row.emplace_back(set.Fields(i).FieldName(), set.Fields(i).AsString());
  return row;
}

// Null means that the row has no such column, which is different from a column holding an empty
// text. The pointer goes into the row and is good only while that row lives unchanged.
const std::string* RowValueOf(const std::vector<std::pair<std::string, std::string>>& row,
                              const std::string& column) {
  for (const auto& [name, value] : row)
    if (Big5SameText(name, column)) return &value;
  return nullptr;
}

// The lines of a text with the blank lines at its end dropped.
std::vector<std::string> TrimmedLines(const std::string& text) {
  std::vector<std::string> lines = TextToLines(text);
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
  return lines;
}

// Breaks stand between lines only, so one line gives no line break and an empty list gives an
// empty text.
std::string JoinedText(const std::vector<std::string>& lines) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text += (i ? "\r\n" : "") + lines[i];
  return text;
}

// The mandate columns of the row that filled the entries, read from the table
// for their dates: the row of the key (the login's own in a shared company
// table) that holds every value of the filled row.
FirmMandate MandateOfLookupRow(const LookupDefinition& definition, const std::string& key,
                               const std::vector<std::pair<std::string, std::string>>& filled) {
  LookupPlace place = LookupPlaceOf(definition.Table);
  try {
    const auto database = FindDatabase(place.Database);
    place.Table = BaseTableName(place.Table);
    if (!database || !database->TableExists(place.Table)) return {};
    const TableInfo& info = database->Describe(place.Table);
    const int keyIndex = info.FieldIndex(definition.KeyField);
    if (keyIndex < 0) return {};
    const std::string accountColumn = OwnAccountColumn(place, info);
    Query query(place.Database);
    query.SetSQL("Select * From `" + info.Name + "` Where `" +
                 info.Fields[static_cast<std::size_t>(keyIndex)].Name + "` = :Key" +
                 (accountColumn.empty() ? "" : " And `" + accountColumn + "` = :VanId"));
    query.ParamByName("Key").SetAsString(key);
    if (!accountColumn.empty()) query.ParamByName("VanId").SetAsString(Global.VANID);
    query.Open();
    // Several rows may share the key, so the whole row is compared to find the one the user's fill
    // came from. It has to be read from an open query, because the filled row holds texts only.
    for (query.First(); !query.Eof(); query.Next())
      if (NamedRowValues(query) == filled) return ReadMandateOfRow(query);
    return {};
  } catch (const std::exception&) {
    // A mandate that cannot be read does not stop the fill: the caller gets an empty one, just as
    // when no row matches.
    return {};
  }
}

void UpdateRegistryColumn(const std::string& column, const std::string& value) {
  try {
    UpdateFileMgrField(column, value, "");
  } catch (const std::exception&) {
    // The registry is a copy of the header; its errors do not stop a fill.
  }
}

// A filled entry's first line goes to the registry column that mirrors it.
void MirrorFilledEntry(int entryNo, const std::string& firstLine) {
  // Three roles have fixed registry columns and are tried first; other entries go through the
  // general map. The test for above 0 keeps a role number of 0 from matching.
  const auto& roles = Global.Roles;
  if (entryNo == roles.EY[83] && entryNo > 0) {
    UpdateRegistryColumn("BrokerBox", firstLine);
  } else if (entryNo == roles.EY[84] && entryNo > 0) {
    UpdateRegistryColumn("BrokerID", firstLine);
  } else if (entryNo == roles.EZ[77] && entryNo > 0) {
    UpdateRegistryColumn("Shipper", firstLine);
  } else {
    // An entry may be mirrored in two columns, and both then take the same first line.
    const FileMgrFieldOfEntry columns = EntryNoToFileMgrField(entryNo, Global.IEType);
    if (!columns.Column.empty()) UpdateRegistryColumn(columns.Column, firstLine);
    if (!columns.NoteColumn.empty()) UpdateRegistryColumn(columns.NoteColumn, firstLine);
  }
}

}  // namespace

LookupPlace LookupPlaceOf(const std::string& table) {
  // "[Ref]COMPANY" gives the database Ref and the table COMPANY. Without a closing bracket the
  // text goes on to the test for a folder.
  if (table.size() > 2 && table.front() == '[') {
    const std::size_t close = table.find(']');
    if (close != std::string::npos) return {table.substr(1, close - 1), table.substr(close + 1)};
  }
  const std::size_t slash = table.find_last_of("/\\");
  // The last slash stays with the folder, so "C:\data\CUST" gives "C:\data\" and "CUST", which can
  // be joined again as they are.
  if (slash != std::string::npos) return {table.substr(0, slash + 1), table.substr(slash + 1)};
  return {"", table};
}

LookupDefinition LoadEntryLookupDefinition(int entryNo) {
  LookupDefinition definition;
  try {
    Table dictionary("CB21", Global.WorkMainPath);
    dictionary.SetOpenMode(OpenMode::ReadOnly);
    dictionary.Open();
    // An entry without a dictionary row gets the definition as constructed, with no pairs, so
    // there is nothing to fill or write back.
    if (!dictionary.Locate("EntryNo", {entryNo})) return definition;
    definition.Mode = dictionary.FieldByName("LookupMode").AsString();
    // An empty mode counts as "N", with which FindLookupRows looks nothing up.
    if (definition.Mode.empty()) definition.Mode = "N";
    definition.Table = Trim(dictionary.FieldByName("LookupTable").AsString());
    std::string key = Trim(dictionary.FieldByName("LookupField").AsString());
    // "Code(1,8)": only that part of the value is the key.
    if (const std::size_t open = key.find('('); open != std::string::npos) {
      const std::size_t close = key.find(')', open);
      // For "Code(1,8)" the part is "1,8", giving start 1 and length 8, and the key column is cut
      // to "Code". A missing closing bracket takes the rest of the text. A number that cannot be
      // read becomes -1, and LookupKeyOf then uses the whole value.
      const std::string part =
          key.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
      if (const std::size_t comma = part.find(','); comma != std::string::npos) {
        definition.KeyStart = TextToIntDef(Trim(part.substr(0, comma)), -1);
        definition.KeyLength = TextToIntDef(Trim(part.substr(comma + 1)), -1);
      }
      key = Trim(key.substr(0, open));
    }
    definition.KeyField = key;
    for (int n = 1; n <= 12; ++n) {
      const std::string column = Trim(dictionary.FieldByName("ListField" + std::to_string(n)).AsString());
      const int target =
          static_cast<int>(dictionary.FieldByName("ListEntryNo" + std::to_string(n)).AsInteger());
      // A column in braces names a memo block that lists more pairs, one "Column::EntryNo" to a
      // line, so an entry can fill more than the twelve places of the dictionary row. Lines
      // without "::" are passed over, and a number that cannot be read becomes 0, which drops the
      // pair below.
      if (column.size() > 2 && column.front() == '{' && column.back() == '}') {
        std::vector<std::string> lines;
        ReadBlockMemo(column.substr(1, column.size() - 2), lines);
        for (const std::string& line : lines) {
          const std::size_t marks = Big5Find(line, "::");
          if (marks == std::string::npos) continue;
          definition.Pairs.push_back(
              {Trim(line.substr(0, marks)), TextToIntDef(Trim(line.substr(marks + 2)), 0)});
        }
      } else {
        definition.Pairs.push_back({column, target});
      }
    }
  } catch (const std::exception&) {
    // A dictionary that cannot be read acts like a lookup switched off: with mode "N" no reference
    // table is opened.
    definition.Mode = "N";
    return definition;
  }
  // Only pairs that fill something count towards the most a definition uses.
  std::erase_if(definition.Pairs,
                [](const LookupPair& pair) { return pair.Column.empty() || pair.EntryNo == 0; });
  if (definition.Pairs.size() > kMostPairs) definition.Pairs.resize(kMostPairs);
  // The marks are taken off in a fixed order: the star, then a leading plus, then a trailing one.
  // "*+Name+" gives Chain, Append 3 and the column "Name"; "+*Name" would keep its star. Each step
  // tests for empty again, since a column of marks alone has nothing left.
  for (LookupPair& pair : definition.Pairs) {
    if (!pair.Column.empty() && pair.Column.front() == '*') {
      pair.Chain = true;
      pair.Column.erase(0, 1);
    }
    if (!pair.Column.empty() && pair.Column.front() == '+') {
      // Append is a pair of bits: 1 puts the new lines before the old ones, 2 behind them, and 3
      // does both.
      pair.Append += 1;
      pair.Column.erase(0, 1);
    }
    if (!pair.Column.empty() && pair.Column.back() == '+') {
      pair.Append += 2;
      pair.Column.pop_back();
    }
  }
  return definition;
}

std::string LookupKeyOf(const LookupDefinition& definition, const std::string& value) {
  const std::string key = Trim(value);
  // The start counts from 1 in the trimmed value, so leading blanks do not shift it: start 3 and
  // length 4 take "CDEF" from "ABCDEFGH". Without two numbers above 0 the whole value is the key.
  if (definition.KeyStart > 0 && definition.KeyLength > 0) {
    // A value too short to reach the start has no key. The test also keeps substr from throwing on
    // a start beyond the end.
    if (static_cast<std::size_t>(definition.KeyStart) > key.size()) return {};
    return Trim(std::string(Big5SafeHead(key.substr(static_cast<std::size_t>(definition.KeyStart) - 1),
                                         static_cast<std::size_t>(definition.KeyLength))));
  }
  return key;
}

// Gives the number of rows found, 0 when the key is unknown, and -1 when no lookup was made or it
// failed. Failures have been shown to the user by then; mode "N" gives -1 without a message.
int FindLookupRows(const LookupDefinition& definition, const std::string& key,
                   std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
  rows.clear();
  if (Big5UpperCase(definition.Mode) == "N") return -1;
  LookupPlace place;
  std::string keyColumn;
  const TableInfo* info = nullptr;
  if (!CheckedNames(definition, place, keyColumn, &info)) return -1;
  const bool portTable = Big5Find(Big5UpperCase(place.Table), "PORT") != std::string::npos;
  const bool hasSeq = info->FieldIndex("SEQ") >= 0;
  const bool ownCompanies = !OwnAccountColumn(place, *info).empty();
  try {
    for (int attempt = 0; attempt < 2; ++attempt) {
      Query query(place.Database);
      // Table and column names come checked from CheckedNames, while the key and the account go in
      // as parameters. A condition added to the text and its parameter below hang on the same test
      // and must be changed together.
      std::string sql = "Select * From `" + place.Table + "` Where `" + keyColumn + "` = :Key";
      if (attempt == 0 && ownCompanies) sql += " And `VANID` = :VanId";
      if (attempt == 1) sql += " And `SEQ` = :Seq";
      query.SetSQL(sql);
      query.ParamByName("Key").SetAsString(key);
      if (attempt == 0 && ownCompanies) query.ParamByName("VanId").SetAsString(Global.VANID);
      if (attempt == 1) query.ParamByName("Seq").SetAsString("1");
      query.Open();
      for (query.First(); !query.Eof(); query.Next()) rows.push_back(NamedRowValues(query));
      // A port listed without this key is tried again as its first sequence.
      if (!rows.empty() || !portTable || !hasSeq) break;
    }
  } catch (const std::exception& error) {
    ShowMessageBox(LocalizeWording("開啟資料庫("_b5 + place.Table + ")失敗 !"_b5 + "\r\n\r\n" + error.what()),
                   mtWarning, mbOK);
    return -1;
  }
  return static_cast<int>(rows.size());
}

void KeepPickedRows(const LookupPick& pick,
                    std::vector<std::vector<std::pair<std::string, std::string>>>& rows) {
  // Without picked columns there is nothing to tell the rows apart by, and all of them stay.
  if (pick.Columns.empty()) return;
  const auto holdsPick = [&pick](const std::vector<std::pair<std::string, std::string>>& row) {
    for (const auto& picked : pick.Columns) {
      const std::string& column = picked.first;
      if (column.empty()) continue;
      const auto cell = std::find_if(
          row.begin(), row.end(), [&column](const auto& named) { return Big5SameText(named.first, column); });
      // Trailing blanks do not count, so "TPE  " matches "TPE". A picked column that the row does
      // not have is no reason to drop it; one differing value is.
      if (cell != row.end() && TrimRight(cell->second) != TrimRight(picked.second)) return false;
    }
    return true;
  };
  rows.erase(std::remove_if(rows.begin(), rows.end(), [&](const auto& row) { return !holdsPick(row); }),
             rows.end());
}

// Goes through the pairs in order and gives back the entries really written, always as positive
// numbers. An entry named by two pairs can appear twice. A pair that cannot be used is skipped and
// the others go on.
std::vector<int> FillEntriesFromLookupRow(DataSet& entry, const LookupDefinition& definition,
                                          const std::vector<std::pair<std::string, std::string>>& row,
                                          const std::string& key, const LookupFillOptions& options) {
  std::vector<int> written;
  const bool lower = definition.Mode == "x" || definition.Mode == "a";
  // The overwrite state set from this is 1 to replace, 0 to fill empty entries only, and -1 to ask
  // later. Another key than the one loaded last, or Force, gives 1 at once; Confirm comes next,
  // and the mode decides only when neither applies.
  const bool sameRow = key == Trim(options.LoadedValue);
  // The same row again: overwriting is forced, asked, or by the mode's
  // default, yes for the lower-case modes that replace the targets.
  int overwrite = !sameRow || options.Force ? 1 : options.Confirm ? -1 : lower ? 1 : 0;
  const int remarksEntry = Global.Roles.EY[90];
  for (const LookupPair& pair : definition.Pairs) {
    // "<CLEAR>" is no column of the table: the pair empties its target, so it must be kept out of
    // the search for the column, which would report it as missing.
    const bool clear = Big5UpperCase(pair.Column) == "<CLEAR>";
    const bool appointNo = Big5SameText(pair.Column, "AppointNo");
    const bool condenseNo = Big5SameText(pair.Column, "CondenseNo");
    const std::string* found = clear ? nullptr : RowValueOf(row, pair.Column);
    if (!clear && found == nullptr) {
      ShowMessageBox(LocalizeWording("表頭參考資料庫 ["_b5 + definition.Table + "] 時，"_b5 + "\r\n" +
                                     "發現欄位名稱 ["_b5 + pair.Column + "] 錯誤或不存在 !"_b5),
                     mtWarning, mbOK);
      continue;
    }
    std::string value = clear ? std::string() : *found;
    // A single full-width blank in the e-mail column counts as empty. Trim is not asked here, the
    // character is compared directly.
    if (Big5SameText(pair.Column, "EMAIL") && value == "　"_b5) value.clear();
    // The sign carries a meaning: a negative number adds a line to the entry of that number
    // instead of replacing its value.
    const bool appendLine = pair.EntryNo < 0;
    const int target = std::abs(pair.EntryNo);
    // An empty column normally leaves its entry alone. The lower-case modes replace their targets
    // with blanks too, and the two number columns go on because the remarks may be composed from
    // them below.
    if (value.empty() && !lower && !clear && !appointNo && !condenseNo) continue;
    if (target == remarksEntry && remarksEntry > 0) {
      // The remarks take the mandate or condensed-declaration lines, and
      // this and the later pairs overwrite.
      overwrite = 1;
      if (condenseNo && !Global.Settings.On("AutoGenCondenseNo")) continue;
      if (appointNo || condenseNo) {
        // Only AppointNo needs the firm's mandate dates and boxes, and so a second read of the
        // table; CondenseNo is composed with an empty mandate.
        const FirmMandate firm = appointNo ? MandateOfLookupRow(definition, key, row) : FirmMandate{};
        std::string remarks;
        if (!ComposeMandateRemarks(entry, appointNo, value, firm.Start, firm.End, firm.Boxes, remarks))
          continue;
        value = remarks;
      }
    }
    if (Big5SameText(pair.Column, "DOCID")) value = PickValueByEntryKey(entry, value);
    if (target == Global.Roles.EZ[55] && target > 0) UpdateRegistryColumn("Consignee", value);
    const std::string old = ReadEntryField(entry, target);
    if (pair.Append != 0) {
      // With "A" in the entry and "B" from the row, Append 1 gives B, A; 2 gives A, B; and 3 gives
      // B, A, B. Blank lines at the end of both are dropped first, so no gap grows between them
      // when this is repeated.
      std::vector<std::string> lines;
      const std::vector<std::string> oldLines = TrimmedLines(old);
      const std::vector<std::string> newLines = TrimmedLines(value);
      if (pair.Append & 1) lines.insert(lines.end(), newLines.begin(), newLines.end());
      lines.insert(lines.end(), oldLines.begin(), oldLines.end());
      if (pair.Append & 2) lines.insert(lines.end(), newLines.begin(), newLines.end());
      value = JoinedText(lines);
    }
    // The question waits until a pair has something to write, and its answer replaces the -1, so
    // the user is asked once at most for the whole row.
    if (overwrite < 0 && options.Confirm) {
      overwrite = ShowMessageBox(
                      LocalizeWording("叫用相同一筆資料 ("_b5 + key + ")." + "\r\n" + "要覆寫原資料嗎 ?"_b5),
                      mtConfirmation, mbYes | mbNo) == mrYes
                      ? 1
                      : 0;
    }
    // The same row called again fills only empty entries unless overwriting.
    if (overwrite != 1 && !Trim(old).empty() && !appendLine) continue;
    // An entry that could not be written is neither reported to the caller nor mirrored, which
    // keeps the registry in step with the header.
    const bool stored =
        appendLine ? AppendEntryFieldLine(entry, target, value) : WriteEntryField(entry, target, value);
    if (!stored) continue;
    written.push_back(target);
    MirrorFilledEntry(target, Trim(TextToLines(value).empty() ? std::string() : TextToLines(value).front()));
  }
  return written;
}

void ClearLookupTargets(DataSet& entry, const LookupDefinition& definition) {
  using namespace literals;
  for (const LookupPair& pair : definition.Pairs) {
    // An append target collects lines from several places: it is kept.
    if (pair.EntryNo <= 0) continue;
    // This entry also holds lines that do not come from the lookup, so it is not emptied like the
    // others: only the mandate lines at its top are taken away.
    if (pair.EntryNo != 16078) {
      WriteEntryField(entry, pair.EntryNo, "");
      continue;
    }
    std::vector<std::string> lines;
    if (entry.Locate("EntryNo", {pair.EntryNo})) lines = TextToLines(entry.FieldByName("Data").AsString());
    // A line counts by how it begins, with one of three headings. The removal below stops at the
    // first other line, so with two such lines followed by a note, the note and all after it stay.
    const auto mandateLine = [](const std::string& line) {
      for (const std::string& head : {"長期委任書編號："_b5, "濃縮申報書編號："_b5, "委任起訖日期："_b5})
        if (line.rfind(head, 0) == 0) return true;
      return false;
    };
    while (!lines.empty() && mandateLine(lines.front())) lines.erase(lines.begin());
    WriteEntryField(entry, pair.EntryNo, JoinedText(lines));
  }
}

// The reverse of the fill: the header entries are written into the row of the key, which is added
// when it does not exist. Every refusal and the outcome are shown here, so the caller needs only
// the result.
bool WriteEntriesBackToLookupTable(DataSet& entry, int entryNo, const std::string& key) {
  if (!Global.CanDBase) {
    ShowMessageBox(LocalizeWording("沒有使用「表頭尾資料回寫至資料庫」的權限 !"_b5), mtWarning, mbOK);
    return false;
  }
  const LookupDefinition definition = LoadEntryLookupDefinition(entryNo);
  if (definition.Pairs.empty()) {
    ShowMessageBox(LocalizeWording("找不到 <"_b5 + std::to_string(entryNo) + "> 參考資料庫的設定 !"_b5),
                   mtWarning, mbOK);
    return false;
  }
  // Tested before the table is opened, so that no row with a blank key can be added.
  if (Trim(key).empty()) {
    ShowMessageBox(LocalizeWording("<" + std::to_string(entryNo) + "> 的資料不可為空白 !"_b5), mtWarning,
                   mbOK);
    return false;
  }
  LookupPlace place;
  std::string keyColumn;
  const TableInfo* info = nullptr;
  if (!CheckedNames(definition, place, keyColumn, &info)) return false;
  // The row written is the one the lookup finds: another account's company
  // row with the same key is neither changed nor taken for this one's.
  const std::string accountColumn = OwnAccountColumn(place, *info);
  // Declared outside the try block so that the handler can still cancel the row begun.
  Table table(place.Table, place.Database);
  bool added = false;
  try {
    table.Open();
    // Locate also moves the table to the row it finds, and the Edit below works on that row. With
    // an account column both values must match, the two names joined by a semicolon.
    added = accountColumn.empty()
                ? !table.Locate(keyColumn, {key})
                : !table.Locate(keyColumn + ";" + accountColumn, {Variant(key), Variant(Global.VANID)});
    if (added) {
      table.Append();
      // A new row gets its key, and its account where there is one, from here and not from the
      // pairs; without them the next lookup would not find it.
      table.FieldByName(keyColumn).SetAsString(key);
      if (!accountColumn.empty()) table.FieldByName(accountColumn).SetAsString(Global.VANID);
    } else {
      table.Edit();
    }
    for (const LookupPair& pair : definition.Pairs) {
      // The sign of an append pair has no meaning in this direction, so its entry is read like any
      // other.
      const std::string value = Trim(ReadEntryField(entry, std::abs(pair.EntryNo)));
      Field* field = table.FindField(pair.Column);
      // A pair whose column the table does not have, such as "<CLEAR>", is passed over. An empty
      // entry leaves the column as it was, so writing back never blanks a stored value.
      if (field == nullptr || value.empty()) continue;
      try {
        field->SetAsString(value);
      } catch (const DbError&) {
        // A column the value does not suit keeps its value.
      }
    }
    table.Post();
  } catch (const std::exception&) {
    // Opening the table may be what failed, and then there is no row to give up. Otherwise the
    // cancel drops the half-filled row, so it is not stored in part.
    if (table.Active()) table.Cancel();
    ShowMessageBox(LocalizeWording("["_b5 + key + "] 的資料修改失敗。"_b5), mtInformation, mbOK);
    return false;
  }
  ShowMessageBox(
      LocalizeWording("完成 ["_b5 + key + "] 資料的"_b5 + (added ? "新增"_b5 : "更改"_b5) + "。"_b5),
      mtInformation, mbOK);
  return true;
}

}  // namespace vyr
