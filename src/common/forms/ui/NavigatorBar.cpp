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

std::vector<NavigatorAction> StandardNavigatorActions(DataSet& rows) {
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
  for (NavigatorAction& action : actions)
    if (std::strcmp(action.Name, name) == 0) action.Run = std::move(run);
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
    button->setText(QString::fromLatin1(action.Name));
    QObject::connect(button, &QToolButton::clicked, bar, [set, grid, run = action.Run, after] {
      if (!set->Active()) return;
      try {
        run();
      } catch (const DbError& error) {
        ShowMessageBox(error.what(), mtError, mbOK);
      }
      if (grid != nullptr) grid->DataChanged();
      if (after) after();
    });
    layout->addWidget(button);
  }
  return bar;
}

}  // namespace vyr
