#include "filemgr/OpenFiles.h"

#include "common/CurrentDataFile.h"
#include "common/DataFilePaths.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/ReadOnlyPrompts.h"
#include "common/WorkFileSlots.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/datafile/DataFileLoading.h"

namespace vyr {

using namespace literals;

namespace {

std::string ImportExportWord(const std::string& type) {
  if (type == "I") return "進口"_b5;
  if (type == "E") return "出口"_b5;
  if (type == "T") return "轉運"_b5;
  return "快遞"_b5;
}

bool TypeFitsCurrentWork(const std::string& type) {
  if (Global.IEType == "I") return type == "I" || type == "Y" || type == "T";
  return type == "E" || type == "X";
}

// Writes the row's import/export type; a row that refuses stays as it was.
void SetRowIEType(DataSet& row, const std::string& type) {
  try {
    row.Edit();
    row.FieldByName("IEType").SetAsString(type);
    row.Post();
  } catch (const DbError&) {
    row.Cancel();
  }
}

}  // namespace

bool OpenRegisteredDataFile(const std::string& folder, const std::string& name) {
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty() && !SaveWorkFileToDBD()) return false;
  return LoadOrCreateDataFile(DBDFilePathOf(AddPathBackslash(folder), name), false, false, false);
}

bool OpenFileMgrDataFile(DataSet& row) {
  const std::string folder = row.FieldByName("FilePath").AsString();
  const std::string name = row.FieldByName("FileName").AsString();
  const std::string path = DBDFilePathOf(AddPathBackslash(folder), name);
  bool exists = false;
  if (WarnReadOnlyDataFile(path, false, exists)) return false;

  std::string type = Trim(row.FieldByName("IEType").AsString());
  bool retype = false;
  if (type.empty()) {
    SetRowIEType(row, Global.IEType);
    type = Global.IEType;
  } else if (!TypeFitsCurrentWork(type)) {
    const std::string mode = Global.IEType == "I" ? "進口"_b5 : "出口"_b5;
    if (ShowMessageBox("您確定要在"_b5 + " [" + mode + "] " + "的狀態下，"_b5 + "\r\n" + "載入"_b5 + " [" +
                           ImportExportWord(type) + "] " + "的資料檔嗎 ?"_b5,
                       mtConfirmation, mbYes | mbNo) != mrYes)
      return false;
    retype = true;
  }
  if (!LocalFileExists(path)) {
    ShowMessageBox("[" + path + "] 這個檔案不存在 !"_b5, mtError, mbOK);
    return false;
  }
  Global.CurrentSlot = 0;
  if (!OpenRegisteredDataFile(folder, name)) return false;
  SetMainWorkFileInfo(row.FieldByName("Customer").AsString(), folder, RemoveDBDExt(NameOfPath(path)),
                      row.FieldByName("OPName").AsString(), retype ? Global.IEType : type,
                      row.FieldByName("Note").AsString());
  if (retype) SetRowIEType(row, Global.IEType);
  Global.DataIEType = retype ? Global.IEType : type;
  return true;
}

}  // namespace vyr
