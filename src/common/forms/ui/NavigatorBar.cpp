/*
 * Builds a row of database buttons from a list of named actions. A form takes the standard list,
 * swaps single actions or puts a save in front of the moves, and then hands the list to
 * NavigatorBar. The bar copies each action into its button, so the list must be complete by then.
 * The helpers for hints and for enabling find the finished buttons by object name and therefore
 * work only after the bar exists.
 */
#include "common/forms/ui/NavigatorBar.h"

#include <QHBoxLayout>
#include <QString>
#include <QToolButton>

#include <cstring>
#include <utility>

#include "common/MessageBox.h"
#include "common/forms/ui/MKGrid.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"

namespace vyr {

namespace {

struct NavigatorLabel {
  const char* Name;
  const char* Caption;  // UTF-8
  const char* Hint;     // UTF-8
};

constexpr NavigatorLabel kNavigatorLabels[] = {
    {"First", "第一筆", "移到第一筆資料"}, {"Prior", "上一筆", "移到上一筆資料"},
    {"Next", "下一筆", "移到下一筆資料"},  {"Last", "最後一筆", "移到最後一筆資料"},
    {"Insert", "新增", "新增一筆資料"},    {"Delete", "刪除", "刪除目前這筆資料"},
    {"Post", "存入", "存入修改的資料"},    {"Cancel", "取消", "取消尚未存入的修改"},
    {"Edit", "編輯", "編輯目前這筆資料"},  {"Refresh", "重新整理", "重新讀取資料"},
};

}  // namespace

void LabelNavigatorButton(QAbstractButton* button, const char* name) {
  for (const NavigatorLabel& label : kNavigatorLabels) {
    if (std::strcmp(label.Name, name) != 0) continue;
    button->setText(QString::fromUtf8(label.Caption));
    button->setToolTip(QString::fromUtf8(label.Hint));
    return;
  }
  // A name outside the table becomes the caption itself, and the tooltip is left as it was.
  button->setText(QString::fromUtf8(name));
}

void GiveShortNavigatorHints(QWidget* bar) {
  static const std::pair<const char*, const char*> kHints[] = {
      {"NavFirst", "第一筆"}, {"NavPrior", "上一筆"}, {"NavNext", "下一筆"}, {"NavLast", "至尾筆"},
      {"NavInsert", "增加"},  {"NavDelete", "刪除"},  {"NavPost", "存檔"},   {"NavCancel", "取消"},
  };
  // These hints replace the longer ones the button got from LabelNavigatorButton, so this runs
  // after the bar is built. A button the bar does not have is passed over.
  for (const auto& [name, hint] : kHints)
    if (auto* button = bar->findChild<QAbstractButton*>(name)) button->setToolTip(QString::fromUtf8(hint));
}

void AllowNavigatorChanges(QWidget& window, bool allowed) {
  // findChildren covers every navigator below the window, so several grids in one form are
  // switched together.
  for (const char* name : {"NavInsert", "NavEdit", "NavDelete", "NavPost", "NavCancel"})
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>(name)) button->setEnabled(allowed);
}

std::vector<NavigatorAction> StandardNavigatorActions(DataSet& rows) {
  // The actions hold this pointer, not a copy of the rows, so the data set must outlive them and
  // any bar built from them.
  DataSet* set = &rows;
  return {
      {"First", [set] { set->First(); }},   {"Prior", [set] { set->Prior(); }},
      {"Next", [set] { set->Next(); }},     {"Last", [set] { set->Last(); }},
      {"Insert", [set] { set->Insert(); }}, {"Delete", [set] { set->Delete(); }},
      {"Post", [set] { set->Post(); }},     {"Cancel", [set] { set->Cancel(); }},
  };
}

void ReplaceNavigatorAction(std::vector<NavigatorAction>& actions, const char* name,
                            std::function<void()> run) {
  // A name that is not in the list changes nothing; no action is added.
  for (NavigatorAction& action : actions)
    if (std::strcmp(action.Name, name) == 0) action.Run = std::move(run);
}

void PostBeforeNavigatorMoves(std::vector<NavigatorAction>& actions, DataSet& rows,
                              std::function<bool()> postPending) {
  DataSet* set = &rows;
  // Each name is paired with the DataSet member it calls, and all four actions share the same
  // check. The former action under that name is replaced, not called as well, so earlier
  // replacements of these moves are lost.
  for (auto [name, move] : {std::pair{"First", &DataSet::First}, std::pair{"Prior", &DataSet::Prior},
                            std::pair{"Next", &DataSet::Next}, std::pair{"Last", &DataSet::Last}})
    ReplaceNavigatorAction(actions, name, [set, move, postPending] {
      if (postPending()) (set->*move)();
    });
}

QWidget* NavigatorBar(QWidget* parent, const char* objectName, DataSet& rows, TMKGrid* grid,
                      const std::vector<NavigatorAction>& actions, std::function<void()> after) {
  auto* bar = new QWidget(parent);
  bar->setObjectName(QString::fromLatin1(objectName));
  auto* layout = new QHBoxLayout(bar);
  layout->setContentsMargins(0, 0, 0, 0);
  DataSet* set = &rows;
  for (const NavigatorAction& action : actions) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QStringLiteral("Nav") + QString::fromLatin1(action.Name));
    LabelNavigatorButton(button, action.Name);
    // With bar as context, the connection ends when the bar is destroyed. The grid and data set
    // are held as plain pointers and must live as long as the buttons can be clicked.
    QObject::connect(button, &QToolButton::clicked, bar, [set, grid, run = action.Run, after] {
      // On a closed data set the click ends here, without the grid update or the follow-up.
      if (!set->Active()) return;
      try {
        run();
      } catch (const DbError& error) {
        ShowMessageBox(error.what(), mtError, mbOK);
      }
      // Also runs after a DbError, since a failed action may have left the cursor in another state
      // than the grid shows.
      if (grid != nullptr) grid->DataChanged();
      if (after) after();
    });
    layout->addWidget(button);
  }
  return bar;
}

}  // namespace vyr
