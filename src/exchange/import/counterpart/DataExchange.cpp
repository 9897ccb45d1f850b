/*
 * Carries the header entries and body rows of another data file into the target work tables, as
 * the maps CB21 and CB22 in the master folder direct. ExchangeData checks the names, loads the
 * other master form and then its data into two work folders, runs the chosen copies and clears
 * both folders again. During a body copy an ExchangeBodyFlow fits each value to its column and
 * holds back overflow lines, which are written into the target when the flow calls for it.
 */
#include "exchange/import/counterpart/DataExchange.h"

#include <filesystem>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/BodyTypes.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "exchange/import/counterpart/FieldFitting.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/SecondaryFolders.h"
#include "formats/masterform/KeptMasterFormState.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::exchange {

using namespace literals;

namespace {

// Gives -1 for a column the table lacks, which sets it apart from any real width.
int ColumnWidth(DataSet& table, int fieldNo) {
  const Field* field = table.FindField("F" + std::to_string(fieldNo));
  return field ? field->Size() : -1;
}

// A column the table lacks reads as empty text, so a map entry naming it copies an empty value.
std::string SourceColumnText(DataSet& table, const std::string& name) {
  const Field* field = table.FindField(name);
  return field ? field->AsString() : std::string();
}

// Writes waiting overflow lines into the rows after each entry's row; a row
// the database refuses is passed over.
void WritePendingLines(ExchangeBodyFlow& flow, Table& target) {
  for (const auto& pending : flow.TakePending()) {
    const std::string column = "F" + std::to_string(flow.Entries()[pending.Entry].TargetField);
    for (std::size_t k = 0; k < pending.Lines.size(); ++k) {
      // Rows count from 0 here: with AfterRow 4, two lines go to rows 5 and 6.
      const int row = pending.AfterRow + 1 + static_cast<int>(k);
      try {
        // The count is asked again for each line because an append raises it. With 6 records, row
        // 5 is edited as record number 6, since record numbers start at 1, and row 6 is appended.
        if (row < target.RecordCount()) {
          target.SetRecNo(row + 1);
          target.Edit();
        } else {
          target.Append();
        }
        target.FieldByName(column).SetAsString(pending.Lines[k]);
        target.Post();
      } catch (const DbError&) {
        // Drops the edit or append left open by the refusal, so that the next line starts from a
        // settled table.
        target.Cancel();
      }
    }
  }
}

// The order matters: clearing comes before the tables are created, and the defaults are filled in
// last.
void PrepareMasterFolder(const std::string& folder) {
  std::filesystem::create_directories(ToFsPath(folder));
  ClearWorkFolder(folder);
  CreateDBTTables(folder);
  FillCB2F0Defaults(folder);
}

}  // namespace

ExchangeFolders ProgramExchangeFolders() {
  return {Global.WorkMainPath, Global.WorkTempDBTPath, Global.WorkSourcePath, Global.WorkDataPath};
}

// Returns the number of entries written, not the map rows gone through. Without emptyFirst, target
// entries the map does not name keep their data.
int CopyExchangeHeader(const ExchangeFolders& folders, bool emptyFirst, const ExchangeProgress& progress) {
  Table map("CB21", folders.Master);
  Table source("Entry", folders.Source);
  Table target("Entry", folders.Target);
  map.Open();
  source.Open();
  target.Open();
  if (emptyFirst) target.EmptyTable();
  const int total = map.RecordCount();
  int done = 0, copied = 0;
  for (map.First(); !map.Eof(); map.Next()) {
    ++done;
    // Reported before the skip below, so the progress reaches the total even when map rows are
    // passed over.
    if (progress) progress('E', done, total);
    const std::int64_t from = map.FieldByName("SourceNo").AsInteger();
    // A source number of 0 means nothing is mapped. In that case, and when the source lacks the
    // entry, the target entry stays as it is.
    if (from == 0 || !source.Locate("EntryNo", {Variant(from)})) continue;
    const std::int64_t to = map.FieldByName("EntryNo").AsInteger();
    // Finds entries posted earlier in this loop too, so when the map names a target twice the
    // later row wins.
    if (target.Locate("EntryNo", {Variant(to)})) {
      target.Edit();
    } else {
      target.Append();
      target.FieldByName("EntryNo").SetAsInteger(to);
    }
    target.FieldByName("Data").SetAsString(source.FieldByName("Data").AsString());
    target.Post();
    ++copied;
  }
  return copied;
}

// Returns the number of source rows gone through; overflow rows added to the target are not
// counted.
int CopyExchangeBody(const ExchangeFolders& folders, char type, bool emptyFirst,
                     const ExchangeProgress& progress) {
  const std::string letter(1, type);
  const std::string tableName = BodyTypeTableName(letter);
  Table target(tableName, folders.Target);
  Table source(tableName, folders.Source);
  target.Open();
  if (emptyFirst) target.EmptyTable();
  source.Open();

  std::vector<ExchangeMapEntry> entries;
  Table map("CB22", folders.Master);
  map.Open();
  // Only entries that were kept count towards the limit; rows of another type or without a source
  // field do not.
  for (map.First(); !map.Eof() && entries.size() < kMaxExchangeMapEntries; map.Next()) {
    if (Trim(map.FieldByName("Type").AsString()) != letter) continue;
    const int from = static_cast<int>(map.FieldByName("SourceNo").AsInteger());
    if (from == 0) continue;
    ExchangeMapEntry entry;
    entry.SourceField = from;
    entry.TargetField = static_cast<int>(map.FieldByName("FieldNo").AsInteger());
    entry.Attribute = Trim(map.FieldByName("Attribute").AsString());
    entry.SourceWidth = ColumnWidth(source, entry.SourceField);
    entry.TargetWidth = ColumnWidth(target, entry.TargetField);
    entries.push_back(std::move(entry));
  }
  // The list is moved into the flow, so from here on it is read through flow.Entries().
  ExchangeBodyFlow flow(std::move(entries));

  const int total = source.RecordCount();
  int done = 0;
  for (source.First(); !source.Eof(); source.Next()) {
    ++done;
    if (progress) progress(type, done, total);
    // Must come before the row index is taken and the row appended: the waiting lines may add rows
    // of their own, and these belong above the new one.
    if (flow.ShouldFlush(Trim(SourceColumnText(source, "F1")), false)) WritePendingLines(flow, target);
    // The count before the append is the new row's index from 0: with 7 rows present it is 7.
    const int rowIndex = target.RecordCount();
    target.Append();
    for (std::size_t i = 0; i < flow.Entries().size(); ++i) {
      const ExchangeMapEntry& entry = flow.Entries()[i];
      const std::string value = SourceColumnText(source, "F" + std::to_string(entry.SourceField));
      // Called even when the target lacks the column, so the flow sees the value of each entry in
      // each row. The index i is the one by which pending lines later find their column.
      const std::string fitted = flow.Fit(i, value, rowIndex);
      if (Field* field = target.FindField("F" + std::to_string(entry.TargetField))) {
        try {
          field->SetAsString(fitted);
        } catch (const DbError&) {
          // A value the column refuses is passed over; the row goes on.
        }
      }
    }
    target.Post();
  }
  // After the last source row no further row can set off a flush, so the lines still waiting are
  // asked for here.
  if (flow.ShouldFlush({}, true)) WritePendingLines(flow, target);
  return done;
}

bool ReadOtherMasterForm(const std::string& file, const std::string& folder) {
  // Named, so that it lives until the function returns and spans both the preparing and the
  // reading.
  const KeptMasterFormState kept;
  PrepareMasterFolder(folder);
  return ReadDBTFile(file, folder, false, false);
}

// Each step rests on the one before: the work tables are built from the master form in TempDBT,
// and the data file is then read into them. The first failure returns false and leaves the
// clearing of the folders to the caller.
bool ReadExchangeSource(const ExchangeFolders& folders, const std::string& dataFile,
                        const std::string& dbtFile) {
  if (!ReadOtherMasterForm(dbtFile, folders.TempDBT)) return false;
  std::filesystem::create_directories(ToFsPath(folders.Source));
  ClearWorkFolder(folders.Source);
  if (!datafile::BuildWorkTables(folders.Source, folders.TempDBT, false, false)) return false;
  return datasave::ReadDBDToFolder(dataFile, folders.Source, false, false);
}

bool CheckExchangeNames(const std::string& dataFile, const std::string& dbtFile) {
  if (Trim(dataFile).empty()) {
    ShowMessageBox(LocalizeWording("必須先輸入要轉入的資料檔名稱 !"_b5), mtError, mbOK);
    return false;
  }
  if (!LocalFileExists(dataFile)) {
    ShowMessageBox(LocalizeWording("資料檔 ["_b5) + dataFile + LocalizeWording("] 不存在 !"_b5), mtError,
                   mbOK);
    return false;
  }
  if (Trim(dbtFile).empty() || !LocalFileExists(dbtFile)) {
    // The path is joined to the second text only, because + binds tighter than the conditional.
    ShowMessageBox(Trim(dbtFile).empty() ? LocalizeWording("必須先輸入要轉入資料的主表單檔名稱 !"_b5)
                                         : LocalizeWording("找不到主表單檔名稱 !"_b5) + "\r\n" + dbtFile,
                   mtError, mbOK);
    return false;
  }
  return true;
}

bool ExchangeData(const ExchangeFolders& folders, const std::string& dataFile, const std::string& dbtFile,
                  const ExchangeChoices& choices, const ExchangeProgress& progress) {
  // Refused names return before any work folder is touched.
  if (!CheckExchangeNames(dataFile, dbtFile)) return false;
  const bool read = ReadExchangeSource(folders, dataFile, dbtFile);
  // A failed read skips the copies but still reaches the clearing below, and false is returned
  // without a box from here.
  if (read) {
    try {
      if (choices.Header) CopyExchangeHeader(folders, choices.EmptyHeader, progress);
      if (choices.Items) CopyExchangeBody(folders, 'I', choices.EmptyItems, progress);
      if (choices.Packing) CopyExchangeBody(folders, 'P', choices.EmptyPacking, progress);
    } catch (const DbError& error) {
      ShowMessageBox(error.what(), mtError, mbOK);
      // This path returns early, so it has to clear both folders itself.
      ClearWorkFolder(folders.Source);
      ClearWorkFolder(folders.TempDBT);
      return false;
    }
  }
  ClearWorkFolder(folders.Source);
  ClearWorkFolder(folders.TempDBT);
  return read;
}

// The key is that of the opposite kind: "E" gives the import key, and any other type the export
// key.
std::string ExchangeSettingsKey(const std::string& loadedType) {
  return loadedType == "E" ? "ExchangeImport" : "ExchangeExport";
}

std::string DefaultExchangeMasterForm(const std::string& loadedType) {
  // A stored name wins and is returned as it stands, without the cut at ";" or the trimming below.
  const std::string stored = ReadSystemINI("System", ExchangeSettingsKey(loadedType));
  if (!stored.empty()) return stored;
  // The default master form of the other kind may carry further names
  // after a ";": the first is taken.
  const std::string fallback =
      ReadSystemINI(LocalizeWording(loadedType == "E" ? "進口"_b5 : "出口"_b5), "DefaultTable");
  // Without a ";" find gives npos and the whole text is kept; "A;B" gives "A".
  return Trim(fallback.substr(0, fallback.find(';')));
}

}  // namespace vyr::exchange
