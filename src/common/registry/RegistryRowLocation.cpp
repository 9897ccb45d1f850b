#include "common/registry/RegistryRowLocation.h"

#include <vector>

#include "common/datafile/DataFilePaths.h"
#include "platform/db/DbError.h"
#include "platform/db/Query.h"
#include "platform/text/Big5.h"

namespace vyr {

namespace {

// Locates folder and name (and the operator when given): exactly, then
// ignoring case, then under the folder's other path forms.
bool LocateByPathForms(DataSet& rows, const std::string& folder, const std::string& name,
                       const std::string* op) {
  const std::string fields = op ? "FilePath;FileName;OPName" : "FilePath;FileName";
  auto locate = [&](const std::string& f, const std::string& n, bool ignoreCase) {
    std::vector<Variant> values{f, n};
    if (op) values.emplace_back(*op);
    return rows.Locate(fields, values, LocateOptions{ignoreCase, false});
  };
  if (locate(folder, name, false)) return true;
  const std::string upperFolder = Big5UpperCase(folder);
  if (locate(upperFolder, Big5UpperCase(name), true)) return true;
  const std::string shared = DriveFolderToUNCForm(upperFolder);
  if (shared != upperFolder && locate(shared, name, true)) return true;
  const std::string mapped = MappedDriveToUNCForm(folder);
  return mapped != folder && locate(mapped, name, true);
}

}  // namespace

bool LocateFileMgrRow(DataSet& rows, const std::string& folder, const std::string& name, bool fullScan) {
  const std::string bareName = RemoveDBDExt(name);
  try {
    if (LocateByPathForms(rows, folder, bareName, nullptr)) return true;
    // A file moved to another folder: its row is known by the name alone
    // when no other file of the registry has that name.
    Query count("");
    count.SetSQL("Select Count(*) as CNT from `FileMgr`");
    count.AddSQL("Where (`FileName` = :FName)");
    count.ParamByName("FName").SetAsString(bareName);
    count.Open();
    if (count.FieldByName("CNT").AsInteger() == 1 && rows.Locate("FileName", {bareName})) return true;
    if (!fullScan) return false;
    for (rows.First(); !rows.Eof(); rows.Next())
      if (rows.FieldByName("FileName").AsString() == bareName &&
          rows.FieldByName("FilePath").AsString() == folder)
        return true;
    return false;
  } catch (const DbError&) {
    return false;
  }
}

bool LocateFileMgrRowOfUser(DataSet& rows, const std::string& folder, const std::string& name,
                            const std::string& op) {
  try {
    return LocateByPathForms(rows, folder, RemoveFileExt(name), &op);
  } catch (const DbError&) {
    return false;
  }
}

}  // namespace vyr
