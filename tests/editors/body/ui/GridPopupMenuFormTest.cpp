// The line-item grid's pop-up menu over the starter import master form: all
// of the grid's commands in groups that fit a 1366 x 768 screen, opened at
// the pointer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QTest>

#include <set>
#include <string>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "editors/body/BodyToolHooks.h"
#include "editors/body/ui/ActiveEditor.h"
#include "editors/body/ui/EditBodyFrm.h"
#include "editors/body/ui/StarterFormTest.h"
#include "support/ScopedHooks.h"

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
  // The trade-facilitation commands are the window's, for their F8 keys.
  for (const char* name : {"eTradeSender", "eTradeReader", "eTradeLogicalViwer", "eTradeCopyItem"})
    onGrid.insert(name);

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

// The entries a user can reach on the menu: visible ones in visible groups.
void CollectShown(QMenu& menu, std::set<std::string>& names) {
  for (QAction* action : menu.actions()) {
    if (!action->isVisible()) continue;
    if (QMenu* submenu = action->menu())
      CollectShown(*submenu, names);
    else if (!action->isSeparator())
      names.insert(action->objectName().toStdString());
  }
}

// With the trade-facilitation field map the four trade commands show in the
// group "資料互傳", and the reader runs from there.
TEST_F(GridPopupMenuFormTest, TheTradeCommandsShowWithTheirFieldMap) {
  Global.XNoMap2Found = true;
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  QMenu* menu = form.BuildGridPopupMenu(&form);
  QMenu* transfers = nullptr;
  for (QAction* action : menu->actions())
    if (action->menu() != nullptr && action->text() == "資料互傳") transfers = action->menu();
  ASSERT_NE(transfers, nullptr);
  std::set<std::string> shown;
  CollectShown(*transfers, shown);
  for (const char* name : {"eTradeSender", "eTradeReader", "eTradeLogicalViwer", "eTradeCopyItem"})
    EXPECT_EQ(shown.count(name), 1u) << name;
  int read = 0;
  test::ScopedHooks hooks;
  hooks.Install(&BodyToolHooks::TradeReplyReader, [&read] {
    ++read;
    return std::string();
  });
  for (QAction* action : transfers->actions())
    if (action->objectName() == "eTradeReader") action->trigger();
  EXPECT_EQ(read, 1);
  delete menu;
  form.close();
}

// On a file the user may not change the menu offers no command that changes
// it: the sums, the save, the series, the renumbering, the column orders
// and the groups that insert, copy, look up or transfer rows hide; copying
// and searching stay.
TEST_F(GridPopupMenuFormTest, AReadOnlyFileHidesTheChangingCommands) {
  TEditBodyFrm form;
  ASSERT_NE(test::OpenActiveEditor(form), nullptr);
  const std::set<std::string> changing = {
      "DoSumTotal",  "DoSubSumTotal",     "DoSubTotal",      "SaveMenuItem", "FillSEQ",
      "RenumberNo",  "SelectPhrase",      "ResetAllFormSEQ", "CopyQty2Stat", "InsertRowMenuItem",
      "CopyOneItem", "pMenuDoIPTransfer", "PartLookUp_Alt_D"};
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly);
    form.ReadOnlyData = readOnly;
    form.ApplyReadOnlyState();
    QMenu* menu = form.BuildGridPopupMenu(&form);
    std::set<std::string> shown;
    CollectShown(*menu, shown);
    for (const std::string& name : changing) EXPECT_EQ(shown.count(name), readOnly ? 0u : 1u) << name;
    EXPECT_EQ(shown.count("SMCopy"), 1u);
    EXPECT_EQ(shown.count("SearchData"), 1u);
    delete menu;
  }
}

// The transfer of carton numbers to the certificate is offered only with
// the setting eTradeTransCNo2ECFA; the status line offers to turn Enter
// round only with JumpWithEnterKey, the setting its click needs.
TEST_F(GridPopupMenuFormTest, SettingsDecideTheCartonTransferAndTheEnterHint) {
  const struct {
    bool Setting;
    bool Shown;
  } cases[] = {{false, false}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Setting);
    Global.Settings.Switches["eTradeTransCNo2ECFA"] = c.Setting;
    Global.Settings.Switches["JumpWithEnterKey"] = c.Setting;
    TEditBodyFrm form;
    ASSERT_NE(test::OpenActiveEditor(form), nullptr);
    QMenu* menu = form.BuildGridPopupMenu(&form);
    std::set<std::string> shown;
    CollectShown(*menu, shown);
    EXPECT_EQ(shown.count("PakgCNo2ECFA"), c.Shown ? 1u : 0u);
    EXPECT_EQ(shown.count("AddNetWToApp"), 1u) << "its neighbour stays";
    delete menu;
    const QString hint = form.findChild<QLabel*>("MessageLabel")->toolTip();
    EXPECT_EQ(hint.isEmpty(), !c.Shown) << hint.toStdString();
    form.close();
  }
}

}  // namespace
}  // namespace vyr
