// Where the conversion form's listing starts and how its filter panels sit:
// an automation job's data file is the current row, and without the check
// box the dates, order numbers and declaration numbers are all in sight.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include "edi/flat/FlatEDIFixture.h"
#include "edi/flat/ui/EDIMsgFrm.h"

namespace vyr {
namespace {

class ListingPlacementTest : public test::FlatEDITest {
 protected:
  void SetUp() override {
    FlatEDITest::SetUp();
    OfferAirImportMessage();
    // Listed by customer: the second file twice, for two operators.
    const std::string today = "2026/12/13";
    for (const auto& [customer, name, op] : {std::tuple{"C1", "DECL1", "OP"},
                                             {"C2", "DECL2", "ANN"},
                                             {"C3", "DECL2", "OP"},
                                             {"C4", "DECL3", "OP"}})
      PutCode("FileMgr", {{"Customer", customer},
                          {"FilePath", Folder() + "files/"},
                          {"FileName", name},
                          {"IEType", "I"},
                          {"AppDate", today},
                          {"OPName", op}});
    Global.Settings.Texts["GlobalSortFName"] = "Customer";
  }
};

TEST_F(ListingPlacementTest, AnAutomationJobStartsOnItsDataFilesRowWithoutChoosingIt) {
  const struct {
    const char* Label;
    int Automation;
    const char* SlotName;
    const char* SlotOperator;
    int CurrentRow;
  } cases[] = {
      {"no automation", 0, "DECL2", "OP", -1},
      {"the operator's row of the file", 1, "DECL2", "OP", 2},
      {"another operator's row", 1, "DECL2", "ANN", 1},
      {"an operator without a row: the file's first row", 1, "DECL2", "BOB", 1},
      {"a file the listing lacks", 1, "NONE", "OP", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Label);
    Global.AutomationState = c.Automation;
    Global.CurrentSlot = 2;
    Global.WorkFileSlots[2].Folder = Folder() + "files/";
    Global.WorkFileSlots[2].Name = c.SlotName;
    Global.WorkFileSlots[2].Operator = c.SlotOperator;
    Global.OpenDataFolder = Folder() + "files/";
    Global.OpenDataName = std::string(c.SlotName) + ".DBD";
    TEDIMsgFrm form;
    auto* grid = form.findChild<QTableWidget*>("FileManagerDBGrid");
    ASSERT_EQ(grid->rowCount(), 4);
    EXPECT_EQ(grid->currentRow(), c.CurrentRow);
    EXPECT_TRUE(grid->selectionModel()->selectedRows().isEmpty()) << "positioned, not chosen";
  }
}

// The clearance-status window comes later: until it is installed the
// ellipsis of a declaration number is there but cannot be pressed.
TEST_F(ListingPlacementTest, TheStatusEllipsisWaitsForTheQueryWindow) {
  TEDIMsgFrm form;
  auto* grid = form.findChild<QTableWidget*>("FileManagerDBGrid");
  ASSERT_GT(grid->rowCount(), 0);
  grid->setCurrentCell(0, 0);
  auto* ellipsis = grid->findChild<QToolButton*>("AppNoEllipsis");
  ASSERT_NE(ellipsis, nullptr);
  EXPECT_FALSE(ellipsis->isEnabled());
}

// The check box shows only with the customs' check-and-send program; the
// order-number panel only where the registry has order numbers.
TEST_F(ListingPlacementTest, PanelsWithAndWithoutTheCheckBoxAndTheOrderNumbers) {
  const struct {
    bool CheckBox, OrderNo;
    bool Dates, Orders, Switch1, Switch2;
  } cases[] = {
      {true, true, true, false, true, true},
      {true, false, true, false, false, true},
      {false, true, true, true, false, false},
      {false, false, true, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.CheckBox ? "check box" : "no check box") +
                 (c.OrderNo ? ", order numbers" : ""));
    Global.EDIPrograms = {"EDI.EXE", c.CheckBox ? "EDISYS.EXE" : "OTHER.EXE", "VYREDI.EXE"};
    Global.FileMgrHas.OrderNo = c.OrderNo;
    TEDIMsgFrm form;
    EXPECT_EQ(form.findChild<QCheckBox*>("EDICheckedCBox")->isVisibleTo(&form), c.CheckBox);
    EXPECT_EQ(form.findChild<QWidget*>("DatePanel")->isVisibleTo(&form), c.Dates);
    EXPECT_EQ(form.findChild<QWidget*>("OrderNoPanel")->isVisibleTo(&form), c.Orders);
    EXPECT_TRUE(form.findChild<QWidget*>("AppNoPanel")->isVisibleTo(&form));
    EXPECT_EQ(form.findChild<QPushButton*>("Switch1SBtn")->isVisibleTo(&form), c.Switch1);
    EXPECT_EQ(!form.findChild<QPushButton*>("Switch2SBtn")->isHidden(), c.Switch2);
    if (!c.CheckBox && c.OrderNo) {
      // Dates and order numbers filter together.
      form.findChild<QLineEdit*>("OrderNoFromEdit")->setText("X");
      form.OpenDeclarationQuery();
      EXPECT_TRUE(form.ListedRows().empty());
    }
  }
}

}  // namespace
}  // namespace vyr
