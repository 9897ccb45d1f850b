// The copy backup: the copy rule, the data-file folder walk, the job's
// results and the backup date, and the dump of a shared database.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "common/files/LineFiles.h"
#include "platform/db/Database.h"
#include "platform/db/Engine.h"
#include "platform/interaction/UiPort.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/text/TextCodec.h"
#include "shell/backup/CopyBackup.h"
#include "support/TestServices.h"

namespace vyr::test {
namespace {

using namespace vyr::literals;
namespace fs = std::filesystem;

class CopyBackupTest : public ProgramTest {
 protected:
  std::string Put(const std::string& path, const std::string& bytes, int ageSeconds = 0) {
    fs::path p = FolderPath() / path;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::seconds(ageSeconds + 100));
    return FromFsPath(p);
  }
  std::string Read(const std::string& path) {
    std::ifstream in(FolderPath() / path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(const std::string& path) { return fs::exists(FolderPath() / path); }
  bool Logged(const CopyBackupRun& run, const std::string& line) {
    return std::find(run.Log().begin(), run.Log().end(), line) != run.Log().end();
  }
};

TEST_F(CopyBackupTest, CopyRule) {
  std::string error;
  // Same modification time: up to date, the copy is left as it is.
  const std::string src = Put("src/A.DBD", "new");
  const std::string dst = Put("dst/A.DBD", "old");
  fs::last_write_time(ToFsPath(dst), fs::last_write_time(ToFsPath(src)));
  EXPECT_EQ(BackupCopyFile(src, dst, error), BackupCopyResult::UpToDate);
  EXPECT_EQ(Read("dst/A.DBD"), "old");

  // Another time, newer or older: copied, and the copy keeps the source's time.
  for (int age : {-50, 50}) {
    const std::string other = Put("dst/A.DBD", "old", age);
    EXPECT_EQ(BackupCopyFile(src, other, error), BackupCopyResult::Copied);
    EXPECT_EQ(Read("dst/A.DBD"), "new");
    EXPECT_EQ(BackupCopyFile(src, other, error), BackupCopyResult::UpToDate);
  }

  // A read-only copy is overwritten.
  Put("dst/A.DBD", "old", 10);
  fs::permissions(FolderPath() / "dst/A.DBD", fs::perms::owner_read);
  EXPECT_EQ(BackupCopyFile(src, dst, error), BackupCopyResult::Copied);
  EXPECT_EQ(Read("dst/A.DBD"), "new");

  // The settings file is never copied.
  const std::string ini = Put("src/vyr.ini", "settings");
  EXPECT_EQ(BackupCopyFile(ini, Folder() + "dst/vyr.ini", error), BackupCopyResult::UpToDate);
  EXPECT_FALSE(Exists("dst/vyr.ini"));

  // A failure carries the system's reason.
  fs::create_directories(FolderPath() / "dst/B.DBD");
  EXPECT_EQ(BackupCopyFile(Put("src/B.DBD", "b"), Folder() + "dst/B.DBD", error), BackupCopyResult::Failed);
  EXPECT_FALSE(error.empty());
}

TEST_F(CopyBackupTest, DataFolderWalkCopiesOnlyDataFilesAndHonoursSubfolders) {
  for (const char* name :
       {"d/A.DBD", "d/b.dtx", "d/c.Jpg", "d/D.TIF", "d/E.BMP", "d/F.TXT", "d/G.DBT", "d/sub/H.DBD"})
    Put(name, "x");
  CopyBackupJob job;
  job.Pairs = {{Folder() + "d", Folder() + "e1", false}, {Folder() + "d/", Folder() + "e2/", true}};
  ui->Answer(mrYesToAll);  // e1 missing: create it and every further missing folder without asking
  CopyBackupRun run;
  EXPECT_TRUE(run.BackupDataFolders(job));
  EXPECT_EQ(ui->Messages().size(), 1u);
  for (const char* name : {"A.DBD", "b.dtx", "c.Jpg", "D.TIF", "E.BMP"}) {
    EXPECT_TRUE(Exists(std::string("e1/") + name)) << name;
    EXPECT_TRUE(Exists(std::string("e2/") + name)) << name;
  }
  EXPECT_FALSE(Exists("e1/F.TXT"));
  EXPECT_FALSE(Exists("e1/G.DBT"));
  EXPECT_FALSE(Exists("e1/sub"));
  EXPECT_TRUE(Exists("e2/sub/H.DBD"));

  // A second run finds everything backed up.
  CopyBackupRun again;
  EXPECT_TRUE(again.BackupDataFolders(job));
  EXPECT_TRUE(Logged(again, "  " + Folder() + "d/A.DBD" + " 已經備份。"_b5));
}

TEST_F(CopyBackupTest, MissingTargetRefusedFailsTheWalk) {
  Put("d/A.DBD", "x");
  ui->Answer(mrCancel);
  CopyBackupRun run;
  EXPECT_FALSE(run.WalkDataFolder(Folder() + "d", Folder() + "none", false));
  EXPECT_FALSE(Exists("none"));
}

class CopyBackupJobTest : public CopyBackupTest {
 protected:
  void SetUp() override {
    CopyBackupTest::SetUp();
    Put("sys/VYRDATA.DB", "db");
    Put("sys/VYR.INI", "ini");
    job.Default = true;
    job.SystemFolder = Folder() + "sys/";
    job.DayFolder = Folder() + "sys/Sun/";
    ASSERT_TRUE(EnsureDayFolders(job.SystemFolder, true));
  }
  bool DateWritten() { return Exists("sys/BakDate.SYS"); }

  CopyBackupJob job;
};

TEST_F(CopyBackupJobTest, CompleteDefaultBackupWritesTheBackupDate) {
  for (const char* day : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
    EXPECT_TRUE(Exists(std::string("sys/") + day));
  CopyBackupRun run;
  EXPECT_TRUE(run.Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_EQ(Read("sys/Sun/VYRDATA.DB"), "db");
  EXPECT_FALSE(Exists("sys/Sun/VYR.INI"));
  EXPECT_TRUE(Logged(run, "  VYR.INI" + " 已經備份。"_b5));
  std::vector<std::string> lines;
  ASSERT_TRUE(ReadLineFile(Folder() + "sys/BakDate.SYS", lines));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "2026/12/13 12:00:00");
  EXPECT_EQ(lines[2], "OP1");
  EXPECT_EQ(LastBackupCaption(job.SystemFolder), " (上次於 2026/12/13 12:00:00 由 OP1 在 PC1 備份)"_b5);
}

// The backup date tells the reminder when the default place was last
// complete: the other steps of the job never decide it.
TEST_F(CopyBackupJobTest, OnlyTheDefaultPlaceDecidesTheBackupDate) {
  // The second database folder fails after the first succeeded: each folder
  // reports its own result and the job fails, the default place is complete.
  job.DBase = true;
  job.DBasePath1 = Folder() + "b1/";
  job.DBasePath2 = Folder() + "b2/";
  fs::create_directories(FolderPath() / "b1");
  fs::create_directories(FolderPath() / "b2/VYRDATA.DB");
  ui->Answer(mrNo);
  CopyBackupRun run;
  EXPECT_FALSE(run.Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_TRUE(Logged(run, "備份資料庫至 "_b5 + job.DBasePath1 + " 成功。"_b5));
  EXPECT_TRUE(Logged(run, "備份資料庫至 "_b5 + job.DBasePath2 + " 失敗 !"_b5));
  EXPECT_TRUE(DateWritten());
  fs::remove(FolderPath() / "sys/BakDate.SYS");

  // A data-file folder that cannot be read fails the job, not the date.
  job.DBase = false;
  job.DBD = true;
  job.Pairs = {{Folder() + "nothere", Folder() + "e", false}};
  fs::create_directories(FolderPath() / "e");
  EXPECT_FALSE(CopyBackupRun().Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_TRUE(DateWritten());
  fs::remove(FolderPath() / "sys/BakDate.SYS");

  // A file of the default place that is not backed up keeps the old date.
  job.DBD = false;
  Put("sys/NEW.DB", "new");
  fs::create_directories(FolderPath() / "sys/Sun/NEW.DB");  // the copy cannot take this name
  ui->Answer(mrNo);
  EXPECT_FALSE(CopyBackupRun().Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_FALSE(DateWritten());

  // Without the default place the other folders are copied, the date stays.
  job.Default = false;
  job.DBase = true;
  job.DBasePath2.clear();
  EXPECT_TRUE(CopyBackupRun().Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_FALSE(DateWritten());
}

TEST_F(CopyBackupJobTest, MasterFormsNeedALoadedMasterForm) {
  job.DBT = true;
  job.DBTPath1 = Folder() + "t/";
  CopyBackupRun run;
  EXPECT_FALSE(run.Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_EQ(ui->Texts().back(), "主表單檔尚未載入 !");
  EXPECT_FALSE(Exists("sys/Sun/VYRDATA.DB"));

  Put("m/FORM.DBT", "f");
  Put("m/FORM.dbl", "l");
  Put("m/FORM.DBD", "d");
  job.MasterFormFolder = Folder() + "m/";
  ui->Answer(mrYes);  // create t/
  EXPECT_TRUE(run.Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_TRUE(Exists("t/FORM.DBT"));
  EXPECT_TRUE(Exists("t/FORM.dbl"));
  EXPECT_FALSE(Exists("t/FORM.DBD"));
}

TEST_F(CopyBackupJobTest, AFailedMasterFormCopyFailsTheJob) {
  Put("m/FORM.DBT", "f");
  Put("m/FORM.DBL", "l");
  fs::create_directories(FolderPath() / "t/FORM.DBT");  // the copy cannot take this name
  job.DBT = true;
  job.DBTPath1 = Folder() + "t/";
  job.MasterFormFolder = Folder() + "m/";
  ui->Answer(mrYes);  // go on with the other files
  CopyBackupRun run;
  EXPECT_FALSE(run.Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_TRUE(Exists("t/FORM.DBL"));
  EXPECT_TRUE(DateWritten());  // the default place was complete
}

TEST_F(CopyBackupJobTest, AnOpenDatabaseIsCopiedWholeThroughTheEngine) {
  fs::remove(FolderPath() / "sys/VYRDATA.DB");
  DatabaseParams params;
  params.Folder = job.SystemFolder;
  auto live = Database::Open("LIVE", params);
  TableDef def;
  def.Name = "Rows";
  def.Field("Code", FieldKind::String, 8, true).PrimaryKey("Code");
  live->CreateTable(def);
  for (const char* code : {"A", "B", "C"})
    live->Conn().Execute(std::string("INSERT INTO `Rows` (`Code`) VALUES ('") + code + "')");
  // The rows are still in the open database's write-ahead log.
  ASSERT_TRUE(Exists("sys/VYRDATA.DB-wal"));
  Put("sys/Sun/VYRDATA.DB-wal", "stale journal of an earlier copy");

  CopyBackupRun run;
  EXPECT_TRUE(run.Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_FALSE(Exists("sys/Sun/VYRDATA.DB-wal"));
  EXPECT_FALSE(Exists("sys/Sun/VYRDATA.DB-shm"));
  // The copy alone holds every row.
  params.Folder = job.DayFolder;
  auto copy = Database::Open("COPY", params);
  auto count = copy->Conn().Prepare("SELECT COUNT(*) FROM `Rows`");
  ASSERT_TRUE(count->Step());
  EXPECT_EQ(count->Column(0).Int, 3);
}

class RecordingLauncher : public ProcessLauncher {
 public:
  ProcessResult Run(const ProcessRequest& request) override {
    Request = request;
    for (const std::string& arg : request.Arguments) {
      if (arg.rfind("--defaults-extra-file=", 0) == 0) ReadLineFile(arg.substr(22), Options);
      // As the dump program does, the file is written even when the dump fails.
      if (arg.rfind("--result-file=", 0) == 0)
        std::ofstream(ToFsPath(arg.substr(14))) << "-- dump " << ExitCode;
    }
    ProcessResult result;
    result.Started = result.Finished = true;
    result.ExitCode = ExitCode;
    return result;
  }
  ProcessRequest Request;
  std::vector<std::string> Options;
  int ExitCode = 0;
};

TEST_F(CopyBackupJobTest, SharedDatabaseIsDumpedNotCopied) {
  auto launcher = std::make_shared<RecordingLauncher>();
  InstallProcessLauncher(launcher);
  job.Shared = true;
  job.Server.DatabaseName = "vyr";
  job.Server.User = "backup";
  job.Server.Password = "se\"cret";
  CopyBackupRun run;
  EXPECT_TRUE(run.Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_EQ(launcher->Request.Program, "mariadb-dump");
  const auto& args = launcher->Request.Arguments;
  EXPECT_NE(std::find(args.begin(), args.end(), "--single-transaction"), args.end());
  // The dump is written beside last week's and renamed onto it when complete.
  const auto result = std::find_if(args.begin(), args.end(),
                                   [](const std::string& arg) { return arg.starts_with("--result-file="); });
  ASSERT_NE(result, args.end());
  EXPECT_EQ(ToFsPath(result->substr(14)).parent_path(), ToFsPath(job.DayFolder).parent_path());
  EXPECT_EQ(Read("sys/Sun/vyr.sql"), "-- dump 0");
  for (const std::string& arg : args) EXPECT_EQ(arg.find("cret"), std::string::npos);
  EXPECT_NE(std::find(launcher->Options.begin(), launcher->Options.end(), "password=\"se\\\"cret\""),
            launcher->Options.end());
  EXPECT_FALSE(launcher->Options.empty());
  EXPECT_FALSE(Exists("sys/Sun/VYRDATA.DB"));
  EXPECT_TRUE(DateWritten());

  fs::remove(FolderPath() / "sys/BakDate.SYS");
  launcher->ExitCode = 2;
  EXPECT_FALSE(CopyBackupRun().Run(job, kTestNow, "OP1", "PC1"));
  EXPECT_FALSE(DateWritten());
  // A failed dump leaves the last good one and no temporary.
  EXPECT_EQ(Read("sys/Sun/vyr.sql"), "-- dump 0");
  EXPECT_EQ(std::distance(fs::directory_iterator(FolderPath() / "sys/Sun"), {}), 1);
  InstallProcessLauncher(nullptr);
}

}  // namespace
}  // namespace vyr::test
