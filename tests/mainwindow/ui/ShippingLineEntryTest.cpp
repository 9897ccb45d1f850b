// 工具 › 匯出 / 匯入特製資料... and its twin open the shipping-instruction
// exports and the forwarders' SO windows; automation mode 3 exports 95A.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include <tuple>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "platform/db/Catalogue.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class ShippingLineEntryTest : public test::MainDatabaseTest {
 protected:
  // The name of the modal window the entry opens (closed at once); empty
  // when none opened.
  QString Opened(TVYRFrm& window, const char* entryName) {
    window.State().Entry(entryName).Visible = true;
    window.State().Entry(entryName).Enabled = true;
    window.DrawState();
    QAction* entry = window.MenuEntry(entryName);
    EXPECT_NE(entry, nullptr) << entryName;
    if (!entry) return {};
    EXPECT_TRUE(entry->isEnabled()) << entryName;
    QString opened;
    // The timer goes with the guard when no window opened to take it.
    QObject guard;
    QTimer::singleShot(0, &guard, [&] {
      if (QWidget* form = QApplication::activeModalWidget()) {
        opened = form->objectName();
        form->close();
      }
    });
    entry->trigger();
    return opened;
  }
};

TEST_F(ShippingLineEntryTest, EachEntryAndItsTwinOpenItsWindow) {
  Global.MasterFormFile = Folder() + "VYRE.DBT";
  Global.OpenDataName = "E001.DBD";
  TVYRFrm window;
  for (const auto& [entryName, formName] :
       {std::tuple{"Export95aMenuItem", "ExportSO95AForm"},
        std::tuple{"Export95aMenuItem_A", "ExportSO95AForm"},
        std::tuple{"ExportEDI304MenuItem", "ExportEDI304Form"},
        std::tuple{"ExportEDI304MenuItem_A", "ExportEDI304Form"},
        std::tuple{"QuenmarSOItemMenu", "SendOutSOFrm"}, std::tuple{"VelkorSOItemMenu_A", "SendOutSOFrm"}})
    EXPECT_EQ(Opened(window, entryName), formName) << entryName;
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(ShippingLineEntryTest, TheExportsNeedADataFileAndAutomationExportsWithoutAWindow) {
  TVYRFrm window;
  EXPECT_EQ(Opened(window, "ExportEDI304MenuItem"), "");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Texts()[0], "請先載入表單及資料檔 !");
  db->CreateTable(*TableCatalogue().Find("EDIWQSNo"));
  window.Hooks().Export95a();
  ASSERT_EQ(ui->Messages().size(), 2u);
  EXPECT_EQ(ui->Texts()[1], "尚未建立 SI 95A 的對應資料庫！");
}

}  // namespace
}  // namespace vyr
