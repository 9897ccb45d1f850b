/*
 * Refuses a code too long for its body field and tells the user which field is too narrow.
 * CodeFitsField derives the allowed width from the table column and the field's attributes, and
 * only on a misfit asks BodyFieldCaption for the name to show. Neither function writes to the
 * field; the caller acts on the returned bool.
 */
#include "editors/formula/CodeFieldFit.h"

#include <algorithm>
#include <cstdint>

#include "common/MessageBox.h"
#include "editors/body/BodyEditor.h"
#include "editors/formula/FieldAttributes.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

std::string BodyFieldCaption(BodyEditor& editor, const std::string& field) {
  if (editor.ColumnTitle) {
    if (std::string title = Trim(editor.ColumnTitle(field)); !title.empty()) return title;
  }
  if (DataSet* defs = editor.FieldDefs) {
    try {
      if (!defs->Active()) defs->Open();
      // Body type and field number together find the definition, so F9 can carry different names
      // in different body types.
      if (defs->Locate("Type;FieldNo", {Variant(editor.CurBodyType()),
                                        Variant(static_cast<std::int64_t>(BodyFieldNumber(field)))})) {
        if (std::string name = Trim(defs->FieldByName("FieldName").AsString()); !name.empty()) return name;
      }
    } catch (const DbError&) {
      // Without a readable definition the field goes by its own name.
    }
  }
  return field;
}

bool CodeFitsField(BodyEditor& editor, const std::string& field, const std::string& code) {
  // The narrower of the column and the field's definition: the grid, the
  // forms and the messages take the definition's width.
  const Field* column = editor.DataTable().FindField(field);
  const int defined = editor.LoadFieldAttributes(field).FieldLength;
  const int stored = column != nullptr ? column->Size() : 0;
  // A width of 0 means unknown and must not win: 10 and 8 give 8, while 0 and 8 go through max and
  // also give 8.
  const int width = defined > 0 && stored > 0 ? std::min(defined, stored) : std::max(defined, stored);
  const std::string text = TrimRight(code);
  // size() counts bytes, not characters, and trailing blanks are already gone. With neither width
  // known the code passes.
  if (width <= 0 || static_cast<int>(text.size()) <= width) return true;
  ShowMessageBox("["_b5 + BodyFieldCaption(editor, field) + "] 欄位長度只有 "_b5 + std::to_string(width) +
                     " 個字，放不下 "_b5 + text + " (" + std::to_string(text.size()) +
                     " 個字)。\r\n\r\n請在主表單加大這個欄位的長度。"_b5,
                 mtWarning, mbOK);
  return false;
}

}  // namespace vyr
