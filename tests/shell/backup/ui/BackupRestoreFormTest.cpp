// The restore on the backup form: backup files read back into the database,
// the error memo with its "存 檔" state and JsonImportDB.log, and the restore
// choice offered to supervisors only.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

#include "common/Global.h"
#include "common/files/LineFiles.h"
#include "platform/db/Table.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "shell/backup/BackupFileWriter.h"
#include "shell/backup/ui/BackupFrm.h"
#include "support/DbTestSupport.h"

namespace vyr::test {
namespace {

class BackupRestoreFormTest : public MainDatabaseTest {
 protected:
  void SetUp() override {
    MainDatabaseTest::SetUp();
    Global.Supervisor = true;
    folder = Folder() + "json/";
    std::filesystem::create_directories(ToFsPath(folder));
    TableDef def;
    def.Name = "ACSVTestDB";
    def.Field("Code", FieldKind::String, 8, true).Field("Qty", FieldKind::Integer).PrimaryKey("Code");
    db->CreateTable(def);
    Table table("ACSVTestDB", db->Name());
    table.Open();
    for (const auto& [code, qty] : {std::pair{"A1", 3}, std::pair{"B2", 4}}) {
      table.Append();
      table.FieldByName("Code").SetAsString(code);
      table.FieldByName("Qty").SetAsInteger(qty);
      table.Post();
    }
    table.Close();
    ExportParadoxTables(*db, folder, {false, "ACSVTestDB"});
    ReadWholeFile(folder + "ACSVTestDB.json", good);
    ASSERT_FALSE(good.empty());
  }

  int RowCount() {
    Table table("ACSVTestDB", db->Name());
    table.Open();
    return table.RecordCount();
  }

  // Shows the form, chooses "回存" on the backup folder and runs it.
  void Restore(TBackupFrm& form) {
    form.show();
    form.findChild<QLineEdit*>("JSONDirEdit")
        ->setText(QString::fromStdString(folder.substr(0, folder.size() - 1)));
    form.findChild<QRadioButton*>("RestoreRBtn")->click();
    Exec(form)->click();
  }
  QPushButton* Exec(TBackupFrm& form) { return form.findChild<QPushButton*>("ExecSBtn"); }
  QPlainTextEdit* Memo(TBackupFrm& form) { return form.findChild<QPlainTextEdit*>("ErrorMsgMemo"); }

  std::string folder, good;
};

TEST_F(BackupRestoreFormTest, RestoresIntoAnEmptyDatabaseAndSavesTheErrorLog) {
  db->DeleteTable("ACSVTestDB");
  WriteFileAtomically(folder + "Broken.json", "{\r\n}\r\n");
  TBackupFrm form;
  Restore(form);
  EXPECT_EQ(form.findChild<QLineEdit*>("JSONDirEdit")->text().toStdString(), folder);
  EXPECT_EQ(RowCount(), 2);

  // The file that is no backup file is listed in the memo, and the form
  // offers to save the list.
  ASSERT_TRUE(Memo(form)->isVisible());
  EXPECT_NE(Memo(form)->toPlainText().indexOf("Broken.json"), -1);
  EXPECT_FALSE(form.findChild<QLabel*>("Copy2APanel")->isVisible());
  EXPECT_EQ(Exec(form)->text(), "存 檔");

  // Leaving the memo keeps the offer; the form stays open.
  form.findChild<QPushButton*>("ExitSBtn")->click();
  EXPECT_FALSE(Memo(form)->isVisible());
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(Exec(form)->text(), "存 檔");

  Exec(form)->click();
  std::vector<std::string> log;
  ASSERT_TRUE(ReadLineFile(Global.WindowsPath + "JsonImportDB.log", log));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("Broken.json"), std::string::npos);
  EXPECT_EQ(Exec(form)->text(), "執  行 (O)");
  EXPECT_EQ(RowCount(), 2);  // saving the log ran no restore
}

TEST_F(BackupRestoreFormTest, AMalformedFileRestoresNothing) {
  // The rows section is cut short: the table keeps its rows.
  Table table("ACSVTestDB", db->Name());
  table.Open();
  table.First();
  table.Delete();
  table.Close();
  const std::size_t cut = good.rfind("[");
  WriteFileAtomically(folder + "ACSVTestDB.json", good.substr(0, cut) + "}\r\n");
  TBackupFrm form;
  Restore(form);
  EXPECT_EQ(RowCount(), 1);
  ASSERT_TRUE(Memo(form)->isVisible());
  EXPECT_NE(Memo(form)->toPlainText().indexOf("ACSVTestDB"), -1);
  EXPECT_EQ(Exec(form)->text(), "存 檔");
}

TEST_F(BackupRestoreFormTest, AFinishedRestoreSaysSoOnThePanel) {
  TBackupFrm form;
  Restore(form);
  auto* panel = form.findChild<QLabel*>("Copy2APanel");
  ASSERT_TRUE(panel->isVisible());
  EXPECT_EQ(panel->text(), "資料轉換完成！");
  EXPECT_FALSE(Memo(form)->isVisible());
  std::filesystem::remove(ToFsPath(folder + "ACSVTestDB.json"));
  Exec(form)->click();
  EXPECT_EQ(panel->text(), "備份資料夾不存在或找不到要回存的資料檔！");
}

TEST_F(BackupRestoreFormTest, OnlyASupervisorIsOfferedTheRestore) {
  for (const bool supervisor : {false, true}) {
    Global.Supervisor = supervisor;
    TBackupFrm form;
    form.show();
    auto* restore = form.findChild<QRadioButton*>("RestoreRBtn");
    EXPECT_EQ(restore->isVisible(), supervisor);
    EXPECT_EQ(restore->isEnabled(), supervisor);
  }
}

}  // namespace
}  // namespace vyr::test
