// The repair form and the advanced rebuild form see their keys before their
// controls: Alt+O runs the main command and Alt+X leaves, wherever the focus
// is.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "common/Global.h"
#include "dbadmin/ui/DataRepairFrm.h"
#include "dbadmin/ui/ForceRepairDBaseFrm.h"
#include "platform/text/render/QtText.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class RepairFormsTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.DatabaseMode = 2;
    TableDef def;
    def.Name = "Client";
    def.Field("Code", FieldKind::String, 10);
    db->CreateTable(def);
  }
};

TEST_F(RepairFormsTest, AltORunsTheMainCommandFromAnyControlAndAltXLeaves) {
  struct Case {
    const char* form;
    const char* focus;  // a control that takes letters for itself
    const char* message;
  };
  for (const Case& c : {Case{"DataRepairFrm", "FileLBox", "資料庫重整結束。"},
                        Case{"ForceRepairDBaseFrm", "CancelBtn", "內沒有可以重整的資料庫 !"}}) {
    SCOPED_TRACE(c.form);
    const std::size_t before = ui->Texts().size();
    std::unique_ptr<QDialog> form;
    if (std::string(c.form) == "DataRepairFrm")
      form = std::make_unique<TDataRepairFrm>();
    else
      form = std::make_unique<TForceRepairDBaseFrm>();
    form->show();
    auto* focus = form->findChild<QWidget*>(c.focus);
    ASSERT_NE(focus, nullptr);
    focus->setVisible(true);
    focus->setFocus();
    QTest::keyClick(focus, Qt::Key_O, Qt::AltModifier);
    ASSERT_EQ(ui->Texts().size(), before + 1);
    EXPECT_NE(ui->Texts().back().find(c.message), std::string::npos) << ui->Texts().back();
    EXPECT_TRUE(form->isVisible());
    QTest::keyClick(focus, Qt::Key_X, Qt::AltModifier);
    EXPECT_FALSE(form->isVisible());
  }
}

}  // namespace
}  // namespace vyr
