// The restore's message panel: a click while a restore runs stops it before
// its next file; a click on a message hides it.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "shell/backup/BackupFileWriter.h"
#include "shell/backup/RestoreScreen.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;

class RestoreScreenTest : public MainDatabaseTest {};

TEST_F(RestoreScreenTest, AStopAskedOnThePanelEndsTheRestoreBeforeTheNextFile) {
  const std::string folder = Folder() + "json/";
  std::filesystem::create_directories(ToFsPath(folder));
  for (const char* name : {"ACSVTestDB", "CBY001"}) {
    TableDef def;
    def.Name = name;
    def.Field("Code", FieldKind::String, 8, true).PrimaryKey("Code");
    db->CreateTable(def);
  }
  ExportParadoxTables(*db, folder, {false, "ACSVTestDB"});
  ExportParadoxTables(*db, folder, {false, "CBY001"});
  db->DeleteTable("ACSVTestDB");
  db->DeleteTable("CBY001");

  RestoreScreen screen;
  int files = 0;
  BackupProgress progress;
  // The user clicks the panel while the first file is read.
  progress.StopRequested = [&] {
    if (files++ == 1) screen.PanelClick();
    return false;
  };
  screen.Run(*db, folder, {}, progress);
  EXPECT_EQ(db->TableExists("ACSVTestDB") + db->TableExists("CBY001"), 1);
  EXPECT_EQ(screen.Panel, MessagePanelState::Hidden);
  EXPECT_FALSE(screen.MemoShown);

  screen.Run(*db, folder, {}, {});
  EXPECT_EQ(screen.Panel, MessagePanelState::Message);
  EXPECT_EQ(screen.PanelText, "資料轉換完成！"_b5);
  screen.PanelClick();
  EXPECT_EQ(screen.Panel, MessagePanelState::Hidden);
}

}  // namespace
}  // namespace vyr::test
