/*
 * Moves blocks between the working master form and another master form file. The other file is
 * unpacked into WorkSourcePath, and the blocks are copied between that folder and WorkMainPath.
 * One of the two open functions must therefore succeed before ImportBlocks or ExportBlocks is
 * called; only an export writes the file back.
 */
#include "design/BlockTransfer.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/RoleFields.h"
#include "common/db/FieldChecks.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/text/Wording.h"
#include "design/MasterFormExchange.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The result is false in every case, so a caller can report and fail in one return statement.
bool RefuseBlockFile(const char* utf8) {
  ShowMessageBox(LocalizeWording(Utf8ToBig5(utf8)), mtError, mbOK);
  return false;
}

}  // namespace

bool OpenSourceMasterForm(const std::string& name, std::string& fullPath) {
  std::string named;
  if (!CheckFileExt(name, "DBT", named, true)) return false;
  if (!LocalFileExists(named)) return RefuseBlockFile("找不到來源的主表單檔 !");
  fullPath = ExpandFileName(named);
  PrepareSourceFolder();
  if (!ReadDBTFile(fullPath, Global.WorkSourcePath, false, true))
    return RefuseBlockFile("來源的主表單檔讀取錯誤 !");
  return true;
}

bool OpenTargetMasterForm(const std::string& name, std::string& fullPath) {
  std::string named;
  if (!CheckFileExt(name, "DBT", named, true)) return false;
  const std::string path = ExpandFileName(named);
  if (LocalFileExists(path)) {
    PrepareSourceFolder();
    if (!ReadDBTFile(path, Global.WorkSourcePath, false, true))
      return RefuseBlockFile("接收的主表單檔讀取錯誤 !");
  } else if (Big5UpperCase(NameOfPath(path)) == ".DBT") {
    // Catches a name with nothing before its extension, in upper or lower case, before offering to
    // create it.
    return RefuseBlockFile("接收的主表單檔名稱錯誤 !");
  } else {
    if (ShowMessageBox(LocalizeWording("要建立一個新主表單檔嗎 ?"_b5), mtConfirmation, mbYes | mbNo) != mrYes)
      return false;
    // A new file gets no built-in codes: only what is exported goes in.
    ClearWorkFolder(Global.WorkSourcePath);
    CreateDBTTables(Global.WorkSourcePath);
    Global.MasterFormFormatDate = Global.MasterFormFileDate;
  }
  // Set only on success, so a refusal or a No leaves the caller's path unchanged.
  fullPath = path;
  return true;
}

int ImportBlocks(const std::vector<std::string>& names) {
  return CopyBlocks(Global.WorkSourcePath, Global.WorkMainPath, names);
}

// Returns the number copied, or -1 when the save fails. With 0 copied nothing is saved, so a new
// target file does not appear on disk.
int ExportBlocks(const std::vector<std::string>& names, const std::string& targetFile) {
  const int copied = CopyBlocks(Global.WorkMainPath, Global.WorkSourcePath, names);
  if (copied > 0 && !SaveDBTFile(Global.WorkSourcePath, targetFile, true)) return -1;
  return copied;
}

}  // namespace vyr
