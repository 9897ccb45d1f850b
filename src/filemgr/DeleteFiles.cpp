/*
 * Deletes the chosen registry rows one by one, each followed by its data file, and clears the
 * program's open-file state when that file was the open one. Bookmarks that are no longer valid
 * are passed over without a log entry.
 */
#include "filemgr/DeleteFiles.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/db/DatabaseErrors.h"
#include "common/files/ErrorLogs.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"

namespace vyr {

using namespace literals;

int DeleteRegisteredFiles(DataSet& rows, const std::vector<std::string>& selected, bool editorsMode) {
  if (rows.IsEmpty()) return 0;
  if (ShowMessageBox("這樣子會將您所選擇的硬碟資料檔刪除 !\r\n\r\n確定嗎 ?"_b5, mtConfirmation,
                     mbYes | mbNo) != mrYes)
    return 0;
  std::vector<std::string> marks = selected;
  if (marks.empty()) marks.push_back(rows.GetBookmark());
  int deleted = 0;
  for (const std::string& mark : marks) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    // The number and path are read now because the row is gone once it has been deleted, yet the
    // file deletion and the log still need them.
    const std::string appNo = rows.FieldByName("AppNo").AsString();
    const std::string path = AddPathBackslash(rows.FieldByName("FilePath").AsString()) +
                             rows.FieldByName("FileName").AsString() + ".DBD";
    const bool openFile = Big5UpperCase(path) == Big5UpperCase(Global.OpenDataPath);
    if (editorsMode && openFile &&
        ShowMessageBox("檔案："_b5 + path + "\r\n" + "是目前已開啟的工作檔，不可以刪除 !"_b5 + "\r\n" +
                           "如果確定要刪除，請先讀入另一個舊檔，"_b5 + "\r\n" +
                           "再進檔案管理員後再刪除該檔。"_b5,
                       mtInformation, mbYes | mbNo) != mrYes)
      continue;
    // The row goes first: a row another workstation holds stays, and so
    // does its data file, so the registry never points at a file that is gone.
    if (TryDeleteRecord(rows)) {
      ForceDeleteFile(path);
      ++deleted;
      // Applies outside editors mode too, where no second question was asked.
      if (openFile) {
        ClearCurrentDBDFile();
        ClearWorkFolder(Global.WorkDataPath);
      }
    }
    // Reached also when the row could not be deleted, but not when the second question was
    // declined.
    WriteDBDAccessLog(6, path, appNo);
  }
  return deleted;
}

}  // namespace vyr
