// The formula page of the master-form editor: parameters and processing
// switches of one table on their own sub-pages, the Item/Packing transfer map
// and the help text of the body formulas.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "design/MasterFormFixture.h"
#include "design/ui/EditTableFrm.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

using namespace literals;

class FormulaPageTest : public test::MasterFormFixture {
 protected:
  void SetUp() override {
    MasterFormFixture::SetUp();
    Global.WorkMainPath = Work();
    // The Type column splits this table between two sub-pages: P rows are parameters, F rows are
    // switches.
    AddRow("CB2F0", {{"Code", "AF01"}, {"Type", "P"}, {"FieldNo", 5}});
    AddRow("CB2F0", {{"Code", "FI12"}, {"Type", "F"}, {"FieldNo", 1}});
    AddRow("CB2F0", {{"Code", "FI36"}, {"Type", "F"}, {"FieldNo", 2}});
    AddRow("CB22", {{"Type", "I"}, {"FieldNo", 6}, {"FieldName", "品名"_b5}});
    AddRow("CB22", {{"Type", "P"}, {"FieldNo", 12}, {"FieldName", "品名"_b5}});
    AddRow("CB22", {{"Type", "X"}, {"FieldNo", 3}, {"FieldName", "品名"_b5}});
  }
  // Reads one column over all visible rows; a null comes back as an empty string. The cursor ends
  // past the last row, so a test that edits afterwards has to call First again.
  static std::vector<std::string> Column(DataSet& table, const char* name) {
    std::vector<std::string> values;
    for (table.First(); !table.Eof(); table.Next()) values.push_back(table.FieldByName(name).AsString());
    return values;
  }
};

TEST_F(FormulaPageTest, ParametersAndSwitchesEachShowOnlyTheirRows) {
  TEditTableFrm editor(nullptr);
  Table& codes = editor.PageTable(TEditTableFrm::CodePage);
  // No sub-page has been chosen yet, so this also shows that the page starts with the parameters.
  EXPECT_EQ(Column(codes, "Code"), (std::vector<std::string>{"AF01"}));
  editor.ShowFormulaSubPage(TEditTableFrm::SwitchSubPage);
  EXPECT_EQ(Column(codes, "Code"), (std::vector<std::string>{"FI12", "FI36"}));
  editor.ShowFormulaSubPage(TEditTableFrm::ParameterSubPage);
  EXPECT_EQ(Column(codes, "Code"), (std::vector<std::string>{"AF01"}));
  auto* help = editor.findChild<QPlainTextEdit*>("FormulaHelpMemo");
  ASSERT_NE(help, nullptr);
  EXPECT_TRUE(help->isReadOnly());
  EXPECT_FALSE(help->toPlainText().isEmpty());
}

TEST_F(FormulaPageTest, TheTransferMapShowsItemAndPackingFieldsAndStoresTheReceiver) {
  TEditTableFrm editor(nullptr);
  editor.ShowFormulaSubPage(TEditTableFrm::IPTransferSubPage);
  Table& map = editor.TransferTable();
  EXPECT_EQ(Column(map, "Type"), (std::vector<std::string>{"I", "P"}));
  map.First();
  map.Edit();
  // The row is left in edit state without a Post; StoreAll has to post it before it stores.
  map.FieldByName("TransferNo").SetAsInteger(12);
  ASSERT_TRUE(editor.StoreAll());
  EXPECT_TRUE(editor.EditorChanged);
  // A second table object on the same folder reads what was stored, without the filter of the
  // editor's map.
  Table stored("CB22", Work());
  stored.Open();
  // The third value belongs to the X row, which the map hid: storing keeps the row and leaves its
  // receiver empty.
  EXPECT_EQ(Column(stored, "TransferNo"), (std::vector<std::string>{"12", "", ""}));
}

TEST_F(FormulaPageTest, ReceivingFieldsShowAsTheirListLineAndTheFirstLineStoresNone) {
  TEditTableFrm editor(nullptr);
  editor.ShowFormulaSubPage(TEditTableFrm::IPTransferSubPage);
  Table& map = editor.TransferTable();
  map.First();
  map.Edit();
  map.FieldByName("TransferNo").SetAsInteger(12);
  // A negative number matches no line of the list, so the cell is expected to show nothing.
  map.FieldByName("Transfer2ndNo").SetAsInteger(-3);
  auto* grid = editor.findChild<TMKGrid*>("TransferDBGrid");
  ASSERT_NE(grid, nullptr);
  TMKGridModel* model = grid->GridModel();
  std::string shown;
  ASSERT_TRUE(model->ShownText(0, "TransferNo", shown));
  // The line is the number right-aligned to three places, a space and the field name. The name
  // comes from Packing field 12, not from the Item field being edited.
  EXPECT_EQ(shown, " 12 "_b5 + "品名"_b5);  // the Item field is received by a Packing field
  ASSERT_TRUE(model->ShownText(0, "Transfer2ndNo", shown));
  EXPECT_EQ(shown, "");
  EXPECT_EQ(grid->Columns()[3].PickList.front(), "  0 不傳"_b5);
  // The first line stands for no receiver and must be stored as null, not as the 0 it shows.
  ASSERT_TRUE(model->StoreText(map.FieldByName("TransferNo"), "  0 不傳"_b5));
  EXPECT_TRUE(map.FieldByName("TransferNo").IsNull());
  // A bare number is accepted as well as a full list line, even though no field 15 exists in the
  // rows added above.
  ASSERT_TRUE(model->StoreText(map.FieldByName("TransferNo"), "15"));
  EXPECT_EQ(map.FieldByName("TransferNo").AsInteger(), 15);
}

TEST_F(FormulaPageTest, TheBodyMapFollowsTheSourceAndDestinationAndFillsDefaults) {
  TEditTableFrm editor(nullptr);
  editor.ShowFormulaSubPage(TEditTableFrm::BodyTransferSubPage);
  Table& map = editor.BodyTransferTable();
  EXPECT_EQ(Column(map, "Type"), (std::vector<std::string>{"I"}));
  EXPECT_EQ(editor.TransferDestination(), TransferBody::ETrade);
  auto* grid = editor.findChild<TMKGrid*>("BodyTransferDBGrid");
  ASSERT_NE(grid, nullptr);
  // The destination decides which column receives: ToX1stNo for eTrade here, TransferNo for Item
  // further down. The number of columns changes with it, from six to five.
  EXPECT_EQ(grid->Columns()[3].FieldName, "ToX1stNo");
  EXPECT_EQ(grid->Columns().size(), 6u);
  // Item to eTrade: field 6 has no eTrade field of its number.
  ui->Answer(mrYes);
  editor.FillTransferDefaultsClick();
  map.First();
  EXPECT_TRUE(map.FieldByName("ToX1stNo").IsNull());
  // eTrade as source moves the destination to Item.
  editor.ChooseTransferSource(TransferBody::ETrade);
  EXPECT_EQ(editor.TransferDestination(), TransferBody::Item);
  EXPECT_EQ(Column(map, "Type"), (std::vector<std::string>{"X"}));
  EXPECT_EQ(grid->Columns()[3].FieldName, "TransferNo");
  EXPECT_EQ(grid->Columns().size(), 5u);
}

TEST_F(FormulaPageTest, SwitchesShowYesOrNoAndOnlyYesTurnsOne) {
  TEditTableFrm editor(nullptr);
  editor.ShowFormulaSubPage(TEditTableFrm::SwitchSubPage);
  Table& codes = editor.PageTable(TEditTableFrm::CodePage);
  codes.First();
  TMKGridModel* model = editor.findChild<TMKGrid*>("SwitchDBGrid")->GridModel();
  std::string shown;
  ASSERT_TRUE(model->ShownText(0, "DoIt", shown));
  // DoIt was not set in SetUp, and an unset switch reads as no.
  EXPECT_EQ(shown, "否"_b5);
  codes.Edit();
  ASSERT_TRUE(model->StoreText(codes.FieldByName("DoIt"), "是"_b5));
  EXPECT_TRUE(codes.FieldByName("DoIt").AsBoolean());
  // Any text other than the yes line turns the switch off: "yes" is not that line, so the value
  // set to true just above goes back to false.
  ASSERT_TRUE(model->StoreText(codes.FieldByName("DoIt"), "yes"));
  EXPECT_FALSE(codes.FieldByName("DoIt").AsBoolean());
}

// Runs the same keys over the four sub-pages of one editor, then stores, so a stray row from any
// of them would still be there to be counted.
TEST_F(FormulaPageTest, DownAndTabOnTheLastRowAddNoRowToAnySubPage) {
  TEditTableFrm editor(nullptr);
  // The window has to be visible, since a hidden grid cannot take the keyboard focus.
  editor.show();
  const struct {
    TEditTableFrm::FormulaSubPage page;
    const char* grid;
  } cases[] = {{TEditTableFrm::ParameterSubPage, "CodeDBGrid"},
               {TEditTableFrm::IPTransferSubPage, "TransferDBGrid"},
               {TEditTableFrm::BodyTransferSubPage, "BodyTransferDBGrid"},
               {TEditTableFrm::SwitchSubPage, "SwitchDBGrid"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.grid);
    editor.ShowFormulaSubPage(c.page);
    auto* grid = editor.findChild<TMKGrid*>(c.grid);
    ASSERT_NE(grid, nullptr);
    DataSet* rows = grid->GetDataSet();
    const int count = rows->RecordCount();
    rows->Last();
    // The cursor was moved on the data set directly, so the grid is brought up to date before it
    // gets any keys.
    grid->DataChanged();
    grid->setFocus();
    // Starting in the last column makes Tab step past the end of the last row, the place where a
    // grid could append one.
    grid->SetSelectedIndex(static_cast<int>(grid->Columns().size()) - 1);
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_Tab);
    QTest::keyClick(grid, Qt::Key_Down);
    // Browse rules out a new row still waiting to be posted. The two counts are checked apart, so
    // a blank line that exists only in the grid model is caught too.
    EXPECT_EQ(rows->State(), DataSetState::Browse);
    EXPECT_EQ(rows->RecordCount(), count);
    EXPECT_EQ(grid->model()->rowCount(), count);
  }
  ASSERT_TRUE(editor.StoreAll());
  Table stored("CB22", Work());
  stored.Open();
  // These are the three rows of SetUp; the transfer maps read this table, so a row added there
  // would raise the count.
  EXPECT_EQ(stored.RecordCount(), 3);
}

}  // namespace
}  // namespace vyr
