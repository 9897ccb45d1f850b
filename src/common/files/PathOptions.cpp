#include "common/files/PathOptions.h"

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

std::string ApplyUpperCaseOption(const std::string& text) {
  return Global.Uppercase ? Big5UpperCase(text) : text;
}

std::string PerUserFilePath(const std::string& fileName) {
  // The program folder is read only, and shared by every user of an
  // installation: a user's own files live in the user's settings folder.
  const std::string& folder = Global.WindowsPath;
  if (!Global.RemoteDesktopMode) return folder + fileName;
  const std::size_t dot = fileName.rfind('.');
  const std::size_t slash = fileName.rfind(kPathDelim);
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  const std::string stem = hasExt ? fileName.substr(0, dot) : fileName;
  const std::string ext = hasExt ? fileName.substr(dot) : std::string();
  return folder + stem + "(" + Global.WindowsUserName + ")" + ext;
}

std::string UserDataFilesFolder() { return UserDataFolder() + "Data" + kPathDelim; }

std::string UserFilesFolder() {
  const std::string folder = Trim(Global.DefaultDataPath);
  return folder.empty() ? UserDataFilesFolder() : AddPathBackslash(folder);
}

std::string FolderWithSeparator(const std::string& folder) {
  const std::string trimmed = Trim(folder);
  if (trimmed.empty()) return trimmed;
  const std::string prefix = Big5UpperCase(Global.CustomerFTP);
  if (!prefix.empty() && Big5UpperCase(trimmed).starts_with(prefix)) {
    return trimmed.back() == '/' ? trimmed : trimmed + "/";
  }
  return AddPathBackslash(trimmed);
}

std::string ExistingPictureFile(const std::string& fileName) {
  if (LocalFileExists(fileName)) return fileName;
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string::npos) return {};
  const std::string ext = Big5UpperCase(fileName.substr(dot));
  std::string other;
  if (ext == ".BMP") other = ".TIF";
  if (ext == ".TIF") other = ".BMP";
  if (other.empty()) return {};
  // Pictures copied from other systems often carry lower-case extensions:
  // the name's own extension in the other case, then the other extension,
  // in the case of the name's own first.
  const std::string stem = fileName.substr(0, dot);
  const bool lower = fileName[dot + 1] >= 'a' && fileName[dot + 1] <= 'z';
  const std::string sameCase = lower ? Big5LowerCase(other) : other;
  const std::string otherCase = lower ? other : Big5LowerCase(other);
  for (const std::string& candidate :
       {stem + (lower ? ext : Big5LowerCase(ext)), stem + sameCase, stem + otherCase})
    if (LocalFileExists(candidate)) return candidate;
  return {};
}

bool PictureFileExists(const std::string& fileName) { return !ExistingPictureFile(fileName).empty(); }

}  // namespace vyr
