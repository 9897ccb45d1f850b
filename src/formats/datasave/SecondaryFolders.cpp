#include "formats/datasave/SecondaryFolders.h"

#include "common/Global.h"
#include "formats/datasave/DataFileOptions.h"
#include "formats/datasave/DataFileSave.h"
#include "formats/datasave/DataSaveServices.h"

namespace vyr::datasave {

namespace {

// Puts the open data file's options back when the work is done, whatever
// way it ends.
class KeptOptions {
 public:
  KeptOptions() : options_(CurrentDataFileOptions()), utf8_(Global.DataFileIsUTF8) {}
  ~KeptOptions() {
    ApplyDataFileOptions(options_);
    Global.DataFileIsUTF8 = utf8_;
  }
  KeptOptions(const KeptOptions&) = delete;
  KeptOptions& operator=(const KeptOptions&) = delete;

 private:
  DataFileOptions options_;
  bool utf8_;
};

}  // namespace

bool ReadDBDToFolder(const std::string& path, const std::string& folder, bool headerOnly, bool createBodies) {
  KeptOptions kept;
  const auto& reader = InstalledDataSaveServices().ReadDBDFile;
  const bool read = reader && reader(path, folder, headerOnly, createBodies);
  // The options file is a convenience of the secondary folder: a folder that
  // cannot take it is saved later with the open file's options.
  WriteEntryParamFile(folder, CurrentDataFileOptions());
  Global.SecondaryDataIEType = Global.DataIEType;
  Global.SecondaryLockedByEDI = Global.LockedByEDI;
  return read;
}

bool SaveFolderToDBD(const std::string& folder, const std::string& target, bool runHooks, bool showFailures,
                     bool exportsBySwitch, bool noAutoExports, bool headerOnly, bool askReleased) {
  KeptOptions kept;
  DataFileOptions options;
  if (LoadEntryParamFile(folder, options)) ApplyDataFileOptions(options);
  return WriteDBDFile(folder, target, runHooks, showFailures, exportsBySwitch, noAutoExports, headerOnly,
                      askReleased);
}

}  // namespace vyr::datasave
