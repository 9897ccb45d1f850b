// The line-item editor's commands that throw the edits away or leave for
// another tool, and their keys.
#include <QAction>
#include <QKeySequence>

#include <algorithm>
#include <optional>

#include "common/Global.h"
#include "common/Wording.h"
#include "common/ui/MKGrid.h"
#include "editors/body/AutoSave.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

void TEditBodyFrm::AddLeavingActions() {
  const auto add = [this](const char* name, const char* caption, auto run) {
    auto* action = new QAction(QtFromBig5(LocalizeWording(Utf8ToBig5(caption))), this);
    action->setObjectName(name);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, run);
    addAction(action);
    dataMKGrid_->addAction(action);
    return action;
  };
  QAction* abort = add("AbortAndExit", "放棄修改並離開", [this] { AbortAndExitClick(true); });
  abort->setShortcut(Global.Settings.On("F4AbortAndExit") ? QKeySequence(Qt::Key_F4)
                                                          : QKeySequence(Qt::SHIFT | Qt::Key_F4));
}

void TEditBodyFrm::AbortAndExitClick(bool fromControl) {
  PostData();
  const std::optional<std::vector<int>> taken = ChooseSlotsToAbandon(fromControl);
  if (!taken) return;
  const bool currentTaken = std::find(taken->begin(), taken->end(), Global.CurrentSlot) != taken->end();
  // From a control the editor leaves once the file it shows holds no edits;
  // otherwise the caller (a No at the save prompt) closes it.
  const bool leaving = !fromControl || currentTaken || !EditedFileChanged();
  if (!taken->empty()) {
    const bool wasOpen = tables_.IsOpen();
    CloseEditorTables();
    ReloadAbandonedSlots(*taken);
    if (wasOpen && !leaving && !LoadLayoutTables()) {
      Closing = true;
      close();
      return;
    }
  }
  ShowStatusLine();
  if (!fromControl || !leaving) return;
  ReturnToMainMenu = true;
  Closing = true;
  close();
}

}  // namespace vyr
