#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include "common/Global.h"
#include "editors/entry/ContainerCodeTables.h"
#include "editors/entry/ContainerRows.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/ui/ContainerPickers.h"
#include "editors/entry/ui/ListInputFrms.h"
#include "platform/text/TextCodec.h"
#include "platform/text/render/QtText.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

using namespace literals;
using Lines = std::vector<std::string>;
using ContainerCol = ContainerColumn;

constexpr int Col(ContainerColumn column) { return static_cast<int>(column); }

// The container window over the code tables of types and loading methods.
class ContainerFrmTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    Global.Roles.EZ[5] = 10805;
    Global.Roles.EZ[64] = 10864;
    Global.Roles.EZ[73] = 10873;
    Global.Roles.EZ[98] = 10898;
    Global.Roles.EZ[99] = 10899;
    test::CreateContainerCodeTables(*db);
  }

  static QString Text(QTableWidget* grid, int row, ContainerColumn column) {
    return grid->item(row, Col(column))->text();
  }
  static void Type(QTableWidget* grid, int row, ContainerColumn column, const char* text) {
    grid->item(row, Col(column))->setText(QString::fromUtf8(text));
  }
  static EntryWindowRequest Request() {
    EntryWindowRequest request;
    request.Form = "TContainerFrm";
    return request;
  }
};

// The options come from their entries and go back on OK; the SO, seal and
// VGM boxes change the columns at once.
TEST_F(ContainerFrmTest, OptionsChooseTheColumnsAndAreWrittenBack) {
  Put(10844, "y");
  Put(10805, "1");
  Put(10864, "n");
  Put(10873, "Y");
  TContainerFrm window(Request(), {"CSQU3054383  20GP 1"});
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  EXPECT_TRUE(window.findChild<QRadioButton*>("CRBtn")->isChecked());
  EXPECT_FALSE(window.findChild<QCheckBox*>("PrintQTYUnitCBox")->isChecked());
  EXPECT_TRUE(window.findChild<QCheckBox*>("OutStyleCBox")->isChecked());
  // The short code in the list is the type 22G1, shown with its names.
  EXPECT_EQ(Text(grid, 0, ContainerCol::Style), "22G1");
  EXPECT_EQ(Text(grid, 0, ContainerCol::StyleCName), QString::fromUtf8("二十呎"));
  EXPECT_EQ(Text(grid, 0, ContainerCol::ByCName), QString::fromUtf8("整裝"));
  EXPECT_FALSE(grid->item(0, Col(ContainerCol::ByCName))->flags() & Qt::ItemIsEditable);
  EXPECT_FALSE(grid->isColumnHidden(Col(ContainerCol::SOUnit)));
  EXPECT_TRUE(grid->isColumnHidden(Col(ContainerCol::WUnit)));
  EXPECT_EQ(grid->horizontalHeaderItem(Col(ContainerCol::SealNo0))->text(), QString::fromUtf8("封條號碼"));

  window.findChild<QCheckBox*>("SealNoCBox")->click();
  EXPECT_FALSE(grid->isColumnHidden(Col(ContainerCol::WUnit)));
  EXPECT_FALSE(grid->isColumnHidden(Col(ContainerCol::CASealNo)));
  EXPECT_TRUE(grid->isColumnHidden(Col(ContainerCol::Kind)));
  EXPECT_EQ(grid->horizontalHeaderItem(Col(ContainerCol::SealNo0))->text(), QString::fromUtf8("封條號碼01"));
  window.findChild<QCheckBox*>("VGMCBox")->click();
  EXPECT_FALSE(grid->isColumnHidden(Col(ContainerCol::VGMWeight)));

  window.findChild<QRadioButton*>("ERBtn")->click();
  window.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(window.result(), kWindowOk);
  EXPECT_EQ(window.Lines(), (Lines{"CSQU3054383  20GP 1 FCL"}));
  EXPECT_EQ(Data(10805), "2");
  EXPECT_EQ(Data(10864), "N");
  EXPECT_EQ(Data(10873), "Y");
  EXPECT_EQ(Data(10889), "Y");
  EXPECT_EQ(Data(10887), "Y");
}

// The details the grid hides go through the window unchanged, and the copy
// button copies them with the row.
TEST_F(ContainerFrmTest, HiddenDetailsSurviveAndAreCopied) {
  ContainerRow full{"CSQU3054383", "22G1", "1", 12, "PKGS"};
  full.CASealNo = "CA12345";
  full.WUnit = "KGM";
  full.VUnit = "CBM";
  full.GWeight = 1500;
  full.VGM = "1";
  full.SealNo[0] = "S0";
  const Lines list = SaveContainerEntries({full}, ContainerOptions{});
  const std::string seals = Data(10899);
  const std::string masses = Data(10936);

  TContainerFrm window(Request(), list);
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_TRUE(grid->isColumnHidden(Col(ContainerCol::CASealNo)));
  window.CopyBtnClick();
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(Text(grid, 1, ContainerCol::CASealNo), "CA12345");
  EXPECT_EQ(window.findChild<QLineEdit*>("ContainerEdit")->text(), "2");
  ui->Answer(mrIgnore);  // the copy repeats the number
  window.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(window.result(), kWindowOk);
  EXPECT_EQ(Data(10899), seals + "\r\n" + seals);
  EXPECT_EQ(Data(10936), masses + "\r\n" + masses);
}

// A row is stored when the cursor leaves it: without a number an import
// declaration refuses it and keeps the cursor; a stored row takes the units
// and the count follows.
TEST_F(ContainerFrmTest, ARowIsStoredWhenTheCursorLeavesIt) {
  Global.IEType = "I";
  TContainerFrm window(Request(), {"CSQU3054383  22G1 1"});
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  // Leaving a new row untouched takes it away; the row reached carries its
  // type and method to the next one typed.
  window.findChild<QAbstractButton*>("NavInsert")->click();
  grid->setCurrentCell(0, 0);
  EXPECT_EQ(grid->rowCount(), 1);
  window.findChild<QAbstractButton*>("NavInsert")->click();
  ASSERT_EQ(grid->currentRow(), 1);
  EXPECT_EQ(window.findChild<QLabel*>("RecordLabel")->text(), "New/1");
  Type(grid, 1, ContainerCol::Weight, "900");
  grid->setCurrentCell(0, 0);
  EXPECT_EQ(grid->currentRow(), 1);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].DialogType, mtInformation);

  Type(grid, 1, ContainerCol::Container, "TGHU0000003");
  grid->setCurrentCell(0, 0);
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(Text(grid, 1, ContainerCol::Style), "22G1");  // carried from the row visited
  EXPECT_EQ(Text(grid, 1, ContainerCol::WUnit), "KGM");
  EXPECT_EQ(Text(grid, 1, ContainerCol::VUnit), "CAB");
  EXPECT_EQ(Text(grid, 1, ContainerCol::StyleCName), QString::fromUtf8("二十呎"));
  EXPECT_EQ(window.findChild<QLineEdit*>("ContainerEdit")->text(), "2");
  EXPECT_EQ(ui->Messages().size(), 1u);

  // A typed loading method ends the row and opens the next one.
  grid->setCurrentCell(1, Col(ContainerCol::By));
  Type(grid, 1, ContainerCol::By, "2");
  QApplication::processEvents();
  EXPECT_EQ(grid->rowCount(), 3);
  EXPECT_EQ(grid->currentRow(), 2);
  EXPECT_EQ(grid->currentColumn(), Col(ContainerCol::Container));
}

// With the number check on, leaving a bad number's cell warns and goes on;
// storing the row refuses it and OK keeps the window open.
TEST_F(ContainerFrmTest, ABadNumberIsWarnedOfAndNotStored) {
  Global.Roles.EZ[54] = 10854;
  Put(10854, "Y");
  TContainerFrm window(Request(), {});
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  EXPECT_EQ(grid->rowCount(), 0);
  EXPECT_EQ(window.findChild<QLineEdit*>("ContainerEdit")->text(), "");
  window.findChild<QAbstractButton*>("NavInsert")->click();
  Type(grid, 0, ContainerCol::Container, "CSQU3054384");
  grid->setCurrentCell(0, Col(ContainerCol::Style));
  EXPECT_EQ(grid->currentColumn(), Col(ContainerCol::Style));
  EXPECT_EQ(ui->Texts(), (Lines{"CSQU3054384\r\n貨櫃號碼錯誤 !"}));
  window.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(window.result(), 0);
  EXPECT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(Data(10939), "<none>");
}

// A sort box writes the lists in the order left, then reads them back in the
// new order; Cancel afterwards keeps what the sort wrote.
TEST_F(ContainerFrmTest, ASortBoxWritesTheListsAndReadsThemInTheNewOrder) {
  TContainerFrm window(Request(), {"ABCU1234560  22G1 1", "TGHU0000003  42G1 1"});
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  EXPECT_EQ(Text(grid, 0, ContainerCol::Container), "ABCU1234560");
  Type(grid, 0, ContainerCol::Kind, "DRY");
  window.findChild<QCheckBox*>("SortMB2SCBox")->click();
  EXPECT_FALSE(window.findChild<QCheckBox*>("SortMS2BCBox")->isChecked());
  EXPECT_EQ(Text(grid, 0, ContainerCol::Container), "TGHU0000003");
  EXPECT_EQ(Text(grid, 1, ContainerCol::Kind), "DRY");
  EXPECT_EQ(Data(10939), "ABCU1234560\r\nTGHU0000003");
  window.findChild<QPushButton*>("CancelBtn")->click();
  EXPECT_EQ(window.result(), kWindowCancel);
  EXPECT_EQ(Data(10939), "ABCU1234560\r\nTGHU0000003");
  EXPECT_NE(Data(10938), "<none>");
}

// The sort's save checks the totals under FI63 as OK does.
TEST_F(ContainerFrmTest, ASortChecksTheTotalsUnderFI63) {
  FindDatabase(Global.WorkMainPath)->CreateTable(MasterFormTableDef("CB2F0"));
  {
    Table codes("CB2F0", Global.WorkMainPath);
    codes.Open();
    test::AppendRow(codes, {{"Code", "FI63"}, {"FieldNo", 1}, {"DoIt", true}});
  }
  Put(11546, "5PKGS");
  TContainerFrm window(Request(), {"ABCU1234560  22G1 1", "TGHU0000003  42G1 1"});
  window.findChild<QCheckBox*>("SIContainerCBox")->click();
  window.findChild<QCheckBox*>("SortMB2SCBox")->click();
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_EQ(ui->Texts()[0].rfind("件數不符 !", 0), 0u);
}

TEST_F(ContainerFrmTest, PasteAndCopyTypeAndMethodFromTheMenu) {
  TContainerFrm window(Request(), {"CSQU3054383  42G1 1"});
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  auto action = [&window](const char* name) { window.findChild<QAction*>(name)->trigger(); };
  QGuiApplication::clipboard()->setText("ABCU1234560\tx\r\nnothing\r\nCSQU3054383");
  action("PasteCartonNoMenuItem");
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(Text(grid, 0, ContainerCol::Container), "ABCU1234560");
  // No row was visited yet to carry a type from; the units are carried.
  EXPECT_EQ(Text(grid, 0, ContainerCol::Style), "");
  EXPECT_EQ(Text(grid, 0, ContainerCol::WUnit), "KGM");
  grid->setCurrentCell(1, 0);
  action("CopyToSpaceMenuItem");
  EXPECT_EQ(grid->currentRow(), 0);
  EXPECT_EQ(Text(grid, 0, ContainerCol::Style), "42G1");
  EXPECT_EQ(Text(grid, 0, ContainerCol::By), "1");
  QGuiApplication::clipboard()->clear();
}

// The pickers list their code tables and give the chosen code; the types of
// XML master forms jump by size.
TEST_F(ContainerFrmTest, PickersGiveTheChosenCode) {
  TContainerFrm window(Request(), {"CSQU3054383"});
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  // The type cell's ellipsis button ends the edit and opens the picker.
  grid->setCurrentCell(0, Col(ContainerCol::Style));
  grid->editItem(grid->item(0, Col(ContainerCol::Style)));
  auto* ellipsis = grid->findChild<QToolButton*>("EllipsisBtn");
  ASSERT_NE(ellipsis, nullptr);
  ellipsis->click();
  QTimer::singleShot(0, [] {
    auto* picker = qobject_cast<TSelContainStyleFrm*>(QApplication::activeModalWidget());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Grid()->rowCount(), 3);
    EXPECT_EQ(picker->findChild<QPushButton*>("SearchSBtn"), nullptr);
    picker->Grid()->setCurrentCell(1, 0);
    picker->findChild<QPushButton*>("SelectSBtn")->click();
  });
  QApplication::processEvents();
  EXPECT_EQ(Text(grid, 0, ContainerCol::Style), "42G1");
  EXPECT_EQ(Text(grid, 0, ContainerCol::StyleShort), "40GP");

  QTimer::singleShot(0,
                     [] { QApplication::activeModalWidget()->findChild<QPushButton*>("ExitSBtn")->click(); });
  window.EditButtonClick(Col(ContainerCol::By));
  EXPECT_EQ(Text(grid, 0, ContainerCol::By), "");

  Global.ValueSwitches.XMLForm = true;
  TSelContainStyleFrm picker;
  ASSERT_NE(picker.findChild<QPushButton*>("SearchSBtn"), nullptr);
  picker.findChild<QRadioButton*>("R45RBtn")->click();
  EXPECT_EQ(picker.Grid()->currentRow(), 2);
  picker.findChild<QRadioButton*>("R40RBtn")->click();
  EXPECT_EQ(picker.Grid()->currentRow(), 1);
  picker.SelectSBtnClick();
  EXPECT_EQ(picker.SelectedCode, "42G1");
}

}  // namespace
}  // namespace vyr
