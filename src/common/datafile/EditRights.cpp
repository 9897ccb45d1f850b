#include "common/datafile/EditRights.h"

#include <array>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/CurrentDataFile.h"
#include "common/datafile/DataFilePaths.h"
#include "common/files/FileHelpers.h"
#include "common/text/Wording.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

const char* const kNoRightText = "目前您沒有修改資料的權限 !\r\n本次所作的任何修改將不被儲存。";

enum class ReadOnlyReason { None, NoRight, SlotSetting, DataFile };

bool LockedByOtherUser(const SlotFileHold& hold) {
  return hold.LockedByUser && hold.DataLoginUser != Global.OPName;
}
bool LockedByOtherUser() { return LockedByOtherUser(CurrentFileHold()); }

TDBDInfo& SlotInfo(int slot) { return Global.WorkFileSlots[static_cast<std::size_t>(slot)]; }

bool IsSlot(int slot) { return slot >= 0 && slot < static_cast<int>(Global.WorkFileSlots.size()); }

std::array<SlotFileHold, kWorkFileSlotCount>& SlotHolds() {
  static std::array<SlotFileHold, kWorkFileSlotCount> holds;
  return holds;
}

// The user's right to change a file held so, asking nothing: data sent by
// EDI counts as not to be changed until the user agreed. An answer given
// for such data says nothing of a file that was never sent.
bool EditRightUnasked(const SlotFileHold& hold) {
  bool result = Global.CanUpdate;
  if (hold.LockedByEDI) result = result && hold.SentDataAnswer == mrYes;
  if (!Global.Supervisor && LockedByOtherUser(hold)) result = false;
  return result;
}

// The user's right to change the open file, data sent by EDI asked about
// once when `ask` is set; unasked, such data counts as not to be changed.
bool EditRightOfOpenFile(bool ask) {
  if (!ask || Global.SentDataAnswer != -1 || !Global.LockedByEDI) return EditRightUnasked(CurrentFileHold());
  bool result = Global.CanUpdate;
  if ((Global.CanEDI || Global.CanUpdateEDI) && result) {
    const int answer = ShowMessageBox(
        "這筆資料已作過 EDI 傳輸，是否還要修改 ?\r\n\r\n要修改資料，按 [是] 鈕，\r\n用唯讀進入，按 [否] 鈕。"_b5,
        mtInformation, mbYes | mbNo);
    // Closing the box without an answer asks again next time.
    if (answer == mrYes || answer == mrNo) {
      Global.SentDataAnswer = answer;
      if (IsSlot(Global.CurrentSlot)) {
        SlotFileHold& kept = SlotHoldOf(Global.CurrentSlot);
        kept.SentDataAnswer = answer;
        kept.AnsweredFor = Global.OpenDataPath;
      }
    }
    result = Global.SentDataAnswer == mrYes;
  } else {
    if (!Global.CanEDI)
      ShowMessageBox("這筆資料已作過 EDI 通關傳輸，\r\n限有 EDI 權限者才可更改資料 !"_b5, mtInformation,
                     mbOK);
    result = false;
  }
  if (!Global.Supervisor && LockedByOtherUser()) result = false;
  return result;
}

// Why a slot's file may not be changed, in the order the caption names the
// reasons; the current slot's from the open file's values (asking about
// data sent by EDI when `ask` is set), another's from what it noted.
ReadOnlyReason SlotReadOnlyReason(int slot, bool ask) {
  if (!IsSlot(slot)) return ReadOnlyReason::NoRight;
  const TDBDInfo& info = SlotInfo(slot);
  if (slot == Global.CurrentSlot) {
    if (!EditRightOfOpenFile(ask)) return ReadOnlyReason::NoRight;
  } else if (SlotHoldOf(slot).Known ? !EditRightUnasked(SlotHoldOf(slot)) : !Global.CanUpdate) {
    return ReadOnlyReason::NoRight;
  }
  if (info.ReadOnlySetting) return ReadOnlyReason::SlotSetting;
  const bool fileReadOnly =
      slot == Global.CurrentSlot ? Global.DataFileReadOnly : SlotHoldOf(slot).DataFileReadOnly;
  if (fileReadOnly) return ReadOnlyReason::DataFile;
  return ReadOnlyReason::None;
}

}  // namespace

SlotFileHold& SlotHoldOf(int slot) {
  static SlotFileHold none;
  if (!IsSlot(slot)) return none = {};
  return SlotHolds()[static_cast<std::size_t>(slot)];
}

void ForgetSlotHolds() { SlotHolds() = {}; }

SlotFileHold CurrentFileHold() {
  SlotFileHold hold;
  hold.Known = true;
  hold.DataFileReadOnly = Global.DataFileReadOnly;
  hold.LockedByEDI = Global.LockedByEDI;
  hold.LockedByUser = Global.LockedByUser;
  hold.DataLoginUser = Global.DataLoginUser;
  hold.SentDataAnswer = Global.SentDataAnswer;
  // The answer given in an earlier command for this same file still holds
  // for the writes that follow it, though the next window asks again.
  if (hold.SentDataAnswer == -1 && IsSlot(Global.CurrentSlot)) {
    const SlotFileHold& kept = SlotHoldOf(Global.CurrentSlot);
    if (kept.AnsweredFor == Global.OpenDataPath) hold.SentDataAnswer = kept.SentDataAnswer;
  }
  if (hold.SentDataAnswer != -1) hold.AnsweredFor = Global.OpenDataPath;
  return hold;
}

void SetCurrentSlot(int slot) {
  if (!IsSlot(slot)) return;
  if (IsSlot(Global.CurrentSlot)) SlotHoldOf(Global.CurrentSlot) = CurrentFileHold();
  Global.CurrentSlot = slot;
  const SlotFileHold& hold = SlotHoldOf(slot);
  if (!hold.Known) return;
  Global.DataFileReadOnly = hold.DataFileReadOnly;
  Global.LockedByEDI = hold.LockedByEDI;
  Global.LockedByUser = hold.LockedByUser;
  Global.DataLoginUser = hold.DataLoginUser;
  Global.SentDataAnswer = hold.SentDataAnswer;
}

bool ConfirmEditOfSentData() {
  Global.MayChangeData = EditRightOfOpenFile(true);
  return Global.MayChangeData;
}

bool SlotHeldReadOnly(int slot) { return SlotReadOnlyReason(slot, false) != ReadOnlyReason::None; }

int SlotOfFile(const std::string& folder, const std::string& target) {
  for (int slot = 0; slot < static_cast<int>(Global.WorkFileSlots.size()); ++slot) {
    const TDBDInfo& info = SlotInfo(slot);
    if (info.Name.empty() || !IsSlotDataFile(FolderOfPath(target), NameOfPath(target), slot)) continue;
    if (AddPathBackslash(SlotWorkDatabase(slot)) != AddPathBackslash(folder)) continue;
    return slot;
  }
  return -1;
}

int HeldSlotOfFile(const std::string& folder, const std::string& target) {
  const int slot = SlotOfFile(folder, target);
  return slot >= 0 && SlotHeldReadOnly(slot) ? slot : -1;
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
  const ReadOnlyReason reason = SlotReadOnlyReason(Global.CurrentSlot, true);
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
