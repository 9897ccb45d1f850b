/*
 * Prints data files from their registry rows while another file may be open. A file that is not
 * the open one is read into a work folder, the globals are pointed at it, and an OpenFileState
 * taken beforehand puts them back. PrintSelectedDataFiles sorts out the selection and hands one
 * file to PrintOneFile or several paths to the batch dialog. BatchPrintSelectedFiles walks the
 * rows itself and prints each by its own list. The work folder is shared and emptied before each
 * read, so it serves one file at a time.
 */
#include "filemgr/PrintFiles.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/FileHelpers.h"
#include "common/files/TextFiles.h"
#include "common/printing/BatchPrintLists.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/OpenFileStandIn.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

std::string RowDataFile(DataSet& rows) {
  return rows.FieldByName("FilePath").AsString() + rows.FieldByName("FileName").AsString() + ".DBD";
}

void PrintOneFile(DataSet& rows) {
  const std::string folder = rows.FieldByName("FilePath").AsString();
  const std::string name = rows.FieldByName("FileName").AsString();
  const std::string path = folder + name + ".DBD";
  bool exists = false;
  if (WarnReadOnlyDataFile(path, false, exists)) return;
  const bool open = IsOpenDataFileRow(folder, name);
  const OpenFileState saved;
  bool read = true;
  if (!open) {
    Global.WorkDataPath = Global.WorkSourcePath;
    read = LoadDBDIntoSecondaryFolder(path);
    if (read) LoadUnderlineOptions(Global.WorkSourcePath);
    StandInForOpenFile(folder, name);
  }
  if (read)
    InstalledFileMgrHooks().PrintForms();
  else
    ShowMessageBox(path + "\r\n" + "讀檔時發生錯誤 !"_b5, mtWarning, mbOK);
  saved.Restore();
  // The open file printed from its own work folder, so nothing is cleared for it. The underline
  // options were replaced only after a successful read, and only then are they put back.
  if (!open) {
    ClearWorkFolder(Global.WorkSourcePath);
    if (read) RestoreUnderlineOptions();
  }
}

}  // namespace

bool LoadDBDIntoSecondaryFolder(const std::string& path) {
  const std::string source = Global.WorkSourcePath;
  // An empty path has to stop here, before ClearWorkFolder is called with it.
  if (source.empty()) return false;
  ClearWorkFolder(source);
  // The read is tried only when the tables were made. Because the folder was emptied first, a
  // failure does not leave the previous file's data in place.
  return MakeWorkTables(source, false, false) && ReadDBDToFolder(path, source, false, false);
}

void PrintSelectedDataFiles(DataSet& rows, std::vector<std::string>& selected) {
  std::string current;
  try {
    if (!rows.Active() || rows.IsEmpty() || rows.FieldByName("FileName").AsString().empty()) return;
    current = rows.GetBookmark();
  } catch (const DbError&) {
    return;
  }
  if (selected.empty()) selected.push_back(current);
  // A lone choice skips this pass and goes straight to PrintOneFile.
  if (selected.size() > 1) {
    // Runs from the back, so an erase shifts only entries already looked at. With three entries i
    // takes 2, 1 and 0, and the test before the decrement ends the loop without the body seeing a
    // wrapped index.
    for (std::size_t i = selected.size(); i-- > 0;) {
      if (rows.BookmarkValid(selected[i])) {
        rows.GotoBookmark(selected[i]);
        if (LocalFileExists(RowDataFile(rows))) continue;
      }
      selected.erase(selected.begin() + static_cast<std::ptrdiff_t>(i));
    }
    if (selected.empty()) {
      rows.GotoBookmark(current);
      ShowMessageBox("找不到所選擇的資料檔 !"_b5, mtWarning, mbOK);
      return;
    }
  }
  if (selected.size() == 1) {
    rows.GotoBookmark(selected.front());
    PrintOneFile(rows);
    return;
  }
  std::vector<std::string> paths;
  for (const std::string& mark : selected) {
    rows.GotoBookmark(mark);
    const std::string path = RowDataFile(rows);
    bool exists = false;
    if (!WarnReadOnlyDataFile(path, false, exists) && exists) paths.push_back(path);
  }
  rows.GotoBookmark(current);
  if (const auto& batch = InstalledFileMgrHooks().BatchPrintForms) batch(paths);
  // The choice falls back to the row that was current at the start, whether or not it was among
  // those printed.
  selected = {current};
}

int BatchPrintSelectedFiles(DataSet& rows, std::vector<std::string>& selected) {
  try {
    if (!rows.Active() || rows.IsEmpty()) return 0;
    if (selected.empty()) selected.push_back(rows.GetBookmark());
  } catch (const DbError&) {
    return 0;
  }
  // A column the listing lacks reads as empty text instead of raising an error.
  const auto text = [&rows](const char* name) {
    const Field* field = rows.FindField(name);
    return field ? field->AsString() : std::string();
  };
  // Only a lone row can count as the open file. Among several, the open file is read from disk
  // like the others.
  bool open = false;
  if (selected.size() == 1 && rows.BookmarkValid(selected.front())) {
    rows.GotoBookmark(selected.front());
    const std::string& name = Global.OpenDataName;
    open = !name.empty() && text("FilePath") == Global.OpenDataFolder && text("FileName") + ".DBD" == name;
  }
  const OpenFileState saved;
  if (!open) Global.WorkDataPath = Global.WorkSourcePath;
  int output = 0;
  for (const std::string& mark : selected) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    // Repeated for each row, because the globals and the slot still describe the previous one. The
    // path below is built from these globals.
    if (!open) {
      StandInForOpenFile(text("FilePath"), text("FileName"));
      TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
      slot.Customer = text("Customer");
      slot.Operator = text("OPName");
      slot.IEType = text("IEType");
    }
    const std::string path = Global.OpenDataFolder + Global.OpenDataName;
    if (!LocalFileExists(path)) continue;
    std::vector<std::string> lines;
    FilterBatchPrintList(SplitTextLines(text("ToDoList")), lines);
    std::string problem;
    bool stopped = false;
    // The list is tested before the load, so a file with nothing to print is not read at all.
    if (lines.empty())
      problem = "沒有設定批次列印 !"_b5;
    else if (!open && !LoadDBDIntoSecondaryFolder(path))
      problem = "讀檔沒有成功 !"_b5;
    else {
      stopped = InstalledFileMgrHooks().BatchPrintOneFile(path, lines);
      // Counted before the stop is acted on: when the second of three files is stopped, the result
      // is 2.
      ++output;
    }
    if (!problem.empty()) ShowMessageBox(path + "\r\n" + problem, mtWarning, mbOK);
    if (stopped) break;
  }
  if (!open) ClearWorkFolder(Global.WorkSourcePath);
  saved.Restore();
  return output;
}

}  // namespace vyr
