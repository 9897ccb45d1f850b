/*
 * Copies a row's values into a new row, finds field captions in lists of lines, and closes gaps by
 * moving values up within an item. Copying goes through one buffer shared by all editors:
 * AskCopyRecordOnInsert fills it while the old row is current, the caller sets Pending, and
 * InsertCopiedRecordValues writes it into the new row. SplitFieldCaptionList prepares the parallel
 * lists that GetFieldCaption searches by name. AlignRecordFields goes field by field, and its
 * helpers move the dataset's cursor and post every change at once.
 */
#include "common/forms/EditorRoutines.h"

#include <algorithm>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/FieldDefs.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

CopyRecordBuffer copyBuffer;

// The text before a "<!" comment.
std::string WithoutComment(const std::string& line) {
  const std::size_t comment = Big5Find(line, "<!");
  return comment == std::string::npos ? line : line.substr(0, comment);
}

// A value of blanks counts as empty too.
bool IsEmptyField(DataSet& dataset, int index) { return Trim(dataset.Fields(index).AsString()).empty(); }

// Without a mark field (index -1) no row has a mark, so an item reaches down to the last row.
bool HasMark(DataSet& dataset, int markIndex) { return markIndex >= 0 && !IsEmptyField(dataset, markIndex); }

// Writes one field of the row at recNo and posts it; a failed post is cancelled.
void PutValue(DataSet& dataset, int recNo, int index, const Variant& value) {
  dataset.SetRecNo(recNo);
  try {
    dataset.Edit();
    dataset.Fields(index).SetValue(value);
    dataset.Post();
  } catch (const DbError&) {
    // Cancelling leaves edit state, so that the next change of row does not start with an unposted
    // record.
    if (dataset.State() != DataSetState::Browse) dataset.Cancel();
  }
}

// Moves the values of one field up so that the first value below the current
// row within the item lands in the current row.
void AlignField(DataSet& dataset, int index, int markIndex, int current, int count) {
  // 0 stands for "nothing found", since the rows searched lie below the current one.
  int source = 0;
  for (int row = current + 1; row <= count; ++row) {
    dataset.SetRecNo(row);
    if (HasMark(dataset, markIndex)) break;
    if (!IsEmptyField(dataset, index)) {
      source = row;
      break;
    }
  }
  if (source == 0) return;
  // Source and target advance together, so empty rows between values are kept. With current row 2,
  // values a and b in rows 4 and 5 and a mark in row 6, a goes to row 2 and b to row 3, and row 6
  // ends the loop.
  for (int target = current; source <= count; ++target, ++source) {
    dataset.SetRecNo(source);
    if (HasMark(dataset, markIndex)) break;
    // Read before the row is cleared, because the field afterwards holds the empty value.
    const Variant value = dataset.Fields(index).Value();
    PutValue(dataset, source, index, Variant());
    PutValue(dataset, target, index, value);
  }
}

// The next row's marker becomes the current row's.
void AlignMark(DataSet& dataset, int markIndex, int current, int count) {
  // Only the nearest mark below moves. Its old row then no longer ends the item, so fields handled
  // after the mark field can also draw values from that row and those below it.
  for (int row = current + 1; row <= count; ++row) {
    dataset.SetRecNo(row);
    if (!HasMark(dataset, markIndex)) continue;
    const Variant mark = dataset.Fields(markIndex).Value();
    PutValue(dataset, row, markIndex, Variant());
    PutValue(dataset, current, markIndex, mark);
    return;
  }
}

}  // namespace

CopyRecordBuffer& CopyBuffer() { return copyBuffer; }

void ResetCopyYesToAll() { copyBuffer.YesToAll = false; }

bool AskCopyRecordOnInsert(DataSet& dataset) {
  if (!Global.DBaseInsertQuery) return false;
  if (!copyBuffer.YesToAll) {
    const int answer =
        ShowMessageBox("新增資料後是否複製原資料 ?"_b5, mtInformation, mbYes | mbNo | mbYesToAll);
    // Only "Yes to all" is remembered; after a plain Yes or No the next insert asks again.
    if (answer == mrYesToAll) copyBuffer.YesToAll = true;
    if (answer != mrYes && answer != mrYesToAll) return false;
  }
  // Cleared before the dataset is tested: a closed or empty dataset still returns true, but with
  // nothing to copy instead of the values of an earlier row.
  copyBuffer.Count = 0;
  if (!dataset.Active() || dataset.IsEmpty()) return true;
  copyBuffer.Count = std::min(dataset.FieldCount(), kCopyBufferSize);
  for (int i = 0; i < copyBuffer.Count; ++i) copyBuffer.Values[i] = dataset.Fields(i).Value();
  return true;
}

void InsertCopiedRecordValues(DataSet& dataset) {
  if (!copyBuffer.Pending) return;
  // Values are matched by position, not by name, so the new row must have the same field order as
  // the row that was kept. Pending stays set after the fill.
  const int count = std::min(copyBuffer.Count, dataset.FieldCount());
  for (int i = 0; i < count; ++i) {
    try {
      dataset.Fields(i).SetValue(copyBuffer.Values[i]);
    } catch (const DbError&) {
      // A field the new row cannot take (an engine-numbered key) keeps its own value.
    }
  }
}

bool SplitFieldCaptionList(const std::vector<std::string>& captionList, std::vector<std::string>& captions,
                           std::vector<std::string>& names) {
  captions.clear();
  names.clear();
  bool named = false;
  const std::size_t count = std::min<std::size_t>(captionList.size(), kCopyBufferSize);
  for (std::size_t i = 0; i < count; ++i) {
    // The comment is cut before the separator is sought, so a "::" inside it does not count.
    // "Amount::Total<!note" gives caption "Amount" and name "Total".
    const std::string line = WithoutComment(captionList[i]);
    const std::size_t separator = Big5Find(line, "::");
    if (separator == std::string::npos) {
      captions.push_back(line);
      // The empty name keeps both lists in step with the caption lines, so one index fits all
      // three.
      names.emplace_back();
    } else {
      captions.push_back(line.substr(0, separator));
      names.push_back(line.substr(separator + 2));
      named = true;
    }
  }
  return named;
}

std::string GetFieldCaption(bool useNames, const std::string& fieldName,
                            const std::vector<std::string>& captionList, int index,
                            const std::vector<std::string>& names, const std::vector<std::string>& captions) {
  if (useNames) {
    for (std::size_t i = 0; i < captionList.size() && i < names.size() && i < captions.size(); ++i) {
      if (SameName(Trim(names[i]), fieldName)) return captions[i];
    }
  }
  if (index < 0 || static_cast<std::size_t>(index) >= captionList.size()) return fieldName;
  const std::string line = Trim(WithoutComment(captionList[index]));
  // Reached also when the search by name found nothing. A line with "::" belongs to the field it
  // names, not to the one at this position, so the field name is returned instead.
  return Big5Find(line, "::") == std::string::npos ? line : fieldName;
}

void DeleteTrailingBlankLines(std::vector<std::string>& lines) {
  while (!lines.empty() && Trim(lines.back()).empty()) lines.pop_back();
}

void AlignRecordFields(DataSet& dataset, const std::string& markField, int lastFieldIndex) {
  if (!dataset.Active() || dataset.IsEmpty()) return;
  Field* mark = dataset.FindField(markField);
  const int markIndex = mark ? mark->Index() : -1;
  const int current = dataset.RecNo();
  const int count = dataset.RecordCount();
  const int last = std::min(lastFieldIndex, dataset.FieldCount() - 1);
  dataset.DisableControls();
  try {
    for (int index = 0; index <= last; ++index) {
      // The helpers leave the cursor on other rows, so each field has to start from the current
      // row again.
      dataset.SetRecNo(current);
      if (!IsEmptyField(dataset, index)) continue;
      if (index == markIndex) {
        AlignMark(dataset, markIndex, current, count);
      } else {
        AlignField(dataset, index, markIndex, current, count);
      }
    }
  } catch (const DbError&) {
    // A row that cannot be read ends the alignment; what was moved stays moved.
  }
  // The cursor goes back before the controls are enabled again, so they resume on the row the user
  // was on.
  dataset.SetRecNo(current);
  dataset.EnableControls();
}

}  // namespace vyr
