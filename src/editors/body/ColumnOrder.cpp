/*
 * Turns the columns of a grid into two comma-ended number lists and keeps them per kind and form
 * number in a table row. ColumnOrderOf builds the lists and WriteColumnOrder stores them, while
 * the last two functions take a stored order away, in part or whole. The callers' data sets are
 * opened when needed and left open, with their cursor moved.
 */
#include "editors/body/ColumnOrder.h"

#include <algorithm>
#include <cstdint>

#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Variant.h"

namespace vyr {

namespace {

// The width of one FormSEQ2 text column.
constexpr std::size_t kOrderColumnBytes = 255;

}  // namespace

ColumnOrderText ColumnOrderOf(const std::vector<LayoutColumn>& columns, bool plainGrid, bool fixedColumn) {
  const bool itemColumnShown = std::any_of(columns.begin(), columns.end(), [](const LayoutColumn& column) {
    return column.FieldNo == 1 && !column.Hidden;
  });
  ColumnOrderText text;
  for (const LayoutColumn& column : columns) {
    const std::string number = std::to_string(column.FieldNo) + ",";
    text.Order += number;
    if (!column.Hidden) continue;
    // Field 1 can appear twice, as a visible column and as its hidden fixed copy. On the plain
    // grid with a fixed column that copy goes unlisted, as listing 1 would also name the visible
    // column.
    const bool listed = column.FieldNo != 1 || (plainGrid && (!fixedColumn || !itemColumnShown));
    if (listed) text.Hidden += number;
  }
  return text;
}

bool WriteColumnOrder(DataSet& formSeq, const std::string& kind, int formNo, const ColumnOrderText& text) {
  // A text of 300 bytes is stored as 255 and 45. The cut counts bytes and may fall inside a
  // number, so the halves have meaning only when joined again.
  const auto head = [](const std::string& value) { return value.substr(0, kOrderColumnBytes); };
  const auto rest = [](const std::string& value) {
    return value.size() > kOrderColumnBytes ? value.substr(kOrderColumnBytes) : std::string();
  };
  // Finding the row and filling it are guarded apart: a failure here returns without Cancel, while
  // one after Edit or Append must also drop the half-filled row.
  try {
    if (!formSeq.Active()) formSeq.Open();
    if (formSeq.Locate("Type;FormNo", {Variant(kind), Variant(static_cast<std::int64_t>(formNo))}))
      formSeq.Edit();
    else
      formSeq.Append();
  } catch (const DbError&) {
    return false;
  }
  try {
    formSeq.FieldByName("Type").SetAsString(kind);
    formSeq.FieldByName("FormNo").SetAsInteger(formNo);
    formSeq.FieldByName("FieldNo1").SetAsString(head(text.Order));
    formSeq.FieldByName("HideNo1").SetAsString(head(text.Hidden));
    formSeq.FieldByName("FieldNo2").SetAsString(rest(text.Order));
    formSeq.FieldByName("HideNo2").SetAsString(rest(text.Hidden));
    formSeq.Post();
  } catch (const DbError&) {
    formSeq.Cancel();
    return false;
  }
  return true;
}

void ClearColumnOrderFields(DataSet& formSeq, const std::string& kind, int formNo) {
  try {
    if (!formSeq.Active()) formSeq.Open();
    // A missing row is not created, since there is no order to empty.
    if (!formSeq.Locate("Type;FormNo", {Variant(kind), Variant(static_cast<std::int64_t>(formNo))})) return;
    formSeq.Edit();
    formSeq.FieldByName("FieldNo1").SetAsString({});
    formSeq.FieldByName("FieldNo2").SetAsString({});
    formSeq.Post();
  } catch (const DbError&) {
    // The error may have come from opening or locating, before any edit began, so the state is
    // checked first.
    if (formSeq.State() == DataSetState::Edit) formSeq.Cancel();
  }
}

// Database errors are not caught here and reach the caller, unlike in the two functions above.
void ResetFormColumnOrder(DataSet& formSeq, DataSet& formFields, const std::string& kind, int formNo) {
  if (!formSeq.Active()) formSeq.Open();
  if (formSeq.Locate("Type;FormNo", {Variant(kind), Variant(static_cast<std::int64_t>(formNo))}))
    formSeq.Delete();
  if (!formFields.Active()) formFields.Open();
  // The fields of a user's order that the form lacked were added from
  // 30000 on (BuildColumnLayout).
  constexpr std::int64_t kFirstAddedSeq = 30000;
  formFields.First();
  while (!formFields.Eof()) {
    const bool added = formFields.FieldByName("FormNo").AsInteger() == formNo &&
                       formFields.FieldByName("SEQ").AsInteger() >= kFirstAddedSeq;
    // Deleting brings the following row under the cursor, so Next is called only for rows that
    // stay; calling it after a delete would skip one.
    if (added)
      formFields.Delete();
    else
      formFields.Next();
  }
}

}  // namespace vyr
