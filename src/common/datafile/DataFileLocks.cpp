#include "common/datafile/DataFileLocks.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "common/files/LineFiles.h"
#include "platform/system/AtomicFile.h"
#include "platform/system/FileSystem.h"
#include "platform/system/ProcessLauncher.h"
#include "platform/system/SharedFolders.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {
namespace fs = std::filesystem;

using namespace literals;

namespace {

constexpr std::size_t kKeyWidth = 30;
constexpr fs::perms kWriteBits = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

std::string DataPathFile(const std::string& databaseFolder) { return Trim(databaseFolder + "DataPath.INI"); }

bool HasKey(const std::string& line, const std::string& key) { return line.compare(0, kKeyWidth, key) == 0; }

// Write permission back as a new file of this user would have it: also
// for every account that may write the folder.
void RestoreWritePermission(const fs::path& path) {
  std::error_code error;
  fs::permissions(path, fs::perms(NewFileMode(path.parent_path()) & 0222) | fs::perms::owner_write,
                  fs::perm_options::add, error);
}

}  // namespace

std::string DataFileUserFile(const std::string& dataFilePath) {
  fs::path path = ToFsPath(dataFilePath);
  path.replace_extension(".User");
  return FromFsPath(path);
}

namespace {

// The lock each work-file slot holds on its data file, so that switching
// slots keeps the locks of the files still open in the others.
struct HeldUserLock {
  std::string Path;
  bool WasReadOnly = false;
};
std::array<HeldUserLock, kWorkFileSlotCount> slotUserLocks{};

// The lock record of the current slot (none out of range).
HeldUserLock* CurrentSlotLock() {
  if (Global.CurrentSlot < 0 || Global.CurrentSlot >= kWorkFileSlotCount) return nullptr;
  return &slotUserLocks[static_cast<std::size_t>(Global.CurrentSlot)];
}

// The holder a data file's ".User" companion names: none without the file
// or without the line (a lock written without RecordLoginUser, or by an
// older program).
std::optional<std::string> HolderOnDisk(const std::string& dataFilePath) {
  std::ifstream file(ToFsPath(DataFileUserFile(dataFilePath)), std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("Holder=", 0) == 0) return line.substr(7);
  }
  return std::nullopt;
}

// Whether this program's lock of the file is the one on disk: another
// workstation that took the file over has written its own holder.
bool DiskLockIsOurs(const std::string& dataFilePath) {
  const std::optional<std::string> holder = HolderOnDisk(dataFilePath);
  return !holder || *holder == UserLockHolder();
}

void ReleaseHeldLock(const std::string& path, bool wasReadOnly) {
  if (wasReadOnly || path.empty() || !LocalFileExists(path)) return;
  // Only the holder lets go: the marks another workstation wrote stay.
  if (!DiskLockIsOurs(path)) return;
  RestoreWritePermission(ToFsPath(path));
  const std::string userFile = DataFileUserFile(path);
  if (LocalFileExists(userFile)) ForceDeleteFile(userFile);
}

}  // namespace

std::string UserLockHolder() {
  // The computer, the process and the moment it first locked a file: two
  // programs on one computer, or one started again, never share it.
  static const std::string holder =
      Trim(Global.ComputerName) + "/" + std::to_string(::getpid()) + "/" +
      std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  return holder;
}

void CreateDataFileUserLock() {
  if (!Global.SetDBDToReadOnly) return;
  Global.UserLockPath = Global.OpenDataFolder + Global.OpenDataName;
  HeldUserLock* held = CurrentSlotLock();
  if (held != nullptr && !held->Path.empty() && held->Path == Global.UserLockPath) {
    Global.UserLockWasReadOnly = held->WasReadOnly;
    return;
  }
  Global.UserLockWasReadOnly = Global.DataFileReadOnly;
  // A new file is locked once it is on disk: noting it before would make
  // the call after its first save look like a lock already taken.
  if (!LocalFileExists(Global.UserLockPath)) return;
  if (held != nullptr) *held = {Global.UserLockPath, Global.UserLockWasReadOnly};
  // A file opened read-only may carry another user's lock: it stays as it is.
  if (Global.UserLockWasReadOnly) return;
  std::error_code error;
  fs::permissions(ToFsPath(Global.UserLockPath), kWriteBits, fs::perm_options::remove, error);
  if (Global.RecordLoginUser)
    WriteFileAtomically(DataFileUserFile(Global.UserLockPath),
                        "UserName=" + Global.OPName + "\r\n" + "Holder=" + UserLockHolder() + "\r\n");
}

void ReleaseDataFileUserLock() {
  if (!Global.SetDBDToReadOnly) return;
  HeldUserLock* held = CurrentSlotLock();
  if (held != nullptr && held->Path == Global.UserLockPath) *held = {};
  ReleaseHeldLock(Global.UserLockPath, Global.UserLockWasReadOnly);
}

void ReleaseSlotUserLock(int slot) {
  if (slot < 0 || slot >= kWorkFileSlotCount) return;
  HeldUserLock& held = slotUserLocks[static_cast<std::size_t>(slot)];
  const HeldUserLock released = std::exchange(held, {});
  ReleaseHeldLock(released.Path, released.WasReadOnly);
  if (!released.Path.empty() && released.Path == Global.UserLockPath) {
    Global.UserLockPath.clear();
    Global.UserLockWasReadOnly = false;
  }
}

void ReleaseAllUserLocks() {
  if (Global.SetDBDToReadOnly) ReleaseHeldLock(Global.UserLockPath, Global.UserLockWasReadOnly);
  for (int slot = 0; slot < kWorkFileSlotCount; ++slot) ReleaseSlotUserLock(slot);
}

void ForgetSlotUserLock(int slot) {
  if (slot >= 0 && slot < kWorkFileSlotCount) slotUserLocks[static_cast<std::size_t>(slot)] = {};
}

void ForgetAllSlotUserLocks() { slotUserLocks.fill({}); }

bool HoldsUserLockOn(const std::string& dataFilePath) {
  if (dataFilePath.empty()) return false;
  // The ".User" file decides where it names a holder.
  if (const std::optional<std::string> holder = HolderOnDisk(dataFilePath))
    return *holder == UserLockHolder();
  for (int slot = 0; slot < kWorkFileSlotCount; ++slot)
    if (SlotHoldsUserLock(slot, dataFilePath)) return true;
  return false;
}

bool SlotHoldsUserLock(int slot, const std::string& dataFilePath) {
  if (slot < 0 || slot >= kWorkFileSlotCount || dataFilePath.empty()) return false;
  const HeldUserLock& held = slotUserLocks[static_cast<std::size_t>(slot)];
  return held.Path == dataFilePath && !held.WasReadOnly;
}

std::string DataPathKey() {
  std::string key(Big5SafeHead(Global.ComputerName, kKeyWidth));
  key.resize(kKeyWidth, ' ');
  return key;
}

void CheckDataPathINI(const std::string& databaseFolder) {
  if (Global.DatabaseMode != 2) return;
  const std::string file = DataPathFile(databaseFolder);
  const std::string key = DataPathKey();
  const std::string ownLine = key + databaseFolder;
  if (!LocalFileExists(file)) {
    WriteLineFile(file, {ownLine});
    return;
  }
  std::vector<std::string> lines;
  if (!ReadLineFile(file, lines)) return;
  bool found = false;
  for (auto& line : lines) {
    if (!HasKey(line, key)) continue;
    found = true;
    if (line != ownLine) {
      line = ownLine;
      WriteLineFile(file, lines);
    }
    break;
  }
  if (!found) {
    lines.push_back(ownLine);
    WriteLineFile(file, lines);
  }
  for (const auto& line : lines) {
    const std::string folder = line.size() > kKeyWidth ? line.substr(kKeyWidth) : std::string();
    if (folder == databaseFolder) continue;
    static const std::string warning =
        "這台機器設定的資料庫資料夾和其他台不一樣。\r\n請利用 [設定].[系統環境參數] 更改 [系統\r\n資料庫的資料夾]，使其資料夾的設定和其他機器\r\n\r\n一樣。[系統資料庫資料夾] 如果設定不一樣，\r\n容易導致資料庫的損壞，務必要更改成一樣才行。\r\n\r\n要查看其他機器的設定，請按 [是] 鈕。"_b5;
    if (ShowMessageBox(warning, mtInformation, mbYes | mbIgnore) == mrYes) {
      ProcessRequest viewer;
      viewer.Program = "xdg-open";
      viewer.Arguments = {file};
      viewer.Wait = false;
      CurrentProcessLauncher().Run(viewer);
    }
    break;
  }
}

void RemoveFromDataPathINI(const std::string& databaseFolder) {
  const std::string file = DataPathFile(databaseFolder);
  std::vector<std::string> lines;
  if (!LocalFileExists(file) || !ReadLineFile(file, lines)) return;
  const std::string key = DataPathKey();
  const auto before = lines.size();
  std::erase_if(lines, [&key](const std::string& line) { return HasKey(line, key); });
  if (lines.size() != before) WriteLineFile(file, lines);
}

}  // namespace vyr
