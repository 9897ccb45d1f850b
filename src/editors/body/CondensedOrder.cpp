// The condensed list in item order.
#include "editors/body/CondensedOrder.h"

#include <string>
#include <vector>

#include "common/Global.h"
#include "common/datafile/RoleFields.h"
#include "editors/body/BodyEditor.h"
#include "editors/body/BodySort.h"
#include "platform/db/DataSet.h"
#include "platform/text/Big5.h"
#include "platform/text/Trim.h"

namespace vyr {

void OrderCondensedListByItems(BodyEditor& editor) {
  DataSet& body = editor.DataTable();
  const std::string item = Global.Roles.BodyField("ST20");
  const std::string text = Global.Roles.BodyField("ST21");
  if (editor.ReadOnlyData || body.FindField(item) == nullptr || body.FindField(text) == nullptr) return;
  BatchUpdate batch(editor);
  std::vector<std::string> headings;
  // Looks at the first row each time, because deleting it moves the next one up. The first row not
  // marked "B" ends the loop, so a "B" further down stays and is sorted with the rest.
  while (!body.IsEmpty()) {
    body.First();
    if (Trim(editor.GetFieldText(item)) != "B") break;
    headings.push_back(editor.GetFieldText(text));
    body.Delete();
  }
  if (!body.IsEmpty()) {
    std::vector<BodySortGroup> groups = CollectSortGroups(editor, item, 1, 0);
    OrderSortGroups(groups, true);
    // Lists the old row numbers in their new order: group 4 to 5 placed before group 1 to 3 gives
    // 4, 5, 1, 2, 3.
    std::vector<int> order;
    for (const BodySortGroup& group : groups)
      for (int row = group.FirstRow; row <= group.LastRow; ++row) order.push_back(row);
    ReorderBodyRows(body, 1, order);
  }
  // Runs from the last heading to the first, since each one is inserted above the current top row;
  // going forward would reverse them.
  for (std::size_t i = headings.size(); i-- > 0;) {
    if (body.IsEmpty()) {
      body.Append();
    } else {
      body.First();
      body.Insert();
    }
    body.FieldByName(item).SetAsString(editor.FormatFieldText("B", item));
    body.FieldByName(text).SetAsString(headings[i]);
    body.Post();
  }
  int summary = 0;
  for (int row = 1; row <= body.RecordCount(); ++row) {
    body.SetRecNo(row);
    const std::string value = editor.GetFieldText(text);
    const std::size_t comma = Big5Find(value, ",");
    // Rows without a comma use up no number. The first match "SUMMARY7, BOLTS" becomes "SUMMARY1,
    // BOLTS", its old number dropped.
    if (value.rfind("SUMMARY", 0) != 0 || comma == std::string::npos) continue;
    editor.SetFieldText(text, "SUMMARY" + std::to_string(++summary) + value.substr(comma));
  }
  if (!body.IsEmpty()) body.First();
}

}  // namespace vyr
