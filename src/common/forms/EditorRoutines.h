// Small routines of the editors' datasets: copying the previous row's values
// into a newly inserted row, field captions of list forms, and moving values
// up within an item.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/db/Variant.h"

namespace vyr {

class DataSet;

// Values of fields 0 to 100 kept between the question before an insert and
// the fill after it.
inline constexpr int kCopyBufferSize = 101;
struct CopyRecordBuffer {
  std::array<Variant, kCopyBufferSize> Values{};
  int Count = 0;
  bool Pending = false;  // set by the callers from AskCopyRecordOnInsert
  bool YesToAll = false;
};
CopyRecordBuffer& CopyBuffer();
// Changing the settings forgets a "Yes to all".
void ResetCopyYesToAll();

// With the setting DBaseInsertQuery on, asks whether the new row copies the
// current one (unless answered "Yes to all" before) and keeps the current
// row's values; true when they are to be copied.
bool AskCopyRecordOnInsert(DataSet& dataset);
// Writes the kept values into the new row when a copy is pending.
void InsertCopiedRecordValues(DataSet& dataset);

// Splits caption lines ("caption" or "caption::FieldName", a "<!" comment cut)
// into at most 101 captions and names; true when some line names a field.
bool SplitFieldCaptionList(const std::vector<std::string>& captionList, std::vector<std::string>& captions,
                           std::vector<std::string>& names);
// The caption of a field: by name (case ignored) when useNames is set, else
// the line at index; the field name when there is none.
std::string GetFieldCaption(bool useNames, const std::string& fieldName,
                            const std::vector<std::string>& captionList, int index,
                            const std::vector<std::string>& names, const std::vector<std::string>& captions);
void DeleteTrailingBlankLines(std::vector<std::string>& lines);

// For every empty field 0..lastFieldIndex of the current row, moves the
// values of the rows below up within the item (up to the next row holding a
// mark in markField). The current row is kept.
void AlignRecordFields(DataSet& dataset, const std::string& markField, int lastFieldIndex);

}  // namespace vyr
