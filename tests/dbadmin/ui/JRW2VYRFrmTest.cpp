// The customer transfer window driven by its controls: the chosen direction
// runs on Execute and its outcome is told.
#include "dbadmin/ui/JRW2VYRFrm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "common/Global.h"
#include "common/tables/FirmTables.h"
#include "dbadmin/customers/CustomerTransfer.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace literals;

class JRW2VYRFrmTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // Another test of this run may have left the sibling product registered.
    if (IsDatabaseAlias(kJRWAlias)) UnregisterDatabase(kJRWAlias);
    db->CreateTable(DomesticFirmTableDef());
    db->CreateTable(*TableCatalogue().Find("Customer"));
    Query firm;
    firm.SetSQL("Insert into `TWCO` (`Code`, `CName`) Values ('A01', :Name)");
    firm.ParamByName("Name").SetAsString("甲公司"_b5);
    firm.ExecSQL();
  }
  static std::string CustomerName() {
    Query query;
    query.SetSQL("Select `CName` From `Customer` Where `Code` = 'A01'");
    query.Open();
    return query.Eof() ? "<none>" : query.Fields(0).AsString();
  }
};

TEST_F(JRW2VYRFrmTest, TheCheckedDirectionRunsAndItsOutcomeIsTold) {
  TJRW2VYRFrm form;
  form.show();
  auto* exec = form.findChild<QPushButton*>("ExecBtn");
  ASSERT_NE(exec, nullptr);
  // Without the sibling product's database nothing runs.
  form.findChild<QRadioButton*>("ExecRGroupItem2")->click();
  QTest::mouseClick(exec, Qt::LeftButton);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages().back().DialogType, mtWarning);
  EXPECT_EQ(ui->Texts().back(), "找不到 JRW 系統 !");
  EXPECT_EQ(CustomerName(), "<none>");

  form.findChild<QRadioButton*>("ExecRGroupItem0")->click();
  QTest::mouseClick(exec, Qt::LeftButton);
  EXPECT_EQ(ui->Messages().back().DialogType, mtInformation);
  EXPECT_EQ(ui->Texts().back(), "-- 轉檔完成 --");
  EXPECT_EQ(CustomerName(), "甲公司"_b5);
}

// The form sees its keys first: Enter runs the chosen direction even from
// the leave button, Esc leaves.
TEST_F(JRW2VYRFrmTest, EnterRunsFromAnyControlAndEscLeaves) {
  TJRW2VYRFrm form;
  form.show();
  EXPECT_EQ(form.windowTitle(), QString::fromUtf8("系統間客戶資料互轉"));
  auto* exit = form.findChild<QPushButton*>("ExitBtn");
  exit->setFocus();
  QTest::keyClick(exit, Qt::Key_Return);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Texts().back(), "-- 轉檔完成 --");
  EXPECT_EQ(CustomerName(), "甲公司"_b5);
  EXPECT_TRUE(form.isVisible());
  QTest::keyClick(form.findChild<QRadioButton*>("ExecRGroupItem1"), Qt::Key_Escape);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr::test
