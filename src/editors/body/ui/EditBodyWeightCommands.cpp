// The line-item editor's net-weight commands: apportioning a total net
// weight over items (Alt+G), the packing-list net weights added to the
// items, the carton numbers to the certificate body and the detail tariff
// codes (Ctrl+G). Their dialogs come with the line-item tools; until one is
// installed its command shows disabled.
#include <QAction>
#include <QKeySequence>

#include <string_view>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/text/Wording.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/NetWeightApportion.h"
#include "editors/body/NetWeightOptions.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"

namespace vyr {

void TEditBodyFrm::AddWeightTransferActions() {
  const BodyToolHooks& tools = InstalledBodyToolHooks();
  struct WeightCommand {
    const char* name;
    const char* caption;
    const char* keys;
    void (TEditBodyFrm::*run)();
    bool installed;
  };
  const WeightCommand commands[] = {
      {"DispatchNetWeightMenuItem", "分攤報單淨重", "Alt+G", &TEditBodyFrm::DispatchNetWeightMenuItemClick,
       static_cast<bool>(tools.DispatchNetWeight)},
      {"AddNetWToApp", "相加裝箱單淨重至報單", nullptr, &TEditBodyFrm::AddNetWToAppClick,
       static_cast<bool>(tools.SumNetWeight)},
      {"PakgCNo2ECFA", "傳裝箱單箱號至產證", nullptr, &TEditBodyFrm::PakgCNo2ECFAClick,
       static_cast<bool>(tools.TransPakgCNo2ECFA)},
      {"DispatchCCCodeMenuItem", "設定報單細項稅則", "Ctrl+G", &TEditBodyFrm::DispatchCCCodeMenuItemClick,
       static_cast<bool>(tools.DispatchCCCode)},
  };
  for (const WeightCommand& command : commands) {
    auto* action = new QAction(QtFromBig5(LocalizeWording(Utf8ToBig5(command.caption))), this);
    action->setObjectName(command.name);
    connect(action, &QAction::triggered, this, command.run);
    dataMKGrid_->addAction(action);
    if (!command.installed) MarkCommandUnbuilt(action);
    // The carton numbers go to the certificate only for users who asked for
    // it in their settings.
    if (std::string_view(command.name) == "PakgCNo2ECFA")
      action->setVisible(Global.Settings.On("eTradeTransCNo2ECFA"));
    if (command.keys == nullptr) continue;
    // The key is taken whether or not the command can run: without its
    // dialog it says so.
    auto* key = new QAction(this);
    key->setObjectName(QString::fromLatin1(command.name) + QStringLiteral("Key"));
    key->setShortcut(QKeySequence(QString::fromLatin1(command.keys)));
    key->setShortcutContext(Qt::WindowShortcut);
    connect(key, &QAction::triggered, this, [action] {
      if (!ExplainUnbuiltCommand(action)) action->trigger();
    });
    addAction(key);
  }
}

void TEditBodyFrm::DispatchNetWeightMenuItemClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData || editor->CurBodyType() != "I") return;
  PostData();
  NetWeightApportionDialog dialog;
  dialog.Choice = PresetNetWeightApportion(tables_.Switches());
  dialog.Choice.MinimumText =
      ApportionMinimumText(Global.MasterFormName, editor->LoadFieldAttributes("F8").Decimal);
  if (ShowNetWeightApportionDialog(dialog) != kDialogOK) return;
  RunRowCommand([&dialog](BodyEditor& e) { ApportionNetWeight(e, dialog.Choice); });
}

void TEditBodyFrm::AddNetWToAppClick() {
  if (tables_.Editor() == nullptr || ReadOnlyData) return;
  PostData();
  PackingToolDialog dialog;
  if (ShowSumNetWeightDialog(dialog) != kDialogOK || !dialog.Transferred) return;
  RunRowCommand([this](BodyEditor& e) {
    {
      // The tool wrote the sums into the item table behind the editor's
      // cursor: the rewrite reads them through a table of its own, and the
      // item body shown is read again afterwards.
      Table items("Item", Global.WorkDataPath);
      items.Open();
      BodyEditor itemEditor(items, "I", tables_.Editor()->RowMarkField());
      itemEditor.FieldDefs = e.FieldDefs;
      itemEditor.FileFieldDefs = e.FileFieldDefs;
      RewriteNetWeightsInKGM(itemEditor);
    }
    if (e.CurBodyType() == "I") e.DataTable().Refresh();
    tables_.TableChanged();
  });
}

void TEditBodyFrm::PakgCNo2ECFAClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData) return;
  PostData();
  PackingToolDialog dialog;
  if (ShowCartonNumbersToCertificateDialog(dialog) != kDialogOK || !dialog.Transferred) return;
  RunRowCommand([this](BodyEditor& e) {
    if (e.CurBodyType() == "X") e.DataTable().Refresh();
    tables_.TableChanged();
  });
}

void TEditBodyFrm::DispatchCCCodeMenuItemClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData) return;
  if (editor->CurBodyType() != "I" && editor->CurBodyType() != "S") return;
  RunRowCommand([](BodyEditor& e) {
    {
      BatchUpdate batch(e);
      DetailTariffDialog dialog;
      dialog.BodyTable = &e.DataTable();
      ShowDetailTariffDialog(dialog);
    }
    e.DataTable().Refresh();
  });
}

}  // namespace vyr
