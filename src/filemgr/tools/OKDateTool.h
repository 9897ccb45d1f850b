// Setting or clearing the closing date of many registry rows at once, or
// deleting them (all, or only those whose data file is gone). Only registry
// rows change, never the data files.
#pragma once

#include <string>
#include <vector>

#include "common/registry/RowTools.h"
#include "platform/system/DateTime.h"

namespace vyr {

enum class OKDateAction { Set, Clear, Delete, DeleteMissing };

// Applies the action to the rows of table (FileMgr or the query file) with
// the keys, in order; the rows changed or deleted. Database errors reach the
// caller; rows already done stay done.
int ApplyOKDateAction(const std::string& table, const std::vector<FileMgrRowKey>& keys, OKDateAction action,
                      TDateTime date);

}  // namespace vyr
