/*
 * Carries out menu commands for the data file in the current slot and starts the writing pad. The
 * file commands first call RequireDataFile and stop when it refuses. The lock command saves the
 * work file and undoes its change on failure, while the exports hand the slot's folder and name,
 * or a chosen path, to the export functions and show their result. Global.Settings and the System
 * section keep the item-text folder for the next time.
 */
#include "mainwindow/MainToolCommands.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/HookSet.h"
#include "common/MessageBox.h"
#include "common/SaveDialog.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/system/ExternalPrograms.h"
#include "common/system/SettingsFiles.h"
#include "common/text/Wording.h"
#include "exchange/export/OpenFileExports.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "print/printing/PrintingHooks.h"
#include "session/workfiles/DataFileLabels.h"
#include "session/workfiles/MasterForms.h"

namespace vyr {

using namespace vyr::literals;

namespace {

// Result.File is shown only on success; on failure Error gives the reason in its place.
void ReportExport(const OpenFileExportResult& result) {
  if (result.Ok)
    ShowMessageBox(result.File + "\r\n" + "匯出成功。"_b5, mtInformation, mbOK);
  else
    ShowMessageBox("匯出失敗 !"_b5 + "\r\n" + result.Error, mtError, mbOK);
}

}  // namespace

bool ToggleDataFileLock(MainWindowState& state, bool edi) {
  // Without an open data file there is nothing to lock: the work folder
  // would be saved over whatever path is current.
  if (!RequireDataFile(state, true)) return false;
  // A reference, so that one path serves both locks and the undo below changes the same flag.
  bool& lock = edi ? Global.LockedByEDI : Global.LockedByUser;
  lock = !lock;
  if (!SaveWorkFileToDBD()) {
    // Puts the flag back to match the file: a lock going from false to true returns to false. The
    // menus are refreshed on this path as well.
    lock = !lock;
    UpdateLockMenus(state);
    return false;
  }
  UpdateLockMenus(state);
  return true;
}

void RunSavedDataFileExport(MainWindowState& state, bool xml) {
  if (!RequireDataFile(state, true)) return;
  // The slot is read only after the check above has found an open data file.
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  ReportExport(xml ? ExportSavedVYRXML(slot.Folder, slot.Name) : ExportSavedVYRText(slot.Folder, slot.Name));
}

void RunItemTextExport(MainWindowState& state) {
  if (!RequireDataFile(state, true)) return;
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  SaveDialogRequest request;
  request.Filter = LocalizeWording("文字檔 [*.TXT]|*.TXT|所有檔案 [*.*]|*.*"_b5);
  request.InitialFolder = Global.Settings.Text("N1717DataPath");
  request.FileName = slot.Name + ".TXT";
  request.PromptOverwrite = true;
  std::string file = ShowSaveDialog(request);
  // An empty name means no file was chosen; nothing is written and the remembered folder stays.
  if (file.empty()) return;
  // The extension is added only when the name has none: "A1" becomes "A1.TXT", while "A1.DAT"
  // stays. Comparing the name alone keeps a dot in a folder from counting.
  if (RemoveFileExt(NameOfPath(file)) == NameOfPath(file)) file += ".TXT";
  const std::string folder = FolderOfPath(file);
  // Kept both in memory and in the settings file, so the next dialog starts there at once. This
  // happens before the export, so a failed one still remembers the folder.
  Global.Settings.Texts["N1717DataPath"] = folder;
  WriteSystemINI("System", "N1717DataPath", folder);
  const OpenFileExportResult result = ExportItemTextFile(file);
  if (!result.Ok) {
    ReportExport(result);
    return;
  }
  const auto& mail = HooksOf<PrintingHooks>().Installed().MailOutputFiles;
  // With the mail hook installed it takes over the written file, and no success message is shown
  // here.
  if (mail) {
    mail({file});
    return;
  }
  ShowMessageBox(
      file + "\r\n" + "匯出成功。"_b5 + "\r\n\r\n" + "以電子郵件或 FTP 傳送的功能尚未提供，檔案已保留。"_b5,
      mtInformation, mbOK);
}

bool OpenWritingPad() {
  const std::string editor = Trim(ReadSystemINI("System", "WordPadProgram"));
  if (!editor.empty()) {
    // A configured editor that fails to start leads to the warning, not to the note file.
    if (RunProgram(editor, {}, false).Started) return true;
  } else {
    const std::string folder = AddPathBackslash(UserDataFolder());
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder), error);
    const std::string note = folder + "VYRNote.TXT";
    // Created only when missing, so that notes written earlier are kept.
    if (!LocalFileExists(note)) WriteFileAtomically(note, "");
    if (OpenWithDesktop(note)) return true;
  }
  ShowMessageBox("無法啟動文書編輯程式 "_b5 + (editor.empty() ? std::string("xdg-open") : editor) + " !",
                 mtWarning, mbOK);
  return false;
}

}  // namespace vyr
