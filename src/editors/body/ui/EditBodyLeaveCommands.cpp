// The line-item editor's commands that throw the edits away or leave for
// another tool, and their keys.
#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QTableWidget>

#include <algorithm>
#include <optional>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/HeaderFields.h"
#include "common/datafile/RoleFields.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/MKGrid.h"
#include "common/search/SearchResults.h"
#include "common/text/Wording.h"
#include "editors/body/AutoSave.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/formula/sum/SumHeader.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"
#include "shell/declparams/ui/SetImportExportFrm.h"

namespace vyr {

namespace {

// The help page of the line-item editor.
constexpr int kEditBodyHelpPage = 2012;

}  // namespace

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
  add("DoParameter", "報單資料參數", [this] { DoParameterClick(); })->setShortcut(QKeySequence(Qt::Key_F3));
  const BodyToolHooks& hooks = InstalledBodyToolHooks();
  add("DoHelp", "操作說明", [this] { DoHelpClick(); })->setShortcut(QKeySequence(Qt::Key_F1));
  QAction* rate = add("DoRate", "匯率資料庫", [this] { DoRateClick(); });
  rate->setShortcut(QKeySequence(Qt::Key_F2));
  rate->setEnabled(static_cast<bool>(hooks.OpenRateDatabase));
  // The WQ export writes the customs table EDI310, which only some
  // databases hold; the setting Export_EDI310 can hide it as well.
  QAction* wq = add("ExportWQEDIData", "匯出 WQ EDI 檔案", [this] { ExportWQEDIDataClick(); });
  wq->setVisible(Global.HasEDI310 && Global.Settings.On("Export_EDI310"));
  wq->setEnabled(static_cast<bool>(hooks.OpenWQEDIExport));
  QAction* abort = add("AbortAndExit", "放棄修改並離開", [this] { AbortAndExitClick(true); });
  abort->setShortcut(Global.Settings.On("F4AbortAndExit") ? QKeySequence(Qt::Key_F4)
                                                          : QKeySequence(Qt::SHIFT | Qt::Key_F4));
}

void TEditBodyFrm::DoParameterClick() {
  PostData();
  const auto& dialog = InstalledBodyToolHooks().DeclarationParameters;
  if (!dialog || !tables_.IsOpen()) return;
  const std::string currency = HeaderText(tables_.Entry(), "EY00");
  // On a file held read-only the dialog shows the parameters and takes
  // nothing (it asks the same rule); the file stays unchanged. Even a
  // cancelled dialog may have summed the items with its own button.
  if (dialog() == 0 || ReadOnlyData) return;
  int titles = 0;
  try {
    titles = tables_.DeclarationParametersChanged(currency);
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.DoParameterClick", error);
  }
  const int column = dataMKGrid_->SelectedIndex();
  if (titles > 0) ShowColumns();
  dataMKGrid_->DataChanged();
  dataMKGrid_->SetSelectedIndex(column);
  // A declaration screen names the currency in its price titles: it is
  // built again with the new one.
  if (DeclarationScreen) {
    if (HeaderText(tables_.Entry(), "EY00") != currency) {
      SwitchEditScreen(false);
    } else {
      SpecialGrid()->DataChanged();
      RefreshSpecialEdits();
    }
  }
  ShowStatusLine();
}

void TEditBodyFrm::DoHelpClick() {
  // F1 on the form list belongs to the form descriptions, not built yet.
  if (formNoDBGrid_->hasFocus()) return;
  ShowHelpPage(kEditBodyHelpPage);
}

void TEditBodyFrm::DoRateClick() {
  PostData();
  if (const auto& rates = InstalledBodyToolHooks().OpenRateDatabase) rates();
}

void TEditBodyFrm::AbandonAndLeave() {
  SaveAnswer = mrNo;
  AbandonEdits();
  ReturnToMainMenu = true;
  Closing = true;
  close();
}

void TEditBodyFrm::CloseTablesBeforeReloads() {
  rereadWatch_ = std::make_unique<DataFileRereadWatch>([this] {
    // Tables already let go of (the header editor's save over this one)
    // open anew when that editor returns.
    const bool open = tables_.IsOpen();
    CloseEditorTables();
    return open;
  });
}

bool TEditBodyFrm::FollowReloadedWorkFolder() {
  if (!rereadWatch_->TakeReread()) return true;
  if (!Global.OpenDataPath.empty() && LoadLayoutTables()) return true;
  ReturnToMainMenu = true;
  Closing = true;
  close();
  return false;
}

bool TEditBodyFrm::SaveForTool(const std::string& originTag) {
  const AutoSaveResult result = SaveBeforeTool(Global.CurrentSlot, ReadOnlyData, originTag, SaveSteps());
  if (result == AutoSaveResult::Declined) {
    AbandonAndLeave();
    return false;
  }
  if (!FollowReloadedWorkFolder()) return false;
  ShowStatusLine();
  return result == AutoSaveResult::Saved;
}

void TEditBodyFrm::ExportWQEDIDataClick() {
  const auto& exporter = InstalledBodyToolHooks().OpenWQEDIExport;
  if (exporter && SaveForTool("EditBody.ExportWQEDIDataClick")) exporter();
}

int RunDeclarationParameters() {
  const std::optional<bool> ok = OpenDeclarationParameters(QApplication::activeWindow());
  return !ok ? 0 : *ok ? kDialogOK : kDialogCancel;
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
