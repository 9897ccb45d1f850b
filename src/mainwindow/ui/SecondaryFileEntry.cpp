// The main window's entry of the secondary data files: the window of the
// work-file slots, after which the chosen slot's file is the current one.
#include "common/Global.h"
#include "common/datafile/DataFileLocks.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/SlotSwitch.h"
#include "mainwindow/ui/VYRFrm.h"
#include "session/workfiles/DataFileLabels.h"

namespace vyr {

void TVYRFrm::Open2ndFileClick() {
  if (!RequireMasterForm(true) || !RequireDataFile(true)) return;
  const auto& choose = InstalledBodyToolHooks().ChooseWorkFileSlot;
  if (!choose) return;
  const int slot = choose();
  if (slot < 0 || !MakeSlotCurrent(slot)) return;
  CreateDataFileUserLock();
  Run([slot](MainWindowState& state) {
    state.DataNameLabel = Global.WorkFileSlots[static_cast<std::size_t>(slot)].Name;
    ShowDataFileState(state);
  });
}

}  // namespace vyr
