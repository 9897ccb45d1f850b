/*
 * Moves data files to other folders together with the registry rows that name them, either into
 * the registry of a target folder or into dated folders below their present one. The Check
 * functions validate a typed folder and store it in the settings; the two movers then work through
 * the listing row by row, and the report functions word what was left behind. For each file the
 * order is fixed: note in the journal, file moved, row written, move kept. A database error while
 * the row is written sends the file back, so row and file keep naming the same place. Both movers
 * reposition the caller's listing.
 */
#include "filemgr/tools/MoveFiles.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/Dates.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/registry/RegistryFilters.h"
#include "common/system/SettingsFiles.h"
#include "common/tables/RegistryTables.h"
#include "filemgr/OpenFileStandIn.h"
#include "filemgr/QueryFile.h"
#include "filemgr/tools/MoveJournal.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/DateTime.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

const LocateOptions kAnyCase{true, false};

// The bookmarks of chosen in the listing's own order.
std::vector<std::string> InListingOrder(DataSet& rows, const std::vector<std::string>& chosen) {
  // Walking the listing instead of the choice gives its order and drops repeated or vanished
  // bookmarks: with rows a, b, c and the choice c, a, a the result is a, c.
  const std::set<std::string> wanted(chosen.begin(), chosen.end());
  std::vector<std::string> ordered;
  for (rows.First(); !rows.Eof(); rows.Next())
    if (wanted.count(rows.GetBookmark()) > 0) ordered.push_back(rows.GetBookmark());
  return ordered;
}

// Asks the file system instead of comparing texts, so two spellings of one path count as the same
// file. A target that does not exist yet, or an error, counts as different.
bool FileAlreadyThere(const std::string& source, const std::string& target) {
  std::error_code error;
  const bool same = std::filesystem::equivalent(ToFsPath(source), ToFsPath(target), error);
  return !error && same;
}

// Asks whether the file at target may be replaced.
bool UserAgreesToReplace(const std::string& target) {
  return ShowMessageBox(target + " 已存在 !\r\n"_b5 + "是否要覆蓋 !"_b5, mtInformation, mbYes | mbNo) ==
         mrYes;
}

// March 2024 gives "202403" by month and "2024" by year. The padded month keeps the folders in
// date order when sorted by name.
std::string DateFolderName(TDateTime date, bool byMonth) {
  const DateParts parts = DecodeDate(date);
  char text[16];
  if (byMonth)
    std::snprintf(text, sizeof text, "%04d%02d", parts.Year, parts.Month);
  else
    std::snprintf(text, sizeof text, "%04d", parts.Year);
  return text;
}

// The static inside the function is the one copy that SetMoveStepProbe fills and ReachStep calls;
// it starts out empty, and then the steps pass unnoticed.
std::function<void(MoveStep)>& MoveStepProbe() {
  static std::function<void(MoveStep)> probe;
  return probe;
}

void ReachStep(MoveStep step) {
  if (MoveStepProbe()) MoveStepProbe()(step);
}

// Moves the file, noting the move in the journal first; the move is not
// made when its note cannot be written.
bool RunNotedMove(ReversibleMove& move, MoveJournal& journal) {
  return move.Run([&journal](const std::string& kept) { return journal.Write(kept); }).Ok;
}

// A move neither kept nor undone leaves its note for the next start.
void UndoNotedMove(ReversibleMove& move, MoveJournal& journal) {
  if (!move.Undo()) journal.Leave();
}

// The note of a move whose row in the main registry (or the query file
// while that is shown) names the file in folder until the move's row is
// written.
MoveNote NoteOfMove(const std::string& source, const std::string& target, const std::string& folder,
                    const std::string& name, const std::string& op) {
  MoveNote note;
  note.Source = source;
  note.Target = target;
  note.Database = MainDatabaseName();
  note.Table = FileMgrListTable();
  note.FilePath = folder;
  note.FileName = name;
  note.OPName = op;
  return note;
}

// A listing without an operator column gives an empty text instead of an error.
std::string RowOperator(DataSet& rows) {
  Field* field = rows.FindField("OPName");
  return field ? field->AsString() : std::string();
}

}  // namespace

// Setting an empty function switches the probe off again.
void SetMoveStepProbe(std::function<void(MoveStep)> probe) { MoveStepProbe() = std::move(probe); }

// The table is made from the catalogue's definition and then looked up once more, so true means
// that it is there. A database error gives false like a missing definition does.
bool EnsureFolderRegistry(const std::string& folder) {
  try {
    auto db = FindDatabase(AddPathBackslash(folder));
    if (db->TableExists("FileMgr")) return true;
    const TableDef* def = TableCatalogue().Find("FileMgr");
    if (!def) return false;
    db->CreateTable(*def);
    return db->TableExists("FileMgr");
  } catch (const DbError&) {
    return false;
  }
}

namespace {

// Written to the running settings and to the ini file together, so the two do not drift apart.
void KeepMoveFolder(const std::string& folder) {
  Global.Settings.Texts["MoveFileDir"] = folder;
  WriteSystemINI("System", "MoveFileDir", folder);
}

}  // namespace

// Returns the folder with its closing separator, or an empty text when the move must not go on; by
// then the user has been told or has declined, except when creating the folder failed.
std::string CheckMoveTargetFolder(const std::string& typed, bool anyChosen) {
  const std::string folder = Trim(typed).empty() ? std::string() : AddPathBackslash(Trim(typed));
  if (!anyChosen) {
    ShowMessageBox("必須先選擇要移存的檔案 !"_b5, mtWarning, mbOK);
    return {};
  }
  if (folder.empty()) {
    ShowMessageBox("必須先設定目的資料夾 !"_b5, mtError, mbOK);
    return {};
  }
  if (!FolderExists(folder)) {
    if (ShowMessageBox("["_b5 + folder + "] 資料夾不存在 !\r\n\r\n"_b5 + "要建立此資料夾嗎 ?"_b5,
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return {};
    std::error_code error;
    // The error code is not consulted; the folder check that follows decides whether the creation
    // worked.
    std::filesystem::create_directories(ToFsPath(folder), error);
    if (!FolderExists(folder)) return {};
  }
  // Reached just for a folder that exists, so a refused or mistyped one never replaces the
  // remembered folder.
  KeepMoveFolder(folder);
  return folder;
}

// The database file name is appended directly to folder, so the caller has to pass it with its
// closing separator.
bool CheckBrowsedFolder(const std::string& folder) {
  if (!FolderExists(folder)) {
    ShowMessageBox("["_b5 + folder + "]\r\n"_b5 + "找不到此資料夾 !"_b5, mtWarning, mbOK);
    return false;
  }
  bool present = false;
  try {
    // The file is looked for first, so a folder without one is turned down before a database is
    // opened there. A database error leaves present false and leads to the same message.
    present = LocalFileExists(folder + kFolderDatabaseFile) && FindDatabase(folder)->TableExists("FileMgr");
  } catch (const DbError&) {
  }
  if (!present) {
    ShowMessageBox("["_b5 + folder + "]\r\n"_b5 + "在此資料夾找不到 FileMgr 資料庫(ViewMove) !"_b5, mtWarning,
                   mbOK);
    return false;
  }
  KeepMoveFolder(folder);
  return true;
}

// Asks for an existing folder and no more: unlike in CheckBrowsedFolder, a missing FileMgr table
// is no obstacle here.
bool CheckRegisteredFolder(const std::string& folder) {
  if (Trim(folder).empty()) {
    ShowMessageBox("必須先設定瀏覽資料夾 !"_b5, mtError, mbOK);
    return false;
  }
  if (!FolderExists(folder)) {
    ShowMessageBox(folder + " 瀏覽資料夾不存在 !"_b5, mtWarning, mbOK);
    return false;
  }
  KeepMoveFolder(folder);
  return true;
}

std::string CheckQueryMoveFolder(const std::string& typed) {
  if (Trim(typed).empty()) return {};
  std::string folder = AddPathBackslash(Trim(typed));
  // Asks again after a creation that failed, so the loop ends either with a folder that exists or
  // with the user declining.
  while (!FolderExists(folder)) {
    if (ShowMessageBox("找不到 ["_b5 + folder + "] 資料夾 !\r\n\r\n"_b5 + "要增建此資料夾，按 [是] 鈕。"_b5,
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return {};
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder), error);
  }
  std::error_code error;
  // The stored setting must not depend on the current directory, so a relative text is made
  // absolute and steps such as "data/../bak" are folded to "bak". If that fails, the folder stays
  // as typed.
  const std::filesystem::path full = std::filesystem::absolute(ToFsPath(folder), error);
  if (!error) folder = AddPathBackslash(FromFsPath(full.lexically_normal()));
  if (Global.Settings.On("UppercaseFileName")) folder = Big5UpperCase(folder);
  Global.Settings.Texts["FileBakDefaultPath"] = folder;
  WriteSystemINI("System", "FileBakDefaultPath", folder);
  return folder;
}

FolderMoveResult MoveFilesToFolderRegistry(DataSet& rows, const std::vector<std::string>& chosen,
                                           const std::string& folderText) {
  FolderMoveResult result;
  const std::string folder = AddPathBackslash(folderText);
  // Without a registry in the target nothing is moved, and the result comes back with zero counts
  // and no names.
  if (!EnsureFolderRegistry(folder)) return result;
  // The order is settled before the first move, because the loop below jumps about in the listing
  // by bookmark.
  const std::vector<std::string> marks = InListingOrder(rows, chosen);
  Table into("FileMgr", folder);
  // A second cursor on the registry does the copying and deleting; the listing itself is just read
  // for the key of each row.
  Table from(FileMgrListTable(), MainDatabaseName());
  into.Open();
  from.Open();
  for (const std::string& mark : marks) {
    // A bookmark that no longer leads to a row is passed over and counted neither as moved nor as
    // kept.
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    const std::string oldFolder = rows.FieldByName("FilePath").AsString();
    const std::string name = rows.FieldByName("FileName").AsString();
    const std::string op = rows.FieldByName("OPName").AsString();
    const std::string source = AddPathBackslash(oldFolder) + name + ".DBD", target = folder + name + ".DBD";
    // The open data file stays: its next save would write it back here.
    if (IsOpenDataFileRow(AddPathBackslash(oldFolder), name) ||
        !from.Locate("FilePath;FileName;OPName", {oldFolder, name, op}, kAnyCase)) {
      ++result.Kept;
      continue;
    }
    // A replaced file is kept until the row is written, so a row the
    // folder's registry refuses loses neither file; the journal lets the
    // next start finish or undo a move that is killed meanwhile. A file
    // already in its place is not moved onto itself.
    const bool rowThere = into.Locate("FilePath;FileName;OPName", {folder, name, op}, kAnyCase);
    MoveNote note = NoteOfMove(source, target, oldFolder, name, op);
    note.FolderRegistry = folder;
    // Has to be taken before the move: a row found in the folder later tells nothing about this
    // move if it stood there already.
    note.FolderRowBefore = rowThere;
    MoveJournal journal(std::move(note));
    ReversibleMove move(source, target);
    // Three cases meet here. A file already in its place is neither asked about nor moved, and
    // just its row is written. An existing target needs the user's Yes. Otherwise the noted move
    // has to succeed. A No or a failed move leaves file and row as they were.
    if (!FileAlreadyThere(source, target) &&
        ((LocalFileExists(target) && !UserAgreesToReplace(target)) || !RunNotedMove(move, journal))) {
      ++result.Kept;
      continue;
    }
    ReachStep(MoveStep::FileMoved);
    try {
      if (into.Locate("FilePath;FileName;OPName", {folder, name, op}, kAnyCase))
        into.Edit();
      else
        into.Append();
      // from still stands on the row located at the top of the loop, and the Delete below relies
      // on that position too, so nothing in between may move it.
      CopyRowFields(from, into);
      // Set after the copy, which would otherwise leave the old folder in the new row.
      into.FieldByName("FilePath").SetAsString(folder);
      into.Post();
    } catch (const DbError&) {
      // The error may have come before an edit began, and then there is nothing to cancel.
      if (into.State() != DataSetState::Browse) into.Cancel();
      // The row stays in the main registry, so its file goes back beside it.
      UndoNotedMove(move, journal);
      ++result.Kept;
      continue;
    }
    ReachStep(MoveStep::RowWritten);
    // From here the move stands, also for a next start after a kill.
    journal.Stand();
    move.Keep();
    // Counted before the old row is deleted, so a file named in RowsLeft is also part of Moved.
    ++result.Moved;
    // The file and its row stand in the folder; a main-registry row that
    // cannot go (locked by another workstation, say) names a file that has
    // gone, and the user is told which.
    try {
      from.Delete();
    } catch (const DbError&) {
      result.RowsLeft.push_back(name);
    }
  }
  into.Close();
  from.Close();
  return result;
}

int RegisterFolderFiles(const std::string& folderText, const std::string& database) {
  const std::string folder = AddPathBackslash(folderText);
  std::vector<std::string> names;
  std::error_code error;
  // A folder that cannot be read yields no entries through the error code instead of throwing, and
  // the result is 0.
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error)) {
    if (entry.is_directory(error)) continue;
    const std::string file = FromFsPath(entry.path().filename());
    // The length test keeps out a file called just ".DBD", whose name would be empty; "A.DBD" is
    // registered as "A".
    if (file.size() > 4 && MatchesFileMask(file, "*.DBD")) names.push_back(file.substr(0, file.size() - 4));
  }
  // Directory order is unspecified, so sorting makes the rows go in by name each time.
  std::sort(names.begin(), names.end());
  int added = 0;
  // The try stands inside the loop, so one refused insert does not keep the later files from being
  // registered.
  for (const std::string& name : names) {
    try {
      Query insert(database);
      insert.SetSQL("Insert Into `FileMgr` (`FilePath`, `FileName`, `OPName`)");
      insert.AddSQL("Values (:iFilePath, :iFileName, :iOPName)");
      insert.ParamByName("iFilePath").SetAsString(folder);
      insert.ParamByName("iFileName").SetAsString(name);
      insert.ParamByName("iOPName").SetAsString(Global.OPName);
      insert.ExecSQL();
      ++added;
    } catch (const DbError&) {
      // A file registered already keeps its row.
    }
  }
  return added;
}

// Points the rows of a linked table at the new folder, matching the old folder and the name as
// stored and whatever the operator. A missing table or a database error is passed over, since the
// file and its registry row have moved by then.
void UpdateMovedFilePath(const std::string& table, const std::string& oldFolder, const std::string& name,
                         const std::string& newFolder) {
  const bool report = table == "FileXRep";
  const std::string path = report ? "FilePath" : "DBDFilePath";
  const std::string file = report ? "FileName" : "DBDFileName";
  try {
    if (!FindDatabase(MainDatabaseName())->TableExists(table)) return;
    Query update(MainDatabaseName());
    // Table and column names cannot be bound as parameters and are joined into the text, so table
    // has to be a fixed name from the code, never typed text.
    update.SetSQL("Update `" + table + "` Set `" + path + "` = :nPath");
    update.AddSQL("Where (`" + path + "` = :oPath)");
    update.AddSQL(" and  (`" + file + "` = :oName)");
    update.ParamByName("nPath").SetAsString(newFolder);
    update.ParamByName("oPath").SetAsString(oldFolder);
    update.ParamByName("oName").SetAsString(name);
    update.ExecSQL();
  } catch (const DbError&) {
  }
}

// Looks at the first row alone and leaves the listing on it. The aim is the folder above a dated
// one, because sorting below D:/Data/2024/ again would nest a second dated folder in it.
std::string ProposeYearMonthFolder(DataSet& rows) {
  if (!rows.Active() || rows.IsEmpty()) return {};
  rows.First();
  const std::string stored = rows.FieldByName("FilePath").AsString();
  std::string folder = stored;
  while (!folder.empty() && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  const std::size_t slash = folder.find_last_of("/\\");
  const std::string last = slash == std::string::npos ? folder : folder.substr(slash + 1);
  bool dated = false;
  // Four digits above 1980 count as a year. The digit test comes first, so stoi cannot fail on
  // other text.
  if (last.size() == 4 && std::all_of(last.begin(), last.end(), [](char c) { return c >= '0' && c <= '9'; }))
    dated = std::stoi(last) > 1980;
  TDateTime yearMonth = 0;
  if (!dated && !last.empty()) dated = ParseYearMonthText(last, yearMonth, false);
  // D:/Data/2024/ loses its closing separator, "2024" passes as a year, and D:/Data/ is returned.
  // A dated name with no folder above it falls through and comes back as stored.
  if (dated && slash != std::string::npos) return folder.substr(0, slash + 1);
  return stored;
}

YearMonthMoveResult MoveToYearMonthFolders(DataSet& rows, const std::string& targetText, bool byAppDate,
                                           bool byMonth, const std::function<bool(int done)>& progress) {
  YearMonthMoveResult result;
  // The row's folder is compared with this as a whole, ignoring case, so the text needs the same
  // closing separator as the stored folders.
  const std::string target = Big5UpperCase(Trim(targetText));
  std::vector<std::string> marks;
  // All bookmarks are taken before the first move, because posting a new FilePath while stepping
  // through could shift the listing under the loop.
  for (rows.First(); !rows.Eof(); rows.Next()) marks.push_back(rows.GetBookmark());
  int done = 0;
  bool replaceAll = false;
  for (const std::string& mark : marks) {
    // Counts rows that are skipped or gone as well, so the number given to progress runs up to the
    // count of the listing.
    ++done;
    if (rows.BookmarkValid(mark)) {
      rows.GotoBookmark(mark);
      const std::string folder = rows.FieldByName("FilePath").AsString();
      const std::string name = rows.FieldByName("FileName").AsString();
      Field& dateField = rows.FieldByName(byAppDate ? "AppDate" : "CreateDate");
      const TDateTime date = dateField.IsNull() ? 0 : dateField.AsDateTime();
      if (Big5UpperCase(folder) != target) {
        // not in the folder being sorted
      } else if (IsOpenDataFileRow(AddPathBackslash(folder), name)) {
        // Its next save would write it back to the old folder.
        result.InUse.push_back(name);
      } else if (date <= 0) {
        // A row without its date would land in a folder of 1899.
        result.Undated.push_back(name);
      } else {
        // The stored folder is joined as it stands and must end in a separator: D:/Data/ with a
        // date in March 2024 gives D:/Data/202403/.
        const std::string newFolder = folder + DateFolderName(date, byMonth) + "/";
        const std::string source = folder + name + ".DBD", moved = newFolder + name + ".DBD";
        std::error_code error;
        // A path too long for the registry's folder column is not created or moved to; the file
        // ends up in Failed.
        bool go = static_cast<int>(newFolder.size()) <= kRegistryFolderWidth;
        if (go) std::filesystem::create_directories(ToFsPath(newFolder), error);
        if (go && !replaceAll && LocalFileExists(moved)) {
          const int answer = ShowMessageBox(moved + " 已存在 !\r\n"_b5 + "是否要覆蓋 !"_b5, mtConfirmation,
                                            mbYes | mbNo | mbYesToAll);
          // Yes to all holds for the rest of this run and silences the question for later files. A
          // plain No leaves this file where it is and counts it in Failed.
          replaceAll = answer == mrYesToAll;
          go = answer == mrYes || replaceAll;
        }
        // A replaced file waits aside until the row names the new folder;
        // the journal lets the next start finish or undo a move killed
        // meanwhile.
        MoveNote note = NoteOfMove(source, moved, folder, name, RowOperator(rows));
        note.NewFolder = newFolder;
        MoveJournal journal(std::move(note));
        ReversibleMove move(source, moved);
        if (go && RunNotedMove(move, journal)) {
          ReachStep(MoveStep::FileMoved);
          try {
            rows.Edit();
            rows.FieldByName("FilePath").SetAsString(newFolder);
            rows.Post();
            ReachStep(MoveStep::RowWritten);
            move.Keep();
            // The linked tables follow once the registry row is posted and the move kept; folder
            // still holds the old text that their rows are found by.
            for (const char* table : {"EDIBase", "X000Base", "FileXRep"})
              UpdateMovedFilePath(table, folder, name, newFolder);
            ++result.Moved;
          } catch (const DbError&) {
            if (rows.State() != DataSetState::Browse) rows.Cancel();
            // The row still names the old folder: the file goes back there,
            // and the file it replaced back into the new one.
            UndoNotedMove(move, journal);
            ++result.Failed;
          }
        } else {
          ++result.Failed;
        }
      }
    }
    // Called after each row, moved or not. True stops the run, and files moved until then stay in
    // their new folders.
    if (progress && progress(done)) break;
  }
  return result;
}

// Gives an empty text when there is nothing to tell, so the caller can test for that. The part on
// kept files starts with a line break just when the list of names stands before it.
std::string FolderMoveReport(const FolderMoveResult& result) {
  std::string text;
  if (!result.RowsLeft.empty()) {
    text = "下列檔案已移存，但無法清除它在檔案管理員的管理資訊（仍指向原資料夾）："_b5;
    for (const std::string& name : result.RowsLeft) text += "\r\n" + name;
  }
  if (result.Kept > 0)
    text += (text.empty() ? "" : "\r\n") + "有 "_b5 + std::to_string(result.Kept) + " 個檔案沒有移存。"_b5;
  return text;
}

// Undated files, files in use and failures follow in that order, each part left out when it has
// nothing to tell. With no undated file and one in use, the text starts directly with the second
// heading.
std::string YearMonthMoveReport(const YearMonthMoveResult& result) {
  std::string text;
  if (!result.Undated.empty()) {
    text = "下列檔案沒有日期，沒有移動："_b5;
    for (const std::string& name : result.Undated) text += "\r\n" + name;
  }
  if (!result.InUse.empty()) {
    text += (text.empty() ? "" : "\r\n") + "下列檔案正在編輯中，沒有移動："_b5;
    for (const std::string& name : result.InUse) text += "\r\n" + name;
  }
  if (result.Failed > 0)
    text += (text.empty() ? "" : "\r\n") + "有 "_b5 + std::to_string(result.Failed) + " 個檔案沒有移動。"_b5;
  return text;
}

}  // namespace vyr
