// The pop-up menu of the line-item grid: the grid's commands in the groups
// the editor's menu has always had, as sub-menus, so that the menu opens at
// the pointer and fits a small screen.
#include <QAction>
#include <QMenu>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "common/forms/ui/MKGrid.h"
#include "editors/body/ui/EditBodyFrm.h"

namespace vyr {

namespace {

struct PopupGroup {
  const char* Caption;  // UTF-8
  std::vector<const char*> Commands;
};

// The commands of each group by their object names. A command in no group
// stands on the menu itself, where it was added.
const std::vector<PopupGroup>& PopupGroups() {
  static const std::vector<PopupGroup> groups = {
      {"增加 / 刪除資料",
       {"InsertRowMenuItem", "DeleteRowMenuItem", "InsertFieldMenuItem", "InsertItemFieldMenuItem",
        "DeleteFieldMenuItem", "DeleteItemFieldMenuItem", "InsertOneItem", "DeleteOneItem", "DeleteItem",
        "SpaceB1MenuItem"}},
      {"拷貝指令",
       {"CopyOneLine", "CopyOneField", "CopyOneItem", "CopyByNoMenuItem", "CopyBySelection",
        "ConvertToStatQuantityFromQuantity", "ConvertToStatQuantityFromNetWeight"}},
      {"區段設定",
       {"SMSetLineMark", "SelBlockMark", "SMEnlargeLineMark", "SMReduceLineMark", "SMMoveLineMarkUp",
        "SMMoveLineMarkDown", "SMCancelMark", "BlockWrapMemuItem", "AlignData"}},
      {"剪下 / 拷貝 / 貼上",
       {"SMCopy", "SMFieldCopy", "SMCut", "SMFieldCut", "SMErase", "SMFieldErase", "SMPaste", "SMFieldPaste",
        "SMOverlay", "PasteOverMenuItem", "SMSpaceOverlay", "PasteSpaceOverMenuItem", "SMSpaceLinePaste",
        "MoveBlock", "CopyBlockHere", "CopyNotWrapMenuItem"}},
      {"排序 / 搜查 / 取代", {"SearchData", "ReplaceData", "SortField"}},
      {"特殊按鍵",
       {"Field4Operator", "DoFillString", "FillSEQ", "RenumberNo", "SetCartonNo", "SumDescription",
        "SMenuCartonNo", "MakeDeclQuantity", "SelectPhrase", "DispatchNetWeightMenuItem",
        "DispatchCCCodeMenuItem", "HS2002ToHS2007MenuItem", "ShowDepositMenuItem"}},
      {"加總",
       {"DoSumTotal", "DoSubSumTotal", "DoSubTotal", "CheckMustFieldMenuItem", "DoLogicalCheck",
        "CondenseReport", "BreakDownReport"}},
      {"隱藏 / 顯示欄位",
       {"HideThisField", "ShowAllField", "FixedColMenuItem", "SetHideField", "AddFormBodyField",
        "ResetCurrentFormSEQ", "ResetAllFormSEQ", "EditFieldParameters", "SelectFontMenuItem",
        "DoShowAndHideForm", "SMenuSpecialEdit"}},
      {"移動",
       {"MoveToPriorField", "MoveToNextField", "JumpToFieldMenuItem", "JumpToNextItem",
        "JumpToOneItemMenuItem"}},
      {"參考資料庫",
       {"PartLookUp_Alt_D", "AllLookUp_Alt_Shift_D", "PartLookUp_Ctrl_D", "AllLookUp_Ctrl_Shift_D",
        "WriteBackupMenuItem", "BatchWriteBackupMenuItem"}},
      {"資料互傳",
       {"pMenuDoIPTransfer", "pMenuAdvanceIPTransfer", "AltTAndAltO", "AddNetWToApp", "PakgCNo2ECFA",
        "eTradeSender", "eTradeReader", "eTradeLogicalViwer", "eTradeCopyItem", "InputCarNoMenuItem",
        "InputCarDataSBtn"}},
  };
  return groups;
}

const PopupGroup* GroupOf(const QString& command) {
  static const std::map<std::string, const PopupGroup*> byCommand = [] {
    std::map<std::string, const PopupGroup*> map;
    for (const PopupGroup& group : PopupGroups())
      for (const char* name : group.Commands) map[name] = &group;
    return map;
  }();
  const auto found = byCommand.find(command.toStdString());
  return found == byCommand.end() ? nullptr : found->second;
}

}  // namespace

QMenu* TEditBodyFrm::BuildGridPopupMenu(QWidget* parent) const {
  auto* menu = new QMenu(parent);
  menu->setObjectName("SysPopupMenu");
  std::map<const PopupGroup*, QMenu*> submenus;
  QList<QAction*> actions = dataMKGrid_->actions();
  // The trade-facilitation commands are the window's, so that their F8 keys
  // work from every control; the menu has them too.
  for (const char* name : {"eTradeSender", "eTradeReader", "eTradeLogicalViwer", "eTradeCopyItem"})
    if (auto* action = findChild<QAction*>(name); action != nullptr && !actions.contains(action))
      actions.append(action);
  for (QAction* action : actions) {
    if (action->text().isEmpty()) continue;
    const PopupGroup* group = GroupOf(action->objectName());
    if (group == nullptr) {
      menu->addAction(action);
      continue;
    }
    QMenu*& submenu = submenus[group];
    if (submenu == nullptr) submenu = menu->addMenu(QString::fromUtf8(group->Caption));
    submenu->addAction(action);
  }
  // A group whose every entry is hidden (read-only) hides too, and so do
  // the groups that change rows while the file is read-only.
  static const std::vector<std::string> kChangingGroups = {"增加 / 刪除資料", "拷貝指令", "參考資料庫",
                                                           "資料互傳"};
  for (const auto& [group, submenu] : submenus) {
    if (ReadOnlyData &&
        std::find(kChangingGroups.begin(), kChangingGroups.end(), group->Caption) != kChangingGroups.end()) {
      submenu->menuAction()->setVisible(false);
      continue;
    }
    bool anyVisible = false;
    for (QAction* action : submenu->actions()) anyVisible = anyVisible || action->isVisible();
    submenu->menuAction()->setVisible(anyVisible);
  }
  return menu;
}

void TEditBodyFrm::ShowGridPopupMenu(const QPoint& at) {
  QMenu* menu = BuildGridPopupMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->popup(dataMKGrid_->viewport()->mapToGlobal(at));
}

}  // namespace vyr
