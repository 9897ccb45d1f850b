// The line-item editor's item commands and their keys: new, copied and
// deleted items, copies of a field from the rows above, the deletion
// dialog, consecutive values, carton numbers and their renumbering, the
// condensed list and break-down tools, and the form list's combined form and
// form descriptions.
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <functional>
#include <set>

#include "common/Global.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/InputBoxes.h"
#include "common/forms/ui/MKGrid.h"
#include "common/forms/ui/UnbuiltCommands.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/CartonRenumber.h"
#include "editors/body/CondensedOrder.h"
#include "editors/body/ItemCommands.h"
#include "editors/body/RowCommands.h"
#include "editors/body/SeriesFill.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/bodytools/ui/CondenseFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "platform/text/render/QtText.h"

namespace vyr {

namespace {

QString ItemCommandText(const char* utf8) { return QtFromBig5(LocalizeWording(Utf8ToBig5(utf8))); }

// F1 and a double click on the form list open the form descriptions; F1
// elsewhere stays the editor's help.
class FormListDescribeKeys : public QObject {
 public:
  FormListDescribeKeys(QObject* parent, std::function<void()> describe)
      : QObject(parent), describe_(std::move(describe)) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    const auto isF1 = [event] {
      const auto* key = static_cast<QKeyEvent*>(event);
      return key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier;
    };
    if (event->type() == QEvent::ShortcutOverride && isF1()) {
      event->accept();
      return true;
    }
    if (event->type() == QEvent::KeyPress && isF1()) {
      describe_();
      return true;
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> describe_;
};

}  // namespace

void TEditBodyFrm::AddItemCommandActions() {
  const auto add = [this](const char* name, const char* caption, auto run) {
    auto* action = new QAction(ItemCommandText(caption), this);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, run);
    dataMKGrid_->addAction(action);
    return action;
  };
  const auto rowCommand = [this](void (*command)(BodyEditor&)) {
    return [this, command] {
      if (!ReadOnlyData) RunRowCommand(command);
    };
  };
  add("CopyOneLine", "拷貝上一行", [this] {
    if (ReadOnlyData) return;
    KeepNewBlankRow();
    RunRowCommand([](BodyEditor& e) { e.CopyLinesAbove(1, true, false); });
  });
  add("CopyOneField", "拷貝一個欄位", [this] { CopyFieldFromAbove(1); });
  add("CopyOneItem", "拷貝上一個項次", [this] {
    if (ReadOnlyData) return;
    KeepNewBlankRow();
    RunRowCommand(&CopyOneItem);
  });
  add("InsertOneItem", "插入一項資料(Ctrl-+)", rowCommand(&InsertOneItem));
  add("DeleteOneItem", "刪除一項資料", rowCommand(&DeleteOneItem));
  add("DeleteItem", "刪除資料視窗", [this] { DeleteItemClick(); });
  add("JumpToNextItem", "移動至下(或新增)一項資料", [this] { RunRowCommand(&JumpToNextItem); });
  add("JumpToOneItemMenuItem", "跳至指定項次", [this] { JumpToOneItemMenuItemClick(); });
  add("FillSEQ", "產生連續數值", [this] { FillSEQClick(); });
  add("SetCartonNo", "產生連續箱號", [this] { AltOSBtnClick(); });
  add("SumDescription", "同品名數量相加", [this] { AltOSBtnClick(); });
  add("SMenuCartonNo", "重編箱號", [this] { SMenuCartonNoClick(); });
  // The grid screen's columns; the declaration screens keep theirs.
  add("HideThisField", "隱藏這個欄位", [this] {
    if (!DeclarationScreen && tables_.Editor() != nullptr) HideFieldColumn(tables_.Editor()->CurFieldName, 0);
  });
  add("ShowAllField", "解除隱藏所有欄位", [this] {
    if (!DeclarationScreen && tables_.Editor() != nullptr) HideFieldColumn({}, 99);
  });
  // The item column stays at the left by the setting SetFixedColumn; the
  // entry itself changes nothing and is not shown.
  add("FixedColMenuItem", "固定左邊欄位", [] {})->setVisible(false);
  add("CondenseReport", "製作濃縮表", [this] { MakeCondensedList(); });
  add("BreakDownReport", "製作 Break Down", [this] { MakeBreakDown(); });

  // The form list's own menu.
  auto* combine = new QAction(ItemCommandText("合併"), this);
  combine->setObjectName("CombineForm");
  connect(combine, &QAction::triggered, this, [this] { CombineFormClick(); });
  formNoDBGrid_->setContextMenuPolicy(Qt::ActionsContextMenu);
  formNoDBGrid_->addAction(combine);
  formNoDBGrid_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  formNoDBGrid_->installEventFilter(new FormListDescribeKeys(this, [this] { ShowFormDescriptions(); }));
  connect(formNoDBGrid_, &QTableWidget::cellDoubleClicked, this, [this] { ShowFormDescriptions(); });

  // The commands whose windows are not installed say so.
  const BodyToolHooks& tools = InstalledBodyToolHooks();
  const std::pair<const char*, bool> dialogs[] = {
      {"DeleteItem", static_cast<bool>(tools.BodyDelete)},
      {"FillSEQ", static_cast<bool>(tools.FillSequence)},
      {"SetCartonNo", static_cast<bool>(tools.SetCartonNumbers)},
      {"SMenuCartonNo", static_cast<bool>(tools.RenumberCartons)},
      {"BreakDownReport", static_cast<bool>(tools.BreakDown)},
      {"CombineForm", static_cast<bool>(tools.CombineForms)},
      {"SumDescription", static_cast<bool>(tools.SumDescription)},
  };
  for (const auto& [name, installed] : dialogs)
    if (!installed) MarkCommandUnbuilt(findChild<QAction*>(name));

  // The keys: those that change the file do nothing on a read-only one; a
  // key of a command without its window says so.
  struct ItemKey {
    const char* name;
    const char* keys;
    bool changesFile;
    std::function<void()> run;
  };
  const auto trigger = [this](const char* command) {
    return [this, command] {
      auto* action = findChild<QAction*>(command);
      if (action != nullptr && !ExplainUnbuiltCommand(action)) action->trigger();
    };
  };
  const ItemKey keys[] = {
      {"NextItemKey", "Alt+Return; Alt+Enter", false, trigger("JumpToNextItem")},
      {"InsertItemKey", "Alt+=; Alt++", true, trigger("InsertOneItem")},
      {"DeleteItemKey", "Alt+-", true, trigger("DeleteItem")},
      {"CopyItemKey", "Alt+J", true, trigger("CopyOneItem")},
      {"CopyFieldKey", "Ctrl+M", true, trigger("CopyOneField")},
      // Not on the declaration screens, where the key is taken all the same.
      {"FillSEQKey", "Alt+N", true,
       [this, fill = trigger("FillSEQ")] {
         if (!DeclarationScreen) fill();
       }},
      {"AltOKey", "Alt+O", true, [this] { AltOSBtnClick(); }},
      {"AltPKey", "Alt+P", true,
       [this, renumber = trigger("SMenuCartonNo"), copyHere = trigger("CopyBlockHere")] {
         BodyEditor* editor = tables_.Editor();
         if (editor != nullptr && editor->CurBodyType() == "P")
           renumber();
         else
           copyHere();
       }},
      // The condensed list from the items also on the declaration-style
      // screens, where its menu entry is hidden.
      {"AltWKey", "Alt+W", true,
       [this, breakDown = trigger("BreakDownReport")] {
         BodyEditor* editor = tables_.Editor();
         if (editor == nullptr) return;
         if (editor->CurBodyType() == "I") MakeCondensedList();
         if (editor->CurBodyType() == "P") breakDown();
       }},
  };
  for (const ItemKey& key : keys) {
    auto* action = new QAction(this);
    action->setObjectName(key.name);
    action->setShortcuts(QKeySequence::listFromString(QString::fromLatin1(key.keys)));
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, changesFile = key.changesFile, run = key.run] {
      if (!(changesFile && ReadOnlyData)) run();
    });
    addAction(action);
  }
}

void TEditBodyFrm::ShowBodyTypeCommands() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr) return;
  const std::string& type = editor->CurBodyType();
  const bool items = type == "I" || type == "X" || type == "T";
  const bool packing = type == "P";
  const auto show = [this](const char* name, bool visible) {
    if (auto* action = findChild<QAction*>(name)) action->setVisible(visible);
  };
  // Commands that change the file show only on a file that may change.
  const bool writable = !ReadOnlyData;
  show("SumDescription", items && writable);
  show("AltTAndAltO", items && writable);
  show("SetCartonNo", packing && writable);
  show("BreakDownReport", packing && writable);
  show("SMenuCartonNo", packing && writable);
  show("CondenseReport", type == "I" && writable && !DeclarationScreen);
  show("eTradeCopyItem", items && Global.XNoMap2Found);
  // The screen's button sums the same descriptions of items and numbers
  // the cartons of a packing list; a statistics body has neither.
  if (declaration_ == nullptr) return;
  for (const char* name : {"IEditAltOSBtn", "EEditAltOSBtn"}) {
    auto* button = findChild<QPushButton*>(name);
    if (button == nullptr || IsCommandUnbuilt(button)) continue;
    button->setToolTip(items     ? ItemCommandText("同品名數量相加")
                       : packing ? ItemCommandText("產生連續箱號")
                                 : QString());
    button->setEnabled((items || packing) && writable);
  }
}

void TEditBodyFrm::CopyFieldFromAbove(int count) {
  if (ReadOnlyData) return;
  const bool cells = Global.Settings.On("CtrlMReplaceMode");
  RunRowCommand([cells, count](BodyEditor& e) {
    if (cells)
      InsertCellsCopyField(e, count);
    else
      InsertRowsCopyField(e, count);
  });
}

void TEditBodyFrm::DeleteItemClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData) return;
  PostData();
  BodyDeleteDialog dialog;
  dialog.BodyType = editor->CurBodyType();
  if (ShowBodyDeleteDialog(dialog) != kDialogOK) return;
  RunRowCommand([this, &dialog](BodyEditor& e) {
    if (ApplyBodyDeleteChoices(e, dialog)) tables_.TableChanged();
  });
}

void TEditBodyFrm::JumpToOneItemMenuItemClick() {
  if (tables_.Editor() == nullptr) return;
  PostData();
  QString typed;
  const bool ok =
      AskInputText(this, ItemCommandText("跳至指定的項次"), ItemCommandText("請輸入項次號碼"), typed);
  const int itemNo = ok ? TextToIntDef(Trim(Big5FromQt(typed)), 0) : 0;
  if (itemNo > 0) RunRowCommand([itemNo](BodyEditor& e) { JumpToOneItem(e, itemNo); });
}

void TEditBodyFrm::FillSEQClick() {
  if (tables_.Editor() == nullptr || ReadOnlyData) return;
  PostData();
  FillSequenceDialog dialog;
  if (ShowFillSequenceDialog(dialog) == kDialogOK)
    RunRowCommand([&dialog](BodyEditor& e) { FillSequence(e, dialog); });
}

void TEditBodyFrm::SetCartonNoClick() {
  if (tables_.Editor() == nullptr || ReadOnlyData) return;
  PostData();
  SetCartonDialog dialog;
  if (ShowSetCartonDialog(dialog) == kDialogOK)
    RunRowCommand([&dialog](BodyEditor& e) { SetCartonNumbers(e, dialog); });
}

void TEditBodyFrm::AltOSBtnClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData) return;
  const std::string& body = editor->CurBodyType();
  if (body == "P") {
    if (!ExplainUnbuiltCommand(findChild<QAction*>("SetCartonNo"))) SetCartonNoClick();
  } else if (body == "I" || body == "X") {
    if (!ExplainUnbuiltCommand(findChild<QAction*>("SumDescription"))) SumDescriptionClick();
  }
}

void TEditBodyFrm::SMenuCartonNoClick() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData) return;
  PostData();
  RenumberCartonsDialog dialog;
  dialog.BlockMarked = editor->BlockStart > 0;
  if (ShowRenumberCartonsDialog(dialog) == kDialogOK)
    RunRowCommand([&dialog](BodyEditor& e) { RenumberCartons(e, dialog); });
}

void TEditBodyFrm::MakeCondensedList() {
  BodyEditor* editor = tables_.Editor();
  if (editor == nullptr || ReadOnlyData) return;
  PostData();
  RunSumTotal(*editor);
  TCondenseFrm condense(this);
  condense.Stat05Allowed =
      tables_.Switches().Active("FI62") && editor->CurBodyType() == "I" && Global.IEType == "E";
  condense.FI62Parameter = tables_.Switches().Parameter("FI62");
  if (condense.exec() != QDialog::Accepted) return;
  // The list shows in its own form; a master form without one stays on the
  // items, and the list is not summed.
  const int listForm = Global.Roles.AF[1];
  MoveFormListTo(listForm);
  if (listForm <= 0 || tables_.CurrentForm().FormNo != listForm || tables_.Editor() == nullptr) return;
  try {
    tables_.Body()->Refresh();
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.MakeCondensedList", error);
    return;
  }
  if (condense.SortMode == 2) RunRowCommand(&OrderCondensedListByItems);
  RunSumTotal(*tables_.Editor());
  dataMKGrid_->DataChanged();
  ShowStatusLine();
}

void TEditBodyFrm::MakeBreakDown() {
  if (tables_.Body() == nullptr || ReadOnlyData) return;
  PostData();
  BreakDownDialog dialog;
  if (ShowBreakDownDialog(dialog) != kDialogOK) return;
  // The tool works on the open data file by itself: the rows are read again.
  try {
    tables_.Body()->Refresh();
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.MakeBreakDown", error);
  }
  dataMKGrid_->DataChanged();
  ShowStatusLine();
}

void TEditBodyFrm::KeepNewBlankRow() {
  DataSet* body = tables_.Body();
  if (body == nullptr || body->State() != DataSetState::Insert || !IsBlankRow(*body)) return;
  // Stored as it is, a blank row at the end would be dropped; the copies
  // above go into it instead.
  try {
    body->Cancel();
    AppendBlankRow(*body);
    body->Last();
  } catch (const DbError& error) {
    ShowDBEngineError("TEditBodyFrm.KeepNewBlankRow", error);
  }
  dataMKGrid_->DataChanged();
}

void TEditBodyFrm::CombineFormClick() {
  if (tables_.Body() == nullptr) return;
  // The forms in the order of the form list, not in the order they were
  // picked: the first one gives the combined form its type.
  std::set<int> rows;
  for (const QModelIndex& index : formNoDBGrid_->selectionModel()->selectedRows(1)) rows.insert(index.row());
  if (formNoDBGrid_->item(formNoDBGrid_->currentRow(), 1) != nullptr)
    rows.insert(formNoDBGrid_->currentRow());
  std::vector<int> forms;
  for (const int row : rows) forms.push_back(formNoDBGrid_->item(row, 1)->data(Qt::UserRole).toInt());
  CombineFormsDialog dialog;
  if (!PrepareCombinedForm(forms, dialog) || ShowCombineFormsDialog(dialog) != kDialogOK) return;
  formNoDBGrid_->clearSelection();
  if (classPanel_->isVisible() && classCBox_->currentIndex() > 0)
    classCBox_->setCurrentIndex(0);
  else
    FillFormList();
  // Combined again while it shows: its new layout is built all the same.
  if (tables_.CurrentForm().FormNo == kCombinedFormNo) ShowForm(kCombinedFormNo);
  MoveFormListTo(kCombinedFormNo);
}

void TEditBodyFrm::ShowFormDescriptions() {
  if (tables_.Body() == nullptr) return;
  FormDescriptionsDialog dialog;
  dialog.CurrentFormNo = tables_.CurrentForm().FormNo;
  dialog.ListByNumber = tables_.FormListNumberFirst;
  dialog.Filter = FormClassFilter();
  dialog.Filtered = !dialog.Filter.empty();
  dialog.Folder = Global.WorkMainPath;
  if (ShowFormDescriptionsDialog(dialog) == kDialogOK && dialog.ChosenFormNo != 0)
    MoveFormListTo(dialog.ChosenFormNo);
}

}  // namespace vyr
