// The clearance-status queries the file manager starts for one registry
// row: the row's values go to the status form, and its answer (clearance
// way and release date) comes back into the row.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/HookSet.h"
#include "edi/flat/DeclarationListing.h"
#include "platform/system/Clock.h"

namespace vyr {

class DataSet;

// What the user took back from the status form.
struct StatusQueryAnswer {
  std::string AppWay;
  TDateTime RLDate = 0;
};

struct ClearanceStatusHooks {
  // The status form's query; an answer only when the user took the data
  // back. The program's own answers none: the query is not available.
  std::function<std::optional<StatusQueryAnswer>(const ClearanceStatusQuery& query)> RunStatusQuery;
};
template <>
HookSet<ClearanceStatusHooks>& HooksOf<ClearanceStatusHooks>();

// The query of the current row of a file-manager dataset (FileMgr or the
// file-manager query): kind 0 by declaration number for the import query,
// kind 1 and export mode for the export one. Columns the dataset lacks are
// handed over empty.
ClearanceStatusQuery StatusQueryOfRow(DataSet& row, bool exportQuery);

// Runs the status query of the current row and writes its answer back.
// True when the row changed; a refused answer leaves it as it was.
bool QueryDeclarationStatus(DataSet& row);
bool QueryExportDeclarationStatus(DataSet& row);

// Writes the answer into the current row: IEDate when the date is not 0,
// AppWay when the way is not empty, nothing with neither. True when
// posted; a refused post is cancelled and passed on.
bool ApplyStatusQueryResult(DataSet& row, const std::string& appWay, TDateTime releaseDate);

}  // namespace vyr
