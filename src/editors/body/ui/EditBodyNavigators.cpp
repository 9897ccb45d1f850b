// The row navigators of the declaration-style screens: one above the grid
// and one at the foot of each screen. Prior and Next step from item to item
// over continuation rows; First and Last go to the ends of the body; Insert,
// Delete, Post and Cancel work on the current row as the editor's own row
// commands do.
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <functional>
#include <utility>

#include "common/MessageBox.h"
#include "common/db/DatabaseErrors.h"
#include "common/forms/ui/NavigatorBar.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/RowCommands.h"
#include "editors/body/ui/DeclarationScreenWidgets.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The buttons that change the body, greyed while the data is read only.
bool NavigatorButtonChangesBody(const QString& name) {
  return name == "NavInsert" || name == "NavDelete" || name == "NavPost" || name == "NavCancel";
}

// The column of a screen panel that holds its boxes, grid and edits.
QVBoxLayout* ScreenColumnOf(QWidget* panel) {
  auto* row = qobject_cast<QHBoxLayout*>(panel->layout());
  return row != nullptr && row->count() > 0 ? qobject_cast<QVBoxLayout*>(row->itemAt(0)->layout()) : nullptr;
}

}  // namespace

void TEditBodyFrm::AddDeclarationNavigators() {
  const auto changeBody = [this](auto command) {
    return [this, command] {
      BodyEditor* editor = tables_.Editor();
      DataSet* body = tables_.Body();
      if (ReadOnlyData || editor == nullptr || body == nullptr || !body->Active()) return;
      try {
        command(*editor, *body);
      } catch (const DbError& error) {
        ShowDBEngineError("TEditBodyFrm.DBNavigatorClick", error);
      }
    };
  };
  const std::pair<const char*, std::function<void()>> moves[] = {
      {"First", [this] { GoToRow(1); }},
      {"Prior", [this] { MoveToPriorItem(); }},
      {"Next", [this] { MoveToNextItem(); }},
      {"Last", [this] { GoToRow(-1); }},
      {"Insert", changeBody([this](BodyEditor& editor, DataSet&) {
         PostData();
         InsertRows(editor, 1);
         tables_.TableChanged();
       })},
      {"Delete", changeBody([this](BodyEditor& editor, DataSet& body) {
         if (body.IsEmpty() ||
             ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
           return;
         DeleteRows(editor, 1);
         tables_.TableChanged();
       })},
      {"Post", changeBody([this](BodyEditor&, DataSet&) { PostData(); })},
      {"Cancel", changeBody([](BodyEditor&, DataSet& body) {
         if (body.State() != DataSetState::Browse) body.Cancel();
       })},
  };
  const auto navigator = [this, &moves](QWidget* panel, const char* name, bool above) {
    QVBoxLayout* column = ScreenColumnOf(panel);
    if (column == nullptr) return;
    auto* bar = new QWidget(panel);
    bar->setObjectName(name);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    for (const auto& [move, run] : moves) {
      auto* button = new QPushButton(bar);
      button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(move));
      LabelNavigatorButton(button, move);
      button->setFocusPolicy(Qt::NoFocus);
      buttons->addWidget(button);
      connect(button, &QPushButton::clicked, this, [this, run] {
        run();
        RowEntered();
        RefreshSpecialGrid();
        RefreshSpecialEdits();
      });
    }
    buttons->addStretch(1);
    // Above the grid, or at the foot of the screen.
    if (above)
      column->insertWidget(1, bar);
    else
      column->addWidget(bar);
  };
  navigator(declaration_->ISpecialEditPanel, "IEditDBNavigator", true);
  navigator(declaration_->ISpecialEditPanel, "DBNavigator2", false);
  navigator(declaration_->ESpecialEditPanel, "DBNavigator1", true);
  navigator(declaration_->ESpecialEditPanel, "DBNavigator3", false);
}

void TEditBodyFrm::RefreshNavigatorButtons() {
  for (const char* name : {"IEditDBNavigator", "DBNavigator1", "DBNavigator2", "DBNavigator3"})
    if (auto* bar = findChild<QWidget*>(name))
      for (QPushButton* button : bar->findChildren<QPushButton*>())
        if (NavigatorButtonChangesBody(button->objectName())) button->setEnabled(!ReadOnlyData);
}

}  // namespace vyr
