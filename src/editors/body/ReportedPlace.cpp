#include "editors/body/ReportedPlace.h"

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/text/Trim.h"

namespace vyr {

ReportedItemPlace TakePendingItemJump() {
  ReportedItemPlace place;
  if (Global.EditorSwitchToBody <= 0 || Global.EditorSwitchToEntry > 0) return place;
  place.ItemNo = Global.EditorSwitchToBody;
  place.FieldRef = Global.ReportedFieldRef;
  place.MessageKind = Global.ReportedMessageKind;
  Global.EditorSwitchToBody = -1;
  Global.ReportedFieldRef.clear();
  Global.ReportedMessageKind.clear();
  return place;
}

int ReportedItemRow(DataSet& body, const std::string& itemField, int itemNo) {
  if (itemNo <= 0 || !body.Active() || body.FindField(itemField) == nullptr) return 0;
  const int index = body.FindField(itemField)->Index();
  const int rows = body.RecordCount();
  for (int row = 1; row <= rows; ++row)
    if (TextToIntDef(Trim(body.FieldTextAt(row - 1, index)), 0) == itemNo) return row;
  if (itemNo >= 100000) return itemNo - 100000 <= rows ? itemNo - 100000 : 0;
  int items = 0;
  for (int row = 1; row <= rows; ++row)
    if (IsItemNumberMark(Trim(body.FieldTextAt(row - 1, index))) && ++items == itemNo) return row;
  return 0;
}

}  // namespace vyr
