/*
 * Copies a sub-form between two libraries in two stages. First it settles the name to store under,
 * asking for as long as the receiving library has that name with the same number, and clears the
 * old rows on an overwrite. Then it appends the rows of the three tables under the settled name.
 */
#include "design/SubFormCopy.h"

#include "design/SubFormRules.h"
#include "platform/db/Query.h"
#include "platform/db/Table.h"

namespace vyr {

namespace {

// True when the receiving library holds sub-form (name, formNo).
bool ReceivingHasSubForm(const std::string& to, const std::string& name, int formNo) {
  Query forms(to);
  forms.SetSQL("Select `FormNo` From `CB20L` Where `FormName` = :sName and `FormNo` = :iFormNo");
  forms.ParamByName("sName").SetAsString(name);
  forms.ParamByName("iFormNo").SetAsInteger(formNo);
  forms.Open();
  return !forms.Eof();
}

// Columns are matched by name, so the two tables may differ: a source column the target lacks is
// left out, and a target column the source lacks gets no value from here.
void AppendSubFormRows(const std::string& from, const std::string& to, const char* table,
                       const std::string& name, int formNo, const std::string& newName) {
  Query source(from);
  source.SetSQL(std::string("Select * From `") + table +
                "` Where `FormName` = :sName and `FormNo` = :iFormNo");
  source.ParamByName("sName").SetAsString(name);
  source.ParamByName("iFormNo").SetAsInteger(formNo);
  source.Open();
  Table target(table, to);
  target.Open();
  for (source.First(); !source.Eof(); source.Next()) {
    target.Append();
    for (int at = 0; at < target.FieldCount(); ++at) {
      Field& field = target.Fields(at);
      if (const Field* value = source.FindField(field.FieldName())) field.SetValue(value->Value());
    }
    // This must come after the column loop, which has just put the source's old name into
    // FormName.
    target.FieldByName("FormName").SetAsString(newName);
    target.Post();
  }
}

}  // namespace

bool CopySubForm(const std::string& from, const std::string& to, const std::string& name, int formNo,
                 const SubFormClashQuestion& ask) {
  std::string target = name;
  while (ReceivingHasSubForm(to, target, formNo)) {
    const SubFormClashAnswer answer = ask(formNo, target);
    // A Rename goes back to the loop's test, so the new name is checked for a clash too. With an
    // empty name it falls through to the next test and the sub-form is skipped.
    if (answer.Action == SubFormClashAnswer::Rename && !answer.NewName.empty()) {
      target = answer.NewName;
      continue;
    }
    if (answer.Action != SubFormClashAnswer::Overwrite) return false;
    // DeleteSubFormRows removes only the items and fields; the CB20L row needs its own statement
    // below. Both use target, which may already be a name from an earlier Rename.
    DeleteSubFormRows(to, target, formNo);
    Query remove(to);
    remove.SetSQL("Delete From `CB20L` Where `FormName` = :sName and `FormNo` = :iFormNo");
    remove.ParamByName("sName").SetAsString(target);
    remove.ParamByName("iFormNo").SetAsInteger(formNo);
    remove.ExecSQL();
    break;
  }
  // The source rows are still found under name, while the copies are stored under target.
  for (const char* table : {"CB20L", "CB23L", "CB24L"})
    AppendSubFormRows(from, to, table, name, formNo, target);
  return true;
}

}  // namespace vyr
