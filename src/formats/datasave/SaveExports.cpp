#include "formats/datasave/SaveExports.h"

#include "common/Global.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/MasterFormCodes.h"
#include "common/registry/FileRegistryUpdates.h"
#include "common/registry/RegistryRowLocation.h"
#include "formats/datasave/DataSaveServices.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/interaction/BusyCursor.h"

namespace vyr::datasave {

namespace {

// Copies the registry row's columns into the columns of the same name. The
// key columns keep the target's folder and name: the registry may hold the
// file under another form of its folder, and the row must be found again.
void CopyRegistryColumns(DataSet& report, const std::string& folder, const std::string& name) {
  Table registry(FileMgrTableName(), "");
  registry.Open();
  if (!LocateFileMgrRow(registry, folder, name, false)) return;
  for (int i = 0; i < registry.FieldCount(); ++i) {
    Field& source = registry.Fields(i);
    if (source.FieldName() == "FilePath" || source.FieldName() == "FileName") continue;
    Field* into = report.FindField(source.FieldName());
    if (into == nullptr) continue;
    try {
      into->SetValue(source.Value());
    } catch (const DbError&) {
      // A column of another type or width stays as it was.
    }
  }
}

}  // namespace

void UpdateFileXRep(const std::string& folder, const std::string& target, bool headerOnly) {
  const std::string targetFolder = FolderOfPath(target);
  const std::string name = RemoveFileExt(NameOfPath(target));
  try {
    if (!FindDatabase("")->TableExists("FileXRep")) return;
    Query report("");
    report.SetRequestLive(true);
    report.SetSQL("Select * from `FileXRep`");
    AddFileKeyCondition(report, targetFolder, name);
    report.Open();
    if (report.IsEmpty()) {
      report.Append();
      report.FieldByName("FilePath").SetAsString(targetFolder);
      report.FieldByName("FileName").SetAsString(name);
    } else {
      report.Edit();
    }
    try {
      CopyRegistryColumns(report, targetFolder, name);
      const auto& fill = InstalledDataSaveServices().FillRecordFromDBD;
      if (fill) fill(report, folder, headerOnly);
      report.Post();
    } catch (const DbError&) {
      report.Cancel();
    }
  } catch (const DbError&) {
    // The report table is a convenience of the user's reports.
  }
}

void RunAfterSaveExports(const std::string& folder, const std::string& target, const std::string& appType,
                         bool exportsBySwitch, bool noAutoExports, bool headerOnly) {
  bool toDatabase = false;
  bool toFileXRep = false;
  if (exportsBySwitch) {
    const FieldDefNo fi58 = GetFieldDefNo("FI58");
    const int choice = fi58.FieldNo % 100;
    if (fi58.DoIt) {
      toDatabase = choice == 1 || choice == 3;
      toFileXRep = choice == 2 || choice == 3;
    }
  } else if (!noAutoExports) {
    const auto& select = InstalledDataSaveServices().ExportFormatsSelectSave;
    toDatabase = select && select(appType);
    toFileXRep = Global.AutoSaveToDBase;
  }
  const auto& exportFile = InstalledDataSaveServices().AutoExportDataFile;
  if (toDatabase && exportFile) {
    const BusyCursor busy;
    exportFile(folder, target, headerOnly);
  }
  if (toFileXRep) UpdateFileXRep(folder, target, headerOnly);
}

}  // namespace vyr::datasave
