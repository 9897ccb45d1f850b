/*
 * Builds the tree of work folders at start-up, publishes its paths through Global and takes the
 * tree down at exit. SetupWorkFolders settles the root first, because every other path is derived
 * from it, and recovers lost work before any folder is emptied. CleanupWorkFolders starts from the
 * root stored then and works from the innermost folders outwards, since a folder can only be
 * removed once it is empty. The exchange and plug-in folders lie outside this tree and are not
 * removed at exit.
 */
#include "common/datafile/WorkFolders.h"

#include <sys/statvfs.h>

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/LostWork.h"
#include "common/files/FileHelpers.h"
#include "common/system/SettingsFiles.h"
#include "common/system/SystemNames.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {
namespace fs = std::filesystem;

using namespace literals;

namespace {

// Holds an empty function until a probe is installed; ReadFreeSpace tests for that and falls back
// to statvfs.
FreeSpaceProbe& InstalledProbe() {
  static FreeSpaceProbe probe;
  return probe;
}

// statvfs of the folder, or of its nearest existing parent while the folder
// is still to be made.
bool StatvfsFreeSpace(const std::string& folder, std::uint64_t& freeBytes) {
  fs::path path = ToFsPath(folder);
  std::error_code error;
  // With only /home/u present, /home/u/VYR/Works climbs two levels and stops there. The parent of
  // "/" is "/" itself, so the comparison with the parent keeps the loop from running forever; a
  // relative path may end up empty and counts as unreadable.
  while (!path.empty() && !fs::exists(path, error)) {
    const fs::path parent = path.parent_path();
    if (parent == path) break;
    path = parent;
  }
  struct statvfs info {};
  if (path.empty() || statvfs(path.c_str(), &info) != 0) return false;
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize. Widening before the
  // multiplication keeps large disks from overflowing: 7680 blocks of 4096 bytes give 31457280,
  // exactly kWorkDriveMinimumFree, which SetupWorkFolders still refuses.
  freeBytes = static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  return true;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// The folders of the work tree under the root, in the order they are
// prepared at start-up.
const char* const kPreparedFolders[] = {"Main",     "Data",    "Library",    "Source",      "Sender",
                                        "Receiver", "ToDBase", "ToVYRDBD",   "Preview",     "VYRIDBT",
                                        "VYREDBT",  "TempDBT", "Data/DataX", "Provisional", "Upgrade"};
// The order in which they are emptied and removed at exit.
const char* const kRemovedFolders[] = {
    "Upgrade", "Provisional", "DXPrint", "Data/DataX", "Main",    "Data",    "Library", "Source",
    "Sender",  "Receiver",    "ToDBase", "ToVYRDBD",   "Preview", "VYRIDBT", "VYREDBT", "TempDBT"};

// The root must already end in a delimiter, because names are appended directly. Each path set
// here ends in one too, so file names can be added to it as they are.
void SetWorkTreeVariables(const std::string& root) {
  auto folder = [&root](const std::string& name) { return root + name + kPathDelim; };
  Global.WorkRootPath = root;
  Global.WorkMainPath = folder("Main");
  Global.WorkDataPath = folder("Data");
  Global.WorkLibraryPath = folder("Library");
  Global.WorkSourcePath = folder("Source");
  Global.WorkSenderPath = folder("Sender");
  Global.WorkReceiverPath = folder("Receiver");
  Global.WorkToDBasePath = folder("ToDBase");
  Global.WorkToVYRDBDPath = folder("ToVYRDBD");
  Global.WorkPreviewPath = folder("Preview");
  Global.WorkIDBTPath = folder("VYRIDBT");
  Global.WorkEDBTPath = folder("VYREDBT");
  Global.WorkTempDBTPath = folder("TempDBT");
  Global.WorkDataXPath = folder("Data/DataX");
  Global.WorkProvisionalPath = folder("Provisional");
  Global.WorkDXPrintPath = folder("DXPrint");
  Global.WorkUpgradePath = folder("Upgrade");
}

// A save writes its temporary into the work root as "tmp_" + the data
// file's name; one left there was written by a save that was killed (the
// work root is this user's, and no save runs yet at start).
void RemoveKilledSaveTemporaries(const std::string& root) {
  // A root that does not exist yet sets the error and the loop never starts. Type checks and
  // removals use their own error code, so one stubborn file does not end the scan.
  std::error_code error;
  for (fs::directory_iterator it(ToFsPath(root), error), end; !error && it != end; it.increment(error)) {
    std::error_code kind;
    if (it->path().filename().string().starts_with("tmp_") && it->is_regular_file(kind))
      fs::remove(it->path(), kind);
  }
}

void DeleteFileIfPresent(const std::string& file) {
  if (LocalFileExists(file)) ForceDeleteFile(file);
}

// The order matters: ForceRemoveDir does not remove a folder that still has contents.
void EmptyAndRemove(const std::string& folder) {
  ClearWorkFolder(folder);
  ForceRemoveDir(folder);
}

}  // namespace

void InstallFreeSpaceProbe(FreeSpaceProbe probe) { InstalledProbe() = std::move(probe); }

bool ReadFreeSpace(const std::string& folder, std::uint64_t& freeBytes) {
  freeBytes = 0;
  if (InstalledProbe()) return InstalledProbe()(folder, freeBytes);
  return StatvfsFreeSpace(folder, freeBytes);
}

void ChooseWorkDrive(std::uint64_t& freeBytes, std::string& driveRoot) {
  // One file system holds the user's data: the choice among fixed drives and
  // the preference for D: have no counterpart.
  Global.HasFixedDriveD = false;
  driveRoot = UserDataFolder();
  // Unreadable space becomes 0, which SetupWorkFolders then treats as too little.
  if (!ReadFreeSpace(driveRoot, freeBytes)) freeBytes = 0;
}

// Slot 3 gives "Data3/" below the work data folder, so slot folders must be emptied and removed
// before that folder can go.
std::string SlotWorkFolder(int slot) {
  if (slot <= 0) return Global.WorkDataPath;
  return Global.WorkDataPath + "Data" + std::to_string(slot) + kPathDelim;
}

bool SetupWorkFolders() {
  bool enoughSpace = true;
  std::string driveRoot;
  if (Global.IsSpecifyWorkPath) {
    driveRoot = Global.SpecifyWorkPath;
  } else {
    std::uint64_t freeBytes = 0;
    ChooseWorkDrive(freeBytes, driveRoot);
    if (freeBytes <= kWorkDriveMinimumFree) {
      ShowMessageBox("可用硬碟的空間太小 !\r\n必須有 30MB 的可用空間。"_b5, mtError, mbOK);
      enoughSpace = false;
    }
  }
  Global.ComputerName = ReadComputerName();
  Global.WindowsUserName = ReadWindowsUserName();

  // A drive root of /home/u gives /home/u/VYR/Works/, or WorksAir/ for the air edition. Under
  // remote desktop the user name adds one more level, which keeps users of one machine apart; it
  // must therefore be read before this point.
  std::string root = AddPathBackslash(driveRoot) + "VYR" + kPathDelim +
                     (Global.AirEdition ? "WorksAir" : "Works") + kPathDelim;
  if (Global.RemoteDesktopMode) root += Global.WindowsUserName + kPathDelim;
  SetWorkTreeVariables(root);
  RemoveKilledSaveTemporaries(root);

  // Has to run before the loop below, which empties the folders that already exist, the data
  // folder among them.
  RecoverLostWork(Global.WorkDataPath);
  for (const char* name : kPreparedFolders) PrepareWorkFolder(root + name + kPathDelim);
  Global.WorkFileSlots[0].WorkFolder = Global.WorkDataPath;
  for (int n = 1; n < kWorkFileSlotCount; ++n) {
    Global.WorkFileSlots[n].WorkFolder = SlotWorkFolder(n);
    PrepareWorkFolder(Global.WorkFileSlots[n].WorkFolder);
  }
  SetupPlugInFolders();
  Global.RegistryDatabasePath = Global.DatabasePath;
  return enoughSpace;
}

// The variable is changed only once the outcome is known: it receives the folder when that exists,
// and is emptied otherwise, so that callers can test it for empty. A folder that was already set
// is also created if needed.
void EnsureXMLEDIFolder(const std::string& name, std::string& variable, int kind) {
  std::string folder = variable;
  if (folder.empty()) {
    std::string base;
    if (kind == 1) {
      // Takes the parent of the database folder: "/srv/db/" loses its last delimiter and is cut
      // after the one before, giving "/srv/". For "/" alone nothing would be left, so the original
      // text is restored and the base stays "/".
      std::string database = Global.BaseDatabasePath;
      if (!database.empty() && database.back() == kPathDelim) database.pop_back();
      if (database.empty() || database.back() == kPathDelim) database = Global.BaseDatabasePath;
      const std::size_t slash = database.find_last_of(kPathDelim);
      base = slash == std::string::npos ? std::string() : database.substr(0, slash + 1);
    } else {
      // The sender's messages and attachments are written by the program:
      // they belong to the user's data folder, so that a read-only
      // installation can send.
      base = UserDataFolder();
    }
    folder = AddPathBackslash(base) + "XMLEDI" + kPathDelim + name + kPathDelim;
  }
  std::error_code error;
  fs::create_directories(ToFsPath(folder), error);
  if (!error && FolderExists(folder)) {
    variable = folder;
    return;
  }
  // Other products get the emptied variable without a message.
  if (Global.ProductShortName.compare(0, 3, "VYR") == 0) {
    const std::string reason = error ? Utf8ToBig5(error.message()) : std::string();
    ShowMessageBox("無法建立 ["_b5 + folder + "] 資料夾 !"_b5 + "\r\n" + reason, mtWarning, mbOK);
  }
  variable.clear();
}

void SetupPlugInFolders() {
  EnsureXMLEDIFolder("Output", Global.XMLEDIOutputPath, 1);
  EnsureXMLEDIFolder("Input", Global.XMLEDIInputPath, 1);
  EnsureXMLEDIFolder("Sender", Global.XMLEDISenderPath, 2);
  // Without a sender folder there is no attachment folder either (never one
  // relative to whatever the current folder is).
  Global.XMLEDIAttachPath.clear();
  if (!Global.XMLEDISenderPath.empty()) {
    Global.XMLEDIAttachPath = Global.XMLEDISenderPath + "Attach" + kPathDelim;
    std::error_code error;
    fs::create_directories(ToFsPath(Global.XMLEDIAttachPath), error);
  }

  // Without an existing plug-in folder none of these paths is touched, and only debug mode tells
  // the user why.
  if (!Global.PlugInPath.empty() && FolderExists(Global.PlugInPath)) {
    const std::string plugIn = AddPathBackslash(Global.PlugInPath);
    const std::string data = plugIn + "Data" + kPathDelim;
    Global.PlugInToolPath = plugIn + "Tool" + kPathDelim;
    // The character list handed to the plug-in and the log of its runs are
    // written by the program: they belong to the user's data folder, so that
    // a read-only installation keeps working.
    const std::string userData = UserDataFolder();
    std::error_code made;
    fs::create_directories(ToFsPath(userData), made);
    Global.PlugInTurnBigFile = userData + "TurnBig.txt";
    Global.PlugInOutboxPath = plugIn + "outbox" + kPathDelim;
    Global.PlugInLogFile = userData + "VYRPlugIn.log";
    Global.PlugInSendTargetPath = data + "SendTarget" + kPathDelim;
    Global.PlugInSendBakPath = data + "SendBak" + kPathDelim;
    Global.PlugInSendErrPath = data + "SendErr" + kPathDelim;
    Global.PlugInRecvTargetPath = data + "RecvTarget" + kPathDelim;
    Global.PlugInRecvBakPath = data + "RecvBak" + kPathDelim;
    Global.PlugInRecvSrcPath = data + "RecvSrc" + kPathDelim;
    Global.PlugInRecvErrPath = data + "RecvErr" + kPathDelim;
    // Only the send and receive folders are emptied or made here; the Tool and outbox folders just
    // get their paths.
    for (const std::string* folder :
         {&Global.PlugInSendTargetPath, &Global.PlugInSendBakPath, &Global.PlugInSendErrPath,
          &Global.PlugInRecvTargetPath, &Global.PlugInRecvBakPath, &Global.PlugInRecvSrcPath,
          &Global.PlugInRecvErrPath})
      PrepareWorkFolder(*folder);
  } else if (Global.VYRDebugMode) {
    if (!Global.PlugInPath.empty())
      ShowMessageBox("PlugIn 資料夾：["_b5 + Global.PlugInPath + "] 不存在 !"_b5, mtInformation, mbOK);
    else
      ShowMessageBox("PlugIn 資料夾尚未設定 !"_b5, mtInformation, mbOK);
  }
}

// Nothing is returned: a folder that cannot be made is reported to the user and the set-up goes on
// with the next one.
void PrepareWorkFolder(const std::string& folder) {
  std::error_code error;
  if (FolderExists(folder)) {
    ClearWorkFolder(folder);
    return;
  }
  fs::create_directories(ToFsPath(folder), error);
  if (error) {
    ShowMessageBox("無法建立 "_b5 + folder + " 目錄 !"_b5, mtError, mbOK);
  } else if (Global.VYRDebugMode && !FolderExists(folder)) {
    ShowMessageBox("找不到且無法建立 ["_b5 + folder + "] 資料夾 !"_b5, mtError, mbOK);
  }
}

void RemoveSlotFolders(const std::string& folder) {
  for (int n = 1; n < kWorkFileSlotCount; ++n) {
    const std::string slot = AddPathBackslash(folder) + "Data" + std::to_string(n) + kPathDelim;
    if (FolderExists(slot)) EmptyAndRemove(slot);
  }
}

bool CleanupWorkFolders() {
  // An empty root means that no tree was set up. Going on would turn the names below into paths
  // relative to the current folder.
  const std::string& root = Global.WorkRootPath;
  if (root.empty()) return true;
  // Tries DataExt01 to DataExt99 and skips the gaps. Within each, the slot folders, DataX and the
  // INI file go first, so that the folder itself can be removed.
  for (int n = 1; n <= 99; ++n) {
    const std::string extra = root + "DataExt" + TwoDigits(n) + kPathDelim;
    if (!FolderExists(extra)) continue;
    RemoveSlotFolders(extra);
    if (FolderExists(extra + "DataX")) EmptyAndRemove(extra + "DataX" + kPathDelim);
    DeleteFileIfPresent(extra + "VYRTemp.INI");
    EmptyAndRemove(extra);
  }
  const std::string data = root + "Data" + kPathDelim;
  RemoveSlotFolders(data);
  for (const char* name : kRemovedFolders) ClearWorkFolder(root + name + kPathDelim);
  DeleteFileIfPresent(data + "VYRTemp.INI");
  bool allGone = true;
  // The call stands left of && so that it runs for every folder even after one has failed; the
  // other way round, the first failure would leave the rest in place. "Data/DataX" comes before
  // "Data" in the list, so the inner folder goes first.
  for (const char* name : kRemovedFolders) allGone = ForceRemoveDir(root + name + kPathDelim) && allGone;
  return ForceRemoveDir(root) && allGone;
}

// The result rests on whether the folder still exists, not on the error codes, so a folder that
// was never there counts as removed. The second attempt follows after the owner's permissions have
// been added; a folder with contents survives both.
bool ForceRemoveDir(const std::string& folder) {
  std::string name = folder;
  if (!name.empty() && name.back() == kPathDelim) name.pop_back();
  const fs::path path = ToFsPath(name);
  std::error_code error;
  if (fs::is_directory(path, error)) {
    fs::remove(path, error);
    if (fs::exists(path, error)) {
      fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
      fs::remove(path, error);
    }
  }
  return !fs::exists(path, error);
}

}  // namespace vyr
