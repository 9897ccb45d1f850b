#include "editors/entry/dialogs/ui/DeclarationDialogForms.h"

#include <QApplication>

#include "common/HookSet.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/EditorTables.h"
#include "editors/entry/EntryWindows.h"
#include "editors/entry/dialogs/ui/ExtraValueFrm.h"
#include "editors/entry/dialogs/ui/SetCurrencyFrm.h"
#include "shell/declparams/DeclParamHooks.h"

namespace vyr {

void InstallDeclarationDialogForms() {
  // A currency picked is a change of the data file the line-item editor
  // must save.
  InstallHook(&BodyToolHooks::OpenRateDatabase, [] {
    if (RunSetCurrencyForm(QApplication::activeWindow())) MarkWorkFileChanged();
  });
  InstallHook(&DeclParamHooks::ExtraValueDialog, [](const std::vector<std::string>& lines, int decimalsMode) {
    std::vector<std::string> edited = lines;
    return RunExtraValueForm(edited, decimalsMode, false) == kWindowOk;
  });
}

}  // namespace vyr
