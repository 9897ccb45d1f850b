/*
 * Supplies the replaceable services that a data-file save calls through, and connects the
 * data-file routines to the program's shared hooks. One hook set, built with the format's own
 * routines as defaults, is shared by installers and by the save code that looks services up. The
 * FTP and automatic export services get no default here, so callers test them before use.
 */
#include "formats/datasave/DataSaveServices.h"

#include <string>

#include "common/datafile/DataFileHooks.h"
#include "common/db/ExportDBaseFormats.h"
#include "formats/datafile/DataFileContentWriter.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/SecondaryFolders.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The header formats, then the item formats, that apply to this save each
// decide in turn: export when the format has no declaration-type filter or
// its filter holds the declaration type; the last one decides.
bool ExportFormatsDecideSave(const std::string& appType) {
  // Stays false when no format applies, so such a save is not selected for export.
  bool decision = false;
  const auto consider = [&](const TExportDBaseEntry& format) {
    if (!ExportFormatApplies(format.DBAuto, format.LoginUser, format.ExportIE, format.ExportSYS)) return;
    // Overwrites the earlier result instead of adding to it: an applying header format with an
    // empty filter gives true, but an applying item format after it whose filter lacks the type
    // turns that to false.
    decision = format.ByAppType.empty() || Big5Find(format.ByAppType, appType) != std::string::npos;
  };
  for (int i = 0; i < Global.ExportDBaseEntryCount; ++i) consider(Global.ExportDBaseEntries[i]);
  for (int i = 0; i < Global.ExportDBaseBodyCount; ++i) consider(Global.ExportDBaseBodies[i]);
  return decision;
}

// The data-file format's own routines, and the loaded export formats'
// decision, are the defaults.
DataSaveServices FormatDefaults() {
  DataSaveServices services;
  services.WriteDBDContent = [](const std::string& folder, FileHandle handle, bool headerOnly,
                                const std::string& baseName) {
    return datafile::WriteDBDContent(folder, datafile::kWriteBuffered, handle, headerOnly, -1, baseName);
  };
  services.ReadDBDFile = datafile::ReadDBDFile;
  services.MakeWorkTables = datafile::MakeWorkTables;
  services.ExportFormatsSelectSave = ExportFormatsDecideSave;
  return services;
}

}  // namespace

std::string FtpResultText(int result, const std::string& host) {
  switch (result) {
    case ftpSent: return "已傳送至 FTP ("_b5 + host + ")。"_b5;
    case ftpSendFailed: return "執行傳送檔案時失敗 !"_b5;
    case ftpLoginFailed: return "登入 [主機] 失敗 !"_b5;
    case ftpTimedOut: return "連線 [主機] 逾時 !"_b5;
    case ftpFileMissing: return "找不到要傳送的檔案 !"_b5;
    case ftpNothingToReceive: return "沒有檔案可以接收 !"_b5;
    case ftpStoppedByUser: return "由使用者中止 !"_b5;
    case ftpTransferFailed: return "檔案傳送失敗 !"_b5;
    // Also reached by the -1 that the upload code passes when no FTP sender is installed.
    default: return "FTP 發生不明的錯誤 !"_b5;
  }
}

template <>
HookSet<DataSaveServices>& HooksOf<DataSaveServices>() {
  // Built on the first call, so the defaults are in place whether an install or a lookup comes
  // first.
  static HookSet<DataSaveServices> services(FormatDefaults());
  return services;
}

const DataSaveServices& InstalledDataSaveServices() { return HooksOf<DataSaveServices>().Installed(); }

void InstallDataFileServices() {
  InstallHook(&DataFileHooks::MakeWorkTables, [](const std::string& folder, bool headerOnly, bool noBodies) {
    // Looked up on each call, so a replacement installed later takes effect; an empty service
    // reports failure.
    const auto& make = InstalledDataSaveServices().MakeWorkTables;
    return make && make(folder, headerOnly, noBodies);
  });
  InstallHook(&DataFileHooks::ReadDBDToFolder, datasave::ReadDBDToFolder);
  InstallHook(&DataFileHooks::SaveFolderToDBD, datasave::SaveFolderToDBD);
  InstallHook(&DataFileHooks::WriteDBDFile, datasave::WriteDBDFile);
}

}  // namespace vyr
