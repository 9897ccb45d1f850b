// The writer of the database export formats' settings in JRWBase.INI: one
// format at a time, under a lock and over the file as it stands then, so
// that two workstations editing different formats both keep their changes.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "common/db/ExportDBaseFormats.h"

namespace vyr {

// The most formats a family can hold: their keys carry two digits.
inline constexpr int kMaxExportDBaseFormats = 100;

using SettingKeys = std::vector<std::pair<std::string, std::string>>;

// The keys of a section in the order written: MaxFormNo, then per format
// nn its settings with the customer block after DBAlias.
SettingKeys ExportDBaseSectionKeys(const std::vector<TExportDBaseEntry>& formats);
SettingKeys ExportDBaseSectionKeys(const std::vector<TExportDBaseBody>& formats);

// Writes the settings of the loaded format of that code into its family's
// section (items: JRWBody), replacing the format stored under the code or
// adding it; a code no longer loaded is removed. False with the reason when
// a 101st format would be stored, a value holds ";", or the file cannot be
// written; the file is then left as it was.
bool SaveExportDBaseSettings(bool items, const std::string& code, std::string& error);

// The family's default format code (empty: "匯出時再選", chosen at export
// time) into section System of VYR.INI, key JRWDefault (items: JRBDefault),
// and into the settings in memory. False when VYR.INI was not written.
bool SaveExportDBaseDefaultCode(bool items, const std::string& code);

}  // namespace vyr
