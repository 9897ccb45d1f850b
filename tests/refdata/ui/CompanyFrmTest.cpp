/*
 * Drives the company form through its widgets and checks what reaches the Company table and the
 * program-wide company values. The form has a basic page and a connection page over the same
 * table, each with its own row list and its own rule for saving, and several tests switch between
 * them. The fixture supplies one named row, which is the company profile, and one unnamed
 * connection row. Rights are set in Global before a form is built, because the form takes the
 * state of its connection button from there.
 */
#include "refdata/ui/CompanyFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include "common/Global.h"
#include "common/forms/ui/MKGrid.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Table.h"
#include "platform/interaction/UiPort.h"
#include "platform/text/TextCodec.h"
#include "refdata/CompanyProfile.h"
#include "refdata/RefdataTestSupport.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class CompanyFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // These two values make the connection page reachable. The test of rights turns them off
    // again.
    Global.Supervisor = true;
    Global.EDIProgramFound = true;
    CreateCatalogued(*db, {"Company"});
    Table company("Company");
    company.Open();
    for (const auto& [name, box, broker] :
         {std::tuple{"報關行甲", "AB12", "B1"}, std::tuple{"", "CD34", "B2"}}) {
      company.Append();
      company.FieldByName("Name").SetAsString(Utf8ToBig5(name));
      company.FieldByName("ShortName").SetAsString("JIA");
      company.FieldByName("BrokerBox").SetAsString(box);
      company.FieldByName("BrokerID").SetAsString(broker);
      company.FieldByName("Password").SetAsString("secret1");
      company.Post();
    }
  }
  void TearDown() override {
    // The company values belong to the whole program and outlive the form, so they are emptied for
    // the next test.
    OwnCompany() = {};
    MainDatabaseTest::TearDown();
  }
};

TEST_F(CompanyFrmTest, ConnectionRowsNeedBoxAndBrokerAndTheProfileRowStays) {
  TCompanyFrm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("報關行甲 -- 公司基本資料"));
  EXPECT_EQ(form.CompanyTable().RecordCount(), 1);  // the basic page lists rows with a name
  form.EDIRBtn->setChecked(true);
  // The row without a name appears only here, which takes the count from one to two.
  EXPECT_EQ(form.CompanyTable().RecordCount(), 2);
  // The password is typed blind and is no column of the grid.
  EXPECT_EQ(form.findChild<QLineEdit*>("EDIPasswordDBEdit")->echoMode(), QLineEdit::Password);
  for (const TMKGridColumn& column : form.BrokerBoxDBGrid->Columns()) EXPECT_NE(column.FieldName, "Password");

  form.InsertBBtnClick();
  QTest::keyClicks(form.findChild<QLineEdit*>("EDIBrokerBoxDBEdit"), "EF56");
  // The box number alone is not enough. The refused row stays pending, so typing the broker id
  // below completes it and the next try saves it as the third row.
  EXPECT_FALSE(form.PostPending());
  EXPECT_EQ(ui->Texts().back(), "報關行箱號或報關專責人代號不可為空白 !");
  QTest::keyClicks(form.findChild<QLineEdit*>("EDIBrokerIDDBEdit"), "B3");
  EXPECT_TRUE(form.PostPending());

  // The first row of the table is the profile: it cannot be deleted.
  form.CompanyTable().First();
  form.DeleteBBtnClick();
  EXPECT_EQ(ui->Texts().back(), "本資料庫的第一筆資料不可被刪除 !");
  EXPECT_EQ(form.CompanyTable().RecordCount(), 3);
  form.CompanyTable().Last();
  // The answer has to be queued before the click, since the deletion asks for confirmation while
  // the click is being handled.
  ui->Answer(mrYes);
  form.DeleteBBtnClick();
  EXPECT_EQ(form.CompanyTable().RecordCount(), 2);
}

TEST_F(CompanyFrmTest, ConnectionNavigatorSavesAndMovesByThePageRule) {
  TCompanyFrm form;
  form.show();
  form.EDIRBtn->setChecked(true);
  auto* bar = form.BrokerBoxDBNavigator;
  std::vector<QString> moves;
  for (QToolButton* button : bar->findChildren<QToolButton*>()) moves.push_back(button->objectName());
  // The list is compared whole, so the bar must have these six buttons in this order, with none
  // for inserting or deleting.
  EXPECT_EQ(moves,
            (std::vector<QString>{"NavFirst", "NavPrior", "NavNext", "NavLast", "NavPost", "NavCancel"}));
  auto click = [bar](const char* name) {
    QTest::mouseClick(bar->findChild<QToolButton*>(name), Qt::LeftButton);
  };

  // A row without its broker id is neither saved nor left.
  click("NavFirst");
  auto* brokerId = form.findChild<QLineEdit*>("EDIBrokerIDDBEdit");
  brokerId->setFocus();
  brokerId->selectAll();
  QTest::keyClick(brokerId, Qt::Key_Backspace);
  // Saving and moving on pass the same check. After either click the row is still the first one
  // and still being edited, so the user can correct it.
  for (const char* name : {"NavPost", "NavNext"}) {
    click(name);
    EXPECT_EQ(ui->Texts().back(), "報關行箱號或報關專責人代號不可為空白 !") << name;
    EXPECT_EQ(form.CompanyTable().RecNo(), 1) << name;
    EXPECT_NE(form.CompanyTable().State(), DataSetState::Browse) << name;
  }
  click("NavCancel");
  // Cancelling brings back the stored id, and the move that was refused before now works.
  EXPECT_EQ(form.CompanyTable().FieldByName("BrokerID").AsString(), "B1");
  click("NavNext");
  EXPECT_EQ(form.findChild<QLineEdit*>("EDIBrokerBoxDBEdit")->text(), QStringLiteral("CD34"));

  // The same row saved from the basic page needs neither.
  form.BaseRBtn->setChecked(true);
  QTest::keyClicks(form.findChild<QLineEdit*>("TelNoDBEdit"), "02-1234");
  form.CompanyTable().FieldByName("BrokerID").SetAsString("");
  EXPECT_TRUE(form.PostPending());
}

TEST_F(CompanyFrmTest, WithoutEMailAndEDIPathColumnsBothBoxesAreOffAndTheFormSaves) {
  db->DeleteTable("Company");
  // This is a copy of the catalogue entry. Removing fields from it leaves the shared definition
  // whole for other tests.
  TableDef def = *TableCatalogue().Find("Company");
  std::erase_if(def.Fields,
                [](const FieldDef& field) { return field.Name == "EMail" || field.Name == "EDIPath"; });
  db->CreateTable(def);
  {
    Table company("Company");
    company.Open();
    company.Append();
    company.FieldByName("Name").SetAsString("JIA");
    company.Post();
  }
  TCompanyFrm form;
  form.show();
  for (const char* name :
       {"EMailDBEdit", "EMailDBEditLabel", "EDIEDIPathDBEdit", "EDIEDIPathDBEditLabel", "EDIPathSBtn"})
    EXPECT_FALSE(form.findChild<QWidget*>(name)->isEnabled()) << name;
  QTest::keyClicks(form.findChild<QLineEdit*>("TelNoDBEdit"), "02-1234");
  // Saving must work although the table lacks two columns that the form has boxes for.
  form.OkSBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  Table company("Company");
  company.Open();
  EXPECT_EQ(company.FieldByName("TelNo").AsString(), "02-1234");
}

TEST_F(CompanyFrmTest, OkSetsTheProgramWideCompanyValues) {
  TCompanyFrm form;
  form.show();
  QTest::keyClicks(form.findChild<QLineEdit*>("BusinessIDDBEdit"), "12345678");
  form.OkSBtnClick();
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // Pressing OK saves the row and also refreshes the shared values, so the rest of the program
  // sees the new data without a restart.
  EXPECT_EQ(Global.OwnCompanyName, "報關行甲"_b5);
  EXPECT_EQ(OwnCompany().ShortName, "JIA");
  EXPECT_EQ(OwnCompany().BusinessID, "12345678");
  Table company("Company");
  company.Open();
  EXPECT_EQ(company.FieldByName("BusinessID").AsString(), "12345678");
}

TEST_F(CompanyFrmTest, EscLeavesAsTheLeaveButtonDoes) {
  TCompanyFrm form;
  form.show();
  QTest::keyClicks(form.findChild<QLineEdit*>("TelNoDBEdit"), "02-1234");
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.result(), QDialog::Rejected);
  // The form closes its table on leaving, and the typed number is dropped without being saved. The
  // separate table below reads what is really stored.
  EXPECT_FALSE(form.CompanyTable().Active());
  Table company("Company");
  company.Open();
  EXPECT_TRUE(company.FieldByName("TelNo").AsString().empty());
}

TEST_F(CompanyFrmTest, ConnectionPageNeedsTheRight) {
  Global.Supervisor = false;
  Global.CanEDI = false;
  TCompanyFrm form;
  form.show();
  // Without the right the button is shown but disabled. Without the sending program it is not
  // shown at all, as the second form checks.
  EXPECT_FALSE(form.EDIRBtn->isEnabled());
  Global.EDIProgramFound = false;
  TCompanyFrm noSender;
  noSender.show();
  EXPECT_FALSE(noSender.EDIRBtn->isVisible());
}

TEST_F(CompanyFrmTest, ResizingKeepsThePanelInTheMiddle) {
  TCompanyFrm form;
  form.show();
  const QSize panel = form.MainPanel->size();
  form.resize(form.width() + 300, form.height() + 200);
  // The panel is placed while events are handled, so they must run before its position is read.
  QApplication::processEvents();
  EXPECT_EQ(form.MainPanel->size(), panel);
  // Centres are whole pixels, so odd sizes can shift them slightly. A distance of two is allowed.
  EXPECT_LE((form.MainPanel->geometry().center() - form.rect().center()).manhattanLength(), 2);
}

}  // namespace
}  // namespace vyr::test
