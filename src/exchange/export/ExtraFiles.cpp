/*
 * Derives new names for attached files from the name of the file being sent, then renames them in
 * place or copies them into TempFile. ExtraFileNames works out the whole list first, and
 * PrepareExtraFiles then handles each file on its own, writes the paths that worked back into the
 * caller's list and stores the switches last. File system failures arrive through error codes and
 * become a warning and a false result.
 */
#include "exchange/export/ExtraFiles.h"

#include <filesystem>
#include <system_error>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/DataFilePaths.h"
#include "common/dates/DateFormats.h"
#include "common/files/FileHelpers.h"
#include "common/files/PathParts.h"
#include "common/system/SettingsFiles.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

bool CopyExtraFile(const std::string& source, const std::string& target) {
  std::error_code error;
  // A failure here is not examined: if the folder is really missing, copy_file fails too and its
  // result is what counts.
  std::filesystem::create_directories(ToFsPath(FolderOfPath(target)), error);
  return std::filesystem::copy_file(ToFsPath(source), ToFsPath(target),
                                    std::filesystem::copy_options::overwrite_existing, error);
}

// POSIX rename replaces a file of the new name without a word: a name that
// another file holds is refused instead, as a user would expect.
bool RenameExtraFile(const std::string& source, const std::string& target) {
  // Without this line a file already bearing its new name would be refused below, because it would
  // find itself as the existing target.
  if (source == target) return LocalFileExists(source);
  std::error_code error;
  if (std::filesystem::exists(ToFsPath(target), error)) return false;
  std::filesystem::rename(ToFsPath(source), ToFsPath(target), error);
  return !error;
}

void StoreExtraFileSwitches(const ExtraFileChoice& choice) {
  if (Global.Settings.On("RenameExtraFile") == choice.Rename &&
      Global.Settings.On("KeepOriginalFile") == choice.Keep)
    return;
  Global.Settings.Switches["RenameExtraFile"] = choice.Rename;
  Global.Settings.Switches["KeepOriginalFile"] = choice.Keep;
  WriteSystemINI("System", "RenameExtraFile", choice.Rename ? "Yes" : "No", true);
  WriteSystemINI("System", "KeepOriginalFile", choice.Keep ? "Yes" : "No", true);
}

}  // namespace

// The result matches extras index by index. With "INV7.TXT" sent, the extras a.pdf, b.jpg and
// c.pdf become INV7.pdf, INV7_01.jpg and INV7_02.pdf; the first PDF uses up no number.
std::vector<std::string> ExtraFileNames(const std::string& fileToSend, const std::vector<std::string>& extras,
                                        const std::string& targetFolder) {
  const std::string base = RemoveFileExt(NameOfPath(fileToSend));
  std::vector<std::string> names;
  int number = 1;
  bool pdfNamed = false;
  for (const std::string& extra : extras) {
    const std::string extension = ExtractFileExt(extra);
    std::string suffix;
    if (!pdfNamed && Big5UpperCase(extension) == ".PDF") {
      pdfNamed = true;
    } else {
      suffix = "_" + ZeroPad2(number++);
    }
    const std::string folder = targetFolder.empty() ? FolderOfPath(extra) : AddPathBackslash(targetFolder);
    names.push_back(folder + base + suffix + extension);
  }
  return names;
}

bool ExtraFilesRefuseSend(const ExtraFileChoice& choice, const std::vector<std::string>& extras) {
  if (!choice.Rename || !choice.PanelOpen || !extras.empty()) return false;
  ShowMessageBox("勾選 [外傳時將附加的檔案更改成匯出的檔名] 時，"_b5 + "\r\n" + "必須附加一個檔案以上 !"_b5,
                 mtWarning, mbOK);
  return true;
}

bool PrepareExtraFiles(const std::string& fileToSend, const ExtraFileChoice& choice,
                       std::vector<std::string>& extras) {
  if (!choice.Rename || !choice.PanelOpen) return true;
  const std::string target = choice.Keep ? AddPathBackslash(Global.WindowsPath) + "TempFile/" : std::string();
  const std::vector<std::string> names = ExtraFileNames(fileToSend, extras, target);
  bool allDone = true;
  for (std::size_t i = 0; i < extras.size(); ++i) {
    const bool done = choice.Keep ? CopyExtraFile(extras[i], names[i]) : RenameExtraFile(extras[i], names[i]);
    // An entry changes only once the file is found under its new name; otherwise it keeps the old
    // path.
    if (done && LocalFileExists(names[i])) {
      extras[i] = names[i];
      continue;
    }
    allDone = false;
    ShowMessageBox(extras[i] + "\r\n" + (choice.Keep ? "無法拷貝檔案 !"_b5 : "無法更改檔名 !"_b5), mtWarning,
                   mbOK);
  }
  // The switches are stored even when some file failed.
  StoreExtraFileSwitches(choice);
  return allDone;
}

}  // namespace vyr
