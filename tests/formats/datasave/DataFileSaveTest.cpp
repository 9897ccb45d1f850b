/*
 * Tests the save of a work folder into a data file. WriteDBDFile lets its guards refuse or ask
 * first, then writes a temporary file under the work root, and only then copies it to the target
 * or uploads it, so a failure up to the copy leaves the old file as it was. The tests set Global
 * and entry fields, queue answers for the message boxes, and judge by the target's content, the
 * writer count, the log and the boxes shown. The fixture's writer can be told to fail or to write
 * a wrong signature.
 */
#include "formats/datasave/DataFileSave.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>

#include <filesystem>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/WorkFileSlots.h"
#include "common/system/SessionPassword.h"
#include "formats/datasave/DataFilePeek.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace {

namespace fs = std::filesystem;
using namespace literals;

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Sets or clears the immutable attribute of a folder: nothing, not even
// root, may then add, replace or rename files in it.
bool SetImmutable(const std::string& folder, bool on) {
  const int fd = open(ToFsPath(folder).c_str(), O_RDONLY | O_DIRECTORY);
  // False here, or from the ioctl calls, means that the file system or the user's rights do not
  // allow the attribute; the tests then skip instead of failing.
  if (fd < 0) return false;
  int flags = 0;
  // The flags are read first because the set call replaces the whole word; only the immutable bit
  // may change.
  bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return ok;
}

class DataFileSaveTest : public test::SaveFixture {
 protected:
  // Takes showFailures before runHooks, while WriteDBDFile wants them the other way round. By
  // default a failure is only logged and no after-save work runs.
  bool Save(const std::string& target, bool showFailures = false, bool runHooks = false) {
    return datasave::WriteDBDFile(work, target, runHooks, showFailures, false, false, false, false);
  }
};

TEST_F(DataFileSaveTest, SavesThroughTheTemporaryFile) {
  const std::string target = WriteFile("data/A.DBD", "old");
  ASSERT_TRUE(Save(target));
  EXPECT_EQ(Contents(target), Saved("AA  1234567890"));
  EXPECT_FALSE(fs::exists(ToFsPath(datasave::SaveTemporaryPath(target))));
  // The temporary file keeps the target's name behind tmp_, so data/A.DBD is first written as
  // tmp_A.DBD in the work root and is gone after the save.
  EXPECT_EQ(datasave::SaveTemporaryPath(target), Global.WorkRootPath + "tmp_A.DBD");
  EXPECT_TRUE(ui->Messages().empty());
  EXPECT_FALSE(fs::exists(ToFsPath(Folder() + "ReadWriteFile.Log")));
}

TEST_F(DataFileSaveTest, FailedWriteKeepsTheOldFileAndReports) {
  struct Case {
    const char* Name;
    bool WriterFails;
    bool MissingWorkRoot;
    const char* Code;
  };
  // A failing writer gives code 1002. A work root that does not exist leaves no place to create
  // the temporary file and gives 1003.
  for (const Case& c : {Case{"write", true, false, "(1002)"}, Case{"create", false, true, "(1003)"}}) {
    const std::string target = WriteFile("data/A.DBD", "old");
    writerFails = c.WriterFails;
    Global.WorkRootPath = c.MissingWorkRoot ? Folder() + "gone/" : Folder() + "work/";
    // Both cases log the same sentence about the same target, so a log left from the first would
    // satisfy the check in the second.
    fs::remove(ToFsPath(Folder() + "ReadWriteFile.Log"));
    ui->Answer(mrOk);
    EXPECT_FALSE(Save(target, true)) << c.Name;
    EXPECT_EQ(Contents(target), "old") << c.Name;
    const std::string log = ReadWriteLog();
    EXPECT_TRUE(Contains(log, "檔案 ["_b5 + target + "] 沒有存檔成功 !"_b5)) << c.Name;
    EXPECT_TRUE(Contains(log, c.Code)) << c.Name;
    EXPECT_FALSE(fs::exists(ToFsPath(datasave::SaveTemporaryPath(target)))) << c.Name;
  }
  // showFailures puts each failure in a box too.
  EXPECT_EQ(ui->Messages().size(), 2u);
}

TEST_F(DataFileSaveTest, FailedCopyKeepsTheOldFileAndBacksUpTheNewOne) {
  const std::string target = WriteFile("data/A.DBD", "old");
  // Only the target's folder is locked. The temporary file lies in the work root and can still be
  // written, so the copy is the step that fails.
  if (!SetImmutable(data, true)) GTEST_SKIP() << "the file system cannot lock a folder";
  Global.SaveDBDBackup = true;
  Global.SaveDBDBackupDir = Folder() + "backup/";
  const bool saved = Save(target);
  // Unlocked before the first check, so that the folder can be removed again whatever the checks
  // find.
  SetImmutable(data, false);
  EXPECT_FALSE(saved);
  EXPECT_EQ(Contents(target), "old");
  // Ten tries leave nine waits, 9 x 500 ms = 4.5 s. The clock goes from 12:00:00 to 12:00:04.5,
  // hence the time 120004 in the backup's name below.
  EXPECT_EQ(clock->Waits, 9);  // ten tries, 500 ms apart
  const std::string log = ReadWriteLog();
  EXPECT_TRUE(Contains(log, "(1005)"));
  EXPECT_TRUE(Contains(log, "請回主選單畫面"_b5) == false);  // advice lines stay out of the log
  // Named with the time of the save, after the tries.
  EXPECT_EQ(Contents(Folder() + "backup/A(20261213120004).DBDBak"), Saved("AA  1234567890"));
}

// The box tells what to do, the failure's text and the save's report (the
// system's own words), as the log keeps them.
TEST_F(DataFileSaveTest, AFailedSaveShowsItsFailureAndReport) {
  const std::string target = WriteFile("data/A.DBD", "old");
  if (!SetImmutable(data, true)) GTEST_SKIP() << "the file system cannot lock a folder";
  ui->Answer(mrOk);
  const bool saved = Save(target, true);
  SetImmutable(data, false);
  EXPECT_FALSE(saved);
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The box joins three parts: the advice to the user, the failing step with its code, and the
  // system's text for EPERM, the error an immutable folder gives.
  const std::string shown = ui->Messages()[0].Text;
  for (const char* part :
       {"沒有存檔成功 !\r\n\r\n請回主選單畫面", "\r\n\r\n用 CopyFileEx 拷貝至目標位置時失敗(1005) !\r\n",
        "Operation not permitted"})
    EXPECT_TRUE(Contains(shown, part)) << part << "\n" << shown;
  const std::string log = ReadWriteLog();
  EXPECT_TRUE(Contains(log, "CopyFileEx"));
  EXPECT_TRUE(Contains(log, "Operation not permitted"));
}

TEST_F(DataFileSaveTest, BackupCopyOfEverySave) {
  const std::string target = WriteFile("data/A.DBD", "old");
  Global.SaveDBDBackup = true;
  ASSERT_TRUE(Save(target));
  // Times are counted in days, so 1/86400 is one second. Without the step both backups would carry
  // the name A(20261213120000).
  clock->Set(test::kTestNow + 1.0 / 86400);
  WriteEntryFieldIn(work, test::kDeclNoEntry, "BB  1234567890");
  ASSERT_TRUE(Save(target));
  // No backup folder is named in this test, so the copies go into DBDBackup beside the data file,
  // one for each save.
  EXPECT_EQ(Contents(data + "DBDBackup/A(20261213120000).DBDBak"), Saved("AA  1234567890"));
  EXPECT_EQ(Contents(data + "DBDBackup/A(20261213120001).DBDBak"), Saved("BB  1234567890"));
}

TEST_F(DataFileSaveTest, OwnLockIsSavedAndMarkedAgainAnotherWorkstationsLockRefusesTheSave) {
  // Taking away the write permissions is what marks a data file as locked.
  const auto lock = [](const std::string& path) {
    fs::permissions(ToFsPath(path), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  };
  Global.SetDBDToReadOnly = true;
  Global.RecordLoginUser = true;
  Global.OpenDataFolder = data;
  Global.OpenDataName = "A.DBD";
  for (const bool runHooks : {true, false}) {
    const std::string target = WriteFile("data/A.DBD", "old");
    // The read-only file counts as our own through the stamp and the user lock. The lock call
    // takes no path; the folder and name of the open file are put into Global above.
    RememberDataFileStamp(work, target);
    CreateDataFileUserLock();
    lock(target);
    ASSERT_TRUE(Save(target, false, runHooks));
    EXPECT_EQ(Contents(target), Saved("AA  1234567890"));
    EXPECT_EQ(fs::status(ToFsPath(target)).permissions() & fs::perms::owner_write, fs::perms::none)
        << "the lock is kept, with or without the after-save work: " << runHooks;
  }

  const std::string theirs = WriteFile("data/B.DBD", "theirs");
  // The refusal names the holder found in this file, so WS2 has to turn up in the message.
  WriteFile("data/B.User", "UserName=WS2\r\n");
  lock(theirs);
  ui->Answer(mrOk);
  EXPECT_FALSE(Save(theirs, true));
  EXPECT_EQ(Contents(theirs), "theirs");
  // The two saves of the loop wrote once each. The count stays at 2, so the refusal came before
  // the writer ran.
  EXPECT_EQ(writes, 2);
  ASSERT_EQ(ui->Texts().size(), 1u);
  EXPECT_TRUE(Contains(ui->Texts()[0], "此檔案目前是唯讀的，可能是 WS2 正在使用，所以沒有存檔。"))
      << ui->Texts()[0];
  EXPECT_EQ(fs::status(ToFsPath(theirs)).permissions() & fs::perms::owner_write, fs::perms::none);
}

TEST_F(DataFileSaveTest, ASaveNeverOverwritesAnotherWorkstationsSaveInSilence) {
  std::vector<std::string> reloaded, savedAs;
  // The two hooks stand for what the user may choose instead of overwriting: reading the file
  // again, or saving under another name. They only note the path.
  hooks.Install(&DataFileHooks::ReloadChangedDataFile, [&reloaded](const std::string& path) {
    reloaded.push_back(path);
    return true;
  });
  hooks.Install(&DataFileHooks::SaveChangedDataFileAs, [&savedAs](const std::string& path) {
    savedAs.push_back(path);
    return true;
  });
  Global.WorkDataPath = work;
  const std::string target = WriteFile("data/A.DBD", "read by us");
  RememberDataFileStamp(work, target);
  // Our own saves follow one another without a question.
  ASSERT_TRUE(Save(target, true));
  // Works only if the first save renewed the stamp; otherwise our own change would look like
  // another workstation's.
  ASSERT_TRUE(Save(target, true));

  struct Case {
    int Answer;  // mrNone: a save nobody watches
    std::size_t Reloads, SavesAs;
  };
  // The counts are running totals. Yes brings the reloads to 1, No adds the first save under
  // another name, and the unwatched save adds nothing.
  for (const Case& c : {Case{mrCancel, 0, 0}, Case{mrYes, 1, 0}, Case{mrNo, 1, 1}, Case{mrNone, 1, 1}}) {
    WriteFile("data/A.DBD", "saved by the other workstation");
    if (c.Answer != mrNone) ui->Answer(c.Answer);
    // False even where the user chose to reload or to save elsewhere, because the target itself
    // was not written.
    EXPECT_FALSE(Save(target, c.Answer != mrNone)) << c.Answer;
    EXPECT_EQ(Contents(target), "saved by the other workstation") << c.Answer;
    EXPECT_EQ(reloaded.size(), c.Reloads) << c.Answer;
    EXPECT_EQ(savedAs.size(), c.SavesAs) << c.Answer;
    EXPECT_TRUE(Contains(ReadWriteLog(), "在您讀入之後，已由 "_b5)) << c.Answer;
  }
  // Four cases but three boxes. ASSERT comes first because the next lines index the messages.
  ASSERT_EQ(ui->Messages().size(), 3u) << "a save nobody watches is only logged";
  EXPECT_EQ(ui->Messages()[0].DefaultButton, mbCancel) << "Enter saves nothing and drops nothing";
  EXPECT_TRUE(Contains(ui->Texts()[0], "現在存檔會蓋掉對方的修改，所以沒有存檔。")) << ui->Texts()[0];

  // Read again, the file is saved without a question.
  RememberDataFileStamp(work, target);
  // Remembering the stamp again accepts the other workstation's version as read, so this save may
  // replace it.
  EXPECT_TRUE(Save(target, true));
  EXPECT_EQ(ui->Messages().size(), 3u);
}

// With the server gone every save says that its registry row stayed behind,
// not only the first; the data file is written before the registry all the
// same.
TEST_F(DataFileSaveTest, ARegistryOutOfReachIsToldOnEverySaveAfterTheFileIsWritten) {
  DatabaseParams gone;
  gone.Engine = DatabaseParams::EngineKind::MariaDB;
  // No server listens on this socket, so every connection attempt fails.
  gone.Socket = Folder() + "no-server.sock";
  gone.DatabaseName = "vyr";
  gone.User = "vyr";
  RegisterDatabase("GONE", gone);
  // The default alias is shared by the whole process, so the usual one is kept to be put back at
  // the end.
  const std::string usual = DefaultDatabaseAlias();
  SetDefaultDatabaseAlias("GONE");
  Global.FileMgrHasF10Value = true;
  const std::string target = WriteFile("data/A.DBD", "old");
  for (int save = 1; save <= 2; ++save) {
    // The save still counts as done: the file is the user's data, and the missing registry row is
    // only told.
    EXPECT_TRUE(Save(target, true)) << save;
    EXPECT_EQ(Contents(target), Saved("AA  1234567890")) << save;
    ASSERT_EQ(ui->Texts().size(), static_cast<std::size_t>(save));
    EXPECT_TRUE(Contains(ui->Texts().back(), "已存檔，但資料庫伺服器沒有回應，檔案登錄沒有寫入資料庫。"))
        << ui->Texts().back();
  }
  SetDefaultDatabaseAlias(usual);
  UnregisterDatabase("GONE");
}

// A declaration whose start could not register it (the server stopped or
// busy) is on disk without a registry row: its next save adds the row as the
// start would have, with the customer the declaration was started for (the
// slot's, else the header's). A start's own first save (the start registers
// the file itself), a file not open in the program and a file another user
// registered get no row from the save.
TEST_F(DataFileSaveTest, ASaveAddsTheRegistryRowItsDeclarationsStartCouldNot) {
  constexpr int kCustomerEntry = 10093;
  DatabaseParams params;
  params.Folder = Global.DatabasePath;
  RegisterDatabase("VYR", params);
  FindDatabase("")->CreateCataloguedTables();
  Global.OPName = "ANN";
  Global.CanUpdate = true;
  Global.WorkDataPath = work;
  // The header's customer is looked up through this role, so it has to carry the same entry number
  // that WriteEntryFieldIn fills below.
  Global.Roles.EY[93] = kCustomerEntry;
  // Joins every registry row of the name into one string. No row gives an empty string, and a
  // duplicate row would make it longer than expected, so both mistakes are caught.
  const auto rows = [](const std::string& name) {
    Table registry("FileMgr");
    registry.Open();
    std::string seen;
    for (registry.First(); !registry.Eof(); registry.Next())
      if (registry.FieldByName("FileName").AsString() == name)
        seen += registry.FieldByName("FilePath").AsString() + name + " " +
                registry.FieldByName("Customer").AsString() + "/" +
                registry.FieldByName("OPName").AsString() + ";";
    return seen;
  };
  struct Case {
    const char* Name;
    bool SavedAgain;  // besides the start's first save
    bool Open;
    std::string SlotCustomer;
    const char* HeaderCustomer;
    const char* OtherUser;
    std::string Expected;  // after the folder and name
  };
  // A takes ACME from the slot. B has only the placeholder there, so the first line of the
  // header's text, BETA, is used. C has neither and is registered with the placeholder itself.
  const Case cases[] = {
      {"A", true, true, "ACME", "", nullptr, " ACME/ANN;"},
      {"B", true, true, "未定"_b5, "BETA\r\nline two", nullptr, " BETA/ANN;"},
      {"C", true, true, "", "", nullptr, " " + "未定"_b5 + "/ANN;"},
      {"D", false, true, "ACME", "", nullptr, ""},
      {"E", true, false, "ACME", "", nullptr, ""},
      {"F", true, true, "ACME", "", "BOB", " OTHER/BOB;"},
  };
  for (const Case& c : cases) {
    const std::string target = data + c.Name + ".DBD";
    // For case E another file is the open one, so the saved target does not belong to the
    // declaration in the program.
    const std::string open = c.Open ? target : data + "Other.DBD";
    SetCurrentDBDFile(open);
    SetMainWorkFileInfo(c.SlotCustomer, data, RemoveFileExt(NameOfPath(open)), "ANN", "I", "");
    WriteEntryFieldIn(work, kCustomerEntry, c.HeaderCustomer);
    // Case F is registered by BOB beforehand; the save may neither change that row nor add a
    // second.
    if (c.OtherUser != nullptr) {
      Table registry("FileMgr");
      registry.Open();
      registry.Append();
      registry.FieldByName("FilePath").SetAsString(data);
      registry.FieldByName("FileName").SetAsString(c.Name);
      registry.FieldByName("OPName").SetAsString(c.OtherUser);
      registry.FieldByName("Customer").SetAsString("OTHER");
      registry.Post();
    }
    // No file of this name exists yet, so this call plays the start's own first save and must
    // leave the registry alone.
    ASSERT_TRUE(Save(target)) << c.Name;
    if (c.OtherUser == nullptr) {
      EXPECT_EQ(rows(c.Name), "") << "the start registers its file: " << c.Name;
    }
    if (c.SavedAgain) {
      ASSERT_TRUE(Save(target)) << c.Name;
    }
    // An empty expectation means no row at all, so the folder and name must not be put in front of
    // it.
    EXPECT_EQ(rows(c.Name), c.Expected.empty() ? "" : data + c.Name + c.Expected) << c.Name;
  }
}

TEST_F(DataFileSaveTest, DataNameGuardRefusesAnotherFileName) {
  // The first line names the file that the work folder's data came from; the guard compares the
  // save's target with it.
  WriteFile("work/Data/DataName.SYS", data + "X.DBD\r\nI\r\n/forms/M.DBT\r\n");
  // The tag appears in brackets at the end of the logged sentence and tells which caller asked for
  // the save.
  Global.SaveOriginTag = "Tools.SaveWorkFileToDBD1";
  EXPECT_FALSE(Save(data + "Y.DBD"));
  EXPECT_EQ(writes, 0);
  EXPECT_FALSE(fs::exists(ToFsPath(data + "Y.DBD")));
  const std::string errorLog = Contents(data + "DBDBackup/SaveErrorFile.log");
  EXPECT_TRUE(Contains(errorLog, "2026/12/13 12:00:00.000 DBD 檔 ["_b5 + data +
                                     "Y.DBD] 的資料要存入原為 ["_b5 + data +
                                     "X.DBD] 的檔案內，但系統檢出後未存(Tools.SaveWorkFileToDBD1)。\r\n"_b5));
  EXPECT_TRUE(Contains(ReadWriteLog(), "系統檢出後未存"_b5));
  // Names are compared in capitals.
  EXPECT_TRUE(Save(data + "x.dbd"));
}

TEST_F(DataFileSaveTest, MissingFolderAsksAndCancelWritesNothing) {
  ui->Answer(mrCancel);
  // The box appears although showFailures is off: this is a question, not a report of a failure.
  EXPECT_FALSE(Save(Folder() + "gone/A.DBD"));
  EXPECT_EQ(writes, 0);
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_TRUE(Contains(ui->Messages()[0].Text, "的資料夾已不存在"));
}

// A data file of version 0900709 with no field definitions and one header row.
std::string PeekableFile(const std::string& declNo) {
  test::DbdBytes bytes;
  bytes.Str("MORVEKDATA").Str("0900709");
  for (int i = 0; i < 7; ++i) bytes.Str("");  // jumpers, import/export type, master form
  // Stored low byte first, 0x363838 gives the bytes 38 38 36 00, the characters 886 and a closing
  // zero.
  bytes.Flag(false).Str("ANN").Flag(false).Flag(false).Int(0x363838);  // ..., country code "886"
  // No definitions, one row, then the row's entry number and text length. BB1234567890 gives 12; a
  // length of 0 is followed by no string, hence the condition below.
  bytes.Int(0).Int(1).Int(test::kDeclNoEntry).Int(static_cast<std::int32_t>(declNo.size()));
  if (!declNo.empty()) bytes.Str(declNo);
  return bytes.Bytes();
}

TEST_F(DataFileSaveTest, DeclarationGuardAsksBeforeSavingIntoAnotherDeclaration) {
  Global.CheckSaveDeclNo = true;
  const std::string other = WriteFile("data/B.DBD", PeekableFile("BB1234567890"));
  ui->Answer(mrNo);
  EXPECT_FALSE(Save(other));
  EXPECT_EQ(Contents(other), PeekableFile("BB1234567890"));
  ASSERT_EQ(ui->Messages().size(), 1u);
  // The file holds BB1234567890 without blanks; both numbers are brought to the same form, with
  // two blanks after the letters, before they are compared and shown.
  EXPECT_TRUE(Contains(ui->Messages()[0].Text,
                       "報單號碼 [AA  1234567890] 的資料將存入\r\n報單號碼原為 [BB  1234567890] 的檔案內。"));

  // A target without a number is overwritten without a question; in reply
  // write-back mode another number ends the save silently.
  const std::string blank = WriteFile("data/C.DBD", PeekableFile(""));
  EXPECT_TRUE(Save(blank));
  Global.CheckSaveDeclNo = false;
  Global.ReplyWriteBackMode = true;
  // The first save was refused, so B.DBD still holds the other number. The message count below
  // stays at 1, which shows that this refusal is silent.
  EXPECT_FALSE(Save(other));
  EXPECT_EQ(ui->Messages().size(), 1u);
}

TEST(PeekedNumberTest, Forms) {
  // AB 12345 67890 loses its blanks, becomes AB1234567890 and gets two blanks after the second
  // character. A first line of jumper marks is passed over, and AB123, too short for the form,
  // comes back unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"AB1234567890", "AB  1234567890"},
      {"AB 12345 67890", "AB  1234567890"},
      {"^_  ^_\r\nAB1234567890", "AB  1234567890"},
      {"^_  ^_", ""},
      {"AB123", "AB123"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(datasave::PeekedNumberOf(text), expected) << text;
}

TEST_F(DataFileSaveTest, CustomerFtpTargetIsUploadedNotWritten) {
  Global.CustomerFTP = "FTP://";
  // The port stands in brackets behind the host; the upload must receive the two apart, as
  // ftp.example.test and 2121.
  Global.CustomerFTPSite = "ftp.example.test[2121]";
  Global.CustomerFTPID = "cust";
  std::vector<CustomerFtpUpload> uploads;
  std::string uploaded;
  int result = ftpSent;
  // The result is captured by reference, so the login failure further down needs no second hook.
  hooks.Install(&DataSaveServices::SendToCustomerFtp, [&](const CustomerFtpUpload& upload) {
    uploads.push_back(upload);
    // Read inside the hook, because the temporary file is removed once the upload returns.
    uploaded = Contents(upload.File);
    return result;
  });
  EXPECT_TRUE(Save("ftp://host/A.DBD"));
  ASSERT_EQ(uploads.size(), 1u);
  EXPECT_EQ(uploads[0].File, Global.WorkRootPath + "tmp_A.DBD");
  // The remote name is only the last part of the target. The word host in the path is not used;
  // the host comes from the site setting.
  EXPECT_EQ(uploads[0].RemoteName, "A.DBD");
  EXPECT_EQ(uploads[0].Host, "ftp.example.test");
  EXPECT_EQ(uploads[0].Port, "2121");
  EXPECT_EQ(uploads[0].User, "cust");
  EXPECT_EQ(uploaded, Saved("AA  1234567890"));
  EXPECT_FALSE(fs::exists(ToFsPath(uploads[0].File)));

  result = ftpLoginFailed;
  EXPECT_FALSE(Save("FTP://host/A.DBD"));
  EXPECT_TRUE(Contains(ReadWriteLog(), "登入 [主機] 失敗 !"_b5));
}

// The customer's host takes its own account where the settings give one,
// else the login's id and the password typed at the login.
TEST_F(DataFileSaveTest, CustomerFtpAccountDefaultsToTheLogin) {
  Global.CustomerFTP = "FTP://";
  Global.CustomerFTPSite = "ftp.example.test";
  Global.LoginID = "MARY";
  SessionPassword() = "m1";
  const struct {
    const char *Id, *Password, *User, *SentPassword;
  } cases[] = {
      {"cust", "pw", "cust", "pw"},
      {"", "", "MARY", "m1"},
      {"cust", "", "cust", "m1"},
      {"", "pw", "MARY", "pw"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Id) + "/" + c.Password);
    Global.CustomerFTPID = c.Id;
    Global.CustomerFTPPSW = c.Password;
    CustomerFtpUpload sent;
    // Installed anew in every round, since the hook refers to this round's own record, which ends
    // with the round.
    hooks.Install(&DataSaveServices::SendToCustomerFtp, [&sent](const CustomerFtpUpload& upload) {
      sent = upload;
      return static_cast<int>(ftpSent);
    });
    EXPECT_TRUE(Save("ftp://host/A.DBD"));
    EXPECT_EQ(sent.User, c.User);
    EXPECT_EQ(sent.Password, c.SentPassword);
  }
}

TEST_F(DataFileSaveTest, FileWithoutSignatureIsMovedAsideAndSavedAgain) {
  const std::string target = WriteFile("data/A.DBD", "old");
  // Number 01 is taken, so the bad file must become 02 and leave the earlier one untouched.
  WriteFile("data/A-$BAD01$.DBD", "earlier");
  // Only the first write gets the wrong signature. The second attempt is good, which makes two
  // writes and a successful save.
  badSignatureWrites = 1;
  EXPECT_TRUE(Save(target));
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(Contents(target), Saved("AA  1234567890"));
  EXPECT_EQ(Contents(data + "A-$BAD01$.DBD"), "earlier");
  // What was moved aside is the file just written with the wrong signature, not the old content.
  EXPECT_EQ(Contents(data + "A-$BAD02$.DBD"),
            test::StoredString("NOTADATAFL") + test::StoredString("AA  1234567890"));
}

TEST_F(DataFileSaveTest, ReleasedNewDeclarationIsAskedOnce) {
  const std::string target = data + "A.DBD";
  Global.CreatingDataFile = true;
  WriteEntryFieldIn(work, 16135, "115/12/01");
  ui->Answer(mrYes);
  // Two saves but one queued answer: the first stores it in ReleasedExportAnswer, and the second
  // finds it there and does not ask.
  for (int save = 0; save < 2; ++save)
    EXPECT_TRUE(datasave::WriteDBDFile(work, target, false, false, false, false, false, true));
  EXPECT_EQ(Global.ReleasedExportAnswer, "Y");
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_EQ(ui->Messages()[0].Text, "此筆資料已放行，是否需要再轉入資料庫 ?");

  // Without a release date nothing is asked.
  Global.ReleasedExportAnswer.clear();
  // The stored answer was cleared just before; otherwise it alone would keep the question away and
  // prove nothing about the empty date.
  WriteEntryFieldIn(work, 16135, "");
  EXPECT_TRUE(datasave::WriteDBDFile(work, target, false, false, false, false, false, true));
  // X records that there was nothing to ask, as distinct from the user's Y.
  EXPECT_EQ(Global.ReleasedExportAnswer, "X");
  EXPECT_EQ(ui->Messages().size(), 1u);
}

}  // namespace
}  // namespace vyr
