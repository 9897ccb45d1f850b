/*
 * Copies values from the rows of a Paradox or dBase table into header entries of existing data
 * files, and keeps the settings and field pairs for this in table DBaseDBD. For each source row
 * the run works out one data file path and passes over files that are missing, open in an editor
 * or refused. Otherwise it reads the file's header into the work folder, writes the paired values
 * there and saves the folder back to the file. All rows share that one work folder, so the files
 * are handled strictly one after another. The counts and lists gathered on the way become the
 * closing message.
 */
#include "dbadmin/fill/TableToHeaderFields.h"

#include <algorithm>
#include <memory>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFolders.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Schema.h"
#include "platform/legacy/LegacyTable.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Settings and field pairs share table DBaseDBD under this one code and differ only in Mode, so
// the reads and deletes here name both. A delete by code alone would take the settings away with
// the pairs.
constexpr const char* kFillCode = "VYR";
constexpr const char* kPairMode = "BB";
constexpr const char* kSettingModes[] = {"00", "01", "02", "03", "04", "05"};

std::string HeaderFillSetting(const std::string& mode) {
  Query query;
  query.SetSQL("Select `Note` From `DBaseDBD` Where `Code` = :Code and `Mode` = :Mode");
  query.ParamByName("Code").SetAsString(kFillCode);
  query.ParamByName("Mode").SetAsString(mode);
  query.Open();
  return query.Eof() ? std::string() : query.Fields(0).AsString();
}

// Deletes the row and inserts it anew, which works whether or not it was there. Between the two
// statements the value is gone, so the caller wraps the calls in a transaction.
void StoreSetting(const std::string& mode, const std::string& value) {
  Query remove;
  remove.SetSQL("Delete From `DBaseDBD` Where `Code` = :Code and `Mode` = :Mode");
  remove.ParamByName("Code").SetAsString(kFillCode);
  remove.ParamByName("Mode").SetAsString(mode);
  remove.ExecSQL();
  Query insert;
  insert.SetSQL("Insert into `DBaseDBD` (`Code`, `Mode`, `SEQ`, `Note`) Values (:Code, :Mode, 0, :Note)");
  insert.ParamByName("Code").SetAsString(kFillCode);
  insert.ParamByName("Mode").SetAsString(mode);
  insert.ParamByName("Note").SetAsString(value);
  insert.ExecSQL();
}

// The value a combo text stands for in this row: the field's value when the
// text names a source field, else the text itself.
std::string FieldOrLiteral(const LegacyRow& row, const std::string& text) {
  // A source column wins over a literal: where the table has a column DIR, the text " DIR " gives
  // that column's value in this row. A literal comes back untrimmed, and callers that need it
  // trimmed do so themselves.
  return row.FieldIndex(Trim(text)) >= 0 ? row.Text(Trim(text)) : text;
}

// The name is appended to a folder, so separators and a leading ".." are refused: "a..b" passes,
// "..a" does not.
bool NameLeavesFolder(const std::string& name) {
  return name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
         name == ".." || name.find("..") == 0;
}

bool IsRegistered(const std::string& path) {
  const DataFilePathParts parts = SplitRegistryPath(path);
  Query query;
  query.SetSQL("Select Count(*) From `FileMgr` Where `FilePath` = :Folder and `FileName` = :Name");
  query.ParamByName("Folder").SetAsString(parts.Folder);
  query.ParamByName("Name").SetAsString(parts.Name);
  query.Open();
  return query.Fields(0).AsInteger() > 0;
}

bool IsOpenInEditors(const std::string& path) {
  for (const TDBDInfo& slot : Global.WorkFileSlots)
    if (!slot.Name.empty() && DBDFilePathOf(AddPathBackslash(slot.Folder), RemoveDBDExt(slot.Name)) == path)
      return true;
  return false;
}

// The registry's data file of a key; empty when no row has it.
std::string RegisteredFileOfKey(const std::string& column, const std::string& key) {
  // The column name becomes part of the SQL text, where a parameter cannot stand in for it, so it
  // must match a real FileMgr column; another name raises an error before any query is built.
  // Without a FileMgr table the list is empty and no name is accepted.
  const std::vector<std::string> columns = FileMgrColumnNames();
  if (std::none_of(columns.begin(), columns.end(),
                   [&](const std::string& name) { return SameName(name, column); }))
    ThrowDbError(DbErrorKind::General, "FileMgr." + column);
  Query query;
  query.SetSQL("Select `FilePath`, `FileName` From `FileMgr` Where `" + column + "` = :Key");
  query.ParamByName("Key").SetAsString(key);
  query.Open();
  // No matching row, or one with an empty name, gives an empty path, which the run passes over.
  // When several rows match, the first one delivered is taken.
  if (query.Eof()) return {};
  const std::string name = query.FieldByName("FileName").AsString();
  if (name.empty()) return {};
  return DBDFilePathOf(AddPathBackslash(query.FieldByName("FilePath").AsString()), RemoveDBDExt(name));
}

// The data file a source row names; empty when it names none that may be used.
std::string HeaderFillFileOfRow(const HeaderFillSettings& settings, const LegacyRow& row) {
  if (!settings.ByFields) {
    const std::string key = FieldOrLiteral(row, settings.KeyText);
    return RegisteredFileOfKey(Trim(settings.FileMgrColumn), key);
  }
  const std::string folder = Trim(FieldOrLiteral(row, settings.FolderText));
  const std::string name = Trim(FieldOrLiteral(row, settings.NameText));
  if (folder.empty() || name.empty() || NameLeavesFolder(name)) return {};
  return DBDFilePathOf(AddPathBackslash(folder), RemoveFileExt(name));
}

// Pairs are written in the order given, so when two name the same entry, the later one is written
// last. A pair whose field the source lacks is skipped, but a failed write stops the rest and
// returns false, which keeps the caller from saving a half-filled header.
bool WritePairs(const std::vector<HeaderFillPair>& pairs, const LegacyRow& row, const std::string& work) {
  for (const HeaderFillPair& pair : pairs) {
    if (row.FieldIndex(pair.FieldName) < 0) continue;
    if (!WriteEntryFieldIn(work, pair.EntryNo, row.Text(pair.FieldName))) return false;
  }
  return true;
}

}  // namespace

HeaderFillSettings ReadHeaderFillSettings() {
  HeaderFillSettings settings;
  settings.ByFields = HeaderFillSetting("00") == "Field";
  settings.SourceTable = HeaderFillSetting("01");
  settings.FolderText = HeaderFillSetting("02");
  settings.NameText = HeaderFillSetting("03");
  settings.KeyText = HeaderFillSetting("04");
  settings.FileMgrColumn = HeaderFillSetting("05");
  return settings;
}

void WriteHeaderFillSettings(const HeaderFillSettings& settings) {
  const std::string values[] = {settings.ByFields ? "Field" : "FileMgr",
                                settings.SourceTable,
                                settings.FolderText,
                                settings.NameText,
                                settings.KeyText,
                                settings.FileMgrColumn};
  FindDatabase("")->RunInTransaction([&] {
    for (std::size_t i = 0; i < std::size(kSettingModes); ++i) StoreSetting(kSettingModes[i], values[i]);
  });
}

std::vector<HeaderFillPair> ReadHeaderFillPairs() {
  Query query;
  query.SetSQL(
      "Select `SEQ`, `FieldName`, `EntryNo` From `DBaseDBD` Where `Code` = :Code and `Mode` = :Mode Order By "
      "`SEQ`");
  query.ParamByName("Code").SetAsString(kFillCode);
  query.ParamByName("Mode").SetAsString(kPairMode);
  query.Open();
  std::vector<HeaderFillPair> pairs;
  for (query.First(); !query.Eof(); query.Next())
    pairs.push_back({static_cast<int>(query.Fields(0).AsInteger()), query.Fields(1).AsString(),
                     static_cast<int>(query.Fields(2).AsInteger())});
  return pairs;
}

// Works in two passes: the first checks the pairs and gathers trimmed copies, the second swaps
// them for the stored ones in one transaction. An empty string means success; a list with nothing
// left to keep also succeeds and clears the stored pairs.
std::string SaveHeaderFillPairs(const std::vector<HeaderFillPair>& pairs) {
  std::vector<HeaderFillPair> kept;
  std::set<int> seqs;
  for (const HeaderFillPair& pair : pairs) {
    // The blank test comes first, so a blank pair is dropped without its number being checked or
    // remembered. Given 1/A/5, 1/blank/0 and 1/B/6, the second is dropped and the third is
    // refused, because 1 is already in the set.
    if (Trim(pair.FieldName).empty()) continue;
    if (pair.Seq == 0) return "序號必須輸入 !"_b5;
    if (pair.EntryNo == 0) return "項次號碼必須輸入 !"_b5;
    if (!seqs.insert(pair.Seq).second) return "這筆資料已經存在 !"_b5;
    kept.push_back({pair.Seq, Trim(pair.FieldName), pair.EntryNo});
  }
  FindDatabase("")->RunInTransaction([&] {
    Query remove;
    remove.SetSQL("Delete From `DBaseDBD` Where `Code` = :Code and `Mode` = :Mode");
    remove.ParamByName("Code").SetAsString(kFillCode);
    remove.ParamByName("Mode").SetAsString(kPairMode);
    remove.ExecSQL();
    for (const HeaderFillPair& pair : kept) {
      Query insert;
      insert.SetSQL(
          "Insert into `DBaseDBD` (`Code`, `Mode`, `SEQ`, `FieldName`, `EntryNo`) "
          "Values (:Code, :Mode, :Seq, :Field, :Entry)");
      insert.ParamByName("Code").SetAsString(kFillCode);
      insert.ParamByName("Mode").SetAsString(kPairMode);
      insert.ParamByName("Seq").SetAsInteger(pair.Seq);
      insert.ParamByName("Field").SetAsString(pair.FieldName);
      insert.ParamByName("Entry").SetAsInteger(pair.EntryNo);
      insert.ExecSQL();
    }
  });
  return {};
}

std::vector<std::string> SourceTableFieldNames(const std::string& path) {
  std::string error;
  std::unique_ptr<LegacyTable> table = OpenLegacyTable(path, error);
  std::vector<std::string> names;
  if (table)
    for (const LegacyField& field : table->Fields()) names.push_back(field.Name);
  return names;
}

std::vector<std::string> FileMgrColumnNames() {
  std::vector<std::string> names;
  std::shared_ptr<Database> db = FindDatabase("");
  if (!db->TableExists("FileMgr")) return names;
  for (const ColumnSchema& column : ReadTableSchema(*db, "FileMgr").Columns) names.push_back(column.Name);
  return names;
}

HeaderFillResult FillHeaderFieldsFromTable(const HeaderFillSettings& settings,
                                           const std::vector<HeaderFillPair>& pairs,
                                           const std::string& workFolder,
                                           const ConfirmUnregistered& confirm) {
  HeaderFillResult result;
  std::string error;
  std::unique_ptr<LegacyTable> source = OpenLegacyTable(Trim(settings.SourceTable), error);
  if (!source) return result;
  const bool read = source->ForEachRow([&](const LegacyRow& row) {
    // Counted before any test, so Total includes the rows that are passed over. The callback
    // returns true on each of its paths, so that one unusable file does not end the run.
    ++result.Total;
    const std::string path = HeaderFillFileOfRow(settings, row);
    if (path.empty() || !LocalFileExists(path)) return true;
    if (IsOpenInEditors(path)) {
      result.SkippedOpen.push_back(path);
      return true;
    }
    // A path found through the registry is listed there by its origin, so only the by-field mode
    // looks it up. The question comes last, so the user is asked only about files that could
    // otherwise be written.
    if (settings.ByFields && !IsRegistered(path) && !(confirm && confirm(path))) {
      result.Refused.push_back(path);
      return true;
    }
    // Prepared anew for each file, so that this row does not start from what the previous file or
    // an earlier run left there.
    PrepareWorkFolder(workFolder);
    // Only the header is read; the writer puts the rest of the file back as
    // it was read. A file that cannot be read or filled is passed over.
    if (MakeWorkTables(workFolder, true, false) && ReadDBDToFolder(path, workFolder, true, false) &&
        WritePairs(pairs, row, workFolder)) {
      Global.SaveOriginTag = "DBF2DBD.DoTransferToDBDFile";
      if (SaveFolderToDBD(workFolder, path, false, false, false, true, true, false)) {
        ++result.Saved;
      } else {
        // Told at once, and not counted as a success.
        result.Failed.push_back(path);
        ShowMessageBox("這個檔案 ["_b5 + path + "] 沒有存檔成功 !"_b5 + "\r\n(From DBF2DBD)", mtInformation,
                       mbOK);
      }
    }
    PrepareWorkFolder(workFolder);
    return true;
  });
  result.SourceRead = read;
  return result;
}

// Takes the settings of the run because the source path is tested again here. That test goes
// first, since SourceRead is false for a missing source too.
std::string HeaderFillMessage(const HeaderFillSettings& settings, const HeaderFillResult& result) {
  if (!LocalFileExists(Trim(settings.SourceTable))) return "找不到來源資料庫 !"_b5;
  if (!result.SourceRead) return "讀取來源資料庫不成功 !"_b5;
  // With five rows, of which one names no file, one is open in an editor and three are saved, the
  // counts read 5 and 3 and one path is listed. The row without a file shows only in the
  // difference.
  std::string text = "執行成完畢 !"_b5 + "\r\n\r\n" + "總筆數："_b5 + std::to_string(result.Total) + "\r\n" +
                     "成功數："_b5 + std::to_string(result.Saved) + "\r\n";
  auto list = [&](const std::vector<std::string>& paths, const std::string& title) {
    if (paths.empty()) return;
    text += "\r\n" + title;
    for (const std::string& path : paths) text += "\r\n" + path;
  };
  // Failed is left out of the lists, since each of those files had its own message during the run.
  list(result.SkippedOpen, "下列檔案正在編輯中，沒有寫入："_b5);
  list(result.Refused, "下列檔案不在檔案管理員中，沒有寫入："_b5);
  return text;
}

}  // namespace vyr
