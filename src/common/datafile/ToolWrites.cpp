#include "common/datafile/ToolWrites.h"

#include "common/Global.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/HeaderFields.h"

namespace vyr {

ToolWriteOfOpenFile::ToolWriteOfOpenFile(const std::string& path) : path_(path) {
  for (int slot = 0; slot < kWorkFileSlotCount; ++slot) {
    if (Global.WorkFileSlots[static_cast<std::size_t>(slot)].Name.empty() ||
        !IsSlotDataFile(FolderOfPath(path), NameOfPath(path), slot))
      continue;
    workFolder_ = SlotWorkDatabase(slot);
    // A save of another workstation since the slot read the file stays one
    // for the slot's next save, whatever the tool writes over it.
    copyMatched_ = !DataFileChangedSince(workFolder_, path);
    return;
  }
}

void ToolWriteOfOpenFile::Written(const std::vector<std::pair<int, std::string>>& entries) {
  if (workFolder_.empty()) return;
  for (const auto& [entryNo, text] : entries) WriteEntryFieldIn(workFolder_, entryNo, text);
  if (copyMatched_) RememberDataFileStamp(workFolder_, path_);
}

}  // namespace vyr
