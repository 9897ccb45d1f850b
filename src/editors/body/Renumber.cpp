/*
 * Rewrites the item numbers of a body from top to bottom, so that gaps left by deleted or moved
 * rows close. RenumberColumn does one field and RenumberItems chooses which fields get this
 * treatment and holds the batch around them. Read-only data is left alone by both.
 */
#include "editors/body/Renumber.h"

#include "common/Global.h"
#include "common/messages/XNoMapFields.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

void RenumberColumn(BodyEditor& editor, const std::string& fieldName) {
  DataSet& body = editor.DataTable();
  if (editor.ReadOnlyData || body.FindField(fieldName) == nullptr) return;
  const int rows = body.RecordCount();
  const bool rowMark = fieldName == editor.RowMarkField();
  const std::string bodyType = editor.CurBodyType();
  const bool makeHeadings = rowMark && !Global.Settings.On("NotAutoCreateBMark") &&
                            (bodyType == "I" || bodyType == "X" || bodyType == "T");
  editor.LoadFieldAttributes(fieldName);
  int counter = 0;
  // True above the first item and after a "B" row: only there may a blank row become a heading. On
  // an item-like body the marks blank, "7", blank, "N" become "B", 1, blank, 2.
  bool lead = true;
  for (int row = 1; row <= rows; ++row) {
    body.SetRecNo(row);
    if (row % 10 == 0) editor.ShowProgress(row, rows);
    const std::string value = Trim(editor.GetFieldText(fieldName));
    if (!value.empty() && value != "T" && value != "B" && value != "S" && value != "-") {
      ++counter;
      editor.SetFieldText(fieldName, editor.FormatFieldText(std::to_string(counter), fieldName));
      lead = false;
    } else if (!lead || !value.empty() || !rowMark) {
      if (value == "B") lead = true;
    } else if (makeHeadings) {
      editor.SetFieldText(fieldName, editor.FormatFieldText("B", fieldName));
    }
  }
  editor.ShowProgress(0, 0);
}

void RenumberItems(BodyEditor& editor, bool byUser) {
  if (editor.ReadOnlyData) return;
  BatchUpdate batch(editor);
  DataSet& body = editor.DataTable();
  if (editor.CurBodyType() != "X" || byUser) {
    RenumberColumn(editor, editor.RowMarkField());
  } else if (Global.XNoMap2Found) {
    for (const char* key : {"X101275", "X201370", "X301252", "X303112", "X401250", "X501280", "X601292"}) {
      const std::string field = XNoMapKeyToFieldName(key);
      // The row-mark field is left out here, and so is X501280 while it maps to its own number.
      if (field == editor.RowMarkField() || (std::string(key) == "X501280" && field == "F501280")) continue;
      RenumberColumn(editor, field);
    }
  }
  if (byUser && !body.IsEmpty()) body.First();
}

}  // namespace vyr
