// Which database export formats a save of a data file goes through: the
// same declaration-type rule the engines apply, so that the save and the
// engines decide alike.
#pragma once

#include <string>

#include "common/db/ExportDBaseFormats.h"

namespace vyr {

// True when the format is marked automatic, serves this operator, kind and
// program, and takes the declaration type (ByAppType empty, or holding a
// type that is not empty).
bool AutoExportFormatTakes(const TExportDBaseEntry& format, const std::string& appType);

// True when some loaded header or item format takes the save.
bool AnyAutoExportFormatTakes(const std::string& appType);

}  // namespace vyr
