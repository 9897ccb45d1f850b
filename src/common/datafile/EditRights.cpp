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

enum class ReadOnlyReason { None, NoRight, SlotSetting, DataFile };

// The user's right to change the open file, data sent by EDI asked about
// once when `ask` is set; unasked, such data counts as not to be changed.
bool EditRightOfOpenFile(bool ask) {
  bool result = Global.CanUpdate;
  if (Global.SentDataAnswer != -1) {
    result = Global.SentDataAnswer == mrYes;
  } else if (Global.LockedByEDI) {
    if (!ask) {
      result = false;
    } else if ((Global.CanEDI || Global.CanUpdateEDI) && result) {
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
  return result;
}

// Why the current slot's file may not be changed, in the order the caption
// names the reasons.
ReadOnlyReason CurrentFileReadOnlyReason(bool ask) {
  if (!EditRightOfOpenFile(ask)) return ReadOnlyReason::NoRight;
  const TDBDInfo& slot = Global.WorkFileSlots[static_cast<std::size_t>(Global.CurrentSlot)];
  if (slot.ReadOnlySetting) return ReadOnlyReason::SlotSetting;
  if (Global.DataFileReadOnly) return ReadOnlyReason::DataFile;
  return ReadOnlyReason::None;
}

}  // namespace

bool ConfirmEditOfSentData() {
  Global.MayChangeData = EditRightOfOpenFile(true);
  return Global.MayChangeData;
}

bool SlotHeldReadOnly(int slot) {
  if (slot < 0 || slot >= static_cast<int>(Global.WorkFileSlots.size())) return true;
  if (slot == Global.CurrentSlot) return CurrentFileReadOnlyReason(false) != ReadOnlyReason::None;
  // Another slot's EDI state and lock are read when it becomes current; the
  // user's rights and the slot's own setting hold for it already.
  return !Global.CanUpdate || Global.WorkFileSlots[static_cast<std::size_t>(slot)].ReadOnlySetting;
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
  const ReadOnlyReason reason = CurrentFileReadOnlyReason(true);
  Global.MayChangeData = reason != ReadOnlyReason::NoRight;
  switch (reason) {
    case ReadOnlyReason::NoRight: suffix += " <沒有修改的權限>"_b5; break;
    case ReadOnlyReason::SlotSetting: suffix += " <設定唯讀>"_b5; break;
    case ReadOnlyReason::DataFile: suffix += " <資料檔唯讀>"_b5; break;
    case ReadOnlyReason::None: break;
  }
  caption = LocalizeWording(text + suffix);
  return reason != ReadOnlyReason::None;
}

}  // namespace vyr
