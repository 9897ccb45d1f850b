/*
 * Locks a window after it is built, by walking its child widgets by type; controls created after
 * the call stay editable. The row buttons are picked by object name, since a sweep over push
 * buttons would also disable OK and Cancel.
 */
#include "editors/bodytools/ui/ReadOnlyWindow.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "common/forms/ui/NavigatorBar.h"

namespace vyr {

void ShowWindowReadOnly(QWidget& window) {
  for (QAbstractItemView* grid : window.findChildren<QAbstractItemView*>())
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (QLineEdit* edit : window.findChildren<QLineEdit*>()) edit->setReadOnly(true);
  for (QCheckBox* box : window.findChildren<QCheckBox*>()) box->setEnabled(false);
  for (const char* name : {"InsertRowBtn", "DeleteRowBtn"})
    for (QPushButton* button : window.findChildren<QPushButton*>(name)) button->setEnabled(false);
  // The navigators still move through the rows but change none.
  AllowNavigatorChanges(window, false);
}

}  // namespace vyr
