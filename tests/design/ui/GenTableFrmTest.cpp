/*
 * Checks which buttons of the hub window work under each of two user rights. The rights live in
 * Global and are set before the hub is built; a helper then shows the hub, gathers the names of
 * its enabled buttons and closes it through its exit button. The tests compare that list with the
 * full expected one, so a button wrongly enabled fails as well as one missing.
 */
#include "design/ui/GenTableFrm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

#include "common/Global.h"
#include "session/MainWindowState.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

class GenTableFrmTest : public test::ProgramTest {
 protected:
  // The names of the enabled buttons of a hub shown with these rights.
  std::vector<std::string> Enabled(bool canTable, bool canLIB) {
    Global.CanTable = canTable;
    Global.CanLIB = canLIB;
    MainWindowState state;
    TGenTableFrm hub(state);
    hub.show();
    std::vector<std::string> names;
    for (QAbstractButton* button : hub.findChildren<QAbstractButton*>())
      if (button->isEnabled()) names.push_back(button->objectName().toStdString());
    // Sorting makes the result independent of the order in which the buttons were created; the
    // expected lists must therefore be kept sorted.
    std::sort(names.begin(), names.end());
    hub.ExitBtn->click();
    EXPECT_FALSE(hub.Rebuilt);
    return names;
  }
};

// Exactly one right is on in each call, and ExitBtn is the only name in both lists.
TEST_F(GenTableFrmTest, TheRightsDecideWhichButtonsWork) {
  EXPECT_EQ(Enabled(false, true), (std::vector<std::string>{"ExitBtn", "ModifyLibraryBtn", "PrtLIBBtn",
                                                            "PrtLIBListBtn", "SelectLIBSBtn"}));
  EXPECT_EQ(Enabled(true, false),
            (std::vector<std::string>{"ExitBtn", "ModifyBlockBtn", "ModifyMainTableBtn", "PrtBLKBtn",
                                      "PrtBodyBtn", "PrtBodySimpleBtn", "PrtEntryBtn", "PrtEntryRefBtn",
                                      "PrtEntrySimpleBtn", "PrtFormBtn", "PrtFormSimpleBtn", "PrtItemRefBtn",
                                      "PrtMainBtn", "PrtParamFrm", "SelectBlockSBtn", "SelectTableSBtn"}));
}

}  // namespace
}  // namespace vyr
