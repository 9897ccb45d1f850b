/*
 * Reads the printable forms out of a form table and answers what a form picker asks of them. A
 * library's sub-forms take a longer path: the library file is unpacked into a work folder, and the
 * table found there is then read like the master form's. The search by typed keys returns the
 * first match in list order and keeps its progress in strings owned by the caller. Moving a
 * dropped line is independent of the rest.
 */
#include "print/dialogs/PrintableForms.h"

#include <algorithm>
#include <filesystem>

#include "common/Global.h"
#include "common/files/FileHelpers.h"
#include "formats/sublibrary/SubLibraryReader.h"
#include "formats/sublibrary/SubLibraryTables.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/system/FileSystem.h"
#include "platform/text/Big5.h"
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
      // These columns are looked up with FindField and tested, so a table that lacks them still
      // lists its forms, with the defaults.
      if (const Field* kind = rows.FindField("Class")) form.Class = Trim(kind->AsString());
      if (const Field* library = rows.FindField("LibraryName")) form.LibraryName = Trim(library->AsString());
      if (const Field* sub = rows.FindField("SubFormName")) form.SubFormName = Trim(sub->AsString());
      if (const Field* master = rows.FindField("MasterForm")) form.MasterForm = master->AsBoolean();
      if (!formClass.empty() && form.Class != formClass) continue;
      forms.push_back(std::move(form));
    }
  } catch (const DbError&) {
    // An error part-way also drops the rows already read, so the caller gets no partial list.
    return {};
  }
  // Stable, so forms of the same name keep their table order.
  std::stable_sort(forms.begin(), forms.end(),
                   [](const PrintableForm& a, const PrintableForm& b) { return a.FormName < b.FormName; });
  return forms;
}

std::vector<PrintableForm> LibrarySubForms(const std::string& libraryName, const std::string& folder,
                                           std::string& unpacked, LibraryRead* read) {
  LibraryRead found;
  if (!read) read = &found;
  *read = {};
  if (Trim(libraryName).empty()) return {};
  const std::string path = AddPathBackslash(Global.MasterFormFolder) + LibraryFileName(libraryName);
  if (!LocalFileExists(path)) return {};
  read->HasLibrary = true;
  if (unpacked != path) {
    std::error_code error;
    std::filesystem::create_directories(ToFsPath(folder), error);
    if (!std::filesystem::is_directory(ToFsPath(folder), error)) {
      read->FolderFailed = true;
      return {};
    }
    // Forgotten before the folder is cleared: if reading fails, unpacked stays empty and the next
    // call unpacks afresh instead of listing a half-filled folder.
    unpacked.clear();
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

namespace {

// A name shorter than the prefix compares unequal, so it cannot match.
int FirstFormWithPrefix(const std::vector<PrintableForm>& forms, const std::string& prefix) {
  for (std::size_t i = 0; i < forms.size(); ++i)
    if (forms[i].FormName.compare(0, prefix.size(), prefix) == 0) return static_cast<int>(i);
  return -1;
}

}  // namespace

// With forms AB, BC and CD and no fallback, A finds row 0, then C makes "AC", which misses, so the
// search restarts as "C" and finds row 2. With a fallback, the second key leaves FormRow at -1 and
// looks in the fallback list instead.
TypedFormHit SearchFormsByKey(char key, const std::vector<PrintableForm>& forms, std::string& formSearch,
                              const std::vector<PrintableForm>* fallback, std::string& fallbackSearch) {
  const std::string letter = Big5UpperCase(std::string(1, key));
  TypedFormHit hit;
  formSearch += letter;
  hit.FormRow = FirstFormWithPrefix(forms, formSearch);
  if (hit.FormRow >= 0) {
    // A hit in the main list ends the search under way in the fallback, so the next miss starts
    // there from one letter.
    fallbackSearch.clear();
    return hit;
  }
  // A search that found nothing starts again from the letter just typed,
  // which is looked for at once.
  formSearch = letter;
  if (!fallback) {
    fallbackSearch.clear();
    hit.FormRow = FirstFormWithPrefix(forms, formSearch);
    return hit;
  }
  fallbackSearch += letter;
  hit.FallbackRow = FirstFormWithPrefix(*fallback, fallbackSearch);
  if (hit.FallbackRow < 0) {
    fallbackSearch = letter;
    hit.FallbackRow = FirstFormWithPrefix(*fallback, fallbackSearch);
  }
  return hit;
}

// In A, B, C, dragging A (0) to boundary 2 gives B, A, C and returns 1; dragging C (2) to boundary
// 0 gives C, A, B and returns 0.
int MoveDroppedLine(std::vector<std::string>& lines, int from, int row) {
  if (from < 0 || from >= static_cast<int>(lines.size())) return -1;
  std::string line = std::move(lines[static_cast<std::size_t>(from)]);
  lines.erase(lines.begin() + from);
  // The boundaries below the line move up by one when it leaves, so that a
  // line dropped on its own lower boundary stays where it was.
  const int at = std::clamp(row > from ? row - 1 : row, 0, static_cast<int>(lines.size()));
  lines.insert(lines.begin() + at, std::move(line));
  return at;
}

}  // namespace vyr
