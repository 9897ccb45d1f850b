#include "common/datafile/ReadOnlyPrompts.h"

#include <filesystem>
#include <fstream>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFileLocks.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

bool IsReadOnlyFile(const std::string& path) {
  std::error_code error;
  const auto status = std::filesystem::status(ToFsPath(path), error);
  if (error || !std::filesystem::exists(status)) return false;
  return (status.permissions() & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

std::string ReadOnlyUserText(const std::string& path) {
  const std::string userFile = DataFileUserFile(path);
  if (LocalFileExists(userFile)) {
    std::ifstream file(ToFsPath(userFile), std::ios::binary);
    std::string line;
    while (std::getline(file, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.rfind("UserName=", 0) == 0) return "是 "_b5 + line.substr(9) + " ";
    }
  }
  return "有其他人"_b5;
}

bool StopOnReadOnlyDataFile(const std::string& folder, const std::string& name, int slot) {
  const std::string path = DBDFilePathOf(folder, name);
  if (!LocalFileExists(path) || !IsReadOnlyFile(path) || IsSlotDataFile(folder, name, slot)) return false;
  const int answer =
      ShowMessageBox("檔案："_b5 + path + "\r\n" + "此檔是唯讀的，可能"_b5 + ReadOnlyUserText(path) +
                         "正在使用。"_b5 + "\r\n" + "是否繼續讀入此檔 ?"_b5,
                     mtInformation, mbYes | mbNo);
  return answer != mrYes;
}

bool AskReadOnlyDataFileMode(const std::string& path, int& answer) {
  if (!IsReadOnlyFile(path)) {
    answer = mrCancel;
    return false;
  }
  // The open file read-only by this workstation's own lock reads as it
  // was; the open file read-only by another's lock is asked about as any
  // other, or opening it again would take that lock.
  if (IsOpenDataFile(path) && HoldsUserLockOn(path)) {
    answer = mrOk;
    return true;
  }
  // Enter reads the file read-only: opening it read-write would take it from
  // the user who may be working on it.
  answer = ShowMessageBoxWithDefault(
      "資料檔 ["_b5 + path + "]" + "\r\n" + "此檔案目前是唯讀的，可能"_b5 + ReadOnlyUserText(path) +
          "正在使用，"_b5 + "\r\n" + "請查明後再決定以下動作。"_b5 + "\r\n\r\n" +
          "要以 [唯讀] 的方式讀入，按 [是] 鈕。"_b5 + "\r\n" + "要改成可讀寫的方式讀入，按 [確定]  鈕。"_b5,
      mtInformation, mbYes | mbOK | mbCancel, mbYes);
  return true;
}

bool WarnReadOnlyDataFile(const std::string& path, bool releaseLock, bool& exists) {
  exists = LocalFileExists(path);
  if (!Global.CanntGetReadOnly || !exists || !IsReadOnlyFile(path) ||
      (IsOpenDataFile(path) && HoldsUserLockOn(path)))
    return false;
  ShowMessageBox("資料檔 ["_b5 + path + "]" + "\r\n" + "此檔案目前是唯讀的，可能"_b5 +
                     ReadOnlyUserText(path) + "正在使用。"_b5,
                 mtInformation, mbOK);
  if (releaseLock) ReleaseDataFileUserLock();
  return true;
}

}  // namespace vyr
