#include "filemgr/OpenFiles.h"

#include "common/CurrentDataFile.h"
#include "common/FileHelpers.h"
#include "common/Global.h"
#include "shell/datafile/DataFileLoading.h"

namespace vyr {

bool OpenRegisteredDataFile(const std::string& folder, const std::string& name) {
  if (!Global.WorkFileSaved && !Global.OpenDataPath.empty() && !SaveWorkFileToDBD()) return false;
  return LoadOrCreateDataFile(AddPathBackslash(folder) + name + ".DBD", false, false, false);
}

}  // namespace vyr
