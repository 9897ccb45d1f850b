// The house waybill window opens on any database: without its map table, or
// with one it cannot read, it says so and offers only the way out.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

#include <filesystem>

#include "common/Global.h"
#include "exchange/import/ui/LoadHAWBFrm.h"
#include "platform/db/Catalogue.h"
#include "platform/db/Database.h"
#include "platform/system/FileSystem.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

class LoadHAWBFrmTest : public test::MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.WorkDataPath = Folder() + "data/";
    std::filesystem::create_directories(ToFsPath(Global.WorkDataPath));
  }
};

TEST_F(LoadHAWBFrmTest, TheMapTableIsCheckedBeforeItIsRead) {
  TableDef broken{"HAWB", {}, {}};
  broken.Field("Source", FieldKind::String, 4);
  const struct {
    const char* Case;
    const TableDef* Made;
    const char* Problem;
  } cases[] = {{"catalogued", TableCatalogue().Find("HAWB"), nullptr},
               {"missing", nullptr, "HAWB 資料庫不存在 !"},
               {"unreadable", &broken, "HAWB 資料庫開啟發生錯誤 !"}};
  for (const auto& c : cases) {
    if (db->TableExists("HAWB")) db->DeleteTable("HAWB");
    if (c.Made) {
      db->CreateTable(*c.Made);
      // A row, so that the map is really read.
      db->Conn().Execute(c.Made == &broken
                             ? "INSERT INTO `HAWB` (`Source`) VALUES ('1000')"
                             : "INSERT INTO `HAWB` (`SrcEntryNo`, `ObjItemNo`) VALUES (1000, 5)");
    }
    const std::size_t shown = ui->Messages().size();
    TLoadHAWBFrm form;
    const bool ready = c.Problem == nullptr;
    EXPECT_EQ(form.ExecBtn->isHidden(), !ready) << c.Case;
    EXPECT_EQ(form.EditSBtn->isHidden(), !ready) << c.Case;
    EXPECT_FALSE(form.ExitBtn->isHidden()) << c.Case;
    EXPECT_EQ(form.HAWBDBGrid->rowCount(), ready ? 1 : 0) << c.Case;
    ASSERT_EQ(ui->Messages().size(), shown + (ready ? 0 : 1)) << c.Case;
    if (!ready) {
      EXPECT_EQ(ui->Texts().back(), c.Problem) << c.Case;
    }
  }
}

}  // namespace
}  // namespace vyr
