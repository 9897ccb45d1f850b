/*
 * Finds the spot in the editor that a reported error refers to: the item row, the field holding
 * the item numbers and the entry form. The pending jump waits in Global and is taken once; its
 * message kind then selects the field whose values are searched for the row. Nothing here moves
 * the editor; a result of 0 means that no row or form was found.
 */
#include "editors/body/ReportedPlace.h"

#include <utility>

#include "common/Global.h"
#include "common/messages/XNoMapFields.h"
#include "common/text/NumberTexts.h"
#include "editors/body/BodyEditor.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Trim.h"

namespace vyr {

// Taking the jump clears it, so a second call returns an empty place. While a switch to an entry
// is pending the jump stays in Global for a later call.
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

// An item number found in the field wins. Failing that, numbers from 100000 up stand for rows, so
// 100007 is row 7 if the body has that many; smaller ones are counted, so 3 is the third row with
// an item mark.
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

std::string ReportedItemField(const std::string& messageKind) {
  static const std::pair<const char*, const char*> kItemKeys[] = {
      {"X101", "X101275"}, {"X201", "X201370"}, {"X301", "X301252"}, {"X303", "X303112"},
      {"X401", "X401250"}, {"X501", "X501280"}, {"X601", "X601292"}};
  for (const auto& [kind, key] : kItemKeys) {
    if (messageKind != kind) continue;
    // The map names the field with its body-type letter ("X12").
    const std::string mapped = Trim(QueryXNoMapField(key));
    // "X12" becomes "F12". An answer equal to the key is no mapping and falls through to the
    // general item field.
    if (mapped.size() > 1 && mapped != key && TextToIntDef(mapped.substr(1), 0) > 0)
      return "F" + mapped.substr(1);
  }
  return Global.Roles.BodyField("IV00");
}

int ReportedFieldForm(const std::string& mainFolder, const std::string& fieldRef,
                      const std::string& messageKind, bool condensed) {
  const int fieldNo = fieldRef.size() > 1 ? TextToIntDef(fieldRef.substr(1), 0) : 0;
  if (fieldNo > 0) {
    try {
      Query query(mainFolder);
      query.SetSQL(
          "Select `FormNo`, `Type`, `FieldNo` from `CB24` Where (`Type` = :iType) and (`FieldNo` = "
          ":iFieldNo) "
          "Order by `FormNo`");
      query.ParamByName("iType").SetAsString(fieldRef.substr(0, 1));
      query.ParamByName("iFieldNo").SetAsInteger(fieldNo);
      query.Open();
      // Several forms can hold the field; the lowest form number is taken.
      if (!query.IsEmpty()) return static_cast<int>(query.FieldByName("FormNo").AsInteger());
    } catch (const DbError&) {
      // The default form is taken instead.
    }
  }
  static const std::pair<const char*, const char*> kDefaultForms[] = {
      {"X101", "AF08"}, {"X201", "AF09"}, {"X301", "AF10"}, {"X303", "AF10"}, {"X401", "AF11"}};
  std::string role;
  if (messageKind == "XEDI") role = condensed ? "AF01" : "AF00";
  for (const auto& [kind, formRole] : kDefaultForms)
    if (messageKind == kind) role = formRole;
  // A message kind without a role here gives 0.
  const int formNo = role.empty() ? 0 : Global.Roles.EntryField(role);
  return formNo > 0 ? formNo : 0;
}

// Unlike ReportedFieldForm, this accepts only forms where the field can be edited and has no
// default form.
int FormEditingField(const std::string& mainFolder, const std::string& bodyType, int fieldNo) {
  if (fieldNo <= 0 || bodyType.empty()) return 0;
  try {
    Query query(mainFolder);
    query.SetSQL(
        "Select `FormNo` from `CB24` Where (`Type` = :iType) and (`FieldNo` = :iFieldNo) and (`IsEdit` = "
        ":iIsEdit) Order by `FormNo`");
    query.ParamByName("iType").SetAsString(bodyType);
    query.ParamByName("iFieldNo").SetAsInteger(fieldNo);
    query.ParamByName("iIsEdit").SetAsBoolean(true);
    query.Open();
    if (!query.IsEmpty()) return static_cast<int>(query.FieldByName("FormNo").AsInteger());
  } catch (const DbError&) {
    // No form to move to: the hit stays on the form shown.
  }
  return 0;
}

}  // namespace vyr
