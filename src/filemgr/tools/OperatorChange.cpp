#include "filemgr/tools/OperatorChange.h"

#include <algorithm>

#include "common/Global.h"
#include "common/db/TableRoutines.h"
#include "common/files/FileHelpers.h"
#include "common/registry/RowTools.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "platform/text/Trim.h"

namespace vyr {

namespace {

// The keys of the rows to visit, last first, as the range names them.
std::vector<FileMgrRowKey> RowsOfScope(DataSet& listing, const std::vector<std::string>& chosen,
                                       OperatorScope scope) {
  std::vector<FileMgrRowKey> keys;
  FileMgrRowKey key;
  switch (scope) {
    case OperatorScope::All:
    case OperatorScope::Export:
    case OperatorScope::Import: {
      // The registry itself, not the window's filtered list.
      Table registry("FileMgr", MainDatabaseName());
      if (scope != OperatorScope::All) {
        registry.SetFilter(scope == OperatorScope::Export ? "[IEType] = 'E'" : "[IEType] = 'I'");
        registry.SetFiltered(true);
      }
      registry.Open();
      for (registry.Last(); !registry.Bof(); registry.Prior())
        if (CurrentFileMgrRowKey(registry, key)) keys.push_back(key);
      break;
    }
    case OperatorScope::Listed:
      for (listing.Last(); !listing.Bof(); listing.Prior())
        if (CurrentFileMgrRowKey(listing, key)) keys.push_back(key);
      break;
    case OperatorScope::Current:
      if (CurrentFileMgrRowKey(listing, key)) keys.push_back(key);
      break;
    case OperatorScope::Chosen: {
      // The FileMgr row of the same file, also while the window lists the
      // query file: the first of that folder and name, whatever its operator.
      Table registry("FileMgr", MainDatabaseName());
      registry.Open();
      for (auto mark = chosen.rbegin(); mark != chosen.rend(); ++mark) {
        if (!listing.BookmarkValid(*mark)) continue;
        listing.GotoBookmark(*mark);
        const std::string folder = listing.FieldByName("FilePath").AsString();
        const std::string name = listing.FieldByName("FileName").AsString();
        if (registry.Locate("FilePath;FileName", {folder, name}) && CurrentFileMgrRowKey(registry, key))
          keys.push_back(key);
      }
      break;
    }
  }
  return keys;
}

}  // namespace

bool MayChangeRowOfOperator(const std::string& op) {
  if (Global.CanAgent || Global.Supervisor) return true;
  const std::string row = Trim(op);
  if (row == Trim(Global.OPName)) return true;
  return std::any_of(Global.TeamOperatorNames.begin(), Global.TeamOperatorNames.end(),
                     [&row](const std::string& name) { return Trim(name) == row; });
}

OperatorChangeResult ChangeOperators(DataSet& listing, const std::vector<std::string>& chosen,
                                     const OperatorChangeRequest& request,
                                     const std::function<bool(const std::string& path)>& progress) {
  OperatorChangeResult result;
  const bool inListing = request.Scope == OperatorScope::Listed || request.Scope == OperatorScope::Current;
  const std::vector<FileMgrRowKey> keys = RowsOfScope(listing, chosen, request.Scope);
  Table registry("FileMgr", MainDatabaseName());
  if (!inListing) registry.Open();
  DataSet& rows = inListing ? listing : static_cast<DataSet&>(registry);
  const std::string newOperator = Trim(request.NewOperator);
  for (const FileMgrRowKey& key : keys) {
    if (!request.OldOperator.empty() && Trim(key.Operator) != Trim(request.OldOperator)) continue;
    // The ranges over the whole registry reach rows the window does not
    // list: a user without CanAgent changes only rows he may work on.
    if (!MayChangeRowOfOperator(key.Operator)) continue;
    const std::string path = AddPathBackslash(key.Folder) + key.Name + ".DBD";
    if (progress && progress(path)) break;
    if (!LocateFileMgrRowKey(rows, key)) continue;
    try {
      rows.Edit();
      rows.FieldByName("OPName").SetAsString(newOperator);
      rows.Post();
      ++result.Changed;
    } catch (const DbError&) {
      if (rows.State() != DataSetState::Browse) rows.Cancel();
      // The registry still names the old operator: the file keeps it too.
      ++result.Failed;
      continue;
    }
    if (request.ChangeDataFiles && LocalFileExists(path)) WriteOperatorIntoDataFile(path, newOperator);
  }
  return result;
}

}  // namespace vyr
