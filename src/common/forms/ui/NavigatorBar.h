// The navigator under a data grid: a row of buttons named "Nav<Name>" whose
// action runs only while the data set is open. A database error of the
// action is shown in a message box; after each click the grid is told its
// rows changed and the form's own follow-up runs.
#pragma once

#include <QWidget>

class QAbstractButton;

#include <functional>
#include <vector>

namespace vyr {

class DataSet;
class TMKGrid;

struct NavigatorAction {
  const char* Name = "";
  std::function<void()> Run;
};

// The eight moves of a table navigator (First, Prior, Next, Last, Insert,
// Delete, Post, Cancel) on rows; a form replaces the ones it handles itself.
std::vector<NavigatorAction> StandardNavigatorActions(DataSet& rows);

// Replaces the action named name in actions with run.
void ReplaceNavigatorAction(std::vector<NavigatorAction>& actions, const char* name,
                            std::function<void()> run);

// Makes the moves First, Prior, Next and Last of actions save a changed
// row through postPending first and move only when it gives true, so the
// messages of a refused save are the form's own.
void PostBeforeNavigatorMoves(std::vector<NavigatorAction>& actions, DataSet& rows,
                              std::function<bool()> postPending);

// Gives a navigator button of the move name (First, Prior, Next, Last,
// Insert, Delete, Post, Cancel, Edit, Refresh) its Chinese caption and hint;
// another name stays the caption.
void LabelNavigatorButton(QAbstractButton* button, const char* name);

// Gives the navigator buttons under bar (named "Nav<Move>") the short hints
// the editors' tool windows show: 第一筆, 上一筆, 下一筆, 至尾筆, 增加, 刪除,
// 存檔 and 取消.
void GiveShortNavigatorHints(QWidget* bar);

// Turns the buttons that add, edit, delete, post or cancel rows of the navigators
// under window on or off; their moves through the rows stay.
void AllowNavigatorChanges(QWidget& window, bool allowed);

// A new widget of parent named objectName holding one button per action.
QWidget* NavigatorBar(QWidget* parent, const char* objectName, DataSet& rows, TMKGrid* grid,
                      const std::vector<NavigatorAction>& actions, std::function<void()> after = {});

}  // namespace vyr
