#include "print/dialogs/PrintableForms.h"

#include <algorithm>

#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

std::vector<PrintableForm> ListPrintableForms(const std::string& folder, const std::string& table,
                                              const std::string& formClass) {
  std::vector<PrintableForm> forms;
  if (table != "CB20" && table != "CB20L") return forms;
  try {
    Table rows(table, folder);
    rows.SetOpenMode(OpenMode::ReadOnly);
    rows.Open();
    for (rows.First(); !rows.Eof(); rows.Next()) {
      if (!rows.FieldByName("PrintForm").AsBoolean()) continue;
      PrintableForm form;
      form.FormName = Trim(rows.FieldByName("FormName").AsString());
      form.FormNo = static_cast<std::int32_t>(rows.FieldByName("FormNo").AsInteger());
      form.FormDesc = rows.FieldByName("FormDesc").AsString();
      if (const Field* kind = rows.FindField("Class")) form.Class = Trim(kind->AsString());
      if (!formClass.empty() && form.Class != formClass) continue;
      forms.push_back(std::move(form));
    }
  } catch (const DbError&) {
    return {};
  }
  std::stable_sort(forms.begin(), forms.end(),
                   [](const PrintableForm& a, const PrintableForm& b) { return a.FormName < b.FormName; });
  return forms;
}

std::vector<std::string> PrintableFormClasses(const std::vector<PrintableForm>& forms) {
  std::vector<std::string> classes;
  for (const PrintableForm& form : forms) {
    if (!form.Class.empty() && std::find(classes.begin(), classes.end(), form.Class) == classes.end())
      classes.push_back(form.Class);
  }
  return classes;
}

}  // namespace vyr
