/*
 * Keeps a library's sub-forms in step with the master form they are made from. A new sub-form
 * takes the columns of the form with its number, is checked before it is stored, and has the
 * form's items and fields copied in as rows of its own. As items and fields find their sub-form by
 * name and number, changes of the name, number or body type are carried to both tables by the
 * update methods. Copied rows also raise Global.LibraryFormatDate, which LibraryRowFormatDate
 * works out from the features a row uses.
 */
#include "design/SubFormRules.h"

#include <array>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "design/SubFormItemRules.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

int SubFormInt(DataSet& row, const char* name) { return static_cast<int>(row.FieldByName(name).AsInteger()); }
std::string SubFormText(DataSet& row, const char* name) { return Trim(row.FieldByName(name).AsString()); }

bool WarnSubForm(const std::string& text, MessageDialogType type = mtWarning) {
  ShowMessageBox(text, type, mbOK);
  return false;
}

// The statement must hold :sName and :iFormNo, which are bound on every call. The extra pair
// serves statements with one more text value and is bound only when its name is given.
void RunLibrarySql(const std::string& library, const std::string& sql, const std::string& name, int formNo,
                   const std::string& extraName = {}, const std::string& extraValue = {}) {
  Query query(library);
  query.SetSQL(sql);
  query.ParamByName("sName").SetAsString(name);
  query.ParamByName("iFormNo").SetAsInteger(formNo);
  if (!extraName.empty()) query.ParamByName(extraName).SetAsString(extraValue);
  query.ExecSQL();
}

// Copies the master form's rows of the form into the library table, each
// column the target has by name, with the sub-form's name. A row that fails
// the rules of its table is dropped after their message and the copy goes
// on; each stored row raises the library's format date as typing it would.
int CopyFormRows(const std::string& main, const char* from, const std::string& library, const char* to,
                 const std::string& name, int formNo, bool (*check)(const std::string&, DataSet&)) {
  Table source(from, main);
  source.SetOpenMode(OpenMode::ReadOnly);
  source.Open();
  Table target(to, library);
  target.Open();
  int copied = 0;
  for (source.First(); !source.Eof(); source.Next()) {
    // The table is opened whole, so the rows of other forms are passed over here.
    if (source.FieldByName("FormNo").AsInteger() != formNo) continue;
    target.Append();
    for (int at = 0; at < target.FieldCount(); ++at) {
      Field& field = target.Fields(at);
      if (const Field* value = source.FindField(field.FieldName())) field.SetValue(value->Value());
    }
    target.FieldByName("FormName").SetAsString(name);
    // The check reads the target row and not the source, so it has to come after the columns are
    // filled in. Cancel drops the appended row before the next Append.
    if (!check(main, target)) {
      target.Cancel();
      continue;
    }
    // A row the engine refuses, such as one with a key already present, is cancelled without a
    // message and not counted; the rows stored before it stay.
    try {
      target.Post();
      ++copied;
      // The date is raised only after Post has succeeded, so a dropped row has no effect on it.
      // Each call starts from the value the last one left.
      Global.LibraryFormatDate = LibraryRowFormatDate(to, target, Global.LibraryFormatDate);
    } catch (const DbError&) {
      target.Cancel();
    }
  }
  return copied;
}

// A column that is absent or Null counts as off, so rows of tables without the column can be
// tested without an error. The two helpers below treat such columns the same way.
bool IsOn(DataSet& row, const char* name) {
  const Field* field = row.FindField(name);
  return field != nullptr && !field->IsNull() && field->AsBoolean();
}
bool IsAbove0(DataSet& row, const char* name) {
  const Field* field = row.FindField(name);
  return field != nullptr && !field->IsNull() && field->AsFloat() > 0;
}
bool IsSet(DataSet& row, const char* name) {
  const Field* field = row.FindField(name);
  return field != nullptr && !field->IsNull() && !field->AsString().empty();
}

}  // namespace

// The three defaults are set first, so they also stand when the number is not found and the result
// is false. When it is found, a CB20 column of the same name replaces them.
bool TakeMasterFormIntoNewSubForm(const std::string& main, DataSet& subForm) {
  subForm.FieldByName("TitleType").SetAsString("2");
  subForm.FieldByName("TailerType").SetAsString("L");
  subForm.FieldByName("Orientation").SetAsBoolean(false);
  // The row must already hold its form number, as this value picks the master form's row.
  const Variant formNo = subForm.FieldByName("FormNo").Value();
  Table forms("CB20", main);
  forms.SetOpenMode(OpenMode::ReadOnly);
  forms.Open();
  if (!forms.Locate("FormNo", {formNo})) return false;
  for (int at = 0; at < subForm.FieldCount(); ++at) {
    Field& field = subForm.Fields(at);
    const Field* value = forms.FindField(field.FieldName());
    if (value == nullptr) continue;
    try {
      field.SetValue(value->Value());
    } catch (const DbError&) {
      // A column the sub-form keeps in another form stays as it was.
    }
  }
  // The clearing follows the loop because a FormName column in CB20 would have been copied by it.
  // The name is left to be entered; CheckSubFormBeforeStore refuses a row without one.
  subForm.FieldByName("FormName").Clear();
  return true;
}

// Tests the name, then the form number, then the body type, and stops at the first failure with
// its message. oldType is the body type before the edit; it is compared with the trimmed new one.
bool CheckSubFormBeforeStore(const std::string& library, const std::string& main, DataSet& row,
                             const std::string& oldType) {
  if (SubFormText(row, "FormName").empty()) return WarnSubForm(LocalizeWording("表單名稱必須先輸入 !"_b5));
  const int formNo = SubFormInt(row, "FormNo");
  Table forms("CB20", main);
  forms.SetOpenMode(OpenMode::ReadOnly);
  forms.Open();
  if (!forms.Locate("FormNo", {Variant(std::int64_t{formNo})}))
    return WarnSubForm(LocalizeWording("表單號碼 ("_b5) + std::to_string(formNo) +
                       LocalizeWording(") 在主表單檔("_b5) + Global.MasterFormFolder + Global.MasterFormName +
                       LocalizeWording(")中找不到 !"_b5));
  const std::string newType = SubFormText(row, "FormType");
  // The stored fields need a lookup only when the type changes, as a field is defined by type and
  // number together.
  if (newType == oldType) return true;
  Query fields(library);
  fields.SetSQL("Select `FieldNo` From `CB24L` Where `FormName` = :sName and `FormNo` = :iFormNo");
  fields.ParamByName("sName").SetAsString(SubFormText(row, "FormName"));
  fields.ParamByName("iFormNo").SetAsInteger(formNo);
  fields.Open();
  Table definitions("CB22", main);
  definitions.SetOpenMode(OpenMode::ReadOnly);
  definitions.Open();
  for (fields.First(); !fields.Eof(); fields.Next()) {
    const std::int64_t fieldNo = fields.Fields(0).AsInteger();
    // One field without a definition under the new type refuses the whole change: with fields 3
    // and 8 stored and only 3 defined for the new type, the message names 8.
    if (!definitions.Locate("Type;FieldNo", {Variant(newType), Variant(fieldNo)}))
      return WarnSubForm(LocalizeWording("表身類別更改後, 欄位號碼["_b5) + std::to_string(fieldNo) + "]\r\n" +
                             LocalizeWording("在主表單檔的欄位總表中找不到 !"_b5),
                         mtError);
  }
  return true;
}

// Each table has its own check, and the result is the number of items and fields stored together.
int CopyMasterFormIntoSubForm(const std::string& library, const std::string& main, const std::string& name,
                              int formNo) {
  return CopyFormRows(main, "CB23", library, "CB23L", name, formNo, CheckSubFormItemBeforeStore) +
         CopyFormRows(main, "CB24", library, "CB24L", name, formNo, CheckSubFormFieldBeforeStore);
}

// oldNo must be the number the rows still carry, since the update finds them by it. It binds its
// own parameters because RunLibrarySql can pass the extra value only as text.
void RenumberSubFormRows(const std::string& library, const std::string& name, int oldNo, int newNo) {
  if (oldNo == newNo) return;
  for (const char* table : {"CB23L", "CB24L"}) {
    Query query(library);
    query.SetSQL(std::string("Update `") + table +
                 "` set `FormNo` = :iNew Where `FormName` = :sName and `FormNo` = :iFormNo");
    query.ParamByName("iNew").SetAsInteger(newNo);
    query.ParamByName("sName").SetAsString(name);
    query.ParamByName("iFormNo").SetAsInteger(oldNo);
    query.ExecSQL();
  }
}

// The rows are found by the old name and the number, so a sub-form of the same name under another
// number keeps its rows.
void RenameSubFormRows(const std::string& library, const std::string& oldName, const std::string& newName,
                       int formNo) {
  if (oldName == newName) return;
  for (const char* table : {"CB23L", "CB24L"})
    RunLibrarySql(library,
                  std::string("Update `") + table +
                      "` set `FormName` = :sNew Where `FormName` = :sName and `FormNo` = :iFormNo",
                  oldName, formNo, "sNew", newName);
}

// Carries a changed body type to the rows: going from "I" to "P", items of type "I" become "P"
// with the name "<Pakg>" localized, and the sub-form's fields become "P".
void RetypeSubFormRows(const std::string& library, const std::string& name, int formNo,
                       const std::string& oldType, const std::string& newType) {
  // "E" is the type of entry items, so treating it as an old body type would turn the entries into
  // body items.
  if (oldType.empty() || oldType == "E" || oldType == newType) return;
  static const std::array<std::pair<const char*, const char*>, 5> kBodyNames = {
      {{"I", "<Item>"}, {"P", "<Pakg>"}, {"S", "<濃縮表>"}, {"X", "<eTrade>"}, {"T", "<Body>"}}};
  std::string entryName;
  // A new type that is not in the table leaves the name empty, and the update below stores it like
  // that.
  for (const auto& [type, text] : kBodyNames)
    if (newType == type) entryName = LocalizeWording(Utf8ToBig5(text));
  Query items(library);
  // The test on the old type keeps the entry items out of the update; the statement for the fields
  // has no such test and changes them all.
  items.SetSQL(
      "Update `CB23L` set `Type` = :sNew, `EntryName` = :sEntryName "
      "Where `FormName` = :sName and `FormNo` = :iFormNo and `Type` = :sOld");
  items.ParamByName("sNew").SetAsString(newType);
  items.ParamByName("sEntryName").SetAsString(entryName);
  items.ParamByName("sName").SetAsString(name);
  items.ParamByName("iFormNo").SetAsInteger(formNo);
  items.ParamByName("sOld").SetAsString(oldType);
  items.ExecSQL();
  RunLibrarySql(library,
                "Update `CB24L` set `Type` = :sNew Where `FormName` = :sName and `FormNo` = :iFormNo", name,
                formNo, "sNew", newType);
}

// The CB20L row is not touched, so a caller that removes the whole sub-form deletes that row
// itself, as CopySubForm does.
void DeleteSubFormRows(const std::string& library, const std::string& name, int formNo) {
  for (const char* table : {"CB23L", "CB24L"})
    RunLibrarySql(
        library, std::string("Delete From `") + table + "` Where `FormName` = :sName and `FormNo` = :iFormNo",
        name, formNo);
}

// Looks for the name under another number only, so a sub-form being edited does not clash with
// itself.
bool SubFormNameTaken(const std::string& library, const std::string& name, int formNo) {
  Query forms(library);
  forms.SetSQL("Select `FormNo` From `CB20L` Where `FormName` = :sName and `FormNo` <> :iFormNo");
  forms.ParamByName("sName").SetAsString(name);
  forms.ParamByName("iFormNo").SetAsInteger(formNo);
  forms.Open();
  return !forms.Eof();
}

// Returns the later of current and the dates of the features the row uses. The result never goes
// below current, so it can be passed from row to row to gather the date of a whole library.
std::string LibraryRowFormatDate(const std::string& table, DataSet& row, const std::string& current) {
  std::string date = current;
  // The dates here are digit strings of one length, so comparing them as text orders them as
  // numbers. From "0940404", CombineB raises the date to "0950106", while NotSpace with "0920410"
  // changes nothing.
  const auto raise = [&date](bool condition, const char* to) {
    if (condition && date < to) date = to;
  };
  if (table == "CB20L") {
    raise(IsSet(row, "ExcelDBName"), "0901008");
    raise(IsOn(row, "ToNext") || IsOn(row, "SpaceLine"), "0920315");
    raise(IsOn(row, "NotSpace"), "0920410");
    raise(IsOn(row, "CombineA"), "0920415");
    // Here the feature is the switch being off: the date rises when the column exists and is false
    // or Null. A row without the column does not count. CombineD and Underline below work the same
    // way.
    raise(row.FindField("PrintV") && !IsOn(row, "PrintV"), "0921113");
    raise(IsOn(row, "Print1Line"), "0931122");
    raise(IsAbove0(row, "PrintLines"), "0940404");
    raise(IsOn(row, "BSpaceLine"), "0940708");
    raise(IsOn(row, "CombineB"), "0950106");
    raise(IsOn(row, "AddGoodsNo") || IsOn(row, "AddDeclNo") || IsOn(row, "VLinePos"), "0950203");
    raise(IsOn(row, "AddBrand"), "0950331");
    raise(IsOn(row, "CombineC"), "0951108");
    raise(IsOn(row, "AddModelNo") || IsOn(row, "AddSpecific"), "0951215");
    raise(row.FindField("CombineD") && !IsOn(row, "CombineD"), "0970715");
    raise(IsOn(row, "AddBySEQ"), "0970721");
    raise(IsOn(row, "AddBondedNo"), "1020725");
    raise(IsOn(row, "AddCountry"), "1030918");
    raise(IsOn(row, "AddDashLine"), "1041020");
    raise(IsOn(row, "CombineE"), "1051018");
    raise(IsOn(row, "AddOrgName"), "1060302");
    return date;
  }
  raise(IsSet(row, "Mask"), "0921230");
  // IsSet comes first so that FieldByName is reached only when the column exists. size() counts
  // bytes: a mask of 40 stays at the date above, one of 41 raises it.
  raise(IsSet(row, "Mask") && row.FieldByName("Mask").AsString().size() > 40, "0970724");
  raise(row.FindField("Underline") && !IsOn(row, "Underline"), "0980728");
  if (table == "CB23L") {
    raise(IsAbove0(row, "HOffset"), "0921126");
    raise(IsAbove0(row, "LineHeight"), "1050705");
  } else if (table == "CB24L") {
    // Any stored value counts here, even 0 or an empty text, unlike with IsAbove0 and IsSet.
    const auto notNull = [&row](const char* name) {
      const Field* field = row.FindField(name);
      return field != nullptr && !field->IsNull();
    };
    raise(notNull("PrintWidth") || notNull("WidthUnit") || IsOn(row, "WordWrap"), "0910812");
    raise(notNull("FixField") || notNull("Condition"), "0920420");
    const bool fieldFour = row.FieldByName("FieldNo").AsInteger() == 4;
    // Field 4 is expected to have PrintLines on and the others off, so the date rises when a row
    // departs from that: field 4 with it off, or field 7 with it on.
    raise(fieldFour != IsOn(row, "PrintLines"), "0920909");
    raise(notNull("VPos"), "0921111");
    raise(IsAbove0(row, "PrintHeight"), "0930108");
    raise(IsAbove0(row, "ImageWidth") || IsAbove0(row, "ImageHeight"), "1020905");
    raise(IsAbove0(row, "PrintNo"), "1041023");
  }
  return date;
}

}  // namespace vyr
