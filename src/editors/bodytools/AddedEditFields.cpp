/*
 * Lists the body fields of a form's type with their ticks and stores the user's additions as rows
 * of the form. ReadAddedFields builds the list, CheckFieldsWithData can tick it anew from the
 * data, and WriteAddedFields saves it. Enabled carries the main rule between them: an item that is
 * not enabled is fixed, stays ticked when ticks are reset, and is left out of the writing. The
 * item text also carries data, since the field name is cut out of it again on saving.
 */
#include "editors/bodytools/AddedEditFields.h"

#include <algorithm>

#include "common/Global.h"
#include "common/text/NumberTexts.h"
#include "common/text/Wording.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/Big5.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

constexpr int kFirstAddedFieldSeq = 30000;

// Any type without a table of its own uses "Item".
std::string AddedFieldBodyTable(const std::string& type) {
  if (type == "P") return "Packing";
  if (type == "X") return "eTrade";
  if (type == "S") return "Statis";
  if (type == "T") return "Body";
  return "Item";
}

bool SameFormRow(DataSet& table, int formNo) { return table.FieldByName("FormNo").AsInteger() == formNo; }

}  // namespace

// Keeps the last three characters of the padded number, so the part before the name is five long:
// 7 gives "  7. " and 12 gives " 12. ". WriteAddedFields cuts off exactly these five, so the two
// must change together.
std::string EditFieldItemText(int no, const std::string& name) {
  const std::string number = "   " + std::to_string(no);
  return number.substr(number.size() - 3) + ". " + name;
}

// Works in layers: the title from CB20, one item per field definition of the type from CB22, then
// the form's own CB24 rows laid over the matching items, and last the locked fields. A CB24 row
// with no matching item changes none.
AddedFieldList ReadAddedFields(int formNo, const std::string& bodyType,
                               const std::vector<std::string>& locked) {
  AddedFieldList list;
  Table forms("CB20", Global.WorkMainPath);
  forms.SetOpenMode(OpenMode::ReadOnly);
  forms.Open();
  for (forms.First(); !forms.Eof(); forms.Next()) {
    if (!SameFormRow(forms, formNo)) continue;
    list.Title = LocalizeWording("表單名稱："_b5) + Trim(forms.FieldByName("FormDesc").AsString());
    // The form name is added only while the title is under 36 bytes, which counts the heading as
    // well.
    if (list.Title.size() < 36) list.Title += "[" + Trim(forms.FieldByName("FormName").AsString()) + "]";
    break;
  }
  Table defs("CB22", Global.WorkMainPath);
  defs.SetOpenMode(OpenMode::ReadOnly);
  defs.Open();
  for (defs.First(); !defs.Eof(); defs.Next()) {
    if (Trim(defs.FieldByName("Type").AsString()) != bodyType) continue;
    const int no = static_cast<int>(defs.FieldByName("FieldNo").AsInteger());
    list.Items.push_back({no, EditFieldItemText(no, Trim(defs.FieldByName("FieldName").AsString()))});
  }
  Table fields("CB24", Global.WorkMainPath);
  fields.Open();
  bool first = true;
  for (fields.First(); !fields.Eof(); fields.Next()) {
    if (!SameFormRow(fields, formNo)) continue;
    // Taken from the first row met for this form, and left at 0 when the form has no rows.
    if (first) list.EntryNo = static_cast<int>(fields.FieldByName("EntryNo").AsInteger());
    first = false;
    const int no = static_cast<int>(fields.FieldByName("FieldNo").AsInteger());
    for (EditFieldItem& item : list.Items) {
      if (item.FieldNo != no) continue;
      // The name in the form's row replaces the one from the definition.
      item.Text = EditFieldItemText(no, Trim(fields.FieldByName("FieldName").AsString()));
      // An added row (IsDummy) stays changeable whether ticked or not. A row of the form's own is
      // fixed if IsEdit is set and can be ticked if it is not.
      item.Checked = fields.FieldByName("IsEdit").AsBoolean();
      // The form's own edit fields cannot be changed here.
      item.Enabled = fields.FieldByName("IsDummy").AsBoolean() || !item.Checked;
    }
  }
  // A locked list replaces the Enabled state found above for all items: the form's own edit fields
  // become changeable unless they are named in it.
  if (!locked.empty())
    for (EditFieldItem& item : list.Items)
      item.Enabled = std::none_of(locked.begin(), locked.end(), [&item](const std::string& name) {
        // Drops the first character, so "F12" compares as 12. The min keeps an empty name from
        // making substr throw, and a name without a number compares as -1.
        return TextToIntDef(std::string_view(name).substr(std::min<std::size_t>(1, name.size())), -1) ==
               item.FieldNo;
      });
  return list;
}

void CheckFieldsWithData(AddedFieldList& list, const std::string& bodyType) {
  // Starts over from the fixed items, so ticks the user had set are dropped unless the data brings
  // them back.
  for (EditFieldItem& item : list.Items) item.Checked = !item.Enabled;
  Table body(AddedFieldBodyTable(bodyType), Global.WorkDataPath);
  body.SetOpenMode(OpenMode::ReadOnly);
  body.Open();
  for (body.First(); !body.Eof(); body.Next())
    for (EditFieldItem& item : list.Items) {
      // One filled row is enough, so a ticked item is not looked at again in later rows.
      if (item.Checked) continue;
      // The table may lack a column for the field; the item then stays unticked.
      Field* field = body.FindField("F" + std::to_string(item.FieldNo));
      if (field != nullptr && !Trim(field->AsString()).empty()) item.Checked = true;
    }
}

void WriteAddedFields(int formNo, const std::string& bodyType, const AddedFieldList& list) {
  try {
    // Goes by the IsDummy flag, so the form's own rows survive and the added ones are replaced as
    // a set.
    Query remove;
    remove.SetDatabaseName(Global.WorkMainPath);
    remove.SetSQL("Delete from `CB24` Where `FormNo` = :iFormNo and `IsDummy` = :iSW");
    remove.ParamByName("iFormNo").SetAsInteger(formNo);
    remove.ParamByName("iSW").SetAsBoolean(true);
    remove.ExecSQL();
  } catch (const DbError&) {
    // The old added rows stay; the new ones are added all the same.
  }
  Table defs("CB22", Global.WorkMainPath);
  defs.SetOpenMode(OpenMode::ReadOnly);
  defs.Open();
  Table fields("CB24", Global.WorkMainPath);
  fields.Open();
  int seq = kFirstAddedFieldSeq;
  for (const EditFieldItem& item : list.Items) {
    // Fixed items are not written as added rows.
    if (!item.Enabled || !item.Checked) continue;
    // Besides checking that the definition exists, this puts defs on the row from which Attribute
    // is read below.
    if (!defs.Locate("Type;FieldNo", {Variant(bodyType), Variant(static_cast<std::int64_t>(item.FieldNo))}))
      continue;
    fields.Append();
    try {
      fields.FieldByName("FormNo").SetAsInteger(formNo);
      fields.FieldByName("FieldNo").SetAsInteger(item.FieldNo);
      fields.FieldByName("EntryNo").SetAsInteger(list.EntryNo);
      fields.FieldByName("SEQ").SetAsInteger(seq);
      fields.FieldByName("Type").SetAsString(bodyType);
      fields.FieldByName("IsEdit").SetAsBoolean(true);
      fields.FieldByName("IsDummy").SetAsBoolean(true);
      fields.FieldByName("Adjust").SetAsString("*");
      // Removes the number and ". " that EditFieldItemText put in front. The min makes a text
      // shorter than five bytes give an empty name and not an exception.
      const std::string_view name =
          std::string_view(item.Text).substr(std::min<std::size_t>(5, item.Text.size()));
      fields.FieldByName("FieldName").SetAsString(std::string(Big5SafeHead(name, 64)));
      fields.FieldByName("Attribute").SetAsString(defs.FieldByName("Attribute").AsString());
      fields.Post();
      // Counts only after a successful Post, so a row that fails leaves no gap in SEQ.
      ++seq;
    } catch (const DbError&) {
      // Drops the half-filled row, so the loop can append the next item.
      fields.Cancel();
    }
  }
}

}  // namespace vyr
