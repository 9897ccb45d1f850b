// The row navigators: the grid screen's, and on the declaration-style
// screens one above the grid and one at the foot of each screen. There Prior
// and Next step from item to item over continuation rows; First and Last go
// to the ends of the body; Insert, Delete, Post and Cancel work on the
// current row as the editor's own row commands do.
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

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

// The moves a read-only file keeps.
bool NavigatorButtonMoves(const QString& name) {
  return name == "NavFirst" || name == "NavPrior" || name == "NavNext" || name == "NavLast";
}

using NavigatorMoves = std::vector<std::pair<const char*, std::function<void()>>>;

// A bar named name under parent with a button "Nav<Move>" per move; after
// each click, after runs.
QWidget* MakeNavigatorBar(QWidget* parent, const char* name, const NavigatorMoves& moves,
                          const std::function<void()>& after) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(name);
  auto* buttons = new QHBoxLayout(bar);
  buttons->setContentsMargins(0, 0, 0, 0);
  for (const auto& [move, run] : moves) {
    auto* button = new QPushButton(bar);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(move));
    LabelNavigatorButton(button, move);
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
    QObject::connect(button, &QPushButton::clicked, bar, [run, after] {
      run();
      after();
    });
  }
  return bar;
}

// The column of a screen panel that holds its boxes, grid and edits.
QVBoxLayout* ScreenColumnOf(QWidget* panel) {
  auto* row = qobject_cast<QHBoxLayout*>(panel->layout());
  return row != nullptr && row->count() > 0 ? qobject_cast<QVBoxLayout*>(row->itemAt(0)->layout()) : nullptr;
}

}  // namespace

std::function<void()> TEditBodyFrm::NavigatorBodyChange(std::function<void(BodyEditor&, DataSet&)> command) {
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
}

void TEditBodyFrm::NavigatorDeleteRow(BodyEditor& editor, DataSet& body) {
  if (body.IsEmpty() || ShowMessageBox("確定要刪除這筆資料嗎 ?"_b5, mtConfirmation, mbYes | mbNo) != mrYes)
    return;
  DeleteRows(editor, 1);
  tables_.TableChanged();
}

QWidget* TEditBodyFrm::BuildGridNavigator(QWidget* parent) {
  const auto step = [this](int by) {
    if (DataSet* body = tables_.Body(); body != nullptr && body->Active() && !body->IsEmpty())
      GoToRow(std::max(1, body->RecNo() + by));
  };
  const NavigatorMoves moves = {
      {"First", [this] { GoToRow(1); }},
      {"Prior", [step] { step(-1); }},
      {"Next", [step] { step(1); }},
      {"Last", [this] { GoToRow(-1); }},
      {"Delete",
       NavigatorBodyChange([this](BodyEditor& editor, DataSet& body) { NavigatorDeleteRow(editor, body); })},
      {"Post", NavigatorBodyChange([this](BodyEditor&, DataSet&) { PostData(); })},
      {"Refresh", NavigatorBodyChange([this](BodyEditor&, DataSet& body) {
         PostData();
         body.Refresh();
       })},
  };
  auto* panel = new QFrame(parent);
  panel->setObjectName("DataNavigatorPanel");
  auto* row = new QHBoxLayout(panel);
  row->setContentsMargins(0, 0, 0, 0);
  row->addWidget(MakeNavigatorBar(panel, "DataNavigator", moves, [this] {
    dataMKGrid_->DataChanged();
    RowEntered();
  }));
  return panel;
}

void TEditBodyFrm::AddDeclarationNavigators() {
  const auto changeBody = [this](std::function<void(BodyEditor&, DataSet&)> command) {
    return NavigatorBodyChange(std::move(command));
  };
  const NavigatorMoves moves = {
      {"First", [this] { GoToRow(1); }},
      {"Prior", [this] { MoveToPriorItem(); }},
      {"Next", [this] { MoveToNextItem(); }},
      {"Last", [this] { GoToRow(-1); }},
      {"Insert", changeBody([this](BodyEditor& editor, DataSet&) {
         PostData();
         InsertRows(editor, 1);
         tables_.TableChanged();
       })},
      {"Delete", changeBody([this](BodyEditor& editor, DataSet& body) { NavigatorDeleteRow(editor, body); })},
      {"Post", changeBody([this](BodyEditor&, DataSet&) { PostData(); })},
      {"Cancel", changeBody([](BodyEditor&, DataSet& body) {
         if (body.State() != DataSetState::Browse) body.Cancel();
       })},
  };
  const auto navigator = [this, &moves](QWidget* panel, const char* name, bool above) {
    QVBoxLayout* column = ScreenColumnOf(panel);
    if (column == nullptr) return;
    QWidget* bar = MakeNavigatorBar(panel, name, moves, [this] {
      RowEntered();
      RefreshSpecialGrid();
      RefreshSpecialEdits();
    });
    qobject_cast<QHBoxLayout*>(bar->layout())->addStretch(1);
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
  // A read-only file keeps only the moves; on the grid screen a screen
  // wider than 800 pixels also has room for Delete, Post and Refresh.
  for (const char* name : {"IEditDBNavigator", "DBNavigator1", "DBNavigator2", "DBNavigator3"})
    if (auto* bar = findChild<QWidget*>(name))
      for (QPushButton* button : bar->findChildren<QPushButton*>())
        if (NavigatorButtonChangesBody(button->objectName())) {
          button->setEnabled(!ReadOnlyData);
          button->setVisible(!ReadOnlyData);
        }
  if (auto* bar = findChild<QWidget*>("DataNavigator"))
    for (QPushButton* button : bar->findChildren<QPushButton*>())
      if (!NavigatorButtonMoves(button->objectName()))
        button->setVisible(!ReadOnlyData && RoomyEditorScreen());
}

}  // namespace vyr
