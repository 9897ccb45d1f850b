/*
 * Turns chosen registry rows into a list of data file paths or into one exchange file. Both
 * functions take their rows from MarksOrCurrent. The export collects folder and name of each row,
 * has the bundle built, settles the target, and only then writes. An empty result means that no
 * file was written.
 */
#include "filemgr/ExportFiles.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/files/TextFiles.h"
#include "common/text/Wording.h"
#include "filemgr/OpenFileStandIn.h"
#include "formats/exchange/ExchangeBundle.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

std::vector<std::string> MarksOrCurrent(DataSet& rows, const std::vector<std::string>& selected) {
  if (!selected.empty()) return selected;
  try {
    // A closed or empty data set, or a database error here, counts as no row at all.
    if (rows.Active() && !rows.IsEmpty()) return {rows.GetBookmark()};
  } catch (const DbError&) {
  }
  return {};
}

std::string WithExchangeExtension(const std::string& name, const char* extension) {
  // The comparison ignores case: for ".TXT", "A1.txt" stays as it is and "A1.DAT" becomes
  // "A1.TXT".
  return Big5SameText(ExtractFileExt(name), extension) ? name : RemoveFileExt(name) + extension;
}

}  // namespace

std::vector<std::string> ExistingSelectedFiles(DataSet& rows, const std::vector<std::string>& selected,
                                               bool withDelimiter) {
  std::vector<std::string> files;
  for (const std::string& mark : MarksOrCurrent(rows, selected)) {
    if (!rows.BookmarkValid(mark)) continue;
    // The cursor is left on the last valid row, while the export below returns to the first one.
    rows.GotoBookmark(mark);
    std::string folder = rows.FieldByName("FilePath").AsString();
    if (withDelimiter) folder = AddPathBackslash(folder);
    const std::string path = folder + rows.FieldByName("FileName").AsString() + ".DBD";
    if (LocalFileExists(path)) files.push_back(path);
  }
  return files;
}

std::string ExportSelectedAsExchangeFile(DataSet& rows, const std::vector<std::string>& selected,
                                         bool asXml) {
  const std::vector<std::string> marks = MarksOrCurrent(rows, selected);
  if (marks.empty()) return {};
  std::vector<exchange::ExchangeFileRef> files;
  for (const std::string& mark : marks) {
    if (!rows.BookmarkValid(mark)) continue;
    rows.GotoBookmark(mark);
    // Whether the file exists on disk is not checked here, unlike in ExistingSelectedFiles.
    files.push_back({rows.FieldByName("FilePath").AsString(), rows.FieldByName("FileName").AsString()});
  }
  if (files.empty()) return {};
  exchange::ExchangeBundle bundle;
  {
    // The writers read each file into a work folder of their own; the open
    // file stays as it is, whatever they meet.
    const KeptOpenFileState kept;
    bundle = asXml ? exchange::BuildVYRXMLBundle(files) : exchange::BuildVYRTextBundle(files);
    kept.Restore();
  }
  if (rows.BookmarkValid(marks.front())) rows.GotoBookmark(marks.front());
  const char* extension = asXml ? ".XML" : ".TXT";
  const std::string folderSetting = Global.Settings.Text(asXml ? "VYRXMLFilePath" : "VYRTextFilePath");
  std::string folder = files.front().Folder;
  // The extension is appended to the row's name before the check, so a dot in the name survives:
  // "A1.5" becomes "A1.5.TXT", not "A1.TXT".
  const std::string name = WithExchangeExtension(
      bundle.ProposedName.empty() ? files.front().Name + extension : bundle.ProposedName, extension);
  std::string target;
  // Counts the bookmarks, not the files collected, so two selected rows bring up the dialog even
  // if one bookmark is invalid.
  if (marks.size() < 2) {
    if (!Trim(folderSetting).empty()) folder = folderSetting;
    // A proposed name that contains a path delimiter is taken as the whole target and overrides
    // the folder setting.
    target = name.find(kPathDelim) != std::string::npos ? name : AddPathBackslash(folder) + name;
  } else {
    SaveDialogRequest request;
    request.Title = asXml ? "選擇匯出的 XML 檔案名稱"_b5 : "選擇匯出的文字檔案名稱"_b5;
    request.Filter = LocalizeWording(asXml ? "XML 檔 [*.XML]|*.XML|所有檔案 [*.*]|*.*"_b5
                                           : "文字檔 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*"_b5);
    request.InitialFolder = Trim(folderSetting).empty() ? folder : folderSetting;
    request.FileName = name;
    target = ShowSaveDialog(request);
  }
  // Stopping here when the bundle is empty keeps an existing target from being replaced by a file
  // without content.
  if (target.empty() || bundle.Written == 0) {
    ShowMessageBox("沒有匯出檔案 !"_b5, mtInformation, mbOK);
    return {};
  }
  // Applied again because the dialog can return another extension: "list.doc" becomes "list.TXT".
  target = WithExchangeExtension(target, extension);
  const std::string bytes = asXml ? exchange::VYRXMLFileBytes(bundle.Lines) : JoinTextLines(bundle.Lines);
  const AtomicWriteResult written = WriteFileAtomically(target, bytes);
  if (!written.Ok) {
    ShowMessageBox(
        "儲存 "_b5 + target + " 時失敗 !"_b5 + (written.Error.empty() ? "" : "\r\n" + written.Error),
        mtWarning, mbOK);
    return {};
  }
  ShowMessageBox("已成功匯出至：\r\n"_b5 + target, mtInformation, mbOK);
  return target;
}

}  // namespace vyr
