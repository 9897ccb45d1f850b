/*
 * Looks below each configured EDI program folder for its InHouse folder, lists the reply files
 * there and hands them one at a time to a reader the caller supplies. ReadReplyFolders runs the
 * chain: ReplyInHouseFolders gives the folders, ReplyFilesOf the files of each, and the reader
 * fills the report passed through to it. The folder list is worked out afresh on each call from
 * Global, with EDIUseCompanyEDI choosing its source. The two notice functions only build texts for
 * the user and return an empty string when there is nothing to tell.
 */
#include "edi/flat/replies/ReplyFolders.h"

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "common/messages/CustomsResponses.h"
#include "common/text/Wording.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The folder as written, or the one entry of its parent that matches its
// name in other capitals; empty when neither exists.
std::string ExistingFolderAnyCase(const std::string& folder) {
  // Both successful exits end in a path delimiter, so callers can append a name directly.
  if (FolderExists(folder)) return AddPathBackslash(folder);
  // Trailing delimiters go first; otherwise rfind would stop at the last one and the name to look
  // for would be empty.
  std::string path = folder;
  while (!path.empty() && path.back() == kPathDelim) path.pop_back();
  const std::size_t cut = path.rfind(kPathDelim);
  // A bare name without a delimiter has no parent to search and counts as not found.
  if (cut == std::string::npos) return {};
  const std::string parent = path.substr(0, cut + 1);
  const std::string name = path.substr(cut + 1);
  std::error_code error;
  // Passing the error code makes a parent that cannot be opened an empty listing instead of an
  // exception.
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(parent), error)) {
    const std::string entryName = FromFsPath(entry.path().filename());
    // A plain file of the same name is passed over. Should two folders differ only in capitals,
    // the first one the listing yields wins, and that order is not defined.
    if (Big5SameText(entryName, name) && entry.is_directory(error)) return parent + entryName + kPathDelim;
  }
  return {};
}

}  // namespace

std::vector<std::string> ReplyInHouseFolders() {
  const std::vector<std::string> programFolders =
      Global.EDIUseCompanyEDI ? CompanyEdiFolders() : Global.EDIPaths;
  std::vector<std::string> folders;
  for (const std::string& programFolder : programFolders) {
    if (programFolder.empty()) continue;
    const std::string base = ExistingFolderAnyCase(programFolder);
    if (base.empty()) continue;
    // The base found above is used, not the setting's text, so differing capitals are bridged at
    // both levels: the program folder and InHouse.
    const std::string inHouse = ExistingFolderAnyCase(base + "InHouse/");
    if (!inHouse.empty()) folders.push_back(inHouse);
  }
  return folders;
}

std::string ReplyFoldersNotice() {
  if (!ReplyInHouseFolders().empty()) return {};
  std::string folders;
  // Names the folders as they are set, not as found on disk, so that the user can compare them
  // with the settings.
  for (const std::string& folder : Global.EDIUseCompanyEDI ? CompanyEdiFolders() : Global.EDIPaths)
    if (!folder.empty()) folders += (folders.empty() ? "" : "、"_b5) + folder;
  const std::string where = Global.EDIUseCompanyEDI
                                ? "EDI 箱號的資料夾在 [設定] 選單的 [公司基本資料] (Ctrl+P) 設定。"_b5
                                : "EDI 資料夾在 [設定] 選單的 [系統環境參數] (Ctrl+V) 的 [EDI] 頁設定。"_b5;
  const std::string first = folders.empty() ? "沒有設定 EDI 資料夾，沒有讀取海關的回覆訊息。"_b5
                                            : "EDI 資料夾 ("_b5 + folders +
                                                  ") 下找不到 InHouse 資料夾，沒有讀取海關的回覆訊息。"_b5;
  return LocalizeWording(
      first + "\r\n" +
      "回覆訊息由 EDI 資料夾下的 InHouse 資料夾讀取 (EDI 傳送程式或 FTP 工具把回覆訊息放在那裡)；"_b5 +
      where);
}

std::string UnmatchedRepliesNotice(const std::vector<std::string>& declNos) {
  if (declNos.empty()) return {};
  std::string text =
      "下列報單號碼在檔案管理員找不到資料檔，這些資料檔沒有得到放行日期及通關方式："_b5 + "\r\n";
  for (const std::string& number : declNos) text += "    " + number + "\r\n";
  // The advice depends on the file manager being on: then the registry can be refilled from the
  // headers at once, otherwise the option has to be ticked first.
  text +=
      Global.FileManager
          ? "請確認資料檔表頭的報單號碼，再在檔案管理員 (D) 的 [填補檔案管理資訊] (Ctrl+Alt+M) 由資料檔的表頭重新讀入，"_b5
          : "檔案管理員只在 [使用檔案管理員] 勾選時才由表頭寫入報單號碼：請在 [設定] 選單的 [系統環境參數] "
            "(Ctrl+V) "
            "的 [系統] 頁勾選 [使用檔案管理員] (勾選時會由資料檔的表頭補上檔案管理員沒有的報單號碼)，"_b5;
  return LocalizeWording(text + "再開一次本視窗，回覆訊息會重新讀取。"_b5);
}

std::vector<std::string> ReplyFilesOf(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(ToFsPath(folder), error))
    if (!entry.is_directory(error)) names.push_back(FromFsPath(entry.path().filename()));
  // Directory order is undefined, so the names are sorted by byte. The mask loop is the outer one:
  // B.BM1, A.EDI and A.BM2 come out as A.BM2, B.BM1, A.EDI.
  std::sort(names.begin(), names.end());
  std::vector<std::string> files;
  for (const char* mask : {"*.BM?", "*.EDI"})
    for (const std::string& name : names)
      if (MatchesFileMask(name, mask)) files.push_back(AddPathBackslash(folder) + name);
  return files;
}

int ReadReplyFolders(const ReplyFileReader& reader, ReplyReadReport& report,
                     const ReplyFileProgress& afterFile) {
  int total = 0;
  for (const std::string& folder : ReplyInHouseFolders())
    for (const std::string& file : ReplyFilesOf(folder)) {
      total += reader(file, report);
      // Asked after the file is counted, so a stopped scan still returns that file's share.
      // Without a callback the scan runs to the end.
      if (afterFile && !afterFile(file)) return total;
    }
  return total;
}

}  // namespace vyr
