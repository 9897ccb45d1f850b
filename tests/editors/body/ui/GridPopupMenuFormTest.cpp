// The line-item grid's pop-up menu over the starter import master form: all
// of the grid's commands in groups that fit a 1366 x 768 screen, opened at
// the pointer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <set>
#include <string>

#include "common/forms/ui/MKGrid.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"

namespace vyr {
namespace {

class GridPopupMenuFormTest : public test::StarterItemsTest {};

// The object names of the commands a menu holds, its sub-menus' included;
// Tallest is the height of its tallest list.
void CollectEntries(QMenu& menu, std::set<std::string>& names, int& tallest) {
  tallest = std::max(tallest, menu.sizeHint().height());
  for (QAction* action : menu.actions()) {
    if (QMenu* submenu = action->menu()) {
      CollectEntries(*submenu, names, tallest);
      continue;
    }
    if (!action->isSeparator()) names.insert(action->objectName().toStdString());
  }
}

TEST_F(GridPopupMenuFormTest, EveryCommandIsOnAMenuThatFitsASmallScreen) {
  TEditBodyFrm form;
  TMKGrid* grid = test::OpenActiveEditor(form);
  ASSERT_NE(grid, nullptr);
  std::set<std::string> onGrid;
  for (QAction* action : grid->actions())
    if (!action->text().isEmpty()) onGrid.insert(action->objectName().toStdString());
  ASSERT_GE(onGrid.size(), 100u);

  QMenu* menu = form.BuildGridPopupMenu(&form);
  std::set<std::string> onMenu;
  int tallest = 0;
  CollectEntries(*menu, onMenu, tallest);
  EXPECT_EQ(onMenu, onGrid);
  // One column of at most 740 pixels, under a 768-pixel screen's title bar.
  EXPECT_LE(tallest, 740);
  EXPECT_LT(menu->actions().size(), 30);

  // The menu opens where the pointer was, not at the top of the screen.
  const QPoint at(40, 30);
  emit grid->customContextMenuRequested(at);
  auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->pos(), grid->viewport()->mapToGlobal(at));
  shown->close();
}

}  // namespace
}  // namespace vyr
