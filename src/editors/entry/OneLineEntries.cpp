/*
 * Keeps one display row per entry of the header editor and stores typed values through that
 * editor. A row's index is also its index in the editor's entry list, so Fill must run before Post
 * and again whenever that list changes. Post makes the entry current, checks the width, lays the
 * value into the memo and lets the editor's leave step store it.
 */
#include "editors/entry/OneLineEntries.h"

#include <cstddef>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/dates/DateFormats.h"
#include "common/dates/Dates.h"
#include "common/text/Big5Text.h"
#include "common/text/Wording.h"
#include "editors/entry/EntryEditor.h"
#include "editors/entry/EntryLeaving.h"
#include "platform/db/DataSet.h"
#include "platform/system/DateTime.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

void OneLineEntries::Fill() {
  rows_.clear();
  // Values written through other tables (the line items, lookups) show.
  if (DataSet* entry = editor_.EntryTable()) entry->Refresh();
  for (const EntryListRow& entry : editor_.Entries) {
    const auto [lines, value] = editor_.ListedValue(entry);
    rows_.push_back(OneLineRow{entry.EntryNo, entry.EntryName, lines, value});
  }
}

bool OneLineEntries::IsDateEntry(int entryNo) const {
  // Keeps an entry number of 0 from matching a role that is itself 0.
  if (entryNo <= 0) return false;
  const auto& ey = Global.Roles.EY;
  const auto& ez = Global.Roles.EZ;
  if (entryNo == ey[23] || entryNo == ey[96] || entryNo == ez[76] || entryNo == ez[22]) return true;
  // The import and foreign export dates are dates only on an import.
  return Global.IEType != "E" && (entryNo == ey[37] || entryNo == ey[44]);
}

bool OneLineEntries::Post(int row, const std::string& value) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return false;
  if (editor_.CurrentRow != row || !editor_.EntryActive) editor_.ShowEntryAt(row);
  // ShowEntryAt may not have reached the row; going on would store the value in another entry.
  if (editor_.CurrentRow != row) return false;
  // Trailing blanks do not count towards the width.
  const int length = Big5CharCount(TrimRight(value));
  if (editor_.EntryInputWidth > 0 && length > editor_.EntryInputWidth) {
    const std::string text = "項次號碼："_b5 + std::to_string(editor_.CurrentEntryNo) + "\r\n" +
                             "本行共有 "_b5 + std::to_string(length) + " 字，已超過可輸入的字數 ("_b5 +
                             std::to_string(editor_.EntryInputWidth) + "字)。"_b5 + "\r\n\r\n" +
                             "忽略此信息請按 [取消] 鈕，否則請按 [確定]。"_b5;
    if (ShowMessageBox(LocalizeWording(text), mtWarning, mbOK | mbCancel) != mrCancel) return false;
    editor_.SwitchLimitOff("InputWidth", editor_.EntryInputWidth);
  }
  // This reference points into rows_, so the rows must not be rebuilt before its last use below.
  OneLineRow& shown = rows_[static_cast<std::size_t>(row)];
  const bool dateEntry = IsDateEntry(editor_.CurrentEntryNo);
  PutValueThroughMask(editor_.Memo.Lines, value, dateEntry);
  // Marks the memo as edited for the leave step; the flag is cleared once that step is done.
  editor_.Memo.Changed = true;
  shown.Data = value;
  TDateTime date{};
  // A date that parses is shown in display form, while one that does not stays as typed.
  if (dateEntry && ParseDateText(Trim(value), date)) shown.Data = DateToDisplayText(date);
  // Stored by the leave step; the entry stays the one shown for the next value.
  editor_.LeaveEntry();
  editor_.Memo.Changed = false;
  editor_.EntryActive = true;
  // Read again after storing, because the new value can change the entry's line count.
  shown.Lines = editor_.ListedValue(editor_.Entries[static_cast<std::size_t>(row)]).first;
  return true;
}

}  // namespace vyr
