/*
 * Carries a change of one master-form row over to the rows that depend on it, by SQL updates on
 * the CB23 entries and CB24 fields, and offers counts to consult before a dictionary row is
 * removed. Most routines build one or two statements and hand them to RunCascadeUpdate or
 * CountCascadeRows, which bind the values by name. UseDictionaryNames instead walks the tables row
 * by row, because each name needs its own lookup and references must be followed to their end. No
 * state is shared between calls but the tables of the folder.
 */
#include "design/MasterFormCascades.h"

#include <set>

#include "common/text/Wording.h"
#include "design/MasterFormRowChecks.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"
#include "platform/text/TextCodec.h"
#include "platform/text/Trim.h"

namespace vyr {

using namespace literals;

namespace {

// The name a body entry takes when its form changes body type.
std::string RetypedBodyEntryName(const std::string& type) {
  // These names are written into EntryName by ChangeFormBodyType. A letter outside the five gives
  // an empty name.
  if (type == "I") return "<Item>";
  if (type == "P") return "<Pakg>";
  if (type == "S") return LocalizeWording("<濃縮表>"_b5);
  if (type == "X") return LocalizeWording("<eTrade>"_b5);
  if (type == "T") return LocalizeWording("<Body>"_b5);
  return {};
}

// Values go in as parameters; callers join nothing but fixed table names into the SQL text. Every
// name in params must occur in the statement as ":name".
void RunCascadeUpdate(const std::string& folder, const std::string& sql,
                      const std::vector<std::pair<std::string, Variant>>& params) {
  Query query(folder);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.ParamByName(name).SetValue(value);
  query.ExecSQL();
}

// The statement must name its count `Uses`, since the result is read by that column name.
int CountCascadeRows(const std::string& folder, const std::string& sql,
                     const std::vector<std::pair<std::string, Variant>>& params) {
  Query query(folder);
  query.SetSQL(sql);
  for (const auto& [name, value] : params) query.ParamByName(name).SetValue(value);
  query.Open();
  return static_cast<int>(query.FieldByName("Uses").AsInteger());
}

Variant IntValue(int value) { return Variant(static_cast<std::int64_t>(value)); }

// The reference of the first form entry numbered entryNo: 0 for none, -1
// when no form entry has that number.
int NextReference(const std::string& folder, int entryNo) {
  // Several forms may carry the same entry number with different references. The order by form and
  // sequence makes the choice of the first one repeatable.
  Query query(folder);
  query.SetSQL("Select `RefEntryNo` From `CB23` Where `EntryNo` = :iEntryNo Order by `FormNo`, `SEQ`");
  query.ParamByName("iEntryNo").SetValue(IntValue(entryNo));
  query.Open();
  if (query.Eof()) return -1;
  return static_cast<int>(query.FieldByName("RefEntryNo").AsInteger());
}

std::string DictionaryEntryName(const std::string& folder, int entryNo, bool& found) {
  Query query(folder);
  query.SetSQL("Select `EntryName` From `CB21` Where `EntryNo` = :iEntryNo");
  query.ParamByName("iEntryNo").SetValue(IntValue(entryNo));
  query.Open();
  found = !query.Eof();
  return found ? query.FieldByName("EntryName").AsString() : std::string();
}

}  // namespace

// Moves only the dependent rows; the form's own row in CB20 is left to the caller. The guard keeps
// rows from being moved to a number that is not positive.
void RenumberFormRows(const std::string& folder, int oldNo, int newNo) {
  if (newNo <= 0 || newNo == oldNo) return;
  for (const char* table : {"CB23", "CB24"})
    RunCascadeUpdate(
        folder, "Update `" + std::string(table) + "` Set `FormNo` = :iFormNo Where `FormNo` = :iCurrFormNo",
        {{"iFormNo", IntValue(newNo)}, {"iCurrFormNo", IntValue(oldNo)}});
}

void ChangeFormBodyType(const std::string& folder, int formNo, const std::string& oldType,
                        const std::string& newType) {
  if (oldType == newType) return;
  // "E" is also the type of header entries in CB23. Running the update for an old type "E" would
  // turn all the form's header entries into body entries, so a form that had no body skips this
  // step.
  if (!oldType.empty() && oldType != "E") {
    // Going from "I" to "P" sets type "P" and the name "<Pakg>" on the form's "I" entries. Going
    // to none has no body name to give, so just the type is changed.
    if (newType.empty() || newType == "E")
      RunCascadeUpdate(
          folder, "Update `CB23` Set `Type` = :iType Where `FormNo` = :iFormNo and `Type` = :iOldType",
          {{"iType", Variant(newType)}, {"iFormNo", IntValue(formNo)}, {"iOldType", Variant(oldType)}});
    else
      RunCascadeUpdate(
          folder,
          "Update `CB23` Set `Type` = :iType, `EntryName` = :iName Where `FormNo` = :iFormNo and "
          "`Type` = :iOldType",
          {{"iType", Variant(newType)},
           {"iName", Variant(RetypedBodyEntryName(newType))},
           {"iFormNo", IntValue(formNo)},
           {"iOldType", Variant(oldType)}});
  }
  // Runs for every real change of type, even from none, and without looking at the fields' old
  // type, so all fields of the form end with the same one.
  RunCascadeUpdate(folder, "Update `CB24` Set `Type` = :iType Where `FormNo` = :iFormNo",
                   {{"iType", Variant(newType)}, {"iFormNo", IntValue(formNo)}});
}

void RenumberDictionaryEntry(const std::string& folder, int oldNo, int newNo) {
  if (oldNo == newNo) return;
  // With 500 renumbered to 600, an entry numbered 500 without a reference becomes 600. An entry
  // 900 that refers to 500 keeps its own number, and the second update turns its reference into
  // 600.
  RunCascadeUpdate(folder,
                   "Update `CB23` Set `EntryNo` = :iEntryNo Where (`EntryNo` = :mEntryNo) and "
                   "(`RefEntryNo` is null or `RefEntryNo` = 0)",
                   {{"iEntryNo", IntValue(newNo)}, {"mEntryNo", IntValue(oldNo)}});
  RunCascadeUpdate(folder, "Update `CB23` Set `RefEntryNo` = :iEntryNo Where (`RefEntryNo` = :mEntryNo)",
                   {{"iEntryNo", IntValue(newNo)}, {"mEntryNo", IntValue(oldNo)}});
}

void RenumberDictionaryField(const std::string& folder, const std::string& type, int oldNo, int newNo) {
  if (oldNo == newNo) return;
  // Field numbers are counted within a body type, so the type must be part of the condition; the
  // same number under another type is a different field.
  RunCascadeUpdate(folder,
                   "Update `CB24` Set `FieldNo` = :iFieldNo Where `Type` = :iType and `FieldNo` = :iOldNo",
                   {{"iFieldNo", IntValue(newNo)}, {"iType", Variant(type)}, {"iOldNo", IntValue(oldNo)}});
}

void AttachFormFieldsToEntry(const std::string& folder, int formNo, int entryNo) {
  RunCascadeUpdate(folder, "Update `CB24` Set `EntryNo` = :iEntryNo Where `FormNo` = :iFormNo",
                   {{"iEntryNo", IntValue(entryNo)}, {"iFormNo", IntValue(formNo)}});
}

int CountDictionaryEntryUses(const std::string& folder, int entryNo) {
  // An entry that meets both conditions is one row and counts once. Body entries are counted
  // through their reference alone, as the number is compared just for type "E".
  return CountCascadeRows(
      folder,
      "Select Count(*) as `Uses` From `CB23` Where (`Type` = 'E' and `EntryNo` = :iEntryNo) or "
      "(`RefEntryNo` = :iEntryNo)",
      {{"iEntryNo", IntValue(entryNo)}});
}

int CountBodyFieldUses(const std::string& folder, const std::string& type, int fieldNo) {
  return CountCascadeRows(
      folder, "Select Count(*) as `Uses` From `CB24` Where `Type` = :iType and `FieldNo` = :iFieldNo",
      {{"iType", Variant(type)}, {"iFieldNo", IntValue(fieldNo)}});
}

void DeleteFormRows(const std::string& folder, int formNo) {
  // The form's row in CB20 is not deleted here.
  for (const char* table : {"CB23", "CB24"})
    RunCascadeUpdate(folder, "Delete From `" + std::string(table) + "` Where `FormNo` = :iFormNo",
                     {{"iFormNo", IntValue(formNo)}});
}

// If 500 refers to 501 and 501 has no reference, the result is 501. If 501 refers back to 500, the
// second insert of 500 fails and the loop ends with 500. A number that no form entry carries is
// returned as it is. Each step costs one query.
int ReferenceChainEnd(const std::string& folder, int refEntryNo) {
  std::set<int> seen;
  int current = refEntryNo;
  while (seen.insert(current).second) {
    const int next = NextReference(folder, current);
    if (next <= 0) break;
    current = next;
  }
  return current;
}

bool UseDictionaryNames(const std::string& folder, int formNo) {
  bool renamed = false;
  Table fields("CB24", folder);
  fields.Open();
  // Limits the walk to the rows of this form, so First and Eof below mean the first row and the
  // end of the range.
  fields.SetRange({IntValue(formNo)}, {IntValue(formNo)});
  for (fields.First(); !fields.Eof(); fields.Next()) {
    // Attribute "F" marks a fixed string, whose text is not a dictionary name and must not be
    // overwritten.
    if (Trim(fields.FieldByName("Attribute").AsString()) == "F") continue;
    Query def(folder);
    // The type comes from the form's row in CB20 and not from the field row, so the names follow
    // the form's current body type.
    def.SetSQL(
        "Select `CB22`.`FieldName` From `CB22`, `CB20` Where `CB20`.`FormNo` = :iFormNo and "
        "`CB22`.`Type` = `CB20`.`FormType` and `CB22`.`FieldNo` = :iFieldNo");
    def.ParamByName("iFormNo").SetValue(IntValue(formNo));
    def.ParamByName("iFieldNo").SetValue(Variant(fields.FieldByName("FieldNo").AsInteger()));
    def.Open();
    if (def.Eof()) continue;
    const std::string name = def.FieldByName("FieldName").AsString();
    // Equal names are skipped, so only changed rows are posted and the returned flag means that
    // something was really renamed.
    if (name == fields.FieldByName("FieldName").AsString()) continue;
    fields.Edit();
    fields.FieldByName("FieldName").SetAsString(name);
    fields.Post();
    renamed = true;
  }
  fields.Close();
  Table entries("CB23", folder);
  entries.Open();
  entries.SetRange({IntValue(formNo)}, {IntValue(formNo)});
  for (entries.First(); !entries.Eof(); entries.Next()) {
    if (Trim(entries.FieldByName("Type").AsString()) != "E") continue;
    const int ref = static_cast<int>(entries.FieldByName("RefEntryNo").AsInteger());
    // An entry without a reference is named by its own number, one with a reference by the entry
    // at the end of the chain.
    const int entryNo = ref == 0 ? static_cast<int>(entries.FieldByName("EntryNo").AsInteger())
                                 : ReferenceChainEnd(folder, ref);
    bool found = false;
    const std::string name = DictionaryEntryName(folder, entryNo, found);
    if (!found || name == entries.FieldByName("EntryName").AsString()) continue;
    entries.Edit();
    entries.FieldByName("EntryName").SetAsString(name);
    entries.Post();
    renamed = true;
  }
  return renamed;
}

void SetFontOfAllForms(const std::string& folder, const std::string& fontName, int fontSize) {
  // There is no Where on purpose of the bulk change: every row of CB20 in the folder is set. A
  // size of 0 or less is bound as an empty Variant instead of a number.
  RunCascadeUpdate(
      folder, "Update `CB20` Set `FontName` = :iFontName, `FontSize` = :iFontSize",
      {{"iFontName", Variant(fontName)}, {"iFontSize", fontSize > 0 ? IntValue(fontSize) : Variant()}});
}

void SetPrintModeOfEqualFields(const std::string& folder, const std::string& type, int fieldNo,
                               const std::string& attribute) {
  // The condition names no form, so the fields are changed on all forms of the folder.
  RunCascadeUpdate(
      folder, "Update `CB24` Set `Attribute` = :iAttribute Where `Type` = :iType and `FieldNo` = :iFieldNo",
      {{"iAttribute", Variant(attribute)}, {"iType", Variant(type)}, {"iFieldNo", IntValue(fieldNo)}});
}

}  // namespace vyr
