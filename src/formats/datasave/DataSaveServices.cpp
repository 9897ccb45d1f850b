#include "formats/datasave/DataSaveServices.h"

#include <string>
#include <utility>

#include "common/DataFileHooks.h"
#include "common/ExportDBaseFormats.h"
#include "formats/datafile/DataFileContentWriter.h"
#include "formats/datafile/DataFileReader.h"
#include "formats/datafile/WorkTables.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/SecondaryFolders.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// The header formats, then the item formats, that apply to this save each
// decide in turn: export when the format has no declaration-type filter or
// its filter holds the declaration type; the last one decides.
bool ExportFormatsDecideSave(const std::string& appType) {
  bool decision = false;
  const auto consider = [&](const TExportDBaseEntry& format) {
    if (!ExportFormatApplies(format.DBAuto, format.LoginUser, format.ExportIE, format.ExportSYS)) return;
    decision = format.ByAppType.empty() || Big5Find(format.ByAppType, appType) != std::string::npos;
  };
  for (int i = 0; i < Global.ExportDBaseEntryCount; ++i) consider(Global.ExportDBaseEntries[i]);
  for (int i = 0; i < Global.ExportDBaseBodyCount; ++i) consider(Global.ExportDBaseBodies[i]);
  return decision;
}

// The data-file format's own routines stand in for members left empty.
void FillFormatDefaults(DataSaveServices& services) {
  if (!services.WriteDBDContent)
    services.WriteDBDContent = [](const std::string& folder, FileHandle handle, bool headerOnly,
                                  const std::string& baseName) {
      return datafile::WriteDBDContent(folder, datafile::kWriteBuffered, handle, headerOnly, -1, baseName);
    };
  if (!services.ReadDBDFile) services.ReadDBDFile = datafile::ReadDBDFile;
  if (!services.MakeWorkTables) services.MakeWorkTables = datafile::MakeWorkTables;
  if (!services.ExportFormatsSelectSave) services.ExportFormatsSelectSave = ExportFormatsDecideSave;
}

DataSaveServices& Services() {
  static DataSaveServices services = [] {
    DataSaveServices defaults;
    FillFormatDefaults(defaults);
    return defaults;
  }();
  return services;
}

}  // namespace

DataSaveServices& InstalledDataSaveServices() { return Services(); }

void InstallDataSaveServices(DataSaveServices services) {
  FillFormatDefaults(services);
  Services() = std::move(services);
}

void InstallDataFileServices() {
  DataFileHooks hooks = InstalledDataFileHooks();
  hooks.MakeWorkTables = [](const std::string& folder, bool headerOnly, bool noBodies) {
    const auto& make = InstalledDataSaveServices().MakeWorkTables;
    return make && make(folder, headerOnly, noBodies);
  };
  hooks.ReadDBDToFolder = datasave::ReadDBDToFolder;
  hooks.SaveFolderToDBD = datasave::SaveFolderToDBD;
  hooks.WriteDBDFile = datasave::WriteDBDFile;
  InstallDataFileHooks(std::move(hooks));
}

}  // namespace vyr
