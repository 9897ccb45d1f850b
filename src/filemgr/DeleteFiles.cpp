#include "filemgr/DeleteFiles.h"

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/db/DatabaseErrors.h"
#include "common/files/ErrorLogs.h"
#include "common/files/FileHelpers.h"
#include "platform/db/DataSet.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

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
  std::vector<std::string> failed;
  for (const std::string& mark : marks) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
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
    // The file goes first: a row is never dropped for a file that stays.
    std::error_code error;
    const bool removed = std::filesystem::remove(ToFsPath(path), error);
    if (error) {
      failed.push_back(path + "  " + Utf8ToBig5(error.message()));
      continue;
    }
    // The access log records a data file deleted, not an attempt: a file
    // that was not there is not logged as deleted.
    if (removed) WriteDBDAccessLog(6, path, appNo);
    ++deleted;
    TryDeleteRecord(rows);
    if (openFile) {
      ClearCurrentDBDFile();
      ClearWorkFolder(Global.WorkDataPath);
    }
  }
  if (!failed.empty()) {
    std::string text = "以下的資料檔無法刪除，檔案管理員內的資料保留 :"_b5;
    for (const std::string& line : failed) text += "\r\n" + line;
    ShowMessageBox(text, mtWarning, mbOK);
  }
  return deleted;
}

}  // namespace vyr
