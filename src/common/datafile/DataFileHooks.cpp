/*
 * Forwards the shared data-file calls to whatever the reader, writer and file manager subsystems
 * have installed. One hook set lives behind HooksOf, and each wrapper looks its member up again on
 * every call, so a hook need only be in place before the call that uses it. A false result does
 * not tell a missing hook from one that ran and failed.
 */
#include "common/datafile/DataFileHooks.h"

namespace vyr {

template <>
HookSet<DataFileHooks>& HooksOf<DataFileHooks>() {
  // Built on first use, so code installing hooks during static initialization cannot reach it
  // before it exists.
  static HookSet<DataFileHooks> hooks;
  return hooks;
}

const DataFileHooks& InstalledDataFileHooks() { return HooksOf<DataFileHooks>().Installed(); }

bool MakeWorkTables(const std::string& folder, bool headerOnly, bool noBodies) {
  const auto& hook = InstalledDataFileHooks().MakeWorkTables;
  // The test comes first because calling an empty std::function throws std::bad_function_call.
  return hook && hook(folder, headerOnly, noBodies);
}

bool ReadDBDToFolder(const std::string& path, const std::string& folder, bool headerOnly, bool readerSwitch) {
  const auto& hook = InstalledDataFileHooks().ReadDBDToFolder;
  return hook && hook(path, folder, headerOnly, readerSwitch);
}

bool SaveFolderToDBD(const std::string& folder, const std::string& path, bool afterSaveWork,
                     bool showFailures, bool replySave, bool noConditionExports, bool headerOnly,
                     bool interactive) {
  const auto& hook = InstalledDataFileHooks().SaveFolderToDBD;
  return hook && hook(folder, path, afterSaveWork, showFailures, replySave, noConditionExports, headerOnly,
                      interactive);
}

bool WriteDBDFile(const std::string& folder, const std::string& path, bool afterSaveWork, bool showFailures,
                  bool replySave, bool noConditionExports, bool headerOnly, bool interactive) {
  // Takes the same argument list as SaveFolderToDBD; the compiler would not notice two of the six
  // flags swapped.
  const auto& hook = InstalledDataFileHooks().WriteDBDFile;
  return hook && hook(folder, path, afterSaveWork, showFailures, replySave, noConditionExports, headerOnly,
                      interactive);
}

bool RegisterDBDFile(const std::string& path) {
  const auto& hook = InstalledDataFileHooks().RegisterDBDFile;
  return hook && hook(path);
}

bool ReloadChangedDataFile(const std::string& path) {
  const auto& hook = InstalledDataFileHooks().ReloadChangedDataFile;
  return hook && hook(path);
}

bool SaveChangedDataFileAs(const std::string& path) {
  const auto& hook = InstalledDataFileHooks().SaveChangedDataFileAs;
  return hook && hook(path);
}

}  // namespace vyr
