/*
 * Lets shared code call the data-file routines without depending on the code that implements them.
 * Start-up or a test installs a set of hooks, and each forwarding function looks up its own hook
 * in that one set at the time of the call. A hook that is not set makes the call return false, so
 * callers cannot tell a missing hook from a failed one.
 */
#include "common/DataFileHooks.h"

#include <utility>

namespace vyr {

namespace {

DataFileHooks& Hooks() {
  static DataFileHooks hooks;
  return hooks;
}

}  // namespace

DataFileHooks& InstalledDataFileHooks() { return Hooks(); }

// Replaces the whole set: a hook left empty in the new set is gone afterwards. To change a single
// hook, assign through InstalledDataFileHooks.
void InstallDataFileHooks(DataFileHooks hooks) { Hooks() = std::move(hooks); }

bool MakeWorkTables(const std::string& folder, bool headerOnly, bool noBodies) {
  const auto& hook = Hooks().MakeWorkTables;
  return hook && hook(folder, headerOnly, noBodies);
}

// The file comes first and the folder second, the reverse of the two saving functions below; both
// are strings, so a swap still compiles.
bool ReadDBDToFolder(const std::string& path, const std::string& folder, bool headerOnly, bool readerSwitch) {
  const auto& hook = Hooks().ReadDBDToFolder;
  return hook && hook(path, folder, headerOnly, readerSwitch);
}

bool SaveFolderToDBD(const std::string& folder, const std::string& path, bool afterSaveWork,
                     bool showFailures, bool replySave, bool noConditionExports, bool headerOnly,
                     bool interactive) {
  const auto& hook = Hooks().SaveFolderToDBD;
  return hook && hook(folder, path, afterSaveWork, showFailures, replySave, noConditionExports, headerOnly,
                      interactive);
}

bool WriteDBDFile(const std::string& folder, const std::string& path, bool afterSaveWork, bool showFailures,
                  bool replySave, bool noConditionExports, bool headerOnly, bool interactive) {
  const auto& hook = Hooks().WriteDBDFile;
  return hook && hook(folder, path, afterSaveWork, showFailures, replySave, noConditionExports, headerOnly,
                      interactive);
}

bool RegisterDBDFile(const std::string& path) {
  const auto& hook = Hooks().RegisterDBDFile;
  return hook && hook(path);
}

}  // namespace vyr
