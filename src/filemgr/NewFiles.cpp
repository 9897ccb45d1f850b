/*
 * Brings data files into the registry table FileMgr. The New command runs a fixed course: choose a
 * source and a target, save the open file, read the source into slot 0, fill the header, write the
 * target and then register it, so that no row is added for a file that was not written. The other
 * path starts from an existing file, keeps or reloads its row and may pass that row to the current
 * operator.
 */
#include "filemgr/NewFiles.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/OpenDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileContext.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/EditRights.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/db/TableRoutines.h"
#include "common/files/ExportFileNames.h"
#include "common/files/FileHelpers.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/registry/RowTools.h"
#include "common/text/TableWording.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditor.h"
#include "editors/formula/PackingOperations.h"
#include "filemgr/FileMgrHooks.h"
#include "filemgr/RegisterFiles.h"
#include "formats/datafile/DataNameFile.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "session/openfile/OpenFile.h"
#include "session/workfiles/WorkFileHooks.h"

namespace vyr {

using namespace literals;

namespace {

// S1 and S2 on two lines give S1; a text that begins with a line break gives an empty one, which
// FillEmptyRowValuesFromHeader skips.
std::string FirstHeaderLine(const std::string& text) {
  const std::size_t end = text.find_first_of("\r\n");
  return Trim(end == std::string::npos ? text : text.substr(0, end));
}

// The header values a new row takes where it has none.
void FillEmptyRowValuesFromHeader(const std::string& folder, const std::string& name,
                                  const std::vector<std::pair<std::string, std::string>>& values) {
  // Each column has its own statement, so one that fails leaves the others filled. The column name
  // becomes part of the SQL text, so pass fixed names only. With no operator in the condition,
  // each operator's row of the file is filled.
  for (const auto& [column, value] : values) {
    if (value.empty()) continue;
    try {
      Query update(MainDatabaseName());
      update.SetSQL("Update `FileMgr` Set `" + column + "` = :Value");
      update.AddSQL("Where (`FilePath` = :fPath)");
      update.AddSQL(" and  (`FileName` = :fName)");
      update.AddSQL(" and  ((`" + column + "` is Null) or (`" + column + "` = ''))");
      update.ParamByName("Value").SetAsString(value);
      update.ParamByName("fPath").SetAsString(folder);
      update.ParamByName("fName").SetAsString(name);
      update.ExecSQL();
    } catch (const DbError&) {
    }
  }
}

// The registry rows of a data file, folder and name compared without regard
// to capitals; live for editing.
void OpenRowsOfFile(Query& query, const DataFilePathParts& parts, bool live) {
  query.SetRequestLive(live);
  query.SetSQL("Select * from `FileMgr`");
  query.AddSQL("Where (Upper(`FilePath`) = :iFP)");
  query.AddSQL(" and  (Upper(`FileName`) = :iFN)");
  query.ParamByName("iFP").SetAsString(Big5UpperCase(parts.Folder));
  query.ParamByName("iFN").SetAsString(Big5UpperCase(parts.Name));
  query.Open();
}

// Asks for the file to start from until the name passes the path limits.
// False when the user gives up; kind is the dialog's filter entry.
bool ChooseNewFile(std::string& source, std::string& target, int& kind) {
  OpenDialogRequest request;
  request.Title = LocalizeWording("開啟並儲存成一個新的檔案"_b5);
  request.Filter = LocalizeWording("資料檔(*.DBD)|*.DBD"_b5) + BuildDataFileFilter();
  request.InitialFolder = Global.DefaultDataPath;
  request.FileName = RemoveFileExt(ProposeAutoFileName());
  request.DefaultExtension = ".DBD";
  for (;;) {
    const OpenDialogAnswer answer = ShowOpenDialog(request);
    std::string path = Trim(answer.Path);
    if (path.empty()) return false;
    if (Global.Settings.On("UppercaseFileName")) path = FolderOfPath(path) + Big5UpperCase(NameOfPath(path));
    // A name that begins with a dot, such as a bare .DBD, ends the command after the warning
    // instead of asking again.
    if (NameOfPath(path).rfind('.', 0) == 0) {
      ShowMessageBox(path + "\r\n" + "檔案名稱錯誤 !"_b5, mtWarning, mbOK);
      return false;
    }
    kind = answer.FilterIndex;
    source = path;
    // Source and target part here: A1.XML chosen as dfkVYRXML is read from A1.XML and saved as
    // A1.DBD.
    target = kind == dfkVYRXML || kind == dfkVYRText ? RemoveFileExt(path) + ".DBD" : path;
    // For these kinds target is not final: FileToolOpenNewFile takes the path from
    // Global.OpenDataPath after the read, so the limits are not checked here.
    if (kind > dfkVYRText) return true;
    // Status 1 accepts the name, in the form given by checked if that is filled, and 2 ends the
    // command; on another value the dialog opens again with the refused name proposed.
    int status = 1;
    std::string checked;
    CheckDataFilePathLimits(target, 1, status, checked);
    if (status == 2) return false;
    if (status == 1) {
      if (!checked.empty()) target = checked;
      // A plain data file is read and written under the same name, so a changed target must carry
      // over to the source.
      if (kind == dfkDataFile) source = target;
      return true;
    }
    request.FileName = RemoveFileExt(NameOfPath(path));
  }
}

}  // namespace

std::string ProposeAutoFileName() {
  const std::string pattern = Trim(Global.NewFileFormat);
  if (pattern.empty() || Big5UpperCase(pattern) == "NULL") return {};
  // The question comes before BuildExportFileName, so that no number is drawn when the user says
  // no.
  if (Global.Settings.On("IsSorvanTaiwan") &&
      ShowMessageBox("要自動取檔名嗎 ?\r\n\r\n取了檔號後必須用掉，\r\n不然會產生空號。"_b5, mtConfirmation,
                     mbYes | mbNo) != mrYes)
    return {};
  return BuildExportFileName(0, Global.DefaultDataPath, pattern, Global.NewFileMode, {}, false, 0);
}

bool WriteWorkDataName(const std::string& folder, const std::string& path) {
  const std::string failure =
      datafile::WriteDataName(folder, path, Global.IEType, Global.LoadedMasterFormPath);
  if (failure.empty()) return true;
  ShowMessageBox(failure, mtInformation, mbOK);
  return false;
}

bool FileToolOpenNewFile(DataSet& rows, const std::string& customerCode) {
  std::string source, target;
  int kind = dfkDataFile;
  if (!ChooseNewFile(source, target, kind)) return false;
  if (!ConfirmDuplicateFileName(target, true)) return false;
  // A new file: the line items' computation questions are asked afresh.
  ForgetPerCartonChoices();
  // A pending edit in the listing is posted first; if that fails, the edit is dropped and the
  // command goes on.
  try {
    if (rows.State() == DataSetState::Edit || rows.State() == DataSetState::Insert) rows.Post();
  } catch (const DbError&) {
    rows.Cancel();
  }
  // The open file's unsaved work is written first; a failed write keeps it
  // open and makes nothing.
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty() && !SaveWorkFileToDBD()) return false;
  // Slot 0 may be cleared only after the save above, or the open file's unsaved work would be
  // lost.
  ClearWorkFileSlot(0);
  SetCurrentSlot(0);
  std::string customer = Trim(customerCode);
  if (customer.empty()) customer = LocalizeWording("未定"_b5);

  // While the new file is being made its registry row does not exist yet:
  // registry writes of its new-file formulas must not make one of their own.
  struct CreatingFlag {
    // The destructor takes the flag back on each return below, failed ones included; the flag
    // stays up through the registration as well.
    CreatingFlag() { Global.CreatingDataFile = true; }
    ~CreatingFlag() { Global.CreatingDataFile = false; }
  } const creating;
  if (!OpenDataFile(source, kind, true, kind > dfkVYRText ? std::string() : target, true, true)) return false;
  const std::string path = kind > dfkVYRText ? Global.OpenDataPath : target;
  const DataFilePathParts parts = SplitRegistryPath(path);
  std::vector<std::pair<std::string, std::string>> headerValues;
  // A database error here cuts the header filling short, yet the command goes on to write and
  // register the file, with the values gathered so far.
  try {
    Table entry("Entry", Global.WorkDataPath);
    entry.Open();
    WriteEntryFieldIfEmpty(entry, Global.Roles.EntryField("EY93"), customer);
    RunEntryHeadless(Global.WorkDataPath, Global.Roles.EntryField("EY93"));
    const std::pair<const char*, const char*> mirrored[] = {
        {"EY83", "BrokerBox"}, {"EY84", "BrokerID"}, {"EZ04", "TotalQTYUnit"}, {"EY27", "AppType"}};
    for (const auto& [role, column] : mirrored)
      headerValues.emplace_back(column,
                                FirstHeaderLine(ReadEntryField(entry, Global.Roles.EntryField(role))));
    StampEntryCreateInfo(entry, true);
  } catch (const DbError&) {
  }
  Global.SaveOriginTag = "FileTool.FileToolOpenNewFile1";
  if (!WriteDBDFile(Global.WorkDataPath, path, false, true, false, false, false, true)) return false;
  bool registered = false;
  try {
    Table registry("FileMgr");
    registry.Open();
    // Only a row of the current operator counts as found; without one, the second half of the
    // condition registers the file.
    registered = registry.Locate("FilePath;FileName;OPName",
                                 {Variant(parts.Folder), Variant(parts.Name), Variant(Global.OPName)},
                                 LocateOptions{.CaseInsensitive = true}) ||
                 RegisterDataFileInFileMgr(path, customer);
  } catch (const DbError&) {
    registered = false;
  }
  SetCurrentDBDFile(path);
  SetMainWorkFileInfo(customer, parts.Folder, parts.Name, Global.OPName, Global.IEType, {});
  if (const auto& recent = InstalledWorkFileHooks().RecentFileOpened) recent(path);
  if (registered) FillEmptyRowValuesFromHeader(parts.Folder, parts.Name, headerValues);
  CreateDataFileUserLock();
  // The work folder now matches the file just written, so the next New command need not save it
  // first.
  Global.WorkFileSaved = true;
  WriteWorkDataName(Global.WorkDataPath, path);
  return true;
}

RegisteredFile RegisterExistingFile(const std::string& path, const std::string& customer, bool askReload,
                                    bool takeRegistered) {
  RegisteredFile file;
  const DataFilePathParts parts = SplitRegistryPath(path);
  file.Folder = parts.Folder;
  file.Name = parts.Name;
  try {
    Query lookup(MainDatabaseName());
    // The first row found supplies the answer, and its stored spelling of folder and name replaces
    // that of path.
    OpenRowsOfFile(lookup, parts, false);
    if (!lookup.IsEmpty()) {
      file.Existed = true;
      file.Folder = lookup.FieldByName("FilePath").AsString();
      file.Name = lookup.FieldByName("FileName").AsString();
      file.Op = lookup.FieldByName("OPName").AsString();
      file.Customer = lookup.FieldByName("Customer").AsString();
      file.IEType = lookup.FieldByName("IEType").AsString();
    }
  } catch (const DbError&) {
  }
  // An existing row is kept without a question when askReload is false, and kept too when the user
  // declines; the branch below runs for a new file or after a yes.
  if (file.Existed && !(askReload && AskReloadFileMgrInfo(file.Folder, file.Name))) {
    file.Ok = true;
  } else {
    try {
      Query live(MainDatabaseName());
      OpenRowsOfFile(live, parts, true);
      if (AddFileToFileMgr(live, path, customer)) {
        // Opened again so that the query shows the row just added.
        live.Close();
        live.Open();
        if (!live.IsEmpty()) {
          std::string type;
          InstalledFileMgrHooks().UpdateFileMgrRowFromDBD(live, path, type);
          file.Ok = true;
          file.Folder = live.FieldByName("FilePath").AsString();
          file.Name = live.FieldByName("FileName").AsString();
          file.Op = live.FieldByName("OPName").AsString();
          file.Customer = live.FieldByName("Customer").AsString();
          file.IEType = type.empty() ? live.FieldByName("IEType").AsString() : type;
        } else if (Global.VYRDebugMode) {
          ShowMessageBox("找不到新加的檔案 !"_b5, mtWarning, mbOK);
        }
      } else if (Global.VYRDebugMode) {
        ShowMessageBox("新加檔案不成功 !\r\n"_b5 + path, mtWarning, mbOK);
      }
    } catch (const DbError&) {
    }
  }
  // With takeRegistered false, a row that existed before keeps its operator, and only a newly
  // added one may change hands.
  if (file.Ok && Global.Settings.On("AddFileWithUser") && file.Op != Global.OPName &&
      (takeRegistered || !file.Existed)) {
    // Op changes only when ChangeOPName succeeds, so a refused change still reports the former
    // operator.
    if (ChangeOPName(file.Folder, file.Name, file.Op)) file.Op = Global.OPName;
  }
  return file;
}

}  // namespace vyr
