// 匯出Harnel SO 資料檔 (and its twin) and 查詢海運訂艙單回覆 open their forms.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTimer>

#include "common/Global.h"
#include "mainwindow/ui/VYRFrm.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class ShippingManifestEntryTest : public test::MainDatabaseTest {};

TEST_F(ShippingManifestEntryTest, EachEntryOpensItsForm) {
  TVYRFrm window;
  // The manifest is written from the open data file.
  window.State().TableNameLabel = "VYRIStarter";
  Global.OpenDataName = "A1150001.DBD";
  Global.OpenDataBareName = "A1150001";
  Global.LoggedIn = true;
  Global.CanExport = true;
  for (const auto& [entryName, formName] :
       {std::pair{"ExportHarnelSO", "ExportHarnelFrm"}, std::pair{"ExportHarnelSO_A", "ExportHarnelFrm"},
        std::pair{"SOBookingConfirmation", "KZWSOASKFrm"}}) {
    // The entry's state is set first and drawn second: the action found below is expected to be
    // enabled from what DrawState applies.
    window.State().Entry(entryName).Visible = true;
    window.State().Entry(entryName).Enabled = true;
    window.DrawState();
    QAction* entry = window.MenuEntry(entryName);
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->isEnabled()) << entryName;
    QString opened;
    // Queued before the trigger, since a modal form holds trigger() until it is closed: the zero
    // timer fires in the form's own event loop, notes its name and closes it. A failed ASSERT in
    // here leaves the lambda alone, so opened stays empty and the comparison after the trigger
    // fails for that entry too.
    QTimer::singleShot(0, [&] {
      QWidget* form = QApplication::activeModalWidget();
      ASSERT_NE(form, nullptr);
      opened = form->objectName();
      form->close();
    });
    entry->trigger();
    EXPECT_EQ(opened, formName) << entryName;
  }
}

}  // namespace
}  // namespace vyr
