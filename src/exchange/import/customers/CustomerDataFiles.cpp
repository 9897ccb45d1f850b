/*
 * Holds the steps that imports of customers' files have in common. A work folder is first emptied
 * and given new tables, and only then can the formulas run on its header rows. A name taken from
 * the customer's file is checked before it becomes part of a path, and a written data file then
 * gets its registry row. Failures come back as false, so an import can collect the paths in lists
 * and hand them to the report at the end.
 */
#include "exchange/import/customers/CustomerDataFiles.h"

#include <filesystem>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/registry/RegistryRowLocation.h"
#include "common/text/Wording.h"
#include "formats/datafile/WorkTables.h"
#include "formats/exchange/ExchangeImport.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/Clock.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr::exchange {

using namespace literals;

bool CheckImportedFileName(const std::string& name) {
  // The lone dot needs its own test because the search for ".." does not catch it. That search
  // also refuses dots inside a name, such as "A..B".
  bool allowed = !name.empty() && name != "." && name.find("..") == std::string::npos;
  // Bytes below 0x80 only: a Chinese character's trail byte may be any of them.
  for (std::size_t i = 0; allowed && i < name.size(); i += std::max<std::size_t>(1, Big5CharSize(name, i))) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    // A lead byte passes, and the loop step then jumps over its trail byte. The step is at least
    // 1, so the loop moves on even at a broken character.
    if (c >= 0x80) continue;
    allowed =
        c >= 0x20 && std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) == std::string_view::npos;
  }
  if (!allowed)
    ShowMessageBox(LocalizeWording("資料檔名稱錯誤，不能轉入 !"_b5) + "\r\n" + name, mtWarning, mbOK);
  return allowed;
}

bool StartImportWorkFolder(const std::string& folder) {
  // An empty path must stop here, before the clearing below is run on it.
  if (folder.empty()) return false;
  std::filesystem::create_directories(ToFsPath(folder));
  ClearWorkFolder(folder);
  return datafile::MakeWorkTables(folder, false, false);
}

void RunNewFileFormulas(const std::string& folder) {
  // With no hook installed the new file simply keeps its header rows as they are.
  if (const auto& formulas = InstalledExchangeImportHooks().RunEntryFormulars) formulas("I", folder);
}

bool RegisterExportDataFile(const ImportedFileRow& row) {
  try {
    Table fileMgr("FileMgr");
    fileMgr.Open();
    // The row is looked up by folder, name and operator, so importing the same file again updates
    // its row and adds no second one.
    if (LocateFileMgrRowOfUser(fileMgr, row.Folder, row.Name, Global.OPName))
      fileMgr.Edit();
    else
      fileMgr.Append();
    fileMgr.FieldByName("FilePath").SetAsString(row.Folder);
    fileMgr.FieldByName("FileName").SetAsString(row.Name);
    fileMgr.FieldByName("OPName").SetAsString(Global.OPName);
    fileMgr.FieldByName("IEType").SetAsString("E");
    fileMgr.FieldByName("Customer").SetAsString(row.Customer);
    if (row.SetAppDate) {
      if (row.AppDate > 0)
        fileMgr.FieldByName("AppDate").SetAsDateTime(row.AppDate);
      else
        fileMgr.FieldByName("AppDate").Clear();
    }
    fileMgr.FieldByName("CreateDate").SetAsDateTime(Today());
    // The SeaAir column is optional: a FileMgr table without it is still accepted.
    if (Field* seaAir = fileMgr.FindField("SeaAir")) seaAir->SetAsString(Global.AirEdition ? "A" : "S");
    fileMgr.Post();
    return true;
  } catch (const DbError&) {
    return false;
  }
}

std::string CustomerImportReport(const std::string& unsavedHeading, const std::vector<std::string>& unsaved,
                                 const std::vector<std::string>& unregistered,
                                 const std::vector<std::string>& replaced) {
  std::string text;
  // When only unregistered has paths, neither branch runs and text stays empty, so the next block
  // starts without blank lines.
  if (unsaved.empty() && unregistered.empty()) {
    text = LocalizeWording("匯入完成"_b5);
  } else if (!unsaved.empty()) {
    text = LocalizeWording(unsavedHeading);
    for (const std::string& path : unsaved) text += "\r\n" + path;
  }
  if (!unregistered.empty()) {
    if (!text.empty()) text += "\r\n\r\n";
    text += LocalizeWording("下列資料檔已儲存，但無法登錄到檔案管理："_b5);
    for (const std::string& path : unregistered) text += "\r\n" + path;
  }
  // By now text holds the completion line or a list, so the separator needs no test.
  if (!replaced.empty()) {
    text += "\r\n\r\n" + LocalizeWording("下列資料含有中文碼沒有的字元，已用 ? 代替："_b5);
    for (const std::string& value : replaced) text += "\r\n" + value;
  }
  return text;
}

}  // namespace vyr::exchange
