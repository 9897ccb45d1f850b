#include "session/datafile/DataFileLoading.h"

#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/FileHelpers.h"
#include "common/system/NetworkPaths.h"
#include "formats/datafile/DataFileFormat.h"
#include "formats/datasave/DataFilePeek.h"
#include "formats/datasave/DataSaveServices.h"
#include "formats/datasave/ReadOnlyMarks.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool MakeMainWorkTables() {
  const auto& make = InstalledDataSaveServices().MakeWorkTables;
  return make && make(Global.WorkDataPath, false, false);
}

// The reader has shown its own message for a file that is no data file, a
// multi-body file or a declined Unicode file.
bool ReaderExplained(const std::string& path) {
  if (Global.MultiBodyFileRefused || Global.UnicodeFileDeclined) return true;
  const std::string signature = datasave::ReadDataFileSignature(path);
  return signature != datafile::kDataSignature && signature != datafile::kUtf8DataSignature;
}

// How an open ends: stopped before anything changed (the file open before
// stays open), failed after the work tables were touched (no file open), or
// with the tables ready.
enum class LoadResult { Stopped, Failed, Ready };

LoadResult LoadExistingFile(const std::string& path) {
  CloseSharedTables();
  int answer = mrCancel;
  if (AskReadOnlyDataFileMode(path, answer) && answer == mrCancel) return LoadResult::Stopped;
  // Answer 1 is the read-write button, or the open data file itself.
  const bool readWrite = answer == mrOk;
  if (!MakeMainWorkTables()) return LoadResult::Failed;
  ReleaseDataFileUserLock();
  const auto& reader = InstalledDataSaveServices().ReadDBDFile;
  const bool read = reader && reader(path, Global.WorkDataPath, false, false);
  if (!read) {
    if (ReaderExplained(path)) return LoadResult::Failed;
    const std::string question = "資料檔 ["_b5 + path + "]\r\n" +
                                 "讀取這個檔案時發生錯誤，產生資料不全的情形。"_b5 + "\r\n\r\n" +
                                 "要強迫進入編輯，請按 [是]、否則按 [否]。"_b5;
    if (ShowMessageBox(question, mtInformation, mbYes | mbNo) != mrYes) return LoadResult::Failed;
  }
  if (read && readWrite && Global.DataFileReadOnly) {
    datasave::ClearReadOnlyMark(path);
    Global.DataFileReadOnly = false;
  }
  return LoadResult::Ready;
}

LoadResult StartNewFile(bool confirmed, bool autoCreate) {
  if (const auto& rearm = InstalledDataFileLoadingHooks().RearmItemEditorReminders) rearm();
  if (!confirmed && !autoCreate &&
      ShowMessageBox("確定要建立新的資料檔嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return LoadResult::Stopped;
  CloseSharedTables();
  Global.LockedByEDI = false;
  Global.LockedByUser = false;
  Global.UseOneBigBMark = false;
  Global.DataLoginUser = Global.OPName;
  Global.BigBPrintUnderline = Global.DefaultBigBPrintUnderline;
  Global.PrintUnderLine = Global.DefaultPrintUnderLine;
  Global.UnderLineKeepPos = Global.DefaultUnderLineKeepPos;
  Global.DataTables.clear();
  if (!Global.LoadedMasterFormPath.empty()) Global.DataTables.push_back(Global.LoadedMasterFormPath);
  Global.DataCountryCode = Global.LocaleCountryCode;
  if (!Global.ChosenIEType.empty())
    Global.DataIEType = Global.ChosenIEType;
  else if (Global.DataIEType.empty())
    Global.DataIEType = Global.IEType;
  if (!Global.LastLoadedName.empty()) {
    ClearWorkFolder(Global.WorkDataPath);
    Global.LastLoadedName.clear();
  }
  return MakeMainWorkTables() ? LoadResult::Ready : LoadResult::Failed;
}

}  // namespace

template <>
HookSet<DataFileLoadingHooks>& HooksOf<DataFileLoadingHooks>() {
  static HookSet<DataFileLoadingHooks> hooks;
  return hooks;
}
const DataFileLoadingHooks& InstalledDataFileLoadingHooks() {
  return HooksOf<DataFileLoadingHooks>().Installed();
}

bool LoadOrCreateDataFile(const std::string& path, bool confirmed, bool autoCreate, bool runNewFileFormulas) {
  bool exists = false;
  if (WarnReadOnlyDataFile(path, true, exists)) return false;
  // A new file's name is noted as it is now, before the new file is set up:
  // a file another workstation saves under it meanwhile is then theirs, and
  // this one's first save is told rather than let overwrite it.
  const std::string newFilePath = FolderOfPath(path) + RemoveDBDExt(NameOfPath(path)) + ".DBD";
  const std::optional<DataFileStamp> seenBeforeStart =
      exists || newFilePath == path ? std::nullopt : StampOfFile(newFilePath);
  const LoadResult result = exists ? LoadExistingFile(path) : StartNewFile(confirmed, autoCreate);
  if (result == LoadResult::Stopped) return false;
  const bool ready = result == LoadResult::Ready;
  std::string name;
  if (ready) {
    ReleaseDataFileUserLock();
    // An existing file keeps its own name; a new one carries ".DBD" once.
    name = RemoveDBDExt(NameOfPath(path));
    std::string fullPath = exists ? path : newFilePath;
    if (Global.DatabaseIsUNC || Global.DatabaseMode == 1) fullPath = ToUNCFileName(fullPath);
    SetCurrentDBDFile(fullPath);
    if (!exists && seenBeforeStart) RememberDataFileStamp(Global.WorkDataPath, fullPath, *seenBeforeStart);
    if (!exists && !seenBeforeStart) RememberDataFileMissing(Global.WorkDataPath, fullPath);
    // The sum asks its inspection-mode questions once per opened file.
    Global.GoodsTaxInspectionAsked = Global.SpecialTaxInspectionAsked = false;
    if (Global.DefaultDataPath.empty()) Global.DefaultDataPath = Global.OpenDataFolder;
    CreateDataFileUserLock();
  } else {
    ClearCurrentDBDFile();
  }
  Global.LastLoadedName = name;
  if (ready && !exists && runNewFileFormulas)
    if (const auto& run = InstalledDataFileLoadingHooks().RunEntryFormulars)
      run("I", "", false, Global.WorkDataPath);
  return ready;
}

}  // namespace vyr
