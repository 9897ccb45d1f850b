// 編輯 › CTCOL 提單資料 and CTSOD 託運資料 open the partner system's data forms.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "common/Global.h"
#include "edi/partner/PartnerMessageFixture.h"
#include "edi/partner/ui/VrundCTCOLFrm.h"
#include "edi/partner/ui/VrundCTSODFrm.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Table.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

// Opens both partner data forms from the main window's menu and checks which form appears and
// which table its rows stand on. One loop serves both entries, as the forms share the base
// TVrundEntryFrm. A timer set before each trigger reads the modal form and closes it.
class PartnerDataEntryTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    // The tables have to exist before a form opens on them.
    test::CreatePartnerTables(*db);
  }
};

TEST_F(PartnerDataEntryTest, EachEntryOpensItsFormOnItsTables) {
  TVYRFrm window;
  for (const auto& [entryName, formName, table] :
       {std::tuple{"CTCOLMenuItem", "VrundCTCOLFrm", "VUCTCOL1"},
        std::tuple{"CTSODMenuItem", "VrundCTSODFrm", "VUCTSOD1"}}) {
    // Both flags are set before DrawState, which brings them to the menu action.
    window.State().Entry(entryName).Visible = true;
    window.State().Entry(entryName).Enabled = true;
    window.DrawState();
    QAction* entry = window.MenuEntry(entryName);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled()) << entryName;
    QString opened;
    std::string shown;
    QTimer::singleShot(0, [&] {
      auto* form = dynamic_cast<TVrundEntryFrm*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      opened = form->objectName();
      shown = form->Rows(1).TableName();
      form->close();
    });
    entry->trigger();
    EXPECT_EQ(opened, formName);
    EXPECT_EQ(shown, table);
  }
  // Checked after both rounds, so a message from either form fails the test.
  EXPECT_TRUE(ui->Messages().empty());
}

}  // namespace
}  // namespace vyr
