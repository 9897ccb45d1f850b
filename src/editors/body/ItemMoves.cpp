/*
 * Two searches that change no data: one steps through the row marks from a given row in either
 * direction, the other compares typed letters with the start of each form name.
 */
#include "editors/body/ItemMoves.h"

#include "common/text/NumberTexts.h"
#include "editors/body/EditorTables.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

int AdjacentItemRow(DataSet& body, const std::string& rowMarkField, int fromRow, int step) {
  const Field* mark = body.Active() ? body.FindField(rowMarkField) : nullptr;
  if (mark == nullptr || step == 0) return 0;
  const int index = mark->Index();
  const int rows = body.RecordCount();
  // Rows count from 1 but FieldTextAt from 0, hence row - 1.
  for (int row = fromRow + step; row >= 1 && row <= rows; row += step)
    if (TextToIntDef(Trim(body.FieldTextAt(row - 1, index)), 0) > 0) return row;
  return 0;
}

int FormByNamePrefix(const std::vector<FormListEntry>& forms, const std::string& text) {
  // An empty text would match the first form, as it is a prefix of any name.
  if (text.empty()) return -1;
  const std::string wanted = Big5UpperCase(text);
  for (std::size_t i = 0; i < forms.size(); ++i)
    if (Big5UpperCase(forms[i].FormName).compare(0, wanted.size(), wanted) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace vyr
