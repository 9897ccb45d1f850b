/*
 * Moves the folder and file name columns of a table from one folder to another, changes their
 * letter case, or both. ChangeTableFolders collects the distinct pairs that change, updates them
 * inside one transaction, and after that can copy missing ".DBD" files from the old folder to the
 * new one. The last two functions list the tables and folders to work on. Database errors do not
 * leave these functions: the change reports them in its result, the lists return what they have.
 */
#include "filemgr/tools/ChangeFilePath.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedFolders.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The direction in upper matters only when change is set; otherwise the text comes back as it is.
std::string InCase(const std::string& text, bool change, bool upper) {
  if (!change) return text;
  return upper ? Big5UpperCase(text) : Big5LowerCase(text);
}

// One distinct folder and name pair as stored, with the pair that replaces it.
struct StoredRow {
  std::string Folder, Name, NewFolder, NewName;
};

// Copies folder + name + ".DBD" from the old folder when the new one lacks
// it; true when copied.
bool CopyMissingFile(const StoredRow& row) {
  // No separator is added, so the folder must end in a backslash: "E:\New\" and "A1" give
  // "E:\New\A1.DBD".
  const std::string target = row.NewFolder + row.NewName + ".DBD";
  const std::string source = row.Folder + row.Name + ".DBD";
  // A file already in the new folder is kept, and a missing source is no error; neither counts as
  // a copy.
  if (LocalFileExists(target) || !LocalFileExists(source)) return false;
  std::error_code error;
  // The error of this step is not read, because copy_file sets it anew and fails by itself when
  // the folder could not be made.
  CreateSharedFolders(ToFsPath(row.NewFolder), error);
  if (!std::filesystem::copy_file(ToFsPath(source), ToFsPath(target), error) || error) return false;
  ShareFileWithFolder(ToFsPath(target));
  return true;
}

}  // namespace

// An exact prefix matches at once. A prefix differing in case matches only when no folder exists
// under the stored spelling, since on a case-sensitive file system that would be a different
// folder. oldFolder should end in a backslash, or "D:\Data" would also match "D:\Database\".
bool StoredFolderUnder(const std::string& stored, const std::string& oldFolder) {
  if (oldFolder.empty() || stored.size() < oldFolder.size()) return false;
  if (stored.compare(0, oldFolder.size(), oldFolder) == 0) return true;
  const std::string head = stored.substr(0, oldFolder.size());
  return Big5UpperCase(head) == Big5UpperCase(oldFolder) && !FolderExists(head);
}

FolderChangeResult ChangeTableFolders(const FolderChangeTable& table, const FolderChangeOptions& options) {
  FolderChangeResult result;
  result.Table = table.Table;
  const std::string database = table.Database.empty() ? MainDatabaseName() : table.Database;
  // Without a path change both folders are empty, so the code below keeps the whole stored folder
  // and changes at most its case.
  const std::string oldFolder = options.ChangePath ? AddPathBackslash(options.OldFolder) : std::string();
  const std::string newFolder = options.ChangePath ? AddPathBackslash(options.NewFolder) : std::string();
  const bool pathCase = options.ChangeCase && options.PathCase;
  const bool nameCase = options.ChangeCase && options.NameCase;
  std::vector<StoredRow> changed;
  try {
    std::shared_ptr<Database> db = FindDatabase(database);
    const std::string name = "`" + table.Table + "`";
    const std::string folderColumn = "`" + table.FolderColumn + "`";
    const std::string nameColumn = "`" + table.NameColumn + "`";
    db->RunInTransaction([&] {
      Query rows(database);
      // Each pair is read once however many rows hold it; the update by old pair reaches them all.
      rows.SetSQL("Select Distinct " + folderColumn + ", " + nameColumn + " From " + name);
      rows.Open();
      const int width = rows.Fields(0).Size();
      for (rows.First(); !rows.Eof(); rows.Next()) {
        // With "D:\OLD\" to "E:\New\", a stored "D:\OLD\Sub\" keeps "Sub\" from position 7.
        // Changing case to upper gives "E:\NEW\Sub\", and "E:\NEW\SUB\" when PathCase is set too.
        StoredRow row{rows.Fields(0).AsString(), rows.Fields(1).AsString(), {}, {}};
        if (options.ChangePath && !StoredFolderUnder(row.Folder, oldFolder)) continue;
        // The new folder takes the chosen case whenever case is changed; the
        // part below it only when folders are put in that case too.
        row.NewFolder = InCase(
            InCase(newFolder, options.ChangeCase, options.PathUpper) + row.Folder.substr(oldFolder.size()),
            pathCase, options.PathUpper);
        row.NewName = InCase(row.Name, nameCase, options.NameUpper);
        // Pairs that stay the same are left out, so the progress total counts just the updates to
        // run.
        if (row.NewFolder == row.Folder && row.NewName == row.Name) continue;
        // The engine would cut a longer text to the column: a folder that no
        // longer names the files.
        if (width > 0 && static_cast<int>(row.NewFolder.size()) > width)
          throw DbError(DbErrorKind::General, 0, "資料夾名稱太長: "_b5 + row.NewFolder);
        changed.push_back(std::move(row));
      }
      // All pairs are collected before the first update, so the updates cannot disturb the
      // reading, and a folder that is too long stops the table before anything is written.
      rows.Close();
      Query update(database);
      update.SetSQL("Update " + name + " Set " + folderColumn + " = :nf, " + nameColumn + " = :nn Where (" +
                    folderColumn + " = :of) and (" + nameColumn + " = :on)");
      int number = 0;
      for (const StoredRow& row : changed) {
        if (options.Progress) options.Progress(++number, static_cast<int>(changed.size()));
        update.ParamByName("nf").SetAsString(row.NewFolder);
        update.ParamByName("nn").SetAsString(row.NewName);
        update.ParamByName("of").SetAsString(row.Folder);
        update.ParamByName("on").SetAsString(row.Name);
        update.ExecSQL();
        // Counts table rows, not pairs: a pair held by three rows can add 3.
        result.Rows += static_cast<int>(update.RowsAffected());
      }
    });
  } catch (const DbError& error) {
    result.Failed = true;
    result.Error = error.what();
    // A failed table reports no changed rows, even when some updates had run before the error.
    result.Rows = 0;
    return result;
  }
  // Files are copied after the transaction, since a rollback could not take them back; a failed
  // table has already returned.
  if (options.ChangePath && options.CopyMissing) {
    // Every row now under the new folder gets its missing file from the old
    // one, rows moved by an earlier run included.
    std::vector<StoredRow> moved;
    try {
      Query rows(database);
      rows.SetSQL("Select Distinct `" + table.FolderColumn + "`, `" + table.NameColumn + "` From `" +
                  table.Table + "`");
      rows.Open();
      for (rows.First(); !rows.Eof(); rows.Next()) {
        // The prefix is compared without regard to case, because the stored folder may have been
        // put in another case than newFolder.
        const std::string folder = rows.Fields(0).AsString();
        if (folder.size() < newFolder.size() ||
            Big5UpperCase(folder.substr(0, newFolder.size())) != Big5UpperCase(newFolder))
          continue;
        const std::string name = rows.Fields(1).AsString();
        // Rebuilds the old place from the new one: "E:\NEW\Sub\" under "E:\New\" leads back to
        // "D:\OLD\Sub\".
        moved.push_back({oldFolder + folder.substr(newFolder.size()), name, folder, name});
      }
    } catch (const DbError&) {
    }
    int number = 0;
    for (const StoredRow& row : moved) {
      if (options.Progress) options.Progress(++number, static_cast<int>(moved.size()));
      result.Copied += CopyMissingFile(row) ? 1 : 0;
    }
  }
  return result;
}

// With FileBakByYear on, the tables matching "FileBak_*" are returned, otherwise "FileBak" if it
// exists. The list is empty when the database cannot be read.
std::vector<std::string> QueryFileTables() {
  std::vector<std::string> tables;
  try {
    std::shared_ptr<Database> db = FindDatabase(MainDatabaseName());
    if (Global.Settings.On("FileBakByYear")) return db->TableNames("FileBak_*");
    if (db->TableExists("FileBak")) tables.push_back("FileBak");
  } catch (const DbError&) {
  }
  return tables;
}

// Reads the main database and expects a FilePath column in the table. An error ends the list
// early, keeping the folders read so far.
std::vector<std::string> StoredFolders(const std::string& table) {
  std::vector<std::string> folders;
  try {
    Query rows(MainDatabaseName());
    rows.SetSQL("Select Distinct `FilePath` From `" + table + "` Order By `FilePath`");
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) folders.push_back(rows.Fields(0).AsString());
  } catch (const DbError&) {
  }
  return folders;
}

}  // namespace vyr
