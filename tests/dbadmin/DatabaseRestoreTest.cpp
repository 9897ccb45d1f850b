// The restore: the database file from a weekday folder, master forms into the
// loaded form's folder, data files between folders, and its settings.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "dbadmin/DatabaseRestore.h"
#include "platform/db/Database.h"
#include "platform/db/SqliteEngine.h"
#include "platform/db/SqliteFileCopy.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "support/DbTestSupport.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;

// Builds source and target folders from small files whose text tells them apart and whose age is
// set on purpose, because the restore compares file dates.
class DatabaseRestoreTest : public test::MainDatabaseTest {
 protected:
  // Creates the folder if needed and overwrites a file of that name. The age is set after the
  // stream has closed, as writing would renew it.
  std::string Make(const std::string& folder, const std::string& name, const std::string& text,
                   int hoursOld) {
    fs::create_directories(ToFsPath(folder));
    const std::string path = folder + name;
    std::ofstream(ToFsPath(path), std::ios::binary) << text;
    fs::last_write_time(ToFsPath(path), Stamp(hoursOld));
    return path;
  }
  static fs::file_time_type Stamp(int hoursOld) {
    // Taken once and shared, so that two files made with the same age get exactly the same time.
    // Reading the clock at each call would make "same date" files differ slightly.
    static const auto base = fs::file_time_type::clock::now();
    return base - std::chrono::hours(hoursOld);
  }
  // A missing file reads as an empty text, so comparing with the expected contents also proves
  // that the file exists.
  static std::string Read(const std::string& path) {
    std::ifstream in(ToFsPath(path), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::vector<std::string> LogUtf8(const RestoreRun& run) {
    std::vector<std::string> lines;
    for (const std::string& line : run.Log()) lines.push_back(Big5ToUtf8(line));
    return lines;
  }
};

// Covers a newer file over a read-only older one, a pair with equal dates, and a file whose
// extension is not among the data files.
TEST_F(DatabaseRestoreTest, DataFilesSkipSameDateAndOverwriteReadOnlyTargets) {
  const std::string source = Folder() + "src/", target = Folder() + "obj/";
  Make(source, "A1.DBD", "new", 1);
  Make(source, "B2.dtx", "same", 5);
  Make(source, "note.TXT", "x", 1);
  const std::string old = Make(target, "A1.DBD", "old", 9);
  fs::permissions(ToFsPath(old), fs::perms::owner_read | fs::perms::group_read);
  // The same age as its source but different text: had it been copied, it would read "same".
  Make(target, "B2.dtx", "kept", 5);

  RestoreRun run;
  RestoreJob job;
  job.DBD = true;
  job.DBDCaption = "DBD";
  job.DBDSrcPath = source;
  job.DBDObjPath = target;
  run.RunDataFiles(job);

  EXPECT_EQ(Read(target + "A1.DBD"), "new");
  EXPECT_EQ(Read(target + "B2.dtx"), "kept");
  EXPECT_FALSE(fs::exists(ToFsPath(target + "note.TXT")));
  const auto log = LogUtf8(run);
  // A heading, one line for each of the two data files and the result. note.TXT is not mentioned
  // at all.
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0], "DBD (" + Big5ToUtf8(source) + " 至 " + Big5ToUtf8(target) + ")");
  EXPECT_EQ(log[1], "   A1.DBD 成功。");
  EXPECT_EQ(log[2], "   B2.dtx 成功。") << "same date: counted as restored, not copied";
  EXPECT_NE(log[3].find("還原 DBD 資料檔成功。"), std::string::npos);
  EXPECT_TRUE(ui->Messages().empty());
}

TEST_F(DatabaseRestoreTest, DatabaseAndMasterFormsComeBackFromTheirFolders) {
  TableDef def;
  def.Name = "Rates";
  def.Field("Code", FieldKind::String, 5);
  db->CreateTable(def);
  auto insert = db->Conn().Prepare("INSERT INTO `Rates` (`Code`) VALUES (?)");
  for (const char* code : {"USD", "JPY", "EUR"}) {
    insert->Reset();
    insert->Bind(0, DbValue::Text(code));
    insert->Step();
  }
  // Ends the statement before the database file is copied.
  insert.reset();
  const std::string day = Global.DatabasePath + Utf8ToBig5("週日") + "/";
  fs::create_directories(ToFsPath(day));
  std::string error;
  ASSERT_TRUE(
      CopySqliteDatabaseFile(Global.DatabasePath + kFolderDatabaseFile, day + kFolderDatabaseFile, error));
  // Empties the live table after the copy was taken, so the 3 rows counted later can only come
  // from the weekday folder.
  db->Conn().Execute("DELETE FROM `Rates`");
  const std::string forms = Folder() + "forms/", saved = Folder() + "saved/";
  // Of the saved files, the DBT replaces the damaged form and the DBL comes along with it, while
  // the DBD is left behind.
  Make(forms, "VYRI.DBT", "damaged", 9);
  Make(saved, "VYRI.DBT", "good", 1);
  Make(saved, "SUB.DBL", "lib", 1);
  Make(saved, "other.DBD", "no", 1);

  RestoreJob job;
  job.Default = true;
  job.DayFolder = day;
  job.SystemFolder = Global.DatabasePath;
  job.DBT = true;
  job.DBTPath = saved;
  job.MasterFormFolder = forms;
  RestoreRun run;
  ASSERT_TRUE(run.CheckJob(job));
  // Lets go of the test's own hold on the database, whose file is about to be replaced; it is
  // looked up again afterwards for the count.
  db.reset();
  run.RunDatabaseAndForms(job);

  auto count = FindDatabase("")->Conn().Prepare("SELECT COUNT(*) FROM `Rates`");
  count->Step();
  EXPECT_EQ(count->Column(0).AsInt64(), 3);
  EXPECT_EQ(Read(forms + "VYRI.DBT"), "good");
  EXPECT_EQ(Read(forms + "SUB.DBL"), "lib");
  EXPECT_FALSE(fs::exists(ToFsPath(forms + "other.DBD")));
  const auto log = LogUtf8(run);
  EXPECT_NE(std::find(log.begin(), log.end(), "   VYRDATA.DB 成功。"), log.end());
  // The log counts 1 although two files were copied: the DBL is not included.
  EXPECT_NE(std::find(log.begin(), log.end(), "  由 " + Big5ToUtf8(saved) + " 還原 1 個 DBT 檔案。"),
            log.end());
}

// A file that cannot be copied asks whether to go on: from the weekday
// folder naming where from and where to, and the step fails; from another
// folder the step counts as done, the file named in the log.
TEST_F(DatabaseRestoreTest, AFailedDatabaseFileAsksAndOnlyTheWeekdayFolderStepFails) {
  const std::string system = Folder() + "system/", day = Folder() + "day/", other = Folder() + "other/";
  // A folder bearing the file's name makes the copy fail in both steps.
  fs::create_directories(ToFsPath(system + "RATES.DB"));  // a folder where the file goes
  Make(day, "RATES.DB", "rates", 1);
  Make(other, "RATES.DB", "rates", 1);
  RestoreJob job;
  // Both steps are switched on and restore into the same system folder, first from the weekday
  // folder and then from the other one.
  job.Default = job.DBase = true;
  job.DayFolder = day;
  job.DBasePath = other;
  job.SystemFolder = system;
  // One answer for each question. Answering No to the first does not hold back the second step,
  // which still asks its own.
  ui->Answer(mrNo);
  ui->Answer(mrNo);
  RestoreRun run;
  db.reset();
  run.RunDatabaseAndForms(job);
  ASSERT_EQ(ui->Messages().size(), 2u);
  const std::string first = ui->Texts()[0], second = ui->Texts()[1];
  // Searching backwards from position 0 can match only at the start, so this tests how the text
  // begins.
  EXPECT_EQ(first.rfind("還原資料庫時發生錯誤：\r\n", 0), 0u) << first;
  EXPECT_NE(
      first.find("\r\n從：" + Big5ToUtf8(day) + "RATES.DB\r\n至：" + Big5ToUtf8(system) + "RATES.DB\r\n"),
      std::string::npos)
      << first;
  EXPECT_NE(first.find("RATES.DB 沒有還原成功 !\r\n\r\n是否要繼續還原這個資料庫 ?"), std::string::npos);
  EXPECT_NE(second.find("\r\nRATES.DB 沒有還原成功 !\r\n\r\n是否要繼續 ?"), std::string::npos) << second;
  const auto log = LogUtf8(run);
  EXPECT_NE(std::find(log.begin(), log.end(), "   RATES.DB 失敗 !"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "  由 " + Big5ToUtf8(day) + " 還原資料庫失敗 !"), log.end());
  // The second step is logged as a success although its only file failed, in contrast to the
  // weekday step above.
  EXPECT_NE(std::find(log.begin(), log.end(), "  由 " + Big5ToUtf8(other) + " 還原資料庫成功。"), log.end());
}

TEST_F(DatabaseRestoreTest, ChecksStopTheRunBeforeAnythingIsCopied) {
  struct Case {
    bool dbase, dbt;
    std::string path, master, message;
  };
  // A path of one blank counts as not entered, and a missing folder is reported with a closing
  // slash added. The last two cases each leave out one of the two folders that restoring forms
  // needs.
  for (const Case& c : {Case{true, false, " ", "", "[由其他位置還原資料庫的位置]需要輸入 !"},
                        Case{true, false, "/no/such/place", "", "[/no/such/place/] 資料夾不存在 !"},
                        Case{false, true, Folder(), "", "主表單檔尚未載入 !"},
                        Case{false, true, "", Folder(), "[由指定位置還原表單檔的位置]需要輸入 !"}}) {
    RestoreJob job;
    job.DBase = c.dbase;
    // The same path goes to both steps, but just the step switched on is checked.
    job.DBasePath = c.path;
    job.DBT = c.dbt;
    job.DBTPath = c.path;
    job.MasterFormFolder = c.master;
    RestoreRun run;
    EXPECT_FALSE(run.CheckJob(job));
    EXPECT_EQ(ui->Texts().back(), c.message);
    // A refused job leaves no trace in the log.
    EXPECT_TRUE(run.Log().empty());
  }
}

// The shared file holds only the path for the forms, so /shared/ replaces /forms/ while DoIt=No
// from the own file stays in force. The text after the semicolon and the blank before it are not
// part of the value.
TEST_F(DatabaseRestoreTest, SharedSettingsOverrideOnlyTheKeysTheyHold) {
  const std::string own =
      WriteFile("VYR.INI",
                "[DBaseRestorePath]\r\nPath=/a/\r\n[DBTRestorePath]\r\nPath=/forms/\r\nDoIt=No\r\n"
                "[DBDRestorePath]\r\nSrcPath=/s/\r\n");
  const std::string net = WriteFile("VYRNet.INI", "[DBTRestorePath]\r\nPath=/shared/ ; the office copy\r\n");
  const RestoreSettings s = LoadRestoreSettings(own, net);
  EXPECT_EQ(s.DBasePath, "/a/");
  // The own file has no DoIt for this section or for the DBD one, and a missing key counts as yes.
  EXPECT_TRUE(s.DBaseDoIt);
  EXPECT_EQ(s.DBTPath, "/shared/");
  EXPECT_FALSE(s.DBTDoIt);
  EXPECT_TRUE(s.DBDDoIt);
  EXPECT_EQ(s.DBDSrcPath, "/s/");
}

}  // namespace
}  // namespace vyr
