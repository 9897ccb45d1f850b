#include "print/dialogs/PrintableForms.h"

#include <algorithm>
#include <filesystem>

#include "common/FileHelpers.h"
#include "common/Global.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Trim.h"
#include "print/composer/FormTemplates.h"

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
      if (const Field* library = rows.FindField("LibraryName")) form.LibraryName = Trim(library->AsString());
      if (const Field* sub = rows.FindField("SubFormName")) form.SubFormName = Trim(sub->AsString());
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

std::vector<PrintableForm> LibrarySubForms(const std::string& libraryName, const std::string& folder,
                                           std::string& unpacked) {
  if (Trim(libraryName).empty()) return {};
  const std::string path = AddPathBackslash(Global.MasterFormFolder) + LibraryFileName(libraryName);
  if (!LocalFileExists(path)) return {};
  if (unpacked != path) {
    unpacked.clear();
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder), error);
    ClearWorkFolder(folder);
    CreateDBLTables(folder);
    if (!ReadDBLFile(path, folder)) return {};
    unpacked = path;
  }
  return ListPrintableForms(folder, "CB20L");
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
