/*
 * Fills the dependent columns of a form, entry or field row after one of its boxes was chosen or
 * typed, mostly from lookups in the CB20, CB21 and CB22 tables of the work folder. The rows belong
 * to the caller: most routines just set fields and leave Edit and Post to it.
 * ReadyBodyEntryForNewField is the exception, as it moves the entry cursor and stores its changes
 * itself. Each lookup opens its own Query, so the caller's cursors are not disturbed by it.
 */
#include "design/MasterFormBoxRules.h"

#include <charconv>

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

// Trimmed so that blanks around a stored code do not spoil the comparisons with single letters.
std::string BoxRowText(DataSet& row, const char* name) { return Trim(row.FieldByName(name).AsString()); }

// The five body kinds; "E" and an empty text are not among them, which is how a form without a
// body is recognised below.
bool IsBodyLetter(const std::string& letter) {
  return letter == "I" || letter == "P" || letter == "S" || letter == "X" || letter == "T";
}

// The name of the field definition; empty when the dictionary lacks it.
std::string FieldDefName(const std::string& folder, const std::string& type, int fieldNo, bool& found) {
  Query query(folder);
  query.SetSQL("Select `FieldName` From `CB22` Where `Type` = :sType and `FieldNo` = :iFieldNo");
  query.ParamByName("sType").SetAsString(type);
  query.ParamByName("iFieldNo").SetAsInteger(fieldNo);
  query.Open();
  // Reported apart from the name, because a definition may exist with an empty name.
  found = !query.Eof();
  return found ? query.Fields(0).AsString() : std::string();
}

}  // namespace

void ChooseFormEntryType(DataSet& entry, const std::string& formType, const std::string& chosen) {
  // The form's own letter wins over the chosen one: with form type "P", choosing "I" stores "P"
  // and the name for "P". The chosen letter is stored when the form has no body type yet.
  if (IsBodyLetter(chosen)) {
    // A form has one body: its entry is of the form's own kind.
    const std::string stored = IsBodyLetter(Trim(formType)) ? Trim(formType) : chosen;
    entry.FieldByName("Type").SetAsString(stored);
    entry.FieldByName("EntryName").SetAsString(BodyEntryName(stored));
    return;
  }
  entry.FieldByName("Type").SetAsString(chosen);
  // "T" is the one attribute kept here; whatever else the row held is replaced by "H".
  if ((chosen == "B" || chosen == "D") && BoxRowText(entry, "Attribute") != "T")
    entry.FieldByName("Attribute").SetAsString("H");
}

bool ReadyBodyEntryForNewField(DataSet& form, DataSet& entries) {
  // Eof and Bof together mean an empty list, where there is no Type to read. If the current entry
  // already qualifies, the cursor stays on it.
  bool found = !(entries.Eof() && entries.Bof()) && BoxRowText(entries, "Type") != "E";
  if (!found) {
    entries.First();
    while (!entries.Eof() && BoxRowText(entries, "Type") == "E") entries.Next();
    found = !entries.Eof();
  }
  if (!found) {
    ShowMessageBox(LocalizeWording("此表單還沒有定義表身的項次 !"_b5), mtError, mbOK);
    return false;
  }
  // A refused Post is cancelled, so the row does not stay in edit and the routine goes on with the
  // values stored before.
  const auto store = [](DataSet& row) {
    try {
      row.Post();
    } catch (const DbError&) {
      row.Cancel();
    }
  };
  if (!IsBodyLetter(BoxRowText(form, "FormType"))) {
    // Storing the form may refresh the entries: come back to the body entry.
    const Variant entryNo = entries.FieldByName("EntryNo").Value();
    form.Edit();
    form.FieldByName("FormType").SetAsString("I");
    store(form);
    entries.Locate("EntryNo", {entryNo});
  }
  // Reads the form's type again, since the step above may just have changed it. An entry that
  // already agrees is not posted.
  if (BoxRowText(entries, "Type") != BoxRowText(form, "FormType")) {
    entries.Edit();
    entries.FieldByName("Type").SetAsString(BoxRowText(form, "FormType"));
    store(entries);
  }
  return true;
}

void TakeFormEntryNumber(const std::string& folder, DataSet& entry) {
  const std::int64_t entryNo = entry.FieldByName("EntryNo").AsInteger();
  Query query(folder);
  query.SetSQL("Select `EntryName` From `CB21` Where `EntryNo` = :iEntryNo");
  query.ParamByName("iEntryNo").SetAsInteger(entryNo);
  query.Open();
  if (!query.Eof()) entry.FieldByName("EntryName").SetAsString(query.Fields(0).AsString());
  static const char* const kBodyKinds = "IPSXT";
  // The offset from 11001 picks the letter: 11001 gives "I", 11002 "P", 11003 "S", 11004 "X" and
  // 11005 "T". The range check also keeps the index inside the five letters, so both must change
  // together.
  if (entryNo >= 11001 && entryNo <= 11005) {
    entry.FieldByName("Type").SetAsString(std::string(1, kBodyKinds[entryNo - 11001]));
    entry.FieldByName("Attribute").SetAsString("B");
  }
}

bool TakeNextForm(const std::string& folder, DataSet& form, const std::string& typed, bool subForms) {
  const std::string text = Trim(typed);
  int number = -1;
  // The whole text must be a number. For "12a" the conversion stops after 12, so the number goes
  // back to -1 and the text is searched as a name instead of finding form 12.
  if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      error != std::errc() || end != text.data() + text.size())
    number = -1;
  Query query(folder);
  query.SetSQL(std::string("Select `FormNo`, `FormName`, `BodyHeight` From ") +
               (subForms ? "`CB20L`" : "`CB20`") + " Where `FormNo` = :iFormNo or `FormName` = :sFormName");
  query.ParamByName("iFormNo").SetAsInteger(number);
  query.ParamByName("sFormName").SetAsString(text);
  query.Open();
  if (query.Eof()) {
    ShowMessageBox("沒有這個表單號碼或名稱 !"_b5, mtWarning, mbOK);
    // Clears all three together, so that no name or height of an earlier next form stays beside
    // the refused text.
    for (const char* name : {"NextFormNo", "NextFormName", "NextBodyHeight"}) form.FieldByName(name).Clear();
    return false;
  }
  form.FieldByName("NextFormNo").SetValue(query.FieldByName("FormNo").Value());
  form.FieldByName("NextFormName").SetValue(query.FieldByName("FormName").Value());
  form.FieldByName("NextBodyHeight").SetValue(query.FieldByName("BodyHeight").Value());
  return true;
}

bool TakeFormFieldNumber(const std::string& folder, DataSet& field) {
  bool found = false;
  const std::string name = FieldDefName(folder, BoxRowText(field, "Type"),
                                        static_cast<int>(field.FieldByName("FieldNo").AsInteger()), found);
  if (!found) {
    ShowMessageBox("沒有這個欄位號碼 !"_b5, mtError, mbOK);
    return false;
  }
  field.FieldByName("FieldName").SetAsString(name);
  return true;
}

// Uses the row's own Type with the number in FixField. The name found is dropped, as just its
// existence matters, and the row is not changed.
bool CheckFixField(const std::string& folder, DataSet& field) {
  bool found = false;
  FieldDefName(folder, BoxRowText(field, "Type"), static_cast<int>(field.FieldByName("FixField").AsInteger()),
               found);
  if (!found) ShowMessageBox("沒有這個欄位號碼 !"_b5, mtError, mbOK);
  return found;
}

}  // namespace vyr
