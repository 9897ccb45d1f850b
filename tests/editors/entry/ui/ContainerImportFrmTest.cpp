#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "common/Global.h"
#include "editors/entry/ContainerImport.h"
#include "editors/entry/FormulaFixture.h"
#include "editors/entry/ui/ListInputFrms.h"
#include "editors/entry/ui/SetContainerDBaseFrm.h"
#include "platform/text/render/QtText.h"
#include "support/DbaseFixture.h"
#include "support/ScriptedUiPort.h"

namespace vyr {
namespace {

// The container window takes the declaration's containers from another
// system's table when it is up, and its settings window stores the table.
class ContainerImportFrmTest : public test::FormulaFixture {
 protected:
  void SetUp() override {
    FormulaFixture::SetUp();
    const std::vector<test::DbfColumn> columns = {{"DECLNO", 'C', 14}, {"CTNNO", 'C', 11}};
    // The declaration number as the data file keeps it, written otherwise,
    // and another declaration's.
    dbf = WriteFile("ctn.dbf", test::DbfBytes(0x03, columns,
                                              {" CX  1234567890ABCU1234565", " CX1234567890  MSCU0000001",
                                               " CX  1234567891ZZZU0000001"}));
    Global.Roles.EY[39] = 10001;
    Put(10001, "CX1234567890");
  }
  std::string dbf;
};

TEST_F(ContainerImportFrmTest, TheWindowTakesTheContainersOnceItIsUp) {
  Global.Settings.Switches["ImportContainer"] = true;
  ContainerImportSettings settings;
  settings.DBase = dbf;
  settings.AppNo = "DECLNO";
  settings.Container = "CTNNO";
  StoreContainerImportSettings(settings);
  EntryWindowRequest request;
  request.Form = "TContainerFrm";
  TContainerFrm window(request, {"TGHU0000003  22G1 1"});
  ASSERT_NE(window.findChild<QToolButton*>("ContainerSBtn"), nullptr);
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  EXPECT_EQ(grid->rowCount(), 1);
  ui->Answer(mrYes);  // the list has a row: the new container is asked for
  QApplication::processEvents();
  // Only the row of the declaration number as it is spelled comes.
  EXPECT_EQ(ui->Texts(), std::vector<std::string>{"[ABCU1234565] 不存在，要增加嗎 ?"});
  ASSERT_EQ(grid->rowCount(), 2);
  EXPECT_EQ(grid->item(1, 0)->text(), "ABCU1234565");
  EXPECT_EQ(grid->item(1, static_cast<int>(ContainerColumn::By))->text(), "1");
}

TEST_F(ContainerImportFrmTest, TheSettingsWindowRefusesAMissingContainerField) {
  TSetContainerDBaseFrm window;
  window.findChild<QLineEdit*>("DBaseFileEdit")->setText(QtFromBig5(dbf));
  window.findChild<QLineEdit*>("AppNoEdit")->setText("DECLNO");
  window.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(window.result(), 0);
  ASSERT_EQ(ui->Texts().size(), 1u);
  window.findChild<QLineEdit*>("ContainerEdit")->setText(" CTNNO ");
  window.findChild<QPushButton*>("OKBtn")->click();
  EXPECT_EQ(window.result(), QDialog::Accepted);
  EXPECT_EQ(ReadContainerImportSettings().Container, "CTNNO");
}

// Rows taken over once the settings were confirmed are stored as typed rows:
// a number failing its check digit ends the import after its message. The
// opening import takes them as they stand.
TEST_F(ContainerImportFrmTest, AfterTheSettingsTheRowChecksEndTheImport) {
  Global.Roles.EZ[54] = 10854;
  Put(10854, "Y");
  const std::vector<test::DbfColumn> columns = {{"DECLNO", 'C', 14}, {"CTNNO", 'C', 11}};
  const std::string checked =
      WriteFile("checked.dbf", test::DbfBytes(0x03, columns,
                                              {" CX  1234567890CSQU3054383", " CX  1234567890CSQU3054384",
                                               " CX  1234567890MSKU9070323"}));
  Global.Settings.Switches["ImportContainer"] = true;
  ContainerImportSettings settings;
  settings.DBase = checked;
  settings.AppNo = "DECLNO";
  settings.Container = "CTNNO";
  StoreContainerImportSettings(settings);
  EntryWindowRequest request;
  request.Form = "TContainerFrm";
  {
    TContainerFrm window(request, {});
    QApplication::processEvents();
    auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
    EXPECT_EQ(grid->rowCount(), 3);  // the opening import checks nothing
    EXPECT_EQ(window.findChild<QLineEdit*>("ContainerEdit")->text(), "3");
    EXPECT_TRUE(ui->Texts().empty());
  }
  TContainerFrm window(request, {"CSQU3054383  22G1 1"});
  auto* grid = window.findChild<QTableWidget*>("ContainerMKGrid");
  ui->Answer(mrNo);  // the opening import asks for the other two
  ui->Answer(mrNo);
  QApplication::processEvents();
  ASSERT_EQ(grid->rowCount(), 1);
  ui->Answer(mrYes);  // then, after the settings: the bad number is asked for and refused
  QTimer::singleShot(0, [] { QApplication::activeModalWidget()->findChild<QPushButton*>("OKBtn")->click(); });
  window.findChild<QToolButton*>("ContainerSBtn")->click();
  EXPECT_EQ(grid->rowCount(), 1);
  ASSERT_FALSE(ui->Texts().empty());
  EXPECT_NE(ui->Texts().back().find("貨櫃號碼錯誤 !"), std::string::npos);
  EXPECT_EQ(ui->Texts().back().find("MSKU9070323"), std::string::npos);
}

}  // namespace
}  // namespace vyr
