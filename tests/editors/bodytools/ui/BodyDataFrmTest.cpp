// The one-row input window offscreen over a master-form block made in the
// test, and the F1 help pages of the line-item tool windows.
#include "editors/bodytools/ui/BodyDataFrm.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "common/Global.h"
#include "common/WorkTables.h"
#include "common/search/SearchResults.h"
#include "editors/bodytools/ui/CarDataFrm.h"
#include "editors/bodytools/ui/CarNoFrm.h"
#include "editors/bodytools/ui/FillStringFrm.h"
#include "editors/bodytools/ui/SetCartonFrm.h"
#include "formats/masterform/MasterFormTables.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/TestServices.h"

namespace vyr {
namespace {

using namespace literals;

// Checks how field lists written as text lines in a CB25 block become rows that can be filled in,
// and how the tool windows show them. The parser is tested alone first. The fixture then stores a
// block named ROW with fields 26 and 27, and the windows are opened by that name. Data goes from
// the block into FieldTable, from there into the grid, and back into FieldTable on OK. The last
// test covers the help key of four windows.
TEST(BlockFieldListTest, LinesNameTheirFieldsByLabelAndNumber) {
  // A usable line needs "::" and a closed bracket with a number above zero, so "[6x]", "[0]" and
  // "[63" are dropped. Blanks around the label and number are trimmed, and text after the bracket
  // is ignored. An empty label is allowed, which keeps field 64.
  const auto fields = ParseBlockFieldLines({"型式年份::[60]"_b5, "  車型 ::[ 61 ] note"_b5, "no mark [62]",
                                            "bad::[6x]", "zero::[0]", "open::[63", "::[64]"});
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0].FNo, 60);
  EXPECT_EQ(fields[0].FName, "型式年份"_b5);
  EXPECT_EQ(fields[1].FNo, 61);
  EXPECT_EQ(fields[1].FName, "車型"_b5);
  EXPECT_EQ(fields[2].FNo, 64);
  EXPECT_EQ(fields[2].FName, "");
}

class BodyDataFrmTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    Global.WorkMainPath = Folder() + "main/";
    std::filesystem::create_directories(ToFsPath(Global.WorkMainPath));
    FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB25"));
    Table blocks("CB25", Global.WorkMainPath);
    blocks.Open();
    // One memo holds the whole list, with one field on each line.
    test::AppendRow(blocks, {{"BlockName", "ROW"}, {"Memo", "品牌::[26]\r\n型號::[27]\r\n"_b5}});
  }
};

TEST_F(BodyDataFrmTest, TheBlocksFieldsAreTypedAndHandedBack) {
  TBodyDataFrm form("ROW");
  ASSERT_EQ(form.FieldTable.size(), 2u);
  // The value is set by field number, not by row, and before ShowFieldTable so that the grid is
  // filled with it.
  form.SetFieldData(27, "A-1");
  form.ShowFieldTable();
  auto* grid = form.findChild<QTableWidget*>("FieldDBGrid");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(1, 1)->text().toStdString(), "型號");
  EXPECT_EQ(grid->item(1, 2)->text().toStdString(), "A-1");
  // The label column is locked; only the data column is there for typing.
  EXPECT_FALSE(grid->item(0, 1)->flags() & Qt::ItemIsEditable);
  grid->item(0, 2)->setText(QString::fromUtf8("豐田"));
  form.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(form.FieldTable[0].FNo, 26);
  // The grid holds Unicode, so the typed text is converted back to the table's encoding on OK.
  EXPECT_EQ(form.FieldTable[0].Data, "豐田"_b5);
  EXPECT_EQ(form.FieldTable[1].Data, "A-1");

  // An unknown block name gives an empty list and no failure.
  TBodyDataFrm missing("NONE");
  EXPECT_TRUE(missing.FieldTable.empty());
}

// The label and data columns of the field lists share out the grid's width.
TEST_F(BodyDataFrmTest, TheFieldListsColumnsFollowTheGridsWidth) {
  TCarDataFrm vehicles("ROW");
  TBodyDataFrm row("ROW");
  // In both windows, narrowing the grid by about 460 takes 100 from the label column and 300 from
  // the data column. For the vehicles that is 232 to 132 and 456 to 156.
  const struct {
    QDialog* form;
    int width, label, data;
  } cases[] = {
      {&vehicles, 762, 232, 456},
      {&vehicles, 300, 132, 156},
      {&row, 958, 264, 620},
      {&row, 500, 164, 320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form->objectName().toStdString() + " " + std::to_string(c.width));
    // Qt holds back resize events for hidden widgets, so the form has to be shown before the
    // columns can follow.
    c.form->show();
    auto* grid = c.form->findChild<QTableWidget*>("FieldDBGrid");
    grid->resize(c.width, grid->height());
    EXPECT_EQ(grid->columnWidth(1), c.label);
    EXPECT_EQ(grid->columnWidth(2), c.data);
  }
}

// F1 opens each line-item tool window's page of the help.
TEST_F(BodyDataFrmTest, F1OpensTheToolWindowsHelpPages) {
  std::vector<int> pages;
  InstallHelpPageHook([&pages](int page) { pages.push_back(page); });
  // Functions instead of finished windows, so each window is built and destroyed before the next
  // one takes the focus.
  const std::function<std::unique_ptr<QDialog>()> windows[] = {
      [] { return std::make_unique<TSetCartonFrm>(nullptr); },
      [] { return std::make_unique<TFillStringFrm>(nullptr); },
      [] { return std::make_unique<TCarNoFrm>(nullptr); },
      [] { return std::make_unique<TBodyDataFrm>("ROW"); },
  };
  for (const auto& make : windows) {
    const std::unique_ptr<QDialog> window = make();
    window->show();
    window->activateWindow();
    // The key is sent only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(window.get(), Qt::Key_F1);
  }
  // The hook writes to the local list and is removed before that list goes out of scope.
  InstallHelpPageHook(nullptr);
  // The last two windows share one help page.
  EXPECT_EQ(pages, (std::vector<int>{1052, 1053, 1035, 1035}));
}

}  // namespace
}  // namespace vyr
