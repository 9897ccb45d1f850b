/*
 * Keeps a save from overwriting what another workstation has done to the same data file.
 * CheckOverwrite answers silently, while SaveMayOverwrite makes the same two tests in the same
 * order, lock first and changed file second, and tells the user or the log. SaveLock tries its
 * locks in a fixed order and stops at the first busy one. A caller therefore has to look at Busy
 * and Failed before it writes, and keep the object alive until the target is written.
 */
#include "formats/datasave/SharedSaveGuard.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <set>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFileHooks.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/datafile/DataFileStamps.h"
#include "common/datafile/ReadOnlyPrompts.h"
#include "common/files/ReadWriteLog.h"
#include "formats/datasave/DataFilePeek.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/SqliteEngine.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr::datasave {

using namespace literals;

namespace {

// The header row the editors stamp with the user of the last change.
constexpr std::int32_t kLastEditUserEntry = 10983;

// The callback answers true to go on and false once the entry is found. Without that entry the
// result is empty, and LastSaveText turns to the file's owner.
std::string HeaderLastEditor(const std::string& path) {
  std::string user;
  WalkDataFileHeader(path, [&user](std::int32_t entryNo, const std::string& text) {
    if (entryNo != kLastEditUserEntry) return true;
    user = Trim(text);
    return false;
  });
  return user;
}

std::string FileOwnerName(const struct stat& status) {
  struct passwd entry {};
  struct passwd* found = nullptr;
  char buffer[1024];
  // getpwuid_r also returns 0 for an unknown account and then leaves found null, so both are
  // tested. The name lies in buffer and has to be converted before the function returns.
  if (getpwuid_r(status.st_uid, &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
    return std::to_string(status.st_uid);
  return Utf8ToBig5(found->pw_name);
}

// A read-only file counts as locked by another only while the setting is on and this user holds no
// lock on it.
bool LockedByOther(const std::string& target) {
  return Global.SetDBDToReadOnly && IsReadOnlyFile(target) && !HoldsUserLockOn(target);
}

bool RefusedByOthersLock(const std::string& target, bool interactive) {
  if (!LockedByOther(target)) return false;
  const std::string text = "資料檔 ["_b5 + target + "]\r\n" + "此檔案目前是唯讀的，可能"_b5 +
                           ReadOnlyUserText(target) + "正在使用，所以沒有存檔。"_b5 + "\r\n" +
                           "要保留您的修改，請用 [另存新檔] 存成別的檔名。"_b5;
  LogReadWriteError(text, interactive);
  return true;
}

// A stable 64-bit FNV-1a hash: every workstation, whatever its build, names
// the lock of one file alike.
std::string NameHash(const std::string& text) {
  // The order, XOR before multiplying, and both constants are part of the lock's name: a changed
  // copy of the program would no longer wait for the others. The product wraps modulo 2^64, and
  // unsigned char keeps bytes above 127 from turning negative.
  std::uint64_t hash = 14695981039346656037ULL;
  for (const unsigned char byte : text) {
    hash ^= byte;
    hash *= 1099511628211ULL;
  }
  // Sixteen hex digits, padded with zeros, and the closing null.
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

}  // namespace

OverwriteCheck CheckOverwrite(const std::string& folder, const std::string& target) {
  if (LockedByOther(target)) return OverwriteCheck::LockedByOther;
  if (DataFileChangedSince(folder, target)) return OverwriteCheck::ChangedSinceRead;
  return OverwriteCheck::Free;
}

// Each lock gets the full waitSeconds, so with 5 the constructor may wait about 15 seconds.
// Keeping one order in every save prevents two of them from each holding what the other waits for.
SaveLock::SaveLock(const std::string& target, int waitSeconds) {
  if (Global.DatabaseMode == 1) {
    try {
      Database& db = *FindDatabase("");
      // The file's name, not its path: workstations may reach the data
      // folder under different names, and two files of one name in two
      // folders only wait for each other a moment.
      const std::string name = NameHash(Big5UpperCase(NameOfPath(target)));
      // Saves on different databases ask for different names here, so only the lock files below
      // keep them apart.
      server_ = std::make_unique<NamedLock>(db, "vyr-save:" + name + ":" + db.Params().DatabaseName,
                                            std::string(kFolderDatabaseFile) + ".save.lock", waitSeconds);
    } catch (const DbError&) {
      server_.reset();
    }
    // The save is refused already, so the files are not waited for; their pointers stay null,
    // which Busy and Failed allow for.
    if (server_ && server_->Busy()) return;
  }
  // Taken whatever the server does: every workstation that reaches the
  // folder reaches its lock files, and a server that does not answer leaves
  // them alone to keep two saves apart.
  folder_ = FolderOfPath(target);
  earlier_ = std::make_unique<ExclusiveFileLock>(folder_ + kSaveLockFileName, waitSeconds);
  if (earlier_->Busy()) return;
  // Busy is ruled out by now, so not held means that the locking itself failed.
  if (!earlier_->Held() && ::access(ToFsPath(folder_).c_str(), W_OK) == 0) {
    static std::set<std::string> notedFolders;
    if (notedFolders.insert(folder_).second)
      LogReadWriteError("資料夾 ["_b5 + folder_ + "] 的存檔鎖定檔 ["_b5 + kSaveLockFileName +
                            "] 無法鎖定，舊版程式存檔時不會與這一版互相等候。"_b5 + "(" +
                            std::strerror(earlier_->Error()) + ")",
                        false);
  }
  turns_ = std::make_unique<ExclusiveFileLock>(folder_ + kSaveTurnsFileName, waitSeconds);
}

// Members are destroyed in reverse order of declaration: the turns file is let go first, the
// server's lock last.
SaveLock::~SaveLock() = default;

bool SaveLock::Busy() const {
  return (server_ && server_->Busy()) || (earlier_ && earlier_->Busy()) || (turns_ && turns_->Busy());
}

// Also false when turns_ is null because an earlier lock was busy; the caller learns that from
// Busy.
bool SaveLock::Failed() const {
  return turns_ && !turns_->Held() && !turns_->Busy() && ::access(ToFsPath(folder_).c_str(), W_OK) == 0;
}

void SaveLock::TellFailed(const std::string& target, bool interactive) const {
  const std::string text =
      "資料檔 ["_b5 + target + "]\r\n" + "這個資料夾的存檔鎖定檔 ["_b5 + folder_ + kSaveTurnsFileName +
      "] 無法鎖定，為了不蓋掉別台工作站同時存的資料，所以沒有存檔。"_b5 + "\r\n" +
      "請管理者讓每一位會存檔的使用者都能寫入這個檔案(與資料夾同一群組、群組可讀寫)；"_b5 +
      "網路上的資料夾掛載時要讓檔案鎖定傳到伺服器。"_b5;
  // The system's error text goes to the log only; the box shows the message without it.
  LogReadWriteError(text + "\r\n(" + std::strerror(turns_ ? turns_->Error() : 0) + ")", false);
  if (interactive) ShowMessageBox(text, mtWarning, mbOK);
}

std::unique_ptr<SaveLock> TakeSaveLock(const std::string& target, int waitSeconds) {
  return std::make_unique<SaveLock>(target, waitSeconds);
}

std::string LastSaveText(const std::string& path) {
  struct stat status {};
  // Without a readable file status the text is empty, and the conflict message names neither
  // person nor time.
  if (::stat(ToFsPath(path).c_str(), &status) != 0) return {};
  std::string who = HeaderLastEditor(path);
  if (who.empty()) who = FileOwnerName(status);
  std::tm local{};
  const std::time_t seconds = status.st_mtim.tv_sec;
  localtime_r(&seconds, &local);
  char when[32];
  std::strftime(when, sizeof when, "%Y/%m/%d %H:%M:%S", &local);
  return "已由 "_b5 + who + " 於 "_b5 + when + " 存檔"_b5;
}

bool SaveMayOverwrite(const std::string& folder, const std::string& target, bool interactive) {
  if (RefusedByOthersLock(target, interactive)) return false;
  if (!DataFileChangedSince(folder, target)) return true;
  const std::string changed = "資料檔 ["_b5 + target + "]\r\n" + "在您讀入之後，"_b5 + LastSaveText(target) +
                              "。"_b5 + "\r\n" + "現在存檔會蓋掉對方的修改，所以沒有存檔。"_b5;
  // Only the open data file can be read again or saved under another name.
  if (!interactive || folder != Global.WorkDataPath) {
    LogReadWriteError(changed + "\r\n" + "要保留您的修改，請用 [另存新檔] 存成別的檔名。"_b5, interactive);
    return false;
  }
  // Logged before the question, so the conflict is on record whatever the answer is.
  LogReadWriteError(changed, false);
  // Cancel is the default button, so a hasty key press neither drops the changes nor starts
  // another save.
  const int answer = ShowMessageBoxWithDefault(
      changed + "\r\n\r\n" + "要放棄您的修改、重新讀入對方存的檔案，按 [是] 鈕。"_b5 + "\r\n" +
          "要把您的修改另存新檔，按 [否] 鈕。"_b5 + "\r\n" + "暫不存檔，按 [取消] 鈕。"_b5,
      mtWarning, mbYes | mbNo | mbCancel, mbCancel);
  if (answer == mrYes) {
    ReloadChangedDataFile(target);
  } else if (answer == mrNo) {
    SaveChangedDataFileAs(target);
  }
  // False even after a reload or a save under another name: the choice has been carried out, and
  // the save that asked must not write target as well.
  return false;
}

}  // namespace vyr::datasave
