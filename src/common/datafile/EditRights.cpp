#include "common/datafile/EditRights.h"

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

const char* const kNoRightText = "目前您沒有修改資料的權限 !\r\n本次所作的任何修改將不被儲存。";

bool LockedByOtherUser() { return Global.LockedByUser && Global.DataLoginUser != Global.OPName; }

}  // namespace

bool ConfirmEditOfSentData() {
  bool result = Global.CanUpdate;
  if (Global.SentDataAnswer != -1) {
    result = Global.SentDataAnswer == mrYes;
  } else if (Global.LockedByEDI) {
    if ((Global.CanEDI || Global.CanUpdateEDI) && result) {
      const int answer = ShowMessageBox(
          "這筆資料已作過 EDI 傳輸，是否還要修改 ?\r\n\r\n要修改資料，按 [是] 鈕，\r\n用唯讀進入，按 [否] 鈕。"_b5,
          mtInformation, mbYes | mbNo);
      // Closing the box without an answer asks again next time.
      if (answer == mrYes || answer == mrNo) Global.SentDataAnswer = answer;
      result = Global.SentDataAnswer == mrYes;
    } else {
      if (!Global.CanEDI)
        ShowMessageBox("這筆資料已作過 EDI 通關傳輸，\r\n限有 EDI 權限者才可更改資料 !"_b5, mtInformation,
                       mbOK);
      result = false;
    }
  }
  if (!Global.Supervisor && LockedByOtherUser()) result = false;
  Global.MayChangeData = result;
  return result;
}

bool CheckModifyRight() {
  bool result = Global.CanUpdate;
  if (!Global.Supervisor || !Global.CanUpdate) {
    const std::string noRight = Utf8ToBig5(kNoRightText);
    if (!Global.CanUpdate) {
      ShowMessageBox(noRight, mtWarning, mbOK);
    } else if (LockedByOtherUser()) {
      result = false;
      ShowMessageBox("此檔案已被 ["_b5 + Global.DataLoginUser + "] 鎖住，"_b5 + "\r\n" +
                         "只有其本人及具有 [最高管理員]"_b5 + "\r\n" + "權限者，才可再更改資料 !"_b5 +
                         "\r\n\r\n" + noRight,
                     mtWarning, mbOK);
    }
  }
  Global.MayChangeData = result;
  return result;
}

bool ShowFileStateInCaption(std::string& caption, const std::string& text) {
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  std::string suffix = !slot.Folder.empty() && !slot.Name.empty() ? " (" + slot.Folder + slot.Name + ".DBD)"
                                                                  : " (沒有開檔)"_b5;
  bool readOnly = true;
  if (!ConfirmEditOfSentData())
    suffix += " <沒有修改的權限>"_b5;
  else if (slot.ReadOnlySetting)
    suffix += " <設定唯讀>"_b5;
  else if (Global.DataFileReadOnly)
    suffix += " <資料檔唯讀>"_b5;
  else
    readOnly = false;
  caption = LocalizeWording(text + suffix);
  return readOnly;
}

}  // namespace vyr
