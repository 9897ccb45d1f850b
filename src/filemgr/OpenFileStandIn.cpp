#include "filemgr/OpenFileStandIn.h"

#include <cstddef>

#include "platform/text/Big5.h"

namespace vyr {

KeptOpenFileState::KeptOpenFileState()
    : slot_(Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)]),
      folder_(Global.OpenDataFolder),
      name_(Global.OpenDataName),
      workData_(Global.WorkDataPath),
      readOnly_(Global.DataFileReadOnly) {}

void KeptOpenFileState::Restore() const {
  Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)] = slot_;
  Global.OpenDataFolder = folder_;
  Global.OpenDataName = name_;
  Global.WorkDataPath = workData_;
  Global.DataFileReadOnly = readOnly_;
}

bool IsOpenDataFileRow(const std::string& folder, const std::string& name) {
  const std::string& open = Global.OpenDataName;
  const std::string openBase = open.size() >= 4 && Big5SameText(open.substr(open.size() - 4), ".DBD")
                                   ? open.substr(0, open.size() - 4)
                                   : open;
  return !open.empty() && Big5SameText(folder, Global.OpenDataFolder) && Big5SameText(name, openBase);
}

void StandInForOpenFile(const std::string& folder, const std::string& name) {
  TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  slot.ReadOnlySetting = false;
  slot.Modified = false;
  slot.Folder = folder;
  slot.Name = name;
  slot.WorkFolder = Global.WorkDataPath;
  Global.OpenDataFolder = folder;
  Global.OpenDataName = name + ".DBD";
  // The command writes the file it stands in with, whatever held the open
  // one (a read-only mark, data sent by EDI, a lock); those come back with
  // the open file's options.
  Global.DataFileReadOnly = false;
  Global.LockedByEDI = false;
  Global.LockedByUser = false;
}

}  // namespace vyr
