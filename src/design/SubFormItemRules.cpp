/*
 * Holds the starting values and the store checks for a sub-form's item and field rows. The checks
 * read the edited row, look its numbers up in the master form, and show a message before they
 * return false, so a caller has only to drop or keep the row. SubFormStoreErrorText covers the
 * other side, wording the errors the engine raises when a store is refused.
 */
#include "design/SubFormItemRules.h"

#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "design/MasterFormRowChecks.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

int SubFormRowInt(DataSet& row, const char* name) {
  return static_cast<int>(row.FieldByName(name).AsInteger());
}
std::string SubFormRowText(DataSet& row, const char* name) { return Trim(row.FieldByName(name).AsString()); }

// Always returns false, so that a check can show its message and refuse the row in one return
// statement.
bool RefuseSubFormRow(const std::string& message, MessageDialogType type = mtWarning) {
  ShowMessageBox(message, type, mbOK);
  return false;
}

}  // namespace

// The new item starts as an entry item, so unless its type is changed or a reference is given, the
// check before the store wants its number in the dictionary.
void SetNewSubFormItemDefaults(DataSet& item) {
  item.FieldByName("Type").SetAsString("E");
  item.FieldByName("Attribute").SetAsString("H");
  for (const char* off : {"VDepend", "Combine", "WordWrap"}) item.FieldByName(off).SetAsBoolean(false);
  item.FieldByName("Underline").SetAsBoolean(true);
}

void SetNewSubFormFieldDefaults(DataSet& field) {
  field.FieldByName("Part").SetAsString("A");
  // -1 prints the decimals as they were typed ("與輸入同").
  field.FieldByName("PrintDec").SetAsInteger(-1);
  field.FieldByName("WordWrap").SetAsBoolean(false);
  field.FieldByName("Underline").SetAsBoolean(true);
}

// The first rule broken decides the message. An item of type "T" with reference 12 is refused for
// its type before 12 is looked up; with reference 0 it passes without a lookup. An item of type
// "E" with reference 0 needs its own number in the dictionary.
bool CheckSubFormItemBeforeStore(const std::string& mainFolder, DataSet& item) {
  const int entryNo = SubFormRowInt(item, "EntryNo");
  if (SubFormRowInt(item, "SEQ") == 0 || entryNo == 0)
    return RefuseSubFormRow(LocalizeWording("序號及項次號碼必須輸入 !"_b5));
  const std::string type = SubFormRowText(item, "Type");
  if (const int ref = SubFormRowInt(item, "RefEntryNo"); ref != 0) {
    if (type != "E") return RefuseSubFormRow(LocalizeWording("有參考項次時，項次類別應為 <<Entry>> !"_b5));
    // Either place is enough for the reference: the dictionary, or an item on one of the master
    // form's forms. An entry without a reference, below, is looked up in the dictionary alone.
    if (!HasDictionaryEntry(mainFolder, ref) && !HasFormEntryNo(mainFolder, ref))
      return RefuseSubFormRow(LocalizeWording("在主表單檔找不到 ["_b5) + std::to_string(ref) +
                              LocalizeWording("] 的參考項次號碼 !"_b5));
  } else if (type == "E" && !HasDictionaryEntry(mainFolder, entryNo)) {
    return RefuseSubFormRow("[" + std::to_string(entryNo) +
                            LocalizeWording("] 項次號碼在主表單檔的項次總表中找不到 !"_b5));
  }
  return true;
}

// The required values are tested first, so the definition lookup runs only with a number other
// than 0. SubFormRowText trims, so a name of blanks counts as missing.
bool CheckSubFormFieldBeforeStore(const std::string& mainFolder, DataSet& field) {
  const int fieldNo = SubFormRowInt(field, "FieldNo");
  if (SubFormRowInt(field, "SEQ") == 0 || fieldNo == 0 || SubFormRowText(field, "FieldName").empty())
    return RefuseSubFormRow(LocalizeWording("序號、欄位號碼、欄位名稱必須輸入 !"_b5));
  // The definition must match both type and number: a number defined only for another body type is
  // refused.
  if (!HasBodyFieldDef(mainFolder, SubFormRowText(field, "Type"), fieldNo))
    return RefuseSubFormRow("(" + std::to_string(fieldNo) + LocalizeWording(") 沒有這個欄位號碼 !"_b5),
                            mtError);
  return true;
}

// The update filters on the sub-form only, so its fields end up under entryNo whatever item they
// belonged to before.
void MoveSubFormFieldsToItem(const std::string& libraryFolder, const std::string& name, int formNo,
                             int entryNo) {
  Query update(libraryFolder);
  update.SetSQL("Update `CB24L` Set `EntryNo` = :iEntryNo Where `FormName` = :sName and `FormNo` = :iFormNo");
  update.ParamByName("iEntryNo").SetAsInteger(entryNo);
  update.ParamByName("sName").SetAsString(name);
  update.ParamByName("iFormNo").SetAsInteger(formNo);
  update.ExecSQL();
}

std::string SubFormStoreErrorText(const std::string& table, int errorCode) {
  // A table that is neither of these two gets the wording for fields, so CB24L needs no test of
  // its own.
  const bool forms = table == "CB20L", items = table == "CB23L";
  if (errorCode == DbErrorCode::KeyViolation)
    return LocalizeWording(forms ? "此筆資料的表單號碼或名稱重覆 !"_b5 : "此筆資料的序號重複 !"_b5);
  if (errorCode == DbErrorCode::RequiredMissing)
    return LocalizeWording(forms   ? "表單號碼請務必輸入 !"_b5
                           : items ? "序號或項次號碼請務必輸入 !"_b5
                                   : "序號請務必輸入 !"_b5);
  // A missing master row has no wording for CB20L; that case falls through to the empty result.
  if (errorCode == DbErrorCode::MasterMissing && !forms)
    return LocalizeWording(items ? "參考項次號碼錯誤 !"_b5 : "沒有這個欄位號碼 !"_b5);
  return {};
}

}  // namespace vyr
