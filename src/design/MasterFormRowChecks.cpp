/*
 * Guards the rows of the master-form work tables from their creation to their storage.
 * SetNewMasterFormRowDefaults fills a new row, CheckMasterFormRowBeforeStore sends an edited row
 * to the check of its table, and MasterFormStoreErrorText words what the database itself then
 * refuses. The checks read the other tables in the work folder through small existence queries and
 * show their own message before they return false. One of them can also write: an entry unknown to
 * the dictionary may be inserted into CB21 during the check.
 */
#include "design/MasterFormRowChecks.h"

#include <map>

#include "common/MessageBox.h"
#include "common/text/Wording.h"
#include "design/MasterFormTableNames.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// Asks only whether the query yields a first row. Each key of params must be the name of a
// placeholder in the SQL, without its colon.
bool WorkRowExists(const std::string& folder, const std::string& sql,
                   const std::map<std::string, Variant>& params) {
  Query query(folder);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.ParamByName(name).SetValue(value);
  query.Open();
  return !query.Eof();
}

int CheckedRowInt(DataSet& row, const char* name) {
  return static_cast<int>(row.FieldByName(name).AsInteger());
}
// Trimming makes a text of blanks count as not entered in the checks below.
std::string CheckedRowText(DataSet& row, const char* name) { return Trim(row.FieldByName(name).AsString()); }

// The result is false on every path, so a check can show its message and refuse the store in one
// return statement.
bool RefuseStore(const std::string& message, int type = mtWarning) {
  ShowMessageBox(message, type, mbOK);
  return false;
}

// True when every field placed on the form exists under the new body type.
bool FormFieldsExistAs(const std::string& folder, int formNo, const std::string& type) {
  Query query(folder);
  query.SetSQL("Select `FieldNo` From `CB24` Where `FormNo` = :iFormNo");
  query.ParamByName("iFormNo").SetAsInteger(formNo);
  query.Open();
  // Runs one CB22 lookup for each placed field and stops at the first that is missing. A form
  // without placed fields passes with any body type.
  for (query.First(); !query.Eof(); query.Next())
    if (!HasBodyFieldDef(folder, type, static_cast<int>(query.FieldByName("FieldNo").AsInteger())))
      return false;
  return true;
}

// Number 0 stands for a number not entered, here and in the other checks.
bool CheckFormRow(DataSet& row, const MasterFormStoreContext& context) {
  if (CheckedRowInt(row, "FormNo") == 0 || CheckedRowText(row, "FormName").empty())
    return RefuseStore("表單號碼及名稱必須輸入 !"_b5);
  const std::string type = CheckedRowText(row, "FormType");
  // The placed fields are looked up only when the body type really changed; a difference in outer
  // blanks is none. A new form with an empty old type does go through the lookup, and passes as
  // long as CB24 holds no field under its number.
  if (type != Trim(context.OldFormType) &&
      !FormFieldsExistAs(context.Folder, CheckedRowInt(row, "FormNo"), type))
    return RefuseStore(type == "E" ? "該表單已有設定欄位，應先刪除欄位再改表身類別。"_b5
                                   : "[表身類別] 更改後, 和已設定的欄位類別不一致 !"_b5,
                       mtError);
  return true;
}

bool CheckEntryDefRow(DataSet& row) {
  if (CheckedRowInt(row, "EntryNo") == 0 || CheckedRowText(row, "EntryName").empty())
    return RefuseStore("項次號碼及名稱必須輸入 !"_b5);
  return true;
}

bool CheckFieldDefRow(DataSet& row) {
  // Tested before the required columns, so 999 gets its own message even when the rest of the row
  // is still empty.
  if (CheckedRowInt(row, "FieldNo") == 999) return RefuseStore("欄位碼不可用 999 !"_b5);
  if (CheckedRowText(row, "Type").empty() || CheckedRowInt(row, "FieldNo") == 0 ||
      CheckedRowText(row, "FieldName").empty() || CheckedRowInt(row, "FieldLength") == 0)
    return RefuseStore("欄位別、欄位號碼、欄位\r\n名稱及欄位寬度必須輸入 !"_b5);
  return true;
}

// A header entry that the dictionary lacks is added to it when the user agrees.
bool OfferDictionaryEntry(DataSet& row, const std::string& folder) {
  const int entryNo = CheckedRowInt(row, "EntryNo");
  if (ShowMessageBox("要加一個新項次 <"_b5 + std::to_string(entryNo) + "> 到項次總表嗎 ?"_b5, mtConfirmation,
                     mbYes | mbNo) != mrYes)
    return false;
  Query query(folder);
  // Only the columns named here are given. The modes 'N' and the false flags are the same values
  // SetNewMasterFormRowDefaults gives a new CB21 row, so keep the two in step; the one parameter
  // iFalse serves both flags.
  query.SetSQL(
      "Insert Into `CB21` (`EntryNo`, `EntryName`, `FormularMode`, `LookupMode`, `CopyClear`, `CopyDo`) "
      "Values (:iEntryNo, :iEntryName, 'N', 'N', :iFalse, :iFalse)");
  query.ParamByName("iEntryNo").SetAsInteger(entryNo);
  query.ParamByName("iEntryName").SetAsString(row.FieldByName("EntryName").AsString());
  query.ParamByName("iFalse").SetAsBoolean(false);
  // The dictionary row is written at once, while the form entry itself is still to be stored. It
  // is not taken back here if that later store fails.
  query.ExecSQL();
  return true;
}

// The required columns come first, then the reference. With RefEntryNo 0 and type "E" the entry's
// own number must be in the dictionary or be added to it; with a reference, say 120, it is 120
// that must exist, and the entry's own number is not looked up.
bool CheckFormEntryRow(DataSet& row, const std::string& folder) {
  if (CheckedRowInt(row, "SEQ") == 0 || CheckedRowInt(row, "EntryNo") == 0)
    return RefuseStore("序號及項次號碼必須輸入 !"_b5);
  const std::string type = CheckedRowText(row, "Type");
  if (type.empty()) return RefuseStore("表單的表身類別及欄位的項次類別必須輸入 !"_b5);
  if (CheckedRowText(row, "EntryName").empty()) return RefuseStore("項次名稱必須輸入 !"_b5);
  const int ref = CheckedRowInt(row, "RefEntryNo");
  if (ref != 0) {
    if (type != "E") return RefuseStore("有參考項次時，項次類別應為 <<Entry>> !"_b5);
    // The reference may point to a dictionary entry or to an entry placed on a form.
    if (!HasDictionaryEntry(folder, ref) && !HasFormEntryNo(folder, ref))
      return RefuseStore("["_b5 + std::to_string(ref) + "] 找不到參考的項次號碼 !"_b5);
  } else if (type == "E" && !HasDictionaryEntry(folder, CheckedRowInt(row, "EntryNo"))) {
    return OfferDictionaryEntry(row, folder);
  }
  return true;
}

bool CheckFormFieldRow(DataSet& row, const std::string& folder) {
  if (CheckedRowInt(row, "SEQ") == 0 || CheckedRowInt(row, "FieldNo") == 0 ||
      CheckedRowText(row, "FieldName").empty())
    return RefuseStore("序號、欄位號碼、欄位名稱必須輸入 !"_b5);
  // The type is part of the lookup: field 5 defined for body "I" does not satisfy a placed field 5
  // of body "P".
  if (!HasBodyFieldDef(folder, CheckedRowText(row, "Type"), CheckedRowInt(row, "FieldNo")))
    return RefuseStore("沒有這個欄位號碼 !"_b5, mtError);
  return true;
}

}  // namespace

bool HasBodyFieldDef(const std::string& folder, const std::string& type, int fieldNo) {
  return WorkRowExists(folder, "Select `FieldNo` From `CB22` Where `Type` = :iType and `FieldNo` = :iFieldNo",
                       {{"iType", Variant(type)}, {"iFieldNo", Variant(static_cast<std::int64_t>(fieldNo))}});
}

bool HasDictionaryEntry(const std::string& folder, int entryNo) {
  return WorkRowExists(folder, "Select `EntryNo` From `CB21` Where `EntryNo` = :iEntryNo",
                       {{"iEntryNo", Variant(static_cast<std::int64_t>(entryNo))}});
}

// The query does not filter by form number, so a placed entry of any form in the folder counts.
bool HasFormEntryNo(const std::string& folder, int entryNo) {
  return WorkRowExists(folder, "Select `EntryNo` From `CB23` Where `EntryNo` = :iEntryNo",
                       {{"iEntryNo", Variant(static_cast<std::int64_t>(entryNo))}});
}

// The letter is compared exactly, so the caller trims it first. The name for "S" passes through
// LocalizeWording because it is the only Chinese one.
std::string BodyEntryName(const std::string& type) {
  if (type == "I") return "<Item>";
  if (type == "P") return "<Packing>";
  if (type == "S") return LocalizeWording("<濃縮表>"_b5);
  if (type == "X") return "<eTrade>";
  if (type == "T") return "<Body>";
  return {};
}

// Only sets values in the row; storing it stays with the caller. Key columns such as FormNo and
// SEQ are left alone, which is why the checks still ask for them. A table outside the five cases
// is left unchanged.
void SetNewMasterFormRowDefaults(const std::string& table, DataSet& row, const std::string& classFilter) {
  auto set = [&row](const char* name, const Variant& value) { row.FieldByName(name).SetValue(value); };
  const Variant no(false), yes(true);
  switch (MasterFormTableOf(table)) {
    case MasterFormTable::Forms:
      set("TitleType", Variant(std::string("2")));
      set("TailerType", Variant(std::string("L")));
      for (const char* flag : {"MasterForm", "PrintForm", "PrintV", "CombineD"}) set(flag, yes);
      for (const char* flag : {"Orientation", "PMValue", "CombineE"}) set(flag, no);
      set("AddItemLineNo", Variant(std::int64_t{0}));
      set("AddBodyLineNo", Variant(std::int64_t{0}));
      set("SpaceLines", Variant(std::int64_t{1}));
      set("Class", Variant(classFilter.empty() ? LocalizeWording("標準"_b5) : classFilter));
      break;
    case MasterFormTable::Entries:
      set("FormularMode", Variant(std::string("N")));
      set("LookupMode", Variant(std::string("N")));
      set("CopyClear", no);
      set("CopyDo", no);
      break;
    case MasterFormTable::Fields:
      set("Attribute", Variant(std::string("X")));
      set("SumMode", Variant(std::string("X")));
      set("FormularMode", Variant(std::string("N")));
      set("LookupMode", Variant(std::string("N")));
      for (const char* flag : {"Hide", "CopyClear", "EnterCopy", "ExitCopy", "AutoEditMode", "KeepBackUnit",
                               "SuspendFormular", "UseDOZ", "SubTotal", "SumField", "SumLine", "Unicode"})
        set(flag, no);
      break;
    case MasterFormTable::FormEntries:
      set("Type", Variant(std::string("E")));
      set("Attribute", Variant(std::string("H")));
      for (const char* flag : {"VDepend", "Combine", "WordWrap", "IsM"}) set(flag, no);
      set("Underline", yes);
      break;
    case MasterFormTable::FormFields:
      set("IsEdit", yes);
      set("Part", Variant(std::string("A")));
      set("PrintDec", Variant(std::int64_t{-1}));
      set("WordWrap", no);
      set("IsM", no);
      set("Underline", yes);
      break;
    default: break;
  }
}

// A table without rules of its own passes unchecked. OldFormType is read for form rows only, the
// folder for forms, placed entries and placed fields.
bool CheckMasterFormRowBeforeStore(const std::string& table, DataSet& row,
                                   const MasterFormStoreContext& context) {
  switch (MasterFormTableOf(table)) {
    case MasterFormTable::Forms: return CheckFormRow(row, context);
    case MasterFormTable::Entries: return CheckEntryDefRow(row);
    case MasterFormTable::Fields: return CheckFieldDefRow(row);
    case MasterFormTable::FormEntries: return CheckFormEntryRow(row, context.Folder);
    case MasterFormTable::FormFields: return CheckFormFieldRow(row, context.Folder);
    default: return true;
  }
}

// An empty text is the signal that no wording exists for this pair of table and code, so the
// caller must test for it before showing a box.
std::string MasterFormStoreErrorText(const std::string& table, int errorCode) {
  const MasterFormTable which = MasterFormTableOf(table);
  if (errorCode == DbErrorCode::KeyViolation) {
    switch (which) {
      case MasterFormTable::Forms: return "此筆資料的表單號碼重複 !"_b5;
      case MasterFormTable::Entries: return "此筆資料的項次號碼重複 !"_b5;
      case MasterFormTable::Fields: return "資料的欄位別及欄位號碼重複 !"_b5;
      case MasterFormTable::FormEntries:
      case MasterFormTable::FormFields: return "此筆資料的序號重複 !"_b5;
      default: return {};
    }
  }
  if (errorCode == DbErrorCode::RequiredMissing) {
    switch (which) {
      case MasterFormTable::Forms: return "表單號碼請務必輸入 !"_b5;
      case MasterFormTable::Entries: return "項次號碼請務必輸入 !"_b5;
      case MasterFormTable::Fields: return "欄位別及欄位號碼請務必輸入 !"_b5;
      case MasterFormTable::FormEntries: return "序號或項次號碼請務必輸入 !"_b5;
      case MasterFormTable::FormFields: return "序號請務必輸入 !"_b5;
      default: return {};
    }
  }
  // Only placed entries and placed fields have a wording here; the other tables drop through to
  // the empty result.
  if (errorCode == DbErrorCode::MasterMissing) {
    if (which == MasterFormTable::FormEntries) return "參考項次號碼錯誤 !"_b5;
    if (which == MasterFormTable::FormFields) return "沒有這個欄位號碼 !"_b5;
  }
  return {};
}

}  // namespace vyr
