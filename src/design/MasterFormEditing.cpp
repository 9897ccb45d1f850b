/*
 * Handles the end of an editing session on the master-form tables in a work folder. The check
 * queries the tables for parameters that point to absent forms and then for body forms without
 * fields, reporting through a callback and a message box. Saving brings the global format date and
 * the field codes up to date before the file is written, and abandoning rebuilds the tables before
 * the file is read again.
 */
#include "design/MasterFormEditing.h"

#include <vector>

#include "common/Global.h"
#include "common/MessageBox.h"
#include "common/datafile/RoleFields.h"
#include "common/files/FileHelpers.h"
#include "design/MasterFormFormatDates.h"
#include "formats/masterform/MasterFormReader.h"
#include "formats/masterform/MasterFormTables.h"
#include "formats/masterform/MasterFormWriter.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/TextCodec.h"

namespace vyr {

using namespace literals;

namespace {

// The first form-type parameter naming a form the master form lacks.
bool FindMissingFormParameter(const std::string& folder, std::string& code, std::int64_t& formNo) {
  Query query(folder);
  // A FieldNo of 0 means the form is not used, which is what the message advises the user to
  // enter. Sorting by Code makes the reported parameter the same on each run.
  query.SetSQL(
      "Select `Code`, `FieldNo` From `CB2F0` Where `Type` = 'P' and `FieldType` = 'F' and `FieldNo` <> 0 and "
      "`FieldNo` not in (Select `FormNo` From `CB20`) Order by `Code`");
  query.Open();
  // The output arguments stay untouched here, so the caller may use them only after a true result.
  if (query.Eof()) return false;
  code = query.FieldByName("Code").AsString();
  formNo = query.FieldByName("FieldNo").AsInteger();
  return true;
}

// The result is in ascending order, so its first element is the lowest form number, the one the
// check hands to the editor. The combined print form is exempt.
std::vector<std::int64_t> BodyFormsWithoutFields(const std::string& folder) {
  Query query(folder);
  query.SetSQL(
      "Select `FormNo` From `CB20` Where `FormType` in ('I', 'P', 'S') and `FormNo` <> :iHidden and `FormNo` "
      "not in "
      "(Select Distinct `A`.`FormNo` From `CB23` as `A`, `CB24` as `B` Where `A`.`FormNo` = `B`.`FormNo` and "
      "`A`.`Type` in ('I', 'P', 'S')) Order by `FormNo`");
  query.ParamByName("iHidden").SetAsInteger(kCombinedPrintFormNo);
  query.Open();
  std::vector<std::int64_t> forms;
  for (query.First(); !query.Eof(); query.Next()) forms.push_back(query.FieldByName("FormNo").AsInteger());
  return forms;
}

}  // namespace

ParameterCheckResult ParameterCheck(const std::string& folder,
                                    const std::function<void(const ParameterCheckResult&)>& showStop) {
  std::string code;
  std::int64_t missing = 0;
  // A missing form ends the check before the body forms are looked at, and unlike them it cannot
  // be ignored.
  if (FindMissingFormParameter(folder, code, missing)) {
    const ParameterCheckResult stop{false, ParameterCheckStop::Parameters, 0};
    if (showStop) showStop(stop);
    ShowMessageBox("參數表內的 ["_b5 + code + "] 為 "_b5 + std::to_string(missing) +
                       "，但在表單中找不到。"_b5 + "\r\n\r\n" + "如果沒有使用這種表單，請將號碼設為 0。"_b5,
                   mtInformation, mbOK);
    return stop;
  }
  const std::vector<std::int64_t> forms = BodyFormsWithoutFields(folder);
  if (forms.empty()) return {};
  const ParameterCheckResult stop{false, ParameterCheckStop::Forms, static_cast<int>(forms.front())};
  if (showStop) showStop(stop);
  std::string list;
  // Forms 5 and 12 give " [5], [12] ": the comma follows each number but the last.
  for (std::size_t i = 0; i < forms.size(); ++i)
    list += " [" + std::to_string(forms[i]) + (i + 1 < forms.size() ? "]," : "] ");
  const int answer = ShowMessageBox("表單號碼"_b5 + list + "沒有設定表身欄位，"_b5 + "\r\n" +
                                        "其 [表身類別] 應選 [沒有]，"_b5 + "\r\n" +
                                        "或檢查 [項次頁] 是否沒有設定表身的項次。"_b5 + "\r\n\r\n" +
                                        "要忽略這個錯誤警告，請按 [忽略] 鈕。"_b5,
                                    mtConfirmation, mbOK | mbIgnore);
  // A default result has Passed set, so Ignore lets the save go ahead as if no form had been
  // found.
  if (answer == mrIgnore) return {};
  return stop;
}

bool SaveEditedMasterForm() {
  // The returned flag is not needed: false only means that the loaded date is already as new or
  // that the dictionary asks for none.
  RaiseMasterFormFormatDate(FieldDictionaryFormatDate(Global.WorkMainPath));
  LoadFieldCodes(Global.WorkMainPath);
  return SaveDBTFile(Global.WorkMainPath, Global.MasterFormFile, true);
}

bool AbandonMasterFormEdits() {
  // The folder is emptied first so that no edited table survives, and the parameter defaults come
  // after the tables because they are written into CB2F0.
  ClearWorkFolder(Global.WorkMainPath);
  try {
    CreateDBTTables(Global.WorkMainPath);
    FillCB2F0Defaults(Global.WorkMainPath);
  } catch (const DbError&) {
    // The reader meets the missing tables and reports them itself.
  }
  return ReadDBTFile(Global.MasterFormFile, Global.WorkMainPath, true, true);
}

}  // namespace vyr
