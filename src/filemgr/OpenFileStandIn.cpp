#include "filemgr/OpenFileStandIn.h"

#include "platform/text/Big5.h"

namespace vyr {

OpenFileState::OpenFileState()
    : Slot(Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)]),
      Folder(Global.OpenDataFolder),
      Name(Global.OpenDataName),
      WorkData(Global.WorkDataPath),
      ReadOnly(Global.DataFileReadOnly) {}

void OpenFileState::Restore() const {
  Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)] = Slot;
  Global.OpenDataFolder = Folder;
  Global.OpenDataName = Name;
  Global.WorkDataPath = WorkData;
  Global.DataFileReadOnly = ReadOnly;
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
}

}  // namespace vyr
