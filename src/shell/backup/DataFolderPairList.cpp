/*
 * Keeps the folder pairs as display texts in sorted order, so the index from Add() or Remove() can
 * serve as the line number of a list filled from Texts(). Add() checks both folders, settles a
 * missing target with the user, then builds the text and inserts it. Both folder strings come back
 * normalized even when the pair is refused.
 */
#include "shell/backup/DataFolderPairList.h"

#include <algorithm>

#include "common/MessageBox.h"
#include "common/files/FileHelpers.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"
#include "shell/backup/BackupSettings.h"
#include "shell/backup/CopyBackup.h"

namespace vyr {

using namespace vyr::literals;

DataFolderPairList::DataFolderPairList(std::vector<std::string> texts) : texts_(std::move(texts)) {
  std::sort(texts_.begin(), texts_.end());
}

int DataFolderPairList::Add(std::string& source, std::string& target, bool withSubfolders,
                            bool withoutSubfolders) {
  source = AddPathBackslash(Trim(source));
  target = AddPathBackslash(Trim(target));
  if (source.empty()) {
    ShowMessageBox("來源資料檔的資料夾需要輸入 !"_b5, mtWarning, mbOK);
    return -1;
  }
  if (target.empty()) {
    ShowMessageBox("目的資料檔的資料夾需要輸入 !"_b5, mtWarning, mbOK);
    return -1;
  }
  // Both sides already end in a delimiter here, so "d:\data" and "D:\DATA\" count as the same
  // folder.
  if (Big5UpperCase(source) == Big5UpperCase(target)) {
    ShowMessageBox("來源與目的資料檔的資料夾不可相同 !"_b5, mtWarning, mbOK);
    return -1;
  }
  if (!FolderExists(source)) {
    ShowMessageBox("["_b5 + source + "] 來源資料檔的資料夾不存在 !"_b5, mtWarning, mbOK);
    return -1;
  }
  if (!FolderExists(target)) {
    const int answer =
        ShowMessageBox("["_b5 + target +
                           "] 資料夾不存在 !\r\n\r\n要建立請按 [是] 鈕，\r\n稍後再建立請按 [確定] 鈕，"
                           "\r\n要取消請按 [取消] 鈕。"_b5,
                       mtConfirmation, mbYes | mbOK | mbCancel);
    // OK goes on with the target still missing; a folder made by Yes stays even if the pair is
    // refused below.
    if (answer == mrYes) {
      if (!MakeBackupFolder(target)) {
        ShowMessageBox("["_b5 + target + "] 建立不成功 !"_b5, mtError, mbOK);
        return -1;
      }
    } else if (answer != mrOk) {
      return -1;
    }
  }
  std::string text = source;
  if (withSubfolders)
    text += " (Y)";
  else if (withoutSubfolders)
    text += " (N)";
  text += kPairArrow + target;
  // The suffix belongs to the compared text, so the same two folders may be listed once with "
  // (Y)" and once with " (N)".
  const std::string upper = Big5UpperCase(text);
  for (const std::string& listed : texts_) {
    if (Big5UpperCase(listed) == upper) {
      ShowMessageBox("["_b5 + text + "] 此資料夾已經存在 !"_b5, mtWarning, mbOK);
      return -1;
    }
  }
  const auto index = std::upper_bound(texts_.begin(), texts_.end(), text) - texts_.begin();
  texts_.insert(texts_.begin() + index, text);
  return static_cast<int>(index);
}

int DataFolderPairList::Remove(int index) {
  if (index < 0 || index >= static_cast<int>(texts_.size())) return -1;
  texts_.erase(texts_.begin() + index);
  if (texts_.empty()) return -1;
  // Of three lines, removing index 2 selects 1, while removing index 0 selects 0 again.
  return std::min(index, static_cast<int>(texts_.size()) - 1);
}

}  // namespace vyr
