/*
 * Splits one shipment file into data files by sending a single work folder through the same cycle
 * for each delivery note: new tables, formulas, the installed reader, name check, save and
 * registry row. How many notes there are is known only from the reader, so the first pass sets the
 * limit of the loop. Trouble with a single note is put in a list and the loop goes on, while
 * missing work tables or an unreadable file end it. The chosen paths are kept in the system
 * settings for the next run.
 */
#include "exchange/import/customers/PlenImport.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/HeaderFields.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathOptions.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "exchange/import/customers/CustomerDataFiles.h"
#include "formats/datasave/SecondaryFolders.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
template <>
HookSet<exchange::CustomerImportHooks>& HooksOf<exchange::CustomerImportHooks>() {
  // Being local to the function, the set is created at the first call and does not depend on the
  // order in which source files are initialised.
  static HookSet<exchange::CustomerImportHooks> hooks;
  return hooks;
}
}  // namespace vyr

namespace vyr::exchange {

using namespace literals;

const CustomerImportHooks& InstalledCustomerImportHooks() {
  return HooksOf<CustomerImportHooks>().Installed();
}

PlenSettings LoadPlenSettings() {
  // Both paths fall back to the user's folder. The import stores only the folder of the XML file,
  // so XmlFile can hold a folder until a file is chosen.
  PlenSettings settings{UserFilesFolder(), UserFilesFolder()};
  const std::string source = ReadSystemINI("System", "Plen5203DataSrcPath");
  const std::string target = ReadSystemINI("System", "Plen5203ObjDBDPath");
  if (!source.empty()) settings.XmlFile = source;
  if (!target.empty()) settings.DataFolder = target;
  return settings;
}

int ImportPlenFile(PlenSettings& settings) {
  // Changes the caller's settings as well. The closing backslash is needed because the note number
  // is appended directly below.
  settings.DataFolder = AddPathBackslash(settings.DataFolder);
  if (!LocalFileExists(settings.XmlFile)) {
    ShowMessageBox(LocalizeWording("找不到原始 XML 檔 !"_b5) + "\r\n" + settings.XmlFile, mtWarning, mbOK);
    return -1;
  }
  if (!FolderExists(settings.DataFolder)) {
    ShowMessageBox(LocalizeWording("找不到 DBD 資料夾 !"_b5) + "\r\n" + settings.DataFolder, mtWarning, mbOK);
    return -1;
  }
  const auto& read = InstalledCustomerImportHooks().ReadShipmentDeliveryNote;
  const std::string source = AddPathBackslash(Global.WorkSourcePath);
  int written = 0;
  // Starts at 1 so that the first pass runs at all; a file with three notes then raises it to 3.
  int count = 1;
  std::vector<std::string> unsaved, replaced, unregistered;
  for (int index = 1; index <= count; ++index) {
    if (!StartImportWorkFolder(source)) {
      ShowMessageBox(LocalizeWording("無法建立工作資料表，匯入中止 !"_b5), mtWarning, mbOK);
      break;
    }
    // The formulas come before the reader, so the values from the XML file are written after them.
    RunNewFileFormulas(source);
    DeliveryNoteReading reading;
    // Without an installed reader ok is false, and the file is treated as one that cannot be read.
    const bool ok = read && read(source, settings.XmlFile, index, reading);
    // A file that cannot be read, or lists no delivery notes, says so once
    // and ends the loop instead of reading the same note again and again.
    if (!ok || reading.Count < 1) {
      ClearWorkFolder(source);
      std::string text = LocalizeWording("XML 檔無法讀取或沒有交貨單資料 (DNInfos)，匯入中止 !"_b5) + "\r\n" +
                         settings.XmlFile;
      if (!reading.Error.empty()) text += "\r\n" + reading.Error;
      ShowMessageBox(text, mtWarning, mbOK);
      break;
    }
    count = reading.Count;
    // The check has already told the user, so only this note is skipped.
    if (!CheckImportedFileName(reading.Number)) {
      ClearWorkFolder(source);
      continue;
    }
    const std::string path = settings.DataFolder + reading.Number + ".DBD";
    Global.SaveOriginTag = "PlenINV.OkBtnClick";
    const bool saved = datasave::SaveFolderToDBD(source, path, false, true, false, true, false, false);
    // Must be read before the folder is cleared on the next line, since the registry row needs it.
    const std::string customer = ReadEntryFieldIn(source, 13090);
    ClearWorkFolder(source);
    // Noted before the result of saving is looked at, so the report also names replaced values of
    // notes that could not be saved.
    for (const std::string& value : reading.ReplacedValues) replaced.push_back(reading.Number + " " + value);
    if (!saved) {
      unsaved.push_back(path);
      continue;
    }
    if (!RegisterExportDataFile({settings.DataFolder, reading.Number, customer}))
      unregistered.push_back(path);
    // A file that could not be registered counts too, because its data file has been saved.
    ++written;
  }
  WriteSystemINI("System", "Plen5203DataSrcPath", FolderOfPath(settings.XmlFile), false);
  WriteSystemINI("System", "Plen5203ObjDBDPath", settings.DataFolder, false);
  ShowMessageBox(PlenImportReport(unsaved, replaced, unregistered),
                 unsaved.empty() && unregistered.empty() ? mtInformation : mtWarning, mbOK);
  return written;
}

std::string PlenImportReport(const std::vector<std::string>& unsaved,
                             const std::vector<std::string>& replaced,
                             const std::vector<std::string>& unregistered) {
  // The common report takes the unregistered files before the replaced values, the other way round
  // from this function's own parameters. All are lists of strings, so the compiler would not
  // notice a mix-up.
  return CustomerImportReport("下列交貨單的資料檔無法儲存，沒有匯入："_b5, unsaved, unregistered, replaced);
}

}  // namespace vyr::exchange
